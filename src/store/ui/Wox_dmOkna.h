#pragma once
// The standard way of opening a dialog window over the main window: a status line while it
// is made, a sizeable window fitted to the main window's client area, modal display.
#include "ui/woxForm.h"

// True when the window closed with OK.
bool PokazOkno(const TFormClass& formClass);
template <class F> bool PokazOkno() { return PokazOkno(FormClassOf<F>()); }
// The status line shown while a window of that class opens.
QString StatusOkna(const QString& className);
// Main-window refresh of its status bar after a window closed (the shell registers it).
extern std::function<void()> OdswiezStatusGlownegoOkna;
