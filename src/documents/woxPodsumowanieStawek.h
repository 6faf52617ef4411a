#pragma once
// One row of a document's per-VAT-rate summary: the sums of the lines of one rate, in the
// document's currency and in złoty, and for a correction the same values before it. Rows are
// made and filled by the document's totals, live in a list the document owns and are never
// stored.
#include "core/woxDaneTeksty.h"
#include "store/WoxGenericList.h"

#include <QVector>

class TFaktura;
class TFaBazowa;

class TPodsumowanieStawek : public TWoxCommonObject {
    WOX_CLASS(TPodsumowanieStawek, TWoxCommonObject)
public:
    explicit TPodsumowanieStawek(TFaktura* dokument = nullptr);
    TPodsumowanieStawek(int mode, TwoxSimpleObject* owner) : TPodsumowanieStawek(nullptr) {}
    static TPodsumowanieStawek* CreateStawka(TFaktura* dokument, TKsiegowanieVAT7 v7, Currency stawkaVAT);

    TFaktura* Faktura = nullptr;
    Currency StawkaVAT;
    int ilosc = 0;
    TKsiegowanieVAT7 V7 = v7_nieznane;
    // In złoty.
    Currency SumaCenSprzedazy, SumaCenZakupu, Netto, VAT, Brutto;
    Currency PrzedKorektaSumaCenSprzedazy, PrzedKorektaSumaCenZakupu, PrzedKorektaNetto, PrzedKorektaVAT,
        PrzedKorektaBrutto;
    // In the document's currency: accumulators of the line values, then the results.
    Currency WalutaSumaCenSprzedazy, WalutaSumaCenZakupu, WalutaSumaCenSprzedazyPrzedKorekta,
        WalutaSumaCenZakupuPrzedKorekta;
    Currency WalutaNetto, WalutaVAT, WalutaBrutto;
    Currency WalutaNettoPrzedKorekta, WalutaVATPrzedKorekta, WalutaBruttoPrzedKorekta;

    // Published readers.
    Currency GetStawkaVAT() const { return StawkaVAT; }
    int Getilosc() const { return ilosc; }
    int GetV7() const { return int(V7); }
    Currency GetSumaCenSprzedazy() const { return SumaCenSprzedazy; }
    Currency GetSumaCenZakupu() const { return SumaCenZakupu; }
    Currency GetNetto() const { return Netto; }
    Currency GetVAT() const { return VAT; }
    Currency GetBrutto() const { return Brutto; }
    Currency GetWalutaNetto() const { return WalutaNetto; }
    Currency GetWalutaVAT() const { return WalutaVAT; }
    Currency GetWalutaBrutto() const { return WalutaBrutto; }
    QString LiteraVAT() const;
    Currency Wartosc() const;
    Currency DrugaWartosc() const;
    Currency KwotaVAT() const { return VAT; }
    Currency WalutaWartosc() const;
    Currency WalutaDrugaWartosc() const;
    Currency WalutaKwotaVAT() const { return WalutaVAT; }

    QString GetNazwaObiektu() override;
    void DodajZmienneZPrefiksem(TCustomWoxStrings& strings, const QString& prefix) override;
    bool IsWystawiany() const override { return false; }

    // Captions for a document; waluta 0 none, 1 złoty, 2 the document's currency.
    static QString DopisekWaluty(const TFaBazowa& d, int waluta);
    static QString NaglowekStawki(const TFaBazowa& d);
    static QString NaglowekKwotyVAT(const TFaBazowa& d, int waluta);
    static QString NaglowekWartosci(const TFaBazowa& d, int waluta);
    static QString NaglowekDrugiejWartosci(const TFaBazowa& d, int waluta);
};

// The columns of the printed per-rate table, in order, for the print engine.
struct TKolumnaStawek {
    QString Wlasciwosc;
    QString Format;    // "pfStawkaVAT", "pfZlGr00" or "pfCurr00"
    QString Naglowek;
    bool Pominieta = false;   // added but not shown
};
QVector<TKolumnaStawek> KolumnyTabeliStawek(TFaktura& dokument);
