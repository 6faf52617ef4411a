// An FA(3) invoice of 10 000 lines: the lines written into the bound tree and the tree checked
// against the schema in place, beside the former way (the tree written out as text and parsed
// again for the check). The peer is xmllint checking the same file against the same schema,
// net of its own start (the time it takes over the one-page sample).
// Then a received FA(3) of 2 500, 5 000 and 10 000 lines read into a document by the program's
// reader: the time per line shows whether reading grows linearly with the lines.
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/model/ksefImportFA3.h"
#include "ksef/model/ksefSchema.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "store/woxBazaUslugi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int fa3Linii = 10000;

QString fa3Probka() { return QStringLiteral(WOX_SOURCE_DIR "/tests/reference/fa3/samples/FA_3_Przykład_1.xml"); }

// The sample with nothing after its lines in Fa (payment, terms): the writer appends lines, so
// they must be the last part written, as in the program.
const QByteArray& fa3Szkielet()
{
    static const QByteArray tekst = [] {
        QFile f(fa3Probka());
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray t = f.readAll();
        const qsizetype koniecWierszy = t.lastIndexOf("</FaWiersz>") + qsizetype(sizeof("</FaWiersz>") - 1);
        const qsizetype koniecFa = t.indexOf("</Fa>", koniecWierszy);
        if (koniecWierszy > 0 && koniecFa > koniecWierszy)
            t.remove(koniecWierszy, koniecFa - koniecWierszy);
        return t;
    }();
    return tekst;
}

// The sample's header, parties and sums with its lines replaced by `linii` of ours.
TXMLFaktura fa3Zbuduj(int linii = fa3Linii)
{
    TXMLFaktura f = LoadFakturaXML(fa3Szkielet());
    TXMLFaList wiersze = f.Fa().List(QStringLiteral("FaWiersz"));
    wiersze.Clear();
    for (int i = 0; i < linii; ++i) {
        TXMLFaNode w = wiersze.Add();
        w.SetText(QStringLiteral("NrWierszaFa"), QString::number(i + 1));
        w.SetText(QStringLiteral("P_7"), QStringLiteral("Towar numer %1 „z półki”").arg(i + 1));
        w.SetText(QStringLiteral("P_8A"), QStringLiteral("szt."));
        w.SetDecimal(QStringLiteral("P_8B"), Currency::fromInt(1 + i % 9));
        w.SetDecimal(QStringLiteral("P_9A"), Currency::fromUnits(123400 + (i % 97) * 1234));
        w.SetDecimal(QStringLiteral("P_11"), Currency::fromUnits((123400 + (i % 97) * 1234) * (1 + i % 9)));
        w.SetText(QStringLiteral("P_12"), QStringLiteral("23"));
    }
    return f;
}

bool fa3WMiejscu()
{
    return TwoxWalidatorFA3::WalidujFakture(fa3Zbuduj()).Poprawny;
}

// How the check went before: the tree to text, the text to QString and back, a second tree.
bool fa3PrzezTekst()
{
    const TXMLFaktura f = fa3Zbuduj();
    return TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(f.XmlElementu())).Poprawny;
}

void BM_BudowaIKontrolaWMiejscu(benchmark::State& state)
{
    for (auto _ : state)
        if (!fa3WMiejscu())
            state.SkipWithError("faktura nie przeszła walidacji");
}

void BM_BudowaIKontrolaPrzezTekst(benchmark::State& state)
{
    for (auto _ : state)
        if (!fa3PrzezTekst())
            state.SkipWithError("faktura nie przeszła walidacji");
}

void BM_SamaBudowa(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fa3Zbuduj().Przypisany());
}

BENCHMARK(BM_BudowaIKontrolaWMiejscu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BudowaIKontrolaPrzezTekst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamaBudowa)->Unit(benchmark::kMillisecond);

// ---- The received invoice read into a document ----

// A new company's settings: every option at its default.
class UstawieniaOdczytu : public TUstawieniaBase {
public:
    bool GetBool(int) override { return false; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return QString(); }
    void SetStr(int, const QString&) override {}
};

// Nothing the reader says waits for an answer.
class OdpowiedziOdczytu : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest&) override { return true; }
};

void przygotujOdczyt()
{
    static OdpowiedziOdczytu odpowiedzi;
    platform::setMessageUi(&odpowiedzi);
    AppHooks.HasMainWindow = [] { return true; };
    const QString folder = testenv::makeDir(QStringLiteral("odczyt")) + QLatin1Char('/');
    StoreServices().FolderTozsamosci = [folder] { return folder; };
    StoreServices().NazwaTozsamosci = [] { return QStringLiteral("odczyt"); };
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    UstawieniaHooks.Create = [] { return new UstawieniaOdczytu(); };
    ZarejestrujKlaseDane();
    ZarejestrujFaktury();
}

// The received file's text of that many lines, made once per size.
const QString& odebrana(int linii)
{
    static QMap<int, QString> teksty;
    if (!teksty.contains(linii))
        teksty[linii] = QString::fromUtf8(fa3Zbuduj(linii).Xml());
    return teksty[linii];
}

// The document of the received file; its lines counted.
int fa3Odczyt(int linii)
{
    TWynikImportuFakturyKSEF w;
    const auto d = CreateZXMLKSEF(TFaktura::StaticClass(), tdSprzedaz, false, w, QStringLiteral("{5B1C0F4E-0000-4000-8000-000000000001}"),
                                  EncodeDateTime(2026, 6, 14), QStringLiteral("5261040828-20260614-0A1B2C3D4E5F-00"),
                                  odebrana(linii));
    return d ? w.Wierszy : -1;
}

void BM_OdczytOdebranej(benchmark::State& state)
{
    const int linii = int(state.range(0));
    odebrana(linii);
    for (auto _ : state)
        if (fa3Odczyt(linii) != linii)
            state.SkipWithError("dokument nie ma wszystkich wierszy");
    state.counters["wierszy"] = linii;
}

BENCHMARK(BM_OdczytOdebranej)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The best of five runs, in milliseconds.
double fa3Najlepszy(const std::function<void()>& krok)
{
    std::vector<double> czasy;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        krok();
        czasy.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(czasy.begin(), czasy.end());
}

// xmllint checking a file against the project's FA(3) schema, offline through its catalogue.
double fa3Xmllint(const QString& plik)
{
    const QString schematy = QStringLiteral(WOX_SOURCE_DIR "/data/schemas/fa3/");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XML_CATALOG_FILES"), schematy + QStringLiteral("catalog.xml"));
    p.setProcessEnvironment(env);
    QElapsedTimer zegar;
    zegar.start();
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                        schematy + QStringLiteral("schemat_FA(3)_v1-0E.xsd"), plik});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::printf("xmllint nie zadziałał: %s %s\n", qPrintable(p.errorString()), p.readAllStandardError().left(300).constData());
        return -1;
    }
    return double(zegar.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    testenv::setUpProcess();
    {
        QCoreApplication app(argc, argv);
        if (!WalidatorGotowy()) {
            std::printf("schemat FA(3) nie jest gotowy\n");
            return 1;
        }
        przygotujOdczyt();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        QTemporaryDir tmp;
        const QString plik = tmp.filePath(QStringLiteral("fa3.xml"));
        fa3Zbuduj().SaveToFile(plik);
        const double wMiejscu = fa3Najlepszy([] { fa3WMiejscu(); });
        const double przezTekst = fa3Najlepszy([] { fa3PrzezTekst(); });
        double lint = -1;
        double start = -1;
        for (int i = 0; i < 3; ++i) {
            const double a = fa3Xmllint(plik), b = fa3Xmllint(fa3Probka());
            if (a > 0 && (lint < 0 || a < lint))
                lint = a;
            if (b > 0 && (start < 0 || b < start))
                start = b;
        }
        const double netto = lint - start;
        std::printf("\nFA(3), %d wierszy, budowa i kontrola: w miejscu %.0f ms, przez tekst %.0f ms; "
                    "xmllint --schema %.0f ms (netto, bez startu %.0f ms: %.0f ms); stosunek %.2f\n",
                    fa3Linii, wMiejscu, przezTekst, lint, start, netto, netto > 0 ? wMiejscu / netto : 0.0);
        double odczyt[3] = {};
        const int linie[3] = {2500, 5000, 10000};
        for (int i = 0; i < 3; ++i)
            odczyt[i] = fa3Najlepszy([&] { fa3Odczyt(linie[i]); });
        std::printf("odczyt odebranej FA(3): 2 500 wierszy %.0f ms, 5 000 %.0f ms, 10 000 %.0f ms; na wiersz %.1f / %.1f / %.1f µs; "
                    "5 000 / 2 500 = %.1f×, 10 000 / 2 500 = %.1f× (liniowo: 2× i 4×); 10 000 wierszy %s granicy 500 ms\n",
                    odczyt[0], odczyt[1], odczyt[2], odczyt[0] * 1e3 / 2500, odczyt[1] * 1e3 / 5000, odczyt[2] * 1e3 / 10000,
                    odczyt[1] / odczyt[0], odczyt[2] / odczyt[0], odczyt[2] < 500 ? "w" : "POZA");
    }
    std::fflush(stdout);
    testenv::tearDownProcess();
    return 0;
}
