#pragma once
// A window's "Wizualizacja" page: the record's printout in the program's browser control, made
// by the store's record view, with the made file kept as the window's temporary file.
#include "store/woxWizualizacja.h"

#include <functional>

class QTabWidget;
class QWidget;
class TWoxCommonObject;
class TwoxEdge;
class TwoxForm;

// Renders the record now: przygotuj (the window's fields into the record) runs first.
void WizualizacjaDokumentu(TwoxForm& okno, TwoxEdge& edge, TWoxCommonObject& obiekt, const std::function<void()>& przygotuj = {});

// Wires the page. The browser, once activated, becomes a read-only preview and renders; each later
// showing of the page, after the window has loaded its record, renders again or activates the
// browser the first time. Nothing renders while obiekt gives no record.
void PodlaczStroneWizualizacji(TwoxForm& okno, QTabWidget& pc, QWidget& strona, TwoxEdge& edge,
                               std::function<TWoxCommonObject*()> obiekt, std::function<bool()> zaladowane,
                               std::function<void()> przygotuj = {});
