#include "tax/woxKsiegaStawki.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "tax/woxdef_Podatki.h"

namespace {

// One year of the income tax scale: nothing up to the free amount, the first rate up to the
// threshold, the fixed sum plus the second rate above it. Amounts in whole złoty, rates in
// basis points.
struct TSkalaRoku {
    int rok;
    int64_t wolna;
    int64_t prog;
    int stawka1Bp;
    int64_t kwotaProgu;
    int stawka2Bp;
};
const TSkalaRoku ksSkale[] = {
    {2022, 30000, 120000, 1200, 10800, 3200},
    {2023, 30000, 120000, 1200, 10800, 3200},
    {2024, 30000, 120000, 1200, 10800, 3200},
    {2025, 30000, 120000, 1200, 10800, 3200},
    {2026, 30000, 120000, 1200, 10800, 3200},
};
constexpr int ksStawkaLiniowaBp = 1900;

// The health contribution by year: minimal monthly base and the yearly cost limit of the flat
// tax, both in whole złoty.
struct TZdrowotneRoku {
    int rok;
    int64_t minimalnaPodstawa;
    int64_t limitWKoszty;
};
const TZdrowotneRoku ksZdrowotne[] = {
    {2022, 3010, 8700},
    {2023, 3490, 10200},
    {2024, 4242, 11600},
    {2025, 4666, 12900},
    {2026, 4806, 14100},
};
constexpr int ksZdrowotneSkalaBp = 900;
constexpr int ksZdrowotneLinioweBp = 490;
// The minimal contribution is the scale rate of the minimal base for every taxpayer.
constexpr int ksZdrowotneMinimalneBp = 900;

const TSkalaRoku* ksSkala(int rok)
{
    for (const auto& s : ksSkale)
        if (s.rok == rok)
            return &s;
    return nullptr;
}

const TZdrowotneRoku* ksZdrowotneRoku(int rok)
{
    for (const auto& z : ksZdrowotne)
        if (z.rok == rok)
            return &z;
    return nullptr;
}

} // namespace

Currency ProcentDoGroszy(Currency kwota, int bp)
{
    // Units are ten-thousandths of a złoty; one rounding straight to grosze.
    const int64_t grosze = RoundedMulDiv(kwota.units(), bp, 1000000);
    return Currency::fromUnits(grosze * 100);
}

bool SkalaPodatkowaZnana(int rok) { return ksSkala(rok) != nullptr; }

TWynikPodatku ObliczPodatekCicho(int rok, bool liniowy, Currency dochod)
{
    TWynikPodatku w;
    w.Podstawa = ZaokraglijDoZlotych(dochod);
    if (w.Podstawa <= Currency())
        return w;
    if (liniowy) {
        w.Podatek = ProcentDoGroszy(w.Podstawa, ksStawkaLiniowaBp);
    } else if (const TSkalaRoku* s = ksSkala(rok)) {
        const Currency wolna = Currency::fromInt(s->wolna);
        const Currency prog = Currency::fromInt(s->prog);
        if (w.Podstawa > prog)
            w.Podatek = ProcentDoGroszy(w.Podstawa - prog, s->stawka2Bp) + Currency::fromInt(s->kwotaProgu);
        else if (w.Podstawa > wolna)
            w.Podatek = ProcentDoGroszy(w.Podstawa - wolna, s->stawka1Bp);
    } else {
        w.Obliczony = false;
    }
    if (w.Podatek < Currency())
        w.Podatek = Currency();
    return w;
}

TWynikPodatku ObliczPodatek(int rok, bool liniowy, Currency dochod)
{
    TWynikPodatku w = ObliczPodatekCicho(rok, liniowy, dochod);
    if (!w.Obliczony)
        MsgInfoJoin({QStringLiteral("Przeliczanie skali podatkowej za rok"), rok,
                     QStringLiteral("nie jest dostępne w tej wersji programu."), QStringLiteral("\r\n"),
                     QStringLiteral("Podatek nie został obliczony.")});
    return w;
}

int StawkaZdrowotnejBp(bool liniowy) { return liniowy ? ksZdrowotneLinioweBp : ksZdrowotneSkalaBp; }

Currency MinimalnaPodstawaZdrowotnej(int rok)
{
    const TZdrowotneRoku* z = ksZdrowotneRoku(rok);
    return z ? Currency::fromInt(z->minimalnaPodstawa) : Currency();
}

Currency MinimalnaSkladkaZdrowotna(int rok) { return ProcentDoGroszy(MinimalnaPodstawaZdrowotnej(rok), ksZdrowotneMinimalneBp); }

int DzienPlatnosciZdrowotnej(int rok) { return rok >= PierwszyRokNowegoZdrowotnego ? 20 : 10; }

Currency LimitZdrowotnejWKoszty(int rok, bool* znany)
{
    if (znany)
        *znany = true;
    if (rok < PierwszyRokNowegoZdrowotnego)
        return Currency();
    if (const TZdrowotneRoku* z = ksZdrowotneRoku(rok))
        return Currency::fromInt(z->limitWKoszty);
    if (znany)
        *znany = false;
    return Currency();
}

Currency SkladkaZdrowotnaStyczen2022() { return RoundMoney(Currency::fromUnits(4199202)); }

Currency PodstawaZdrowotnaStyczen2022() { return Currency::fromUnits(46657800); }
