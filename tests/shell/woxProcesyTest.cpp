// Running instances mark themselves: a hello and a goodbye line in the workstation marker
// files of the program, storage and identity folders, and two process files held open for the
// whole run. Two instances on one program folder count two; one killed counts one afterwards.
#include "ShellFixtures.h"

#include "core/WoxFiles.h"
#include "core/woxMD5.h"
#include "core/woxStringList.h"
#include "core/woxSystem.h"
#include "shell/woxAplikacja.h"
#include "shell/woxOProgramie.h"
#include "shell/woxRejestr.h"
#include "shell/ui/woxOknaPowloki.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {

bool czekajNaPlik(const QString& sciezka, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(sciezka)) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

void dotknij(const QString& sciezka)
{
    QFile f(sciezka);
    if (f.open(QIODevice::WriteOnly))
        f.write("1");
}

QStringList linie(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// args: sygnał folder. Greets, says it is up, and stays until the parent's "koniec"; then says
// goodbye. Killed instances never get there.
WOX_TEST_CHILD(instancja_programu)
{
    const QString sygnal = args.value(0);
    PrzygotujPowloke();
    TWoxApplication* a = WoxApplication();
    a->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
    a->DzienDobry();
    dotknij(sygnal + QStringLiteral("-start"));
    const bool koniec = czekajNaPlik(sygnal + QStringLiteral("-koniec"), 60000);
    const int ile = a->IleUruchomien();
    a->DoWidzenia();
    return koniec ? 100 + ile : 1;
}

} // namespace

class ProcesyTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QDir().mkpath(storageFolder + NazwaFirmy());
        WoxApplication()->SetNazwaTozsamosci(NazwaFirmy());
        sygnaly = testenv::makeDir(QStringLiteral("sygnaly")) + QLatin1Char('/');
    }
    QString sygnaly;
};

TEST_F(ProcesyTest, TwoInstancesCountTwoAndAKilledOneIsForgotten)
{
    TWoxApplication* a = WoxApplication();
    a->DzienDobry();
    EXPECT_EQ(a->IleUruchomien(), 1);
    EXPECT_EQ(a->ProcesyWFolderzeTozsamosci().size(), 1);

    QProcess druga, trzecia;
    testenv::startChild(druga, QStringLiteral("instancja_programu"), {sygnaly + QStringLiteral("druga")});
    testenv::startChild(trzecia, QStringLiteral("instancja_programu"), {sygnaly + QStringLiteral("trzecia")});
    ASSERT_TRUE(czekajNaPlik(sygnaly + QStringLiteral("druga-start")));
    ASSERT_TRUE(czekajNaPlik(sygnaly + QStringLiteral("trzecia-start")));
    EXPECT_EQ(a->IleUruchomien(), 3);
    EXPECT_EQ(a->ProcesyWFolderzeTozsamosci().size(), 3);

    // a killed instance leaves its file behind, but nobody holds it any more
    ::kill(pid_t(trzecia.processId()), SIGKILL);
    ASSERT_TRUE(trzecia.waitForFinished(30000));
    EXPECT_EQ(a->IleUruchomien(), 2);

    // the other one ends normally and saw two instances (itself and this one)
    dotknij(sygnaly + QStringLiteral("druga-koniec"));
    ASSERT_TRUE(druga.waitForFinished(30000));
    EXPECT_EQ(druga.exitCode(), 102);
    EXPECT_EQ(a->IleUruchomien(), 1);
    const QString znaczniki = a->FolderZnacznikowProgramu();
    const QStringList pliki = QDir(znaczniki).entryList({QStringLiteral("*.process")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(pliki, QStringList{QFileInfo(a->PlikProcesuProgramu()).fileName()});
    EXPECT_TRUE(QDir(programFolder).entryList({QStringLiteral("*.process")}, QDir::Files | QDir::Hidden).isEmpty());

    a->DoWidzenia();
    EXPECT_EQ(a->IleUruchomien(), 0);
    EXPECT_TRUE(QDir(znaczniki).entryList({QStringLiteral("*.process")}, QDir::Files | QDir::Hidden).isEmpty());
}

// The About window tells how many copies run from this program folder, counted again each
// time its page is built: one alone, two while another instance is up.
TEST_F(ProcesyTest, TheAboutWindowShowsTheCopiesRunningFromTheProgramFolder)
{
    TWoxApplication* a = WoxApplication();
    a->DzienDobry();
    TeAbout okno;
    okno.PrzyjmijInformacje(TWatekInfo());
    EXPECT_TRUE(okno.Strona().contains(QStringLiteral("<tr><td>uruchomień:</td><td>1</td></tr>"))) << okno.Strona().toStdString();

    QProcess druga;
    testenv::startChild(druga, QStringLiteral("instancja_programu"), {sygnaly + QStringLiteral("druga")});
    ASSERT_TRUE(czekajNaPlik(sygnaly + QStringLiteral("druga-start")));
    okno.TimerTimer();
    EXPECT_TRUE(okno.Strona().contains(QStringLiteral("<tr><td>uruchomień:</td><td>2</td></tr>"))) << okno.Strona().toStdString();

    dotknij(sygnaly + QStringLiteral("druga-koniec"));
    ASSERT_TRUE(druga.waitForFinished(30000));
    okno.PrzyjmijInformacje(okno.Info());
    EXPECT_TRUE(okno.Strona().contains(QStringLiteral("<tr><td>uruchomień:</td><td>1</td></tr>")));
    a->DoWidzenia();
}

TEST_F(ProcesyTest, MarkerLinesAreWrittenToTheThreeFolders)
{
    TWoxApplication* a = WoxApplication();
    a->DzienDobry();
    a->DoWidzenia();
    const QString nazwa = MD5Tekstu(InstallationID()) + QStringLiteral(".stanowisko");
    EXPECT_EQ(a->NazwaPlikuStanowiska(), nazwa);
    EXPECT_EQ(nazwa.size(), 32 + 11);
    EXPECT_EQ(nazwa.left(32), nazwa.left(32).toUpper());
    const QString pid = QString::number(::getpid());
    // the installation's own line goes to the shared data folder: the program folder stays unwritten
    EXPECT_FALSE(QFileInfo::exists(programFolder + nazwa));
    for (const QString& folder : QStringList{a->FolderZnacznikowProgramu(), storageFolder, storageFolder + NazwaFirmy() + QStringLiteral("/")}) {
        const QStringList l = linie(folder + nazwa);
        ASSERT_EQ(l.size(), 2) << folder.toStdString();
        const QStringList witaj = l[0].split(QLatin1Char('\t'));
        ASSERT_GE(witaj.size(), 4);
        EXPECT_EQ(witaj[0], QStringLiteral("1597"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(witaj[1]).hasMatch())
            << witaj[1].toStdString();
        EXPECT_EQ(witaj[2], pid);
        EXPECT_EQ(witaj.last(), QStringLiteral("velto"));
        EXPECT_EQ(witaj.size(), HostName().isEmpty() ? 4 : 5);
        const QStringList zegnaj = l[1].split(QLatin1Char('\t'));
        ASSERT_EQ(zegnaj.size(), 6);
        EXPECT_EQ(zegnaj[0], QStringLiteral("1597"));
        EXPECT_EQ(zegnaj[2], pid);
        EXPECT_EQ(zegnaj.mid(3), (QStringList{QStringLiteral("#"), QStringLiteral("#"), QStringLiteral("#")}));
    }
}

TEST_F(ProcesyTest, AStaleProcessFileIsDeletedAtTheNextHello)
{
    const QString stary = WoxApplication()->FolderZnacznikowProgramu() + MD5Tekstu(InstallationID()) + QStringLiteral(".99999999.process");
    dotknij(stary);
    WoxApplication()->DzienDobry();
    EXPECT_FALSE(QFile::exists(stary));
    EXPECT_EQ(WoxApplication()->IleUruchomien(), 1);
}

TEST_F(ProcesyTest, ModuleStartsGoToTheLogList)
{
    RunValues().Clear();
    RunValues().Add(QStringLiteral("modul.Faktury=3"));
    RunValues().Add(QStringLiteral("Modul.Kasa.x=1"));
    RunValues().Add(QStringLiteral("okno.TeStart=2"));
    EXPECT_EQ(WoxApplication()->ListaModulowDoLogu(), QStringLiteral("Faktury=3, Kasa=1"));
}
