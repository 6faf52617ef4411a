#pragma once
// A fixed asset or an intangible (WNiP) of the business ("Środki trwałe.wox", store 86): its
// KST class, purchase document, acceptance, depreciation settings and the depreciation plan it
// carries inside itself, an improvement, and its end by sale or liquidation. From the plan and
// the two linked documents it gives the book value, the VAT correction of a sale within five
// years, the tax-deductible cost of the sale and the financial result.
//
//     TSrodekTrwaly* s = new TSrodekTrwaly();
//     s->SetWartoscPoczatkowa(...); s->SetDataPrzyjecia(...); s->PrzeliczPlan();
//     Currency m = s->OdpisMiesiaca(2024, 3);
#include "store/woxDef_Items.h"

#include <QByteArray>
#include <QStringList>
#include <array>

class TBazaX1;
class TFaktura;
class TWoxStrings;

constexpr quint16 SrodekTrwalyClassId = 23151;
constexpr int BazaSrodkowTrwalychNumer = 86;

enum TFormulaAmortyzacji { faLiniowa, faDegresywna, faJednorazowa };

using TOdpisRocznyArray = std::array<Currency, 12>;
using TSumaRokuArray = std::array<Currency, 30>;

// The legacy depreciation block of records written by an older version, kept byte for byte.
struct TBlokArchiwalny {
    static constexpr int Naglowek = 24;
    static constexpr int Wierszy = 246;
    static constexpr int Wiersz = 44;
    static constexpr int Ustawienia = 28;
    static constexpr int Znacznik = 228;
    static constexpr int Rozmiar = Naglowek + Wierszy * Wiersz + Ustawienia + Znacznik;
    bool Jest = false;
    QByteArray Bajty;   // Rozmiar bytes while Jest
    // A monthly row: its date and write-off.
    TDateTime DataWiersza(int i) const;
    Currency KwotaWiersza(int i) const;
};

#define ST_BOOL(Name, I) \
    bool Name() const { return GetBoolean1(I); } \
    void Set##Name(bool v) { SetBoolean1(I, v); }
#define ST_STR(Name, I) \
    QString Name() const { return GetString(I); } \
    void Set##Name(const QString& v) { SetString(I, v); }
#define ST_DATE(Name, I) \
    TDateTime Name() const { return GetDateTime(I); } \
    void Set##Name(TDateTime v) { SetDateTime(I, v); }
#define ST_CURR(Name, I) \
    Currency Name() const { return GetCurrency(I); } \
    void Set##Name(Currency v) { SetCurrency(I, v); }

class T_SrodekTrwaly : public tWoxBigItem {
    WOX_CLASS(T_SrodekTrwaly, tWoxBigItem)
public:
    using tWoxBigItem::tWoxBigItem;

    ST_BOOL(Przyjety, 0)
    ST_BOOL(Sprzedany, 1)
    ST_BOOL(Zlikwidowany, 2)
    ST_BOOL(WartoscNiematerialna, 3)
    ST_BOOL(Degresywna, 4)
    ST_BOOL(Jednorazowa, 5)
    ST_BOOL(Ulepszony, 6)
    ST_BOOL(Uzywany, 7)
    ST_BOOL(Amortyzowany, 8)
    ST_BOOL(WNiP_LicencjeNaProgramy, 9)
    ST_BOOL(WNiP_PrawaAutorskie, 10)
    ST_BOOL(WNiP_KosztyZakPracRozw, 11)
    ST_BOOL(ImportStarejTabeli, 12)
    ST_BOOL(SamochodOsobowy, 13)
    ST_BOOL(NowyFormatRat, 14)
    ST_BOOL(PomocDeMinimis, 15)
    ST_BOOL(OdpisyKUP, 16)
    ST_STR(NumerInwentarzowy, 0)
    ST_STR(Nazwa, 1)
    ST_STR(NumerSeryjny, 2)
    ST_STR(NumerFakturyZakupy, 3)
    ST_STR(NumerKST, 4)
    ST_STR(Uwagi, 5)
    ST_STR(PrzyczynaLikwidacji, 6)
    ST_STR(NumerFakturySprzedazy, 7)
    ST_STR(Grupa, 8)
    ST_STR(Lokalizacja, 9)
    ST_STR(OsobaOdpowiedzialna, 10)
    ST_STR(Opis, 11)
    ST_STR(NumerFakturyZakupuKSEF, 12)
    ST_STR(NumerFaSprzedazyKSEF, 13)
    ST_STR(GUID_FakturyZakupu, 14)
    ST_STR(GUID_FakturySprzedazy, 15)
    ST_STR(RodzajDokumentuZakupu, 16)
    ST_STR(RodzajDokumentuSprzedazy, 17)
    ST_DATE(DataNabycia, 0)
    ST_DATE(DataPrzyjecia, 1)
    ST_DATE(DataSprzedazy, 2)
    ST_DATE(DataLikwidacji, 3)
    ST_DATE(DataUlepszenia, 4)
    ST_DATE(DataPrzeliczenia, 5)
    ST_DATE(DataDlaKorektyVAT, 6)
    ST_DATE(DataDlaPrzychoduPIT, 7)
    qint32 x_IleMiesiecyAmortyzacji() const { return GetInteger(0); }
    void Setx_IleMiesiecyAmortyzacji(qint32 v) { SetInteger(0, v); }
    ST_CURR(WartoscPoczatkowa, 0)
    ST_CURR(StawkaRocznaWgKST, 1)
    ST_CURR(Wspolczynnik, 2)
    ST_CURR(WartoscUlepszenia, 3)
    ST_CURR(LimitKUP, 4)
    ST_CURR(StawkaIndywidualna, 5)
    ST_CURR(ZakupNetto, 6)
    ST_CURR(VATodliczony, 7)
    ST_CURR(VATnieodliczony, 8)
};

class TSrodekTrwaly : public T_SrodekTrwaly {
    WOX_CLASS(TSrodekTrwaly, T_SrodekTrwaly)
public:
    // A new asset: depreciated, coefficient 1.0.
    explicit TSrodekTrwaly(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // ---- Kinds, values and the KST tables ----
    QString Rodzaj() const;
    QString Status() const;
    bool Aktywny() const { return Przyjety() && !Sprzedany() && !Zlikwidowany() && Amortyzowany(); }
    Currency WartoscKsiegowa() const { return ZaktualizowanaWartoscPoczatkowa() - Umorzenie(); }
    Currency RoczneOdpisyAmortyzacyjne() const;
    Currency ZaktualizowanaWartoscPoczatkowa() const { return WartoscPoczatkowa() + WartoscUlepszenia(); }
    Currency WartoscPoczatkowaLimit() const;
    Currency ZaktualizowanaWartoscPoczLimit() const;
    Currency ZaktualizowanaKwotaOdpisow() const;
    QString FormulaAmortyzacji() const;
    TFormulaAmortyzacji Amortyzacja() const;
    void SetAmortyzacja(TFormulaAmortyzacji v);
    int AmortyzacjaInt() const { return Amortyzacja(); }
    void SetAmortyzacjaInt(int v) { SetAmortyzacja(TFormulaAmortyzacji(v)); }
    TDateTime PoczatekAmortyzacji() const;
    int PierwszyRokOdpisow() const;
    Currency StawkaRoczna() const { return StawkaIndywidualna().isZero() ? StawkaRocznaWgKST() : StawkaIndywidualna(); }
    Currency WspolczynnikKUP() const;
    // The coefficients as percentages for the windows: 1.0000 is 100 %.
    Currency WspolczynnikKUPProc() const { return WspolczynnikKUP() * 100; }
    Currency WspolczynnikVATwKUPProc() const { return WspolczynnikVATwKUP() * 100; }
    // The KST's statutory rate becomes the annual rate when none was entered, or when the one
    // there is the rate of the class chosen before (the class was changed); true when it changed.
    bool UzupelnijStawkeWgKST(Currency poprzedniaStawkaKST = Currency());
    QString OpisKST() const;
    Currency StawkaKST() const;
    QString OpisStawkiKST() const;
    QString WspolczynnikStr() const;
    QString StawkaRocznaStr() const;

    // ---- The plan ----
    void PrzeliczPlan();
    // The legacy table's rows into the plan (the question is the caller's).
    void WstawZArchiwalnejTabeli();
    int IleLatOdpisow() const { return int(odpisy_.size()); }
    Currency UmorzenieNaDzien(TDateTime data) const;
    Currency KUPNaDzien(TDateTime data) const;
    const TOdpisRocznyArray* OdpisyRoku(int rok) const;
    Currency OdpisMiesiaca(int rok, int miesiac) const;
    const TOdpisRocznyArray* OdpisyKUPRoku(int rok) const;
    Currency OdpisKUPMiesiaca(int rok, int miesiac) const;
    const QList<TOdpisRocznyArray>& OdpisyMiesieczne() const { return odpisy_; }
    const QList<TOdpisRocznyArray>& OdpisyKUPMiesieczne() const { return odpisyKUP_; }
    const QList<TSumaRokuArray>& SumyRoku() const { return sumy_; }
    Currency Umorzenie() const;
    Currency SumaKUP() const;
    Currency SumaOdpisow() const;
    Currency PierwszyOdpisMiesieczny() const;
    Currency OdpisMiesiecznyKUP() const;
    const TBlokArchiwalny& BlokArchiwalny() const { return blok_; }
    // The legacy import is offered: a first legacy row with an amount, not yet imported.
    bool JestArchiwalnaTabela() const;

    // One plan year for printing: the row the HTML table rendering is at (CurItem, which the
    // rendering moves from 0 to IleLatOdpisow - 1).
    int Rok() const { return PierwszyRokOdpisow() + CurItem; }
    Currency PoczatekRoku() const { return slotRoku(0); }
    QString MiesiacRoku(int miesiac) const;
    QString Styczen() const { return MiesiacRoku(1); }
    QString Luty() const { return MiesiacRoku(2); }
    QString Marzec() const { return MiesiacRoku(3); }
    QString Kwiecien() const { return MiesiacRoku(4); }
    QString Maj() const { return MiesiacRoku(5); }
    QString Czerwiec() const { return MiesiacRoku(6); }
    QString Lipiec() const { return MiesiacRoku(7); }
    QString Sierpien() const { return MiesiacRoku(8); }
    QString Wrzesien() const { return MiesiacRoku(9); }
    QString Pazdziernik() const { return MiesiacRoku(10); }
    QString Listopad() const { return MiesiacRoku(11); }
    QString Grudzien() const { return MiesiacRoku(12); }
    QString UlepszeniaRoku() const;
    QString SumaOdpisowRoku() const;
    QString SumaNarastajaco() const;
    QString Pozostaje() const;

    // ---- Purchase, sale and the VAT correction ----
    TFaktura* GetFakturaZakupu() const;
    TFaktura* GetFakturaSprzedazy() const;
    QString PlikFakturySprzedazy() const;
    QString PlikFakturyZakupu() const;
    // Nothing unlinks; a document fills the purchase fields and, when the asset already has an
    // initial value, asks whether to take it from the document.
    void PowiazZFakturaZakupu(TFaktura* dokument);
    void PowiazZFakturaSprzedazy(TFaktura* faktura);
    int IleMiesiecyOdpisow() const;
    int IleMiesiecyKorektyVAT() const;
    Currency KorektaVAT() const;
    Currency VATnieodliczonyDoLimitu() const;
    Currency WspolczynnikVATwKUP() const;
    Currency KorektaVATjakoPrzychod() const;
    Currency SprzedazNetto() const;
    Currency SprzedazVAT() const;
    Currency SprzedazBrutto() const;
    Currency SprzedazOdpisyDoKUP() const;
    Currency SprzedazKUP() const;
    Currency SprzedazDochod() const;
    Currency ZakupBrutto() const { return ZakupNetto() + VATodliczony() + VATnieodliczony(); }
    Currency KosztZakupuNetto() const { return ZakupBrutto() - VATodliczony() - KorektaVAT(); }
    Currency ZakupStrataNetto() const { return KosztZakupuNetto() - ZakupNetto(); }
    Currency SprzedazWynikNetto() const;
    Currency SprzedazWynikVAT() const;
    Currency SprzedazWynikBrutto() const;
    Currency SprzedazZyskNetto() const;
    Currency SprzedazStrataNetto() const;
    Currency SprzedazZyskVAT() const;
    Currency SprzedazStrataVAT() const;
    Currency SprzedazZyskBrutto() const;
    Currency SprzedazStrataBrutto() const;
    Currency SprzedazRoznicaPodatkowa() const { return SprzedazZyskNetto() - SprzedazDochod(); }

    // ---- Editor and list rules ----
    // The first failing check of the editor's "Gotowe"; empty when the entries are right.
    QString BladDanych() const;
    // The list's tab (0 everything, 1 fixed assets, 2 cars, 3 intangibles) and "tylko aktywne".
    bool NaLiscie(int zakladka, bool tylkoAktywne) const;
    // The initial value differs from the purchase's net plus the VAT not deducted.
    bool ZakupNiezgodny() const { return WartoscPoczatkowa() != ZakupNetto() + VATnieodliczony(); }

    // ---- Store ----
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;

    // Every asset of the store (cars only when asked) as "inventory name (KST)", sorted; each
    // line's object is the asset. The caller frees the list.
    static TWoxStrings* ListaSrodkowTrwalych(bool tylkoSamochody);
    // The pick of an asset; an empty list is an error, nothing picked cancels silently.
    static TSrodekTrwaly* WybierzSrodekTrwaly(bool tylkoSamochody, const QString& guid);

private:
    Currency slotRoku(int slot) const;
    QString tekstSlotu(int slot) const;

    QList<TOdpisRocznyArray> odpisy_;
    QList<TOdpisRocznyArray> odpisyKUP_;
    QList<TSumaRokuArray> sumy_;
    TBlokArchiwalny blok_;
    QByteArray znacznik_;   // the 198-byte marker as read
};

#undef ST_BOOL
#undef ST_STR
#undef ST_DATE
#undef ST_CURR

// Services the windows give the asset record; empty ones leave the job undone.
struct TKartotekaSrodkowHooks {
    std::function<bool(TSrodekTrwaly& srodek)> Edytuj;
    // The pick dialog of assets: the caption, the lines with their assets, the preselected
    // index; the picked asset or nullptr.
    std::function<TSrodekTrwaly*(const QString& tytul, TWoxStrings& lista, int wybrany)> Wybierz;
};
extern TKartotekaSrodkowHooks KartotekaSrodkowHooks;

TBazaX1* BazaSrodkowTrwalych();
// The first sold asset whose sale invoice has the GUID; nullptr when none.
TSrodekTrwaly* SrodekSprzedanyFaktura(const QString& guidFaktury);
// Registers the class and opens the store (once).
void ZarejestrujSrodkiTrwale();
