#pragma once
// What several hotel windows share: the rows of a reservation's settlement, the day bar set to
// today when a window first shows, and the actions of a window's menu.
#include <QKeySequence>
#include <QList>
#include <QString>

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

// Cells that link to a reservation: the cell holds the mini-HTML link "<A HREF="n">caption</A>"
// with n the reservation's place in this table, and a left click on it opens the reservation's
// editor. The table is emptied before each refill of the grid; the stores own the reservations.
class THotelLinkiRezerwacji {
public:
    QString Link(TRezerwacja* r, const QString& napis);
    void Wyczysc() { rezerwacje_.clear(); }
    // The reservation the cell's link names, or none.
    TRezerwacja* RezerwacjaKomorki(TwoxGrid* sg, int kolumna, int wiersz) const;
    // A click on a link cell opens its reservation; po runs when the editor closed with OK.
    void Podlacz(TwoxGrid* sg, std::function<void()> po);

private:
    QList<TRezerwacja*> rezerwacje_;
};
