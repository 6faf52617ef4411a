#pragma once
// The check of a document before issue (TFaktura::SprawdzPoprawnosc in Wox_dm_Faktury.h) and
// the test of the document markings it shares with the clone.
#include <QString>

// True when the blank-separated markings hold the marking as a whole word (a word "FP=1"
// counts as "FP"); an empty marking is always held, an empty list holds nothing else.
bool MaOznaczenie(const QString& lista, const QString& oznaczenie);

// Characters that break printouts and e-invoices when they stand in a party's name.
QString NiedozwoloneZnakiNazwy();
