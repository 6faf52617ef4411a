#pragma once
// What the purchase-invoice and cost editors decide without a window: which amount columns the
// purchase grid shows, the look-up of a KSeF number, the highlight of a supplier's number that
// looks copied with its label, and the "Gotowe" of both editors after the window wrote its
// controls into the document.
#include <QString>

class TFaKosztowa;
class TFaZakupowa;
class TFakturaKSEF;

// The amount columns of the purchase grid for the two price boxes.
struct TKolumnyKwotZakupu {
    bool Netto = true;
    bool Brutto = true;
    bool VAT = true;
};
TKolumnyKwotZakupu KolumnyKwotZakupu(bool cenyBrutto, bool vatDlaPozycji);

// The KSeF invoice record with that number (not deleted); nullptr for an empty text or one that
// is no valid KSeF number. A valid number that is not there raises the error box.
TFakturaKSEF* SzukajFakturyKSEF(const QString& numer);

// The supplier's number looks like a label copied with it ("Nr 12", "A:12", "#12", empty...).
bool NumerObcyDoPoprawy(const QString& numer);

// "Gotowe" of the purchase editor: the next "ZAK/" number of a new document left without one,
// the document's check with its question, the stock update. False when the user said "Nie".
bool ZakonczZakup(TFaZakupowa& dokument, bool nowy);
// "Gotowe" of the cost editor: the next number of a new document, the check with its question,
// and the dates of a paid document. False when the user said "Nie".
bool ZakonczKoszt(TFaKosztowa& dokument, bool nowy);
