#pragma once
// What several hotel windows share: the rows of a reservation's settlement, the day bar set to
// today when a window first shows, and the actions of a window's menu.
#include <QKeySequence>

#include <functional>
#include <memory>

class QMenu;
class QWidget;
class TwoxGrid;
class TRezerwacja;
class TWoxBelkaFiltrujaca;
class TwoxTempList;

// Fills the grid with the reservation's payments, dues and goods that are not deleted, one
// row each (title, value; payments count against the guest); returns the list the rows refer
// to, which must outlive them.
std::unique_ptr<TwoxTempList> WypelnijPozycjeRezerwacji(TwoxGrid* sg, TRezerwacja& r);

// Sets the bar to the one day of today without calling its change handler.
void UstawBelkeNaDzis(TWoxBelkaFiltrujaca* belka);

// Adds to the menu, and to the window for its shortcut, an action that runs f through the
// program's handler.
void DodajAkcjeOkna(QWidget* okno, QMenu* menu, const QString& napis, std::function<void()> f,
                    const QKeySequence& skrot = {});
