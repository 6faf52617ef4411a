#pragma once
// One item of the monthly tax check-list ("Zadania podatkowe.wox", store 102): a standard duty
// that falls due after the end of its month (close the book, pay the VAT, send the JPK, issue
// the depreciation voucher…) or a task of the user's own. A standard task tells by itself
// whether it is done and what amount it concerns by reading the registers of its month.
//
//     TZadanie* z = TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, true, EncodeDateTime(2025, 3, 1));
//     z->Termin();   // 25 April 2025 or the next working day
#include "store/WoxGenericList.h"

#include <functional>

class TBazaX1;

constexpr quint16 ZadanieClassId = 23169;

enum TTypZadania {
    zad_Nieokreslone,
    zad_Wlasne,
    zadSrodkiTrwale_DW,
    zadKasaFiskalna_RO,
    zadFaktury_Import,
    zadFaktury_JPK_FA,
    zadZakupy_Wprowadzic,
    zadKoszty_Wprowadzic,
    zadKsiazka_Zassac_Zamknac,
    zadKsiazka_Zaplacic,
    zadKsiazka_JPK_PKPIR,
    zadRyczalt_Zassac_Zamknac,
    zadRyczalt_Zaplacic,
    zadRyczakt_JPK_EWP,
    zadVAT_Zassac_Zamknac,
    zadVAT_JPK_UPO,
    zadVAT_Zaplacic,
    zadZUS_Zassac_Zamknac,
    zadZUS_DRA_UPO,
    zadZUS_Zaplacic
};

class T_Zadanie : public TwoxGenericItem {
    WOX_CLASS(T_Zadanie, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;

    qint32 intTyp() const { return GetInteger(0); }
    void SetintTyp(qint32 v) { SetInteger(0, v); }
    QString WlasnaNazwa() const { return GetString(0); }
    void SetWlasnaNazwa(const QString& v) { SetString(0, v); }
    QString WlasnyModul() const { return GetString(1); }
    void SetWlasnyModul(const QString& v) { SetString(1, v); }
    QString Uwagi() const { return GetString(2); }
    void SetUwagi(const QString& v) { SetString(2, v); }
    TDateTime Miesiac() const { return GetDateTime(0); }
    void SetMiesiac(TDateTime v) { SetDateTime(0, v); }
    TDateTime DataWykonania() const { return GetDateTime(1); }
    void SetDataWykonania(TDateTime v) { SetDateTime(1, v); }
    TDateTime WlasnyTermin() const { return GetDateTime(2); }
    void SetWlasnyTermin(TDateTime v) { SetDateTime(2, v); }
    bool Wykonane() const { return GetBoolean1(0); }
    void SetWykonane(bool v) { SetBoolean1(0, v); }
    bool Pominiete() const { return GetBoolean1(1); }
    void SetPominiete(bool v) { SetBoolean1(1, v); }
    Currency Kwota() const { return GetCurrency(0); }
    void SetKwota(Currency v) { SetCurrency(0, v); }
};

// What the task dialog shows and what the user gave back; an empty label hides its field.
struct TOknoZadania {
    QString Tytul;
    QString EtykietaNazwy, Nazwa;
    QString EtykietaModulu, Modul;
    QString EtykietaUwag, Uwagi;
    QString EtykietaKwoty;
    Currency Kwota;
    QString EtykietaDatyWykonania;
    TDateTime DataWykonania = 0;
    QString EtykietaTerminu;
    TDateTime Termin = 0;
    QString EtykietaWykonane;
    bool Wykonane = false;
    QString EtykietaPominiete;
    bool Pominiete = false;
};

class TZadanie : public T_Zadanie {
    WOX_CLASS(TZadanie, T_Zadanie)
public:
    using T_Zadanie::T_Zadanie;
    // A new task of the type for the month date; an own task is due at the month's end.
    static TZadanie* Create(int typ, TDateTime miesiac);

    // The first task of the type whose month is exactly the date (deleted ones too); with
    // utworz, a new one added to the store when none. Types outside 1..19 give nullptr.
    static TZadanie* ZnajdzZadanie(int typ, bool utworz, TDateTime miesiac);

    TTypZadania Typ() const;
    void SetTyp(TTypZadania v) { SetintTyp(int(v)); }
    int TypInt() const { return int(Typ()); }
    void SetTypInt(int v) { SetintTyp(v); }
    bool Aktywne() const { return Typ() >= 1 && Typ() <= 19; }
    bool AutoWykonano() const;
    int AutoIle() const;
    Currency AutoKwota() const;
    QString NazwaMiesiaca() const;
    TDateTime DataOd() const;
    TDateTime Termin() const;
    QString Nazwa() const;
    QString Opis() const;
    QString Modul() const;
    Currency Suma() const { return Currency(); }
    // The deadline's day of the following month; 0 for none.
    static int DzienTerminu(int typ);

    TIndeks* BuildIndeks() override;
    bool EdytujProsto() override;
};

// The task dialog (the flexible input box); false when cancelled.
struct TZadaniaHooks {
    std::function<bool(TOknoZadania& okno)> Okno;
};
extern TZadaniaHooks ZadaniaHooks;

TBazaX1* BazaZadan();
// Registers the class and opens its store (once).
void ZarejestrujZadania();

// ---- The check-list of the taxes window ----

// The period the check-list shows: not before 2022-01-01, and ending at the latest with the
// next year's 31 December when it starts more than a year ahead.
void OkresCheckListy(TDateTime& od, TDateTime& doDnia, TDateTime dzis);
// Makes the standard tasks (types 2-19) of the start month and of the month after it, then
// lists the active tasks due in the period: live ones (deleted too with usuniete), skipped
// ones only with pominiete.
QList<TZadanie*> ZadaniaCheckListy(TDateTime od, TDateTime doDnia, bool pominiete, bool usuniete);

// How a task's cell looks: the background and font colour (invalid: unchanged) and bold.
struct TWygladZadania {
    qint32 Tlo = -1;
    qint32 Pismo = -1;
    bool Pogrubienie = false;
};
// Column 1 is the deadline, 9 the "done" cell; only tasks from August 2022 on are coloured by
// their deadline, skipped ones are grey in every column.
TWygladZadania WygladZadania(const TZadanie& z, int kolumna, TDateTime dzis);
