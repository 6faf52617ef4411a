// The program ends by itself, in bounded time and with status 0, however it is asked to: the
// menu's "Wyjście" once the start is done, "Wyjście" while the start is still going on, and the
// end of the session (SIGTERM) at either moment. A start stopped for a database file that is gone
// ends with status 1, one over a database that cannot be opened runs on without SQL and ends
// with 0, and a process ended from inside the browser engine ends with the engine's status; none
// by a signal. A first start on an empty profile meets the identity window before any other.
// Each run is the whole program as main() makes it, in a child process over a fixture identity;
// the parent only watches the clock and the child's error output.
#include "ProgramWTescie.h"
#include "TestEnv.h"

#include "admin/ui/KopiaZapasowa.h"
#include "admin/ui/woxAdministracjaStart.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "mail/store/woxDef_Mail.h"
#include "platform/Registry.h"
#include "platform/SessionEvents.h"
#include "registers/ui/woxRejestryStart.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/TeUruchamianie.h"
#include "shell/ui/Tozsamosc.h"
#include "shell/ui/Tozsamosc_Wybierz.h"
#include "ui/woxPageControl.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxUstawienia.h"
#include "shell/woxZmianaTozsamosci.h"
#include "store/Wox_dm.h"
#include "store/ui/Wox_dmOpcje.h"
#include "core/Ustawienia.h"
#include "shell/woxSlowniki.h"
#include "shell/woxNumerowania.h"
#include "ui/web/woxEdge.h"
#include "ui/woxEdit.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPngStore.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// As main() does, before the application object: the program's own engine preparation, so the
// start tests (the menu crawl run as root among them) meet the sandbox as the program does.
// Only the GPU is left out, as there is none offscreen.
struct SilnikPrzegladarkiPrzedStartem {
    SilnikPrzegladarkiPrzedStartem()
    {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        PrzygotujSilnikPrzegladarki();
    }
} silnikPrzegladarkiPrzedStartem;

// A module window that takes a second to fill, as one reading a web service does. It stands
// in for the white-list module, so that it is reopened at start like any module tab.
int wypelnienWolnego = 0;
int wypelnienPrzedOknem = 0;
bool oknoNaEkranie = false;

class TeWolneOkno : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWolneOkno(QWidget* owner = nullptr) : TwoxForm(owner)
    {
        OnShow = [](TwoxForm*) {
            ++wypelnienWolnego;
            if (!oknoNaEkranie)
                ++wypelnienPrzedOknem;
            QThread::msleep(1000);
        };
    }
};

// Tells the parent how far the start has come, one word a line.
void zglos(const QByteArray& etap)
{
    fprintf(stdout, "%s\n", etap.constData());
    fflush(stdout);
    // a run started again by the program itself is no child of the test: it reports to a file
    const QString plik = qEnvironmentVariable("WOX_TEST_RAPORT");
    QFile f(plik);
    if (!plik.isEmpty() && f.open(QIODevice::Append))
        f.write(QByteArray::number(QCoreApplication::applicationPid()) + ' ' + etap + '\n');
}

} // namespace

// The first start on an empty profile, as a new user goes through it: every box is read and
// answered yes, the identity window makes a new identity without a company through "Nowa
// tożsamość" and takes it; any other window that stops the start is closed and reported.
// BezWyboru: the user closes the identity window instead, choosing nothing.
class PierwszyStart {
public:
    explicit PierwszyStart(bool BezWyboru) : bezWyboru_(BezWyboru) {}
    void obsluz()
    {
        QWidget* modalne = QApplication::activeModalWidget();
        if (!modalne || modalne == ostatnie_ || qobject_cast<TeWoxMessageBox*>(modalne))
            return;
        ostatnie_ = modalne;
        const QByteArray klasa = modalne->metaObject()->className();
        if (!pierwszeZgloszone_) {
            pierwszeZgloszone_ = true;
            zglos("pierwsze-okno " + klasa);
        }
        // each step runs from a fresh event: the window it opens has its own event loop
        if (auto* wybor = qobject_cast<TeTozsamosc_Wybierz*>(modalne); wybor && bezWyboru_) {
            QMetaObject::invokeMethod(wybor, &QDialog::reject, Qt::QueuedConnection);
        } else if (wybor) {
            QMetaObject::invokeMethod(wybor, [this, wybor] {
                if (!utworzona_)
                    wybor->bNowaTozsamosc->click();
                else
                    wybor->bGotowe->click();
            }, Qt::QueuedConnection);
        } else if (auto* nowa = qobject_cast<TeTozsamosc*>(modalne)) {
            QMetaObject::invokeMethod(nowa, [this, nowa] {
                utworzona_ = true;
                nowa->eNazwa->setText(QStringLiteral("Pierwsza Firma"));
                nowa->bWygeneruj->click();
            }, Qt::QueuedConnection);
        } else {
            zglos("inne-okno " + klasa);
            if (auto* d = qobject_cast<QDialog*>(modalne))
                QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
        }
    }
    void komunikat(TeWoxMessageBox* b)
    {
        zglos("komunikat " + b->ShownMessage().section(QLatin1Char('\n'), 0, 0).trimmed().toUtf8());
        QTimer::singleShot(0, b, [b = QPointer<TeWoxMessageBox>(b)] {
            if (b)
                b->CloseWith(true);
        });
    }

private:
    QPointer<QWidget> ostatnie_;
    bool pierwszeZgloszone_ = false;
    bool utworzona_ = false;
    const bool bezWyboru_;
};

// The program as main() runs it, with the program's own command line. WOX_TEST_TRYB says what
// the child does of itself: "wyjscie" clicks "Wyjście" once the start is done,
// "wyjscie-w-starcie" clicks it as soon as the main window is on the screen,
// "otworz-wszystkie" first opens every module in a tab, "silnik" ends the process once the start
// is done with exit(1) from inside the event loop, as the browser engine does, "blad-startu"
// refuses every question of a start that goes wrong and clicks "Wyjście" should the start still
// be done, "pierwszy-start" goes through the first start (above) and then clicks "Wyjście",
// "pierwszy-start-bez-wyboru" closes the identity window of a first start; anything else waits
// for a signal.
WOX_TEST_CHILD(woxvelto_zamykanie)
{
    const QString tryb = qEnvironmentVariable("WOX_TEST_TRYB");
    // a run started again by the program outlives the test's pipe on its standard output
    ::signal(SIGPIPE, SIG_IGN);
    QApplication::setApplicationName(QStringLiteral("woxvelto"));
    RegisterWoxMessageBox();
    PierwszyStart pierwszyStart(tryb == QLatin1String("pierwszy-start-bez-wyboru"));
    if (tryb.startsWith(QLatin1String("pierwszy-start"))) {
        // the profile is empty but for the maker's service, a closed local port: nothing leaves
        // the machine
        platform::Registry::currentUser().write("Software\\WOX\\Serwisy", "Serwis producenta",
                                                platform::Registry::Value::ofString("https://127.0.0.1:9"));
        TeWoxMessageBox::BeforeShowHook = [&pierwszyStart](TeWoxMessageBox* b) { pierwszyStart.komunikat(b); };
    } else if (tryb == QLatin1String("blad-startu")) {
        // whatever the failing start asks is refused, what it tells is read
        TeWoxMessageBox::BeforeShowHook = [](TeWoxMessageBox* b) {
            zglos("komunikat " + b->ShownMessage().section(QLatin1Char('\n'), 0, 0).trimmed().toUtf8());
            QTimer::singleShot(0, b, [b = QPointer<TeWoxMessageBox>(b)] {
                if (b)
                    b->CloseWith(false);
            });
        };
    }
    UsePngGlyphsForHtml();
    platform::SessionEvents::install();
    ZarejestrujDialogiOpcji();
    ZarejestrujKlasyMaili();
    ZarejestrujRejestry();
    ZarejestrujAdministracje();
    if (qEnvironmentVariableIsSet("WOX_TEST_WOLNE"))
        ZarejestrujOkno(QStringLiteral("TeBialeListy"), FormClassOf<TeWolneOkno>());
    bool oknoZgloszone = false, startZgloszony = false, klikniete = false;
    // the longest the event loop stood still between the main window's showing and the start's
    // end: a window that is not repainted for that long looks frozen
    QElapsedTimer odOkna, odTyku;
    qint64 przestoj = 0;
    QTimer obserwator;
    obserwator.setInterval(5);
    QObject::connect(&obserwator, &QTimer::timeout, [&] {
        // the backup due at close: postponed, as a person who does not want one now would
        if (auto* kopia = qobject_cast<TeKopiaZapasowa*>(QApplication::activeModalWidget()); kopia && kopia->isVisible()) {
            QTimer::singleShot(0, kopia, [k = QPointer<TeKopiaZapasowa>(kopia)] {
                if (k && k->isVisible())
                    k->bNieTerazTaKopiaClick();
            });
            return;
        }
        if (tryb.startsWith(QLatin1String("pierwszy-start")) && !oknoNaEkranie)
            pierwszyStart.obsluz();
        TeMain_WOX* okno = GlowneOkno();
        if (!okno || !okno->isVisible())
            return;
        oknoNaEkranie = true;
        if (!oknoZgloszone) {
            oknoZgloszone = true;
            odOkna.start();
            odTyku.start();
            zglos("okno");
        }
        przestoj = std::max(przestoj, odTyku.restart());
        const bool startSkonczony = okno->Refilled() && !Uruchamianie() && !okno->StartTrwa();
        if (startSkonczony && !startZgloszony) {
            startZgloszony = true;
            zglos("zakladek " + QByteArray::number(okno->pc->count()) + " " + okno->KlasyZakladek().join(QLatin1Char(',')).toUtf8());
            zglos("przestoj " + QByteArray::number(przestoj));
            zglos("start " + QByteArray::number(odOkna.elapsed()));
            zglos("wypelnien " + QByteArray::number(wypelnienWolnego) + " przed-oknem " + QByteArray::number(wypelnienPrzedOknem));
            if (qEnvironmentVariableIsSet("WOX_TEST_WOLNE") && tryb == QLatin1String("wyjscie")) {
                // a tab left unfilled at start fills when the user opens it
                if (auto* m = dynamic_cast<TModul2*>(WoxApplication()->ModulWgKlasyOkna(QStringLiteral("TeBialeListy"))))
                    m->Uruchom();
                zglos("po-otwarciu " + QByteArray::number(wypelnienWolnego));
            }
            zglos("gotowe");
        }
        if (tryb == QLatin1String("przelacz") && startSkonczony && !klikniete) {
            const QString cel = qEnvironmentVariable("WOX_TEST_CEL");
            zglos("tozsamosc " + WoxApplication()->NazwaTozsamosci().toUtf8());
            if (WoxApplication()->NazwaTozsamosci() != cel) {
                klikniete = true;
                // the question of the change is answered yes, as the user would
                TeWoxMessageBox::BeforeShowHook = [](TeWoxMessageBox* b) { QTimer::singleShot(0, b, [b] { b->CloseWith(true); }); };
                SzukajTozsamosci();
                PrzelaczNaTozsamosc(Tozsamosci().WgNazwy(cel));
                zglos("przelaczam");
                return;
            }
        }
        if (tryb == QLatin1String("silnik") && startSkonczony) {
            zglos("silnik");
            std::exit(1);
        }
        const bool teraz = (tryb == QLatin1String("wyjscie-w-starcie"))
                           || ((tryb == QLatin1String("wyjscie") || tryb == QLatin1String("otworz-wszystkie")
                                || tryb == QLatin1String("przelacz") || tryb == QLatin1String("pierwszy-start")
                                || tryb == QLatin1String("blad-startu"))
                               && startSkonczony);
        if (teraz && !klikniete) {
            klikniete = true;
            if (tryb == QLatin1String("otworz-wszystkie")) {
                // the listed modules, each in a tab of its own; they open again at the next start
                int otwarte = 0;
                for (const QString& klasa : qEnvironmentVariable("WOX_TEST_MODULY").split(QLatin1Char(',')))
                    if (auto* m2 = dynamic_cast<TModul2*>(WoxApplication()->ModulWgKlasyOkna(klasa)); m2 && m2->Uruchom())
                        ++otwarte;
                if (auto* u = dynamic_cast<TUstawienia*>(Ustawienia()))
                    u->SetBool(2, true);
                zglos(QByteArray("otwarte ") + QByteArray::number(otwarte));
            }
            if (QAction* a = PozycjaMenuGlownego(QStringLiteral("Wyjście"))) {
                zglos("wyjscie");
                a->trigger();
            }
        }
    });
    obserwator.start();
    const int wynik = UruchomWoxVelto();
    zglos("koniec");
    return wynik;
}

namespace {

class ZamykanieProgramu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // the identity with its own company, so that the start asks nothing of a person
        const QString dane = testenv::makeDir(QStringLiteral("dane")) + QLatin1Char('/');
        storage = dane;
        RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), dane);
        platform::Registry::currentUser().write("Software\\WOX\\Serwisy", "Serwis producenta",
                                                platform::Registry::Value::ofString("https://127.0.0.1:9"));
        ZarejestrujRejestry();
        const QString nazwa = QStringLiteral("Firma Testowa");
        firma = std::make_unique<TDane>();
        firma->SetFirma(QStringLiteral("Firma Test sp. z o.o."));
        firma->SetAdres(QStringLiteral("ul. Długa 5"));
        firma->SetKod(QStringLiteral("00-950"));
        firma->SetMiasto(QStringLiteral("Warszawa"));
        firma->SetNIP(QStringLiteral("5260250274"));
        ASSERT_TRUE(UtworzTozsamosc(dane + nazwa, dane + nazwa + QStringLiteral("/woxvelto.db"), nazwa, QString(), firma.get()));
        RejestrZapiszTekst(KluczWOX, QStringLiteral("Tożsamość"), nazwa);
    }

    // Starts the child and reads its reports until the given one (empty: none awaited).
    bool uruchom(const QString& tryb, const QByteArray& czekajNa, const QStringList& argumenty = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // a screen of the smallest size the program accepts, so that its start warns of nothing
        const QString ekran = testenv::makeDir(QStringLiteral("ekran")) + QStringLiteral("/offscreen.json");
        QFile f(ekran);
        if (!f.open(QIODevice::WriteOnly)
            || f.write(R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   < 0)
            return false;
        f.close();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + ekran);
        env.insert(QStringLiteral("WOX_TEST_CHILD"), QStringLiteral("woxvelto_zamykanie"));
        env.insert(QStringLiteral("WOX_TEST_TRYB"), tryb);
        for (const QString& k : srodowisko.keys())
            env.insert(k, srodowisko.value(k));
        // the program folder of an installation, with the folders the modules keep there
        const QString program = testenv::makeDir(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/waluty"));
        env.insert(QStringLiteral("WOX_PROGRAM_DIR"), program);
        proces.setProcessEnvironment(env);
        // the error output is read: a sanitizer's report there fails the run whatever its status
        proces.setProcessChannelMode(QProcess::SeparateChannels);
        proces.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("/velto")} + argumenty);
        if (!proces.waitForStarted(10000))
            return false;
        QElapsedTimer zegar;
        zegar.start();
        while (!czekajNa.isEmpty() && zegar.elapsed() < 60000) {
            while (proces.canReadLine()) {
                const QByteArray linia = proces.readLine().trimmed();
                raporty << linia;
                if (linia == czekajNa)
                    return true;
            }
            if (proces.state() != QProcess::Running)
                return false;
            proces.waitForReadyRead(100);
        }
        return czekajNa.isEmpty();
    }

    // The child ends of itself within ten seconds, by no signal, with the given status, and
    // without a sanitizer's report; zMain: it got back out of the program's start function.
    void konczySieSam(int status = 0, bool zMain = true)
    {
        const bool skonczony = proces.waitForFinished(10000);
        raporty << proces.readAllStandardOutput().split('\n');
        bledy += proces.readAllStandardError();
        if (!skonczony) {
            proces.kill();
            proces.waitForFinished(5000);
        }
        ASSERT_TRUE(skonczony) << "still running 10 s later; reports: " << raporty.join(' ').toStdString();
        EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit) << bledy.right(4000).toStdString();
        EXPECT_EQ(proces.exitCode(), status) << raporty.join(' ').toStdString() << "\n" << bledy.right(4000).toStdString();
        if (zMain)
            EXPECT_TRUE(raporty.contains("koniec")) << raporty.join(' ').toStdString();
        for (const char* raport : {"Sanitizer", "runtime error:"})
            EXPECT_FALSE(bledy.contains(raport)) << bledy.right(8000).toStdString();
    }

    // The number after a report's word, -1 without that report.
    int liczba(const QByteArray& slowo) const
    {
        for (const QByteArray& r : raporty)
            if (r.startsWith(QByteArray(slowo + ' ')))
                return r.mid(slowo.size() + 1).split(' ').value(0).toInt();
        return -1;
    }

    void TearDown() override
    {
        if (proces.state() != QProcess::NotRunning) {
            proces.kill();
            proces.waitForFinished(5000);
        }
        // the identity made in this process for the child is closed, so that a later test of the
        // same process starts from a clean table
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        ReleaseUstawienia();
        ZakonczTozsamosci();
        ZapomnijDomyslnegoUzytkownika();
        ZwolnijSlowniki();
        // the numbering series point at this identity's stores
        ZapomnijNumerowania();
        // the identity chosen for the child is not left as the next in-process start's choice
        RejestrZapiszTekst(KluczWOX, QStringLiteral("Tożsamość"), QString());
        ZwolnijWoxApplication();
    }

    QProcess proces;
    QString storage;
    std::unique_ptr<TDane> firma;
    QProcessEnvironment srodowisko;
    QByteArrayList raporty;
    QByteArray bledy;
};

} // namespace

TEST_F(ZamykanieProgramu, WyjscieZMenuKonczyProgram)
{
    ASSERT_TRUE(uruchom(QStringLiteral("wyjscie"), "wyjscie")) << raporty.join(' ').toStdString();
    konczySieSam();
}

TEST_F(ZamykanieProgramu, WyjscieWTrakcieStartuKonczyProgram)
{
    ASSERT_TRUE(uruchom(QStringLiteral("wyjscie-w-starcie"), "wyjscie")) << raporty.join(' ').toStdString();
    konczySieSam();
    EXPECT_FALSE(raporty.contains("gotowe")) << "the click came after the start, not during it";
}

TEST_F(ZamykanieProgramu, KoniecSesjiPoStarcieKonczyProgram)
{
    ASSERT_TRUE(uruchom(QStringLiteral("czekaj"), "gotowe")) << raporty.join(' ').toStdString();
    ::kill(pid_t(proces.processId()), SIGTERM);
    konczySieSam();
}

TEST_F(ZamykanieProgramu, KoniecSesjiWTrakcieStartuKonczyProgram)
{
    ASSERT_TRUE(uruchom(QStringLiteral("czekaj"), "okno")) << raporty.join(' ').toStdString();
    ::kill(pid_t(proces.processId()), SIGTERM);
    konczySieSam();
}

TEST_F(ZamykanieProgramu, KoniecZWnetrzaSilnikaPrzegladarkiNieKonczySieSygnalem)
{
    // the engine ends the process with exit(1) while the company's database is open: nothing
    // static may close it after Qt's SQL drivers are gone
    ASSERT_TRUE(uruchom(QStringLiteral("silnik"), "silnik")) << raporty.join(' ').toStdString();
    konczySieSam(1, false);
}

TEST_F(ZamykanieProgramu, StartBezPlikuBazyFirmyKonczySieStatusemJeden)
{
    // the identity's connection names a database file that is gone: the start says why and
    // ends before the main window, by the program's own stop, not by a signal
    ASSERT_TRUE(QFile::remove(storage + QStringLiteral("Firma Testowa/woxvelto.db")));
    ASSERT_TRUE(uruchom(QStringLiteral("blad-startu"), QByteArray())) << raporty.join(' ').toStdString();
    konczySieSam(1, false);
    const QByteArray r = raporty.join(' ');
    EXPECT_TRUE(raporty.contains("komunikat Program musi zostać natychmiast zamknięty.")) << r.toStdString();
    EXPECT_FALSE(raporty.contains("okno")) << "the main window showed over a database that is gone: " << r.toStdString();
    EXPECT_FALSE(QFileInfo::exists(storage + QStringLiteral("Firma Testowa/woxvelto.db"))) << "no empty database took its place";
}

TEST_F(ZamykanieProgramu, BazaFirmyNieDoOtwarciaZostawiaProgramBezSQLIKonczySieZerem)
{
    // the database file is no database and its repair is declined: the program says so, runs on
    // without SQL and still ends cleanly through "Wyjście"
    QFile baza(storage + QStringLiteral("Firma Testowa/woxvelto.db"));
    ASSERT_TRUE(baza.open(QIODevice::WriteOnly | QIODevice::Truncate));
    baza.write(QByteArray(4096, 'x'));
    baza.close();
    ASSERT_TRUE(uruchom(QStringLiteral("blad-startu"), "wyjscie")) << raporty.join(' ').toStdString();
    konczySieSam();
    const QByteArray r = raporty.join(' ');
    EXPECT_TRUE(raporty.contains("komunikat Czy chcesz naprawić bazę danych?")) << r.toStdString();
    EXPECT_TRUE(raporty.contains("komunikat Połączenie z tą bazą danych nie jest możliwe.")) << r.toStdString();
    QFile po(baza.fileName());
    ASSERT_TRUE(po.open(QIODevice::ReadOnly));
    EXPECT_EQ(po.readAll(), QByteArray(4096, 'x')) << "the declined repair left the file as it was";
}

TEST_F(ZamykanieProgramu, PierwszyStartZaczynaSieOknemTozsamosci)
{
    // an empty profile: no storage folder, no identity, no settings
    const QString pusty = testenv::makeDir(QStringLiteral("pusty profil"));
    srodowisko.insert(QStringLiteral("WOX_DATA_ROOT"), pusty);
    ASSERT_TRUE(uruchom(QStringLiteral("pierwszy-start"), "wyjscie")) << raporty.join(' ').toStdString();
    konczySieSam();
    const QByteArray r = raporty.join(' ');
    // the identity window is the first window; before it the storage folder the program made is
    // told ("Folder został pomyślnie utworzony."), then the welcome that names it
    const qsizetype pierwsze = raporty.indexOf("pierwsze-okno TeTozsamosc_Wybierz");
    ASSERT_GE(pierwsze, 0) << r.toStdString();
    QByteArrayList przed;
    for (const QByteArray& l : raporty.mid(0, pierwsze))
        if (l.startsWith("komunikat "))
            przed << l;
    EXPECT_EQ(przed, (QByteArrayList{"komunikat Folder został pomyślnie utworzony.", "komunikat Witamy w programie."}))
        << r.toStdString();
    // the other folder box is the new identity's own, right before the identity's notice
    QByteArrayList komunikaty;
    for (const QByteArray& l : raporty)
        if (l.startsWith("komunikat "))
            komunikaty << l;
    EXPECT_EQ(komunikaty.count("komunikat Folder został pomyślnie utworzony."), 2) << r.toStdString();
    const qsizetype folderu = komunikaty.lastIndexOf("komunikat Folder został pomyślnie utworzony.");
    EXPECT_EQ(komunikaty.value(folderu + 1), QByteArray("komunikat Utworzyłem nową tożsamość.")) << r.toStdString();
    // an identity without a company is made through the window and opened; no other window
    // stands between it and the main window
    EXPECT_TRUE(raporty.contains("komunikat Utworzyłem nową tożsamość.")) << r.toStdString();
    EXPECT_TRUE(raporty.contains("gotowe")) << r.toStdString();
    const qsizetype okno = raporty.indexOf("okno");
    ASSERT_GE(okno, 0) << r.toStdString();
    for (const QByteArray& l : raporty.mid(0, okno))
        EXPECT_FALSE(l.startsWith("inne-okno")) << r.toStdString();
}

TEST_F(ZamykanieProgramu, PierwszyStartBezWyboruTozsamosciKonczySieBezOkna)
{
    // the new user closes the identity window: the program ends by itself, before the main
    // window, without a signal and without making an identity
    const QString pusty = testenv::makeDir(QStringLiteral("pusty profil"));
    srodowisko.insert(QStringLiteral("WOX_DATA_ROOT"), pusty);
    ASSERT_TRUE(uruchom(QStringLiteral("pierwszy-start-bez-wyboru"), "pierwsze-okno TeTozsamosc_Wybierz")) << raporty.join(' ').toStdString();
    konczySieSam(1);
    EXPECT_FALSE(raporty.contains("okno")) << raporty.join(' ').toStdString();
    for (const QByteArray& l : raporty)
        EXPECT_FALSE(l.startsWith("komunikat Program musi")) << "closing the window is a choice, not a fault: " << l.toStdString();
}

TEST_F(ZamykanieProgramu, ZakladkiZOstatniegoRazuNieZamrazajaOkna)
{
    srodowisko.insert(QStringLiteral("WOX_TEST_WOLNE"), QStringLiteral("1"));
    srodowisko.insert(QStringLiteral("WOX_TEST_MODULY"), QStringLiteral("TeKontrahenci,TeBialeListy,TeAdministratorVelto"));
    ASSERT_TRUE(uruchom(QStringLiteral("otworz-wszystkie"), "wyjscie")) << raporty.join(' ').toStdString();
    konczySieSam();
    ASSERT_TRUE(raporty.contains("otwarte 3")) << raporty.join(' ').toStdString();

    raporty.clear();
    ASSERT_TRUE(uruchom(QStringLiteral("wyjscie"), "wyjscie")) << raporty.join(' ').toStdString();
    konczySieSam();
    const QByteArray r = raporty.join(' ');
    EXPECT_TRUE(r.contains("zakladek 4 TeStart,TeKontrahenci,TeBialeListy,TeAdministratorVelto")) << r.toStdString();
    EXPECT_TRUE(r.contains("przed-oknem 0")) << "a tab was filled before the window was drawn: " << r.toStdString();
    EXPECT_LT(liczba("przestoj"), 800) << "the window stood still: " << r.toStdString();
    EXPECT_GE(liczba("po-otwarciu"), 1) << r.toStdString();
}

TEST_F(ZamykanieProgramu, ZmianaTozsamosciZamykaProgramIUruchamiaGoWWybranej)
{
    const QString druga = QStringLiteral("Druga Firma");
    ASSERT_TRUE(UtworzTozsamosc(storage + druga, storage + druga + QStringLiteral("/woxvelto.db"), druga, QString(), firma.get()));
    const QString raport = testenv::makeDir(QStringLiteral("raport")) + QStringLiteral("/raport.txt");
    srodowisko.insert(QStringLiteral("WOX_TEST_CEL"), druga);
    srodowisko.insert(QStringLiteral("WOX_TEST_RAPORT"), raport);
    // two identities: the command line says which one this run opens
    ASSERT_TRUE(uruchom(QStringLiteral("przelacz"), "przelaczam", {QStringLiteral("Firma Testowa")})) << raporty.join(' ').toStdString();
    konczySieSam();
    EXPECT_TRUE(raporty.contains("tozsamosc Firma Testowa")) << raporty.join(' ').toStdString();

    // the program has started again by itself, in the chosen identity, and ends on "Wyjście"
    QByteArray linie;
    QElapsedTimer zegar;
    zegar.start();
    while (zegar.elapsed() < 30000 && linie.count(" koniec\n") < 2) {
        QThread::msleep(50);
        QFile f(raport);
        if (f.open(QIODevice::ReadOnly))
            linie = f.readAll();
    }
    // the runs by their process numbers; one still running after the wait is ended here
    QMap<QByteArray, QByteArrayList> przebiegi;
    for (const QByteArray& l : linie.split('\n'))
        if (const qsizetype spacja = l.indexOf(' '); spacja > 0)
            przebiegi[l.left(spacja)] << l.mid(spacja + 1);
    for (auto it = przebiegi.cbegin(); it != przebiegi.cend(); ++it)
        if (!it.value().contains("koniec") && it.key().toLongLong() != proces.processId())
            ::kill(pid_t(it.key().toLongLong()), SIGKILL);
    ASSERT_EQ(przebiegi.size(), 2) << linie.toStdString();
    const QByteArrayList drugi = przebiegi.first().contains("przelaczam") ? przebiegi.last() : przebiegi.first();
    EXPECT_TRUE(drugi.contains("tozsamosc " + druga.toUtf8())) << linie.toStdString();
    EXPECT_TRUE(drugi.contains("koniec")) << "the second run did not end: " << linie.toStdString();
    EXPECT_EQ(RejestrCzytajTekst(KluczWOX, QStringLiteral("Tożsamość"), QString()), druga);
}

#include "ZamykanieTest.moc"
