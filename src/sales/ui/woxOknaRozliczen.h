#pragma once
// What the receivables and order-side list windows share: the main window's period and text
// filter, a grid with its headers, the action bar's buttons and the popup menu's items; and the
// registration of those windows at the program's start.
#include "core/woxTypes.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QBoxLayout;
class QMenu;
class QWidget;
class TwoxClickableLabel;
class TwoxGrid;

// The main window's filter bar dates (both 0 without the bar) and its text filter.
void OkresListy(TDateTime& od, TDateTime& do_);
QString FiltrListy();
QString OkresListyTekst();

// A grid with its column headers (first column "lp" narrow).
TwoxGrid* SiatkaRozliczen(QWidget* okno, const QString& nazwa, const QStringList& naglowki);
// A button of the action bar that runs the handler with the program's error handling.
TwoxClickableLabel* PrzyciskRozliczen(QWidget* okno, QBoxLayout* pasek, const QString& nazwa, const QString& napis,
                                  const std::function<void()>& akcja);
// A menu item running the handler; an empty handler leaves the item disabled.
QAction* PozycjaListy(QWidget* okno, QMenu* menu, const QString& napis, const std::function<void()>& akcja,
                      const QKeySequence& klawisz = QKeySequence());
// The lower grid of the order-side lists ("lp", "kod", "nazwa", "ilość", "jm", "cena", "rabat",
// "netto", "brutto") and its filling with a document's lines (nullptr empties it); a pro-forma
// shows the quantity and discount as texts.
TwoxGrid* SiatkaPozycjiZamowien(QWidget* okno);
void PokazPozycjeZamowien(TwoxGrid* sgDolny, class TFaktura* dokument, bool proForma, QWidget* okno);
// The grid as a list of records, or empty, before the records it shows go away.
void WyczyscTabele(TwoxGrid* sg, QWidget* okno);
// The record of the grid's current row (of the class when given); without one the user is told to
// choose a row first and the action ends.
class TWoxBaseObject* WybranyWiersz(TwoxGrid* sg, const class TwoxClass* klasa = nullptr);
// Prints the grid as a table with the title.
void DrukujWykazListy(TwoxGrid* sg, const QString& tytul);
// Today's date in words, the title of some lists' prints.
QString DzisiajSlownie();

// The help PDF of the KSeF orders, in the active-help window.
void PokazPomocZamowienKSEF();

// The KSeF orders the orders list shows and starts; the KSeF order model fills them. Empty: the
// list shows classic orders only and the KSeF items stay disabled.
struct TListaZamowienKSEFHooks {
    // The KSeF orders ordered in the period matching the filter, for the tab (0 all, 1 pending,
    // 2 done); they belong to their store.
    std::function<QList<class TWoxBaseObject*>(TDateTime od, TDateTime do_, const QString& filtr, int zakladka)> Lista;
    // Whether the record is a KSeF order, and its row in the orders grid.
    std::function<bool(TWoxBaseObject& obj)> JestZamowieniem;
    std::function<void(class T_WoxGrid* grid, TWoxBaseObject& obj, class TwoxFakeRow* row)> Wiersz;
    // The cell colours of a KSeF order's row (not selected): background and font.
    std::function<void(TWoxBaseObject& obj, int kolumna, class QColor& tlo, class QFont& czcionka)> Kolor;
    // A new KSeF order through its editor; one made from a classic order; True when added.
    std::function<bool()> Nowe;
    std::function<bool(class TZamowienie& zamowienie)> ZKlasycznego;
    // The FA VAT (zaliczka false) or FA ZAL visualisation of the KSeF order.
    std::function<void(TWoxBaseObject& zamowienie, bool zaliczka)> Wizualizacja;
};
extern TListaZamowienKSEFHooks ListaZamowienKSEFHooks;

// Registers the unsettled invoices, payments, settlements, offers, pro-formas, orders, notes,
// demands and advances windows.
void ZarejestrujOknaRozliczen();
