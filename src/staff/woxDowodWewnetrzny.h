#pragma once
// An internal accounting voucher ("Dowody wewnętrzne.wox", store 8): a cost or revenue with no
// outside document (a monthly depreciation write-off, the business share of media, parking,
// per diems, undocumented sales, fees, purchases from farmers and the public, own produce). A
// kind with its short name and legal description, quantity × price, dates, a number of the
// series "NumerDowoduWewnetrznego" and, for depreciation, the asset it writes off. The tax book
// takes vouchers in by kind, amount and the date for the income tax.
//
//     std::unique_ptr<TDowodWewnetrzny> d(TDowodWewnetrzny::CreateTyp(tdOplatySkarbowe));
//     d->SetKwota(...); d->Zaksieguj();
#include "store/WoxGenericList.h"

class TBazaX1;
class TSrodekTrwaly;
class TWoxList;
class TWpisKsiazki;

constexpr quint16 DowodWewnetrznyClassId = 23191;
constexpr int BazaDowodowWewnetrznychNumer = 8;

enum TTypDowodu {
    tdNieokreslony,
    tdOdpisyAmortyzacji,
    tdCzescWydatkowZaMedia,
    tdParkowanieSamochodu,
    tdDiety,
    tdSprzedazNieudokumentowana,
    tdZakupMaterialowPomocniczych,
    tdOplatySadoweNotarialne,
    tdOplatySkarbowe,
    tdZakupProduktowRolnych,
    tdZakupRoslinZiolOdLudnosci,
    tdWartoscProduktowWlasnych,
    tdZakupOdpadowOdLudnosci,
    tdInne
};

class T_DowodWewnetrzny : public TwoxGenericItem {
    WOX_CLASS(T_DowodWewnetrzny, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    TDateTime DataWystawienia() const { return GetDateTime(0); }
    void SetDataWystawienia(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataZdarzenia() const { return GetDateTime(1); }
    void SetDataZdarzenia(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataGodzinaWyjazdu() const { return GetDateTime(2); }
    void SetDataGodzinaWyjazdu(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataGodzinaPowrotu() const { return GetDateTime(3); }
    void SetDataGodzinaPowrotu(TDateTime v) { SetDateTime(3, v); }
    TDateTime InnaDataDoPIT() const { return GetDateTime(4); }
    void SetInnaDataDoPIT(TDateTime v) { SetDateTime(4, v); }
    Currency Ilosc() const { return GetCurrency(0); }
    void SetIlosc(Currency v) { SetCurrency(0, v); }
    Currency Cena() const { return GetCurrency(1); }
    void SetCena(Currency v) { SetCurrency(1, v); }
    QString Tytul() const { return GetString(0); }
    void SetTytul(const QString& v) { SetString(0, v); }
    QString Numer() const { return GetString(1); }
    void SetNumer(const QString& v) { SetString(1, v); }
    QString ObcyDowodKsiegowy() const { return GetString(2); }
    void SetObcyDowodKsiegowy(const QString& v) { SetString(2, v); }
    QString Uwagi() const { return GetString(3); }
    void SetUwagi(const QString& v) { SetString(3, v); }
    QString GUID_Dokumentu() const { return GetString(4); }
    void SetGUID_Dokumentu(const QString& v) { SetString(4, v); }
    QString GUID_SrodkaTrwalego() const { return GetString(5); }
    void SetGUID_SrodkaTrwalego(const QString& v) { SetString(5, v); }
    QString ImieNazwiskoWystawcy() const { return GetString(6); }
    void SetImieNazwiskoWystawcy(const QString& v) { SetString(6, v); }
    QString CelPodrozy() const { return GetString(7); }
    void SetCelPodrozy(const QString& v) { SetString(7, v); }
    QString MiejscowoscDocelowa() const { return GetString(8); }
    void SetMiejscowoscDocelowa(const QString& v) { SetString(8, v); }
    QString Kategoria() const { return GetString(9); }
    void SetKategoria(const QString& v) { SetString(9, v); }
    qint32 _TypDowodu() const { return GetInteger(0); }
    void Set_TypDowodu(qint32 v) { SetInteger(0, v); }
};

class TDowodWewnetrzny : public T_DowodWewnetrzny {
    WOX_CLASS(TDowodWewnetrzny, T_DowodWewnetrzny)
public:
    // An empty voucher of kind 0 issued and dated today.
    explicit TDowodWewnetrzny(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // A copy of the stored fields without the number, issued by the own company today.
    static TDowodWewnetrzny* CreateKopia(TDowodWewnetrzny& zrodlo);
    // A new voucher of the kind (0: the kind is picked first; nothing picked cancels silently).
    static TDowodWewnetrzny* CreateTyp(int typ);

    // The depreciation voucher of the asset for the month, not yet stored: dated the month's
    // last day, for the tax-deductible amount, numbered "ŚT/KST/inventory/M/Y". No write-off,
    // no deductible amount or a voucher already made for the month is an error.
    static TDowodWewnetrzny* CreateOdpis(TSrodekTrwaly& srodek, int rok, int miesiac);

    static QString OpisTypu(int typ, bool pelny);
    // The pick of kinds 1 to 13; the given kind when nothing is picked.
    static int WybierzTyp(int typ);
    // The stored depreciation voucher of the asset for the month; nullptr when none.
    static TDowodWewnetrzny* ZnajdzDowodOdpisu(const TSrodekTrwaly* srodek, int rok, int miesiac);

    TTypDowodu Typ() const;
    void SetTyp(TTypDowodu v) { Set_TypDowodu(v); }
    int TypInt() const { return Typ(); }
    void SetTypInt(int v) { Set_TypDowodu(v); }
    QString Rodzaj() const { return OpisTypu(Typ(), false); }
    QString Nazwa() const { return DowodKsiegowy() ? QStringLiteral("Dowód księgowy") : QStringLiteral("Dowód wewnętrzny"); }
    Currency Kwota() const;
    void SetKwota(Currency v);
    bool DowodKsiegowy() const;
    int Rok() const;
    int Miesiac() const;
    TSrodekTrwaly* SrodekTrwaly() const;
    void SetSrodekTrwaly(TSrodekTrwaly* srodek);
    QString NazwaSrodkaTrwalego() const;
    QString KST() const;
    QString NumerInwentarzowy() const;
    bool Diety() const { return Typ() == tdDiety; }
    bool Amortyzacja() const { return Typ() == tdOdpisyAmortyzacji; }
    bool IloscCenaWartosc() const;
    bool TylkoWartosc() const { return !IloscCenaWartosc(); }
    QString NazwaCeny() const { return Diety() ? QStringLiteral("Stawka") : QStringLiteral("Cena jednostkowa"); }
    QString Wyjazd() const;
    QString Powrot() const;
    TDateTime DataDoPIT() const { return InnaDataDoPIT() != 0 ? InnaDataDoPIT() : DataWystawienia(); }
    TWpisKsiazki* WpisKsiazki() const;
    bool Zaksiegowany() const { return WpisKsiazki() != nullptr; }
    QString OpisKsiegowania() const;
    Currency KwotaKsiegowania() const;
    TDateTime DataKsiegowania() const;

    // The editor's "Gotowe": a voucher without value is an error; a new one without a number
    // takes the next of its series.
    void Zatwierdz();
    // Into the book month of the issue date; true when it made an entry.
    bool Zaksieguj();
    bool WystawionyPoLikwidacji() const;
    bool WystawionyPoSprzedazy() const;

    TIndeks* BuildIndeks() override;
    void Sumy(TSumy& sumy) override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    TNumerowanie* GetNumerowanie() override;
    int WybierzZWlasnejBazy() override { return 0; }
    // The store's vouchers issued From to To (both 0: all), sorted, into the list when given.
    int WybierzZWlasnejBazy(TWoxList* lista, TDateTime od, TDateTime doDnia);

private:
    mutable TSrodekTrwaly* srodek_ = nullptr;
    mutable QString srodekGUID_;
    mutable TWpisKsiazki* wpis_ = nullptr;
};

// The windows the voucher record opens; empty ones leave the job undone.
struct TDowodyWewnetrzneHooks {
    std::function<bool(TDowodWewnetrzny& dowod)> Edytuj;
    // The pick list of kinds: the lines and the start index; the picked index or -1.
    std::function<int(const QStringList& linie, int start)> WybierzTyp;
};
extern TDowodyWewnetrzneHooks DowodyWewnetrzneHooks;

TBazaX1* BazaDowodowWewnetrznych();
// Registers the class and opens the store (once).
void ZarejestrujDowodyWewnetrzne();
