#pragma once
// The sales register's rules outside its window: which sales documents of a period each tab
// lists, what the cells of a document say and which buyer NIPs are marked.
#include "core/woxTypes.h"

#include <QString>

class TFaktura;
class TwoxObjectList;

// The tabs of the register, in their order.
enum TZakladkaRejestru { zrCalosc = 0, zrSprzedaz, zrKorekty, zrFaktury, zrParagony };

// Invoices, advance invoices and fiscal receipts issued in [Od, Do] (their extra files included),
// deleted ones only when the program shows deleted records, then narrowed to the tab.
void DokumentyRejestruSprzedazy(TDateTime Od, TDateTime Do, int Zakladka, TwoxObjectList& Lista);
// "korekta do": the corrected number of a correction ("- brak numeru!" when empty), else empty.
QString KorektaDoRejestru(const TFaktura& D);
// "Nabywca": "- paragon" for a receipt, else the buyer in one line.
QString NabywcaRejestru(const TFaktura& D);
// The NIP cell's background (the program's colour value, blue in the high byte): light blue
// for a company buyer with a valid EU VAT number in place of a Polish NIP, warning yellow for
// any other invalid NIP of a company buyer; -1 for no colour (receipts, persons, valid NIPs).
qint32 KolorNIPRejestru(const TFaktura& D);

constexpr qint32 KolorNIPUE = 16705221;
constexpr qint32 KolorNIPBledny = 4904703;
