#pragma once
// The annual PIT data of contracts: the income card and PIT-11 of one person, the monthly
// advances and persons of PIT-4R and the flat-rate advances of small contracts for PIT-8AR. The
// data is a list of lines: "[Dane]", then "box=value" in the order of the form's boxes; amounts
// without grosze are whole, zero leaves the box empty, "X" ticks a box.
#include "core/woxTypes.h"

#include <QList>
#include <QStringList>

#include <array>

class TDane;
class TUmowa;
class TWynagrodzenie;

// One person of the PIT-11 list: the person key and its bills of the period.
struct TOsobaPIT {
    QString Klucz;
    QList<TWynagrodzenie*> Rachunki;
    // The key with the number of bills, as the person list shows it.
    QString Tekst() const;
};
// The persons with bills paid From to To (small contracts never count), by key, sorted.
QList<TOsobaPIT> OsobyPIT11(TDateTime od, TDateTime doDnia);

// Gross, costs, income and advances of one row of PIT-11.
struct TWierszPIT11 {
    Currency Brutto, Koszty, Dochod, Zaliczka;
};
struct TSumyPIT11 {
    TWierszPIT11 Praca, Autorskie, Inne;
    Currency Spoleczne, Zdrowotne, ZdrowotneOdliczone;
    std::array<Currency, 12> ZaliczkiMiesiecy{};
    TUmowa* Umowa = nullptr;   // the contract of the last bill summed: its contractor is the person
};
// Sums the bills: employment first, then contracts with author's rights, then the others.
TSumyPIT11 SumujPIT11(const QList<TWynagrodzenie*>& rachunki);
// The PIT-11 data of the company for the year.
QStringList DanePIT11(const TDane& firma, const TSumyPIT11& sumy, int rok);

struct TMiesiacePIT4R {
    std::array<Currency, 12> Praca{}, Inne{};
    std::array<int, 12> OsobyPraca{}, OsobyInne{};
};
// The advances and distinct persons of each month of the period's years (small contracts never count).
TMiesiacePIT4R PrzeliczPIT4R(TDateTime od, TDateTime doDnia);
QStringList DanePIT4R(const TDane& firma, const TMiesiacePIT4R& m, TDateTime od);

struct TMiesiacePIT8AR {
    QList<TWynagrodzenie*> Rachunki;
    std::array<Currency, 12> Zaliczki{};
};
// The bills paid in the period (only those of small contracts when asked) and their advances by month.
TMiesiacePIT8AR PrzeliczPIT8AR(TDateTime od, TDateTime doDnia, bool tylkoMale);
QStringList DanePIT8AR(const TDane& firma, const TMiesiacePIT8AR& m);

// The period check of the data actions: a missing start or end stops with the message.
void SprawdzOkresDeklaracji(TDateTime od, TDateTime doDnia);
