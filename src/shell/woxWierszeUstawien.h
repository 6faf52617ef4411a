#pragma once
// The rows of the settings dialog's property grids: which grid shows which published property
// of the settings object, under which heading and caption, of which kind. The window turns
// each row into a property-grid row; editing the row writes the property, which stores its
// option at once.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class TRodzajWierszaUstawien { Naglowek, TakNie, Liczba, Tekst, Plik, Slownik };

struct TWierszUstawien {
    QString Siatka;        // the grid's component name: "wyglad", "aplikacja", …
    QString Tytul;         // the caption; for the date-format rows the part before today's date
    QString Wlasciwosc;    // published property of TUstawienia (empty for a heading)
    TRodzajWierszaUstawien Rodzaj = TRodzajWierszaUstawien::Naglowek;
    bool TylkoOdczyt = false;
    QString Slownik;       // the word list of a word-list row
};

// The grids in the order they are built.
QStringList SiatkiUstawien();
// Every row of every grid, grids in building order, rows in each grid's order.
const std::vector<TWierszUstawien>& WierszeUstawien();
std::vector<TWierszUstawien> WierszeSiatki(const QString& Siatka);
// The caption as shown on the day Dzien: the four date-format rows carry today's date in
// their own format, the clock heading the time service's host.
QString TytulWierszaUstawien(const TWierszUstawien& Wiersz, TDateTime Dzien);
// The official time service named in the heading of the clock rows.
extern const QString SerwerCzasuUrzedowego;
