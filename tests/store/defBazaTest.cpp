// The database file helpers: creating a file and its refusals, compacting into a new file,
// indexes made once, statement texts whose values are all bound, and the dates of the rows.
#include "StoreFixtures.h"

#include "store/Wox_dm.h"
#include "store/defBaza.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <ctime>

namespace {

class DefBazaTest : public StoreTest {
protected:
    QString path(const QString& name) const { return folder + name; }
    // A database with table dane and one row.
    QString newDatabase(const QString& name)
    {
        TwoxCreateADODatabase created;
        UtworzBazeADO(path(name), 1, QStringLiteral("admin"), created);
        EXPECT_TRUE(created.Ok) << created.Powod;
        EXPECT_TRUE(created.FolderOk);
        TPolaczenieSQL c(path(name));
        QString log;
        EXPECT_EQ(DostosujTabeleSQL(log, c.Baza(), TqWox_dm::TabelaDane()), 1);
        QSqlQuery q(c.Baza());
        q.prepare(SqlInsertText(QStringLiteral("dane"), {QStringLiteral("_guid"), QStringLiteral("_numer")}));
        q.addBindValue(QStringLiteral("{A}"));
        q.addBindValue(QStringLiteral("FV/1'; DROP TABLE dane; --"));
        EXPECT_TRUE(q.exec());
        return path(name);
    }
    static int rows(const QString& file)
    {
        TPolaczenieSQL c(file, true);
        QSqlQuery q(c.Baza());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM dane")) && q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_F(DefBazaTest, CreatingRefusesAnExistingFileAndAsksWhenTold)
{
    const QString db = newDatabase(QStringLiteral("a.db"));
    const QByteArray before = ReadFileBytes(db);
    TwoxCreateADODatabase again;
    UtworzBazeADO(db, 1, QStringLiteral("admin"), again);
    EXPECT_FALSE(again.Ok);
    EXPECT_TRUE(again.Powod.startsWith(QStringLiteral("Nie mogę utworzyć bazy danych, plik istnieje!")));
    EXPECT_EQ(ReadFileBytes(db), before);

    StoreBoxes().answer({false});
    TwoxCreateADODatabase declined;
    UtworzBazeADO(path(QStringLiteral("b.db")), 4, QStringLiteral("admin"), declined);
    EXPECT_FALSE(declined.Ok);
    EXPECT_TRUE(declined.Powod.startsWith(QStringLiteral("Nie zgodziłeś się na utworzenie bazy danych.")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("b.db"))));
}

TEST_F(DefBazaTest, CompactingWritesANewFileAndNeverTouchesTheSource)
{
    const QString db = newDatabase(QStringLiteral("a.db"));
    const QByteArray before = ReadFileBytes(db);
    QStringList log;
    ASSERT_TRUE(KompaktujBazeJet(db, QString(), &log));
    EXPECT_EQ(rows(db + QStringLiteral(".po")), 1) << "an empty target is the source with .po";
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Baza danych została skompaktowana.")));
    EXPECT_EQ(ReadFileBytes(db), before);

    // An existing target is refused before anything is written.
    const QByteArray target = ReadFileBytes(db + QStringLiteral(".po"));
    EXPECT_THROW(KompaktujBazeJet(db, db + QStringLiteral(".po"), &log), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Kompaktowanie nie jest możliwe, baza docelowa już istnieje!")));
    EXPECT_EQ(ReadFileBytes(db + QStringLiteral(".po")), target);

    // A source that is no database leaves no target behind.
    WriteFileBytes(path(QStringLiteral("tekst.db")), QByteArray(8192, 'x'));
    log.clear();
    EXPECT_FALSE(KompaktujBazeJet(path(QStringLiteral("tekst.db")), path(QStringLiteral("nowa.db")), &log));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Nie udało się kompaktowanie bazy danych.")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nowa.db"))));
}

TEST_F(DefBazaTest, AnIndexIsMadeOnceAndAMissingFieldIsRefused)
{
    TPolaczenieSQL c(newDatabase(QStringLiteral("a.db")));
    const TTabelaSQL& dane = TqWox_dm::TabelaDane();
    EXPECT_EQ(ZapewnijIndeks(c.Baza(), dane, QStringLiteral("_guid"), 3, false), QString());
    EXPECT_EQ(IndeksyTabeli(c.Baza(), QStringLiteral("dane")), QStringList{QStringLiteral("i_dane__guid")});
    EXPECT_EQ(ZapewnijIndeks(c.Baza(), dane, QStringLiteral("_guid"), 3, false), QStringLiteral("i_dane__guid"));
    EXPECT_EQ(IndeksyTabeli(c.Baza(), QStringLiteral("dane")).size(), 1);
    QSqlQuery dup(c.Baza());
    dup.prepare(SqlInsertText(QStringLiteral("dane"), {QStringLiteral("_guid")}));
    dup.addBindValue(QStringLiteral("{A}"));
    EXPECT_FALSE(dup.exec()) << "the GUID index is unique";

    EXPECT_EQ(ZapewnijIndeks(c.Baza(), dane, QStringLiteral("_brak"), 0, true), QString());
    EXPECT_THROW(ZapewnijIndeks(c.Baza(), dane, QStringLiteral("_brak"), 0, false), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Brak danych _brak")));
}

TEST_F(DefBazaTest, StatementTextsBindEveryValue)
{
    EXPECT_EQ(SqlInsertText(QStringLiteral("dane"), {QStringLiteral("_a"), QStringLiteral("_b")}),
              QStringLiteral("INSERT INTO \"dane\" ( \"_a\", \"_b\") VALUES (?, ?);"));
    EXPECT_EQ(SqlUpdateText(QStringLiteral("dane"), {QStringLiteral("_a"), QStringLiteral("_b")}, QStringLiteral("\"_guid\"=?")),
              QStringLiteral("UPDATE \"dane\" SET \"_a\" = ?, \"_b\" = ? WHERE \"_guid\"=?;"));
    const TPoleSQL* guid = TqWox_dm::TabelaDane().Pole(QStringLiteral("_guid"));
    EXPECT_EQ(DefinicjaKolumnySQL(guid, false), QStringLiteral("\"_guid\" VARCHAR(48)"));
    EXPECT_EQ(DefinicjaKolumnySQL(guid, true), QStringLiteral("\"_guid\""));
    EXPECT_EQ(DefinicjaKolumnySQL(nullptr, false), QString());

    // A value that looks like SQL stays a value.
    const QString db = newDatabase(QStringLiteral("a.db"));
    TPolaczenieSQL c(db, true);
    QSqlQuery q(c.Baza());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT [_numer] FROM dane")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("FV/1'; DROP TABLE dane; --"));
}

// A row's date is the day and time the value holds, whatever the time zone says of it: an hour
// that a change to summer time skips is written as it stands, not moved on by the zone's rules.
TEST_F(DefBazaTest, RowDatesAreTheValuesOwnDayAndTime)
{
    const bool mialStrefe = qEnvironmentVariableIsSet("TZ");
    const QByteArray dawnaStrefa = qgetenv("TZ");
    qputenv("TZ", "Europe/Warsaw");
    tzset();
    const TDateTime dzien = QDateToDateTime(QDate(2026, 3, 29));   // summer time from 02:00
    const struct {
        TDateTime wartosc;
        const char* tekst;
    } przypadki[] = {
        {dzien, "2026-03-29"},
        {dzien + 2.5 / 24, "2026-03-29 02:30:00"},
        {dzien + (13 * 3600 + 5 * 60 + 9) / 86400.0, "2026-03-29 13:05:09"},
        // less than a second after midnight is a time, written as midnight
        {dzien + 0.4 / 86400, "2026-03-29 00:00:00"},
        // a time rounding up to the next midnight is the next day
        {dzien + (86400000 - 0.4) / 86400000, "2026-03-30"},
        // before the day count's start the fraction is the time without its sign
        {-1.25, "1899-12-29 06:00:00"},
        {QDateToDateTime(QDate(1, 1, 1)), "0001-01-01"},
    };
    for (const auto& p : przypadki) {
        const QVariant v = SqlData(p.wartosc);
        EXPECT_EQ(v.toString(), QString::fromLatin1(p.tekst)) << p.tekst;
        EXPECT_EQ(v.metaType(), QMetaType::fromType<QString>()) << p.tekst;
    }
    EXPECT_TRUE(SqlData(0).isNull());
    EXPECT_TRUE(SqlData(1e9).toString().isEmpty()) << "beyond the year 9999 is no date";
    // and read back as written, away from the skipped hour
    EXPECT_NEAR(DataZSql(SqlData(dzien + 13.5 / 24)), dzien + 13.5 / 24, 1e-9);
    if (mialStrefe)
        qputenv("TZ", dawnaStrefa);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace
