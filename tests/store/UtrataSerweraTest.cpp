// A database that goes away while records are saved: every save still reaches the store file,
// the user hears once, in Polish, that the server cannot be reached, and the rows the table
// missed are written when the connection comes back or when the store is next loaded, so the
// store and table "dane" agree again. The server tests kill the postmaster of a cluster with
// durable settings; the reconnection without a kill runs on both providers.
#include "DostawcySQL.h"
#include "RecordFixtures.h"

#include "store/Wox_dm.h"
#include "store/woxBazy.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <map>
#include <thread>

namespace {

struct WierszDane {
    qint32 Wersja = 0;
    QString Stamp;
    QString Lista;
};

std::map<QString, WierszDane> wierszeDane(QSqlDatabase& db)
{
    std::map<QString, WierszDane> out;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT \"_guid\", \"_wersja\", \"_iso_stamp\", \"_id_listy\" FROM dane"))) << q.lastError().text().toStdString();
    while (q.next())
        out[q.value(0).toString()] = {qint32(q.value(1).toInt()), q.value(2).toString(), q.value(3).toString()};
    return out;
}

// Every record of the store has its row at the record's own version, and the table holds no
// other row of the store.
void sprawdzZgodnosc(TBazaX1& store, QSqlDatabase& db, const char* when)
{
    const std::map<QString, WierszDane> rows = wierszeDane(db);
    int ofStore = 0;
    for (const auto& [guid, row] : rows)
        ofStore += row.Lista == store.GetNazwaWyswietlana() ? 1 : 0;
    EXPECT_EQ(ofStore, store.ItemCount()) << when;
    for (int i = 0; i < store.ItemCount(); ++i) {
        auto* r = dynamic_cast<TwoxCustomCommonObject*>(store.GetItem(i));
        ASSERT_TRUE(r);
        const auto row = rows.find(r->sGUID());
        ASSERT_NE(row, rows.end()) << when << ": no row for " << r->sGUID().toStdString();
        EXPECT_EQ(row->second.Wersja, r->Znacznik_Ver()) << when << ": " << r->sGUID().toStdString();
        EXPECT_EQ(row->second.Stamp, IsoStampWiersza(r->Znacznik_Stamp())) << when;
    }
}

TTestTowar* dodajTowar(TBazaX1& store, const QString& name)
{
    auto* t = new TTestTowar(0, nullptr);
    t->SetString(0, name);
    store.AddItem(t);
    return t;
}

void zmienTowar(TTestTowar& t, const QString& name)
{
    t.Lock();
    t.SetString(0, name);
    t.Unlock();
}

// A store of the identity folder, loaded and entered into the program's list of stores (the
// reconnection writes the rows of the stores of that list).
std::unique_ptr<TBazaX1> otworzMagazyn(const QString& fileName)
{
    std::unique_ptr<TBazaX1> store = OpenStore(fileName);
    BazyX1().Dodaj(store.get());
    store->PrzygotujPlik();
    store->Wczytaj();
    return store;
}

int ileRazy(const QString& text, const QString& part) { return int(text.count(part)); }

// What the user saw must name the server's absence and never show a statement.
void sprawdzKomunikaty(const QString& shown)
{
    EXPECT_EQ(ileRazy(shown, QStringLiteral("Serwer bazy danych jest nieosiągalny")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Zmianę zapisałem w pliku bazy"))) << shown.toStdString();
    for (const char* sql : {"INSERT", "UPDATE", "SELECT", "\"dane\""})
        EXPECT_FALSE(shown.contains(QLatin1String(sql), Qt::CaseInsensitive)) << sql << "\n" << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Nie można zapisać obiektu w bazie danych."))) << shown.toStdString();
}

class UtrataSerweraTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        klaster = std::make_unique<testpg::KlasterTrwaly>();
        ASSERT_TRUE(klaster->serwer().Dziala()) << klaster->serwer().Blad.toStdString();
        const QString baza = klaster->nowaBaza();
        ASSERT_FALSE(baza.isEmpty());
        TConnectionString cs;
        ASSERT_TRUE(CzytajConnectionString(klaster->connectionString(baza), cs));
        ASSERT_TRUE(ZapiszHasloSerwera(cs, klaster->serwer().Haslo));
        QFile f(folder + QStringLiteral("connection-string"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SerwerConnectionString(cs.Host, cs.Port, cs.Baza, cs.Uzytkownik).toUtf8());
    }
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        klaster.reset();
        RecordTest::TearDown();
    }
    TqWox_dm* start()
    {
        TqWox_dm* dm = qWox_dm();
        EXPECT_TRUE(dm && dm->SQLGotowy()) << ShownTexts().toStdString();
        return dm;
    }
    std::unique_ptr<testpg::KlasterTrwaly> klaster;
};

// The postmaster dies at a moment the test does not choose, while saves follow one another:
// a save whose commit the server made but never acknowledged, one cut off halfway and the ones
// made while it is down all end with store and table in agreement after the restart, and
// nothing the store took (and the user was told is saved) is missing from either.
TEST_F(UtrataSerweraTest, AServerKilledInTheMiddleOfSavesLosesNothingThatWasReportedSaved)
{
    // A lost commit would go unseen on a server that acknowledges before it writes.
    for (const char* name : {"fsync", "synchronous_commit", "full_page_writes"})
        ASSERT_EQ(klaster->ustawienie(QLatin1String(name)), QStringLiteral("on")) << name;
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    auto store = otworzMagazyn(QStringLiteral("Towary.wox"));
    std::atomic<int> zabity{0};   // 0 not yet, 1 killed, -1 the kill failed
    std::thread zabojca([&] {
        QThread::msleep(400);
        zabity = klaster->zabij() ? 1 : -1;
    });
    QStringList guids;
    int poZabiciu = 0;
    for (int i = 0; i < 5000 && zabity >= 0 && poZabiciu < 10; ++i) {
        poZabiciu += zabity == 1 ? 1 : 0;
        guids << dodajTowar(*store, QStringLiteral("Towar %1").arg(i))->sGUID();
    }
    zabojca.join();
    ASSERT_EQ(zabity, 1);
    ASSERT_EQ(poZabiciu, 10) << "the saves ended before the server died";
    ASSERT_GT(guids.size(), 10) << "the server died before the saves began";
    EXPECT_TRUE(dm->PolaczenieUtracone());
    sprawdzKomunikaty(ShownTexts());

    ASSERT_TRUE(klaster->uruchomPonownie()) << klaster->serwer().Blad.toStdString();
    ASSERT_TRUE(dm->Wznow());
    sprawdzZgodnosc(*store, dm->Baza(), "after the reconnection");

    // A new start reads the same from the store file and the table.
    store.reset();
    ZwolnijWox_dm();
    dm = start();
    ASSERT_TRUE(dm);
    store = otworzMagazyn(QStringLiteral("Towary.wox"));
    ASSERT_EQ(store->ItemCount(), guids.size());
    sprawdzZgodnosc(*store, dm->Baza(), "after a new start");
    const std::map<QString, WierszDane> rows = wierszeDane(dm->Baza());
    for (const QString& g : guids)
        EXPECT_TRUE(rows.count(g)) << g.toStdString();
}

TEST_F(UtrataSerweraTest, ASaveWhileTheServerIsDeadWaitsInTheStoreAndReachesTheTableOnReconnect)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    auto store = otworzMagazyn(QStringLiteral("Towary.wox"));
    std::vector<TTestTowar*> towary;
    for (int i = 0; i < 40; ++i)
        towary.push_back(dodajTowar(*store, QStringLiteral("Przed awarią %1").arg(i)));
    // Reported saved: every row is in the table before the kill, and must still be after it.
    const std::map<QString, WierszDane> committed = wierszeDane(dm->Baza());
    ASSERT_EQ(committed.size(), towary.size());

    ASSERT_TRUE(klaster->zabij());
    StoreBoxes().clear();
    for (int i = 0; i < 5; ++i)
        towary.push_back(dodajTowar(*store, QStringLiteral("W czasie awarii %1").arg(i)));
    zmienTowar(*towary[3], QStringLiteral("Zmieniony w czasie awarii"));
    EXPECT_TRUE(dm->PolaczenieUtracone());
    EXPECT_FALSE(dm->SQLGotowy());
    EXPECT_EQ(store->ItemCount(), 45) << "the store took every save";
    sprawdzKomunikaty(ShownTexts());

    ASSERT_TRUE(klaster->uruchomPonownie()) << klaster->serwer().Blad.toStdString();
    // The next save finds the server again: what waited is written with it.
    towary.push_back(dodajTowar(*store, QStringLiteral("Po powrocie")));
    ASSERT_TRUE(dm->SQLGotowy()) << ShownTexts().toStdString();
    EXPECT_FALSE(dm->PolaczenieUtracone());
    sprawdzZgodnosc(*store, dm->Baza(), "after the reconnection");
    const std::map<QString, WierszDane> after = wierszeDane(dm->Baza());
    for (const auto& [guid, row] : committed)
        EXPECT_TRUE(after.count(guid)) << "a row reported saved before the kill was lost: " << guid.toStdString();
    EXPECT_EQ(ileRazy(ShownTexts(), QStringLiteral("Serwer bazy danych jest nieosiągalny")), 1) << "one outage, one message";

    // A second outage is reported again.
    ASSERT_TRUE(klaster->zabij());
    zmienTowar(*towary[0], QStringLiteral("Druga awaria"));
    EXPECT_EQ(ileRazy(ShownTexts(), QStringLiteral("Serwer bazy danych jest nieosiągalny")), 2);
    ASSERT_TRUE(klaster->uruchomPonownie()) << klaster->serwer().Blad.toStdString();
    ASSERT_TRUE(dm->Wznow());
    sprawdzZgodnosc(*store, dm->Baza(), "after the second reconnection");
}

TEST_F(UtrataSerweraTest, SavesMadeUntilTheProgramEndedReachTheTableWhenTheStoreIsNextLoaded)
{
    TqWox_dm* dm = start();
    ASSERT_TRUE(dm);
    QStringList guids;
    {
        auto store = otworzMagazyn(QStringLiteral("Towary.wox"));
        for (int i = 0; i < 3; ++i)
            guids << dodajTowar(*store, QStringLiteral("Przed %1").arg(i))->sGUID();
        ASSERT_TRUE(klaster->zabij());
        StoreBoxes().clear();
        for (int i = 0; i < 4; ++i)
            guids << dodajTowar(*store, QStringLiteral("Bez serwera %1").arg(i))->sGUID();
        sprawdzKomunikaty(ShownTexts());
        // The program ends while the server is still away.
    }
    ZwolnijWox_dm();
    ASSERT_TRUE(klaster->uruchomPonownie()) << klaster->serwer().Blad.toStdString();

    dm = start();
    ASSERT_TRUE(dm);
    EXPECT_EQ(wierszeDane(dm->Baza()).size(), 3u) << "the table has only what it took before the kill";
    auto store = otworzMagazyn(QStringLiteral("Towary.wox"));
    ASSERT_EQ(store->ItemCount(), 7);
    sprawdzZgodnosc(*store, dm->Baza(), "after the store was loaded again");
    const std::map<QString, WierszDane> rows = wierszeDane(dm->Baza());
    for (const QString& g : guids)
        EXPECT_TRUE(rows.count(g)) << g.toStdString();
}

// Without a kill: the module closed and opened again while the records are saved, on both
// providers.
class RozlaczenieTest : public RecordTest, public ::testing::WithParamInterface<DostawcaTestu> {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        ASSERT_TRUE(PrzygotujTozsamoscTestu(GetParam(), folder));
    }
    void TearDown() override
    {
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        RecordTest::TearDown();
    }
};

TEST_P(RozlaczenieTest, RowsMissedWhileDisconnectedAreWrittenAndANewerRowIsKept)
{
    TqWox_dm* dm = qWox_dm();
    ASSERT_TRUE(dm && dm->SQLGotowy()) << ShownTexts().toStdString();
    auto store = otworzMagazyn(QStringLiteral("Towary.wox"));
    TTestTowar* a = dodajTowar(*store, QStringLiteral("A"));
    TTestTowar* b = dodajTowar(*store, QStringLiteral("B"));
    // Another workstation saved a newer version of B: its row must not be overwritten.
    {
        QSqlQuery q(dm->Baza());
        q.prepare(QStringLiteral("UPDATE dane SET \"_wersja\"=? WHERE \"_guid\"=?"));
        q.addBindValue(b->Znacznik_Ver() + 10);
        q.addBindValue(b->sGUID());
        ASSERT_TRUE(q.exec());
    }
    const qint32 newerB = b->Znacznik_Ver() + 10;
    const QString guidB = b->sGUID();

    dm->Rozlacz();
    StoreBoxes().clear();
    TTestTowar* c = dodajTowar(*store, QStringLiteral("C"));
    zmienTowar(*a, QStringLiteral("A2"));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Baza SQL nie jest aktywna."))) << ShownTexts().toStdString();

    dm->Polacz();
    ASSERT_TRUE(dm->SQLGotowy());
    std::map<QString, WierszDane> rows = wierszeDane(dm->Baza());
    ASSERT_TRUE(rows.count(c->sGUID()));
    EXPECT_EQ(rows[a->sGUID()].Wersja, a->Znacznik_Ver());
    EXPECT_EQ(rows[c->sGUID()].Wersja, c->Znacznik_Ver());
    EXPECT_EQ(rows[b->sGUID()].Wersja, newerB) << "a newer row of another workstation stays";

    // Saved with the module closed, then the program ends: the next load writes the row.
    dm->Rozlacz();
    const QString d = dodajTowar(*store, QStringLiteral("D"))->sGUID();
    store.reset();
    ZwolnijWox_dm();
    dm = qWox_dm();
    ASSERT_TRUE(dm && dm->SQLGotowy());
    EXPECT_FALSE(wierszeDane(dm->Baza()).count(d));
    store = otworzMagazyn(QStringLiteral("Towary.wox"));
    EXPECT_TRUE(wierszeDane(dm->Baza()).count(d));
    EXPECT_EQ(wierszeDane(dm->Baza())[guidB].Wersja, newerB);
}

TEST_P(RozlaczenieTest, ManyRowsMissedAreWrittenInBatchesAndARowUnderAnotherListStillGetsItsUpdate)
{
    TqWox_dm* dm = qWox_dm();
    ASSERT_TRUE(dm && dm->SQLGotowy()) << ShownTexts().toStdString();
    auto store = otworzMagazyn(QStringLiteral("Towary.wox"));
    TTestTowar* obcy = dodajTowar(*store, QStringLiteral("Obcy"));
    // Its row sits under another list: an insert of its GUID is refused, so the batch that holds
    // it is written record by record.
    {
        QSqlQuery q(dm->Baza());
        q.prepare(QStringLiteral("UPDATE dane SET \"_id_listy\"=? WHERE \"_guid\"=?"));
        q.addBindValue(QStringLiteral("Inna lista"));
        q.addBindValue(obcy->sGUID());
        ASSERT_TRUE(q.exec());
    }
    dm->Rozlacz();
    StoreBoxes().clear();
    // More rows than one statement takes, saved while the module was closed.
    for (int i = 0; i < 130; ++i)
        dodajTowar(*store, QStringLiteral("Wsad %1 \"ż\"").arg(i));
    zmienTowar(*obcy, QStringLiteral("Obcy 2"));
    dm->Polacz();
    ASSERT_TRUE(dm->SQLGotowy());
    sprawdzZgodnosc(*store, dm->Baza(), "after the catch-up");
    EXPECT_EQ(wierszeDane(dm->Baza())[obcy->sGUID()].Lista, store->GetNazwaWyswietlana());
}

WOX_NA_OBU_DOSTAWCACH(RozlaczenieTest);

} // namespace
