#pragma once
// What a document line says on a printout: its KEY=value variables under a prefix, its row of
// the print-markup lines table, the name column with its additions, the HTML description of
// lists and messages and the full description of the goods windows (members of TTowar, whose
// bodies live in woxZmiennePozycji.cpp).
//
// Texts that come from data (names, descriptions, units, codes) are escaped wherever they go
// into markup: a goods name may arrive from a received e-invoice, and "<b>" or "|" in it must
// print as written instead of switching fonts or splitting a table cell.
#include <QString>
#include <QStringList>

// The row of the lines table that one line gives.
struct TWierszTabeli {
    QStringList Wiersze;
    bool Zrobiony = false;
};

// A data text made safe for HTML and the print markup: entities for & < > " ' and for the
// cell separator "|".
QString TekstDoZnacznikow(const QString& tekst);
