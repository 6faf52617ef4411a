#pragma once
// A sales document that sells a fixed asset books more than its lines: the asset's cost of sale
// goes to the book's column 13, the VAT not deducted but taken into costs comes back as revenue
// on the 25th of the next month, and the VAT register gets the correction of input VAT (K_44)
// against the asset's purchase invoice. The fixed-asset register lives in a later area, which
// tells the tax books about a sold asset through SrodkiTrwaleHooks; without it no document sells
// an asset.
//
//     TSprzedanySrodekTrwaly s;
//     if (SprzedanySrodekTrwaly(faktura, s)) ... s.KorektaVAT ...
#include "core/woxTypes.h"

#include <QString>
#include <functional>

class TFaktura;
class TMiesiacKsiazka;
class TMiesiacVAT;
class TWierszVAT;
class TWpisKsiazki;
struct TWynikZasysaniaVAT;

// What the tax books read of the fixed asset a sales document sold.
struct TSprzedanySrodekTrwaly {
    QString GUID;
    QString NumerInwentarzowy;
    QString Nazwa;
    Currency KUP;                      // the cost of sale the asset register computed
    Currency KorektaVAT;               // the correction of input VAT deducted at purchase
    Currency KorektaVATjakoPrzychod;   // VAT not deducted but taken into costs, now revenue
    Currency WspolczynnikVATwKosztach; // the share of VAT in costs, 1 = 100 %
    bool SamochodOsobowy = false;
    TFaktura* FakturaZakupu = nullptr; // the asset's purchase or cost invoice (owned by its store)
};

struct TSrodkiTrwaleHooks {
    // The asset the document sold (the first sold asset whose sale invoice is the document);
    // false when it sold none. Empty: no asset register in the program.
    std::function<bool(TFaktura& sprzedaz, TSprzedanySrodekTrwaly& srodek)> SprzedanySrodek;
};
extern TSrodkiTrwaleHooks SrodkiTrwaleHooks;

bool SprzedanySrodekTrwaly(TFaktura& dokument, TSprzedanySrodekTrwaly& srodek);
// The asset's cost of sale, 0 when the document sells none.
Currency KUPSprzedazySrodka(TFaktura& dokument);

// The book entry of the VAT correction taken as revenue (column 8), dated the 25th of the month
// after the document's book date, not yet in the month's list; nullptr when the document sold no
// asset, the correction is 0 or its date lies outside the month's period.
TWpisKsiazki* WpisKorektyVATSrodka(TMiesiacKsiazka& miesiac, TFaktura& dokument);

// Adds the K_44 correction row of a sold asset to the VAT month: none without a correction; an
// information box when the asset has no purchase invoice; an equal row already in the month
// counts as earlier. The tally counts the row among the sales (with no amount).
void DodajWierszKorektyVATSrodka(TMiesiacVAT& miesiac, TFaktura& dokument, TWynikZasysaniaVAT& wynik);
