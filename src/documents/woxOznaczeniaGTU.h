#pragma once
// GTU codes in the markings of documents and lines, and the split-payment mark they can call
// for. A code is stored as the GTU dictionary and the FA(3) schema spell it ("GTU_06"); the bare
// "06" of older records is read as the same code.
//
//     if (MaGTU(pozycja.GTU(), 6)) ...
//     QString powod;
//     if (WymaganaPodzielonaPlatnosc(faktura, &powod)) ...
#include <QString>

class TFaktura;
class TTowar;

// "GTU_01" .. "GTU_13"; empty outside 1..13.
QString KodGTU(int numer);
// The group number of one marking ("GTU_06", "06", "GTU_06=..."), 0 for any other marking.
int NumerGTU(const QString& oznaczenie);
// Whether the space-separated markings hold the group in either spelling.
bool MaGTU(const QString& oznaczenia, int numer);
// The markings with every GTU code in the stored spelling, each once; other markings keep
// their place and text.
QString OznaczeniaKanoniczne(const QString& oznaczenia);
// The document's markings followed by the GTU codes its lines carry that it does not hold yet,
// in the order of the groups: what a register entry of the document is marked with.
QString OznaczeniaDokumentuIPozycji(const TFaktura& dokument);

// A line of goods or services listed in annex 15 to the VAT act: marked GTU_05 or GTU_06 (groups
// whose goods all stand in the annex), or marked P_12_Zal_15 as the FA(3) line mark is named.
bool PozycjaZZalacznika15(const TTowar& pozycja);
// Whether the invoice must carry "mechanizm podzielonej płatności": a sale to a Polish VAT payer
// of annex-15 goods or services with VAT, whose total due exceeds 15 000 zł (a foreign-currency
// total at the invoice's rate). Drafts, pro-formas, corrections and reverse-charge invoices never
// must. With a reason, the reason for the user (empty when not required).
bool WymaganaPodzielonaPlatnosc(const TFaktura& dokument, QString* powod = nullptr);
// The save's check: an invoice that must carry the mark and does not gets it, and the user is
// told why. True when the mark was set here.
bool OznaczPodzielonaPlatnosc(TFaktura& dokument);
