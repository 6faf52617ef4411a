// A process killed inside a unit of writes over two store files, after the first file took its
// record and before the second got its own: the next start finds both files as they were
// before the unit, and the same action done again stores each record once. A process killed
// after the commit note, with every record in place, keeps the unit whole. The kill is real:
// a child process of the test sends itself SIGKILL at the given point.
#include "AwariePlikow.h"
#include "RecordFixtures.h"

#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <memory>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TTestTowar* jednostkaTowar(TBazaX1& store, const QString& name)
{
    auto* t = new TTestTowar(0, nullptr);
    t->SetString(0, name);
    store.AddItem(t);
    return t;
}

QString jednostkaNazwa(TBazaX1& store, int i)
{
    auto* t = dynamic_cast<TTestTowar*>(store.GetItem(i));
    return t ? t->GetString(0) : QString();
}

// Where the child dies.
enum class Smierc { PoPierwszymPliku, PoZatwierdzeniu };

class PrzerwanaJednostkaTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        auto magazyn = NewStore(QStringLiteral("Magazyn.wox"));
        auto kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
        jednostkaTowar(*magazyn, QStringLiteral("Śruba"));
        jednostkaTowar(*kontrahenci, QStringLiteral("Zażółć sp. z o.o."));
    }
    QString plik(const QString& name) const { return folder + name; }

    // The action: a new goods record in the warehouse file, the contractor renamed in the
    // other. The child stops at the point asked.
    static bool dzialanie(TBazaX1& magazyn, TBazaX1& kontrahenci, const std::function<void(int)>& punkt)
    {
        TTransakcjaBaz zapis;
        auto* t = new TTestTowar(0, nullptr);
        t->SetString(0, QStringLiteral("Nakrętka"));
        if (!magazyn.DodajZapisany(t)) {
            delete t;
            return false;
        }
        punkt(1);
        auto* k = dynamic_cast<TTestTowar*>(kontrahenci.GetItem(0));
        k->Lock();
        k->SetString(0, QStringLiteral("Gęślą Jaźń S.A."));
        k->Unlock();
        punkt(2);
        const bool ok = zapis.Zatwierdz();
        punkt(3);
        return ok;
    }

    // Runs the action in a child process that kills itself at the point; answers whether the
    // child died of that signal.
    bool zabityWPunkcie(Smierc smierc)
    {
        ::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child: the stores of the test process, opened anew in it.
            try {
                auto magazyn = NewStore(QStringLiteral("Magazyn.wox"));
                auto kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
                magazyn->Count();
                kontrahenci->Count();
                dzialanie(*magazyn, *kontrahenci, [smierc, this](int p) {
                    // after 1 the first file holds the record, the second nothing yet
                    if (smierc == Smierc::PoPierwszymPliku && p == 1)
                        ::raise(SIGKILL);
                    if (smierc == Smierc::PoZatwierdzeniu && p == 2)
                        zabijPrzyZatwierdzeniu();
                });
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
            return false;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // The journal's folder is made immutable before the commit: the commit note and every record
    // are written and made durable, the journal cannot go, and the process dies right after.
    void zabijPrzyZatwierdzeniu()
    {
        folderNiezmienny = std::make_unique<NiezmiennyPlik>(folder + QStringLiteral(".jednostki"));
        if (!folderNiezmienny->ustawiony())
            ::_exit(3);
        TTransakcjaBaz::PoZatwierdzeniu([] { ::raise(SIGKILL); });
    }

    std::unique_ptr<NiezmiennyPlik> folderNiezmienny;

    QStringList dzienniki() const
    {
        return QDir(folder + QStringLiteral(".jednostki")).entryList({QStringLiteral("*.wox-jednostka")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(PrzerwanaJednostkaTest, AProcessKilledAfterTheFirstFileLeavesNeitherAfterTheNextStart)
{
    const QByteArray magazynPrzed = BajtyPliku(plik(QStringLiteral("Magazyn.wox")));
    const QByteArray kontrahenciPrzed = BajtyPliku(plik(QStringLiteral("Kontrahenci.wox")));
    ASSERT_TRUE(zabityWPunkcie(Smierc::PoPierwszymPliku));
    // What the kill left: the first file longer by the new record, the journal naming both.
    EXPECT_GT(BajtyPliku(plik(QStringLiteral("Magazyn.wox"))).size(), magazynPrzed.size())
        << "the first file took its record before the kill";
    EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Kontrahenci.wox"))), kontrahenciPrzed);
    EXPECT_EQ(dzienniki().size(), 1);

    // The next start: the stores read their files.
    auto magazyn = NewStore(QStringLiteral("Magazyn.wox"));
    auto kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
    ASSERT_EQ(magazyn->Count(), 1) << "the new record of the killed unit is gone";
    EXPECT_EQ(jednostkaNazwa(*magazyn, 0), QStringLiteral("Śruba"));
    ASSERT_EQ(kontrahenci->Count(), 1);
    EXPECT_EQ(jednostkaNazwa(*kontrahenci, 0), QStringLiteral("Zażółć sp. z o.o."));
    EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Magazyn.wox"))), magazynPrzed) << "cut back to its bytes from before";
    EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Kontrahenci.wox"))), kontrahenciPrzed);
    EXPECT_TRUE(dzienniki().isEmpty()) << "the settled journal goes";

    // Done again, it is done once.
    EXPECT_TRUE(dzialanie(*magazyn, *kontrahenci, [](int) {}));
    magazyn = NewStore(QStringLiteral("Magazyn.wox"));
    kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
    ASSERT_EQ(magazyn->Count(), 2);
    EXPECT_EQ(jednostkaNazwa(*magazyn, 1), QStringLiteral("Nakrętka"));
    ASSERT_EQ(kontrahenci->Count(), 1);
    EXPECT_EQ(jednostkaNazwa(*kontrahenci, 0), QStringLiteral("Gęślą Jaźń S.A."));
    EXPECT_TRUE(dzienniki().isEmpty());
}

// Another workstation's next append into the file settles the dead unit before it writes, so
// its record never lands behind records that are to go.
TEST_F(PrzerwanaJednostkaTest, TheNextAppendSettlesTheDeadUnitFirst)
{
    const QByteArray kontrahenciPrzed = BajtyPliku(plik(QStringLiteral("Kontrahenci.wox")));
    auto magazyn = NewStore(QStringLiteral("Magazyn.wox"));
    ASSERT_EQ(magazyn->Count(), 1);
    ASSERT_TRUE(zabityWPunkcie(Smierc::PoPierwszymPliku));
    jednostkaTowar(*magazyn, QStringLiteral("Podkładka"));
    ASSERT_EQ(magazyn->Count(), 2) << "the dead unit's record was never taken in";
    magazyn = NewStore(QStringLiteral("Magazyn.wox"));
    ASSERT_EQ(magazyn->Count(), 2);
    EXPECT_EQ(jednostkaNazwa(*magazyn, 0), QStringLiteral("Śruba"));
    EXPECT_EQ(jednostkaNazwa(*magazyn, 1), QStringLiteral("Podkładka"));
    EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Kontrahenci.wox"))), kontrahenciPrzed);
    EXPECT_TRUE(dzienniki().isEmpty());
}

// Killed once every record is in place and the commit is noted, before its journal went: the
// unit is kept whole.
TEST_F(PrzerwanaJednostkaTest, AProcessKilledAfterTheCommitKeepsTheWholeUnit)
{
    const bool zabity = zabityWPunkcie(Smierc::PoZatwierdzeniu);
    // the child's mark on the folder ends with the parent's own (set again, then cleared)
    {
        NiezmiennyPlik zdjecie(folder + QStringLiteral(".jednostki"));
        if (!zdjecie.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
    }
    ASSERT_TRUE(zabity);
    ASSERT_EQ(dzienniki().size(), 1) << "the journal with its commit note outlived the process";
    auto magazyn = NewStore(QStringLiteral("Magazyn.wox"));
    auto kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
    ASSERT_EQ(magazyn->Count(), 2);
    EXPECT_EQ(jednostkaNazwa(*magazyn, 1), QStringLiteral("Nakrętka"));
    ASSERT_EQ(kontrahenci->Count(), 1);
    EXPECT_EQ(jednostkaNazwa(*kontrahenci, 0), QStringLiteral("Gęślą Jaźń S.A."));
    EXPECT_TRUE(dzienniki().isEmpty());
}

// Killed after the commit note, but the second file lost the end of the unit's record (a power
// cut before the disk took it): the unit is not whole, so neither file keeps any of it.
TEST_F(PrzerwanaJednostkaTest, ACommittedUnitMissingPartOfItsRecordsIsUndoneWhole)
{
    const QByteArray magazynPrzed = BajtyPliku(plik(QStringLiteral("Magazyn.wox")));
    const QByteArray kontrahenciPrzed = BajtyPliku(plik(QStringLiteral("Kontrahenci.wox")));
    const bool zabity = zabityWPunkcie(Smierc::PoZatwierdzeniu);
    {
        NiezmiennyPlik zdjecie(folder + QStringLiteral(".jednostki"));
        if (!zdjecie.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
    }
    ASSERT_TRUE(zabity);
    const struct {
        const char* opis;
        qint64 ucieteBajty;   // how much of the unit's record in the second file is lost
    } przypadki[] = {{"the record's last byte", 1}, {"all but its first ten bytes", -10}};
    const QByteArray kontrahenciPo = BajtyPliku(plik(QStringLiteral("Kontrahenci.wox")));
    const QByteArray magazynPo = BajtyPliku(plik(QStringLiteral("Magazyn.wox")));
    const QStringList dziennik = dzienniki();
    ASSERT_EQ(dziennik.size(), 1);
    const QByteArray trescDziennika = BajtyPliku(folder + QStringLiteral(".jednostki/") + dziennik.first());
    for (const auto& p : przypadki) {
        // the state the kill left, with the second file short
        for (const auto& [nazwa, bajty] : {std::pair{QStringLiteral("Magazyn.wox"), magazynPo},
                                           std::pair{QStringLiteral("Kontrahenci.wox"), kontrahenciPo},
                                           std::pair{QString(QStringLiteral(".jednostki/") + dziennik.first()), trescDziennika}}) {
            QFile f(folder + nazwa);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bajty);
        }
        const qint64 krotszy = p.ucieteBajty > 0 ? kontrahenciPo.size() - p.ucieteBajty : kontrahenciPrzed.size() - p.ucieteBajty;
        ASSERT_TRUE(QFile::resize(plik(QStringLiteral("Kontrahenci.wox")), krotszy)) << p.opis;
        auto magazyn = NewStore(QStringLiteral("Magazyn.wox"));
        ASSERT_EQ(magazyn->Count(), 1) << p.opis;
        EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Magazyn.wox"))), magazynPrzed) << p.opis;
        EXPECT_EQ(BajtyPliku(plik(QStringLiteral("Kontrahenci.wox"))), kontrahenciPrzed) << p.opis;
        auto kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
        ASSERT_EQ(kontrahenci->Count(), 1) << p.opis;
        EXPECT_EQ(jednostkaNazwa(*kontrahenci, 0), QStringLiteral("Zażółć sp. z o.o.")) << p.opis;
        EXPECT_TRUE(dzienniki().isEmpty()) << p.opis;
    }
}

// A journal whose owner still lives (this process, inside its unit) is left alone by a reader.
TEST_F(PrzerwanaJednostkaTest, TheJournalOfALiveUnitIsNotSettled)
{
    auto magazyn = NewStore(QStringLiteral("Magazyn.wox"));
    auto kontrahenci = NewStore(QStringLiteral("Kontrahenci.wox"));
    magazyn->Count();
    kontrahenci->Count();
    TTransakcjaBaz zapis;
    jednostkaTowar(*magazyn, QStringLiteral("Nakrętka"));
    EXPECT_EQ(dzienniki().size(), 1);
    auto inna = NewStore(QStringLiteral("Magazyn.wox"));
    EXPECT_EQ(inna->Count(), 2) << "read as it stands, the unit still going on";
    EXPECT_EQ(dzienniki().size(), 1);
    EXPECT_TRUE(zapis.Zatwierdz());
    EXPECT_TRUE(dzienniki().isEmpty());
    EXPECT_EQ(NewStore(QStringLiteral("Magazyn.wox"))->Count(), 2);
}

} // namespace
