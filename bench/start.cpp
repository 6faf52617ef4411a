// Start to a drawn main window: the program over one company, beside a bare Qt main window with
// the same menus, a tool bar and a table. Each runs in a child process (offscreen, or the platform
// named by WOX_BENCH_QPA, e.g. xcb under xvfb-run) and is timed
// from the moment the parent starts it to the first paint of its main window; each child tells
// its peak resident memory at that moment, and the program also at the end of its whole start
// (its tabs filled, the splash gone), the figure held against the limit of twice the bare window. The program child is this executable, started as
// main() starts the program; the bare window is bench_startPusty, which links Qt Widgets only.
// Both are run in turns, several times, and the medians are printed with their ratio.
// WOX_BENCH_SMAPS names a file for the program's memory map at its first paint.
#include "TestEnv.h"
#include "maszyna.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "platform/SessionEvents.h"
#include "shell/ui/TeUruchamianie.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxObslugaWyjatkow.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "ui/web/woxEdge.h"
#include "ui/woxMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

qint64 teraz()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The moment main() began: what comes before it is the loading of the libraries and the static
// constructors.
qint64 wejscieDoMain = 0;

// The program's menus, one line per entry, indented by depth ("-" a separator), then its tool
// bars' buttons after a line "#pasek": what the bare window builds again.
void zapiszMenu(QWidget* okno, const QString& plik)
{
    QFile f(plik);
    if (plik.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    std::function<void(const QList<QAction*>&, int)> wypisz = [&](const QList<QAction*>& akcje, int glebokosc) {
        for (QAction* a : akcje) {
            // a menu the program hides (a module not in use) is not drawn
            if (!a->isVisible())
                continue;
            f.write(QByteArray(glebokosc, ' '));
            f.write(a->isSeparator() ? QByteArray("-") : a->text().toUtf8());
            f.write("\n");
            if (a->menu())
                wypisz(a->menu()->actions(), glebokosc + 1);
        }
    };
    if (auto* pasek = okno->findChild<QMenuBar*>())
        wypisz(pasek->actions(), 0);
    for (QToolBar* t : okno->findChildren<QToolBar*>()) {
        f.write("#pasek\n");
        for (QAction* a : t->actions())
            f.write((a->isSeparator() ? QByteArray("-") : a->text().toUtf8()) + "\n");
    }
}

// The peak resident memory of this process image in KiB (VmHWM): getrusage's figure would carry
// the parent's peak over the fork and exec.
long szczytPamieci()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith("VmHWM:"))
            return linia.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Tells the parent the moment of the first paint of the main window and the peak memory so far,
// writes the menus out and ends the process at once: its close is not measured.
class PierwszeMalowanie : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            QWidget* okno = GlowneOkno();
            if (okno && static_cast<QWidget*>(o)->window() == okno) {
                const qint64 chwila = teraz();
                zapiszMenu(okno, qEnvironmentVariable("WOX_BENCH_MENU"));
                // WOX_BENCH_SMAPS names a file for the memory map at that moment (what takes the memory)
                if (const QString mapa = qEnvironmentVariable("WOX_BENCH_SMAPS"); !mapa.isEmpty()) {
                    QFile z(QStringLiteral("/proc/self/smaps")), do_(mapa);
                    if (z.open(QIODevice::ReadOnly) && do_.open(QIODevice::WriteOnly))
                        do_.write(z.readAll());
                }
                std::printf("malowanie %lld %ld %lld\n", static_cast<long long>(chwila), szczytPamieci(),
                            static_cast<long long>(wejscieDoMain));
                std::fflush(stdout);
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, koniecStartu);
            }
        }
        return false;
    }

    // The whole start: the main window shown with its tabs filled, the splash gone; then the
    // peak so far, and the process ends at once (its close is not measured).
    static void koniecStartu()
    {
        TeMain_WOX* g = GlowneOkno();
        static int proby = 0;
        if ((!g || !g->isVisible() || !g->Refilled() || Uruchamianie() || g->StartTrwa()) && ++proby < 3000) {
            QTimer::singleShot(10, koniecStartu);
            return;
        }
        std::printf("koniec %ld %d\n", szczytPamieci(), proby < 3000 ? 1 : 0);
        std::fflush(stdout);
        ::_exit(0);
    }
};

// The program as main() starts it.
int dzieckoProgram(int argc, char** argv)
{
    platform::Folders::keepLibrariesUnderDataRoot();
    PrzygotujSilnikPrzegladarki();
    TWoxQApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("woxvelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ruviro WOX® Velto"));
    RegisterWoxMessageBox();
    platform::SessionEvents::install();
    PierwszeMalowanie obserwator;
    app.installEventFilter(&obserwator);
    ZarejestrujProgram();
    return UruchomWoxVelto();
}

// The identity with its own company, chosen at start, so that the start asks nothing.
bool przygotujFirme()
{
    const QString dane = testenv::makeDir(QStringLiteral("dane")) + QLatin1Char('/');
    RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), dane);
    // the maker's service is a closed local port: nothing leaves the machine
    platform::Registry::currentUser().write("Software\\WOX\\Serwisy", "Serwis producenta",
                                            platform::Registry::Value::ofString("https://127.0.0.1:9"));
    ZarejestrujProgram();
    const QString nazwa = QStringLiteral("Firma Testowa");
    TDane firma;
    firma.SetFirma(QStringLiteral("Firma Test sp. z o.o."));
    firma.SetAdres(QStringLiteral("ul. Długa 5"));
    firma.SetKod(QStringLiteral("00-950"));
    firma.SetMiasto(QStringLiteral("Warszawa"));
    firma.SetNIP(QStringLiteral("5260250274"));
    if (!UtworzTozsamosc(dane + nazwa, dane + nazwa + QStringLiteral("/woxvelto.db"), nazwa, QString(), &firma))
        return false;
    RejestrZapiszTekst(KluczWOX, QStringLiteral("Tożsamość"), nazwa);
    return true;
}

struct Pomiar {
    double ms = 0;
    double msDoMain = 0; // from the start to main()
    long kib = 0;
    long kibCalyStart = -1;   // the program: peak over the whole start
};

// One child from its start to the first paint of its main window.
bool zmierz(const QString& program, const QProcessEnvironment& env, Pomiar& wynik)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 start = teraz();
    p.start(program, QStringList{QStringLiteral("/velto")});
    if (!p.waitForStarted(10000))
        return false;
    QByteArray wyjscie;
    while (!wyjscie.contains('\n') && p.state() != QProcess::NotRunning)
        if (p.waitForReadyRead(60000))
            wyjscie += p.readAllStandardOutput();
        else
            break;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    wyjscie += p.readAllStandardOutput();
    bool namalowany = false;
    for (const QByteArray& linia : wyjscie.split('\n')) {
        const QByteArrayList pola = linia.trimmed().split(' ');
        if (pola.size() == 4 && pola[0] == "malowanie") {
            wynik.ms = double(pola[1].toLongLong() - start) / 1e6;
            wynik.msDoMain = double(pola[3].toLongLong() - start) / 1e6;
            wynik.kib = pola[2].toLong();
            namalowany = true;
        } else if (pola.size() == 3 && pola[0] == "koniec" && pola[2] == "1") {
            wynik.kibCalyStart = pola[1].toLong();
        }
    }
    if (namalowany)
        return true;
    std::fprintf(stderr, "%s painted nothing:\n%s\n%s\n", qPrintable(program), wyjscie.constData(),
                 p.readAllStandardError().right(4000).constData());
    return false;
}

template <typename T>
T mediana(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    wejscieDoMain = teraz();
    if (qgetenv("WOX_BENCH_START") == "program")
        return dzieckoProgram(argc, argv);
    testenv::setUpProcess();
    // a failed run still removes the temporary root
    const int wynik = [&]() -> int {
        QApplication app(argc, argv);
        const int rund = std::max(1, qEnvironmentVariableIntValue("WOX_BENCH_RUNDY") > 0
                                         ? qEnvironmentVariableIntValue("WOX_BENCH_RUNDY") : 5);
        if (!przygotujFirme()) {
            std::fprintf(stderr, "the company could not be made\n");
            return 1;
        }
        // a screen of the smallest size the program accepts, so that its start warns of nothing
        const QString ekran = testenv::makeDir(QStringLiteral("ekran")) + QStringLiteral("/offscreen.json");
        QFile f(ekran);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // offscreen unless WOX_BENCH_QPA names another platform ("xcb" under X or Xvfb: the window
        // system's costs, a GL context among them, are then in both figures)
        const QString platforma = qEnvironmentVariable("WOX_BENCH_QPA");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platforma.isEmpty() ? QStringLiteral("offscreen:configfile=") + ekran : platforma);
        env.insert(QStringLiteral("WOX_BENCH_MENU"), testenv::makeDir(QStringLiteral("menu")) + QStringLiteral("/menu.txt"));
        const QString program = testenv::makeDir(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/waluty"));
        env.insert(QStringLiteral("WOX_PROGRAM_DIR"), program);
        QProcessEnvironment envProgram = env;
        envProgram.insert(QStringLiteral("WOX_BENCH_START"), QStringLiteral("program"));
        const QString pusty = QStringLiteral(WOX_BENCH_PUSTY);

        // one start of each first, unmeasured: caches warm, the menus written for the bare window
        Pomiar p;
        if (!zmierz(QCoreApplication::applicationFilePath(), envProgram, p) || !zmierz(pusty, env, p))
            return 1;
        std::vector<double> msProgram, msPusty, doMainProgram, doMainPusty;
        std::vector<long> kibProgram, kibPusty, kibCalyStart;
        for (int i = 0; i < rund; ++i) {
            Pomiar a, b;
            if (!zmierz(QCoreApplication::applicationFilePath(), envProgram, a) || !zmierz(pusty, env, b))
                return 1;
            msProgram.push_back(a.ms);
            kibProgram.push_back(a.kib);
            if (a.kibCalyStart > 0)
                kibCalyStart.push_back(a.kibCalyStart);
            msPusty.push_back(b.ms);
            doMainProgram.push_back(a.msDoMain);
            doMainPusty.push_back(b.msDoMain);
            kibPusty.push_back(b.kib);
            std::printf("run %d: program %.0f ms (main() at %.0f) %ld KiB (whole start %ld KiB), bare Qt %.0f ms (main() at %.0f) %ld KiB\n",
                        i + 1, a.ms, a.msDoMain, a.kib, a.kibCalyStart, b.ms, b.msDoMain, b.kib);
        }
        const double tp = mediana(msProgram), tq = mediana(msPusty);
        const double mp = mediana(kibProgram) / 1024.0, mq = mediana(kibPusty) / 1024.0;
        std::printf("start to first paint, median of %d: program %.0f ms, bare Qt window %.0f ms, ratio %.2fx\n",
                    rund, tp, tq, tp / tq);
        std::printf("of which before main() (libraries loaded, static constructors): program %.0f ms, bare Qt window %.0f ms\n",
                    mediana(doMainProgram), mediana(doMainPusty));
        std::printf("peak resident memory at first paint: program %.0f MiB, bare Qt window %.0f MiB, ratio %.2fx\n",
                    mp, mq, mp / mq);
        if (!kibCalyStart.empty()) {
            const double mc = mediana(kibCalyStart) / 1024.0;
            std::printf("peak resident memory over the whole start (tabs filled): program %.0f MiB, ratio to the bare Qt window "
                        "%.2fx (limit 2x)\n", mc, mc / mq);
        } else {
            std::printf("peak resident memory over the whole start: the start did not end\n");
        }
        std::printf("machine: %s, platform %s; shared with other work: compare within this run\n", qPrintable(OpisMaszyny()),
                    qPrintable(platforma.isEmpty() ? QStringLiteral("offscreen") : platforma));
        std::fflush(stdout);
        return 0;
    }();
    testenv::tearDownProcess();
    return wynik;
}
