// JPK_V7M of a month with 100 000 register rows (entries and full rows, sales and purchases):
// the time of one generation and the peak memory of the process, with the XML text kept in the
// record and with the text left in the file only, with and without the declaration's check.
#include "TestEnv.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "documents/Wox_dm_Faktury.h"
#include "jpk/woxJPK_V7.h"
#include "platform/MessageBoxes.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "tax/woxDef_WierszVAT.h"
#include "tax/woxDef_WpisVAT.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

constexpr int jpkWierszy = 100000;

// Nobody reads the boxes of a benchmark; every question is answered "TAK!".
class JpkBenchKomunikaty : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest&) override { return true; }
};

// A size line of the process's status (VmHWM the peak resident size, VmRSS the present), in MiB.
double pamiecProcesuMiB(const QByteArray& pole)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith(QByteArray(pole + ':')))
            return linia.mid(pole.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double szczytPamieciMiB() { return pamiecProcesuMiB("VmHWM"); }

// Starts the peak over from the present size, so that a run's peak is its own and not the
// month's building (Linux: 5 written to clear_refs).
void zerujSzczytPamieci()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The last full file written with its text kept, and its time (wall and processor): the peer
// reads the same file.
double& ostatniPelny()
{
    static double ms = 0;
    return ms;
}

double& ostatniPelnyProcesor()
{
    static double ms = 0;
    return ms;
}

// The processor time of the finished children (xmllint), in milliseconds.
double procesorDzieciMs()
{
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return (double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

QString& ostatniPlik()
{
    static QString plik;
    return plik;
}

// The peer: xmllint streaming the same file against the same schema, offline through the
// project's catalogue. Answers milliseconds, or a negative number when it did not run; procesor
// gets its processor time, which a machine shared with other work does not stretch.
double czasXmllint(const QString& plik, double& procesor)
{
    const double dzieciPrzed = procesorDzieciMs();
    const QString schematy = QStringLiteral(WOX_SOURCE_DIR "/data/schemas/jpk/");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XML_CATALOG_FILES"), schematy + QStringLiteral("catalog.xml"));
    p.setProcessEnvironment(env);
    QElapsedTimer zegar;
    zegar.start();
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--stream"), QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                        QStringLiteral("--schema"),
                                        schematy + QStringLiteral("v7m3/Schemat_JPK_V7M(3)_v1-0E.xsd"), plik});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit) {
        std::printf("xmllint nie zadziałał: %s\n", qPrintable(p.errorString()));
        return -1;
    }
    const double ms = double(zegar.nsecsElapsed()) / 1e6;
    procesor = procesorDzieciMs() - dzieciPrzed;
    // A file written without the fiscal statement lacks "Pouczenia": xmllint says so and
    // still reads the whole file, which is what is timed.
    if (p.exitCode() != 0)
        std::printf("xmllint (kod %d): %s\n", p.exitCode(), p.readAllStandardError().left(300).constData());
    return ms;
}

TMiesiacVAT* jpkMiesiac()
{
    static TMiesiacVAT* m = nullptr;
    if (m)
        return m;
    m = TMiesiacVAT::MiesiacRoku(2026, 3);
    const TDateTime dzien = EncodeDateTime(2026, 3, 10);
    m->Lock();
    for (int i = 0; i < jpkWierszy; ++i) {
        const QString nr = QStringLiteral("FV/%1/03/2026").arg(i + 1);
        if (i % 2 == 0) {
            auto* w = new TWpisVAT();
            w->UstawRodzaj(i % 4 == 0 ? 8 : 19);
            w->SetNetto(Currency::fromUnits(1000000 + (i % 977) * 1234));
            w->SetVAT(Currency::fromUnits(230000 + (i % 977) * 284));
            w->SetNumerDokumentu(nr);
            w->SetNazwaKontrahenta(QStringLiteral("Kontrahent \"%1\" sp. z o.o.").arg(i % 500));
            w->SetNrKontrahenta(QStringLiteral("5260250274"));
            w->SetDataWystawienia(dzien);
            w->SetBFK(true);
            m->Wpisy()->AddItem(w);
        } else {
            auto* w = new TWierszVAT();
            const bool sprzedaz = i % 4 == 1;
            w->UstawKolumne(sprzedaz ? kv19 : kv42, Currency::fromUnits(500000 + (i % 331) * 100));
            w->UstawKolumne(sprzedaz ? kv20 : kv43, Currency::fromUnits(115000 + (i % 331) * 23));
            w->SetWierszNaleznego(sprzedaz);
            w->SetWierszNaliczonego(!sprzedaz);
            w->SetDowodSprzedazyZakupu(nr);
            w->SetNazwaKontrahenta(QStringLiteral("Dostawca %1").arg(i % 700));
            w->SetNrKontrahenta(QStringLiteral("7740001454"));
            w->SetDataWystawieniaDokumentu(dzien);
            w->SetDataSprzedazyZakupu(dzien);
            w->SetNumerFakturyKSEF(QStringLiteral("5265877635-20250826-0100001AF629-AF"));
            m->Wpisy()->AddItem(w);
        }
    }
    m->Unlock();
    m->AktualizujPolaJPK();
    return m;
}

void BM_JPK_V7M_100000(benchmark::State& state)
{
    TMiesiacVAT* m = jpkMiesiac();
    const bool bezTresci = state.range(0) != 0;
    const auto rodzaj = quint8(state.range(1));
    qint64 bajty = 0;
    QElapsedTimer zegar;
    zerujSzczytPamieci();
    for (auto _ : state) {
        zegar.start();
        const std::clock_t procesorPrzed = std::clock();
        QString plik = m->FolderJPK() + QStringLiteral("bench.xml");
        TEksport_JPK e;
        e.BezTresciXML = bezTresci;
        GenerujJPK_V7(jpkv7_v3, m, false, rodzaj, plik, true, e);
        if (!e.Wygenerowany)
            state.SkipWithError("JPK_V7 nie został wygenerowany");
        bajty = QFile(plik).size();
        benchmark::DoNotOptimize(e.PodatekNalezny);
        if (!bezTresci && rodzaj == rpv7Pelny) {
            ostatniPelny() = double(zegar.nsecsElapsed()) / 1e6;
            ostatniPelnyProcesor() = double(std::clock() - procesorPrzed) * 1000.0 / CLOCKS_PER_SEC;
            ostatniPlik() = plik;
        }
    }
    state.counters["wiersze/s"] = benchmark::Counter(double(jpkWierszy), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["plik_MiB"] = double(bajty) / (1024.0 * 1024.0);
    state.counters["szczyt_pamieci_MiB"] = szczytPamieciMiB();
}

// Arguments: the text left in the file only (1) or kept in the record (0); the full file (0),
// whose declaration is first compared with the register, or the records alone (4). Each run's
// peak starts over from the month held in memory.
BENCHMARK(BM_JPK_V7M_100000)
    ->Args({1, rpv7TylkoEwidencja})
    ->Args({1, rpv7Pelny})
    ->Args({0, rpv7Pelny})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Files and settings go to a temporary root, never to the user's own.
    testenv::setUpProcess();
    QCoreApplication app(argc, argv);
    AppHooks.HasMainWindow = [] { return true; };
    static JpkBenchKomunikaty komunikaty;
    platform::setMessageUi(&komunikaty);
    QTemporaryDir folder;
    const QString f = folder.path() + QLatin1Char('/');
    IdentityHooks.IdentityFolder = [f] { return f; };
    StoreServices().FolderTozsamosci = [f] { return f; };
    StoreServices().NazwaTozsamosci = [] { return QStringLiteral("bench"); };
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    ZarejestrujKlaseUzytkownika();
    ZarejestrujFaktury();
    ZarejestrujRejestrVAT();
    auto* u = new TUzytkownik(0, nullptr);
    u->Dane()->SetFirma(QStringLiteral("Benchmark sp. z o.o."));
    u->Dane()->SetNIP(QStringLiteral("5260250274"));
    u->Dane()->SetKodUrzedu_VAT(QStringLiteral("1471"));
    u->Dane()->SetEmailDlaUrzedu(QStringLiteral("jpk@benchmark.pl"));
    u->SetJPK_OsobaNiefizyczna(true);
    u->SetJPK_NazwaPelna(QStringLiteral("Benchmark sp. z o.o."));
    u->SetUzytkownikDomyslny(true);
    BazaUzytkownikow()->AddItem(u);
    std::printf("szczyt pamięci przed budową miesiąca: %.1f MiB\n", szczytPamieciMiB());
    QElapsedTimer budowa;
    budowa.start();
    const std::clock_t procesorPrzed = std::clock();
    jpkMiesiac();
    // The wall time holds the store's two synced writes of the month; on a busy disk they
    // dwarf the work, which the processor time shows.
    std::printf("budowa miesiąca (100 000 wierszy): %.0f ms, procesor %.0f ms, szczyt pamięci %.1f MiB, po budowie %.1f MiB\n",
                double(budowa.nsecsElapsed()) / 1e6, double(std::clock() - procesorPrzed) * 1000.0 / CLOCKS_PER_SEC,
                szczytPamieciMiB(), pamiecProcesuMiB("VmRSS"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!ostatniPlik().isEmpty()) {
        double peerProcesor = 0;
        const double peer = czasXmllint(ostatniPlik(), peerProcesor);
        std::printf("\nJPK_V7M pełny z kontrolą: %.0f ms; xmllint --stream --schema tego pliku: %.0f ms; stosunek %.2f\n",
                    ostatniPelny(), peer, peer > 0 ? ostatniPelny() / peer : 0.0);
        std::printf("czas procesora: JPK_V7M %.0f ms; xmllint %.0f ms; stosunek %.2f\n", ostatniPelnyProcesor(),
                    peerProcesor, peerProcesor > 0 ? ostatniPelnyProcesor() / peerProcesor : 0.0);
    }
    std::fflush(stdout);
    testenv::tearDownProcess();
    return 0;
}
