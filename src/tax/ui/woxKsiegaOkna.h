#pragma once
// The book's windows for the program: registers the book's classes and its module tab, and
// fills the book's hooks the windows serve (month, year and entry windows, the advance payment
// box).
void ZarejestrujOknaKsiazki();
