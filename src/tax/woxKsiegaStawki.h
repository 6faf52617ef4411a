#pragma once
// The statutory figures of the revenue-and-expense book, kept as tables by year: the income
// tax scale and the flat rate, the health contribution's rates, minimal bases, due days and the
// yearly limit of the health contribution a flat-tax payer may book as a cost. A year missing
// from a table is reported to the caller, never guessed: new years come with a new program.
//
//     TWynikPodatku p = ObliczPodatek(2025, false, dochod);   // p.Podatek, p.Podstawa
#include "core/woxTypes.h"

struct TWynikPodatku {
    Currency Podstawa;   // the income rounded to whole złoty
    Currency Podatek;
    bool Obliczony = true;   // false: the scale of the year is not in the table
};

// The tax on an accumulated net income: 19 % flat, or the scale of the year. A scale year
// outside the table shows the information box once per call and gives tax 0.
TWynikPodatku ObliczPodatek(int rok, bool liniowy, Currency dochod);
// The same without the box (for callers that report themselves).
TWynikPodatku ObliczPodatekCicho(int rok, bool liniowy, Currency dochod);
bool SkalaPodatkowaZnana(int rok);

// The health contribution: rate in basis points of the base (9 % scale, 4.9 % flat).
int StawkaZdrowotnejBp(bool liniowy);
// The minimal monthly base by the year of the previous month (0 outside the table).
Currency MinimalnaPodstawaZdrowotnej(int rok);
// 9 % of the minimal base, rounded to grosze (for the flat tax as well).
Currency MinimalnaSkladkaZdrowotna(int rok);
// The day of the month the health contribution is due (20 from 2022, 10 before).
int DzienPlatnosciZdrowotnej(int rok);
// The yearly health contribution deductible as a cost with the flat tax: 0 before 2022;
// znany false after the table's last year.
Currency LimitZdrowotnejWKoszty(int rok, bool* znany = nullptr);
// The first health month of the new rules: a fixed contribution on a fixed base.
constexpr int PierwszyRokNowegoZdrowotnego = 2022;
Currency SkladkaZdrowotnaStyczen2022();
Currency PodstawaZdrowotnaStyczen2022();

// Percent in basis points of an amount, rounded once to grosze (halves up).
Currency ProcentDoGroszy(Currency kwota, int bp);
