// 10 000 rows of "dane" inserted and read back through a filtered query, on the SQLite file
// and on a PostgreSQL server database, with both times printed side by side; the bulk save beside
// its peer, the same rows sent by COPY through libpq alone (as psql's \copy would). The server is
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
#include <QDate>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <string>

namespace {

// Compares the storing and filtered reading of identical generated rows on two database engines.
// Each benchmark fetches its connection from benchBaza, which prepares a database on the first
// request and afterwards hands back the same connection or the same error text. Times go through
// zapiszCzas into one shared map, keyed by measurement and then by engine, and main prints its
// summary from that map once the runs are over. The read benchmark adds no rows of its own, so an
// insert benchmark has to run before it.
constexpr int benchWierszy = 10000;

// One engine's state. A non-empty blad means the database can't be used, and polaczenie may then
// be null or closed, so callers test blad before touching polaczenie.
struct BenchBaza {
    TConnectionString cs;
    std::unique_ptr<TPolaczenieSQL> polaczenie;
    QString blad;
};

// The outer key is the measurement, the inner key the engine or program timed. QMap iterates in
// key order, so the printed table follows the names and not the order of the runs.
QMap<QString, QMap<QString, double>>& benchCzasy()
{
    static QMap<QString, QMap<QString, double>> m;
    return m;
}

// The fastest run of each: on a machine shared with other work the fastest is the one least
// stretched by it.
void zapiszCzas(const QString& pomiar, bool serwer, double ms, QString kto = QString())
{
    auto& czasy = benchCzasy()[pomiar];
    if (kto.isEmpty())
        kto = serwer ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    // The contains test is needed because value() gives 0 for a missing key, and no time would
    // ever beat that. Runs of 120, 95 and 110 ms leave 95.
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
    // Static, so that the folder holding the SQLite file outlasts every benchmark that uses it.
    static QTemporaryDir dir;
    BenchBaza& b = benchBazy()[serwer ? 1 : 0];
    // A failure is remembered as well as a success: a server that didn't start is not tried again
    // by the next benchmark.
    if (b.polaczenie || !b.blad.isEmpty())
        return b;
    if (!serwer) {
        const QString path = dir.path() + QStringLiteral("/bench.db");
        TwoxCreateADODatabase created;
        UtworzBazeADO(path, 0, QStringLiteral("admin"), created);
        CzytajConnectionString(created.ConnectionString, b.cs);
    } else if (!qEnvironmentVariableIsEmpty("WOX_BENCH_PG")) {
        // The insert benchmarks empty the table dane before each pass, so the database named here
        // must be one whose dane rows may be lost.
        CzytajConnectionString(qEnvironmentVariable("WOX_BENCH_PG"), b.cs);
        b.cs.Haslo = qEnvironmentVariable("WOX_BENCH_PG_PASSWORD");
    } else {
        const testpg::Serwer& s = testpg::serwer();
        if (!s.Dziala()) {
            // Returns with polaczenie still null; only blad tells the caller.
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

// The values stand in the column order _guid, _numer, _nazwa, _data, _kwota, _id_listy, which the
// column lists of both insert benchmarks must keep. For i = 10 they are {00000010}, FV/10/2026,
// "Zażółć 50% rabat_10", day 46010, 123450 units and Faktury. benchCopyLibpq formats the same
// values by hand, so a change here has to be made there too.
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
        // Emptying the table is kept out of both clocks: the library's is paused and t starts only
        // afterwards.
        state.PauseTiming();
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM dane"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        // Building the rows counts towards the time, as the formatting of the text does in
        // benchCopyLibpq, so the two figures cover the same work.
        QList<QVariantList> wiersze;
        wiersze.reserve(benchWierszy);
        for (int i = 0; i < benchWierszy; ++i)
            wiersze.append(benchWiersz(i));
        db.transaction();
        QString blad;
        // Any count other than the full 10 000 is a failure: the transaction is rolled back and no
        // time is recorded.
        if (SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, wiersze, &blad) != benchWierszy) {
            state.SkipWithError(blad.toUtf8().constData());
            db.rollback();
            return;
        }
        db.commit();
        zapiszCzas(QStringLiteral("wstawienie wsadowe"), serwer, double(t.nsecsElapsed()) / 1e6);
    }
}

// Row by row: one prepared statement executed 10 000 times.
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
        // One transaction around all the rows; without it each insert would commit separately and
        // the commits would weigh on the figure.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(sql);
        for (int i = 0; i < benchWierszy; ++i) {
            // Values bind by position, and each exec starts the positions again, so the same query
            // object takes row after row.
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

// Reads what the last insert benchmark left committed. By the row formula 1900 rows match: 1000
// with the rabat text (every tenth), 999 with an amount above that of row 9000 (9001 to 9999),
// less the 99 that meet both conditions. The counter "wiersze" shows the number actually read.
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
        // Set before the query is executed; the rows are walked once, so Qt need not keep those
        // already passed.
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT \"_guid\", \"_numer\", \"_kwota\", \"_data\" FROM dane "
                                 "WHERE \"_id_listy\" = ? AND (\"_nazwa\" LIKE ? ESCAPE '\\' OR \"_kwota\" > ?) ORDER BY \"_numer\""));
        q.addBindValue(QStringLiteral("Faktury"));
        // The searched text itself holds % and _, which are wildcards in LIKE; the ESCAPE clause
        // above makes the backslash the sign that turns them into plain characters. Only the outer
        // two % are meant as wildcards.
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
        // Keeps the compiler from dropping the sum, and with it the conversion of each amount.
        benchmark::DoNotOptimize(suma);
        state.counters["wiersze"] = n;
        zapiszCzas(QStringLiteral("odczyt przez filtr"), serwer, double(t.nsecsElapsed()) / 1e6);
    }
}


// The peer of the bulk save: the same rows as COPY's text, built by a plain formatter and sent
// through libpq alone on a connection of its own, in one transaction.
void benchCopyLibpq(benchmark::State& state)
{
    // Called for its side effect too: it makes the database and the table that the separate
    // connection below writes to.
    BenchBaza& b = benchBaza(true);
    if (!b.blad.isEmpty()) {
        state.SkipWithError(b.blad.toUtf8().constData());
        return;
    }
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5 client_encoding=UTF8")
                                    .arg(b.cs.Host)
                                    .arg(b.cs.Port)
                                    .arg(b.cs.Baza, b.cs.Uzytkownik, b.cs.Haslo)
                                    .toUtf8();
    // PQconnectdb hands back an object even when connecting fails, so PQfinish is due on each way
    // out, and after the error text is read, since that text belongs to conn.
    PGconn* conn = PQconnectdb(conninfo.constData());
    const auto wykonaj = [conn](const char* sql) {
        PGresult* r = PQexec(conn, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    };
    if (PQstatus(conn) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(conn));
        PQfinish(conn);
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        wykonaj("DELETE FROM dane");
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        std::string dane;
        dane.reserve(size_t(benchWierszy) * 96);
        char wiersz[256];
        for (int i = 0; i < benchWierszy; ++i) {
            // the day 46000 + i % 365 counted from 1899-12-30, as the program's rows carry it
            const QDate d = QDate(1899, 12, 30).addDays(46000 + i % 365);
            const qint64 kwota = qint64(i) * 12345;
            // COPY's text format parts columns by tabs and rows by newlines and treats a backslash
            // specially; these values hold none of them, so nothing is escaped. Row 0 carries the
            // date 2025-12-09 and the amount 0.
            const int n = i % 10 == 0
                ? std::snprintf(wiersz, sizeof wiersz, "{%08d}\tFV/%d/2026\tZażółć 50%% rabat_%d\t%04d-%02d-%02d\t%lld\tFaktury\n", i, i, i,
                                d.year(), d.month(), d.day(), static_cast<long long>(kwota))
                : std::snprintf(wiersz, sizeof wiersz, "{%08d}\tFV/%d/2026\tKontrahent %d\t%04d-%02d-%02d\t%lld\tFaktury\n", i, i, i,
                                d.year(), d.month(), d.day(), static_cast<long long>(kwota));
            // n is the length snprintf wanted to write, which equals what is in the buffer only
            // while a row fits in 256 bytes. The longest row here takes 79.
            dane.append(wiersz, size_t(n));
        }
        bool ok = wykonaj("BEGIN");
        PGresult* r = PQexec(conn, "COPY dane (\"_guid\", \"_numer\", \"_nazwa\", \"_data\", \"_kwota\", \"_id_listy\") FROM STDIN");
        ok = ok && PQresultStatus(r) == PGRES_COPY_IN;
        PQclear(r);
        // The && chain sends data only if the server has entered COPY mode. A null message to
        // PQputCopyEnd ends the copy normally.
        ok = ok && PQputCopyData(conn, dane.data(), int(dane.size())) == 1 && PQputCopyEnd(conn, nullptr) == 1;
        // libpq takes the next command only after PQgetResult has returned null, so the loop
        // drains the results even after a failure.
        while (PGresult* w = PQgetResult(conn)) {
            ok = ok && PQresultStatus(w) == PGRES_COMMAND_OK;
            PQclear(w);
        }
        // COMMIT is called first so that it is sent even when ok is already false, which ends the
        // transaction. PostgreSQL answers COMMIT in a failed transaction with a rollback that
        // still reports success, hence the && ok.
        ok = wykonaj("COMMIT") && ok;
        if (!ok) {
            state.SkipWithError(PQerrorMessage(conn));
            // Leaves by break and not return, so that PQfinish still runs.
            break;
        }
        zapiszCzas(QStringLiteral("wstawienie wsadowe"), true, double(t.nsecsElapsed()) / 1e6, QStringLiteral("COPY libpq"));
    }
    PQfinish(conn);
}

} // namespace

// Benchmarks run in the order they are registered: the reads stand last, when the table is full.
BENCHMARK_CAPTURE(benchWstaw, SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(benchWstaw, PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(benchWstawWsadowo, SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(benchWstawWsadowo, PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(benchCopyLibpq)->Unit(benchmark::kMillisecond)->Iterations(5);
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
            // An engine that recorded no time reads as 0 here, and the ratio is then printed as
            // 0.00 if it is SQLite that is missing.
            const double sqlite = it.value().value(QStringLiteral("SQLite"));
            const double pg = it.value().value(QStringLiteral("PostgreSQL"));
            std::printf("%-28s %14.1f %14.1f %8.2f\n", it.key().toUtf8().constData(), sqlite, pg, sqlite > 0 ? pg / sqlite : 0.0);
        }
        // The bulk save beside COPY of the same rows through libpq alone (the limit: 1.5x).
        const auto& wsadowe = benchCzasy().value(QStringLiteral("wstawienie wsadowe"));
        const double pg = wsadowe.value(QStringLiteral("PostgreSQL")), copy = wsadowe.value(QStringLiteral("COPY libpq"));
        if (pg > 0 && copy > 0)
            std::printf("\nbulk save of %d rows on PostgreSQL: program %.1f ms, COPY through libpq alone %.1f ms, ratio %.2fx (limit 1.5x)\n",
                        benchWierszy, pg, copy, pg / copy);
        std::fflush(stdout);
        for (BenchBaza& b : benchBazy())
            b.polaczenie.reset();
        // Comes after the connections are reset, so the cluster is stopped with none of them open.
        testpg::zatrzymaj();
    }
    testenv::tearDownProcess();
    return rc;
}
