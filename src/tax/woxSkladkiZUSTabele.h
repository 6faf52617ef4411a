#pragma once
// The statutory figures the contributions and the lump-sum health contribution are computed
// from, one row per year: the standard social bases (full and reduced, the reduced one changing
// mid-year in some years), the fixed health bases of the rules before 2022, the average monthly
// salary behind the lump-sum health base, and the rates. A new year is a new row here and
// nothing else; a year without a row gives 0 and the callers say that an update is needed.
#include "core/woxTypes.h"

#include <optional>

// The social base of a year: full, reduced for January to June and reduced from July.
struct TPodstawaSpolecznaRoku {
    int Rok;
    Currency Pelna;
    Currency ObnizonaDoCzerwca;
    Currency ObnizonaOdLipca;
};
std::optional<TPodstawaSpolecznaRoku> PodstawaSpolecznaRoku(int rok);

// The fixed health base of the rules before 2022 for a month; 0 outside the table (2022 has
// January only).
Currency StaraPodstawaZdrowotnaMiesiaca(int rok, int miesiac);

// The average monthly salary behind the lump-sum health base; empty for a year outside the
// table (before 2022 the table's 0 stands: no such base then).
std::optional<Currency> PrzecietneWynagrodzenieRoku(int rok);

// Rates in per cent, as money (19.52 % is 19.52).
namespace StawkiZUS {
inline constexpr Currency Emerytalna = Currency::fromUnits(195200);
inline constexpr Currency Rentowa = Currency::fromUnits(80000);
inline constexpr Currency Chorobowa = Currency::fromUnits(24500);
inline constexpr Currency FunduszPracy = Currency::fromUnits(24500);
inline constexpr Currency WypadkowaDomyslna = Currency::fromUnits(16700);
inline constexpr Currency Zdrowotna = Currency::fromUnits(90000);
// The part of the health contribution deductible from the tax (rules before 2022).
inline constexpr Currency ZdrowotnaOdliczana = Currency::fromUnits(77500);
} // namespace StawkiZUS

// The lump-sum health base: the salary times a factor chosen by the annual revenue.
struct TProgRyczaltuZdrowotnego {
    Currency PrzychodDo;   // this factor up to and including this revenue; 0: no upper limit
    Currency Mnoznik;      // as a fraction (0.6 is 0.6)
};
// The thresholds in rising order; the last has no upper limit.
const TProgRyczaltuZdrowotnego* ProgiRyczaltuZdrowotnego(int& ile);
// The lump-sum health contribution rate as a fraction (0.09).
inline constexpr Currency StawkaZdrowotnaRyczaltu = Currency::fromUnits(900);
