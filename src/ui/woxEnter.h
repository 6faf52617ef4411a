#pragma once
// Enter in the edits of the order windows.
//
// A barcode edit: a scanner types the code and ends it with Enter. The Enter runs the edit's
// handler (inside the window's error handling) and goes no further, so no default button of
// the window takes it and closes the window.
//
// A memo of a form filled in from top to bottom: Enter moves to the next control, Shift+Enter
// still breaks the line.
//
//     PodlaczCzytnik(eCzytnik, [this] { eCzytnikEnter(); });
//     EnterPrzechodziDalej(eAwaria);
#include <functional>

class QLineEdit;
class QWidget;

void PodlaczCzytnik(QLineEdit* edit, std::function<void()> enter);
void EnterPrzechodziDalej(QWidget* edit);
