#pragma once
// What the taxes window shows of one year: the month records of the book, the lump-sum record
// and the VAT register (found or created), the documents whose entries a month holds in any
// of the three, and which cells of a document's row need attention.
#include "core/woxTypes.h"

#include <QList>

class TMiesiacKsiazka;
class TMiesiacRyczalt;
class TMiesiacVAT;
class TWoxCommonObject;
struct TKsiegowaniaDokumentu;

struct TMiesiacePodatkow {
    TMiesiacKsiazka* Ksiazka = nullptr;
    TMiesiacRyczalt* Ryczalt = nullptr;
    TMiesiacVAT* VAT = nullptr;
};
// The three month records of the year's month, found or created (all null outside 2010-2100).
TMiesiacePodatkow MiesiacePodatkow(int rok, int mm);

// The documents behind the entries of the month in the book, the lump-sum record and the VAT
// register, in that order, each once. False for a year outside 2017..2100 or a month outside
// 1..12: there is nothing to show then.
bool DokumentyMiesiacaPodatkow(int rok, int mm, QList<TWoxCommonObject*>& dokumenty);

// The cell of the documents grid (columns as the window numbers them) needs attention: a
// missing client, a zero amount, an entry in another month than the selected one or amounts
// that disagree with the document.
bool DokumentWymagaUwagi(TWoxCommonObject& dokument, const TKsiegowaniaDokumentu& k, int kolumna, int rok, int mm);
