#pragma once
// The start of the housing windows: the module window and the windows of one community are
// registered by class name, the records' editors and the rates window reach their windows
// through the housing hooks. Small builders the housing windows share sit here too.
#include "core/woxJoin.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TWoxLabel;
class TwoxWizard;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class T_WoxGrid;
class TwoxFakeRow;

void ZarejestrujWspolnotyOkna();

// A button of a window's bar, named, its action run through the program's handler.
QPushButton* WspPrzycisk(QBoxLayout* pasek, QWidget* okno, const QString& napis, const char* nazwa,
                         std::function<void()> akcja);
// The period bar of a community's lists: every period kind, "wszystko" and a date of choice.
TWoxBelkaFiltrujaca* WspBelkaOkresu(QWidget* okno);
// A grid's columns with their widths.
void WspKolumny(TwoxGrid* grid, const QStringList& naglowki, const QList<int>& szerokosci);
// A pop-up item whose action runs through the program's handler.
void WspPozycja(QMenu* menu, QWidget* okno, const QString& napis, std::function<void()> akcja,
                const QKeySequence& skrot = {});
// The text "Zaznacz … w tabeli." when the grid's row holds no object of the kind.
void WspWymagajWiersza(bool jest, const QString& czego);
// A wizard's frame: the progress label ("lbPostep") over the pages ("wiz"), and its first page,
// returned, opened with the community's label (`naglowek`, named `nazwaNaglowka`) in its vertical
// layout; the window fills the page and adds it.
QWidget* WspZacznijKreator(QVBoxLayout* uklad, QWidget* okno, TWoxLabel*& lbPostep, TwoxWizard*& wiz,
                                    QLabel*& naglowek, const QString& nazwaNaglowka);
// The wizard's last page "Wszystko gotowe" with its read-only memo ("mGotowe"), the row of
// "bWstecz" and "bDalej" below the pages, and `sprawdz` run on leaving a page: its error keeps
// the page.
struct WspKoniecKreatora {
    QPlainTextEdit* mGotowe = nullptr;
    QPushButton* bWstecz = nullptr;
    QPushButton* bDalej = nullptr;
};
WspKoniecKreatora WspZakonczKreator(QVBoxLayout* uklad, QWidget* okno, TwoxWizard* wiz, TWoxLabel* lbPostep,
                                    std::function<void(int strona)> sprawdz);
// A charged month (YYYYMM) as its text "2026 5", sorted by its value: October after September.
void WspPutMiesiac(T_WoxGrid* g, TwoxFakeRow* row, int kolumna, int rrrrmm);
// Values joined with blanks, none around the line breaks.
QString WspWierszeTekstu(const WoxValues& wartosci);

// The hourglass cursor while it lives.
struct WspKlepsydra {
    WspKlepsydra();
    ~WspKlepsydra();
    WspKlepsydra(const WspKlepsydra&) = delete;
    WspKlepsydra& operator=(const WspKlepsydra&) = delete;
};
