// One save as the program makes it: a new contractor and a new invoice of three lines added to
// their stores of a fresh company (its SQLite database, settings and numbering as at a start),
// each timed and with the durable commits it asked of the disk (fsync, fdatasync) counted and
// named by file. Beside them, the limit: one durable commit per save, under 5 ms, and what one
// bare commit (a record's bytes written and fdatasync'd) costs on this disk.
#include "TestEnv.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "registers/woxKontrahent.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "start/woxStart.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "ui/woxMessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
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

int wszystkichZapisow()
{
    std::lock_guard<std::mutex> l(zapisyMutex);
    int n = 0;
    for (int v : zapisy())
        n += v;
    return n;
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

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Wynik {
    std::vector<double> ms;
    int zapisow = 0;
    QMap<QString, int> pliki;
};

// n saves made by zapisz, each timed; the commits counted over all of them.
template <typename F>
Wynik zmierz(int n, F zapisz)
{
    Wynik w;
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
    w.zapisow = wszystkichZapisow();
    std::lock_guard<std::mutex> l(zapisyMutex);
    w.pliki = zapisy();
    return w;
}

void wypisz(const char* co, const Wynik& w, int n)
{
    std::printf("%-26s median %6.2f ms (min %.2f), durable commits per save %.2f (limit 1), time limit 5 ms\n", co,
                mediana(w.ms), *std::min_element(w.ms.begin(), w.ms.end()), double(w.zapisow) / n);
    // files synced by one save of the run only (a store made for the first invoice) are summed
    int jednorazowe = 0, plikow = 0;
    for (auto it = w.pliki.cbegin(); it != w.pliki.cend(); ++it) {
        if (it.value() * 4 < n) {
            jednorazowe += it.value();
            ++plikow;
            continue;
        }
        std::printf("    %-40s %.2f per save\n", it.key().toUtf8().constData(), double(it.value()) / n);
    }
    if (plikow > 0)
        std::printf("    %-40s %.2f per save\n", QStringLiteral("%1 files synced once in the run").arg(plikow).toUtf8().constData(),
                    double(jednorazowe) / n);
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
    return mediana(ms);
}

} // namespace

int main(int argc, char** argv)
{
    testenv::setUpProcess();
    // a screen of the smallest size the program accepts, so that its start warns of nothing
    const QString ekran = testenv::makeDir(QStringLiteral("ekran")) + QStringLiteral("/offscreen.json");
    {
        QFile f(ekran);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + ekran).toUtf8());
    int rc = 0;
    {
        QApplication app(argc, argv);
        const int ile = std::max(5, qEnvironmentVariableIntValue("WOX_BENCH_ZAPISY") > 0 ? qEnvironmentVariableIntValue("WOX_BENCH_ZAPISY") : 40);
        // the maker's service is a closed local port: nothing leaves the machine
        ZarejestrujProgram();
        WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
        PrzygotujProgram();
        TeWoxMessageBox::BeforeShowHook = [](TeWoxMessageBox* b) { QTimer::singleShot(0, b, [b] { b->CloseWith(false); }); };
        const QString nazwa = QStringLiteral("Firma Zapisów");
        TDane firma;
        firma.SetFirma(QStringLiteral("Zapis i Syn sp. z o.o."));
        firma.SetNIP(QStringLiteral("5260250274"));
        if (!UtworzTozsamosc(FolderNowejTozsamosci(nazwa), PlikADONowejTozsamosci(nazwa), nazwa, QString(), &firma)) {
            std::fprintf(stderr, "the company could not be made\n");
            return 1;
        }
        SzukajTozsamosci();
        WoxApplication()->SetNazwaTozsamosci(nazwa);
        auto okno = std::make_unique<TeMain_WOX>();
        okno->resize(1280, 800);
        okno->show();
        QElapsedTimer start;
        start.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        while (okno->StartTrwa() && start.elapsed() < 20000);
        // the stores read and the series made before the first measured save
        BazaKontrahentow()->Count();
        BazaFaktur()->Count();

        const Wynik kontrahenci = zmierz(ile, [](int i) {
            auto* k = new TKontrahent(0, nullptr);
            k->Dane()->SetFirma(QStringLiteral("Kontrahent Zażółć %1 sp. z o.o.").arg(i));
            k->Dane()->SetNIP(QStringLiteral("52602502%1").arg(i % 100, 2, 10, QLatin1Char('0')));
            k->Dane()->SetMiasto(QStringLiteral("Łódź"));
            DodajDoListy(BazaKontrahentow(), k, true);
        });
        const Wynik faktury = zmierz(ile, [](int i) {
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
            DodajDoListy(BazaFaktur(), f, true);
        });
        const double czysty = czystyZapis(FolderNowejTozsamosci(nazwa), ile);
        std::printf("\none save, %d of each (machine shared: compare within this run)\n", ile);
        wypisz("contractor", kontrahenci, ile);
        wypisz("invoice of 3 lines", faktury, ile);
        std::printf("%-26s median %6.2f ms: one bare durable commit (1500 bytes appended, fdatasync)\n", "disk", czysty);
        std::printf("ratio to the bare commit: contractor %.2fx, invoice %.2fx\n", mediana(kontrahenci.ms) / czysty,
                    mediana(faktury.ms) / czysty);
        if (BazaKontrahentow()->Count() < ile || BazaFaktur()->Count() < ile) {
            std::fprintf(stderr, "not every save went through\n");
            rc = 1;
        }
        std::fflush(stdout);
        okno.reset();
        TeWoxMessageBox::BeforeShowHook = nullptr;
    }
    testenv::tearDownProcess();
    return rc;
}
