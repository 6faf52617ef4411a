// The two JPK imports against what the company already stores: a JPK_FA file of 1 000 invoices
// read into an empty invoice store and into one holding 10 000 other invoices; a JPK_V7 file
// of 4 000 records read into an empty VAT month and into one holding 40 000 other rows, then
// read again into that month (every record already there). Each run starts from a fresh
// identity; the figures (the shortest of three runs) are printed side by side with their ratio
// at the end.
#include "TestEnv.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "jpk/woxJPK_FA.h"
#include "jpk/woxJPK_FAImport.h"
#include "jpk/woxJPK_Import.h"
#include "jpk/woxJPK_V7.h"
#include "jpk/woxJPK_V7Import.h"
#include "platform/MessageBoxes.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/wox_dm_RejestrVAT.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int impFaktur = 1000;
constexpr int impWierszy = 4000;
constexpr int impRazy = 10;

// Nobody reads the boxes of a benchmark; every question is answered "TAK!".
class ImpKomunikaty : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest&) override { return true; }
};

QTemporaryDir& impKorzen()
{
    static QTemporaryDir dir;
    return dir;
}

// A fresh identity of its own folder with the own company; the stores of the last one go.
void impNowaTozsamosc(const QString& nazwa)
{
    ZapomnijDomyslnegoUzytkownika();
    for (int numer : {int(baza_RejestrVAT), BazaUzytkownikowNumer, BazaFakturNumer, BazaBrudnopisowNumer})
        delete BazaX1WgNumeru(numer);
    const QString f = impKorzen().path() + QLatin1Char('/') + nazwa + QLatin1Char('/');
    QDir().mkpath(f);
    IdentityHooks.IdentityFolder = [f] { return f; };
    StoreServices().FolderTozsamosci = [f] { return f; };
    StoreServices().NazwaTozsamosci = [nazwa] { return nazwa; };
    auto* u = new TUzytkownik(0, nullptr);
    u->Dane()->SetFirma(QStringLiteral("Benchmark sp. z o.o."));
    u->Dane()->SetNIP(QStringLiteral("5260250274"));
    u->Dane()->SetKodUrzedu_VAT(QStringLiteral("1471"));
    u->Dane()->SetEmailDlaUrzedu(QStringLiteral("jpk@benchmark.pl"));
    u->SetJPK_OsobaNiefizyczna(true);
    u->SetJPK_NazwaPelna(QStringLiteral("Benchmark sp. z o.o."));
    u->SetUzytkownikDomyslny(true);
    BazaUzytkownikow()->AddItem(u);
}

TFaktura* impFaktura(const QString& numer, int i)
{
    auto* f = dynamic_cast<TFaktura*>(TFaktura::StaticClass().Create(0, nullptr));
    const TDateTime d = EncodeDateTime(2025, 10, 1 + i % 28);
    f->SetNumer(numer);
    f->SetDataWystawienia(d);
    f->SetDataSprzedazy(d);
    f->Nabywca()->SetFirma(QStringLiteral("Odbiorca %1 sp. z o.o.").arg(i % 300));
    f->Nabywca()->SetNIP(QStringLiteral("7251801126"));
    f->Sprzedawca()->SetFirma(QStringLiteral("Benchmark sp. z o.o."));
    f->Sprzedawca()->SetNIP(QStringLiteral("5260250274"));
    const int stawki[] = {23, 8, 5};
    for (int k = 0; k < 2; ++k) {
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("towar %1").arg((i + k) % 97));
        t->SetIlosc(Currency::fromInt(1 + (i + k) % 5));
        t->SetCena(Currency::fromUnits(100000 + ((i * 7 + k) % 911) * 100));
        t->SetStawkaVAT(Currency::fromInt(stawki[(i + k) % 3]));
        f->DodajPozycje(t);
    }
    f->SetWynikiAktualne(false);
    return f;
}

// The JPK_FA file, written once by the program from invoices never stored.
const QString& impPlikFA()
{
    static QString plik;
    if (!plik.isEmpty())
        return plik;
    impNowaTozsamosc(QStringLiteral("zrodlo_fa"));
    std::vector<std::unique_ptr<TFaktura>> faktury;
    TwoxTempList lista;
    for (int i = 0; i < impFaktur; ++i) {
        faktury.emplace_back(impFaktura(QStringLiteral("FV %1/10/2025").arg(i + 1), i));
        lista.Add(faktury.back().get());
    }
    plik = impKorzen().path() + QStringLiteral("/JPK_FA_import.xml");
    TEksport_JPK e;
    GenerujJPK_FA(lista, plik, true, EncodeDateTime(2025, 10, 1), EncodeDateTime(2025, 10, 31), e);
    return plik;
}

TWierszVAT* impWiersz(int i, const QString& dowod)
{
    auto* w = new TWierszVAT();
    const bool sprzedaz = i % 2 == 0;
    const TDateTime d = EncodeDateTime(2025, 11, 1 + i % 28);
    // Whole grosze, as the register holds them.
    w->UstawKolumne(sprzedaz ? kv19 : kv42, Currency::fromUnits(500000 + (i % 331) * 100));
    w->UstawKolumne(sprzedaz ? kv20 : kv43, Currency::fromUnits(115000 + (i % 331) * 2300));
    w->SetWierszNaleznego(sprzedaz);
    w->SetWierszNaliczonego(!sprzedaz);
    w->SetDowodSprzedazyZakupu(dowod);
    w->SetNazwaKontrahenta(QStringLiteral("Kontrahent %1").arg(i % 700));
    w->SetNrKontrahenta(sprzedaz ? QStringLiteral("7251801126") : QStringLiteral("7740001454"));
    w->SetDataWystawieniaDokumentu(d);
    w->SetDataSprzedazyZakupu(d);
    w->SetDataWplywuDokZakupu(d);
    return w;
}

void impWypelnijMiesiac(TMiesiacVAT* m, int ile, const QString& wzor)
{
    m->Lock();
    for (int i = 0; i < ile; ++i)
        m->Wpisy()->AddItem(impWiersz(i, wzor.arg(i + 1)));
    m->Unlock();
}

// The JPK_V7 records-only file, written once by the program from a month of its own identity.
const QString& impPlikV7()
{
    static QString plik;
    if (!plik.isEmpty())
        return plik;
    impNowaTozsamosc(QStringLiteral("zrodlo_v7"));
    TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2025, 11);
    impWypelnijMiesiac(m, impWierszy, QStringLiteral("FV %1/11/2025"));
    plik = impKorzen().path() + QStringLiteral("/JPK_V7_import.xml");
    TEksport_JPK e;
    GenerujJPK_V7(jpkv7_v2, m, false, rpv7TylkoEwidencja, plik, true, e);
    if (!e.Wygenerowany)
        std::printf("JPK_V7 nie został wygenerowany\n");
    return plik;
}

// The milliseconds of each run by its label, wall and processor, for the summary. The wall
// time holds the store's synced writes, which a busy disk stretches; the processor time not.
struct ImpCzas {
    double sciana = 0, procesor = 0;
    // The shortest of the runs: what the machine's other work added the least to.
    void najkrotszy(const ImpCzas& c)
    {
        sciana = sciana > 0 ? std::min(sciana, c.sciana) : c.sciana;
        procesor = procesor > 0 ? std::min(procesor, c.procesor) : c.procesor;
    }
};
QMap<QString, ImpCzas>& impWyniki()
{
    static QMap<QString, ImpCzas> w;
    return w;
}

class ImpZegar {
public:
    ImpZegar() : procesor_(std::clock()) { sciana_.start(); }
    ImpCzas czas() const
    {
        return {double(sciana_.nsecsElapsed()) / 1e6, double(std::clock() - procesor_) * 1000.0 / CLOCKS_PER_SEC};
    }

private:
    QElapsedTimer sciana_;
    std::clock_t procesor_;
};

void BM_ImportJPK_FA(benchmark::State& state)
{
    const int zapisanych = int(state.range(0)) * impFaktur;
    const QString plik = impPlikFA();
    int przebieg = 0;
    ImpCzas czas;
    for (auto _ : state) {
        state.PauseTiming();
        impNowaTozsamosc(QStringLiteral("fa_%1_%2").arg(zapisanych).arg(++przebieg));
        TBazaX1* baza = BazaFaktur();
        for (int i = 0; i < zapisanych; ++i)
            baza->AddItem(impFaktura(QStringLiteral("FZ %1/2024").arg(i + 1), i));
        state.ResumeTiming();
        const ImpZegar zegar;
        int dodane = 0;
        try {
            dodane = ImportujJPK_FA(plik);
        } catch (const std::exception& e) {
            std::printf("%s\n", e.what());
        }
        czas.najkrotszy(zegar.czas());
        if (dodane != impFaktur)
            state.SkipWithError("nie dodano wszystkich faktur");
    }
    impWyniki()[QStringLiteral("FA %1").arg(zapisanych)] = czas;
    state.counters["faktury/s"] = benchmark::Counter(double(impFaktur), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImportJPK_V7(benchmark::State& state)
{
    const int zapisanych = int(state.range(0)) * impWierszy;
    const QString plik = impPlikV7();
    int przebieg = 0;
    ImpCzas czas, ponownie;
    for (auto _ : state) {
        state.PauseTiming();
        impNowaTozsamosc(QStringLiteral("v7_%1_%2").arg(zapisanych).arg(++przebieg));
        TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2025, 11);
        impWypelnijMiesiac(m, zapisanych, QStringLiteral("FZ %1/2024"));
        state.ResumeTiming();
        try {
            {
                const ImpZegar zegar;
                ImportujJPK_V7(m, plik);
                czas.najkrotszy(zegar.czas());
            }
            // The same file again: every record is already in the month.
            const ImpZegar zegar;
            ImportujJPK_V7(m, plik);
            ponownie.najkrotszy(zegar.czas());
        } catch (const std::exception& e) {
            std::printf("%s\n", e.what());
        }
        if (m->Wpisy()->Count() != zapisanych + impWierszy)
            state.SkipWithError("nie dodano wszystkich wierszy albo dodano je dwa razy");
    }
    impWyniki()[QStringLiteral("V7 %1").arg(zapisanych)] = czas;
    impWyniki()[QStringLiteral("V7 ponownie %1").arg(zapisanych)] = ponownie;
    state.counters["wiersze/s"] = benchmark::Counter(double(impWierszy), benchmark::Counter::kIsIterationInvariantRate);
}

// Three runs of each, every one from a fresh identity; the summary takes the shortest.
BENCHMARK(BM_ImportJPK_FA)->Arg(0)->Arg(impRazy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportJPK_V7)->Arg(0)->Arg(impRazy)->Unit(benchmark::kMillisecond)->Iterations(3);

void impWiersz(const char* opis, ImpCzas pusty, ImpCzas pelny)
{
    std::printf("%-44s %10.0f ms %10.0f ms %8.2f   %10.0f ms %10.0f ms %8.2f\n", opis, pusty.sciana, pelny.sciana,
                pusty.sciana > 0 ? pelny.sciana / pusty.sciana : 0.0, pusty.procesor, pelny.procesor,
                pusty.procesor > 0 ? pelny.procesor / pusty.procesor : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Files and settings go to a temporary root, never to the user's own.
    testenv::setUpProcess();
    {
        QCoreApplication app(argc, argv);
        AppHooks.HasMainWindow = [] { return true; };
        static ImpKomunikaty komunikaty;
        platform::setMessageUi(&komunikaty);
        if (!FindClassById(DaneClassId))
            ZarejestrujKlaseDane();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujFaktury();
        ZarejestrujRejestrVAT();
        // Everything offered is taken.
        JPKImportHooks.Wybierz = [](const QString&, const QString&, TWoxStrings&) { return true; };
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        const QMap<QString, ImpCzas>& w = impWyniki();
        std::printf("\n%-44s %13s %13s %8s   %13s %13s %8s\n", "import (czas / czas procesora)", "pusty", "10x zapisane", "stosunek",
                    "pusty", "10x zapisane", "stosunek");
        if (w.contains(QStringLiteral("FA 0")) && w.contains(QStringLiteral("FA %1").arg(impRazy * impFaktur)))
            impWiersz("JPK_FA, 1 000 faktur (10 000 zapisanych)", w.value(QStringLiteral("FA 0")),
                      w.value(QStringLiteral("FA %1").arg(impRazy * impFaktur)));
        if (w.contains(QStringLiteral("V7 0")) && w.contains(QStringLiteral("V7 %1").arg(impRazy * impWierszy))) {
            impWiersz("JPK_V7, 4 000 wierszy (40 000 w miesiącu)", w.value(QStringLiteral("V7 0")),
                      w.value(QStringLiteral("V7 %1").arg(impRazy * impWierszy)));
            impWiersz("JPK_V7 ponownie, wszystkie już w miesiącu", w.value(QStringLiteral("V7 ponownie 0")),
                      w.value(QStringLiteral("V7 ponownie %1").arg(impRazy * impWierszy)));
        }
        std::fflush(stdout);
        ZapomnijDomyslnegoUzytkownika();
        for (int numer : {int(baza_RejestrVAT), BazaUzytkownikowNumer, BazaFakturNumer, BazaBrudnopisowNumer})
            delete BazaX1WgNumeru(numer);
    }
    testenv::tearDownProcess();
    return 0;
}
