// The data module: a new database with its tables and indexes, the connection-string file,
// the quick query, settings rows, the rows of stored records, synchronisation from a newer
// row, repair and the hand-over to woxdbfix, the safety copy and the backup schedule.
#include "RecordFixtures.h"
#include "AwariaZapisu.h"

#include "core/Ustawienia.h"
#include "core/woxCompress.h"
#include "core/woxDefs.h"
#include "core/woxKonwersje.h"
#include "core/woxReg.h"
#include "core/woxSystem.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "store/Wox_dm.h"
#include "store/woxBazaInfo.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QThread>
#include <QTime>
#include <cmath>
#include <sys/stat.h>
#include <functional>

namespace {

// Drives the SQL data module against real SQLite files in the identity folder and checks what
// reaches the tables, the connection-string file, the message boxes and the store files. The
// module behind qWox_dm(), the path remembered by PlikBazySQL() and DmHooks outlive a single test,
// so the fixture drops them on both sides of it. A test that plays a later start releases the
// module with ZwolnijWox_dm() and asks for it again; others run SprawdzBaze on a module of their
// own to see its verdict. Record tests commit through a store, read the row back with rowOf, and
// change or delete rows directly to play another workstation or a lost write.
class DmTest : public RecordTest {
protected:
    // The clock is put back here because AFailedRenameDuringRepairIsReportedAndKeepsTheDatabase
    // fixes it and does not release it itself. The remembered database path must go too, since
    // each test may look in another folder.
    void SetUp() override
    {
        RecordTest::SetUp();
        platform::Clock::reset();
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
    }
    // The hooks set by tests capture their local variables by reference. Clearing them here covers
    // a test that a failed ASSERT ends early, before its own clean-up. The module is released
    // before the base fixture takes its part down.
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        QuitApplicationHook = nullptr;
        ForgetQuitRequest();
        RecordTest::TearDown();
    }
    // Built from the folder at each call, so a test that switches to another identity folder gets
    // the new path at once.
    QString dbPath() const { return folder + QStringLiteral("woxvelto.db"); }
    QString connectionFile() const { return CzytajPlikConnectionString(folder + QStringLiteral("connection-string")); }
    // The expectations only record a failure and the pointer is returned in any case, even null or
    // with SQL closed. A test that goes on to use a doubtful module has to assert for itself.
    TqWox_dm* start()
    {
        TqWox_dm* dm = qWox_dm();
        EXPECT_NE(dm, nullptr);
        EXPECT_TRUE(dm && dm->SQLGotowy());
        return dm;
    }
};

// Reads the names from the driver in the table's own order. A table that does not exist gives an
// empty record and so an empty list, which fails a size check without an error of its own.
QStringList columnsOf(QSqlDatabase& db, const QString& table)
{
    QStringList names;
    const QSqlRecord r = db.record(table);
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

// The messages, the file, the column counts and the index names are all checked on the first
// start, because the second half relies on that state being complete.
TEST_F(DmTest, FirstStartCreatesTheDatabaseWithItsTablesAndIndexes)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(QFile::exists(dbPath()));
    const QString shown = ShownTexts();
    EXPECT_TRUE(shown.contains(QStringLiteral("Utworzyłem pustą bazę danych ADO.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ustawiłem nowy ConnectionString:")));
    // The order means something only because both texts were found just above: indexOf gives -1
    // for a missing text, which would pass as "earlier".
    EXPECT_LT(shown.indexOf(QStringLiteral("Utworzyłem")), shown.indexOf(QStringLiteral("Ustawiłem")));
    EXPECT_EQ(connectionFile(), QStringLiteral("Provider=QSQLITE;Data Source=") + dbPath() + QStringLiteral(";Mode=Share Deny None;"));
    EXPECT_EQ(columnsOf(dm->Baza(), QStringLiteral("dane")).size(), 17);
    EXPECT_EQ(columnsOf(dm->Baza(), QStringLiteral("opcje")).size(), 8);
    EXPECT_FALSE(columnsOf(dm->Baza(), QStringLiteral("dane")).contains(QStringLiteral("Netto")));
    // The two lists are joined and sorted, so the expectation does not depend on the order in
    // which the database reports its indexes: five on dane and one on opcje.
    QStringList indexes = IndeksyTabeli(dm->Baza(), QStringLiteral("dane")) + IndeksyTabeli(dm->Baza(), QStringLiteral("opcje"));
    indexes.sort();
    EXPECT_EQ(indexes, (QStringList{QStringLiteral("i_dane__data"), QStringLiteral("i_dane__guid"), QStringLiteral("i_dane__iso_stamp"),
                                    QStringLiteral("i_dane__numer"), QStringLiteral("i_dane__wersja"), QStringLiteral("i_opcje__xml_path")}));

    // The next start finds everything in place: no message, no DDL.
    ZwolnijWox_dm();
    // Cleared after the release and before the new start, so that only what the second start says
    // is compared with silence.
    StoreBoxes().clear();
    TqWox_dm* again = start();
    EXPECT_EQ(ShownTexts(), QString());
    QString log;
    // Run by hand on the finished table, the adjustment returns 0 changes and adds nothing to the
    // log. A missing column would give 1, as in AMissingColumnIsAddedWithOneAlter.
    EXPECT_EQ(DostosujTabeleSQL(log, again->Baza(), TqWox_dm::TabelaDane()), 0);
    EXPECT_EQ(log, QString());
}

// The identity's tozsamosc.xml names its SQL file; one with more attributes on an element than
// the program reads, or one that is no regular file (a pipe nobody writes to), names none: the
// default file is taken at once instead of the start waiting on the file or its parser.
TEST_F(DmTest, TheIdentityFileNamesTheSqlFileOnlyWhenItIsAnOrdinaryDocument)
{
    // Only the path is compared in this test, so an empty file is enough to stand at the place the
    // identity names.
    const QString inna = folder + QStringLiteral("inna.db");
    {
        QFile f(inna);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString tozsamosc = folder + QStringLiteral("tozsamosc.xml");
    // For 2 it gives <tozsamosc a0="1" a1="1">. The attribute names are numbered because a
    // repeated name is not well-formed XML, and the document would then be refused for a reason
    // other than the number of its attributes.
    const auto zAtrybutami = [&inna](int ile) -> QByteArray {
        QByteArray a;
        for (int i = 0; i < ile; ++i)
            a += " a" + QByteArray::number(i) + "=\"1\"";
        return "<tozsamosc" + a + "><Nazwa>Firma</Nazwa><ADO>" + inna.toUtf8() + "</ADO></tozsamosc>";
    };
    // The bound is checked from both sides: 256 attributes are still read, 257 are not. The last
    // case is far above it, to show that the refusal does not cost time that grows into seconds.
    const struct {
        const char* opis;
        int atrybutow;
        bool inny;   // the file it names is taken
    } przypadki[] = {{"an ordinary identity file", 0, true}, {"the bound", 256, true}, {"one over", 257, false}, {"100 000", 100000, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QFile::remove(tozsamosc);
        {
            QFile f(tozsamosc);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(zAtrybutami(p.atrybutow));
        }
        // Without this the path found for the previous case would be given again and the new file
        // would not be looked at.
        ZapomnijPlikBazySQL();
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(PlikBazySQL(), p.inny ? inna : dbPath());
        // The right path alone is not enough: the limit of two seconds catches an answer that
        // comes only after the whole oversized element was parsed.
        EXPECT_LT(t.elapsed(), 2000);
    }
    // mkfifo fails when something already has the name, so the document of the last case has to go
    // first.
    QFile::remove(tozsamosc);
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here, so a plain open would hang the test. The mode lets the owner read it, which
    // leaves the kind of file as the reason for passing it over.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tozsamosc).constData(), 0600), 0);
    ZapomnijPlikBazySQL();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(PlikBazySQL(), dbPath());
    EXPECT_LT(t.elapsed(), 2000);
    QFile::remove(tozsamosc);
}

// An older database is imitated by creating the table from a shortened description, then the full
// description is applied to it. The start that follows must find nothing more to add to dane.
TEST_F(DmTest, AMissingColumnIsAddedWithOneAlter)
{
    {
        // The inner scope ends the test's own connection before start() opens the same file
        // through the module.
        TwoxCreateADODatabase created;
        UtworzBazeADO(dbPath(), 1, QStringLiteral("admin"), created);
        ASSERT_TRUE(created.Ok) << created.Powod;
        TPolaczenieSQL c(dbPath());
        TTabelaSQL older = TqWox_dm::TabelaDane();
        // The description is a copy, so taking _termin out of it does not touch the one the module
        // uses.
        older.Pola.removeIf([](const TPoleSQL& f) { return f.Nazwa == QLatin1String("_termin"); });
        QString log;
        ASSERT_EQ(DostosujTabeleSQL(log, c.Baza(), older), 1);
        EXPECT_EQ(log, QStringLiteral("Dodałem dane"));
        QString log2;
        bool changed = false;
        // The same call that created the table before now finds it one column short: one change,
        // one log line with the column and its definition, and the flag set.
        EXPECT_EQ(DostosujTabeleSQL(log2, c.Baza(), TqWox_dm::TabelaDane(), &changed), 1);
        EXPECT_TRUE(changed);
        EXPECT_EQ(log2, QStringLiteral("Dodałem dane._termin \"_termin\" DATETIME"));
    }
    StoreBoxes().clear();
    // The database exists but was made without the module, so the start writes a connection string
    // and creates no database.
    TqWox_dm* dm = start();
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Ustawiłem nowy ConnectionString:"))) << "an existing file without connection-string";
    EXPECT_FALSE(ShownTexts().contains(QStringLiteral("Utworzyłem pustą bazę")));
    EXPECT_EQ(columnsOf(dm->Baza(), QStringLiteral("dane")).size(), 17);
    EXPECT_EQ(IndeksyTabeli(dm->Baza(), QStringLiteral("dane")).size(), 5);
}

// The password is dropped from both the file and the message, and the comparison that decides
// about writing uses the text without it.
TEST_F(DmTest, ConnectionStringFileKeepsNoPasswordAndIsWrittenOnlyOnChange)
{
    TqWox_dm dm;
    const QString text = JetConnectionString(dbPath(), false);
    // The password is appended after the complete string, so the file must equal the string as it
    // was before the addition.
    dm.UstawConnectionString(text + QStringLiteral("Jet OLEDB:Database Password=tajne123;"));
    EXPECT_FALSE(connectionFile().contains(QStringLiteral("tajne123")));
    EXPECT_FALSE(ShownTexts().contains(QStringLiteral("tajne123")));
    EXPECT_EQ(connectionFile(), text);
    StoreBoxes().clear();
    const QDateTime written = QFileInfo(folder + QStringLiteral("connection-string")).lastModified();
    // Long enough for a second write to give the file another modification time; without the pause
    // an unneeded write could pass unnoticed.
    QThread::msleep(20);
    dm.UstawConnectionString(text);
    EXPECT_EQ(ShownTexts(), QString());
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("connection-string")).lastModified(), written);
    // The mask replaces the value up to the next semicolon and leaves the other parts as they are.
    // Its length does not follow the password: three letters become eight asterisks.
    EXPECT_EQ(MaskujConnectionString(QStringLiteral("Provider=X;Password=abc;Data Source=a.db")),
              QStringLiteral("Provider=X;Password=********;Data Source=a.db"));
}

// A connection-string file that names a database is taken as proof that one existed. Creating an
// empty one would hide the loss, so the check ends with Ok false and a reason that closes with the
// path.
TEST_F(DmTest, AConnectionStringNamingAMissingDefaultFileStopsTheStart)
{
    WriteFileBytes(folder + QStringLiteral("connection-string"), JetConnectionString(dbPath(), false).toUtf8());
    TqWox_dm dm;
    TSprawdzenie result;
    SprawdzBaze(dm, result);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Powod.startsWith(QStringLiteral("Plik bazy danych wskazany w pliku connection-string nie istnieje.")));
    EXPECT_TRUE(result.Powod.endsWith(dbPath()));
    EXPECT_FALSE(QFile::exists(dbPath())) << "nothing is created in its place";
}

// Each path is written in one of two ways, read back, and then split into parts, so both the
// letters and the file name inside the string are checked.
TEST_F(DmTest, TheConnectionStringFileReadsBackEveryLetterItWasWrittenWith)
{
    const QString plik = folder + QStringLiteral("connection-string");
    // The path with Ø cannot be written in Windows-1250, which has no such letter, so it comes
    // back only if the program's own writing uses a wider encoding. The last path arrives as old
    // bytes, and the reader has to tell the two kinds apart.
    const struct {
        const char* sciezka;
        bool staryPlik;   // written by the Windows program: Windows-1250 bytes
    } przypadki[] = {
        {"/dane/Firma Testowa Zażółć/woxvelto.db", false},
        {"/dane/ZAŻÓŁĆ GĘŚLĄ JAŹŃ/woxvelto.db", false},
        {"/dane/Ørsted – € · Köln/woxvelto.db", false},
        {"/dane/Zażółć gęślą jaźń/woxvelto.db", true},
    };
    for (const auto& p : przypadki) {
        const QString tekst = JetConnectionString(QString::fromUtf8(p.sciezka), false);
        // The old form also ends with a line break. It is compared with the text without one, so
        // the reader must remove it as well.
        if (p.staryPlik)
            WriteFileBytes(plik, platform::encode(tekst + QStringLiteral("\r\n"), platform::CodePage::Windows1250));
        else
            ZapiszPlikConnectionString(plik, tekst);
        EXPECT_EQ(CzytajPlikConnectionString(plik), tekst) << p.sciezka;
        TConnectionString czesci;
        ASSERT_TRUE(CzytajConnectionString(CzytajPlikConnectionString(plik), czesci));
        EXPECT_EQ(czesci.Plik, QString::fromUtf8(p.sciezka));
    }
    // A file that does not exist reads as an empty text and raises nothing.
    EXPECT_EQ(CzytajPlikConnectionString(folder + QStringLiteral("brak")), QString());
}

TEST_F(DmTest, AnIdentityFolderWithPolishLettersOpensOnEveryStart)
{
    // the identity made by the shell writes the file; the data module reads it back on each start
    folder = NewIdentityFolder(QStringLiteral("Firma Testowa Zażółć gęślą jaźń"));
    // The connection string and the database are both in place before the first start. That is why
    // even the first round expects silence; a start that misread the path would report a missing
    // file or write a new string.
    ZapiszPlikConnectionString(folder + QStringLiteral("connection-string"), JetConnectionString(dbPath(), false));
    TwoxCreateADODatabase created;
    UtworzBazeADO(dbPath(), 1, QString(), created);
    ASSERT_TRUE(created.Ok) << created.Powod;
    // The module is released at the end of the round, so the second round opens the database anew
    // from the file instead of getting the module that is already there.
    for (int n = 0; n < 2; ++n) {
        StoreBoxes().clear();
        TqWox_dm* dm = start();
        ASSERT_NE(dm, nullptr);
        EXPECT_TRUE(dm->SQLGotowy());
        EXPECT_EQ(dm->PlikBazy(), dbPath());
        EXPECT_EQ(ShownTexts(), QString()) << "no repair, no new connection string";
        ZwolnijWox_dm();
    }
    EXPECT_EQ(CzytajPlikConnectionString(folder + QStringLiteral("connection-string")), JetConnectionString(dbPath(), false));
}

// SzybkieZapytanie reports a failure through the state of the query it returns, so a caller has to
// look at isActive() before reading; no exception will tell it.
TEST_F(DmTest, QuickQueryKeepsElevenLinesAndNeverRaises)
{
    TqWox_dm* dm = start();
    // Twelve queries, with n from 0 to 11, for a list that keeps eleven: one line has to leave.
    for (int i = 0; i < 12; ++i)
        dm->SzybkieZapytanie(QStringLiteral("SELECT ? AS n"), {i});
    EXPECT_EQ(dm->OstatnieZapytania.size(), 11);
    QSqlQuery& bad = dm->SzybkieZapytanie(QStringLiteral("SELEKT zle"));
    EXPECT_FALSE(bad.isActive());
    // The failed statement is kept in the list too, its text first and a bar after it.
    EXPECT_TRUE(dm->OstatnieZapytania.last().startsWith(QStringLiteral("SELEKT zle|")));
    // The doubled backslash in the source is a single one in SQL. SqlLikeLiteral has to put it
    // before the percent sign, so the pattern stands for the three characters a%b.
    QSqlQuery& good = dm->SzybkieZapytanie(QStringLiteral("SELECT 'a%b' LIKE ? ESCAPE '\\'"), {SqlLikeLiteral(QStringLiteral("a%b"))});
    ASSERT_TRUE(good.isActive() && good.next());
    EXPECT_EQ(good.value(0).toInt(), 1);
    // Unescaped, the underscore matches one character of any kind, so 'axb' would fit a_b and the
    // result would be 1 instead of 0.
    QSqlQuery& literal = dm->SzybkieZapytanie(QStringLiteral("SELECT 'axb' LIKE ? ESCAPE '\\'"), {SqlLikeLiteral(QStringLiteral("a_b"))});
    ASSERT_TRUE(literal.isActive() && literal.next());
    EXPECT_EQ(literal.value(0).toInt(), 0) << "'_' matches itself only";
    // The quotes in the argument stay part of the value looked for. Were they to become part of
    // the statement, the condition would hold for some row and the answer could be true.
    EXPECT_FALSE(dm->UstawNaGUID(QStringLiteral("x' OR '1'='1")));
}

// Three rows are written: a common one, one with this workstation's id after the @ in its key, and
// one with a foreign id. The key alone decides which row is read or replaced.
TEST_F(DmTest, SettingsRowsByKeyWithPerWorkstationRows)
{
    TqWox_dm* dm = start();
    const QString own = InstallationID();
    TWierszOpcji w;
    w.Klucz = QStringLiteral("/Program/s:Nazwa");
    w.String = QStringLiteral("Firma");
    ASSERT_TRUE(dm->ZapiszOpcje(w));
    TWierszOpcji mine;
    mine.Klucz = QStringLiteral("/Program/Mowa/Powiedz/Szybciej@") + own;
    mine.Bool = true;
    ASSERT_TRUE(dm->ZapiszOpcje(mine));
    TWierszOpcji other;
    other.Klucz = QStringLiteral("/Program/Mowa/Powiedz/Szybciej@M0000-OTHER");
    other.Bool = false;
    ASSERT_TRUE(dm->ZapiszOpcje(other));

    TWierszOpcji read;
    ASSERT_TRUE(dm->CzytajOpcje(QStringLiteral("/Program/s:Nazwa"), read));
    EXPECT_EQ(read.String.toString(), QStringLiteral("Firma"));
    // The field was not set when the row was written and comes back null, not false, so "not set"
    // stays different from "no".
    EXPECT_TRUE(read.Bool.isNull());
    // The workstation was not filled in before the write; the module put its own id in.
    EXPECT_EQ(read.Stanowisko, own);
    // A TDateTime counts days, so 2.0 / 86400 is a tolerance of two seconds.
    EXPECT_NEAR(read.Stamp, Now(), 2.0 / 86400);
    read.String = QStringLiteral("Inna");
    // Writing a row whose key is already there replaces it. The count below stays at three, where
    // an insert would make it four.
    ASSERT_TRUE(dm->ZapiszOpcje(read));
    ASSERT_TRUE(dm->CzytajOpcje(QStringLiteral("/Program/s:Nazwa"), read));
    EXPECT_EQ(read.String.toString(), QStringLiteral("Inna"));
    EXPECT_EQ(dm->WierszeOpcji(false).size(), 3);
    EXPECT_FALSE(dm->CzytajOpcje(QStringLiteral("/brak"), read));

    TWierszOpcji theirs;
    ASSERT_TRUE(dm->CzytajOpcje(other.Klucz, theirs));
    // The value of a row that belongs to another workstation is not described; a fixed text stands
    // in its place.
    const TOpisOpcji o = TqWox_dm::OpisOpcji(theirs);
    EXPECT_EQ(o.Ustawienie, QStringLiteral("(cudze)"));
    EXPECT_EQ(o.Rodzaj, QStringLiteral("cudze * nowe"));
}

// The letter before the colon in the last part of the key selects the field to describe: s the
// text, i the number, h a text to be hidden. Without a letter the logical value is used.
TEST_F(DmTest, SettingsRowTexts)
{
    const QString own = InstallationID();
    // A QVariant left as {} is a field that is not set. The pairs show what turns on it: a missing
    // text is described as not set, the number 0 gives no description while 12 gives "12", and a
    // hidden text shows asterisks whatever it holds.
    struct Case {
        QString key;
        QVariant b, s, i;
        QString ustawienie;
    } cases[] = {
        {QStringLiteral("/x/s:Tekst"), {}, QStringLiteral(""), {}, QStringLiteral("\"\"")},
        {QStringLiteral("/x/s:Tekst"), {}, {}, {}, QStringLiteral("(nie ustawiono)")},
        {QStringLiteral("/x/i:Liczba"), {}, {}, 0, QString()},
        {QStringLiteral("/x/i:Liczba"), {}, {}, 12, QStringLiteral("12")},
        {QStringLiteral("/x/h:Haslo"), {}, QStringLiteral("sekret"), {}, QStringLiteral("\"********** \"")},
        {QStringLiteral("/x/Flaga"), true, {}, {}, QStringLiteral("TAK")},
        {QStringLiteral("/x/Flaga"), false, {}, {}, QStringLiteral("nie")},
    };
    for (const Case& c : cases) {
        TWierszOpcji w;
        w.Klucz = c.key;
        w.Bool = c.b;
        w.String = c.s;
        w.Integer = c.i;
        const TOpisOpcji o = TqWox_dm::OpisOpcji(w);
        EXPECT_EQ(o.Ustawienie, c.ustawienie) << c.key;
        EXPECT_EQ(o.Opcja, QStringLiteral("nieznana (") + c.key + QLatin1Char(')'));
        // No workstation was given in these rows, so nobody is named as their owner.
        EXPECT_EQ(o.Kto, QString());
    }
    // Set before the key is built, so that the key and the Stanowisko field below speak of the
    // same workstation.
    InstallationIdHook = [] { return InstallationID(); };
    // Key and display name are both taken from the option's number, so the test does not repeat
    // texts that belong to the option table.
    const QString known = WorkstationOptionKey(OptionPath(127));
    TWierszOpcji k;
    k.Klucz = known;
    k.Bool = true;
    k.Stanowisko = own;
    const TOpisOpcji o = TqWox_dm::OpisOpcji(k);
    EXPECT_EQ(o.Opcja, OptionDisplayName(127));
    EXPECT_EQ(o.Kto, QStringLiteral("Ty"));
    EXPECT_EQ(o.Rodzaj, QStringLiteral("Twoje"));
    EXPECT_TRUE(TqWox_dm::OpcjaZnana(known));
    EXPECT_FALSE(TqWox_dm::OpcjaZnana(QStringLiteral("/x/Flaga")));
}

// A record that writes its real row.
TTestTowar* addTowar(TBazaX1& store, const QString& name)
{
    // The name is set before AddItem, because adding already writes a version; the first one in
    // the file then has its name. The store holds the record afterwards and the caller gets only a
    // pointer to work with.
    auto* t = new TTestTowar(0, nullptr);
    t->SetString(0, name);
    store.AddItem(t);
    return t;
}

// The flag tells a missing row from a row whose columns are null, which the map alone could not
// do: it returns an empty value for both.
struct DaneRow {
    QVariantMap values;
    bool found = false;
};

// Reads the table with a query of its own, past the record and its cached state, so tests see what
// was really stored. A query that fails also comes back as not found.
DaneRow rowOf(TqWox_dm& dm, const QString& guid)
{
    DaneRow row;
    QSqlQuery q(dm.Baza());
    q.prepare(QStringLiteral("SELECT * FROM dane WHERE [_guid]=?"));
    q.addBindValue(guid);
    if (q.exec() && q.next()) {
        row.found = true;
        for (int i = 0; i < q.record().count(); ++i)
            row.values[q.record().fieldName(i)] = q.value(i);
    }
    return row;
}

// Gives the version number held in the row, or 0 when there is no row, since an empty value
// converts to 0.
int rowWrites(TqWox_dm& dm, const QString& guid) { return rowOf(dm, guid).values.value(QStringLiteral("_wersja")).toInt(); }

// The row is compared with the record field by field, then through the store's own comparison, and
// last by a repeated write that has nothing to do.
TEST_F(DmTest, CommittingARecordWritesItsRow)
{
    TqWox_dm* dm = start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* g = addTowar(*store, QStringLiteral("Śruba"));
    // The change is made between Lock and Unlock, and the commit comes with Unlock. The row is
    // read only after that.
    g->Lock();
    g->SetString(1, QStringLiteral("x"));
    g->Unlock();
    DaneRow row = rowOf(*dm, g->sGUID());
    ASSERT_TRUE(row.found);
    EXPECT_EQ(row.values[QStringLiteral("_class")].toString(), QStringLiteral("TTestTowar"));
    EXPECT_EQ(row.values[QStringLiteral("_classID")].toInt(), TestTowarId);
    // The list is named by its store file without the extension: Towary.wox gives Towary.
    EXPECT_EQ(row.values[QStringLiteral("_id_listy")].toString(), QStringLiteral("Towary"));
    EXPECT_EQ(row.values[QStringLiteral("_wersja")].toInt(), g->Znacznik_Ver());
    // The size is that of the packed text as it stands in the column, not of the object it unpacks
    // to. Synchronisation compares the two and refuses a row where they differ, as
    // ABadNewerRowIsReportedAndLeavesTheRecord shows.
    EXPECT_EQ(row.values[QStringLiteral("_base64_size")].toInt(), row.values[QStringLiteral("_base64")].toString().size());
    EXPECT_EQ(row.values[QStringLiteral("_usuniety")].toInt(), 0);
    // This record has no amount and no client. The columns hold NULL, so a search by amount does
    // not meet it as zero.
    EXPECT_TRUE(row.values[QStringLiteral("_kwota")].isNull());
    EXPECT_TRUE(row.values[QStringLiteral("_klient_id")].isNull());

    // Committing again with nothing new runs no write.
    // The store administration compares the file with these rows.
    TWoxBazaInfo* info = store->GetBazaInfo();
    info->PorownajZSQL();
    EXPECT_EQ(info->WierszySQL, 1);
    EXPECT_EQ(info->Zgodnych, 1);

    const int ver = rowWrites(*dm, g->sGUID());
    // With 0 as its first argument the write is skipped when the row already holds this version,
    // and the false answer means "nothing to do", not a failure.
    EXPECT_FALSE(g->ZapiszDoSQL(0, true, false));
    EXPECT_EQ(rowWrites(*dm, g->sGUID()), ver);
    EXPECT_FALSE(g->NieaktualnyWgSQL());
}

// The cursor must come off after a failed write too, otherwise the user would be left with it. The
// calls are recorded in order, so a cursor that is only switched on shows as a list with one
// element.
TEST_F(DmTest, RowAndXmlWritesShowTheWaitCursorAndTakeItAway)
{
    start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* g = addTowar(*store, QStringLiteral("Śruba"));
    QList<bool> seen;
    // The replacement writes into a local list, so the previous hook has to be back before the
    // test ends.
    const auto saved = AppHooks.Hourglass;
    AppHooks.Hourglass = [&seen](bool on) { seen << on; };
    const QString blocked = folder + QStringLiteral("zajęty");
    QDir().mkpath(blocked);   // a folder where the file should be: the write fails
    // The write passes 2 as its first argument, which gives true although the row is current; the
    // call with 0 answers false in that state. The last argument decides about the cursor, and an
    // empty list means that it was not touched.
    const struct {
        const char* what;
        std::function<bool()> write;
        bool ok;
        QList<bool> cursor;
    } cases[] = {
        {"row with the cursor", [g] { return g->ZapiszDoSQL(2, true, true); }, true, {true, false}},
        {"row without the cursor", [g] { return g->ZapiszDoSQL(2, true, false); }, true, {}},
        {"xml", [&] { return g->ZapiszXML(folder + QStringLiteral("śruba.xml")); }, true, {true, false}},
        {"xml that fails", [&] { return g->ZapiszXML(blocked); }, false, {true, false}},
    };
    for (const auto& c : cases) {
        seen.clear();
        EXPECT_EQ(c.write(), c.ok) << c.what;
        EXPECT_EQ(seen, c.cursor) << c.what;
    }
    AppHooks.Hourglass = saved;
}

// The marker and the dump are read first with the row in place and then after it was deleted,
// because both must report its absence without an error.
TEST_F(DmTest, TheRowDescribesTheRecordsMarkerAndItsDump)
{
    TqWox_dm* dm = start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* g = addTowar(*store, QStringLiteral("Śruba"));
    g->SetString(1, QStringLiteral("x"));
    TZnacznik marker;
    g->GetZnacznik(marker);
    EXPECT_EQ(marker.Pominiety, 0);
    EXPECT_EQ(marker.GuidString(), g->sGUID());
    // The marker is packed: its fields go to the checks as values (+), not bound to references.
    EXPECT_EQ(+marker.ClassId, TestTowarId);
    EXPECT_EQ(+marker.Ver, g->Znacznik_Ver());
    // Both stamps are turned to text first, which drops the milliseconds, so the comparison is
    // exact to the second.
    EXPECT_EQ(IsoStampWiersza(marker.Stamp), IsoStampWiersza(g->Znacznik_Stamp()));
    EXPECT_FALSE(g->NeedsSync());

    const QStringList dump = g->OpisWierszaSQL().split(QStringLiteral("\r\n"));
    EXPECT_TRUE(dump.contains(QStringLiteral("_class:: TTestTowar"))) << dump.join(QLatin1Char('|'));
    EXPECT_TRUE(dump.contains(QStringLiteral("_guid:: ") + g->sGUID()));
    // The packed object appears as one line marked MEMO, so the dump stays readable.
    EXPECT_EQ(dump.filter(QStringLiteral("_base64:: MEMO ")).size(), 1);
    EXPECT_TRUE(dump.filter(QStringLiteral("_kwota")).isEmpty()) << "empty values add no line";

    QSqlQuery q(dm->Baza());
    q.prepare(QStringLiteral("DELETE FROM dane WHERE [_guid]=?"));
    q.addBindValue(g->sGUID());
    ASSERT_TRUE(q.exec());
    // The same variable is filled again, so the 0 left in Pominiety by the first reading has to be
    // overwritten.
    g->GetZnacznik(marker);
    EXPECT_EQ(marker.Pominiety, 1) << "no row: missing from SQL";
    EXPECT_EQ(g->OpisWierszaSQL(), QString());
}

// Follows one document through its life in the table: written with values that need adapting,
// removed from the store, and restored.
TEST_F(DmTest, RowTextsAreCutAndAmountsAndDatesKeepTheirValue)
{
    TqWox_dm* dm = start();
    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    // A record whose own row write is the real one.
    class TRowDok : public TTestDok {
    public:
        using TTestDok::TTestDok;
        bool ZapiszDoSQL(quint8 f, bool e, bool c) override { return TwoxCustomCommonObject::ZapiszDoSQL(f, e, c); }
    };
    // The object belongs to the store from AddItem until RemoveItem. After the removal the test
    // holds it alone, hence the delete at the end.
    auto* d = new TRowDok(0, nullptr);
    store->AddItem(d);
    d->Lock();
    // Both kinds of quotation mark are dropped from the number on its way to the row, and the rest
    // stays: the slash is part of how documents are numbered. The title of 300 letters is cut to
    // 255.
    d->SetNumer(QStringLiteral("FV/1'\"/2026"));
    d->SetTytul(QString(300, QLatin1Char('n')));
    d->SetKwota(Currency::fromUnits(-5000));
    d->SetData(QDateTimeToDateTime(QDateTime(QDate(2026, 6, 5), QTime(10, 30))));
    d->Unlock();
    DaneRow row = rowOf(*dm, d->sGUID());
    ASSERT_TRUE(row.found);
    EXPECT_EQ(row.values[QStringLiteral("_numer")].toString(), QStringLiteral("FV/1/2026"));
    EXPECT_EQ(row.values[QStringLiteral("_nazwa")].toString().size(), 255);
    // The amount goes through KwotaZSql, the reverse of the conversion used in writing, and a
    // negative value has to survive both.
    EXPECT_EQ(KwotaZSql(row.values[QStringLiteral("_kwota")]), Currency::fromUnits(-5000));
    EXPECT_EQ(row.values[QStringLiteral("_data")].toString(), QStringLiteral("2026-06-05 10:30:00"));

    d->Quiet = true;
    // Removal does not delete the row but marks it. Other workstations can then learn that the
    // record is gone, which a missing row would not tell them.
    store->RemoveItem(d);
    row = rowOf(*dm, d->sGUID());
    EXPECT_EQ(row.values[QStringLiteral("_usuniety")].toInt(), 1);
    EXPECT_EQ(row.values[QStringLiteral("_numer")].toString(), QStringLiteral("FV/1/2026")) << "a deleted row keeps its texts";
    // Restored: the row loses its deleted mark.
    d->SetUsuniety(false);
    // The version in the row is no longer the record's state once the mark is cleared, so even the
    // write with 0 goes through and answers true.
    EXPECT_TRUE(d->ZapiszDoSQL(0, true, false));
    EXPECT_EQ(rowOf(*dm, d->sGUID()).values[QStringLiteral("_usuniety")].toInt(), 0);
    delete d;
}

// Another workstation writes a newer version of the record into its row (its store file is
// elsewhere).
void wierszInnegoStanowiska(TTestTowar* mine)
{
    // The copy is made by writing the record to a stream and reading it back, so it keeps the GUID
    // and with it the row. It belongs to no store, so its change reaches the shared row while the
    // file of the original stays as it was.
    TwoxStream s;
    s.WriteObject(mine, true, 13);
    s.Seek(0);
    std::unique_ptr<T_WoxBaseObject> read = s.ReadObject(nullptr);
    auto* copy = dynamic_cast<TTestTowar*>(read.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->sGUID(), mine->sGUID());
    // The row's stamp text has whole seconds. A pause longer than one second gives the copy a
    // later stamp as well as a higher version.
    QThread::msleep(1100);
    copy->Lock();
    copy->SetString(1, QStringLiteral("v2"));
    copy->SetString(2, QStringLiteral("od innego"));
    copy->Unlock();
    // The true answer shows that this call writes the row and that Unlock had not done so already.
    // An ASSERT here leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(copy->ZapiszDoSQL(0, true, false));
}

// Follows the whole path: the record is current, a newer row appears, editing is refused,
// synchronisation replaces the object, and the replacement is current.
TEST_F(DmTest, ANewerRowFromAnotherWorkstationReplacesTheRecord)
{
    TqWox_dm* dm = start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* mine = addTowar(*store, QStringLiteral("Śruba"));
    mine->SetString(1, QStringLiteral("v1"));
    EXPECT_FALSE(mine->NieaktualnyWgSQL());

    wierszInnegoStanowiska(mine);
    EXPECT_TRUE(mine->NieaktualnyWgSQL()) << "the newer row marks the record out of date";
    StoreBoxes().clear();
    // For an outdated record the call shows the message and then aborts the caller's action. For a
    // current one it returns quietly, as the last check of this test expects.
    EXPECT_THROW(mine->PokazNieaktualny(QStringLiteral("Nie mogę edytować tego obiektu.")), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Obiekt jest nieaktualny i wymaga synchronizacji z SQL.")));
    const int recordsBefore = RecordsInFile(QStringLiteral("Towary.wox"));
    TSynchronizujMnie result;
    SynchronizujZSQL(mine, result);
    EXPECT_EQ(result.Bledy, 0) << result.Komunikat;
    ASSERT_TRUE(result.Zmieniony);
    // Synchronisation builds a new object and does not change the old one in place. Pointers to
    // the old object still work but lead to an outdated record, so a caller must go on with
    // NowyObiekt.
    auto* fresh = dynamic_cast<TTestTowar*>(result.NowyObiekt);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetString(2), QStringLiteral("od innego"));
    EXPECT_EQ(store->GetItem(0), fresh) << "the new version takes the old one's place";
    EXPECT_TRUE(mine->GetNieaktualny());
    // The new version is appended to the store file and the earlier ones stay in it, so the file
    // grows by exactly one record.
    EXPECT_EQ(RecordsInFile(QStringLiteral("Towary.wox")), recordsBefore + 1);

    TSynchronizujMnie again;
    SynchronizujZSQL(fresh, again);
    EXPECT_TRUE(again.Aktualny);
    EXPECT_EQ(again.Komunikat, QString());
    // SynchronizujZSQL leaves the text empty for a current record; the record's own Synchronizuj
    // adds the closing sentence meant for the user.
    fresh->Synchronizuj(again);
    EXPECT_TRUE(again.Komunikat.startsWith(QStringLiteral("Synchronizacja została zakończona. Obiekt jest aktualny")));
    EXPECT_NO_THROW(fresh->PokazNieaktualny(QString()));
    (void)dm;
}

// The file refuses the newer version: the store keeps the record it had, the file is as it
// was, the failure is told, and a later synchronisation brings the version in.
TEST_F(DmTest, ANewerRowTheFileRefusesLeavesTheStoreAndTheFile)
{
    start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* mine = addTowar(*store, QStringLiteral("Śruba"));
    mine->SetString(1, QStringLiteral("v1"));
    wierszInnegoStanowiska(mine);
    // Taken after the other workstation's write, which touches only the row, and just before the
    // attempt that will fail.
    const QByteArray before = ReadFileBytes(folder + QStringLiteral("Towary.wox"));
    TSynchronizujMnie result;
    {
        // Writes are refused for as long as this object lives. The scope ends before the second
        // attempt, so that one can succeed, and the counter proves that the refusal happened in
        // the file and not earlier.
        AwariaZapisu awaria;
        StoreBoxes().clear();
        SynchronizujZSQL(mine, result);
        EXPECT_EQ(awaria.odmowy(), 1);
    }
    EXPECT_EQ(result.Bledy, 1);
    EXPECT_TRUE(result.Komunikat.contains(QStringLiteral("Nie udało się zapisać nowej wersji w pliku bazy."))) << result.Komunikat;
    // Nothing may be half done: no new object is offered, and the old one keeps its place, its
    // fields and its standing. The exchange in the store therefore depends on the write to the
    // file succeeding.
    EXPECT_FALSE(result.Zmieniony);
    EXPECT_EQ(result.NowyObiekt, nullptr);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Ostatnia zmiana nie została zapisana!")));
    ASSERT_EQ(store->Count(), 1);
    EXPECT_EQ(store->GetItem(0), mine) << "the record keeps its place";
    EXPECT_FALSE(mine->GetNieaktualny());
    EXPECT_EQ(mine->GetString(2), QString());
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("Towary.wox")), before);
    // The failed attempt must not mark the row as dealt with, or the newer version would not be
    // fetched again.
    EXPECT_TRUE(mine->NieaktualnyWgSQL()) << "still to be synchronised";

    TSynchronizujMnie again;
    SynchronizujZSQL(mine, again);
    EXPECT_EQ(again.Bledy, 0) << again.Komunikat;
    auto* fresh = dynamic_cast<TTestTowar*>(again.NowyObiekt);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(store->GetItem(0), fresh);
    EXPECT_EQ(fresh->GetString(2), QStringLiteral("od innego"));
}

// A record whose first version the file refused gets no row: a row never describes a version
// the store file does not hold. Its next saved change writes both.
TEST_F(DmTest, AnAddTheFileRefusesWritesNoRow)
{
    // The first record is added while the file still accepts writes, so the store file exists and
    // the refusal concerns the second record alone.
    TqWox_dm* dm = start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    addTowar(*store, QStringLiteral("Śruba"));
    TTestTowar* g = nullptr;
    {
        AwariaZapisu awaria;
        g = addTowar(*store, QStringLiteral("Nakrętka"));
        EXPECT_EQ(awaria.odmowy(), 1);
    }
    EXPECT_FALSE(g->OstatniZapisUdany());
    EXPECT_FALSE(rowOf(*dm, g->sGUID()).found);
    // The next change finds the file working. The record was kept in memory with its GUID, so one
    // commit brings in both the file record and the row.
    g->SetString(1, QStringLiteral("M8"));
    EXPECT_TRUE(g->OstatniZapisUdany());
    EXPECT_TRUE(rowOf(*dm, g->sGUID()).found);
}

// Each case makes the row newer than the record but spoils its content. The refusal has to come
// before the store or its file is touched, and the message has to say which check failed.
TEST_F(DmTest, ABadNewerRowIsReportedAndLeavesTheRecord)
{
    TqWox_dm* dm = start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* mine = addTowar(*store, QStringLiteral("Śruba"));
    mine->SetString(1, QStringLiteral("v1"));
    // The payload of an object that is no record.
    QString foreign;
    {
        // Packed by the same steps as a real row, so it unpacks without trouble and is turned down
        // only for what it contains.
        TStoreRekord other;
        other.SetNumer(QStringLiteral("obcy"));
        TwoxStream record;
        record.WriteObject(&other, true, 13);
        record.Seek(0);
        TwoxStream packed;
        ASSERT_TRUE(CompressStream(record, packed));
        foreign = QString::fromLatin1(packed.Data());
    }
    // The first two cases keep this good payload and falsify only the size, which shows that the
    // size is checked on its own.
    const QString own = rowOf(*dm, mine->sGUID()).values.value(QStringLiteral("_base64")).toString();
    struct Case {
        const char* name;
        QString payload;
        qint64 size;
        QString problem;
    } cases[] = {
        {"size above the text", own, own.size() + 10,
         QStringLiteral("Nieprawidłowy rozmiar odczytanych danych SQL. Oczekiwano %1 - odczytano %2").arg(own.size() + 10).arg(own.size())},
        {"size zero", own, 0, QStringLiteral("Nieprawidłowy rozmiar zapisany w bazie! (0)")},
        {"not a record", foreign, foreign.size(), QStringLiteral("Obiekt w SQL jest nieprawidłowy!")},
    };
    const int records = RecordsInFile(QStringLiteral("Towary.wox"));
    for (const Case& c : cases) {
        QSqlQuery q(dm->Baza());
        q.prepare(QStringLiteral("UPDATE dane SET [_base64]=?, [_base64_size]=?, [_wersja]=? WHERE [_guid]=?"));
        q.addBindValue(c.payload);
        q.addBindValue(c.size);
        // A version above the record's own makes synchronisation read the payload at all. The
        // record's version does not move between the cases, because none of them succeeds.
        q.addBindValue(mine->Znacznik_Ver() + 5);
        q.addBindValue(mine->sGUID());
        ASSERT_TRUE(q.exec());
        TSynchronizujMnie result;
        SynchronizujZSQL(mine, result);
        EXPECT_EQ(result.Bledy, 1) << c.name;
        EXPECT_EQ(result.Komunikat, c.problem) << c.name;
        EXPECT_FALSE(result.Zmieniony) << c.name;
        EXPECT_EQ(store->GetItem(0), mine) << c.name;
        EXPECT_EQ(RecordsInFile(QStringLiteral("Towary.wox")), records) << c.name;
    }
}

TEST_F(DmTest, AMissingRowIsWrittenWhenTheRecordIsAskedIfItIsCurrent)
{
    TqWox_dm* dm = start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* g = addTowar(*store, QStringLiteral("Śruba"));
    g->SetString(1, QStringLiteral("x"));
    QSqlQuery q(dm->Baza());
    q.prepare(QStringLiteral("DELETE FROM dane WHERE [_guid]=?"));
    q.addBindValue(g->sGUID());
    ASSERT_TRUE(q.exec());
    // The question has a side effect: with no row to compare with, the record counts as current
    // and writes its row, so the next question finds one.
    EXPECT_FALSE(g->NieaktualnyWgSQL());
    EXPECT_TRUE(rowOf(*dm, g->sGUID()).found);
}

// A row that is missing (a save made while SQL was away) or older than the record is written
// again by the record's synchronisation; a current row is left alone.
TEST_F(DmTest, SynchronisingWritesAMissingOrOlderRowOfTheRecord)
{
    // Here the record is ahead of the table, so the data goes from the record to the row, the
    // opposite of ANewerRowFromAnotherWorkstationReplacesTheRecord.
    TqWox_dm* dm = start();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* g = addTowar(*store, QStringLiteral("Śruba"));
    g->SetString(1, QStringLiteral("v1"));
    const int records = RecordsInFile(QStringLiteral("Towary.wox"));
    // Both statements take the GUID as their only parameter, which lets one loop run them. The
    // older row also gets a changed number, so it differs from the record in more than its
    // version.
    struct Case {
        const char* name;
        QString statement;
        QString line;
    } cases[] = {
        {"missing row", QStringLiteral("DELETE FROM dane WHERE [_guid]=?"), QStringLiteral("Zapisałem brakujący wiersz obiektu w tabeli SQL.")},
        {"older row", QStringLiteral("UPDATE dane SET [_wersja]=[_wersja]-1, [_numer]='stary' WHERE [_guid]=?"),
         QStringLiteral("Zaktualizowałem wiersz obiektu w tabeli SQL.")},
    };
    for (const Case& c : cases) {
        QSqlQuery q(dm->Baza());
        q.prepare(c.statement);
        q.addBindValue(g->sGUID());
        ASSERT_TRUE(q.exec()) << c.name;
        TSynchronizujMnie result;
        g->Synchronizuj(result);
        // The result tells that work was needed and done: Aktualny describes the state found at
        // the start and Zmieniony the write. NowyObiekt stays null because the record itself was
        // not replaced.
        EXPECT_FALSE(result.Aktualny) << c.name;
        EXPECT_TRUE(result.Zmieniony) << c.name;
        EXPECT_EQ(result.Bledy, 0) << c.name << " " << result.Komunikat.toStdString();
        EXPECT_EQ(result.NowyObiekt, nullptr) << c.name;
        EXPECT_TRUE(result.Komunikat.contains(c.line)) << c.name << " " << result.Komunikat.toStdString();
        const DaneRow row = rowOf(*dm, g->sGUID());
        ASSERT_TRUE(row.found) << c.name;
        EXPECT_EQ(row.values[QStringLiteral("_wersja")].toInt(), g->Znacznik_Ver()) << c.name;
        EXPECT_EQ(store->GetItem(0), g) << c.name;
        EXPECT_EQ(RecordsInFile(QStringLiteral("Towary.wox")), records) << c.name << ": the store file is not touched";
    }
    // The row written by the last case is current now, so a further synchronisation changes
    // nothing.
    TSynchronizujMnie again;
    SynchronizujZSQL(g, again);
    EXPECT_TRUE(again.Aktualny);
    EXPECT_FALSE(again.Zmieniony);
}

TEST_F(DmTest, WithSqlClosedTheStoreStillTakesEveryCommit)
{
    TqWox_dm* dm = start();
    // The module stays in place and only its connection is closed, so commits still go to it and
    // are told that SQL is not active.
    dm->Rozlacz();
    StoreBoxes().clear();
    auto store = NewStore(QStringLiteral("Towary.wox"));
    auto* g = addTowar(*store, QStringLiteral("Śruba"));
    // Counted after the add, so the difference of one belongs to the single change that follows.
    // The store file does not wait for SQL; the row can be made up later by synchronisation.
    const int before = RecordsInFile(QStringLiteral("Towary.wox"));
    g->SetString(1, QStringLiteral("x"));
    EXPECT_EQ(RecordsInFile(QStringLiteral("Towary.wox")), before + 1);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Baza SQL nie jest aktywna.")));
}

// Writes a script standing in for woxdbfix that records its arguments.
QString standInTool(const QString& folder)
{
    // The script appends each argument on a line of its own and ends with "koniec". A reader that
    // waits for this word knows that the list is complete. Without the execute permission set
    // below it could not be started.
    const QString path = folder + QStringLiteral("woxdbfix");
    WriteFileBytes(path, QByteArray("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"") + QFile::encodeName(folder) +
                             QByteArray("argumenty\"; done\necho koniec >> \"") + QFile::encodeName(folder) + QByteArray("argumenty\"\n"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

TEST_F(DmTest, AFileThatCannotBeRepairedIsHandedToWoxdbfixAndTheProgramEnds)
{
    // The first sixteen bytes are the header of an SQLite file and the rest is filler. The file
    // passes for a database at first sight, but there is nothing in it to recover.
    QByteArray junk("SQLite format 3");
    junk.append('\0');
    junk.append(QByteArray(4096, '\x5A'));
    WriteFileBytes(dbPath(), junk);
    DmHooks.SciezkaWoxdbfix = [this] { return standInTool(folder); };
    bool quit = false;
    QuitApplicationHook = [&] { quit = true; };
    // The first answer closes the connection-string note, the second accepts the repair.
    StoreBoxes().answer({true, true});
    TqWox_dm dm;
    TSprawdzenie result;
    // The abort comes after the tool was started and the request to quit was made, so the caller
    // does not go on with a database that is being repaired.
    EXPECT_THROW(SprawdzBaze(dm, result), EAbort);
    QuitApplicationHook = nullptr;
    EXPECT_TRUE(quit);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Próba naprawy nie powiodła się."))) << ShownTexts();
    QElapsedTimer t;
    t.start();
    // The tool is a separate process and may still be writing when the exception arrives. The loop
    // looks every 20 ms and gives up after ten seconds, so a tool that did not start fails the
    // comparison instead of hanging the test.
    while (!ReadFileBytes(folder + QStringLiteral("argumenty")).contains("koniec") && t.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(folder + QStringLiteral("argumenty"))), dbPath() + QStringLiteral("\nkoniec\n"))
        << "the database file is the tool's only argument";
    EXPECT_TRUE(QFile::exists(dbPath())) << "the damaged file stays for the tool";
    EXPECT_FALSE(dm.SQLGotowy());
}

// Writes settings rows, then overwrites the pages of the index on their keys: the file opens
// but fails its check.
void damageOpcjeIndex(const QString& dbPath)
{
    // Each ASSERT here leaves only the helper, so a test that calls it may still run against an
    // undamaged file and then fails on the missing repair message.
    TqWox_dm* dm = qWox_dm();
    ASSERT_TRUE(dm && dm->SQLGotowy());
    for (int i = 0; i < 200; ++i) {
        TWierszOpcji w;
        w.Klucz = QStringLiteral("/x/s:opcja%1").arg(i);
        w.String = QString(50, QLatin1Char('a' + i % 26));
        ASSERT_TRUE(dm->ZapiszOpcje(w));
    }
    int page = 0, pageSize = 0;
    {
        QSqlQuery q(dm->Baza());
        // sqlite_master gives the number of the page where the index begins. It is asked for in
        // the live file because the number depends on how the tables were created.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'i_opcje__xml_path'")) && q.next());
        page = q.value(0).toInt();
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        pageSize = q.value(0).toInt();
    }
    // The connection has to be gone before the file is changed underneath it, so that the next
    // start reads the damaged bytes from the disk.
    ZwolnijWox_dm();
    QFile f(dbPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1. With a page size of 4096 and page 5 the write starts at 4 * 4096
    // + 8 = 16392 and is 4088 bytes long, so it ends exactly with the page. The neighbouring pages
    // and the first eight bytes of this one stay as they were.
    f.seek(qint64(page - 1) * pageSize + 8);
    f.write(QByteArray(pageSize - 8, '\x11'));
}

TEST_F(DmTest, ADamagedIndexIsRepairedAndTheDatabaseReopened)
{
    damageOpcjeIndex(dbPath());
    StoreBoxes().clear();
    StoreBoxes().answer({true});
    TqWox_dm* again = nullptr;
    // An exception is turned into a failure that shows the messages; otherwise the test would end
    // without telling how far the repair got.
    try {
        again = qWox_dm();
    } catch (const Exception&) {
        ADD_FAILURE() << ShownTexts().toStdString();
    }
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Udało się naprawić bazę danych"))) << ShownTexts();
    EXPECT_TRUE(again->SQLGotowy()) << "the repaired file is opened again";
    TWierszOpcji read;
    // The damage was in the index and the rows are kept in the table, so a setting written before
    // it must still be found by its key.
    EXPECT_TRUE(again->CzytajOpcje(QStringLiteral("/x/s:opcja7"), read));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    // The damaged file is kept under a new name, and the working copy has taken the database's
    // name, so no .naprawiona file is left.
    EXPECT_EQ(files.filter(QStringLiteral(".bledna")).size(), 1);
    EXPECT_EQ(files.filter(QStringLiteral(".naprawiona")).size(), 0);
}

TEST_F(DmTest, AFailedRenameDuringRepairIsReportedAndKeepsTheDatabase)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The name of the set-aside file contains the date and time to the minute. With a fixed clock
    // the test can work it out beforehand: 5 June 2026, 10:30 gives 050620261030.
    platform::Clock::setFixed(now);
    damageOpcjeIndex(dbPath());
    const QByteArray damaged = ReadFileBytes(dbPath());
    // The name the damaged file would be moved to is taken.
    const QString broken = dbPath() + QLatin1Char('.') + now.toString(QStringLiteral("ddMMyyyyhhmm")) + QStringLiteral(".bledna");
    // An existing file of that name makes the renaming fail at the first step, when the repaired
    // copy is ready but the original has not moved.
    WriteFileBytes(broken, "zajęte");
    StoreBoxes().clear();
    StoreBoxes().answer({true});
    TqWox_dm* dm = qWox_dm();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("nie udało się zmienić nazwy pliku"))) << ShownTexts();
    EXPECT_FALSE(ShownTexts().contains(QStringLiteral("Udało się naprawić")));
    EXPECT_FALSE(dm->SQLGotowy());
    // A failed exchange must leave the original under its own name, must not overwrite the file
    // that holds the other name, and must remove the repaired copy.
    EXPECT_EQ(ReadFileBytes(dbPath()), damaged) << "the database stays where it was";
    EXPECT_EQ(ReadFileBytes(broken), QByteArray("zajęte"));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.naprawiona")}, QDir::Files).isEmpty());
}

TEST_F(DmTest, NoRepairWhileAnotherWorkstationHoldsTheDatabase)
{
    // The first start makes a sound database, so the lock held below is the only obstacle for the
    // second one.
    start();
    ZwolnijWox_dm();
    // Another workstation in the middle of a write.
    TPolaczenieSQL other(dbPath());
    QSqlQuery hold(other.Baza());
    // An exclusive transaction keeps other connections from reading or writing. The start fails as
    // it might with a damaged file, though nothing is wrong with the data.
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    // The deletion makes the transaction a writing one with a journal beside the database. Moving
    // either file away now would take from the holder the means to undo its work.
    ASSERT_TRUE(hold.exec(QStringLiteral("DELETE FROM opcje")));
    const QByteArray before = ReadFileBytes(dbPath());
    StoreBoxes().clear();
    // The repair is accepted here, so the refusal comes from the program's own check and not from
    // the user's answer.
    StoreBoxes().answer({true});
    TqWox_dm* dm = qWox_dm();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nie mogę naprawić bazy danych, jest używana na innym stanowisku."))) << ShownTexts();
    EXPECT_FALSE(dm->SQLGotowy());
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("woxvelto.db*")}, QDir::Files),
              (QStringList{QStringLiteral("woxvelto.db"), QStringLiteral("woxvelto.db-journal")}))
        << "nothing renamed, the holder's journal kept";
    hold.exec(QStringLiteral("ROLLBACK"));
    // After the rollback the bytes are those read before the attempt, so neither the holder nor
    // the refused repair left a trace.
    EXPECT_EQ(ReadFileBytes(dbPath()), before);
}

TEST_F(DmTest, WithoutTheRepairToolTheProgramStillEnds)
{
    WriteFileBytes(dbPath(), QByteArray("to nie jest baza danych, tylko tekst"));
    // The hook gives a path with no file behind it, so the hand-over fails when the tool is to be
    // started.
    DmHooks.SciezkaWoxdbfix = [this]() -> QString { return folder + QStringLiteral("brak/woxdbfix"); };
    bool quit = false;
    QuitApplicationHook = [&] { quit = true; };
    StoreBoxes().answer({true, true});
    TqWox_dm dm;
    TSprawdzenie result;
    // The ending is the same as with the tool present, exception and request to quit alike; only
    // the message differs.
    EXPECT_THROW(SprawdzBaze(dm, result), EAbort);
    QuitApplicationHook = nullptr;
    EXPECT_TRUE(quit);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Narzędzia ADO nie są dostępne. Skontaktuj się z naszą pomocą techniczną.")))
        << ShownTexts();
}

TEST_F(DmTest, AnErrorThatDoesNotNameTheFileOffersNoRepair)
{
    start();
    ZwolnijWox_dm();
    const QByteArray before = ReadFileBytes(dbPath());
    // The database is sound and the path is right, but the provider is not the QSQLITE that the
    // program writes itself. The error therefore does not concern the file, and offering to repair
    // it would put good data at risk.
    WriteFileBytes(folder + QStringLiteral("connection-string"),
                   (QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dbPath() + QLatin1Char(';')).toUtf8());
    StoreBoxes().clear();
    TqWox_dm* dm = qWox_dm();
    ASSERT_NE(dm, nullptr);
    EXPECT_FALSE(dm->SQLGotowy());
    EXPECT_FALSE(ShownTexts().contains(QStringLiteral("Czy chcesz naprawić bazę danych?"))) << ShownTexts();
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Połączenie z tą bazą danych nie jest możliwe.")));
    EXPECT_EQ(ReadFileBytes(dbPath()), before);
}

TEST_F(DmTest, ADeclinedRepairLeavesTheProgramWithoutSql)
{
    WriteFileBytes(dbPath(), QByteArray("to nie jest baza danych, tylko tekst"));
    StoreBoxes().answer({false});
    TqWox_dm dm;
    TSprawdzenie result;
    SprawdzBaze(dm, result);
    // Declining is a valid choice: the check ends with Ok true and the program runs on without
    // SQL. A missing database file named in connection-string gives false instead.
    EXPECT_TRUE(result.Ok);
    EXPECT_FALSE(dm.SQLGotowy());
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Połączenie z tą bazą danych nie jest możliwe.")));
}

TEST_F(DmTest, ConnectingIndexingAndTheSafetyCopyShowTheHourglass)
{
    KlepsydraProba proba;
    // Starts as true, so the expectation below also fails when the hook is not called at all.
    bool onAfterConnect = true;
    DmHooks.PoPolaczeniu = [&] { onAfterConnect = proba.on; };
    TqWox_dm* dm = start();
    EXPECT_TRUE(proba.seen.contains(true)) << "connecting and adjusting the tables";
    EXPECT_FALSE(proba.on);
    EXPECT_FALSE(onAfterConnect) << "gone once the tables stand";
    // Emptied before each further step, so the on and off pair belongs to that step alone.
    proba.seen.clear();
    dm->UtworzIndeksy(false);
    EXPECT_EQ(proba.seen, (QList<bool>{true, false})) << "the indexes";
    proba.seen.clear();
    dm->ZamknijSesje();
    EXPECT_EQ(proba.seen, (QList<bool>{true, false})) << "the safety copy";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Kopia woxvelto.db")));
    // The hook refers to the local probe and flag and is taken away before they go out of scope.
    DmHooks.PoPolaczeniu = nullptr;
}

TEST_F(DmTest, SafetyCopyOncePerDay)
{
    TqWox_dm* dm = start();
    TWierszOpcji w;
    w.Klucz = QStringLiteral("/x/s:a");
    w.String = QStringLiteral("b");
    dm->ZapiszOpcje(w);
    dm->ZamknijSesje();
    const QString copy = folder + QStringLiteral("Kopia woxvelto.db");
    ASSERT_TRUE(QFile::exists(copy));
    {
        // Opens the copy as a database and reads a setting from it; the mere presence of the file
        // would not show that its content is complete.
        TPolaczenieSQL c(copy, true);
        QSqlQuery q(c.Baza());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT [_string] FROM opcje")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("b")) << "the copy is a whole database";
    }
    const QDateTime first = QFileInfo(copy).lastModified();
    // More than a second, so that a repeated copy would get a different time even where file times
    // are kept in whole seconds.
    QThread::msleep(1100);
    dm->ZamknijSesje();
    EXPECT_EQ(QFileInfo(copy).lastModified(), first) << "a second end on the same day copies nothing";
}

TEST_F(DmTest, BackupSchedule)
{
    // The database is not opened here; the schedule is asked of a module on which start() was not
    // called.
    TqWox_dm dm;
    const QString backups = testenv::makeDir(QStringLiteral("kopie")) + QLatin1Char('/');
    DmHooks.FolderKopii1 = [backups] { return backups; };
    // Captured by reference, so changing the variable later changes what the module is told.
    int interval = 7;
    DmHooks.InterwalKopii = [&] { return interval; };
    // The whole part of a TDateTime is the day, so adding 7 gives the same midnight a week later.
    const TDateTime today = std::floor(Now());
    EXPECT_TRUE(dm.DzisKopiaZapasowa()) << "never backed up: due";
    dm.SetOstatniaKopiaZapasowa(today);
    EXPECT_EQ(dm.NastepnaKopiaZapasowa(), today + 7);
    EXPECT_FALSE(dm.DzisKopiaZapasowa());
    interval = 0;
    // Setting 0 clears the planned date, and the next one is counted anew from the last backup. An
    // interval of 0 is treated as one day, so a backup of today gives tomorrow.
    dm.SetNastepnaKopiaZapasowa(0);
    EXPECT_EQ(dm.NastepnaKopiaZapasowa(), today + 1);
    // The last backup is ten days old and the planned day was yesterday: a date that has passed
    // unused is still due.
    dm.SetOstatniaKopiaZapasowa(today - 10);
    dm.SetNastepnaKopiaZapasowa(today - 1);
    EXPECT_TRUE(dm.DzisKopiaZapasowa());
    // any of the day's archives means today's backup was made
    QString base = dm.NazwaPlikuKopiiZap();
    // Cuts off ".zip", so that the suffixes of the day's other archives can be put before the
    // extension.
    base.chop(4);
    // Each archive is tried alone and removed again. Were one left behind, the next round would
    // find the backup done before writing its own file.
    for (const QString& part : {QStringLiteral("_SQL"), QStringLiteral("_foldery"), QString()}) {
        EXPECT_TRUE(dm.DzisKopiaZapasowa()) << "no archive of today yet, before " << part;
        WriteFileBytes(base + part + QStringLiteral(".zip"), "zip");
        EXPECT_FALSE(dm.DzisKopiaZapasowa()) << "today's archive exists: " << part;
        QFile::remove(base + part + QStringLiteral(".zip"));
    }

    // Spaces and the slash are dropped from the identity's name and the dots stay. The slash in
    // particular would otherwise be read as a folder in the path.
    StoreServices().NazwaTozsamosci = [] { return QStringLiteral("Firma ABC/2024 Sp. z o.o."); };
    EXPECT_EQ(dm.NazwaPlikuKopiiZap(), backups + QStringLiteral("woxKopia_FirmaABC2024Sp.zo.o._") +
                                           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip"));
}

TEST_F(DmTest, ClockTurnedBackIsReported)
{
    start();
    StoreBoxes().clear();
    // The two values lie on both sides of an hour: a file 59 minutes ahead of the clock is
    // tolerated, one 61 minutes ahead is reported.
    struct Case {
        int minutes;
        bool warned;
    } cases[] = {{59, false}, {61, true}};
    for (const Case& c : cases) {
        StoreBoxes().clear();
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A database modified in the future is the sign that the clock went back, so the file's
        // time is moved instead of the clock. Qt can set it only on an open file.
        f.setFileTime(QDateTime::currentDateTime().addSecs(c.minutes * 60), QFileDevice::FileModificationTime);
        f.close();
        SprawdzZegar();
        EXPECT_EQ(ShownTexts().contains(QStringLiteral("zegar w Twoim komputerze został cofnięty")), c.warned) << c.minutes;
    }
}

} // namespace

namespace {

// A row's stamp text is the stamp's wall-clock date and time: the date alone at midnight, the
// seconds without their milliseconds, a fraction that rounds to a whole day on the next day.
TEST(IsoStampWierszaTest, WallClockTextOfTheStamp)
{
    // Day 0 is 30 December 1899. For -1.25 the whole part goes one day back and the fraction still
    // counts forward from midnight, which gives 06:00 on the 29th. The stamp 0.4 ms before
    // midnight rounds to a full day and moves to the 16th with no time shown, while 23:59:59.999
    // only loses its milliseconds. Zero and a number beyond the calendar give no text.
    const struct {
        TDateTime stamp;
        QString tekst;
    } przypadki[] = {
        {0, QString()},
        {EncodeDateTime(2026, 6, 15), QStringLiteral("2026-06-15")},
        {EncodeDateTime(2026, 6, 15, 13, 5, 9), QStringLiteral("2026-06-15T13:05:09")},
        {EncodeDateTime(2026, 12, 31, 23, 59, 59, 999), QStringLiteral("2026-12-31T23:59:59")},
        {EncodeDateTime(2026, 6, 15) + (86400000.0 - 0.4) / 86400000.0, QStringLiteral("2026-06-16")},
        {-1.25, QStringLiteral("1899-12-29T06:00:00")},
        {1e9, QString()},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(IsoStampWiersza(p.stamp), p.tekst) << p.stamp;
}

// The same text as the stamp's local date and time gives, every quarter hour of a year (the hour
// a clock change skips has no local time to compare with).
TEST(IsoStampWierszaTest, SameAsTheLocalDateTimeThroughTheYear)
{
    // Starting at 00:07:30 and moving by 1/96 of a day keeps the stamps off midnight: 00:07:30,
    // 00:22:30, 00:37:30. At midnight the text would be the date alone and would not match the
    // format used for comparison.
    const TDateTime poczatek = EncodeDateTime(2026, 1, 1, 0, 7, 30);
    for (int kwadrans = 0; kwadrans < 365 * 96; ++kwadrans) {
        const TDateTime stamp = poczatek + kwadrans / 96.0;
        const QDateTime lokalny = DateTimeToQDateTime(stamp);
        // The clock time is computed from the fraction of the stamp without any time zone:
        // 00:07:30 is 450000 ms of the day. Rounding removes the small error that adding fractions
        // of a day leaves behind.
        const QTime zegar = QTime::fromMSecsSinceStartOfDay(int(std::llround((stamp - std::trunc(stamp)) * 86400000.0)));
        // A difference means that the conversion to local time moved a stamp out of the hour that
        // a clock change skips. In a zone without such changes nothing is passed over here.
        if (lokalny.time() != zegar)
            continue;
        ASSERT_EQ(IsoStampWiersza(stamp), lokalny.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))) << kwadrans;
    }
}

} // namespace
