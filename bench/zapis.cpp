// One save as the user makes it, in a company that already keeps 1 000, 4 000 and 20 000
// invoices and as many contractors: a new contractor, then a new invoice of three lines numbered
// by its series, each added to its store, timed, and with the durable commits it asked of the disk
// (fsync, fdatasync) counted and named by file. Every run is a child process started as main()
// starts the program (ZarejestrujProgram(), the main window, its start) over a company the parent
// made beforehand with the program's own records; the stores are read before the first measured
// save. The first save of a run is printed apart from the median of the rest. Beside them, the
// limits (the same time at 20 000 as at 1 000, under 10 ms; one durable commit per save) and what
// one bare commit (a record's bytes written and fdatasync'd) costs on this disk.
// WOX_BENCH_ZAPISY: saves per run (20); WOX_BENCH_RUNDY: runs per company (5); WOX_BENCH_TYLKO:
// the sizes to run ("1000,20000"); WOX_BENCH_PROFIL: a profiler put before each measured run.
#include "TestEnv.h"
#include "maszyna.h"
#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/Registry.h"
#include "platform/SessionEvents.h"
#include "registers/woxKontrahent.h"
#include "shell/ui/TeUruchamianie.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxObslugaWyjatkow.h"
#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/web/woxEdge.h"
#include "ui/woxMessageBox.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

// Every durable commit of the process, by the file it was asked for. The program's libraries
// (Qt, SQLite) call the C library through their PLT, which finds these first: the executable
// exports them (see bench/CMakeLists.txt).
std::atomic<bool> liczenie{false};
std::mutex zapisyMutex;
QMap<QString, int>& zapisy()
{
    static QMap<QString, int> m;
    return m;
}

void policz(int fd)
{
    if (!liczenie.load())
        return;
    char sciezka[512];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), sciezka, sizeof sciezka - 1);
    QString nazwa = n > 0 ? QFileInfo(QString::fromLocal8Bit(sciezka, int(n))).fileName() : QStringLiteral("?");
    // a file written beside and renamed over carries a random tail
    if (const int kropka = int(nazwa.lastIndexOf(QLatin1Char('.'))); nazwa.startsWith(QLatin1String("registry.json.")) && kropka > 0)
        nazwa = QStringLiteral("registry.json (kopia robocza)");
    std::lock_guard<std::mutex> l(zapisyMutex);
    ++zapisy()[nazwa];
}

template <typename F>
F prawdziwa(const char* nazwa)
{
    static_assert(sizeof(F) == sizeof(void*));
    void* p = ::dlsym(RTLD_NEXT, nazwa);
    F f;
    std::memcpy(&f, &p, sizeof f);
    return f;
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto f = prawdziwa<int (*)(int)>("fsync");
    policz(fd);
    return f(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto f = prawdziwa<int (*)(int)>("fdatasync");
    policz(fd);
    return f(fd);
}

namespace {

// The day of every run: the stored invoices are this year's, so the series counts on from them.
QDateTime dzienPomiaru() { return QDateTime(QDate(2026, 12, 31), QTime(10, 0)); }

double mediana(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- The companies, made in the parent ----

// The settings of a new company while it is filled: every option at its default.
class UstawieniaFirmy : public TUstawieniaBase {
public:
    bool GetBool(int) override { return false; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return QString(); }
    void SetStr(int, const QString&) override {}
};

class OdpowiedziFirmy : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest&) override { return true; }
};

// Invoices of two lines, numbered in the invoices' series of this year ("1/2026" on), every tenth
// a clone of the one before and every twenty-fifth its correction, and contractors beside them.
void wypelnij(int ile)
{
    TBazaX1* faktury = BazaFaktur();
    faktury->Count();
    TFaktura* poprzednia = nullptr;
    for (int i = 0; i < ile; ++i) {
        auto* f = new TFaktura();
        const TDateTime dzien = EncodeDateTime(2026, 1 + i % 12, 1 + i % 28);
        f->SetNumer(QStringLiteral("%1/2026").arg(i + 1));
        f->SetDataWystawienia(dzien);
        f->SetDataSprzedazy(dzien);
        f->SetTerminPlatnosci(dzien + 14);
        f->SetFormaPlatnosci(i % 3 ? QStringLiteral("przelew") : QStringLiteral("gotówka"));
        f->Nabywca()->SetFirma(QStringLiteral("Hurtownia Żółw nr %1 Sp. z o.o.").arg(i % 700));
        f->Nabywca()->SetNIP(QStringLiteral("526000%1").arg(1000 + i % 700));
        f->Nabywca()->SetMiasto(QStringLiteral("Łódź"));
        for (int l = 0; l < 2; ++l) {
            auto* t = new TTowar(0, f);
            t->SetNazwa(l ? QStringLiteral("Usługa transportowa") : QStringLiteral("Kreda szkolna"));
            t->SetIlosc(Currency::fromInt(1 + i % 5));
            t->SetCena(Currency::fromUnits(125000 + (i % 97) * 1234));
            t->SetStawkaVAT(Currency::fromInt(l ? 8 : 23));
            f->DodajPozycje(t);
        }
        if (poprzednia && i % 10 == 9)
            f->SetGUID_FakturyKlonowanej(poprzednia->sGUID());
        if (poprzednia && i % 25 == 24) {
            f->SetKorekta(true);
            f->SetGUID_FakturyKorygowanej(poprzednia->sGUID());
        }
        faktury->T_woxList::Add(f);
        poprzednia = f;
    }
    TBazaX1* kontrahenci = BazaKontrahentow();
    kontrahenci->Count();
    for (int i = 0; i < ile; ++i) {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetFirma(QStringLiteral("Odbiorca Źdźbło %1 sp. z o.o.").arg(i));
        k->Dane()->SetNIP(QStringLiteral("5270%1").arg(100000 + i, 6, 10, QLatin1Char('0')));
        k->Dane()->SetMiasto(QStringLiteral("Kraków"));
        kontrahenci->T_woxList::Add(k);
    }
}

// The store's file written whole, then the store closed: the program meets it in its file.
bool zapiszIZamknij(TBazaX1* baza)
{
    const bool ok = baza->ZapiszPlik(false, true);
    if (!ok)
        std::fprintf(stderr, "nie zapisałem %s\n", qPrintable(baza->GetNazwaWyswietlana()));
    delete baza;
    return ok;
}

bool firma(const QString& dane, const QString& nazwa, int ile)
{
    TDane f;
    f.SetFirma(QStringLiteral("Zapis i Syn %1 sp. z o.o.").arg(ile));
    f.SetAdres(QStringLiteral("ul. Długa 5"));
    f.SetKod(QStringLiteral("00-950"));
    f.SetMiasto(QStringLiteral("Warszawa"));
    f.SetNIP(QStringLiteral("5260250274"));
    const QString folder = dane + nazwa;
    if (!UtworzTozsamosc(folder, folder + QStringLiteral("/woxvelto.db"), nazwa, QString(), &f))
        return false;
    // the stores the identity's making opened go; the filling opens them in its folder
    ZwolnijBazyX1();
    const auto uslugi = StoreServices();
    const auto ustawienia = UstawieniaHooks.Create;
    StoreServices().FolderTozsamosci = [f = QString(folder + QLatin1Char('/'))]() -> QString { return f; };
    StoreServices().NazwaTozsamosci = [nazwa] { return nazwa; };
    UstawieniaHooks.Create = [] { return new UstawieniaFirmy(); };
    ReleaseUstawienia();
    wypelnij(ile);
    const bool ok = zapiszIZamknij(BazaFaktur()) && zapiszIZamknij(BazaKontrahentow());
    ZwolnijBazyX1();
    ReleaseUstawienia();
    UstawieniaHooks.Create = ustawienia;
    StoreServices() = uslugi;
    return ok;
}

bool przygotujFirmy(const QString& dane, const std::vector<int>& rozmiary)
{
    RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), dane);
    // the maker's service is a closed local port: nothing leaves the machine
    platform::Registry::currentUser().write("Software\\WOX\\Serwisy", "Serwis producenta",
                                            platform::Registry::Value::ofString("https://127.0.0.1:9"));
    ZarejestrujProgram();
    static OdpowiedziFirmy odpowiedzi;
    platform::setMessageUi(&odpowiedzi);
    AppHooks.HasMainWindow = [] { return true; };
    platform::Clock::setFixed(dzienPomiaru());
    for (int n : rozmiary)
        if (!firma(dane, QStringLiteral("zapis-%1").arg(n), n))
            return false;
    return true;
}

// ---- One run, in the child ----

struct Saves {
    std::vector<double> ms;
    int zapisow = 0;
    QMap<QString, int> pliki;
};

template <typename F>
Saves zmierz(int n, F zapisz)
{
    Saves w;
    {
        std::lock_guard<std::mutex> l(zapisyMutex);
        zapisy().clear();
    }
    liczenie = true;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        zapisz(i);
        w.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    liczenie = false;
    std::lock_guard<std::mutex> l(zapisyMutex);
    w.pliki = zapisy();
    for (int v : std::as_const(w.pliki))
        w.zapisow += v;
    return w;
}

// "wynik <what> <first ms> <median of the rest ms> <commits per save>" and the files synced.
void wypiszDziecko(const char* co, const Saves& w, int n)
{
    const double pierwszy = w.ms.empty() ? -1 : w.ms.front();
    const double reszta = mediana(std::vector<double>(w.ms.begin() + (w.ms.size() > 1 ? 1 : 0), w.ms.end()));
    std::printf("wynik %s %.3f %.3f %.3f\n", co, pierwszy, reszta, double(w.zapisow) / n);
    for (auto it = w.pliki.cbegin(); it != w.pliki.cend(); ++it)
        std::printf("plik %s %.3f %s\n", co, double(it.value()) / n, QFile::encodeName(it.key()).constData());
}

// What one durable commit costs on this disk: a record's bytes appended and fdatasync'd.
double czystyZapis(const QString& folder, int n)
{
    const QByteArray plik = QFile::encodeName(folder + QStringLiteral("/czysty-zapis"));
    const int fd = ::open(plik.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const QByteArray rekord(1500, 'x');
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        if (::write(fd, rekord.constData(), size_t(rekord.size())) != rekord.size() || ::fdatasync(fd) != 0)
            break;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    ::close(fd);
    ::unlink(plik.constData());
    return mediana(ms);
}

void koniec(const char* blad)
{
    std::printf("blad %s\n", blad);
    std::fflush(stdout);
    ::_exit(2);
}

void pomiarPoStarcie()
{
    TeMain_WOX* g = GlowneOkno();
    if (!g || !g->isVisible() || !g->Refilled() || Uruchamianie() || g->StartTrwa()) {
        static int proby = 0;
        if (++proby > 3000)
            koniec("start programu się nie skończył");
        QTimer::singleShot(20, pomiarPoStarcie);
        return;
    }
    const int ile = std::max(5, qEnvironmentVariableIntValue("WOX_BENCH_ZAPISY") > 0 ? qEnvironmentVariableIntValue("WOX_BENCH_ZAPISY") : 20);
    // the stores read before the first measured save, as a list the user opened reads them
    const int kontrahentowPrzed = BazaKontrahentow()->Count();
    const int fakturPrzed = BazaFaktur()->Count();
    TeWoxMessageBox::BeforeShowHook = [](TeWoxMessageBox* b) { QTimer::singleShot(0, b, [b] { b->CloseWith(false); }); };
    const Saves kontrahenci = zmierz(ile, [](int i) {
        auto* k = new TKontrahent(0, nullptr);
        k->Dane()->SetFirma(QStringLiteral("Kontrahent Zażółć %1 sp. z o.o.").arg(i));
        k->Dane()->SetNIP(QStringLiteral("52602502%1").arg(i % 100, 2, 10, QLatin1Char('0')));
        k->Dane()->SetMiasto(QStringLiteral("Łódź"));
        DodajDoListy(BazaKontrahentow(), k, true);
    });
    const Saves faktury = zmierz(ile, [](int i) {
        auto* f = new TFaktura(0, nullptr);
        f->Nabywca()->SetFirma(QStringLiteral("Nabywca %1 s.c.").arg(i));
        f->Nabywca()->SetNIP(QStringLiteral("5260250274"));
        for (int j = 0; j < 3; ++j) {
            auto* t = new TTowar(0, f);
            t->SetNazwa(QStringLiteral("Usługa %1").arg(j + 1));
            t->SetIlosc(Currency::fromInt(j + 1));
            t->SetCena(Currency::fromUnits(1234500 + j * 10000));
            t->SetStawkaVAT(Currency::fromInt(23));
            f->DodajPozycje(t);
        }
        // the number the invoice's editor proposes
        f->SetNumer(f->KolejnyNumer());
        DodajDoListy(BazaFaktur(), f, true);
    });
    TeWoxMessageBox::BeforeShowHook = nullptr;
    wypiszDziecko("kontrahent", kontrahenci, ile);
    wypiszDziecko("faktura", faktury, ile);
    // the series went on from the stored invoices, and every save went through
    const QString numer = QStringLiteral("%1/2026").arg(fakturPrzed + ile);
    bool numerOstatniej = false;
    for (int i = BazaFaktur()->Count() - 1; i >= 0 && !numerOstatniej; --i)
        if (auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)))
            numerOstatniej = f->Numer() == numer;
    std::printf("dysk %.3f\n", czystyZapis(StoreServices().FolderTozsamosci(), ile));
    if (BazaKontrahentow()->Count() != kontrahentowPrzed + ile || BazaFaktur()->Count() != fakturPrzed + ile)
        koniec("nie każdy zapis się udał");
    if (!numerOstatniej)
        koniec(qPrintable(QStringLiteral("ostatnia faktura nie ma numeru ") + numer));
    std::printf("koniec\n");
    std::fflush(stdout);
    ::_exit(0);
}

int dziecko(int argc, char** argv)
{
    platform::Folders::keepLibrariesUnderDataRoot();
    PrzygotujSilnikPrzegladarki();
    TWoxQApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("woxvelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ruviro WOX® Velto"));
    RegisterWoxMessageBox();
    platform::SessionEvents::install();
    platform::Clock::setFixed(dzienPomiaru());
    ZarejestrujProgram();
    QTimer::singleShot(0, pomiarPoStarcie);
    return UruchomWoxVelto();
}

// ---- The parent ----

struct Wynik {
    std::vector<double> pierwszy, reszta, zapisow;
    QMap<QString, std::vector<double>> pliki;
};

bool uruchom(const QString& tozsamosc, const QProcessEnvironment& env, bool licz, QMap<QString, Wynik>& wyniki, double& dysk)
{
    RejestrZapiszTekst(KluczWOX, QStringLiteral("Tożsamość"), tozsamosc);
    QProcess p;
    p.setProcessEnvironment(env);
    const QStringList argumenty{QStringLiteral("/velto"), tozsamosc};
    const QStringList profil = qEnvironmentVariable("WOX_BENCH_PROFIL").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (licz && !profil.isEmpty())
        p.start(profil.first(), profil.mid(1) + QStringList{QCoreApplication::applicationFilePath()} + argumenty);
    else
        p.start(QCoreApplication::applicationFilePath(), argumenty);
    if (!p.waitForStarted(10000))
        return false;
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    const QByteArray wyjscie = p.readAllStandardOutput();
    bool doKonca = false;
    for (const QByteArray& linia : wyjscie.split('\n')) {
        const QByteArrayList pola = linia.trimmed().split(' ');
        if (pola.value(0) == "koniec")
            doKonca = true;
        if (!licz)
            continue;
        if (pola.size() == 5 && pola[0] == "wynik") {
            Wynik& w = wyniki[QString::fromLatin1(pola[1])];
            w.pierwszy.push_back(pola[2].toDouble());
            w.reszta.push_back(pola[3].toDouble());
            w.zapisow.push_back(pola[4].toDouble());
        } else if (pola.size() >= 4 && pola[0] == "plik") {
            wyniki[QString::fromLatin1(pola[1])].pliki[QString::fromUtf8(pola.mid(3).join(' '))].push_back(pola[2].toDouble());
        } else if (pola.size() == 2 && pola[0] == "dysk") {
            dysk = pola[1].toDouble();
        }
    }
    if (!doKonca)
        std::fprintf(stderr, "%s: przebieg się nie skończył\n%s\n%s\n", qPrintable(tozsamosc), wyjscie.right(4000).constData(),
                     p.readAllStandardError().right(4000).constData());
    return doKonca;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("WOX_BENCH_ZAPIS"))
        return dziecko(argc, argv);
    testenv::setUpProcess();
    const int rc = [&]() -> int {
        const bool ekran = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
        QString ekranOffscreen;
        if (!ekran) {
            // a screen of the smallest size the program accepts, so that its start warns of nothing
            ekranOffscreen = testenv::makeDir(QStringLiteral("ekran")) + QStringLiteral("/offscreen.json");
            QFile f(ekranOffscreen);
            if (f.open(QIODevice::WriteOnly))
                f.write(R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        }
        QApplication app(argc, argv);
        const int rund = qEnvironmentVariableIntValue("WOX_BENCH_RUNDY") > 0 ? qEnvironmentVariableIntValue("WOX_BENCH_RUNDY") : 5;
        std::vector<int> rozmiary{1000, 4000, 20000};
        if (const QString tylko = qEnvironmentVariable("WOX_BENCH_TYLKO"); !tylko.isEmpty()) {
            rozmiary.clear();
            for (const QString& r : tylko.split(QLatin1Char(','), Qt::SkipEmptyParts))
                rozmiary.push_back(r.toInt());
        }
        const QString dane = testenv::makeDir(QStringLiteral("dane")) + QLatin1Char('/');
        QElapsedTimer wypelnianie;
        wypelnianie.start();
        if (!przygotujFirmy(dane, rozmiary)) {
            std::fprintf(stderr, "the companies could not be made\n");
            return 1;
        }
        const double sekundWypelniania = double(wypelnianie.elapsed()) / 1000;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!ekran)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + ekranOffscreen);
        else
            env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       qEnvironmentVariableIsSet("DISPLAY") ? QStringLiteral("xcb") : QStringLiteral("wayland"));
        const QString program = testenv::makeDir(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/waluty"));
        env.insert(QStringLiteral("WOX_PROGRAM_DIR"), program);
        env.insert(QStringLiteral("WOX_BENCH_ZAPIS"), QStringLiteral("1"));

        std::vector<QMap<QString, Wynik>> wyniki(rozmiary.size());
        std::vector<double> dyski;
        // one unmeasured run of each first (the files in the page cache, the table's rows written),
        // then the runs in turns
        for (size_t i = 0; i < rozmiary.size(); ++i) {
            double d = 0;
            if (!uruchom(QStringLiteral("zapis-%1").arg(rozmiary[i]), env, false, wyniki[i], d))
                return 1;
        }
        for (int r = 0; r < rund; ++r)
            for (size_t i = 0; i < rozmiary.size(); ++i) {
                double d = -1;
                if (!uruchom(QStringLiteral("zapis-%1").arg(rozmiary[i]), env, true, wyniki[i], d))
                    return 1;
                if (d > 0)
                    dyski.push_back(d);
            }

        const int ile = std::max(5, qEnvironmentVariableIntValue("WOX_BENCH_ZAPISY") > 0 ? qEnvironmentVariableIntValue("WOX_BENCH_ZAPISY") : 20);
        std::printf("\none save added to a company's stores, %d saves per run, median of %d runs (companies made in %.0f s); "
                    "platform %s; machine: %s, shared with other work: compare within this run\n",
                    ile, rund, sekundWypelniania, qPrintable(QGuiApplication::platformName()), qPrintable(OpisMaszyny()));
        std::printf("%-10s %-11s %11s %11s %12s   limits: the same at 20 000 as at 1 000, under 10 ms; 1 durable commit\n",
                    "stored", "save", "first ms", "median ms", "commits/save");
        std::vector<double> fakturaMs;
        for (size_t i = 0; i < rozmiary.size(); ++i)
            for (const char* co : {"kontrahent", "faktura"}) {
                const Wynik& w = wyniki[i].value(QString::fromLatin1(co));
                const double m = mediana(w.reszta), c = mediana(w.zapisow);
                if (qstrcmp(co, "faktura") == 0)
                    fakturaMs.push_back(m);
                std::printf("%-10d %-11s %11.2f %11.2f %12.2f   %s\n", rozmiary[i],
                            qstrcmp(co, "faktura") == 0 ? "invoice" : "contractor", mediana(w.pierwszy), m, c,
                            m >= 0 && m < 10 && c <= 1.0 ? "meets" : "DOES NOT MEET");
                for (auto it = w.pliki.cbegin(); it != w.pliki.cend(); ++it)
                    std::printf("%-10s %-11s     %-40s %.2f per save\n", "", "", QFile::encodeName(it.key()).constData(),
                                mediana(it.value()));
            }
        if (fakturaMs.size() > 1 && fakturaMs.front() > 0)
            std::printf("invoice at %d ÷ at %d: %.2fx (limit: the same)\n", rozmiary.back(), rozmiary.front(),
                        fakturaMs.back() / fakturaMs.front());
        std::printf("%-22s median %6.2f ms: one bare durable commit (1500 bytes appended, fdatasync)\n", "disk", mediana(dyski));
        std::fflush(stdout);
        return 0;
    }();
    testenv::tearDownProcess();
    return rc;
}
