// Totals of an invoice of 10 000 and of 1 000 000 lines: the full recomputation after a change of
// the document (lines into rows by rate, VAT, the document's discount, złoty) beside its peer, a
// plain loop over the same values in an array that applies the program's own rules (its rounding
// and VAT functions) and must come to the same totals. The ratio is printed per size, with the
// time per line, so that the growth with the size shows; the limit is 3x the loop at every size.
#include "TestEnv.h"
#include "maszyna.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"
#include "documents/Wox_dm_Faktury.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int sumyStawki[] = {23, 8, 5, 0, -1};
const Currency sumyRabat = Currency::fromInt(3);

// The values of line i: rates and prices vary so that every row and the rounding paths are used.
Currency sumyIlosc(int i) { return Currency::fromUnits(10000 + (i % 7) * 2500); }
Currency sumyCena(int i) { return Currency::fromUnits(3300 + (i % 97) * 1234); }
Currency sumyStawka(int i) { return Currency::fromInt(sumyStawki[i % 5]); }

std::unique_ptr<TFaktura> sumyDokument(int linii, bool vatPozycji)
{
    auto f = std::make_unique<TFaktura>(0, nullptr);
    f->SetVATdlaKazdejPozycji(vatPozycji);
    f->SetGlobalnyRabatProc(sumyRabat);
    f->Lock();
    for (int i = 0; i < linii; ++i) {
        auto* t = new TTowar(0, f.get());
        t->SetIlosc(sumyIlosc(i));
        t->SetCena(sumyCena(i));
        t->SetStawkaVAT(sumyStawka(i));
        f->DodajPozycje(t);
    }
    f->Unlock();
    return f;
}

// The peer's lines: what a line of the program holds, as plain values.
struct LiniaPlaska {
    Currency ilosc, cena, stawka;
};

std::vector<LiniaPlaska> sumyLinie(int linii)
{
    std::vector<LiniaPlaska> l;
    l.reserve(size_t(linii));
    for (int i = 0; i < linii; ++i)
        l.push_back({sumyIlosc(i), sumyCena(i), sumyStawka(i)});
    return l;
}

struct SumyPlaskie {
    Currency netto, vat, brutto;
};

// The document's discount on a row's sum, as the program takes it: in grosze, halves away from zero.
Currency poRabacie(Currency x, Currency procent)
{
    const int64_t sto = 100 * Currency::Scale;
    return Currency::fromUnits(RoundedMulDiv(x.units(), sto - procent.units(), sto * 100) * 100);
}

// The plain loop: each line's value (price in grosze, times the quantity, in grosze), its VAT when
// VAT is worked out per line, summed into the row of its rate; then per row the discount, the VAT
// from the row's sum otherwise, and the totals.
SumyPlaskie petla(const std::vector<LiniaPlaska>& linie, bool vatPozycji)
{
    struct Wiersz {
        Currency stawka, wartosc, netto, vat;
        bool uzyty = false;
    };
    std::array<Wiersz, 8> wiersze{};
    int ile = 0;
    for (const LiniaPlaska& l : linie) {
        int k = 0;
        while (k < ile && wiersze[size_t(k)].stawka != l.stawka)
            ++k;
        if (k == ile)
            wiersze[size_t(ile++)] = Wiersz{l.stawka, {}, {}, {}, true};
        Wiersz& w = wiersze[size_t(k)];
        const Currency wartosc = RoundMoney(IloczynKwot(l.ilosc, RoundMoney(l.cena)));
        w.wartosc += wartosc;
        if (vatPozycji) {
            w.netto += wartosc;
            w.vat += PercentOf(true, l.stawka, wartosc);
        }
    }
    SumyPlaskie s;
    for (int k = 0; k < ile; ++k) {
        const Wiersz& w = wiersze[size_t(k)];
        Currency netto, vat;
        if (vatPozycji) {
            netto = poRabacie(w.netto, sumyRabat);
            vat = poRabacie(w.vat, sumyRabat);
        } else {
            netto = poRabacie(w.wartosc, sumyRabat);
            vat = PercentOf(true, w.stawka, netto);
        }
        s.netto += netto;
        s.vat += vat;
        s.brutto += netto + vat;
    }
    return s;
}

// The fastest run of each (the machine is shared), by name and size.
QMap<QString, double>& najszybsze()
{
    static QMap<QString, double> m;
    return m;
}

void zapisz(const QString& klucz, double ms)
{
    auto& m = najszybsze();
    if (!m.contains(klucz) || ms < m.value(klucz))
        m[klucz] = ms;
}

QString klucz(const char* co, int linii, bool vatPozycji)
{
    return QStringLiteral("%1/%2/%3").arg(QLatin1String(co)).arg(linii).arg(vatPozycji ? 1 : 0);
}

void BM_PelnePrzeliczenie(benchmark::State& state)
{
    const int linii = int(state.range(0));
    const bool vatPozycji = state.range(1) != 0;
    auto f = sumyDokument(linii, vatPozycji);
    // the same totals as the loop, or the comparison means nothing
    const SumyPlaskie p = petla(sumyLinie(linii), vatPozycji);
    const TSumyDokumentu s = f->Sumy();
    if (s.Netto != p.netto || s.VAT != p.vat || s.Brutto != p.brutto) {
        state.SkipWithError("the program's totals differ from the loop's");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // A change of the document drops the rows and the totals.
        f->SetUwagi((++n % 2) ? QStringLiteral("a") : QStringLiteral("b"));
        benchmark::DoNotOptimize(f->Brutto());
        zapisz(klucz("program", linii, vatPozycji), double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["linie/s"] = benchmark::Counter(double(linii), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OdczytZPamieci(benchmark::State& state)
{
    auto f = sumyDokument(int(state.range(0)), state.range(1) != 0);
    benchmark::DoNotOptimize(f->Brutto());
    for (auto _ : state)
        benchmark::DoNotOptimize(f->Brutto());
}

void BM_ZwyklaPetla(benchmark::State& state)
{
    const int linii = int(state.range(0));
    const bool vatPozycji = state.range(1) != 0;
    const std::vector<LiniaPlaska> linie = sumyLinie(linii);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(linie.data());
        const SumyPlaskie s = petla(linie, vatPozycji);
        benchmark::DoNotOptimize(s);
        zapisz(klucz("petla", linii, vatPozycji), double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["linie/s"] = benchmark::Counter(double(linii), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_PelnePrzeliczenie)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZwyklaPetla)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PelnePrzeliczenie)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ZwyklaPetla)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OdczytZPamieci)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kNanosecond);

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
        std::printf("\nmachine: %s\n", qPrintable(OpisMaszyny()));
        std::printf("\nfull totals against the plain loop (fastest runs; limit 3x at every size)\n");
        std::printf("%-10s %-14s %12s %12s %10s %10s %8s\n", "lines", "VAT", "program ms", "loop ms", "prog ns/l", "loop ns/l",
                    "ratio");
        for (const int linii : {10000, 1000000})
            for (const bool vatPozycji : {false, true}) {
                const double p = najszybsze().value(klucz("program", linii, vatPozycji), -1);
                const double l = najszybsze().value(klucz("petla", linii, vatPozycji), -1);
                if (p <= 0 || l <= 0)
                    continue;
                std::printf("%-10d %-14s %12.3f %12.3f %10.1f %10.1f %7.2fx\n", linii,
                            vatPozycji ? "per line" : "from totals", p, l, p * 1e6 / linii, l * 1e6 / linii, p / l);
            }
    }
    testenv::tearDownProcess();
    return 0;
}
