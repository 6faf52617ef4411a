// Totals of a document of 10 000 lines: the full recomputation after a change (lines into
// rows by rate, VAT, discount, złoty) against a read of the cached totals.
#include "TestEnv.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int sumyLinii = 10000;

// Rates and prices vary so that every row and the rounding paths are used.
std::unique_ptr<TFaktura> sumyDokument(bool vatPozycji)
{
    auto f = std::make_unique<TFaktura>(0, nullptr);
    f->SetVATdlaKazdejPozycji(vatPozycji);
    f->SetGlobalnyRabatProc(Currency::fromInt(3));
    const int stawki[] = {23, 8, 5, 0, -1};
    f->Lock();
    for (int i = 0; i < sumyLinii; ++i) {
        auto* t = new TTowar(0, f.get());
        t->SetIlosc(Currency::fromUnits(10000 + (i % 7) * 2500));
        t->SetCena(Currency::fromUnits(3300 + (i % 97) * 1234));
        t->SetStawkaVAT(Currency::fromInt(stawki[i % 5]));
        f->DodajPozycje(t);
    }
    f->Unlock();
    return f;
}

void BM_PelnePrzeliczenie(benchmark::State& state)
{
    auto f = sumyDokument(state.range(0) != 0);
    int n = 0;
    for (auto _ : state) {
        // A change of the document drops the rows and the totals.
        f->SetUwagi((++n % 2) ? QStringLiteral("a") : QStringLiteral("b"));
        benchmark::DoNotOptimize(f->Brutto());
    }
    state.counters["linie/s"] = benchmark::Counter(double(sumyLinii), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OdczytZPamieci(benchmark::State& state)
{
    auto f = sumyDokument(state.range(0) != 0);
    benchmark::DoNotOptimize(f->Brutto());
    for (auto _ : state)
        benchmark::DoNotOptimize(f->Brutto());
}

// The peer: a plain fixed-point loop over the same lines, rates, discount and rounding, with
// no records behind it (what the figure above would be without the object model).
struct SumyLiniaPlaska {
    int64_t ilosc, cena, stawka;
};

int64_t sumyZaokraglij(int64_t licznik, int64_t mianownik)
{
    const int64_t q = licznik / mianownik, r = licznik % mianownik;
    return 2 * (r < 0 ? -r : r) >= mianownik ? q + (licznik < 0 ? -1 : 1) : q;
}

void BM_ZwyklaPetla(benchmark::State& state)
{
    const bool vatPozycji = state.range(0) != 0;
    std::vector<SumyLiniaPlaska> linie;
    const int stawki[] = {23, 8, 5, 0, -1};
    for (int i = 0; i < sumyLinii; ++i)
        linie.push_back({10000 + (i % 7) * 2500, 3300 + (i % 97) * 1234, stawki[i % 5]});
    for (auto _ : state) {
        benchmark::DoNotOptimize(linie.data());
        int64_t netto[5] = {}, vat[5] = {};
        for (const SumyLiniaPlaska& l : linie) {
            const int k = l.stawka == 23 ? 0 : l.stawka == 8 ? 1 : l.stawka == 5 ? 2 : l.stawka == 0 ? 3 : 4;
            // Value in grosze from four-decimal quantity and price.
            const int64_t w = sumyZaokraglij(l.ilosc * l.cena, 1000000);
            netto[k] += w;
            if (vatPozycji)
                vat[k] += l.stawka > 0 ? sumyZaokraglij(w * l.stawka, 100) : 0;
        }
        int64_t brutto = 0;
        for (int k = 0; k < 5; ++k) {
            const int64_t n = sumyZaokraglij(netto[k] * 97, 100);   // 3 % global discount
            const int64_t v = vatPozycji ? sumyZaokraglij(vat[k] * 97, 100)
                                         : (stawki[k] > 0 ? sumyZaokraglij(n * stawki[k], 100) : 0);
            brutto += n + v;
        }
        benchmark::DoNotOptimize(brutto);
    }
}

BENCHMARK(BM_PelnePrzeliczenie)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdczytZPamieci)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ZwyklaPetla)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    testenv::setUpProcess();
    {
        QCoreApplication app(argc, argv);
        AppHooks.HasMainWindow = [] { return true; };
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    testenv::tearDownProcess();
    return 0;
}
