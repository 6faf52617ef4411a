#pragma once
// The cells of a program grid as the user reads them: by the column's header (the n-th column
// of that header where a header repeats) and the data row counted from 0, with the colours and
// font the grid draws the cell in.
#include "ui/woxGrid.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

inline int KolumnaSiatki(TwoxGrid* g, const QString& naglowek, int ktora = 0)
{
    for (int k = 0; k < g->ColCount(); ++k)
        if (g->GetColumnHeader(k) == naglowek && ktora-- == 0)
            return k;
    return -1;
}

inline QString KomorkaSiatki(TwoxGrid* g, int wiersz, const QString& naglowek, int ktora = 0)
{
    const int k = KolumnaSiatki(g, naglowek, ktora);
    return k < 0 ? QStringLiteral("?brak kolumny ") + naglowek : g->GetCellText(k, g->FirstDataRow() + wiersz, true);
}

struct TWygladKomorki {
    QColor tlo, pismo;
    QFont czcionka;
};

// As the grid paints the cell, not selected.
inline TWygladKomorki WygladKomorki(TwoxGrid* g, int wiersz, const QString& naglowek, int ktora = 0)
{
    TWygladKomorki w;
    g->DrawDataCell(KolumnaSiatki(g, naglowek, ktora), g->FirstDataRow() + wiersz, 0, w.tlo, w.pismo, w.czcionka);
    return w;
}

// The rows that show a record (an empty grid keeps one empty row).
inline int WierszeSiatki(TwoxGrid* g)
{
    int n = 0;
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
        if (g->GetObject(r))
            ++n;
    return n;
}

inline QStringList KolumnaTekstow(TwoxGrid* g, const QString& naglowek, int ktora = 0)
{
    QStringList l;
    for (int r = 0; r < WierszeSiatki(g); ++r)
        l << KomorkaSiatki(g, r, naglowek, ktora);
    return l;
}
