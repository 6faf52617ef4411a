#pragma once
// One month's social-insurance contributions of a self-employed user (store 83, "Składki
// ZUS.wox"): the bases and rates, the social contributions from the year's standard bases,
// the health contribution (a fixed base before 2022, from the revenue-and-expense book or the
// lump-sum record from 2022 on), the due date, the contributions account, the payment QR text
// and the dates on which the contributions may be deducted.
//
//     TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(data);   // found or created
//     z->WstawStandardowe(true);
//     z->PrzeliczZdrowotna(true);
//
// The books read from a record only plain values: RazemSpoleczneBezFP / RazemSpoleczneFP,
// Zdrowotne and the deduction dates DataOdliczeniaSpolecznego / DataOdliczeniaZdrowotnego.
#include "store/woxDef_Items.h"

#include <functional>

constexpr quint16 SkladkiZUSClassId = 24139;

class TSkladkiZUS;

// What a record needs of the windows: its editor and the payment box. Filled at start.
struct TSkladkiZUSHooks {
    std::function<bool(TSkladkiZUS&)> Okno;
    // Title, tick caption, ticked, date caption, date; false when cancelled.
    std::function<bool(const QString& tytul, const QString& etykietaZnacznika, bool& zaplacono,
                       const QString& etykietaDaty, TDateTime& data)>
        Zaplata;
};
extern TSkladkiZUSHooks SkladkiZUSHooks;

// The revenue-and-expense book as the contributions see it: the health base and contribution
// of the book month of a date, and whether that month is closed. Empty while no book is in the
// program: then there is no book month, its base and contribution are 0 and it is not closed.
struct TKsiazkaDlaZUS {
    std::function<void(TDateTime miesiac, Currency& podstawa, Currency& skladka)> ZdrowotneMiesiaca;
    std::function<bool(TDateTime miesiac)> MiesiacZamkniety;
};
extern TKsiazkaDlaZUS KsiazkaDlaZUS;

// Joins the contributions record and the revenue-and-expense book both ways: the record reads
// the book month's health figures and state, the book reads the record's totals and dates.
void PolaczSkladkiZUSZKsiazka();

// The own company is a legal person (sp. z o.o., S.A., a foundation, ...): it has no owner who
// pays his own social and health contributions, so nothing here is computed for it. Its
// employees' and contractors' contributions go on a DRA with personal reports that the program
// does not prepare; the text says so to the user. False without a company in the store.
bool FirmaOsobaPrawna();
QString UwagaSkladekOsobyPrawnej();

// The contributions store, made on first use.
TBazaX1* BazaSkladekZUS();
// Registers the record class (once).
void ZarejestrujSkladkiZUS();

// The standard base of a kind on a date: kinds 11 and 12 the fixed health base of the rules
// before 2022, any other kind the social base (a given non-zero amount stands from 2019 on),
// the reduced one when asked. 0 for date 0 and for a year without figures (after saying that
// the program needs an update).
Currency StandardowaPodstawaZUS(int rodzaj, bool obnizona, Currency kwota, TDateTime data);

// The settings the contributions window writes into its record before each of its actions.
struct TUstawieniaSkladekZUS {
    bool Ksiazka = false;
    bool Liniowy = false;
    bool Ryczalt = false;
    bool Obnizone = false;
    bool JestChorobowe = false;
    bool NiePlaceFP = false;
    Currency PodstawaSpoleczne;
    Currency ProcentWypadkowe;
};

class T_SkladkiZUS : public TwoxGenericItem {
    WOX_CLASS(T_SkladkiZUS, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    bool _Automatyczne() const { return GetBoolean1(1); }
    void Set_Automatyczne(bool v) { SetBoolean1(1, v); }
    bool Zaplacono() const { return GetBoolean1(3); }
    void SetZaplacono(bool v) { SetBoolean1(3, v); }
    bool Obnizone() const { return GetBoolean1(4); }
    void SetObnizone(bool v) { SetBoolean1(4, v); }
    bool Ksiazka() const { return GetBoolean1(5); }
    void SetKsiazka(bool v) { SetBoolean1(5, v); }
    bool Ryczalt() const { return GetBoolean1(6); }
    void SetRyczalt(bool v) { SetBoolean1(6, v); }
    bool Liniowy() const { return GetBoolean1(7); }
    void SetLiniowy(bool v) { SetBoolean1(7, v); }
    bool JestChorobowe() const { return GetBoolean1(8); }
    void SetJestChorobowe(bool v) { SetBoolean1(8, v); }
    bool OdpowiedniaNowyLad() const { return GetBoolean1(9); }
    void SetOdpowiedniaNowyLad(bool v) { SetBoolean1(9, v); }
    bool _Zamkniety() const { return GetBoolean1(10); }
    void Set_Zamkniety(bool v) { SetBoolean1(10, v); }
    bool RyczaltZdrowotneWgZeszlegoRoku() const { return GetBoolean1(11); }
    void SetRyczaltZdrowotneWgZeszlegoRoku(bool v) { SetBoolean1(11, v); }
    bool NiePlaceFP() const { return GetBoolean1(12); }
    void SetNiePlaceFP(bool v) { SetBoolean1(12, v); }
    QString Uwagi() const { return GetString(1); }
    void SetUwagi(const QString& v) { SetString(1, v); }
    Currency Emerytalne() const { return GetCurrency(1); }
    void SetEmerytalne(Currency v) { SetCurrency(1, v); }
    Currency Rentowe() const { return GetCurrency(2); }
    void SetRentowe(Currency v) { SetCurrency(2, v); }
    Currency Chorobowe() const { return GetCurrency(3); }
    void SetChorobowe(Currency v) { SetCurrency(3, v); }
    Currency FunduszPracy() const { return GetCurrency(4); }
    void SetFunduszPracy(Currency v) { SetCurrency(4, v); }
    Currency Zdrowotne() const { return GetCurrency(5); }
    void SetZdrowotne(Currency v) { SetCurrency(5, v); }
    Currency ZdrowotneOdl() const { return GetCurrency(6); }
    void SetZdrowotneOdl(Currency v) { SetCurrency(6, v); }
    Currency Wypadkowe() const { return GetCurrency(7); }
    void SetWypadkowe(Currency v) { SetCurrency(7, v); }
    Currency PodstawaZdrowotne() const { return GetCurrency(8); }
    void SetPodstawaZdrowotne(Currency v) { SetCurrency(8, v); }
    Currency PodstawaSpoleczne() const { return GetCurrency(9); }
    void SetPodstawaSpoleczne(Currency v) { SetCurrency(9, v); }
    Currency PodstawaChorobowe() const { return GetCurrency(10); }
    void SetPodstawaChorobowe(Currency v) { SetCurrency(10, v); }
    Currency PodstawaWypadkowe() const { return GetCurrency(11); }
    void SetPodstawaWypadkowe(Currency v) { SetCurrency(11, v); }
    Currency ProcentWypadkowe() const { return GetCurrency(12); }
    void SetProcentWypadkowe(Currency v) { SetCurrency(12, v); }
    Currency RyczaltPodstawaZeszlyRok() const { return GetCurrency(13); }
    void SetRyczaltPodstawaZeszlyRok(Currency v) { SetCurrency(13, v); }
    TDateTime DataZaplaty() const { return GetDateTime(1); }
    void SetDataZaplaty(TDateTime v) { SetDateTime(1, v); }
    TDateTime Miesiac() const { return GetDateTime(2); }
    void SetMiesiac(TDateTime v) { SetDateTime(2, v); }
    TDateTime TerminZaplaty() const { return GetDateTime(3); }
    void SetTerminZaplaty(TDateTime v) { SetDateTime(3, v); }
    TDateTime DataDRA() const { return GetDateTime(5); }
    void SetDataDRA(TDateTime v) { SetDateTime(5, v); }
};

class TSkladkiZUS : public T_SkladkiZUS {
    WOX_CLASS(TSkladkiZUS, T_SkladkiZUS)
public:
    using T_SkladkiZUS::T_SkladkiZUS;

    // The record of the date's month: the first live one, else a new one added to the store
    // (without its editor); nullptr for date 0.
    static TSkladkiZUS* ZaMiesiac(TDateTime data);
    // A record of the date's month with its due date, in no store.
    static TSkladkiZUS* NowyZaMiesiac(TDateTime data);

    // ---- Derived values ----
    QString Nazwa() const;
    virtual Currency Suma() const;
    Currency RazemSpoleczneFP() const;
    Currency RazemSpoleczneBezFP() const;
    bool NowyLad() const;
    QString JakiLad() const;
    int RR() const;
    int MM() const;
    bool Zamkniety() const { return _Zamkniety(); }
    bool Otwarty() const { return !_Zamkniety(); }
    // Closing needs no question; reopening asks, and a "no" cancels silently.
    void SetZamkniety(bool v);
    void SetOtwarty(bool v) { SetZamkniety(!v); }
    QString Status() const;
    int DzienPlatnosci() const;
    // The due day of the month after the record's, moved to the next working day.
    TDateTime WyliczTerminZaplaty() const;
    TDateTime MiesiacPodstawyZdrowotnego() const;
    QString NazwaMiesiacaPodstawyZdrowotnego() const;
    QString NazwaPodstawyZdrowotnego() const;
    bool GotoweNaZdrowotne() const;
    Currency PodstawaNoweZdrowotne() const;
    Currency NoweZdrowotne() const;
    bool OstateczneZdrowotne() const;
    TDateTime DataKsiegowania() const;
    TDateTime DataOdliczeniaSpolecznego() const;
    TDateTime DataOdliczeniaZdrowotnego() const;
    QString KontoZUS() const;
    QString OpisKontaZUS() const;
    bool QRmozliwy() const;
    QString QRcode() const;

    // ---- Computations ----
    // The social part from the standard values; cicho leaves out the health question.
    void WstawStandardowe(bool cicho);
    void PrzeliczZdrowotna(bool cicho);
    // The payment box; false when cancelled.
    bool Zaplata();

    // ---- The window's actions (each writes the settings first) ----
    TUstawieniaSkladekZUS UstawieniaOkna() const;
    void ZapiszUstawienia(const TUstawieniaSkladekZUS& u);
    void ObliczSpoleczneZOkna(const TUstawieniaSkladekZUS& u);
    // Refused without a source (book or lump sum) to compute from.
    void ObliczZdrowotnaZOkna(const TUstawieniaSkladekZUS& u);
    // "Gotowe": the settings, remarks and payment; a paid record without a date is paid on
    // its due date.
    void ZatwierdzZOkna(const TUstawieniaSkladekZUS& u, const QString& uwagi, TDateTime dataZaplaty, bool zaplacono);

    TIndeks* BuildIndeks() override;
    void Sumy(TSumy& totals) override;
    bool IsWystawiany() const override { return false; }
    bool EdytujProsto() override;
    QString GetNazwaObiektu() override { return Nazwa(); }

private:
    void sprawdzOtwarty() const;
    // The health figures of the source the record names (book or lump sum).
    void zdrowotneZrodla(Currency& podstawa, Currency& skladka) const;
};
