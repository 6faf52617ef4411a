#pragma once
// Civil-law and employment contracts ("Umowy.wox", store 89) and the bills paid under them
// ("Wynagrodzenia.wox", store 100). A contract binds the own company (the sender party,
// `Zleceniodawca`) to one person (the recipient party, `Wykonawca`); a bill carries the gross
// amount and every contribution, cost and tax amount its computation writes into a block of 41
// money slots. Records of older versions kept their bills inside the contract; new bills always
// go to the bills store and find their contract by `GUID_Umowy`.
//
//     std::unique_ptr<TUmowa> u(TUmowa::CreateWariant(UmowaZlecenie));   // picks the variant
//     std::unique_ptr<TWynagrodzenie> w(TWynagrodzenie::CreateDoUmowy(u.get()));
//     ObliczWynagrodzenie(*w);                                          // woxObliczenieWynagrodzenia.h
#include "store/woxDef_Items.h"

#include <array>
#include <functional>

class TBazaX1;
class TDane;
class TwoxTempList;
class TWoxList;
struct TDrukzeWzorca;

constexpr quint16 UmowaClassId = 4166;
constexpr quint16 WynagrodzenieClassId = 14167;
constexpr int BazaUmowNumer = 89;
constexpr int BazaWynagrodzenNumer = 100;

enum TTypUmowy { UmowaoDzielo, UmowaZlecenie, UmowaoPrace };

class T_Umowa : public TwoxMegaItem {
    WOX_CLASS(T_Umowa, TwoxMegaItem)
public:
    using TwoxMegaItem::TwoxMegaItem;

#define WOX_UMOWA_BOOL(Name, I) \
    bool Name() const { return GetMegaBoolean(I); } \
    void Set##Name(bool v) { SetMegaBoolean(I, v); }
    WOX_UMOWA_BOOL(SaDAneSkarbowe, 0)
    WOX_UMOWA_BOOL(SaRachunki, 1)
    WOX_UMOWA_BOOL(oDzielo, 2)
    WOX_UMOWA_BOOL(LiczZus, 3)
    WOX_UMOWA_BOOL(LiczChorobowe, 4)
    WOX_UMOWA_BOOL(LiczWypadkowe, 5)
    WOX_UMOWA_BOOL(LiczZdrowotne, 6)
    WOX_UMOWA_BOOL(oPrace, 7)
    WOX_UMOWA_BOOL(OkresProbny, 8)
    WOX_UMOWA_BOOL(CzasNieokreslony, 9)
    WOX_UMOWA_BOOL(Przelewem, 10)
    WOX_UMOWA_BOOL(Wykonano, 11)
    WOX_UMOWA_BOOL(PPK, 12)
    WOX_UMOWA_BOOL(LiczKwoteWolna, 13)
    WOX_UMOWA_BOOL(LiczFP, 14)
    WOX_UMOWA_BOOL(LiczFGSP, 15)
    WOX_UMOWA_BOOL(KosztyRyczaltowo, 16)
    WOX_UMOWA_BOOL(ZaliczkaNaPodatek, 17)
    WOX_UMOWA_BOOL(Koszty50proc, 18)
    WOX_UMOWA_BOOL(LiczKosztyUzyskania, 19)
    WOX_UMOWA_BOOL(PrawaAutorskie, 20)
    WOX_UMOWA_BOOL(KosztyDojazdy, 21)
    WOX_UMOWA_BOOL(PodatekRyczalt20proc, 22)
    WOX_UMOWA_BOOL(ToJestCiagDalszy, 23)
    WOX_UMOWA_BOOL(MaCiagDalszy, 24)
    WOX_UMOWA_BOOL(LiczUlgeDlaPracownikow, 25)
#undef WOX_UMOWA_BOOL
#define WOX_UMOWA_STR(Name, I) \
    QString Name() const { return GetMegaString(I); } \
    void Set##Name(const QString& v) { SetMegaString(I, v); }
    WOX_UMOWA_STR(Numer, 0)
    WOX_UMOWA_STR(MiejsceSporzadzenia, 1)
    WOX_UMOWA_STR(Naglowek, 2)
    WOX_UMOWA_STR(PrzedmiotUmowy, 3)
    WOX_UMOWA_STR(Dodatkowe, 4)
    WOX_UMOWA_STR(StanowiskoSluzbowe, 5)
    WOX_UMOWA_STR(MiejscePracy, 6)
    WOX_UMOWA_STR(WymiarCzasuPracy, 7)
    WOX_UMOWA_STR(RozpoczeciePracy, 8)
    WOX_UMOWA_STR(OstatniaTresc, 9)
    WOX_UMOWA_STR(Nazwa, 10)
#undef WOX_UMOWA_STR
#define WOX_UMOWA_DATE(Name, I) \
    TDateTime Name() const { return GetMegaDateTime(I); } \
    void Set##Name(TDateTime v) { SetMegaDateTime(I, v); }
    WOX_UMOWA_DATE(DataSporzadzenia, 0)
    WOX_UMOWA_DATE(TerminOd, 1)
    WOX_UMOWA_DATE(TerminDo, 2)
    WOX_UMOWA_DATE(DataPierwszejWyplaty, 3)
    WOX_UMOWA_DATE(OkresProbnyDo, 4)
    WOX_UMOWA_DATE(Wygenerowana, 5)
    WOX_UMOWA_DATE(Edytowana, 6)
#undef WOX_UMOWA_DATE
#define WOX_UMOWA_CURR(Name, I) \
    Currency Name() const { return GetMegaCurrency(I); } \
    void Set##Name(Currency v) { SetMegaCurrency(I, v); }
    WOX_UMOWA_CURR(UmowaBrutto, 0)
    WOX_UMOWA_CURR(WypadkoweProc, 1)
    WOX_UMOWA_CURR(PPK_ekstraPracownikProc, 2)
    WOX_UMOWA_CURR(PPK_ekstraPracodawcaProc, 3)
    WOX_UMOWA_CURR(KosztyRyczaltowe, 4)
#undef WOX_UMOWA_CURR
    qint32 _IleKopii() const { return GetMegaInteger(0); }
    void Set_IleKopii(qint32 v) { SetMegaInteger(0, v); }
    qint32 WyplataIleDni() const { return GetMegaInteger(1); }
    void SetWyplataIleDni(qint32 v) { SetMegaInteger(1, v); }
    qint32 StalaKwotaPrzezIleMiesiecy() const { return GetMegaInteger(2); }
    void SetStalaKwotaPrzezIleMiesiecy(qint32 v) { SetMegaInteger(2, v); }
};

class TUmowa : public T_Umowa {
    WOX_CLASS(TUmowa, T_Umowa)
public:
    // Dated today (also its term), made by the own company in its town.
    explicit TUmowa(int mode = 0, TwoxSimpleObject* owner = nullptr);
    ~TUmowa() override;

    // A new contract of the kind with the flags of the variant the user picks; no pick cancels
    // silently. The variant number picks without asking (-1: ask).
    static TUmowa* CreateWariant(TTypUmowy typ, int wariant = -1);
    // The variant names of a kind, in pick order.
    static QStringList Warianty(TTypUmowy typ);
    // Sets the flags of a variant (flags it does not name are cleared).
    void UstawWariant(TTypUmowy typ, int wariant);
    // A copy dated today, its dates moved by as many days, unnumbered, not performed, no bills.
    static TUmowa* CreateKlon(TUmowa& zrodlo);

    TDane* Wykonawca();
    TDane* Zleceniodawca();
    const TDane* Wykonawca() const { return const_cast<TUmowa*>(this)->Wykonawca(); }
    const TDane* Zleceniodawca() const { return const_cast<TUmowa*>(this)->Zleceniodawca(); }

    TTypUmowy Typ() const;
    void SetTyp(TTypUmowy t);
    int TypInt() const { return Typ(); }
    void SetTypInt(int t) { SetTyp(TTypUmowy(t)); }
    QString RolaFirmy() const;
    QString RolaWykonawcy() const;
    QString Rodzaj() const;
    bool Zlecenie() const { return Typ() == UmowaZlecenie; }
    bool Aktywna() const;
    int IleRachunkow() const;
    QString Opodatkowanie() const;
    QString Wynagrodzenie() const;

    // The bills held inside the record, then the store's bills of this contract (deleted ones
    // only when deleted records are read); the caller owns the list, not the bills.
    TwoxTempList* ListaRachunkow() const;
    TWoxList* ListaWewnetrzna() const { return wewnetrzna_; }
    // The bills paid From to To (0: no limit), with or without small contracts.
    void RachunkiWOkresie(QList<class TWynagrodzenie*>& lista, bool tylkoMale, TDateTime od, TDateTime doDnia,
                          bool bezMalych) const;
    // Bills paid within the main window's filter period.
    int IleRachunkowWOkresie(QList<class TWynagrodzenie*>* lista, bool wyczysc) const;
    bool MaRachunkiWOkresie() const { return IleRachunkowWOkresie(nullptr, false) > 0; }

    // The contract text of its kind's template filled with its fields.
    QString GenerujTresc();
    // The parties block and the print header of the prints (print markup).
    QString OpisStron() const;
    QString NaglowekWydruku(const QString& tytul, const QString& podtytul, TDateTime data) const;
    // The settlement of the whole contract as printed by DrukujRozliczenie.
    QStringList LinieRozliczenia() const;
    virtual bool DrukujRozliczenie();

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;
    TNumerowanie* GetNumerowanie() override;

private:
    TWoxList* wewnetrzna_ = nullptr;
};

// Slots of the bill's amount block; the unnamed ones are kept as they come.
enum TSlotWynagrodzenia {
    swBrutto = 0, swPracownik_Emerytalne, swFirma_Emerytalne, swPracownik_Rentowe, swFirma_Rentowe,
    swPracownik_Chorobowe, swFirma_Wypadkowe, swPracownik_RazemZUS, swFirma_RazemZUS, swZdrowotne,
    swPodatek_OdliczenieZdrowotne, swKosztyUzyskania, swDochod, swPodatek, swPodatek_Zaliczka, swNetto,
    swFirma_FP = 18, swFirma_FGSP = 19, swKwotaWolna = 20, swZdrowotne_Podstawa = 22,
    swPodstawaOpodatkowania = 23, swStawkaPodatku = 24, swFirma_PPK = 26, swPracownik_PPK = 27, swPPK_Razem = 28,
    swUlgaDlaPracownikow = 29, swPodatek_InnaKwotaZaliczki = 30, swPodatekWg2021 = 31
};
constexpr int SlotowWynagrodzenia = 41;

class T_Wynagrodzenie : public TwoxGenericItem {
    WOX_CLASS(T_Wynagrodzenie, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    bool Przelewem() const { return GetBoolean1(0); }
    void SetPrzelewem(bool v) { SetBoolean1(0, v); }
    bool MalaUmowa() const { return GetBoolean1(1); }
    void SetMalaUmowa(bool v) { SetBoolean1(1, v); }
    bool ZmniejszZaliczkeDoKwoty2021() const { return GetBoolean1(2); }
    void SetZmniejszZaliczkeDoKwoty2021(bool v) { SetBoolean1(2, v); }
    QString RachunekTresc() const { return GetString(0); }
    void SetRachunekTresc(const QString& v) { SetString(0, v); }
    QString Numer() const { return GetString(1); }
    void SetNumer(const QString& v) { SetString(1, v); }
    QString GUID_Umowy() const { return GetString(2); }
    void SetGUID_Umowy(const QString& v) { SetString(2, v); }
    TDateTime DataRachunku() const { return GetDateTime(0); }
    void SetDataRachunku(TDateTime v) { SetDateTime(0, v); }
    TDateTime TerminZaplaty() const { return GetDateTime(1); }
    void SetTerminZaplaty(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataZaplaty() const { return GetDateTime(2); }
    void SetDataZaplaty(TDateTime v) { SetDateTime(2, v); }

    Currency Kwota(int slot) const { return slot >= 0 && slot < SlotowWynagrodzenia ? kwoty_[slot] : Currency(); }
    void SetKwota(int slot, Currency v);

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;

protected:
    std::array<Currency, SlotowWynagrodzenia> kwoty_{};
};

class TWynagrodzenie : public T_Wynagrodzenie {
    WOX_CLASS(TWynagrodzenie, T_Wynagrodzenie)
public:
    // Dated, due and paid today, by transfer, with this month's tax-reducing amount.
    explicit TWynagrodzenie(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // The next bill of the contract: numbered after its bills, for the contract's gross.
    static TWynagrodzenie* CreateDoUmowy(TUmowa* umowa);

#define WOX_WYN_KWOTA(Name) \
    Currency Name() const { return Kwota(sw##Name); } \
    void Set##Name(Currency v) { SetKwota(sw##Name, v); }
    WOX_WYN_KWOTA(Brutto)
    WOX_WYN_KWOTA(Pracownik_Emerytalne)
    WOX_WYN_KWOTA(Pracownik_Rentowe)
    WOX_WYN_KWOTA(Pracownik_Chorobowe)
    WOX_WYN_KWOTA(Pracownik_RazemZUS)
    WOX_WYN_KWOTA(Pracownik_PPK)
    WOX_WYN_KWOTA(Firma_Emerytalne)
    WOX_WYN_KWOTA(Firma_Rentowe)
    WOX_WYN_KWOTA(Firma_Wypadkowe)
    WOX_WYN_KWOTA(Firma_FP)
    WOX_WYN_KWOTA(Firma_FGSP)
    WOX_WYN_KWOTA(Firma_RazemZUS)
    WOX_WYN_KWOTA(Firma_PPK)
    WOX_WYN_KWOTA(Zdrowotne_Podstawa)
    WOX_WYN_KWOTA(Zdrowotne)
    WOX_WYN_KWOTA(KosztyUzyskania)
    WOX_WYN_KWOTA(Dochod)
    WOX_WYN_KWOTA(KwotaWolna)
    WOX_WYN_KWOTA(UlgaDlaPracownikow)
    WOX_WYN_KWOTA(PodstawaOpodatkowania)
    WOX_WYN_KWOTA(StawkaPodatku)
    WOX_WYN_KWOTA(Podatek)
    WOX_WYN_KWOTA(PodatekWg2021)
    WOX_WYN_KWOTA(Podatek_OdliczenieZdrowotne)
    WOX_WYN_KWOTA(Podatek_InnaKwotaZaliczki)
    WOX_WYN_KWOTA(Podatek_Zaliczka)
    WOX_WYN_KWOTA(Netto)
    WOX_WYN_KWOTA(PPK_Razem)
#undef WOX_WYN_KWOTA

    bool NowyLad() const;
    QString NazwaLadu() const;
    QString NumerUmowy() const;
    TDateTime DataUmowy() const;
    QString RodzajUmowy() const;
    QString RolaFirmy() const;
    QString RolaWykonawcy() const;
    QString Wykonawca_Nazwisko() const;
    QString Wykonawca_Imie() const;
    QString Wykonawca_PESEL() const;
    QString Wykonawca_Konto() const;
    QString Wykonawca_US() const;
    Currency RazemZUS() const;
    Currency RazemPIT() const { return Podatek_Zaliczka(); }
    Currency KosztRazem() const { return Brutto() + Firma_RazemZUS() + Firma_PPK(); }
    Currency ObciazenieProc() const;
    Currency DoKsiazki() const { return Brutto(); }

    virtual TUmowa* GetUmowa() const;
    TUmowa* Umowa() const { return GetUmowa(); }
    void SetUmowa(TUmowa* umowa);
    // The bill is one of its contract's bills (a stored one, not a new one).
    bool JestWsrodRachunkowUmowy() const;

    // A cash payment of the net amount to the contractor, handed to the cash entry's editor.
    bool WystawKW();
    // The payment order, alone or printed under the bill.
    virtual bool DrukujZlecenieWyplaty(bool razem, TDrukzeWzorca& wynik);
    // The bill and the short payment order, filled and joined (the text DrukujZlecenieWyplaty prints).
    QString TekstRachunkuIZlecenia();

    TIndeks* BuildIndeks() override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    void Sumy(TSumy& sumy) override;
    void FillPlaceholders(TCustomWoxStrings& strings) override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    bool WybierzWzorzecWydruku() override;

private:
    mutable TUmowa* umowa_ = nullptr;
    mutable bool umowaSzukana_ = false;
};

// A transient copy of one bill, printed as its settlement page; never stored.
class TRozliczenieWynagrodzenia : public TWynagrodzenie {
    WOX_CLASS(TRozliczenieWynagrodzenia, TWynagrodzenie)
public:
    explicit TRozliczenieWynagrodzenia(TWynagrodzenie& zrodlo);
    bool MakePdf(const QString&) override { return false; }
    bool WybierzWzorzecWydruku() override;
};

// The person key of the annual lists: surname, first name and PESEL (or the birth date).
QString KluczWykonawcy(const TUmowa& umowa);
// The bills of every contract, in store order, paid within the period (0: no limit); with
// pesel given only the contracts of that person (an empty pesel: persons without one).
QList<TWynagrodzenie*> RachunkiZaplaconeWOkresie(TDateTime od, TDateTime doDnia);
QList<TWynagrodzenie*> RachunkiOsobyWOkresie(const QString& pesel);
QList<TWynagrodzenie*> WszystkieRachunkiWOkresie();

// The data a contract's person needs: first name and surname, PESEL, the address and the tax
// office of PIT-11. One line per gap or error ("brak imienia", "nieprawidłowy PESEL", ...);
// none: complete.
QStringList BrakiDanychOsoby(const TDane& osoba);
// A person's party data as every print and list reads it: a natural person, named by the first
// name and surname, the one-line address made of the street (or the town), house and flat.
void UzupelnijDaneOsoby(TDane& osoba);
// An address typed on one line ("ul. Długa 5/3") split into street, house and flat, when the
// street and the house number are still empty.
void RozdzielAdresOsoby(TDane& osoba);

// A contract's or a bill's text in the print markup as a page for the windows' views: the title
// font as a heading, aligned lines as paragraphs, a table block's rows of "|" cells as a table.
QString WydrukNaHTML(const QString& tekst);

// The windows and print services the records open; an empty one makes its action unavailable.
struct TUmowyHooks {
    std::function<bool(TUmowa& umowa)> EdytujUmowe;
    std::function<bool(TWynagrodzenie& rachunek)> EdytujWynagrodzenie;
    // The variant pick: caption, variants, info and bottom lines; the index or -1.
    std::function<int(const QString& tytul, const QStringList& warianty, const QString& info, const QString& dol)> WybierzWariant;
    // Printing a text in the print markup (with the record's index entry when given).
    std::function<bool(TIndeks* indeks, const QString& tytul, const QString& tekst)> DrukujTekst;
    // The filter period of the main window (0: no limit).
    std::function<void(TDateTime& od, TDateTime& doDnia)> OkresFiltra;
};
extern TUmowyHooks UmowyHooks;

TBazaX1* BazaUmow();
TBazaX1* BazaWynagrodzen();
// Registers both classes and opens both stores (once).
void ZarejestrujUmowy();
