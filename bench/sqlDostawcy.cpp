// 10 000 rows of "dane" inserted and read back through a filtered query, on the SQLite file
// and on a PostgreSQL server database, with both times printed side by side. The server is
// the private cluster of the test support (initdb in a temporary folder), or the one named by
// WOX_BENCH_PG="Provider=QPSQL;Host=…;Port=…;Database=…;User ID=…;" with WOX_BENCH_PG_PASSWORD.
#include "PgCluster.h"
#include "TestEnv.h"
#include "core/woxTypes.h"
#include "store/SqlWiersze.h"
#include "store/Wox_dm.h"
#include "store/defBaza.h"
#include "store/woxDostawcaSQL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int benchWierszy = 10000;

struct BenchBaza {
    TConnectionString cs;
    std::unique_ptr<TPolaczenieSQL> polaczenie;
    QString blad;
};

QMap<QString, QMap<QString, double>>& benchCzasy()
{
    static QMap<QString, QMap<QString, double>> m;
    return m;
}

// The fastest run of each: on a machine shared with other work the fastest is the one least
// stretched by it.
void zapiszCzas(const QString& pomiar, bool serwer, double ms)
{
    auto& czasy = benchCzasy()[pomiar];
    const QString kto = serwer ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    if (!czasy.contains(kto) || ms < czasy.value(kto))
        czasy[kto] = ms;
}

// Both connections close in main, while the application and the server still live.
std::array<BenchBaza, 2>& benchBazy()
{
    static std::array<BenchBaza, 2> bazy;
    return bazy;
}

BenchBaza& benchBaza(bool serwer)
{
    static QTemporaryDir dir;
    BenchBaza& b = benchBazy()[serwer ? 1 : 0];
    if (b.polaczenie || !b.blad.isEmpty())
        return b;
    if (!serwer) {
        const QString path = dir.path() + QStringLiteral("/bench.db");
        TwoxCreateADODatabase created;
        UtworzBazeADO(path, 0, QStringLiteral("admin"), created);
        CzytajConnectionString(created.ConnectionString, b.cs);
    } else if (!qEnvironmentVariableIsEmpty("WOX_BENCH_PG")) {
        CzytajConnectionString(qEnvironmentVariable("WOX_BENCH_PG"), b.cs);
        b.cs.Haslo = qEnvironmentVariable("WOX_BENCH_PG_PASSWORD");
    } else {
        const testpg::Serwer& s = testpg::serwer();
        if (!s.Dziala()) {
            b.blad = s.Blad;
            return b;
        }
        CzytajConnectionString(testpg::connectionString(testpg::nowaBaza(QStringLiteral("bench"))), b.cs);
        b.cs.Haslo = s.Haslo;
    }
    b.polaczenie = std::make_unique<TPolaczenieSQL>(b.cs);
    if (!b.polaczenie->Otwarte()) {
        b.blad = b.polaczenie->Blad();
        return b;
    }
    QString log;
    DostosujTabeleSQL(log, b.polaczenie->Baza(), TqWox_dm::TabelaDane());
    ZapewnijIndeks(b.polaczenie->Baza(), TqWox_dm::TabelaDane(), QStringLiteral("_guid"), 3, true);
    return b;
}

QVariantList benchWiersz(int i)
{
    return {QStringLiteral("{%1}").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("FV/%1/2026").arg(i),
            i % 10 == 0 ? QStringLiteral("Zażółć 50% rabat_%1").arg(i) : QStringLiteral("Kontrahent %1").arg(i),
            SqlData(46000 + i % 365), SqlKwota(Currency::fromUnits(qint64(i) * 12345)), QStringLiteral("Faktury")};
}

// The same rows through the data module's multi-row insert: one statement per batch.
void benchWstawWsadowo(benchmark::State& state, bool serwer)
{
    BenchBaza& b = benchBaza(serwer);
    if (!b.blad.isEmpty()) {
        state.SkipWithError(b.blad.toUtf8().constData());
        return;
    }
    QSqlDatabase& db = b.polaczenie->Baza();
    const QStringList kolumny{QStringLiteral("_guid"), QStringLiteral("_numer"), QStringLiteral("_nazwa"),
                              QStringLiteral("_data"), QStringLiteral("_kwota"), QStringLiteral("_id_listy")};
    for (auto _ : state) {
        state.PauseTiming();
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM dane"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        QList<QVariantList> wiersze;
        wiersze.reserve(benchWierszy);
        for (int i = 0; i < benchWierszy; ++i)
            wiersze.append(benchWiersz(i));
        db.transaction();
        QString blad;
        if (SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, wiersze, &blad) != benchWierszy) {
            state.SkipWithError(blad.toUtf8().constData());
            db.rollback();
            return;
        }
        db.commit();
        zapiszCzas(QStringLiteral("wstawienie wsadowe"), serwer, double(t.nsecsElapsed()) / 1e6);
    }
}

void benchWstaw(benchmark::State& state, bool serwer)
{
    BenchBaza& b = benchBaza(serwer);
    if (!b.blad.isEmpty()) {
        state.SkipWithError(b.blad.toUtf8().constData());
        return;
    }
    QSqlDatabase& db = b.polaczenie->Baza();
    const QString sql = SqlInsertText(QStringLiteral("dane"), {QStringLiteral("_guid"), QStringLiteral("_numer"), QStringLiteral("_nazwa"),
                                                               QStringLiteral("_data"), QStringLiteral("_kwota"), QStringLiteral("_id_listy")});
    for (auto _ : state) {
        state.PauseTiming();
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM dane"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(sql);
        for (int i = 0; i < benchWierszy; ++i) {
            for (const QVariant& v : benchWiersz(i))
                q.addBindValue(v);
            if (!q.exec()) {
                state.SkipWithError(q.lastError().text().toUtf8().constData());
                db.rollback();
                return;
            }
        }
        db.commit();
        zapiszCzas(QStringLiteral("wstawienie 10 000 wierszy"), serwer, double(t.nsecsElapsed()) / 1e6);
    }
}

void benchCzytaj(benchmark::State& state, bool serwer)
{
    BenchBaza& b = benchBaza(serwer);
    if (!b.blad.isEmpty()) {
        state.SkipWithError(b.blad.toUtf8().constData());
        return;
    }
    QSqlDatabase& db = b.polaczenie->Baza();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT \"_guid\", \"_numer\", \"_kwota\", \"_data\" FROM dane "
                                 "WHERE \"_id_listy\" = ? AND (\"_nazwa\" LIKE ? ESCAPE '\\' OR \"_kwota\" > ?) ORDER BY \"_numer\""));
        q.addBindValue(QStringLiteral("Faktury"));
        q.addBindValue(QString(QStringLiteral("%") + SqlLikeLiteral(QStringLiteral("50% rabat_")) + QStringLiteral("%")));
        q.addBindValue(SqlKwota(Currency::fromUnits(Q_INT64_C(12345) * 9000)));
        if (!q.exec()) {
            state.SkipWithError(q.lastError().text().toUtf8().constData());
            return;
        }
        qint64 suma = 0;
        int n = 0;
        while (q.next()) {
            suma += KwotaZSql(q.value(2)).units();
            ++n;
        }
        benchmark::DoNotOptimize(suma);
        state.counters["wiersze"] = n;
        zapiszCzas(QStringLiteral("odczyt przez filtr"), serwer, double(t.nsecsElapsed()) / 1e6);
    }
}

} // namespace

BENCHMARK_CAPTURE(benchWstaw, SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(benchWstaw, PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(benchWstawWsadowo, SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(benchWstawWsadowo, PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(benchCzytaj, SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(benchCzytaj, PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    testenv::setUpProcess();
    int rc = 0;
    {
        QCoreApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // The fastest run of each, side by side.
        std::printf("\n%-28s %14s %14s %8s\n", "", "SQLite [ms]", "PostgreSQL [ms]", "ratio");
        for (auto it = benchCzasy().cbegin(); it != benchCzasy().cend(); ++it) {
            const double sqlite = it.value().value(QStringLiteral("SQLite"));
            const double pg = it.value().value(QStringLiteral("PostgreSQL"));
            std::printf("%-28s %14.1f %14.1f %8.2f\n", it.key().toUtf8().constData(), sqlite, pg, sqlite > 0 ? pg / sqlite : 0.0);
        }
        std::fflush(stdout);
        for (BenchBaza& b : benchBazy())
            b.polaczenie.reset();
        testpg::zatrzymaj();
    }
    testenv::tearDownProcess();
    return rc;
}
