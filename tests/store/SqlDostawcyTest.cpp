// The data module on both providers: the start makes the tables and indexes, texts with
// quotes, backslashes, wildcards and Polish letters come back unchanged and LIKE finds them
// literally, settings rows and record rows, money and dates, the upsert, compaction and the
// safety copy; on the server also bad connection input and two workstations at once.
#include "DostawcySQL.h"
#include "LocalPeer.h"
#include "RecordFixtures.h"

#include "platform/Clock.h"
#include "platform/Secrets.h"
#include "store/SqlWiersze.h"
#include "store/Wox_dm.h"
#include "store/woxNumerowanie.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <set>

namespace {

// A numbered document for the SQL tests. Its number goes into the index on top of what the generic
// item puts there, and its series can be switched by the test: with Seria null it falls back to
// the numbering of the base class.
class TSqlDok : public TwoxGenericItem {
    WOX_CLASS(TSqlDok, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    QString Numer() const { return GetString(0); }
    void SetNumer(const QString& v) { SetString(0, v); }
    TIndeks* BuildIndeks() override
    {
        TIndeks* ix = TwoxGenericItem::BuildIndeks();
        ix->Numer = Numer();
        return ix;
    }
    // The series the store checks a new number against under its lock.
    TNumerowanie* GetNumerowanie() override { return Seria ? Seria : TwoxGenericItem::GetNumerowanie(); }
    // Borrowed, not owned. The workstation child points it at a series on its own stack and sets
    // it back to null before that series goes out of scope; an item asking for its numbering later
    // would otherwise follow a dangling pointer.
    static TNumerowanie* Seria;
};

TNumerowanie* TSqlDok::Seria = nullptr;

WOX_DEFINE_CLASS(TSqlDok, WOX_GENERIC_STRING(Numer, 0))

// an id of its own: the shared fixtures register theirs in the same process
constexpr quint16 SqlDokId = 31211;

// Can be called any number of times in one process: the registration outlives a test, so the id is
// looked up first. Both fixtures and the workstation child call it, since a child process starts
// with no class registered by its parent.
void prepareSqlDok()
{
    PrepareRecordClasses();
    if (!FindClassById(SqlDokId))
        ZarejestrujKlase(TSqlDok::StaticClass(), SqlDokId, 0);
}

// One text holding an apostrophe, double quotes, backslashes, both LIKE wildcards and Polish
// letters in both cases. The needles and decoys of the LIKE test are cut from it, so a change here
// has to be carried over to them.
const QString sqlTrudnyTekst = QStringLiteral("O'Brien \"cudzysłów\" C:\\faktury\\ 50% rabat_a Zażółć GĘŚLĄ jaźń");

// Runs each TEST_P below against the provider given by the parameter. The tests call start()
// themselves, so the data module comes up only after the identity has been prepared for that
// provider.
class SqlDostawcaTest : public RecordTest, public ::testing::WithParamInterface<DostawcaTestu> {
protected:
    // The module and the remembered database file are kept per process, so what an earlier test
    // left is dropped before the new identity is prepared. The identity comes last because it is
    // made in the folder of this test, and the module opened later by start() has to find it
    // there.
    void SetUp() override
    {
        RecordTest::SetUp();
        prepareSqlDok();
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        ASSERT_TRUE(PrzygotujTozsamoscTestu(GetParam(), folder));
    }
    // The module is released before the base fixture tears down, so no connection of this test is
    // still open on its database when the base clean-up begins.
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        RecordTest::TearDown();
    }
    // EXPECT is used because a fatal assertion of GoogleTest can only stand in a function
    // returning void. The pointer may therefore come back null or not ready after a failure, and
    // each caller asserts it again before using it.
    TqWox_dm* start()
    {
        TqWox_dm* dm = qWox_dm();
        EXPECT_TRUE(dm && dm->SQLGotowy()) << ShownTexts().toStdString();
        return dm;
    }
    bool serwer() const { return GetParam() == DostawcaTestu::PostgreSQL; }
};

// Column names in the order the driver reports them. For a table that does not exist Qt gives an
// empty record, so the list is empty and the size checks of the callers fail.
QStringList sqlKolumny(QSqlDatabase& db, const QString& table)
{
    QStringList names;
    const QSqlRecord r = db.record(table);
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

TEST_P(SqlDostawcaTest, TheStartMakesTheTablesAndIndexesOnceAndNamesTheProvider)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm && dm->SQLGotowy());
    EXPECT_EQ(dm->Baza().driverName(), serwer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
    const QStringList dane = sqlKolumny(dm->Baza(), QStringLiteral("dane"));
    EXPECT_EQ(dane.size(), 17) << dane.join(QLatin1Char(',')).toStdString();
    // PostgreSQL folds an unquoted identifier to lower case, so the capital letters survive there
    // only if the table was created with the name in quotes.
    EXPECT_TRUE(dane.contains(QStringLiteral("_classID"))) << "the column keeps its spelling";
    EXPECT_EQ(sqlKolumny(dm->Baza(), QStringLiteral("opcje")).size(), 8);
    QStringList indexes = IndeksyTabeli(dm->Baza(), QStringLiteral("dane")) + IndeksyTabeli(dm->Baza(), QStringLiteral("opcje"));
    // The two lists are joined and sorted so that the comparison does not depend on the order in
    // which a provider names its indexes. An index too many fails the test just as a missing one
    // does.
    indexes.sort();
    EXPECT_EQ(indexes, (QStringList{QStringLiteral("i_dane__data"), QStringLiteral("i_dane__guid"), QStringLiteral("i_dane__iso_stamp"),
                                    QStringLiteral("i_dane__numer"), QStringLiteral("i_dane__wersja"), QStringLiteral("i_opcje__xml_path")}));
    EXPECT_EQ(TDostawcaSQL::Dla(dm->Baza()).KolumnyIndeksu(dm->Baza(), QStringLiteral("i_dane__guid")), QStringList{QStringLiteral("_guid")});
    // Asked again, the index on _guid is found and nothing is made.
    EXPECT_EQ(ZapewnijIndeks(dm->Baza(), TqWox_dm::TabelaDane(), QStringLiteral("_guid"), 3, false), QStringLiteral("i_dane__guid"));

    // A second start on the same database. The module has to be released first, or qWox_dm() could
    // answer with the instance already running; the adjustment of the tables must then report 0
    // and log nothing, which shows that the first start left them in their final shape.
    ZwolnijWox_dm();
    StoreBoxes().clear();
    TqWox_dm* again = start();
    ASSERT_TRUE(again);
    QString log;
    EXPECT_EQ(DostosujTabeleSQL(log, again->Baza(), TqWox_dm::TabelaDane()), 0);
    EXPECT_EQ(log, QString());
    TConnectionString cs;
    ASSERT_TRUE(CzytajConnectionString(again->ConnectionString(), cs));
    EXPECT_EQ(cs.NaSerwerze(), serwer());
    EXPECT_FALSE(again->ConnectionString().contains(QStringLiteral("assword"), Qt::CaseInsensitive));
}

// Writes three rows with bound values, reads the first one back exactly, then searches for pieces
// of it. The second and third rows are there to be found wrongly: live wildcards in "50% rabat_a"
// would match "50X rabatXa" as well, and a live "%" would match all three rows.
TEST_P(SqlDostawcaTest, HardTextsRoundTripAndLikeFindsThemLiterally)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    QSqlDatabase& db = dm->Baza();
    const struct {
        QString guid, nazwa;
    } rows[] = {
        {QStringLiteral("{A0000000-0000-0000-0000-000000000001}"), sqlTrudnyTekst},
        // Decoys that a pattern with live wildcards would also match.
        {QStringLiteral("{A0000000-0000-0000-0000-000000000002}"), QStringLiteral("O'Brien \"cudzysłów\" C:Xfaktury\\ 50X rabatXa Zażółć GĘŚLĄ jaźń")},
        {QStringLiteral("{A0000000-0000-0000-0000-000000000003}"), QStringLiteral("50 rabat")},
    };
    for (const auto& r : rows) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(SqlInsertText(QStringLiteral("dane"), {QStringLiteral("_guid"), QStringLiteral("_nazwa"), QStringLiteral("_kwota")})));
        q.addBindValue(r.guid);
        q.addBindValue(r.nazwa);
        // The largest signed 64-bit amount needs 63 bits while a double holds 53, so a value that
        // took a detour through floating point would come back different. Small amounts would hide
        // such a detour.
        q.addBindValue(SqlKwota(Currency::fromUnits(Q_INT64_C(9223372036854775807))));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QSqlQuery& back = dm->SzybkieZapytanie(QStringLiteral("SELECT \"_nazwa\", \"_kwota\" FROM dane WHERE \"_guid\"=?"), {rows[0].guid});
    ASSERT_TRUE(back.next()) << dm->OstatnieZapytania.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(back.value(0).toString(), sqlTrudnyTekst);
    EXPECT_EQ(KwotaZSql(back.value(1)).units(), Q_INT64_C(9223372036854775807)) << "money never passes through a double";

    // Wildcards and the backslash match only themselves; quotes and Polish letters are in
    // both long texts.
    const struct {
        QString needle;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("C:\\faktury\\"), {rows[0].guid}},
        {QStringLiteral("50% rabat_a"), {rows[0].guid}},
        {QStringLiteral("O'Brien \"cudzysłów\""), {rows[0].guid, rows[1].guid}},
        {QStringLiteral("GĘŚLĄ jaźń"), {rows[0].guid, rows[1].guid}},
        {QStringLiteral("%"), {rows[0].guid}},
    };
    for (const auto& [needle, expected] : cases) {
        QSqlQuery& q = dm->SzybkieZapytanie(QStringLiteral("SELECT \"_guid\" FROM dane WHERE \"_nazwa\" LIKE ? ESCAPE '\\' ORDER BY \"_guid\""),
                                            {QVariant(QLatin1Char('%') + SqlLikeLiteral(needle) + QLatin1Char('%'))});
        QStringList found;
        while (q.next())
            found << q.value(0).toString();
        EXPECT_EQ(found, expected) << needle.toStdString() << " " << dm->OstatnieZapytania.last().toStdString();
    }
}

// Four stages on one table: 700 good rows, spot checks of their values, a row of the wrong width,
// and a batch with a duplicate. The stages build on each other, since the duplicate is a GUID
// written by the first one.
TEST_P(SqlDostawcaTest, BulkInsertWritesEveryRowAcrossBatchesAndStopsAtTheFirstFailure)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    QSqlDatabase& db = dm->Baza();
    const QStringList kolumny{QStringLiteral("_guid"), QStringLiteral("_nazwa"), QStringLiteral("_kwota")};
    // Pads the number to twelve decimal digits, so 7 ends in 000000000007. The leading letter
    // differs from test to test, which lets a LIKE on the prefix count just the rows of that test.
    auto wstawGuid = [](int i) { return QStringLiteral("{B0000000-0000-0000-0000-%1}").arg(i, 12, 10, QLatin1Char('0')); };
    // More rows than one statement takes (999 values, 333 rows of three), the last batch short;
    // the hard text, a null and the largest amount among them.
    QList<QVariantList> wiersze;
    // At 333 rows a statement the 700 rows split into 333, 333 and 34. Row 350 with the hard text
    // falls inside the second batch and row 699 with the largest amount closes the short one. Row
    // 1 has no amount, and its null still carries the integer type.
    for (int i = 0; i < 700; ++i)
        wiersze.append({wstawGuid(i), i == 350 ? QVariant(sqlTrudnyTekst) : QVariant(QStringLiteral("Kontrahent %1").arg(i)),
                        i == 699 ? SqlKwota(Currency::fromUnits(Q_INT64_C(9223372036854775807)))
                        : i == 1 ? QVariant(QMetaType::fromType<qlonglong>())
                                 : SqlKwota(Currency::fromUnits(qint64(i) * 12345))});
    QString blad;
    EXPECT_EQ(SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, wiersze, &blad), 700) << blad.toStdString();
    EXPECT_TRUE(blad.isEmpty());
    QSqlQuery& ile = dm->SzybkieZapytanie(QStringLiteral("SELECT COUNT(*) FROM dane WHERE \"_guid\" LIKE '{B%'"), {});
    ASSERT_TRUE(ile.next());
    EXPECT_EQ(ile.value(0).toInt(), 700);
    // The rows worth reading back: the first of all, the null, the first of the second batch (333,
    // after 0 to 332), the hard text and the last of the short batch. A slip at a batch border
    // would show as a missing row or as the name of a neighbour.
    const struct {
        int i;
        QString nazwa;
        QVariant kwota;
    } sprawdz[] = {
        {0, QStringLiteral("Kontrahent 0"), SqlKwota(Currency())},
        {1, QStringLiteral("Kontrahent 1"), QVariant()},
        {333, QStringLiteral("Kontrahent 333"), SqlKwota(Currency::fromUnits(Q_INT64_C(333) * 12345))},
        {350, sqlTrudnyTekst, SqlKwota(Currency::fromUnits(Q_INT64_C(350) * 12345))},
        {699, QStringLiteral("Kontrahent 699"), SqlKwota(Currency::fromUnits(Q_INT64_C(9223372036854775807)))},
    };
    for (const auto& c : sprawdz) {
        QSqlQuery& q = dm->SzybkieZapytanie(QStringLiteral("SELECT \"_nazwa\", \"_kwota\" FROM dane WHERE \"_guid\"=?"), {wstawGuid(c.i)});
        ASSERT_TRUE(q.next()) << c.i;
        EXPECT_EQ(q.value(0).toString(), c.nazwa) << c.i;
        // The null is checked apart from the numbers because row 0 holds a real zero amount, and
        // the two must not be taken for each other.
        if (c.kwota.isNull())
            EXPECT_TRUE(q.value(1).isNull()) << c.i;
        else
            EXPECT_EQ(KwotaZSql(q.value(1)).units(), KwotaZSql(c.kwota).units()) << c.i;
    }

    // A row of the wrong width is refused before anything is written.
    blad.clear();
    EXPECT_EQ(SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, {{wstawGuid(900), QStringLiteral("x")}}, &blad), 0);
    EXPECT_FALSE(blad.isEmpty());

    // A duplicate GUID late in the rows: the count says what was written (the file's first
    // statement of 333 rows; the server's single COPY nothing) and exactly that is in the
    // table, with the reason given, never a success.
    QList<QVariantList> druga;
    // 400 rows, of which number 1350 takes the GUID of row 5 from the first stage. On the file
    // rows 1000 to 1332 fill the first statement and stay; the duplicate is in the second, with
    // rows 1333 to 1399, and that statement fails as a whole. Hence 333 there and 0 on the server.
    for (int i = 1000; i < 1400; ++i)
        druga.append({wstawGuid(i == 1350 ? 5 : i), QStringLiteral("Druga %1").arg(i), SqlKwota(Currency::fromInt(i))});
    blad.clear();
    const int zapisane = SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, druga, &blad);
    EXPECT_EQ(zapisane, serwer() ? 0 : 333);
    EXPECT_FALSE(blad.isEmpty());
    QSqlQuery& drugie = dm->SzybkieZapytanie(QStringLiteral("SELECT COUNT(*) FROM dane WHERE \"_nazwa\" LIKE 'Druga %'"), {});
    ASSERT_TRUE(drugie.next());
    // Counted by the name prefix and compared with the returned number instead of a constant, so
    // the test holds the function to its own report on either provider.
    EXPECT_EQ(drugie.value(0).toInt(), zapisane);
}

// Texts that could end a field or a row of a bulk transfer, or be taken for its markers, come
// back as they were written, a null stays apart from an empty text, and a value kind the
// transfer does not carry still goes in.
TEST_P(SqlDostawcaTest, BulkInsertKeepsEveryTextAndNullAsWritten)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    QSqlDatabase& db = dm->Baza();
    const QStringList kolumny{QStringLiteral("_guid"), QStringLiteral("_nazwa"), QStringLiteral("_wersja")};
    // A null that still has the text type, different from a variant wrapping a null QString and
    // from an empty text. All three appear among the cases: the empty text must come back as a
    // text, the other two as SQL nulls.
    const QVariant pustyTekst(QMetaType::fromType<QString>());
    // Tab and newline separate fields and rows in the text format of COPY, \. is its end-of-data
    // marker and \N its null, so each of these would break or change a row if written without
    // escaping. The integers include one near the lower end of 32 bits and the highest one.
    const struct {
        QVariant nazwa;
        QVariant wersja;
    } przypadki[] = {
        {QStringLiteral("tab\tw środku"), 1},
        {QStringLiteral("wiersz\ndrugi\r\ntrzeci"), 2},
        {QStringLiteral("\\."), 3},
        {QStringLiteral("\\N"), 4},
        {QStringLiteral("C:\\faktury\\\\"), 5},
        {QString(QStringLiteral("")), 6},
        {pustyTekst, QVariant(QMetaType::fromType<int>())},
        {QString(), qlonglong(-2147483647)},
        {sqlTrudnyTekst, 2147483647},
    };
    QList<QVariantList> wiersze;
    int n = 0;
    for (const auto& p : przypadki)
        wiersze.append({QStringLiteral("{C0000000-0000-0000-0000-%1}").arg(n++, 12, 10, QLatin1Char('0')), p.nazwa, p.wersja});
    QString blad;
    ASSERT_EQ(SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, wiersze, &blad), int(wiersze.size())) << blad.toStdString();
    for (const QVariantList& w : wiersze) {
        QSqlQuery& q = dm->SzybkieZapytanie(QStringLiteral("SELECT \"_nazwa\", \"_wersja\" FROM dane WHERE \"_guid\"=?"), {w[0]});
        ASSERT_TRUE(q.next()) << w[0].toString().toStdString();
        // A QVariant wrapping a null QString does not count as null itself, so the string inside
        // is asked as well. An empty but non-null text gives false here and goes on to the
        // comparison of values.
        const bool nazwaPusta = w[1].isNull() || w[1].toString().isNull();
        EXPECT_EQ(q.value(0).isNull(), nazwaPusta) << w[0].toString().toStdString();
        if (!nazwaPusta)
            EXPECT_EQ(q.value(0).toString(), w[1].toString());
        EXPECT_EQ(q.value(1).isNull(), w[2].isNull()) << w[0].toString().toStdString();
        if (!w[2].isNull())
            EXPECT_EQ(q.value(1).toLongLong(), w[2].toLongLong()) << w[0].toString().toStdString();
    }

    // A floating-point value is not carried by the transfer: the inserts take the row.
    blad.clear();
    EXPECT_EQ(SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, {{QStringLiteral("{C1000000-0000-0000-0000-000000000000}"), QStringLiteral("x"), 7.0}}, &blad), 1)
        << blad.toStdString();
}

// Rows of a batch that fails half-way inside the caller's transaction: rolled back, nothing of
// the batch nor of what the transaction wrote before it stays.
TEST_P(SqlDostawcaTest, ABulkInsertFailingInsideATransactionLeavesNothingAfterTheRollback)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    QSqlDatabase& db = dm->Baza();
    const QStringList kolumny{QStringLiteral("_guid"), QStringLiteral("_nazwa")};
    auto guid = [](int i) { return QStringLiteral("{D0000000-0000-0000-0000-%1}").arg(i, 12, 10, QLatin1Char('0')); };
    // The transaction belongs to the caller, and both bulk inserts run inside it. They must
    // neither commit nor roll it back on their own, or the first 50 rows would outlive the
    // rollback below.
    ASSERT_TRUE(db.transaction());
    QList<QVariantList> pierwsza, druga;
    for (int i = 0; i < 50; ++i)
        pierwsza.append({guid(i), QStringLiteral("Przed")});
    // 1000 rows, where number 900 reuses GUID 7 from the batch before. It is the 801st row, so on
    // the file earlier statements may already have been carried out when the failure comes.
    for (int i = 100; i < 1100; ++i)
        druga.append({guid(i == 900 ? 7 : i), QStringLiteral("Wsad")});
    QString blad;
    ASSERT_EQ(SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, pierwsza, &blad), 50) << blad.toStdString();
    // Only "fewer than all" is asked, because how many rows went in before the failure depends on
    // the provider. What matters is the state after the rollback.
    EXPECT_LT(SqlWstawWiersze(db, QStringLiteral("dane"), kolumny, druga, &blad), 1000);
    EXPECT_FALSE(blad.isEmpty());
    // On PostgreSQL a failed statement leaves the transaction refusing further commands until it
    // is rolled back, so the count below can only run after this. The prefix {D covers both
    // batches, and 0 therefore means that the good rows of the first are gone too.
    ASSERT_TRUE(db.rollback());
    QSqlQuery& ile = dm->SzybkieZapytanie(QStringLiteral("SELECT COUNT(*) FROM dane WHERE \"_guid\" LIKE '{D%'"), {});
    ASSERT_TRUE(ile.next());
    EXPECT_EQ(ile.value(0).toInt(), 0);
}

TEST_P(SqlDostawcaTest, SettingsRowsAndTheUpsertKeepOneRowPerKey)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    TWierszOpcji w;
    // The key carries the hard text as well, so saving, reading and deleting all have to find
    // their row by a key with quotes, backslashes and wildcards in it.
    w.Klucz = QStringLiteral("/s:Firma@") + sqlTrudnyTekst;
    w.String = sqlTrudnyTekst;
    w.Integer = 7;
    w.Bool = true;
    ASSERT_TRUE(dm->ZapiszOpcje(w));
    w.Integer = 8;
    ASSERT_TRUE(dm->ZapiszOpcje(w));
    TWierszOpcji r;
    ASSERT_TRUE(dm->CzytajOpcje(w.Klucz, r));
    EXPECT_EQ(r.String.toString(), sqlTrudnyTekst);
    EXPECT_EQ(r.Integer.toInt(), 8);
    EXPECT_TRUE(r.Bool.toBool());
    // The stamp is not set on the row saved above, so it has to come from the data module. Exact
    // equality works only because the fixture holds the clock still.
    EXPECT_EQ(r.Stamp, Now());

    const QString upsert = SqlUpsertText(QStringLiteral("opcje"), QStringLiteral("_xml_path"),
                                         {QStringLiteral("_xml_path"), QStringLiteral("_integer"), QStringLiteral("_string")});
    // The same statement runs twice for one key: the first pass inserts, the second has to update.
    // A count of 1 with a maximum of 2 shows both that no second row appeared and that the later
    // value won; either figure alone would leave one of these open.
    for (int value : {1, 2}) {
        QSqlQuery q(dm->Baza());
        ASSERT_TRUE(q.prepare(upsert));
        q.addBindValue(QStringLiteral("/i:Licznik"));
        q.addBindValue(value);
        q.addBindValue(sqlTrudnyTekst);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << upsert.toStdString();
    }
    QSqlQuery& q = dm->SzybkieZapytanie(QStringLiteral("SELECT COUNT(*), MAX(\"_integer\") FROM opcje WHERE \"_xml_path\"=?"),
                                        {QStringLiteral("/i:Licznik")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_TRUE(dm->UsunOpcje(w.Klucz));
    EXPECT_FALSE(dm->CzytajOpcje(w.Klucz, r));
}

// Follows one record from the store into its row in the dane table, then checks the date column on
// the same row. The list id in the row is the store's file name without its extension, Towary for
// Towary.wox.
TEST_P(SqlDostawcaTest, ACommittedRecordWritesItsRowWithDateAndMoney)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* t = new TTestTowar(0, nullptr);
    t->SetString(0, sqlTrudnyTekst);
    store->AddItem(t);
    // A change between Lock and Unlock is the commit under test; the row looked up below by the
    // GUID of the record must be there once Unlock has returned.
    t->Lock();
    t->SetString(1, QStringLiteral("x"));
    t->Unlock();
    QSqlQuery q(dm->Baza());
    q.prepare(QStringLiteral("SELECT * FROM dane WHERE \"_guid\"=?"));
    q.addBindValue(t->sGUID());
    ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
    EXPECT_EQ(q.value(QStringLiteral("_classID")).toInt(), TestTowarId);
    EXPECT_EQ(q.value(QStringLiteral("_id_listy")).toString(), QStringLiteral("Towary"));
    EXPECT_EQ(q.value(QStringLiteral("_usuniety")).toInt(), 0);
    // The size column has to agree with the text stored beside it, counted in characters of the
    // encoded text and not in decoded bytes.
    EXPECT_EQ(q.value(QStringLiteral("_base64_size")).toInt(), q.value(QStringLiteral("_base64")).toString().size());
    TStatusADO status;
    t->GetStatusSQL(status);
    EXPECT_TRUE(status.Znaleziony);
    EXPECT_FALSE(status.NowszyWSQL);

    // Dates keep their ISO text and their value on both.
    QSqlQuery d(dm->Baza());
    // The goods class has no date field of its own, so the date is put straight into the column
    // through the same helpers that build statements and convert values.
    ASSERT_TRUE(d.prepare(SqlUpdateText(QStringLiteral("dane"), {QStringLiteral("_data")}, QStringLiteral("\"_guid\"=?"))));
    d.addBindValue(SqlData(Now()));
    d.addBindValue(t->sGUID());
    ASSERT_TRUE(d.exec()) << d.lastError().text().toStdString();
    // The condition on the date is part of the check: dates are kept as ISO text, year first and
    // with fixed widths, so comparing the texts gives the same order as comparing the times.
    QSqlQuery& back = dm->SzybkieZapytanie(QStringLiteral("SELECT \"_data\" FROM dane WHERE \"_guid\"=? AND \"_data\" >= ?"),
                                           {t->sGUID(), SqlData(Now() - 1)});
    ASSERT_TRUE(back.next());
    EXPECT_EQ(back.value(0).toString(), QStringLiteral("2026-06-15 10:00:00"));
    EXPECT_EQ(DataZSql(back.value(0)), Now());
}

// Each of the five records is added and then changed, so the rows have been rewritten before the
// compaction. Five rows afterwards mean both that a change did not add a second row and that the
// compaction lost none.
TEST_P(SqlDostawcaTest, CompactionRewritesInPlaceAndKeepsTheRows)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    auto store = NewStore(QStringLiteral("Towary.wox"));
    for (int i = 0; i < 5; ++i) {
        auto* t = new TTestTowar(0, nullptr);
        t->SetString(0, QStringLiteral("Śruba %1").arg(i));
        store->AddItem(t);
        t->Lock();
        t->SetString(1, QStringLiteral("x"));
        t->Unlock();
    }
    QStringList log;
    ASSERT_TRUE(TDostawcaSQL::Dla(dm->Baza()).Kompaktuj(dm->Baza(), log)) << log.join(QLatin1Char('\n')).toStdString();
    if (serwer()) {
        // The log keeps the order of the work. On the server the full vacuum has to come first,
        // and a REINDEX of the dane table has to be among the later entries.
        EXPECT_EQ(log.value(0), QStringLiteral("VACUUM (FULL, ANALYZE)"));
        EXPECT_TRUE(log.contains(QStringLiteral("REINDEX TABLE \"dane\""))) << log.join(QLatin1Char('|')).toStdString();
    }
    QSqlQuery& q = dm->SzybkieZapytanie(QStringLiteral("SELECT COUNT(*) FROM dane"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
}

// Makes a copy, recognises its format by the first bytes, asks for a second one on the same day
// and, on the server, makes the dump fail. The clock stands still in this fixture, so "the same
// day" holds even if the test runs over midnight.
TEST_P(SqlDostawcaTest, TheSafetyCopyIsMadeOnceAndAFailureIsNeverASuccess)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    const QString backups = testenv::makeDir(QStringLiteral("kopie zapasowe"));
    DmHooks.FolderKopii1 = [backups] { return backups; };
    dm->Rozlacz();
    ASSERT_TRUE(dm->KopiaBezpieczenstwa()) << ShownTexts().toStdString();
    const QString copy = dm->PlikKopiiBezpieczenstwa();
    ASSERT_TRUE(QFile::exists(copy)) << copy.toStdString();
    const QByteArray head = ReadFileBytes(copy).left(16);
    if (serwer()) {
        EXPECT_TRUE(copy.startsWith(backups)) << "a server database has no folder of its own";
        EXPECT_TRUE(head.startsWith("PGDMP")) << "pg_dump's custom format";
    } else {
        EXPECT_TRUE(head.startsWith("SQLite format 3"));
    }
    EXPECT_FALSE(dm->KopiaBezpieczenstwa()) << "one copy a day";
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".tmp")));

    // The copy made above has to be removed before this attempt. With it in place the call would
    // answer false because of the daily limit, and the test would pass without the dump having
    // been tried.
    if (serwer()) {
        // Without the password the dump fails: reported, no file, no success.
        QFile::remove(copy);
        TConnectionString cs;
        CzytajConnectionString(dm->ConnectionString(), cs);
        UsunHasloSerwera(cs);
        // Cleared so that the text found below must come from this attempt.
        StoreBoxes().clear();
        EXPECT_FALSE(dm->KopiaBezpieczenstwa());
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".tmp")));
        EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nie udało się wykonać kopii bezpieczeństwa bazy danych z serwera.")))
            << ShownTexts().toStdString();
    }
}

// A TEST_P body runs only through an instantiation, so the fixture has to be named here once.
// Tests added to it later need no further entry.
WOX_NA_OBU_DOSTAWCACH(SqlDostawcaTest);

// ---- Bad connection input on the server ----

class SerwerSQLTest : public RecordTest {
protected:
    // Unlike the fixture above, this one prepares no identity for a provider. Its tests make a
    // server database of their own and decide when, or whether, the identity moves to it.
    void SetUp() override
    {
        RecordTest::SetUp();
        prepareSqlDok();
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
    }
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        RecordTest::TearDown();
    }
};

// Tries three spoiled connections one after another on the same running module, then the good one.
// After each failure the connection string, its file, the live connection and the kept password
// are compared with the state before, so a failed attempt cannot leave half a change for the next
// case to stumble on.
TEST_F(SerwerSQLTest, BadInputGivesAClearReasonAndLeavesTheIdentityAlone)
{
    const TConnectionString good = NowaBazaTestu(DostawcaTestu::PostgreSQL, folder);
    ASSERT_FALSE(good.Provider.isEmpty());
    // The identity works on its file; a failed move to the server must leave it so.
    TqWox_dm* dm = qWox_dm();
    ASSERT_TRUE(dm && dm->SQLGotowy());
    const QString before = dm->ConnectionString();
    const QByteArray fileBefore = ReadFileBytes(folder + QStringLiteral("connection-string"));

    // One way to fail: spoil changes a single member of a fresh copy of the good connection, so
    // the reason reported can only come from that member, and expected is a part of the text the
    // user should see.
    struct Case {
        const char* name;
        std::function<void(TConnectionString&)> spoil;
        QString expected;
    };
    const Case cases[] = {
        {"wrong password", [](TConnectionString& c) { c.Haslo = QStringLiteral("złe-hasło"); },
         QStringLiteral("odrzucił hasło użytkownika")},
        {"unreachable host", [](TConnectionString& c) { c.Port = testpeer::freeTcpPort(); },
         QStringLiteral("Nie można połączyć się z serwerem bazy danych")},
        {"missing database", [](TConnectionString& c) { c.Baza = QStringLiteral("nie_ma_takiej_bazy"); },
         QStringLiteral("nie ma bazy danych nie_ma_takiej_bazy")},
    };
    for (const Case& c : cases) {
        TConnectionString cs = good;
        c.spoil(cs);
        QString why;
        EXPECT_FALSE(dm->UstawSerwer(cs, why)) << c.name;
        EXPECT_TRUE(why.contains(c.expected)) << c.name << ": " << why.toStdString();
        // In the second and third cases this is the real password of the server, as only the first
        // case replaces it.
        EXPECT_FALSE(why.contains(cs.Haslo)) << "never the password in a message";
        EXPECT_EQ(dm->ConnectionString(), before) << c.name;
        EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("connection-string")), fileBefore) << c.name;
        EXPECT_TRUE(dm->SQLGotowy()) << c.name << ": the file database stays connected";
        EXPECT_EQ(HasloSerwera(cs), QString()) << c.name << ": no password kept";
    }

    // The good input moves the identity: the password is sealed, never in the file.
    QString why;
    // The same input without a spoiled member must work, which also proves that the failures above
    // were not caused by the server itself. The password is then looked for in three places:
    // absent from the connection file, readable through HasloSerwera, and absent in plain form
    // from the key file.
    ASSERT_TRUE(dm->UstawSerwer(good, why)) << why.toStdString();
    EXPECT_EQ(dm->Baza().driverName(), QStringLiteral("QPSQL"));
    const QByteArray file = ReadFileBytes(folder + QStringLiteral("connection-string"));
    EXPECT_TRUE(file.startsWith("Provider=QPSQL;Host=127.0.0.1;")) << file.toStdString();
    EXPECT_FALSE(file.contains(good.Haslo.toUtf8()));
    EXPECT_EQ(HasloSerwera(good), good.Haslo);
    EXPECT_FALSE(ReadFileBytes(platform::Secrets::keyFile()).contains(good.Haslo.toUtf8()));
}

// The server chosen for the identity cannot be written to its connection-string file: the
// user is told at once, since the next start would not know the server.
TEST_F(SerwerSQLTest, AConnectionFileThatCannotBeWrittenIsToldToTheUser)
{
    const TConnectionString good = NowaBazaTestu(DostawcaTestu::PostgreSQL, folder);
    ASSERT_FALSE(good.Provider.isEmpty());
    TqWox_dm* dm = qWox_dm();
    ASSERT_TRUE(dm && dm->SQLGotowy());
    // A folder where the file should be: no file can be written in its place.
    const QString plik = folder + QStringLiteral("connection-string");
    ASSERT_TRUE(QFile::remove(plik));
    ASSERT_TRUE(QDir().mkpath(plik));
    StoreBoxes().clear();
    QString why;
    // The move itself succeeds and the module goes on with the server; only the record of it for
    // the next start is missing. That is why the result is true while a message is still shown.
    EXPECT_TRUE(dm->UstawSerwer(good, why)) << why.toStdString();
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nie udało się zapisać ustawień połączenia z bazą danych.")))
        << ShownTexts().toStdString();
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("trzeba je ustawić jeszcze raz"))) << ShownTexts().toStdString();
    EXPECT_FALSE(ShownTexts().contains(good.Haslo)) << "never the password in a message";
    ASSERT_TRUE(QDir(plik).removeRecursively());
}

TEST_F(SerwerSQLTest, AVerifiedTlsConnectionRefusesAServerWithoutTls)
{
    TConnectionString cs = NowaBazaTestu(DostawcaTestu::PostgreSQL, folder);
    ASSERT_FALSE(cs.Provider.isEmpty());
    // The private cluster has no certificate: with a CA file set the client must not fall
    // back to plain text.
    const QString ca = folder + QStringLiteral("ca.pem");
    // The file has the frame of a certificate with nothing inside, enough for a path that exists.
    // The connection with it has to fail.
    WriteFileBytes(ca, "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n");
    cs.PlikCA = ca;
    QString why;
    EXPECT_FALSE(TestPolaczenia(cs, why));
    EXPECT_FALSE(why.isEmpty());
    // The control: with only the CA file taken out the same connection succeeds, so the refusal
    // above came from the demand for TLS and not from a wrong host, name or password.
    cs.PlikCA.clear();
    EXPECT_TRUE(TestPolaczenia(cs, why)) << why.toStdString();
}

// ---- Two workstations ----

// args: folder, count. Adds count numbered documents of the shared series to the shared store
// and the shared server database, then waits for the other workstation and reports what it sees.
WOX_TEST_CHILD(sql_stanowisko)
{
    const QString folder = args.value(0);
    // The third argument, a or b, tells the two processes apart. It ends the names of the files
    // each one writes and decides whose gotowe- file it waits for.
    const QString who = args.value(2);
    prepareSqlDok();
    AppHooks.HasMainWindow = [] { return true; };
    // Both processes get the same folder and identity name, so they open the same store file and
    // the same server database. The clock is fixed here again because the parent's setting does
    // not reach a new process; it gives the numbers their year.
    StoreServices().FolderTozsamosci = [folder] { return folder; };
    StoreServices().NazwaTozsamosci = [] { return QStringLiteral("wspolna"); };
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    TqWox_dm* dm = qWox_dm();
    if (!dm || !dm->SQLGotowy()) {
        ZwolnijWox_dm();
        return 4;
    }
    auto store = OpenStore(QStringLiteral("Dokumenty.wox"));
    store->Count();
    TNumerowanie seria(QStringLiteral("Dokumenty"), QStringLiteral("DK"), QStringLiteral("DK/"), {store.get()}, true, QString());
    TSqlDok::Seria = &seria;
    // The starting gate. Each process gets its module and store ready first and then polls for
    // this file, so the two add their records at the same time instead of one finishing before the
    // other has started. After 30 seconds it goes on without the file.
    const QString go = folder + QStringLiteral("start");
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(go) && t.elapsed() < 30000)
        QThread::msleep(5);
    const int count = args.value(1).toInt();
    for (int i = 0; i < count; ++i) {
        auto* d = new TSqlDok(0, nullptr);
        // The number is only proposed here: until AddItem takes the lock of the store the other
        // process may have used the same one. The check of the series under that lock, reached
        // through GetNumerowanie, has to settle it, and this loop gives it a thousand chances to
        // fail.
        d->SetNumer(d->GetKolejnyNumer());
        store->AddItem(d);
    }
    // Written after the last record, so whoever sees this file can count on all records of this
    // process. Each side counts only after seeing the other's file, which is why both are expected
    // to report the full total.
    WriteFileBytes(folder + QStringLiteral("gotowe-") + who, "1");
    t.restart();
    const QString other = folder + QStringLiteral("gotowe-") + (who == QLatin1String("a") ? QStringLiteral("b") : QStringLiteral("a"));
    while (!QFile::exists(other) && t.elapsed() < 300000)
        QThread::msleep(20);
    QSqlQuery& q = dm->SzybkieZapytanie(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT \"_numer\") FROM dane WHERE \"_id_listy\"=?"),
                                        {QStringLiteral("Dokumenty")});
    // Rows and distinct numbers as two figures, "2000 2000" when all is well. A number given twice
    // would make the second smaller. If the query returns nothing the text stays empty and the
    // parent's comparison fails.
    const QByteArray seen = q.next() ? QByteArray::number(q.value(0).toInt()) + ' ' + QByteArray::number(q.value(1).toInt()) : QByteArray();
    WriteFileBytes(folder + QStringLiteral("widzi-") + who, seen);
    // The order matters: the static pointer goes before the local series it points to, and the
    // store before the data module. The messages are written last so that anything shown during
    // the release is in them too. Exit code 3 means that some message was shown, 4 above that the
    // module did not start.
    TSqlDok::Seria = nullptr;
    store.reset();
    ZwolnijWox_dm();
    WriteFileBytes(folder + QStringLiteral("komunikaty-") + who, ShownTexts().toUtf8());
    return ShownTexts().isEmpty() ? 0 : 3;
}

TEST_F(SerwerSQLTest, TwoWorkstationsAddAThousandRecordsEachAndShareNoNumber)
{
    ASSERT_TRUE(PrzygotujTozsamoscTestu(DostawcaTestu::PostgreSQL, folder));
    {
        // The first start makes the tables; the workstations then find them ready.
        TqWox_dm* dm = qWox_dm();
        ASSERT_TRUE(dm && dm->SQLGotowy()) << ShownTexts().toStdString();
        ZwolnijWox_dm();
    }
    const int perProcess = 1000;
    QProcess a, b;
    testenv::startChild(a, QStringLiteral("sql_stanowisko"), {folder, QString::number(perProcess), QStringLiteral("a")});
    testenv::startChild(b, QStringLiteral("sql_stanowisko"), {folder, QString::number(perProcess), QStringLiteral("b")});
    // Gives both children time to reach the gate. Nothing depends on the exact length, as a child
    // that is late finds the file already there and starts at once.
    QThread::msleep(300);
    WriteFileBytes(folder + QStringLiteral("start"), "1");
    // The limit of ten minutes is longer than the waits inside the child together, 30 seconds at
    // the gate and 300 for the other workstation, and leaves room for the work itself.
    ASSERT_TRUE(a.waitForFinished(600000));
    ASSERT_TRUE(b.waitForFinished(600000));
    EXPECT_EQ(a.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(a.exitCode(), 0) << ReadFileBytes(folder + QStringLiteral("komunikaty-a")).toStdString();
    EXPECT_EQ(b.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(b.exitCode(), 0) << ReadFileBytes(folder + QStringLiteral("komunikaty-b")).toStdString();
    const QByteArray expected = QByteArray::number(2 * perProcess) + ' ' + QByteArray::number(2 * perProcess);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("widzi-a")), expected) << "rows and distinct numbers workstation a sees";
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("widzi-b")), expected);

    TqWox_dm* dm = qWox_dm();
    ASSERT_TRUE(dm && dm->SQLGotowy());
    QSqlQuery& q = dm->SzybkieZapytanie(QStringLiteral("SELECT \"_numer\" FROM dane WHERE \"_id_listy\"=? ORDER BY \"_numer\""),
                                        {QStringLiteral("Dokumenty")});
    // Rows are counted beside the set because a set swallows duplicates: 2000 rows with fewer than
    // 2000 members would mean a number used twice.
    std::set<QString> numbers;
    int rows = 0;
    while (q.next()) {
        numbers.insert(q.value(0).toString());
        ++rows;
    }
    EXPECT_EQ(rows, 2 * perProcess);
    EXPECT_EQ(int(numbers.size()), 2 * perProcess) << "no number given twice";
    // Both ends of the run: the first number, and DK/2000/2026 for two times a thousand records.
    EXPECT_EQ(numbers.count(QStringLiteral("DK/1/2026")), 1u);
    EXPECT_EQ(numbers.count(QStringLiteral("DK/%1/2026").arg(2 * perProcess)), 1u);
    // The store file is read anew by this process and checked apart from the database, since the
    // two are written separately. The cast below relies on this file holding TSqlDok records only,
    // and on SetUp having registered the class.
    auto all = NewStore(QStringLiteral("Dokumenty.wox"));
    EXPECT_EQ(all->Count(), 2 * perProcess) << "the shared X1 store holds every record once";
    std::set<QString> x1;
    for (int i = 0; i < all->ItemCount(); ++i)
        x1.insert(static_cast<TSqlDok*>(all->GetItem(i))->Numer());
    EXPECT_EQ(int(x1.size()), 2 * perProcess) << "no number given twice in the store file";
}

} // namespace

namespace {

// SQL that reaches either provider keeps to the common subset: the checks read the sources,
// so that a statement written later in SQLite's dialect fails here, not on a server.
TEST(WspolnySQL, TheSourcesKeepToTheCommonSubset)
{
    const QString root = QStringLiteral(WOX_SOURCE_DIR "/src");
    // Units that work on SQLite files only (creating, compacting and repairing a file, the
    // goods database files, woxdbfix's file actions) and the SQLite provider itself.
    const QStringList plikowe{QStringLiteral("store/woxDostawcaSQL"), QStringLiteral("store/defBaza.cpp"),
                              QStringLiteral("store/Wox_dm.cpp"), QStringLiteral("tools/dbfix/")};
    // Looks for a bracketed name beginning with an underscore after a double quote on the same
    // line, as in "SELECT [_guid]. SQLite accepts such brackets, while in PostgreSQL an identifier
    // is quoted with double quotes.
    const QRegularExpression nawiasy(QStringLiteral("\"[^\"\\n]*\\[_[A-Za-z0-9_]+\\]"));
    const QRegularExpression dialekt(QStringLiteral("IFNULL\\(|INSERT OR |sqlite_master|PRAGMA |\\browid\\b|VACUUM INTO"));
    QStringList bad;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cuts off the root and the slash after it, so that src/store/defBaza.cpp becomes
        // store/defBaza.cpp, the form used in the list of exceptions.
        const QString rel = path.mid(root.size() + 1);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        if (nawiasy.match(text).hasMatch())
            bad << rel + QStringLiteral(": [_name] identifiers (write \"_name\")");
        const bool plikowy = std::any_of(plikowe.begin(), plikowe.end(), [&](const QString& p) { return rel.startsWith(p); });
        if (!plikowy) {
            // Only the first hit in a file is named, but the walk goes on, so one run lists every
            // file that needs attention. A file can appear twice, once for each kind of check.
            const QRegularExpressionMatch m = dialekt.match(text);
            if (m.hasMatch())
                bad << rel + QStringLiteral(": ") + m.captured(0);
        }
    }
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}

} // namespace
