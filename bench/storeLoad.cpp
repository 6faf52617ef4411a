// Loading a store of 100 000 records, against reading the same file's bytes (the disk) and
// against SQLite reading the same rows into the same objects (the peer).
#include "TestEnv.h"
#include "maszyna.h"
#include "core/woxBaseObject.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxStream.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class TBenchRekord : public TWoxObject {
    WOX_CLASS(TBenchRekord, TWoxObject)
public:
    using TWoxObject::TWoxObject;
    void SaveToStream(TwoxStream& s) const override
    {
        s.WriteString(numer_);
        s.WriteCurrency(kwota_);
        s.WriteString(opis_);
    }
    void LoadFromStream(TwoxStream& s) override
    {
        numer_ = s.ReadString();
        kwota_ = s.ReadCurrency();
        opis_ = s.ReadString();
    }
    QString numer_, opis_;
    Currency kwota_;
};

constexpr int benchRecords = 100000;

const QString& benchFolder()
{
    static QTemporaryDir dir;
    static const QString folder = dir.path() + QLatin1Char('/');
    return folder;
}

// Made once: every record saved twice, so the scan also drops superseded versions.
QString benchStore()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString folder = benchFolder();
    StoreServices().FolderTozsamosci = [folder]() -> QString { return folder; };
    path = folder + QStringLiteral("Bench.wox");
    // The file is made by a child process: the loads then meet the heap of a process that has
    // only started, as a program opening its store does, not one just freed of 100 000 records.
    std::fflush(stdout);
    const pid_t dziecko = fork();
    if (dziecko > 0) {
        int status = 0;
        waitpid(dziecko, &status, 0);
        return path;
    }
    std::unique_ptr<TBazaX1> store(TBazaX1::CreateNumer(0));
    store->SetPlik(QStringLiteral("Bench.wox"));
    store->PrzygotujPlik();
    store->Wczytaj();
    for (int i = 0; i < benchRecords; ++i) {
        auto* r = new TBenchRekord(0, nullptr);
        r->numer_ = QStringLiteral("FV/%1/2026").arg(i);
        r->opis_ = QStringLiteral("Pozycja numer %1 z opisem towaru").arg(i);
        r->kwota_ = Currency::fromInt(i);
        r->EnsureGUID();
        store->T_woxList::Add(r);
    }
    store->ZapiszPlik(false, true);
    if (dziecko == 0)
        _exit(0);
    // fork failed: made here
    store->FreeAll();
    return path;
}

void BM_ReadFileBytes(benchmark::State& state)
{
    const QString path = benchStore();
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
        state.SetBytesProcessed(state.bytes_processed() + bytes.size());
    }
}

// The processor time of this thread in milliseconds: a machine shared with other work
// stretches the wall time of a load, mostly of the one that first takes its memory.
double procesorWatkuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The page faults of this thread so far: the first load's extra time is mostly memory the
// process touches for the first time.
long bledyStronWatku()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

// The figures of the summary printed after the run.
struct Podsumowanie {
    double pierwsze = -1, cieple = -1, pierwszeProcesor = -1, cieploProcesor = -1, sqlite = -1, sqliteProcesor = -1;
    long pierwszeStrony = -1, ciepleStrony = -1;
};

// What the memory costs that a first load takes fresh: the same number of pages, never touched
// before in this process, written once each by a bare loop (the fastest of three).
double swiezeStronyMs(long strony)
{
    double najlepszy = -1;
    for (int proba = 0; proba < 3 && strony > 0; ++proba) {
        const size_t rozmiar = size_t(strony) * size_t(::sysconf(_SC_PAGESIZE));
        void* p = ::mmap(nullptr, rozmiar, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return -1;
        QElapsedTimer zegar;
        zegar.start();
        for (size_t at = 0; at < rozmiar; at += size_t(::sysconf(_SC_PAGESIZE)))
            static_cast<volatile char*>(p)[at] = 1;
        const double ms = double(zegar.nsecsElapsed()) / 1e6;
        ::munmap(p, rozmiar);
        if (najlepszy < 0 || ms < najlepszy)
            najlepszy = ms;
    }
    return najlepszy;
}
Podsumowanie& podsumowanie()
{
    static Podsumowanie p;
    return p;
}

// The first load of the process beside the fastest later (warm) one, by the wall and by the
// processor.
void BM_LoadStore(benchmark::State& state)
{
    benchStore();
    double pierwsze = -1, cieple = -1, pierwszeProcesor = -1, cieploProcesor = -1;
    long pierwszeStrony = -1, ciepleStrony = -1;
    for (auto _ : state) {
        QElapsedTimer zegar;
        zegar.start();
        const double procesorPrzed = procesorWatkuMs();
        const long stronyPrzed = bledyStronWatku();
        std::unique_ptr<TBazaX1> store(TBazaX1::CreateNumer(0));
        store->SetPlik(QStringLiteral("Bench.wox"));
        store->Wczytaj();
        const double ms = double(zegar.nsecsElapsed()) / 1e6;
        const double procesor = procesorWatkuMs() - procesorPrzed;
        const long strony = bledyStronWatku() - stronyPrzed;
        if (pierwsze < 0) {
            pierwsze = ms;
            pierwszeStrony = strony;
            pierwszeProcesor = procesor;
        } else {
            if (cieple < 0 || ms < cieple)
                cieple = ms;
            if (cieploProcesor < 0 || procesor < cieploProcesor)
                cieploProcesor = procesor;
            if (ciepleStrony < 0 || strony < ciepleStrony)
                ciepleStrony = strony;
        }
        if (store->ItemCount() != benchRecords)
            state.SkipWithError("wrong count");
        state.PauseTiming();
        store->FreeAll();
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(double(benchRecords), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pierwsze_ms"] = pierwsze;
    state.counters["cieple_ms"] = cieple;
    state.counters["pierwsze_cpu_ms"] = pierwszeProcesor;
    state.counters["cieple_cpu_ms"] = cieploProcesor;
    podsumowanie().pierwsze = pierwsze;
    podsumowanie().cieple = cieple;
    podsumowanie().pierwszeProcesor = pierwszeProcesor;
    podsumowanie().cieploProcesor = cieploProcesor;
    podsumowanie().pierwszeStrony = pierwszeStrony;
    podsumowanie().ciepleStrony = ciepleStrony;
    state.counters["pierwsze_strony"] = double(pierwszeStrony);
    state.counters["cieple_strony"] = double(ciepleStrony);
}

// The peer: the same rows in an SQLite table, read into the same objects.
QString benchSqlite()
{
    static QString polaczenie;
    if (!polaczenie.isEmpty())
        return polaczenie;
    polaczenie = QStringLiteral("benchStoreLoad");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), polaczenie);
    db.setDatabaseName(benchFolder() + QStringLiteral("peer.sqlite"));
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE rekordy (guid TEXT PRIMARY KEY, numer TEXT, kwota INTEGER, opis TEXT)"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO rekordy VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < benchRecords; ++i) {
        q.addBindValue(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("FV/%1/2026").arg(i));
        q.addBindValue(qlonglong(Currency::fromInt(i).units()));
        q.addBindValue(QStringLiteral("Pozycja numer %1 z opisem towaru").arg(i));
        q.exec();
    }
    db.commit();
    return polaczenie;
}

void BM_SQLitePeer(benchmark::State& state)
{
    QSqlDatabase db = QSqlDatabase::database(benchSqlite());
    std::vector<std::unique_ptr<TBenchRekord>> rekordy;
    rekordy.reserve(benchRecords);
    for (auto _ : state) {
        QElapsedTimer zegar;
        zegar.start();
        const double procesorPrzed = procesorWatkuMs();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT guid, numer, kwota, opis FROM rekordy"));
        while (q.next()) {
            auto r = std::make_unique<TBenchRekord>(0, nullptr);
            r->Znacznik().SetGuidString(q.value(0).toString());
            r->numer_ = q.value(1).toString();
            r->kwota_ = Currency::fromUnits(q.value(2).toLongLong());
            r->opis_ = q.value(3).toString();
            rekordy.push_back(std::move(r));
        }
        if (rekordy.size() != size_t(benchRecords))
            state.SkipWithError("wrong count");
        const double ms = double(zegar.nsecsElapsed()) / 1e6;
        const double procesor = procesorWatkuMs() - procesorPrzed;
        Podsumowanie& p = podsumowanie();
        if (p.sqlite < 0 || ms < p.sqlite)
            p.sqlite = ms;
        if (p.sqliteProcesor < 0 || procesor < p.sqliteProcesor)
            p.sqliteProcesor = procesor;
        state.PauseTiming();
        rekordy.clear();
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(double(benchRecords), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SQLitePeer)->Unit(benchmark::kMillisecond);

} // namespace

WOX_DEFINE_CLASS(TBenchRekord)

int main(int argc, char** argv)
{
    testenv::setUpProcess();
    {
        QCoreApplication app(argc, argv);
        AppHooks.HasMainWindow = [] { return true; };
        ZarejestrujKlase(TBenchRekord::StaticClass(), 32001, 0);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        std::printf("\nmachine: %s\n", qPrintable(OpisMaszyny()));
        const Podsumowanie& p = podsumowanie();
        if (p.cieple > 0 && p.sqlite > 0) {
            std::printf("\nwczytanie %d rekordów, najszybsze: magazyn %.1f ms, SQLite %.1f ms; SQLite / magazyn %.2f\n",
                        benchRecords, p.cieple, p.sqlite, p.sqlite / p.cieple);
            std::printf("czas procesora: magazyn %.1f ms, SQLite %.1f ms; SQLite / magazyn %.2f\n", p.cieploProcesor,
                        p.sqliteProcesor, p.sqliteProcesor / p.cieploProcesor);
            std::printf("pierwsze wczytanie w procesie %.1f ms (procesor %.1f ms); pierwsze / ciepłe %.2f (procesor %.2f; cel 1.2)\n",
                        p.pierwsze, p.pierwszeProcesor, p.pierwsze / p.cieple, p.pierwszeProcesor / p.cieploProcesor);
            // the difference is mostly memory the first load takes fresh: shown beside its own cost
            const double strony = swiezeStronyMs(p.pierwszeStrony - p.ciepleStrony);
            std::printf("pierwsze - ciepłe %.1f ms; nowych stron pamięci %ld (%.1f MiB), ich samo pierwsze zapisanie %.1f ms\n",
                        p.pierwsze - p.cieple, p.pierwszeStrony - p.ciepleStrony,
                        double(p.pierwszeStrony - p.ciepleStrony) * double(::sysconf(_SC_PAGESIZE)) / 1048576.0, strony);
        }
    }
    testenv::tearDownProcess();
    return 0;
}
