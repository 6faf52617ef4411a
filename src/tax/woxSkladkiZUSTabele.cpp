/*
 * Looks up yearly figures in constant arrays private to this file, so callers reach them only
 * through four functions. Each lookup scans for a matching year and returns a copy. A missing year
 * comes back as an empty optional, or as 0 for the old health base, so nothing is extrapolated.
 */
#include "tax/woxSkladkiZUSTabele.h"

namespace {

// Currency counts ten-thousandths, so grosze are scaled by 100: 285900 grosze become 28590000
// units, which is 2859.00.
constexpr Currency zlZUS(int64_t grosze) { return Currency::fromUnits(grosze * 100); }

// Only 2023 and 2024 differ between halves (1047.00, then 1080.00 in 2023); other years must
// repeat the value in both reduced columns.
const TPodstawaSpolecznaRoku podstawySpoleczneZUS[] = {
    {2019, zlZUS(285900), zlZUS(67500), zlZUS(67500)},     {2020, zlZUS(313620), zlZUS(78000), zlZUS(78000)},
    {2021, zlZUS(315540), zlZUS(84000), zlZUS(84000)},     {2022, zlZUS(355320), zlZUS(90300), zlZUS(90300)},
    {2023, zlZUS(416100), zlZUS(104700), zlZUS(108000)},   {2024, zlZUS(469440), zlZUS(127260), zlZUS(129000)},
    {2025, zlZUS(520380), zlZUS(139980), zlZUS(139980)},   {2026, zlZUS(565200), zlZUS(144180), zlZUS(144180)},
};

struct TStaraPodstawaZdrowotna {
    int rok;
    Currency podstawa;
};
const TStaraPodstawaZdrowotna starePodstawyZdrowotneZUS[] = {
    {2019, zlZUS(380356)}, {2020, zlZUS(402601)}, {2021, zlZUS(424238)},
};
// 2022 kept the old base for January only: its contribution was still due under the old rules.
constexpr Currency podstawaStycznia2022 = zlZUS(466578);

struct TWynagrodzenieRoku {
    int rok;
    Currency kwota;
};
const TWynagrodzenieRoku wynagrodzeniaDoZdrowotnej[] = {
    {2021, Currency()},   {2022, zlZUS(622104)}, {2023, zlZUS(696594)},
    {2024, zlZUS(776785)},   {2025, zlZUS(854918)}, {2026, zlZUS(922864)},
};

const TProgRyczaltuZdrowotnego progiRyczaltuZdrowotnego[] = {
    {zlZUS(6000000), Currency::fromUnits(6000)},
    {zlZUS(30000000), Currency::fromUnits(10000)},
    {Currency(), Currency::fromUnits(18000)},
};

} // namespace

std::optional<TPodstawaSpolecznaRoku> PodstawaSpolecznaRoku(int rok)
{
    for (const auto& p : podstawySpoleczneZUS)
        if (p.Rok == rok)
            return p;
    return std::nullopt;
}

Currency StaraPodstawaZdrowotnaMiesiaca(int rok, int miesiac)
{
    // Handled before the scan because the table's rows apply to a whole year, while 2022 depends
    // on the month.
    if (rok == 2022)
        return miesiac == 1 ? podstawaStycznia2022 : Currency();
    for (const auto& p : starePodstawyZdrowotneZUS)
        if (p.rok == rok)
            return p.podstawa;
    return Currency();
}

std::optional<Currency> PrzecietneWynagrodzenieRoku(int rok)
{
    // Years before 2021 give a present 0, whereas one past the last row gives an empty optional;
    // callers can tell them apart.
    if (rok < 2021)
        return Currency();
    for (const auto& w : wynagrodzeniaDoZdrowotnej)
        if (w.rok == rok)
            return w.kwota;
    return std::nullopt;
}

const TProgRyczaltuZdrowotnego* ProgiRyczaltuZdrowotnego(int& ile)
{
    ile = int(sizeof(progiRyczaltuZdrowotnego) / sizeof(progiRyczaltuZdrowotnego[0]));
    return progiRyczaltuZdrowotnego;
}
