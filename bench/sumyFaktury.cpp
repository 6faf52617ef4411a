// Totals of a document of 10 000 lines: the full recomputation after a change (lines into
// rows by rate, VAT, discount, złoty) against a read of the cached totals.
#include "TestEnv.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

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

BENCHMARK(BM_PelnePrzeliczenie)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdczytZPamieci)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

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
