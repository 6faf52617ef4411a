// The separate goods database files of an identity: creating, opening, indexes, rows and the
// information text.
#include "StoreFixtures.h"

#include "core/Ustawienia.h"
#include "platform/Clock.h"
#include "store/defBaza.h"

#include <QFile>
#include <QSqlQuery>

namespace {

// Each test drives the one shared TdBaza::Modul(), so the fixture connects it to its own members
// before the test and disconnects it afterwards. The tests then create a file in the fixture's
// folder and judge the module by its rows, its indexes, the boxes shown and these two state texts.
// plikStan keeps every message in order, while zbiorStan keeps only the latest.
class DbPlikTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // A fixed id makes the Stanowisko column and the information text predictable.
        InstallationIdHook = [] { return QStringLiteral("STAN-01"); };
        // Both callbacks capture this, so they must be taken off the module before the fixture is
        // destroyed.
        TdBaza::Modul().UstawEtykiety([this](const QString& t) { plikStan << t; }, [this](const QString& t) { zbiorStan = t; });
    }
    void TearDown() override
    {
        // The module outlives the test. The empty path goes in while the labels are still set, so
        // a state text reported by this call lands in live members.
        TdBaza::Modul().Otworz(QString());
        TdBaza::Modul().UstawEtykiety(nullptr, nullptr);
        InstallationIdHook = nullptr;
        StoreTest::TearDown();
    }
    QString path(const QString& name) const { return folder + name; }
    QStringList plikStan;
    QString zbiorStan;
};

TEST_F(DbPlikTest, NewFileHoldsItsDescriptiveRowAndIndexes)
{
    TdBaza& b = TdBaza::Modul();
    // Success also leaves the new file as the module's current one, which the calls below rely on.
    ASSERT_TRUE(b.NowaBaza(path(QStringLiteral("baza_test.wox.db")), QStringLiteral("Magazyn"), QStringLiteral("123456785"),
                           QStringLiteral("5261040828"), QStringLiteral("Firma Test"), QStringLiteral("opis")));
    EXPECT_EQ(b.NazwaPliku(), path(QStringLiteral("baza_test.wox.db")));
    const auto rows = b.WierszeBazy();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Firma, QStringLiteral("Firma Test"));
    EXPECT_EQ(rows[0].Stanowisko, QStringLiteral("STAN-01"));
    EXPECT_EQ(rows[0].Wersja, 1);
    EXPECT_TRUE(IsGUIDText(rows[0].Guid)) << rows[0].Guid;
    EXPECT_TRUE(rows[0].Operator.contains(QLatin1Char('@')));
    const QStringList idx = IndeksyTabeli(b.Polaczenie(), QStringLiteral("towary"));
    for (const char* name : {"i_towary__guid", "i_towary__ean", "i_towary__usluga", "i_towary__nazwa"})
        EXPECT_TRUE(idx.contains(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(IndeksyTabeli(b.Polaczenie(), QStringLiteral("baza")).contains(QStringLiteral("i_baza__guid")));
    EXPECT_TRUE(plikStan.contains(QStringLiteral("SQL połączony")));
    // The order matters here: the refresh message has to be the last one, and it names the file
    // without its folder and without ".wox.db".
    EXPECT_TRUE(plikStan.last().startsWith(QStringLiteral("Odświeżyłem baza_test ·"))) << plikStan.last();

    const QString info = b.Informacje(true);
    // Only fixed fragments are compared, because the free disk space differs from run to run.
    for (const char* part : {"Nazwa: Magazyn", "Nazwa firmy: Firma Test", "NIP: 5261040828", "Metryczka: 1", "stanowisko: STAN-01",
                             "wolne miejsce na tym dysku:"})
        EXPECT_TRUE(info.contains(QString::fromUtf8(part))) << part << "\n" << info;
    EXPECT_EQ(b.ListaPlikow(), QStringList{path(QStringLiteral("baza_test.wox.db"))});
}

TEST_F(DbPlikTest, RebuildingTheIndexesShowsTheHourglassAfterTheQuestion)
{
    TdBaza& b = TdBaza::Modul();
    ASSERT_TRUE(b.NowaBaza(path(QStringLiteral("baza_kl.wox.db")), QStringLiteral("Magazyn"), QStringLiteral("123456785"),
                           QStringLiteral("5261040828"), QStringLiteral("Firma Test"), QStringLiteral("opis")));
    KlepsydraProba proba;
    // With true no answer is queued beforehand; the call with false further down asks first and
    // needs one.
    b.UtworzIndeksyPliku(true);
    EXPECT_EQ(proba.seen, (QList<bool>{true, false}));
    EXPECT_TRUE(IndeksyTabeli(b.Polaczenie(), QStringLiteral("towary")).contains(QStringLiteral("i_towary__nazwa")));
    proba.seen.clear();
    StoreBoxes().clear();
    StoreBoxes().answer({true});
    // Tells the outcomes apart: -1 means the hourglass never came on, 0 that it came on before the
    // question, 1 that the question was already shown.
    qsizetype boxesBeforeHourglass = -1;
    AppHooks.Hourglass = [&](bool on) {
        proba.seen << on;
        if (on)
            boxesBeforeHourglass = StoreBoxes().shown.size();
    };
    b.UtworzIndeksyPliku(false);
    EXPECT_EQ(boxesBeforeHourglass, 1) << "the question is asked with the normal cursor";
    EXPECT_EQ(proba.seen, (QList<bool>{true, false}));
}

TEST_F(DbPlikTest, ExistingFileIsRefusedBeforeItIsTouched)
{
    const QString file = path(QStringLiteral("baza_stara.wox.db"));
    WriteFileBytes(file, "nie baza");
    EXPECT_THROW(TdBaza::Modul().NowaBaza(file, QStringLiteral("x"), {}, {}, {}, {}), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nie mogę utworzyć nowej bazy. Plik już istnieje.")));
    // Unchanged bytes prove that the refusal came before anything was written to the existing
    // file.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("nie baza"));
}

TEST_F(DbPlikTest, MissingFileLeavesTheModuleClosed)
{
    TdBaza::Modul().Otworz(path(QStringLiteral("baza_brak.wox.db")));
    EXPECT_TRUE(TdBaza::Modul().NazwaPliku().isEmpty());
    const QString shown = ShownTexts();
    EXPECT_TRUE(shown.contains(QStringLiteral("Plik bazy nie istnieje!"))) << shown;
    EXPECT_TRUE(shown.contains(QStringLiteral("Nie udało się utworzyć nowej bazy danych. Jest problem."))) << shown;
    // SQLite by default creates a missing file when it opens one, so a stray empty database would
    // show up here.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("baza_brak.wox.db"))));
}

TEST_F(DbPlikTest, RowsCarryStampsVersionsAndComputedValues)
{
    TdBaza& b = TdBaza::Modul();
    ASSERT_TRUE(b.NowaBaza(path(QStringLiteral("baza_t.wox.db")), QStringLiteral("T"), {}, {}, {}, {}));
    TWierszBazy row = b.WierszeBazy().first();
    const QString guid = row.Guid;
    // The same row object is posted twice: the version goes from 1 to 2 to 3, and the Guid must
    // stay as it was.
    b.ZapiszBaze(row);
    b.ZapiszBaze(row);
    EXPECT_EQ(b.WierszeBazy().first().Wersja, 3) << "two more posts raise the version by 2";
    EXPECT_EQ(b.WierszeBazy().first().Guid, guid);

    TWierszTowaru t;
    t.Nazwa = QStringLiteral("Śruba M6 \"ocynk\"");
    // Units are ten-thousandths: 30000 is 3 and 3350 is 0.335. The product 1.005 is rounded to two
    // places as 1.01, which is 10100 units.
    t.Ilosc = Currency::fromUnits(30000);
    t.Cena = Currency::fromUnits(3350);
    t.XML = QStringLiteral("<a/>");
    // The post fills in Id, Wersja and Guid on the object passed in, so t can be compared with the
    // row read back.
    b.ZapiszTowar(t);
    EXPECT_GT(t.Id, 0);
    EXPECT_EQ(t.Wersja, 1);
    EXPECT_TRUE(zbiorStan.startsWith(QStringLiteral("towary · 1 / 1 ·"))) << zbiorStan;
    const auto towary = b.Towary();
    ASSERT_EQ(towary.size(), 1);
    EXPECT_EQ(towary[0].Nazwa, t.Nazwa);
    EXPECT_EQ(towary[0].Wartosc(), Currency::fromUnits(10100)) << "3 x 0,335 = 1,005 rounds half up";
    EXPECT_EQ(towary[0].RozmiarXML(), 4);
    EXPECT_EQ(towary[0].Guid, t.Guid);
    b.UsunTowar(towary[0]);
    EXPECT_TRUE(b.Towary().isEmpty());
}

TEST_F(DbPlikTest, TimedSqlNeverRaises)
{
    TdBaza& b = TdBaza::Modul();
    ASSERT_TRUE(b.NowaBaza(path(QStringLiteral("baza_sql.wox.db")), QStringLiteral("S"), {}, {}, {}, {}));
    TsqlFastResult r;
    // The parts of the list are run as one statement. The query comes back standing before its
    // first row, so next() must succeed.
    b.WykonajSQL(WoxValues{QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM baza")}, r);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Rekordy, 1);
    ASSERT_TRUE(r.Zapytanie);
    EXPECT_TRUE(r.Zapytanie->next());
    // r is reused on purpose: a failure has to replace the earlier Ok, and it is told through Ok
    // and Komunikat, which starts with the statement and a tab, not by an exception.
    b.WykonajSQL(QStringLiteral("SELECT * FROM nie_ma"), r);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Komunikat.startsWith(QStringLiteral("SELECT * FROM nie_ma\t"))) << r.Komunikat;
}

TEST_F(DbPlikTest, DroppingIndexesLeavesOnlyWhatSqliteOwns)
{
    TdBaza& b = TdBaza::Modul();
    ASSERT_TRUE(b.NowaBaza(path(QStringLiteral("baza_i.wox.db")), QStringLiteral("I"), {}, {}, {}, {}));
    UsunIndeksyIRelacje(b.Polaczenie(), {&TdBaza::TabelaBaza(), &TdBaza::TabelaTowary()});
    EXPECT_TRUE(IndeksyTabeli(b.Polaczenie(), QStringLiteral("towary")).isEmpty());
    StoreBoxes().answer({true});
    b.UtworzIndeksyPliku(false);
    // An exact count, unlike the check by name in the first test: an index added to towary changes
    // this number.
    EXPECT_EQ(IndeksyTabeli(b.Polaczenie(), QStringLiteral("towary")).size(), 4);
}

} // namespace
