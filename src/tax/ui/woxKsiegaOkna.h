#pragma once
// The book's dialogs for the program: registers the book's classes and fills the book's hooks
// the windows can serve (the advance payment box).
void ZarejestrujOknaKsiazki();
