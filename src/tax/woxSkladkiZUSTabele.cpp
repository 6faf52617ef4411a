#include "tax/woxSkladkiZUSTabele.h"

namespace {

constexpr Currency zl(int64_t grosze) { return Currency::fromUnits(grosze * 100); }

const TPodstawaSpolecznaRoku podstawySpoleczne[] = {
    {2019, zl(285900), zl(67500), zl(67500)},     {2020, zl(313620), zl(78000), zl(78000)},
    {2021, zl(315540), zl(84000), zl(84000)},     {2022, zl(355320), zl(90300), zl(90300)},
    {2023, zl(416100), zl(104700), zl(108000)},   {2024, zl(469440), zl(127260), zl(129000)},
    {2025, zl(520380), zl(139980), zl(139980)},   {2026, zl(565200), zl(144180), zl(144180)},
};

struct TStaraPodstawa {
    int rok;
    Currency podstawa;
};
const TStaraPodstawa starePodstawyZdrowotne[] = {
    {2019, zl(380356)}, {2020, zl(402601)}, {2021, zl(424238)},
};
// 2022 kept the old base for January only: its contribution was still due under the old rules.
constexpr Currency podstawaStycznia2022 = zl(466578);

struct TWynagrodzenie {
    int rok;
    Currency kwota;
};
const TWynagrodzenie wynagrodzenia[] = {
    {2021, Currency()},   {2022, zl(622104)}, {2023, zl(696594)},
    {2024, zl(776785)},   {2025, zl(854918)}, {2026, zl(922864)},
};

const TProgRyczaltuZdrowotnego progi[] = {
    {zl(6000000), Currency::fromUnits(6000)},
    {zl(30000000), Currency::fromUnits(10000)},
    {Currency(), Currency::fromUnits(18000)},
};

} // namespace

std::optional<TPodstawaSpolecznaRoku> PodstawaSpolecznaRoku(int rok)
{
    for (const auto& p : podstawySpoleczne)
        if (p.Rok == rok)
            return p;
    return std::nullopt;
}

Currency StaraPodstawaZdrowotnaMiesiaca(int rok, int miesiac)
{
    if (rok == 2022)
        return miesiac == 1 ? podstawaStycznia2022 : Currency();
    for (const auto& p : starePodstawyZdrowotne)
        if (p.rok == rok)
            return p.podstawa;
    return Currency();
}

std::optional<Currency> PrzecietneWynagrodzenieRoku(int rok)
{
    if (rok < 2021)
        return Currency();
    for (const auto& w : wynagrodzenia)
        if (w.rok == rok)
            return w.kwota;
    return std::nullopt;
}

const TProgRyczaltuZdrowotnego* ProgiRyczaltuZdrowotnego(int& ile)
{
    ile = int(sizeof(progi) / sizeof(progi[0]));
    return progi;
}
