#pragma once
// The VAT RR invoice: a purchase of farm produce from a flat-rate farmer, issued by the buyer.
// The seller block holds the issuing buyer, the buyer block the farmer; the farmer's
// promotion-fund contributions are withheld and recorded as fund payments.
#include "documents/Wox_dm_Faktury.h"

struct TSprawdzenie;

constexpr quint16 FakturaRRClassId = 44062;
constexpr quint16 FakturaRRStara2ClassId = 14062;
constexpr int BazaFakturRRNumer = 10;

// The sums of one promotion fund over the lines (after minus before for a correction).
struct TSumyFunduszu {
    Currency RoznicaIlosci;
    Currency RoznicaNetto;
    Currency Naliczenie;
};

class TFakturaRR : public TFaktura {
    WOX_CLASS(TFakturaRR, TFaktura)
public:
    explicit TFakturaRR(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // The farmer's produce comes into stock from a draft too (its editor says so); a PZ issued
    // for the invoice carries the receipt instead.
    int KierunekMagazynowy() const override { return GUID_WzPz().isEmpty() ? 2 : 0; }
    TNumerowanie* GetNumerowanie() override;
    QString GetNazwaDokumentu() const override;
    QString GetDaneNabywcy() override;
    QString GetKontoSprzedawcy() const override;
    void SetKontoSprzedawcy(const QString& konto) override;
    // The RR invoice's own editor.
    bool EdytujProsto() override;
    bool GetDrukowacSlownie() const { return true; }
    // The inherited checks, then the farmer's own: every caller that checks the document gets both.
    void SprawdzPoprawnosc(TSprawdzenie& wynik) override;
    // The farmer's own checks: an identifier, and every line at the flat-rate refund of 7%.
    void SprawdzRolnika(TSprawdzenie& wynik) const;

    TSumyFunduszu SumyFunduszu(int fundusz) const;
    Currency SumaNaliczenNaFundusze() const;
    // The document's fund payments; the caller frees the list, not the payments.
    TwoxTempList* ZbierzWplatyFunduszy();
    Currency WplatyNaFundusz(int fundusz);
    Currency SumaWplatNaFundusze();
    bool MaWplatyNaFundusze();
    Currency DoZaplatyRolnikowi();
    // Adds the fund payments that bring each fund to its charge, reports them and answers
    // their total; a second run in a row adds nothing.
    Currency NaliczFundusze();
};

// Records of the older format: the buyer block was stored before the seller block.
class T_FakturaRR_Stara2 : public TFakturaRR {
    WOX_CLASS(T_FakturaRR_Stara2, TFakturaRR)
public:
    using TFakturaRR::TFakturaRR;
    bool StronyOdwrotnie() const override { return true; }
};

TBazaX1* BazaFakturRR();
// Registers both classes in the farmer's-invoice store (once).
void ZarejestrujFakturyRR();
