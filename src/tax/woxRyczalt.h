#pragma once
// The lump-sum revenue record (store 79, "RyczałtEwidencjonowany.wox"): one month record per
// calendar month and one year record per year, both holding their entries. A month sums the
// revenue of its entries per lump-sum rate, splits its deductions over the rates by their
// shares of the revenue, rounds each rate's base to whole złoty and applies the rate; it also
// gives the lump-sum health base and contribution and the columns of the printed register.
//
//     TMiesiacRyczalt* m = TMiesiacRyczalt::Miesiac(data);   // found or created
//     m->Wpisy()->AddItem(TWpisRyczalt::CreateZFaktury(faktura, m));
//     m->Przelicz();
//
// The ten rate columns are numbered 0..9 in their stored order (rate codes 1..10 of document
// lines): 3 %, 5.5 %, 8.5 %, 17 %, 20 %, 10 %, 12 %, 12.5 %, 14 %, 15 %.
#include "tax/woxdef_Podatki.h"

#include <functional>

constexpr quint16 MiesiacRyczaltClassId = 23112;
constexpr quint16 WpisRyczaltClassId = 23114;
constexpr quint16 RokRyczaltClassId = 23115;
constexpr int KolumnRyczaltu = 10;

class TMiesiacRyczalt;
class TRokRyczalt;
class TWpisRyczalt;
class TSkladkiZUS;

// The column of a rate code 1..10; -1 for any other code.
int KolumnaKoduRyczaltu(int kod);
// The rate of a column as a fraction (0.055 for 5.5 %).
Currency StawkaKolumnyRyczaltu(int kolumna);
// The suffix that names the column's properties ("30", "55", ... "15").
QString PrzyrostekKolumnyRyczaltu(int kolumna);

// The lump-sum windows (month, year, entry), registered at start.
struct TRyczaltHooks {
    std::function<bool(TMiesiacRyczalt&)> OknoMiesiaca;
    std::function<bool(TRokRyczalt&)> OknoRoku;
    std::function<bool(TWpisRyczalt&)> OknoWpisu;
};
extern TRyczaltHooks RyczaltHooks;

// The store, made on first use.
TBazaX1* BazaRyczaltu();
// Registers the month, year and entry classes (once).
void ZarejestrujRyczalt();

// The ten columns of a family as published properties: X(column, suffix).
#define TAX_RYCZALT_KOLUMNY(X) \
    X(0, 30) X(1, 55) X(2, 85) X(3, 17) X(4, 20) X(5, 10) X(6, 120) X(7, 125) X(8, 14) X(9, 15)

// ---- The entry ----
class T_WpisRyczalt : public TwoxWpisPodatkowy {
    WOX_CLASS(T_WpisRyczalt, TwoxWpisPodatkowy)
public:
    using TwoxWpisPodatkowy::TwoxWpisPodatkowy;

    bool ZUS_spoleczne() const { return GetBoolean1(2); }
    void SetZUS_spoleczne(bool v) { SetBoolean1(2, v); }
    bool ZUS_zdrowotne() const { return GetBoolean1(3); }
    void SetZUS_zdrowotne(bool v) { SetBoolean1(3, v); }
    bool InneOdliczenie() const { return GetBoolean1(4); }
    void SetInneOdliczenie(bool v) { SetBoolean1(4, v); }
    QString NumerDokumentu() const { return GetString(2); }
    void SetNumerDokumentu(const QString& v) { SetString(2, v); }
    QString Uwagi() const { return GetString(3); }
    void SetUwagi(const QString& v) { SetString(3, v); }
    QString NumerFakturyKSEF() const { return GetString(9); }
    void SetNumerFakturyKSEF(const QString& v) { SetString(9, v); }
    TDateTime DataWpisu() const { return GetDateTime(1); }
    void SetDataWpisu(TDateTime v) { SetDateTime(1, v); }
    TDateTime DataDokumentu() const { return GetDateTime(2); }
    void SetDataDokumentu(TDateTime v) { SetDateTime(2, v); }
    TDateTime DataPrzychodu() const { return GetDateTime(3); }
    void SetDataPrzychodu(TDateTime v) { SetDateTime(3, v); }
    Currency WartoscBrutto() const { return GetCurrency(1); }
    void SetWartoscBrutto(Currency v) { SetCurrency(1, v); }
    Currency WartoscNetto() const { return GetCurrency(13); }
    void SetWartoscNetto(Currency v) { SetCurrency(13, v); }
    // The revenue of a column 0..9.
    Currency Przychod(int kolumna) const { return GetCurrency(2 + kolumna); }
    void SetPrzychod(int kolumna, Currency v) { SetCurrency(2 + kolumna, v); }
};

class TWpisRyczalt : public T_WpisRyczalt {
    WOX_CLASS(TWpisRyczalt, T_WpisRyczalt)
public:
    explicit TWpisRyczalt(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // Each gives a new entry owned by the month; the caller appends it to the month's list.
    static TWpisRyczalt* Create(TMiesiacRyczalt* miesiac);
    static TWpisRyczalt* CreateZFaktury(TFaktura* dokument, TMiesiacRyczalt* miesiac);
    // A fiscal printer's report (its class lives with the sales windows; read by its fields).
    static TWpisRyczalt* CreateZRaportu(TWoxCommonObject* raport, TMiesiacRyczalt* miesiac);
    // The social (zdrowotne false) or health deduction of a contributions record; the month
    // to check is searched for the same deduction first (may be nullptr).
    static TWpisRyczalt* CreateZeSkladek(bool zdrowotne, TSkladkiZUS* skladki, TMiesiacRyczalt* sprawdzany,
                                         TMiesiacRyczalt* miesiac);

    bool GetAutomatyczny() const override { return GetBoolean1(1); }
    void SetAutomatyczny(bool v) override { SetBoolean1(1, v); }
    bool GetAnulowany() const override { return GetBoolean1(0); }
    void SetAnulowany(bool v) override { SetBoolean1(0, v); }
    QString GetOpisZdarzenia() const override { return GetString(1); }
    void SetOpisZdarzenia(const QString& v) override { SetString(1, v); }
    QString GetGUID_Dokumentu() const override { return GetString(4); }
    void SetGUID_Dokumentu(const QString& v) override { SetString(4, v); }
    QString GetKlonDo() const override { return GetString(5); }
    QString GetStornoDo() const override { return GetString(6); }
    QString GetGUID_Klonu() const override { return GetString(7); }
    QString GetGUID_Storna() const override { return GetString(8); }
    void SetGUID_Klonu(const QString& v) override { SetString(7, v); }
    void SetGUID_Storna(const QString& v) override { SetString(8, v); }
    void SetKlonDo(const QString& v) override { SetString(5, v); }
    void SetStornoDo(const QString& v) override { SetString(6, v); }
    TwoxWpisPodatkowy* Klonuj(int miesiecy) override;
    TwoxWpisPodatkowy* Storno() override;

    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    TIndeks* BuildIndeks() override;
    void Sumy(TSumy& totals) override;
    bool EdytujProsto() override;

    TMiesiacRyczalt* MiesiacWpisu() const;
    bool Odliczenie() const { return ZUS_spoleczne() || ZUS_zdrowotne() || InneOdliczenie(); }
    Currency SumaOdliczenia() const { return Odliczenie() ? WartoscBrutto() : Currency(); }
    Currency OdliczeniaBezposrednie() const { return SumaOdliczenia(); }
    Currency RazemPrzychod() const;
    Currency PrzychodPoOdliczeniach() const { return RazemPrzychod() - OdliczeniaBezposrednie(); }
    // The deduction's part in a column (by the month's share) and the column's net revenue.
    Currency OdliczenieKolumny(int kolumna) const;
    Currency PrzychodNettoKolumny(int kolumna) const;
    Currency RazemPrzychodNetto() const;
    QString Rodzaj() const;
    int NumerWpisu() const;
    QString Tresc() const { return GetOpisZdarzenia(); }
    QString K_1() const;
    QString K_2() const;
    QString K_3() const;
    QString K_4() const { return NumerDokumentu(); }
    QString K_5() const;
    QString K_6() const;
    QString K_7() const;
    QString K_8() const;
    QString K_9() const;
    QString K_10() const;
    QString K_11() const;
    QString K_12() const;
    QString K_13() const;
    QString K_14() const;
    QString K_15() const { return Uwagi(); }

#define TAX_RYCZALT_WPIS(k, s) \
    Currency Przychod_##s() const { return Przychod(k); } \
    void SetPrzychod_##s(Currency v) { SetPrzychod(k, v); } \
    Currency Odliczenie##s() const { return OdliczenieKolumny(k); } \
    Currency PrzychodNetto##s() const { return PrzychodNettoKolumny(k); }
    TAX_RYCZALT_KOLUMNY(TAX_RYCZALT_WPIS)
#undef TAX_RYCZALT_WPIS
};

// ---- The month ----
class T_MiesiacRyczalt : public TwoxMiesiacPodatkowy {
    WOX_CLASS(T_MiesiacRyczalt, TwoxMiesiacPodatkowy)
public:
    using TwoxMiesiacPodatkowy::TwoxMiesiacPodatkowy;

    bool NarzucPodstaweZdrowotnego() const { return GetMegaBoolean(5); }
    void SetNarzucPodstaweZdrowotnego(bool v) { SetMegaBoolean(5, v); }
    QString Uwagi() const { return GetMegaString(2); }
    void SetUwagi(const QString& v) { SetMegaString(2, v); }
    TDateTime DataPrzeliczenia() const { return GetMegaDateTime(5); }
    void SetDataPrzeliczenia(TDateTime v) { SetMegaDateTime(5, v); }
    Currency WynikMiesiaca() const { return GetMegaCurrency(3); }
    void SetWynikMiesiaca(Currency v) { SetMegaCurrency(3, v); }
    Currency NarzuconeObrotyRoczne() const { return GetMegaCurrency(31); }
    void SetNarzuconeObrotyRoczne(Currency v) { SetMegaCurrency(31, v); }
    Currency Zdrowotne() const { return GetMegaCurrency(42); }
    void SetZdrowotne(Currency v) { SetMegaCurrency(42, v); }
    Currency OdliczZdrowotneOdPodatku() const { return GetMegaCurrency(43); }
    void SetOdliczZdrowotneOdPodatku(Currency v) { SetMegaCurrency(43, v); }
    Currency OdliczenieZdrowotne() const { return GetMegaCurrency(50); }
    void SetOdliczenieZdrowotne(Currency v) { SetMegaCurrency(50, v); }
    Currency ZUSspoleczne() const { return GetMegaCurrency(71); }
    void SetZUSspoleczne(Currency v) { SetMegaCurrency(71, v); }
    Currency Podatek() const { return GetMegaCurrency(101); }
    void SetPodatek(Currency v) { SetMegaCurrency(101, v); }
    Currency PodatekDoZaplaty() const { return GetMegaCurrency(103); }
    void SetPodatekDoZaplaty(Currency v) { SetMegaCurrency(103, v); }
    Currency InneOdliczeniaOdPrzychodu() const { return GetMegaCurrency(109); }
    void SetInneOdliczeniaOdPrzychodu(Currency v) { SetMegaCurrency(109, v); }
    // The stored amounts of a column 0..9.
    Currency PrzychodKolumny(int k) const { return GetMegaCurrency(11 + k); }
    void SetPrzychodKolumny(int k, Currency v) { SetMegaCurrency(11 + k, v); }
    Currency PodatekKolumny(int k) const { return GetMegaCurrency(51 + k); }
    void SetPodatekKolumny(int k, Currency v) { SetMegaCurrency(51 + k, v); }
    Currency OdliczenieKolumny(int k) const { return GetMegaCurrency(91 + k); }
    void SetOdliczenieKolumny(int k, Currency v) { SetMegaCurrency(91 + k, v); }
};

class TMiesiacRyczalt : public T_MiesiacRyczalt {
    WOX_CLASS(TMiesiacRyczalt, T_MiesiacRyczalt)
public:
    explicit TMiesiacRyczalt(int mode = 0, TwoxSimpleObject* owner = nullptr);
    using TwoxMiesiacPodatkowy::Miesiac;

    // Found or created in the store; nullptr for date 0, a year outside 2010-2100 or a month
    // outside 1-12.
    static TMiesiacRyczalt* Miesiac(TDateTime data);
    static TMiesiacRyczalt* MiesiacNumer(int rok, int miesiac);
    // The entries latest first: by DataWpisu, then NumerDokumentu (locale-aware), both reversed.
    // The pull-in and the month window's sort give one order.
    void Sortuj();

    // ---- The base's accessors over the stored fields ----
    TDateTime GetMiesiac() const override { return GetMegaDateTime(1); }
    void SetMiesiac(TDateTime v) override { SetMegaDateTime(1, v); }
    bool GetZamkniety() const override { return GetMegaBoolean(1); }
    // Closing the running month, or a year whose months are not all closed, is refused;
    // reopening asks first.
    void SetZamkniety(bool v) override;
    QString GetTypJPK() const override { return QStringLiteral("JPK_EWP"); }
    TDateTime GetDataZassania() const override { return GetMegaDateTime(4); }
    void SetDataZassania(TDateTime v) override { SetMegaDateTime(4, v); }
    bool GetPodatekZaplacony() const override { return GetMegaBoolean(4); }
    TDateTime GetDataZaplatyPodatku() const override { return GetMegaDateTime(3); }
    void SetPodatekZaplacony(bool v) override { SetMegaBoolean(4, v); }
    void SetDataZaplatyPodatku(TDateTime v) override { SetMegaDateTime(3, v); }
    bool GetKorekta() const override { return GetMegaBoolean(8); }
    bool GetKorygowany() const override { return GetMegaBoolean(6); }
    void SetKorekta(bool v) override { SetMegaBoolean(8, v); }
    void SetKorygowany(bool v) override { SetMegaBoolean(6, v); }
    QString GetGUID_Korekty() const override { return GetMegaString(3); }
    QString GetGUID_PrzedKorekta() const override { return GetMegaString(4); }
    void SetGUID_Korekty(const QString& v) override { SetMegaString(3, v); }
    void SetGUID_PrzedKorekta(const QString& v) override { SetMegaString(4, v); }
    TDateTime GetDataKorekty() const override { return GetMegaDateTime(6); }
    void SetDataKorekty(TDateTime v) override { SetMegaDateTime(6, v); }
    const TwoxClass& KlasaMiesiaca() const override { return StaticClass(); }
    TBazaX1* Baza() const override { return BazaRyczaltu(); }

    // ---- Overrides ----
    TRodzajeZrodel RodzajeZrodelKlasy() const override { return RodzajeZrodel(); }
    static TRodzajeZrodel RodzajeZrodel()
    {
        return TRodzajeZrodel(RodzajeZrodelBazy() | (1u << 0) | (1u << 2) | (1u << 8) | (1u << 11) | (1u << 12));
    }
    void OpisKsiegowania(TWoxCommonObject* dokument, TKsiegowanieDokumentu& p) override;
    TwoxMiesiacPodatkowy* Koryguj() override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    QString GetPdfFileName() const override;
    QString GetZnacznikText() const override;
    bool EdytujProsto() override;
    // The month's register page with its settlement, shown in the print window.
    bool WybierzWzorzecWydruku() override;

    // The year record of the month's year (the record itself for a year).
    virtual TRokRyczalt* Rok() const;
    TWpisRyczalt* GetWpis(int indeks) const;
    QString PlikRozliczenia() const;
    // Recalculates the stored amounts; a closed record keeps them.
    void Przelicz();

    // ---- Revenue, shares, deductions, bases, taxes (computed on each read) ----
    Currency RazemPrzychod() const;
    Currency Proporcja(int k) const;
    QString Udzial(int k) const;
    Currency OdliczeniaOdPrzychodu() const { return ZUSspoleczne() + OdliczenieZdrowotne() + InneOdliczeniaOdPrzychodu(); }
    Currency OdliczonoOdPrzychodu() const;
    bool OdliczonoPosrednio() const { return !ZUSspoleczne().isZero() || !InneOdliczeniaOdPrzychodu().isZero(); }
    Currency OdliczeniaBezposrednie(int k) const;
    Currency RazemOdliczeniaBezposrednie() const;
    int OdliczenBezposrednich() const;
    bool OdliczonoBezposrednio() const { return OdliczenBezposrednich() > 0; }
    Currency Odliczenia_ZUS_spoleczne() const;
    Currency Odliczenia_ZUS_zdrowotne() const;
    Currency Odliczenia_Inne() const;
    Currency OdliczeniaOdPodatku() const;
    Currency PrzychodOdliczony(int k) const { return PrzychodKolumny(k) - OdliczeniaBezposrednie(k); }
    Currency RazemPrzychodOdliczony() const;
    Currency PrzychodNettoKolumny(int k) const
    {
        return PrzychodKolumny(k) - OdliczenieKolumny(k) - OdliczeniaBezposrednie(k);
    }
    Currency PrzychodNetto() const;
    Currency Podstawa(int k) const;
    Currency RazemPodstawa() const;
    Currency SumaRyczaltu() const;
    Currency EfektywnaStawkaRyczaltu() const;

    // ---- Health contribution, burden, result ----
    Currency PrzecietneWynagrodzenieMiesieczneDoPodstawyZdrowotnego() const;
    Currency PodstawaZdrowotnego() const;
    Currency ZdrowotneWgRyczaltu() const;
    Currency RyczaltPlusZdrowotne() const;
    Currency RyczaltZdrowotneZus() const { return RyczaltPlusZdrowotne() + ZUSspoleczne(); }
    Currency Obciazenie() const;
    virtual Currency NaCzysto() const;
    Currency PrzychodyNarastajacoWroku() const;
    Currency PrzychodPoprzednichMiesiecy() const;
    virtual TDateTime TerminPlatnosciPodatku() const;
    QString NazwaPodatnika() const;
    QString AdresPodatnika() const;
    QString RodzajDzialalnosciPodatnika() const;

    // ---- Printed register columns ----
    QString K_5() const;
    QString K_6() const;
    QString K_7() const;
    QString K_8() const;
    QString K_9() const;
    QString K_10() const;
    QString K_11() const;
    QString K_12() const;
    QString K_13() const;
    QString K_14() const;
    QString K_15() const { return Uwagi(); }

#define TAX_RYCZALT_MIESIAC(k, s) \
    Currency Przychod_Ryczalt##s() const { return PrzychodKolumny(k); } \
    void SetPrzychod_Ryczalt##s(Currency v) { SetPrzychodKolumny(k, v); } \
    Currency PodatekRyczalt##s() const { return PodatekKolumny(k); } \
    Currency OdliczenieRyczalt##s() const { return OdliczenieKolumny(k); } \
    Currency Proporcja_Ryczalt##s() const { return Proporcja(k); } \
    QString Udzial_Ryczalt##s() const { return Udzial(k); } \
    Currency Podstawa##s() const { return Podstawa(k); } \
    Currency PrzychodNetto##s() const { return PrzychodNettoKolumny(k); } \
    Currency OdliczeniaBezposrednie##s() const { return OdliczeniaBezposrednie(k); } \
    Currency PrzychodOdliczony##s() const { return PrzychodOdliczony(k); }
    TAX_RYCZALT_KOLUMNY(TAX_RYCZALT_MIESIAC)
#undef TAX_RYCZALT_MIESIAC

protected:
    // The flag as stored, without the closing rules (reading, copying, the year's months).
    void ustawZamkniety(bool v) { SetMegaBoolean(1, v); }
    // The entries that count: live and not cancelled.
    template <class F> void kazdyWpis(F&& f) const;
};

// ---- The year ----
class TRokRyczalt : public TMiesiacRyczalt {
    WOX_CLASS(TRokRyczalt, TMiesiacRyczalt)
public:
    explicit TRokRyczalt(int mode = 0, TwoxSimpleObject* owner = nullptr);

    // The first live year record of the date's year, else a new one added to the store.
    static TRokRyczalt* ZnajdzRok(TDateTime data);
    // The month 1..12 of the year, looked up once and kept; another index is a range error.
    TMiesiacRyczalt* Miesiace(int numer);
    // Closes every month (each by the closing rules), then tells whether all are closed.
    bool ZamknijMiesiace();
    bool WszystkieMiesiaceZamkniete() const;

    bool GetRoczny() const override { return true; }
    TRokRyczalt* Rok() const override { return const_cast<TRokRyczalt*>(this); }
    Currency NaCzysto() const override;
    TDateTime TerminPlatnosciPodatku() const override;
    bool EdytujProsto() override;
};
