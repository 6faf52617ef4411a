#pragma once
// What the card payments, supplier orders, packaging and school payments lists select, without a
// window, and the school services those lists wait for.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <functional>

class TFaktura;
class TOpakowanie;
class TPlatnoscKarta;
class TWoxBaseObject;
class TZamDostawy;
class TwoxFakeRow;
class TwoxGrid;
class T_WoxGrid;

// Card and BLIK payments whose operation day lies in the period (both 0: all; a day's last hour
// still counts) and whose own texts match a non-empty filter; store order.
QList<TPlatnoscKarta*> PlatnosciKartaWOkresie(TDateTime od, TDateTime do_, const QString& filtr);
// Supplier orders issued in the period matching the filter by their own texts or their
// supplier's party data; newest first.
QList<TZamDostawy*> ZamowieniaDostawWOkresie(TDateTime od, TDateTime do_, const QString& filtr);
// The packaging cases of a tab: 0 all, 1 charged, 2 credited, 3 invoiced; store order.
QList<TOpakowanie*> OpakowaniaZakladki(int zakladka);
// "Nowe do faktury": a new case filled from the invoice and charged with 10 % of its gross; an
// invoice already used is refused with the error box. The caller owns the case.
TOpakowanie* OpakowanieDoFaktury(TFaktura& faktura);

// The school settlements the school payments list shows and starts; the school module fills
// them. Empty: the list shows nothing and its actions say the module is not built.
struct TSzkolaPlatnosciHooks {
    // The settlements of the period and text filter for the kind (0 all, 1 unpaid, 2 overdue,
    // 3 paid), student by student.
    std::function<QList<TWoxBaseObject*>(TDateTime od, TDateTime do_, const QString& filtr, int rodzaj)> Rozliczenia;
    // Writes one grid row of a settlement through the grid's cell writers, columns from 1, so
    // its dates and amounts sort and sum.
    std::function<void(T_WoxGrid* grid, TWoxBaseObject& rozliczenie, TwoxFakeRow* row)> Wiersz;
    // "Dodaj rozliczenie": the student picker and the new settlement through its editor, added
    // to the grid; True when added.
    std::function<bool(TwoxGrid* grid)> DodajRozliczenie;
    // "KP" of the settlement.
    std::function<void(TWoxBaseObject& rozliczenie)> WystawKP;
};
extern TSzkolaPlatnosciHooks SzkolaPlatnosciHooks;
