#pragma once
// The grid operations every module window shares: filling a list grid from an object list
// (with the standard popup menu attached), adding a record and showing it, deleting the
// selected records, editing the current one after bringing it up to its SQL row, and
// finding the grid behind a menu command.
//
//     WypelnijTabeleKlasy(&TFaktura::StaticClass(), sg, lista, 0, false, rowProc, this);
//     ...
//     UsunZaznaczone(sg, true);     // asks, marks the records deleted, reports
#include "core/woxTypes.h"
#include "ui/woxGrid.h"

#include <QList>
#include <QString>

class TWoxBaseObject;

class QTableWidget;

class QObject;
class QWidget;
class TWoxCommonObject;

void WypelnijTabeleKlasy(const TwoxClass* klasa, TwoxGrid* grid, TwoxObjectList* list, int sortKind, bool descending,
                         TwoxGridRowProc rowProc, QWidget* rowData = nullptr);
void WypelnijTabele(TwoxGrid* grid, TwoxObjectList* list, int sortKind, bool descending, TwoxGridRowProc rowProc,
                    QWidget* rowData = nullptr);
// A table of rowCount rows that are not records: rowProc is given each row's index in the table
// (0 for the first), not its grid row, so callers index their own lists with it.
void WypelnijTabeleTekstami(TwoxGrid* grid, int rowCount, const QStringList& headers, bool footer, TwoxGridRowProc rowProc,
                            QWidget* form = nullptr);
bool DodajIPokaz(TwoxGrid* grid, T_woxList* list, TWoxBaseObject* obj, bool noEdit);
void UsunZaznaczone(TwoxGrid* grid, bool ask);
bool EdytujWybrany(TwoxGrid* grid);
TWoxBaseObject* ObiektWiersza(TwoxGrid* grid, int row);
int DrukujTabele(TwoxGrid* grid, const QString& title, int option);
// Prints the shown columns of a plain Qt table, from firstColumn on, as the program's table print:
// the texts go into a hidden program grid titled with the window's caption.
int DrukujTabeleTekstow(QTableWidget* table, QWidget* window, const QString& title, int firstColumn);
TwoxGrid* GridZNadawcy(QObject* sender);
// Columns whose values do not add up (unit prices, rates, years, meter states): typed cells,
// so they sort by value, with their footer cell left empty.
void BezSumyWStopce(TwoxGrid* grid, const QList<int>& kolumny);
// A typed cell shown with a text of its own (a unit, a highlight, a weekday): it sorts, and a
// number sums, by its value while the user reads the text.
void KomorkaDaty(T_WoxGrid* grid, TwoxFakeRow* row, int kol, TDateTime data, const QString& tekst);
void KomorkaLiczby(T_WoxGrid* grid, TwoxFakeRow* row, int kol, qint64 liczba, const QString& tekst);
void KomorkaKwoty(T_WoxGrid* grid, TwoxFakeRow* row, int kol, Currency kwota, const QString& tekst);

// Services of higher areas the grids open (the generic table window, the PDF viewer).
struct TUslugiTabel {
    std::function<void(TwoxGrid* grid)> OknoTabeli;
    // the viewer of a record's PDF, captioned with the record's own name
    std::function<void(const QString& pdfFile, const QString& tytul)> PokazPDF;
};
TUslugiTabel& UslugiTabel();
// The caption of a record's PDF viewer: its kind in Polish, number and date.
QString TytulPDF(TWoxBaseObject& r);
