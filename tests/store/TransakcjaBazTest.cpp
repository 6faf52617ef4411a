// One action over two stores as one unit of writes: the first file takes its record, the
// second refuses its own by a real fault (a file-size limit, an immutable file); then both
// files, both stores in memory and table "dane" are as before the action, the user is told
// once, and the same action done again writes each record once. On both SQL providers.
#include "AwariePlikow.h"
#include "DostawcySQL.h"
#include "RecordFixtures.h"

#include "platform/FileLocks.h"
#include "store/Wox_dm.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <map>
#include <memory>

namespace {

struct WierszTransakcji {
    qint32 Wersja = 0;
    QString Stamp;
};

std::map<QString, WierszTransakcji> wierszeTransakcji(QSqlDatabase& db)
{
    std::map<QString, WierszTransakcji> out;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT \"_guid\", \"_wersja\", \"_iso_stamp\" FROM dane"))) << q.lastError().text().toStdString();
    while (q.next())
        out[q.value(0).toString()] = {qint32(q.value(1).toInt()), q.value(2).toString()};
    return out;
}

int ileRazyTekst(const QString& text, const QString& part) { return int(text.count(part)); }

TTestTowar* towarDodany(TBazaX1& store, const QString& name)
{
    auto* t = new TTestTowar(0, nullptr);
    t->SetString(0, name);
    store.AddItem(t);
    return t;
}

void nazwij(TTestTowar& t, const QString& name)
{
    t.Lock();
    t.SetString(0, name);
    t.Unlock();
}

QString nazwaTowaru(TBazaX1& store, int i)
{
    auto* t = dynamic_cast<TTestTowar*>(store.GetItem(i));
    return t ? t->GetString(0) : QString();
}

const QString niezapisana = QStringLiteral("Ostatnia zmiana nie została zapisana!");

enum class Awaria { Limit, Niezmienny };

class TransakcjaBazTest : public RecordTest, public ::testing::WithParamInterface<DostawcaTestu> {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        ASSERT_TRUE(PrzygotujTozsamoscTestu(GetParam(), folder));
        dm = qWox_dm();
        ASSERT_TRUE(dm && dm->SQLGotowy()) << ShownTexts().toStdString();
        magazyn = NewStore(QStringLiteral("Magazyn.wox"));
        kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
        towarDodany(*magazyn, QStringLiteral("Śruba"));
        kontrahent = towarDodany(*kontrahenci, QStringLiteral("Zażółć sp. z o.o."));
        // The second file is the larger one (a year of records): a size limit between the two
        // lets the first file grow and refuses the second.
        auto* rocznik = towarDodany(*kontrahenci, QStringLiteral("rocznik"));
        nazwij(*rocznik, QString(300000, QLatin1Char('r')));
        StoreBoxes().clear();
    }
    void TearDown() override
    {
        magazyn.reset();
        kontrahenci.reset();
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        DmHooks = TDmHooks();
        RecordTest::TearDown();
    }
    QString plik(const QString& name) const { return folder + name; }

    // The action: a new goods record in the warehouse file and the contractor renamed.
    bool dzialanie(TTestTowar** nowy = nullptr)
    {
        TTransakcjaBaz zapis;
        auto* t = new TTestTowar(0, nullptr);
        t->SetString(0, QStringLiteral("Nakrętka"));
        if (!magazyn->DodajZapisany(t)) {
            delete t;
            return false;
        }
        if (nowy)
            *nowy = t;
        nazwij(*kontrahent, QStringLiteral("Gęślą Jaźń S.A."));
        return zapis.Zatwierdz();
    }

    // The action under a fault of the second file; skipped where the file system lacks it.
    bool dzialaniePodAwaria(Awaria awaria, bool& pominiete)
    {
        pominiete = false;
        if (awaria == Awaria::Limit) {
            LimitRozmiaruPlikow limit(QFileInfo(plik(QStringLiteral("Kontrahenci.wox"))).size());
            EXPECT_TRUE(limit.ustawiony());
            return dzialanie();
        }
        NiezmiennyPlik niezmienny(plik(QStringLiteral("Kontrahenci.wox")));
        if (!niezmienny.ustawiony()) {
            pominiete = true;
            return false;
        }
        return dzialanie();
    }

    void sprawdzNiepowodzenie(Awaria awaria)
    {
        const QByteArray magazynPrzed = BajtyPliku(plik(QStringLiteral("Magazyn.wox")));
        const QByteArray kontrahenciPrzed = BajtyPliku(plik(QStringLiteral("Kontrahenci.wox")));
        const std::map<QString, WierszTransakcji> wierszePrzed = wierszeTransakcji(dm->Baza());
        TTestTowar* dawny = kontrahent;
        bool pominiete = false;
        EXPECT_FALSE(dzialaniePodAwaria(awaria, pominiete));
        if (pominiete)
            GTEST_SKIP() << "the file system here has no immutable files";

        EXPECT_EQ(ileRazyTekst(ShownTexts(), niezapisana), 1) << ShownTexts().toStdString();
        EXPECT_TRUE(ShownTexts().contains(QStringLiteral("nic z niej nie zostało zapisane"))) << ShownTexts().toStdString();
        EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Magazyn.wox"))), magazynPrzed) << "the first file is cut back";
        EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Kontrahenci.wox"))), kontrahenciPrzed);
        const std::map<QString, WierszTransakcji> wierszePo = wierszeTransakcji(dm->Baza());
        EXPECT_EQ(wierszePo.size(), wierszePrzed.size()) << "no row of the undone record";
        for (const auto& [guid, w] : wierszePrzed) {
            ASSERT_TRUE(wierszePo.count(guid));
            EXPECT_EQ(wierszePo.at(guid).Wersja, w.Wersja);
            EXPECT_EQ(wierszePo.at(guid).Stamp, w.Stamp);
        }
        // In memory too: the new record left its store, the renamed one is back as stored.
        ASSERT_EQ(magazyn->Count(), 1);
        EXPECT_EQ(nazwaTowaru(*magazyn, 0), QStringLiteral("Śruba"));
        ASSERT_EQ(kontrahenci->Count(), 2);
        EXPECT_EQ(nazwaTowaru(*kontrahenci, 0), QStringLiteral("Zażółć sp. z o.o."));
        EXPECT_TRUE(dawny->GetNieaktualny()) << "whoever still holds the changed record sees it is out of date";
        kontrahent = dynamic_cast<TTestTowar*>(kontrahenci->GetItem(0));
        ASSERT_NE(kontrahent, nullptr);

        // After a restart the files hold the state from before.
        magazyn = NewStore(QStringLiteral("Magazyn.wox"));
        kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
        ASSERT_EQ(magazyn->Count(), 1);
        EXPECT_EQ(nazwaTowaru(*magazyn, 0), QStringLiteral("Śruba"));
        ASSERT_EQ(kontrahenci->Count(), 2);
        EXPECT_EQ(nazwaTowaru(*kontrahenci, 0), QStringLiteral("Zażółć sp. z o.o."));
        kontrahent = dynamic_cast<TTestTowar*>(kontrahenci->GetItem(0));
        ASSERT_NE(kontrahent, nullptr);

        // Done again, it is done once.
        StoreBoxes().clear();
        TTestTowar* nowy = nullptr;
        EXPECT_TRUE(dzialanie(&nowy));
        EXPECT_EQ(ShownTexts(), QString());
        ASSERT_NE(nowy, nullptr);
        const QString guidNowego = nowy->sGUID();
        const QString guidKontrahenta = kontrahent->sGUID();
        magazyn = NewStore(QStringLiteral("Magazyn.wox"));
        kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
        ASSERT_EQ(magazyn->Count(), 2);
        EXPECT_EQ(nazwaTowaru(*magazyn, 1), QStringLiteral("Nakrętka"));
        auto* przemianowany = dynamic_cast<TTestTowar*>(kontrahenci->ZnajdzWgGUID(guidKontrahenta));
        ASSERT_NE(przemianowany, nullptr);
        EXPECT_EQ(przemianowany->GetString(0), QStringLiteral("Gęślą Jaźń S.A."));
        const std::map<QString, WierszTransakcji> wiersze = wierszeTransakcji(dm->Baza());
        EXPECT_TRUE(wiersze.count(guidNowego));
        ASSERT_TRUE(wiersze.count(guidKontrahenta));
        EXPECT_EQ(wiersze.at(guidKontrahenta).Wersja, przemianowany->Znacznik_Ver());
    }

    TqWox_dm* dm = nullptr;
    std::unique_ptr<TBazaX1> magazyn, kontrahenci;
    TTestTowar* kontrahent = nullptr;
};

TEST_P(TransakcjaBazTest, TheSecondFileOverTheSizeLimitUndoesTheFirstAndTheRows) { sprawdzNiepowodzenie(Awaria::Limit); }

TEST_P(TransakcjaBazTest, AnImmutableSecondFileUndoesTheFirstAndTheRows) { sprawdzNiepowodzenie(Awaria::Niezmienny); }

// An error that leaves the action half-way (an exception after the first record) keeps
// nothing either; the error itself is the caller's to show.
TEST_P(TransakcjaBazTest, AnActionLeftByAnExceptionKeepsNothing)
{
    const QByteArray przed = BajtyPliku(plik(QStringLiteral("Magazyn.wox")));
    const auto wierszy = wierszeTransakcji(dm->Baza()).size();
    EXPECT_THROW(
        {
            TTransakcjaBaz zapis;
            auto* t = new TTestTowar(0, nullptr);
            t->SetString(0, QStringLiteral("Nakrętka"));
            EXPECT_TRUE(magazyn->DodajZapisany(t));
            nazwij(*kontrahent, QStringLiteral("w połowie"));
            throw Exception(QStringLiteral("przerwane"));
        },
        Exception);
    EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Magazyn.wox"))), przed);
    EXPECT_EQ(wierszeTransakcji(dm->Baza()).size(), wierszy);
    EXPECT_EQ(magazyn->Count(), 1);
    EXPECT_EQ(nazwaTowaru(*kontrahenci, 0), QStringLiteral("Zażółć sp. z o.o."));
    EXPECT_EQ(ShownTexts(), QString()) << "the unit adds no message of its own to the caller's error";
}

// A record deleted in the undone action is back in its store, and one joined by a unit made
// inside the action's own goes with the rest.
TEST_P(TransakcjaBazTest, AnUndoneActionBringsBackWhatItDeletedAndWhatAnInnerUnitWrote)
{
    TTestTowar* sruba = dynamic_cast<TTestTowar*>(magazyn->GetItem(0));
    ASSERT_NE(sruba, nullptr);
    const QString guidSruby = sruba->sGUID();
    const QByteArray przed = BajtyPliku(plik(QStringLiteral("Magazyn.wox")));
    // A record taken out of its store is its remover's, as after any deletion.
    std::unique_ptr<TTestTowar> usuniety;
    {
        LimitRozmiaruPlikow limit(QFileInfo(plik(QStringLiteral("Kontrahenci.wox"))).size());
        TTransakcjaBaz zapis;
        magazyn->RemoveItem(sruba);
        usuniety.reset(sruba);
        {
            TTransakcjaBaz wewnetrzna;
            towarDodany(*magazyn, QStringLiteral("Podkładka"));
            EXPECT_TRUE(wewnetrzna.Zatwierdz()) << "nothing failed yet; the outer unit decides";
        }
        nazwij(*kontrahent, QStringLiteral("za duży"));
        EXPECT_TRUE(zapis.Nieudana());
        EXPECT_FALSE(zapis.Zatwierdz());
    }
    EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Magazyn.wox"))), przed);
    ASSERT_EQ(magazyn->Count(), 1);
    EXPECT_EQ(nazwaTowaru(*magazyn, 0), QStringLiteral("Śruba"));
    EXPECT_NE(magazyn->ZnajdzWgGUID(guidSruby), nullptr);
    const auto wiersze = wierszeTransakcji(dm->Baza());
    ASSERT_TRUE(wiersze.count(guidSruby));
    auto reopened = NewStore(QStringLiteral("Magazyn.wox"));
    ASSERT_EQ(reopened->Count(), 1);
    EXPECT_EQ(nazwaTowaru(*reopened, 0), QStringLiteral("Śruba"));
}

// What may follow only a stored action runs once it is stored, and never after an undone one.
TEST_P(TransakcjaBazTest, StepsAfterTheCommitRunOnlyForAStoredAction)
{
    int poZapisie = 0;
    bool wplikuPrzyKroku = false;
    {
        TTransakcjaBaz zapis;
        towarDodany(*magazyn, QStringLiteral("Nakrętka"));
        TTransakcjaBaz::PoZatwierdzeniu([&] {
            ++poZapisie;
            wplikuPrzyKroku = NewStore(QStringLiteral("Magazyn.wox"))->Count() == 2;
        });
        EXPECT_EQ(poZapisie, 0);
        EXPECT_TRUE(zapis.Zatwierdz());
    }
    EXPECT_EQ(poZapisie, 1);
    EXPECT_TRUE(wplikuPrzyKroku) << "the step sees the records in the file";
    {
        LimitRozmiaruPlikow limit(QFileInfo(plik(QStringLiteral("Kontrahenci.wox"))).size());
        TTransakcjaBaz zapis;
        towarDodany(*magazyn, QStringLiteral("Podkładka"));
        TTransakcjaBaz::PoZatwierdzeniu([&] { ++poZapisie; });
        nazwij(*kontrahent, QStringLiteral("za duży"));
        EXPECT_FALSE(zapis.Zatwierdz());
    }
    EXPECT_EQ(poZapisie, 1);
    int odRazu = 0;
    TTransakcjaBaz::PoZatwierdzeniu([&] { ++odRazu; });
    EXPECT_EQ(odRazu, 1) << "outside a unit a step runs at once";
}

// While a unit holds a file, a reader in the same program reads it as it stands instead of
// waiting for the unit's own lock; another workstation waits for the end.
TEST_P(TransakcjaBazTest, AFileTheUnitHoldsIsReadAtOnceHereAndWaitedForElsewhere)
{
    TTransakcjaBaz zapis;
    towarDodany(*magazyn, QStringLiteral("Nakrętka"));
    auto inna = NewStore(QStringLiteral("Magazyn.wox"));
    EXPECT_EQ(inna->Count(), 2);
    EXPECT_TRUE(platform::FileLock::isHeldElsewhere(plik(QStringLiteral("Magazyn.wox"))));
    EXPECT_TRUE(zapis.Zatwierdz());
    EXPECT_FALSE(platform::FileLock::isHeldElsewhere(plik(QStringLiteral("Magazyn.wox"))));
}

WOX_NA_OBU_DOSTAWCACH(TransakcjaBazTest);

} // namespace
