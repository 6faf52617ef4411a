#pragma once
// The check of a document before issue (TFaktura::SprawdzPoprawnosc in Wox_dm_Faktury.h) and
// the test of the document markings it shares with the clone.
#include "documents/woxDokumentyWybor.h" // MaOznaczenie

#include <QString>

// Characters that break printouts and e-invoices when they stand in a party's name.
QString NiedozwoloneZnakiNazwy();
