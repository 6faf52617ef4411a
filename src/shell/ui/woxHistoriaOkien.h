#pragma once
// The history of the active window: every window that becomes active is named in the
// application object, counted in the window register and given the program's fonts; the main
// window's caption follows the identity. Hooked to the application once at start.
#include <QFont>
#include <functional>

class QWidget;

// The faces the program keeps on its windows; any other becomes "Segoe UI".
void UstawCzcionke(QFont& Font);
// The program's fonts on a window: its own and those of its labels, edits, memos, page
// controls and tab pages that set a font of their own, and of its panels that set one or are
// lower than 80 pixels and aligned to the top or the whole window. Errors are swallowed.
void UstawCzcionkiOkna(QWidget* Okno);
// One change of the active window (nullptr: none active). After the history and the fonts,
// PoZmianie runs (the main window refreshes its caption and status there).
void ZmianaAktywnegoOknaUi(QWidget* Aktywne);
// Hooks the application's active-window change; PoZmianie may be empty.
void PodlaczHistorieOkien(std::function<void()> PoZmianie);
void OdlaczHistorieOkien();
