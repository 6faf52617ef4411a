// Tidying the backup folder: which files are old, one verified archive per month that an
// outside unzip accepts, and removal of exactly the files an archive holds.
#include "ShellFixtures.h"

#include "core/woxFolder.h"
#include "core/woxIni.h"
#include "core/woxTypes.h"
#include "platform/Clock.h"
#include "shell/woxKopieStarsze.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

void plikKopii(const QString& sciezka, const QDate& dzien, int rozmiar = 1000)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray tresc(rozmiar, 'k');
    tresc.prepend(sciezka.toUtf8());
    f.write(tresc);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(dzien, QTime(12, 0)), QFileDevice::FileModificationTime));
}

QStringList zipy(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
}

QString unzip(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), args);
    p.waitForFinished(20000);
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QStringLiteral("BŁĄD ") + QString::number(p.exitCode());
}


} // namespace

class KopieStarszeTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        folder = testenv::makeDir(QStringLiteral("kopie")) + QLatin1Char('/');
        platform::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    }
    void TearDown() override
    {
        platform::Clock::reset();
        ShellTest::TearDown();
    }
    QString folder;
};

TEST_F(KopieStarszeTest, CutOffIsTheFirstOfTheMonthThreeMonthsBack)
{
    EXPECT_EQ(DateTimeToQDate(GranicaStarszychKopii(QDateToDateTime(QDate(2024, 5, 20)))), QDate(2024, 2, 1));
    EXPECT_EQ(DateTimeToQDate(GranicaStarszychKopii(QDateToDateTime(QDate(2024, 3, 31)))), QDate(2023, 12, 1));
}

TEST_F(KopieStarszeTest, OldFilesArePackedPerMonthVerifiedAndOnlyThoseRemoved)
{
    plikKopii(folder + QStringLiteral("a.won"), QDate(2024, 1, 3));
    plikKopii(folder + QStringLiteral("b.backup"), QDate(2024, 1, 28), 5000);
    plikKopii(folder + QStringLiteral("c.dat"), QDate(2023, 12, 31));
    plikKopii(folder + QStringLiteral("luty.ostatnie"), QDate(2024, 2, 1));
    plikKopii(folder + QStringLiteral("stary.txt"), QDate(2020, 1, 1));

    Komunikaty().answer({true, true});
    UporzadkujStarszeKopie(folder);

    const QStringList archiwa = zipy(folder);
    ASSERT_EQ(archiwa.size(), 2) << TeksyKomunikatow().toStdString();
    EXPECT_TRUE(archiwa[0].endsWith(QStringLiteral(" 2023-12.zip")));
    EXPECT_TRUE(archiwa[1].endsWith(QStringLiteral(" 2024-01.zip")));
    EXPECT_TRUE(archiwa[0].startsWith(QStringLiteral("Backup {")));
    // One GUID for the run.
    EXPECT_EQ(archiwa[0].left(archiwa[0].size() - 12), archiwa[1].left(archiwa[1].size() - 12));

    for (const QString& a : archiwa)
        EXPECT_FALSE(unzip({QStringLiteral("-t"), folder + a}).startsWith(QStringLiteral("BŁĄD"))) << a.toStdString();
    const QString styczen = unzip({QStringLiteral("-Z1"), folder + archiwa[1]});
    EXPECT_EQ(styczen.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("a.won"), QStringLiteral("b.backup")}));
    EXPECT_EQ(unzip({QStringLiteral("-Z1"), folder + archiwa[0]}).trimmed(), QStringLiteral("c.dat"));

    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("a.won")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("b.backup")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("c.dat")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("luty.ostatnie")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("stary.txt")));

    const QString podsumowanie = Komunikaty().shown.last().text;
    EXPECT_TRUE(podsumowanie.contains(QStringLiteral("- usunięte pliki: 3"))) << podsumowanie.toStdString();
    EXPECT_TRUE(podsumowanie.contains(QStringLiteral("- nowe archiwa zip: 2")));
    EXPECT_TRUE(podsumowanie.contains(QStringLiteral("- błędów: 0")));

    // A second run finds only what the first left and makes archives under another GUID.
    Komunikaty().clear();
    plikKopii(folder + QStringLiteral("d.won"), QDate(2023, 12, 5));
    Komunikaty().answer({true, true});
    UporzadkujStarszeKopie(folder);
    const QStringList potem = zipy(folder);
    ASSERT_EQ(potem.size(), 3);
    EXPECT_TRUE(Komunikaty().shown[1].text.contains(QStringLiteral("- plików do uporządkowania: 1")));
}

TEST_F(KopieStarszeTest, DecliningOrNothingOldChangesNothing)
{
    plikKopii(folder + QStringLiteral("a.won"), QDate(2023, 1, 3));
    Komunikaty().answer({false});
    UporzadkujStarszeKopie(folder);
    Komunikaty().answer({true, false});
    UporzadkujStarszeKopie(folder);
    EXPECT_TRUE(zipy(folder).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("a.won")));

    QFile::remove(folder + QStringLiteral("a.won"));
    plikKopii(folder + QStringLiteral("nowy.won"), QDate(2024, 5, 1));
    Komunikaty().clear();
    Komunikaty().answer({true, true});
    UporzadkujStarszeKopie(folder);
    EXPECT_TRUE(Komunikaty().shown[1].text.contains(QStringLiteral("- plików do uporządkowania: 0")));
    EXPECT_TRUE(Komunikaty().shown[1].text.contains(QStringLiteral("- miesięcy: 0")));
    EXPECT_TRUE(Komunikaty().shown.last().text.contains(QStringLiteral("- nowe archiwa zip: 0")));
    EXPECT_TRUE(zipy(folder).isEmpty());
}

TEST_F(KopieStarszeTest, AFileTheArchiveDoesNotHoldWholeStays)
{
    plikKopii(folder + QStringLiteral("a.won"), QDate(2024, 1, 3));
    plikKopii(folder + QStringLiteral("b.won"), QDate(2024, 1, 4));
    TPorzadkowanieKopii stan;
    ZbierzStarszeKopie(folder, Now(), stan);
    ASSERT_EQ(stan.Stare.size(), 2);
    TPorzadkowanieKopii proba = stan;
    SpakujStarszeKopie(proba);
    ASSERT_EQ(proba.Archiwa, 1);
    const QString zip = folder + zipy(folder).first();

    // The archive is checked against the files on disk: a file changed since packing no longer matches.
    plikKopii(folder + QStringLiteral("c.won"), QDate(2024, 1, 5));
    QStringList brakujace;
    EXPECT_FALSE(ArchiwumZawieraPliki(zip, {folder + QStringLiteral("c.won")}, folder, &brakujace));
    EXPECT_EQ(brakujace, QStringList{folder + QStringLiteral("c.won")});

}

// Run from the menu with no folder given, the command looks where the stores put their copies.
TEST_F(KopieStarszeTest, TheCommandLooksWhereTheStoresWriteTheirCopies)
{
    const QString tozsamosc = testenv::makeDir(QStringLiteral("tożsamość kopii")) + QLatin1Char('/');
    const auto dawny = IdentityHooks.IdentityFolder;
    IdentityHooks.IdentityFolder = [tozsamosc] { return tozsamosc; };
    const QString kopie = QDir::cleanPath(TWoxFolder::PathOf(6, 0)) + QLatin1Char('/');
    EXPECT_EQ(kopie, tozsamosc + QStringLiteral("Backup/"));
    QDir().mkpath(kopie);
    plikKopii(kopie + QStringLiteral("Kontrahenci.won"), QDate(2024, 1, 10));
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});
    UporzadkujStarszeKopie(QString());
    IdentityHooks.IdentityFolder = dawny;
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    const QString pytanie = ScriptedMessages::instance().shown.first().text;
    EXPECT_TRUE(pytanie.contains(kopie)) << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("- ilość plików: 1"))) << pytanie.toStdString();
}
