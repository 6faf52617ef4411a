#pragma once
// The JPK_PKPIR(2) writer: the revenue-and-expense book of a month, or of a whole year from its
// year item, with the yearly figures, one row per live entry and the control totals.
#include "jpk/woxJPK.h"

class TMiesiacKsiazka;

// Books from February 2026 on are refused (EAbort, nothing written). With a file name the
// file is saved and its name and time recorded in the item (the item is not stored here).
void GenerujJPK_PKPIR(TMiesiacKsiazka& Miesiac, const QString& FileName, TEksport_JPK& Eksport);
