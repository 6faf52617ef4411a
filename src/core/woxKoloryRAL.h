#pragma once
// The RAL Classic colour table and its two lookups. It sits in the core because the core's
// colour names name a colour by its RAL entry first; the picker window lives in the window library.
#include "core/woxHTML.h"

#include <QString>
#include <QVector>

struct TRAL {
    int Numer = 0;
    QString Hex;
    QString NumerTekst;
    QString Nazwa;
    TColor Kolor = 0;
    bool operator==(const TRAL&) const = default;
};

constexpr int kRALCount = 213;
// The table (entries' Kolor recomputed by PrzeliczKoloryRAL).
const QVector<TRAL>& RALTable();
void PrzeliczKoloryRAL();
// Not found: Numer -1 (with abortIfNone the silent cancel EAbort).
TRAL ZnajdzRAL(TColor color, bool abortIfNone);
TRAL ZnajdzRALWgNumeru(const QString& text, bool abortIfNone);
