#pragma once
// The program's registrations at start: every area above the shell brings its classes,
// hooks and windows. main() calls this once, before the main window; the start tests call
// the same function, so the hooks they find filled are the ones the program fills.
void ZarejestrujProgram();
