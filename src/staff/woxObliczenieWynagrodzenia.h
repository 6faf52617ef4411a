#pragma once
// The computation of a bill: social, fund, health and PPK contributions, costs, income, tax base,
// tax, the income-tax advance and the net payment, by the flags of its contract and by the law in
// force on its payment date. Rates, monthly amounts and the relief's bands are tables of dated
// rows below; a change in the law is a new row.
#include "core/woxTypes.h"

#include <functional>

class TWynagrodzenie;

struct TObliczenieWynagrodzeniaHooks {
    // The ZUS contributions unit's standard base (kind, reduced, given amount, date); kind 0 is
    // the declared social base of the date's year. The program's start fills it; without it the
    // sickness base is not capped.
    std::function<Currency(int rodzaj, bool obnizona, Currency kwota, TDateTime data)> PodstawaSkladekZUS;
};
extern TObliczenieWynagrodzeniaHooks ObliczenieWynagrodzeniaHooks;

// A contribution or tax rate in per cent (money: 9.76 % is 9.76) on the date (0: today).
//  0/1 pension company/person, 2 pension both, 3/4 disability company/person, 5 disability both,
//  6 sickness (capped base), 7 sickness of employment, 8 FP, 9 FGŚP, 10 health, 11 health of the
//  rules before 2022, 12 health deductible from the tax, 13 income tax.
Currency StawkaSkladki(int rodzaj, TDateTime data);
// A contribution of the kind on the base, rounded to grosze; 0 for a base of 0 or less. The
// sickness base of kind 6 is capped at 250 % of the year's forecast average wage, whose 60 % the
// standard social base is (PodstawaSkladekZUS); no cap when it gives 0 or is not there.
Currency ObliczSkladke(int rodzaj, bool flaga, TDateTime data, Currency podstawa);
// The employee's monthly flat costs (raised for commuting).
Currency MiesieczneKosztyPracownika(bool zDojazdami, TDateTime data);
// The monthly tax-reducing amount (0: today).
Currency MiesiecznaKwotaWolna(TDateTime data);
// The employees' relief on a gross amount (only January to June 2022).
Currency ObliczUlgeDlaPracownikow(Currency kwota, TDateTime data);

// Computes the bill from its gross amount and writes its amount block; a bill without a payment
// date stops with a message and keeps its amounts. A bill without a contract computes nothing
// but the hand-entered advance and the net amount.
void ObliczWynagrodzenie(TWynagrodzenie& w);
