// The windows a bookkeeper opens every day, opened offscreen over a company of their size and
// timed until the list is filled to its last row and drawn: the invoice list at 1 000, 4 000
// and 20 000 invoices (the time per invoice shows whether it grows linearly), the VAT month of
// 5 000 rows with its remarks, the contractors at 10 000. Each company is made by the program's
// own calls in a folder of its own and read back from its files before the window opens, as a
// running program holds it. The figures are printed beside their limit at the end.
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "registers/ui/ModulKontrahenci.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeFaktury.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxZasysanieVAT.h"
#include "ui/woxGrid.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr double granicaMs = 500;

// The settings of a new company: every option at its default.
class UstawieniaOkien : public TUstawieniaBase {
public:
    bool GetBool(int) override { return false; }
    int GetInt(int) override { return 0; }
    QString GetStr(int) override { return QString(); }
    void SetStr(int, const QString&) override {}
};

// Messages are answered as a user who agrees would; nothing waits. What was shown is counted
// (a store without its SQL database tells so at every save).
class OdpowiedziOkien : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest&) override
    {
        ++pokazane;
        return true;
    }
    int pokazane = 0;
};
OdpowiedziOkien& odpowiedzi()
{
    static OdpowiedziOkien o;
    return o;
}

// The company in use: its stores closed and the identity pointed at its own folder.
void firma(const QString& nazwa)
{
    static QMap<QString, QString> foldery;
    static QString biezaca;
    if (biezaca == nazwa)
        return;
    ZwolnijBazyX1();
    if (!foldery.contains(nazwa))
        foldery[nazwa] = testenv::makeDir(nazwa) + QLatin1Char('/');
    const QString folder = foldery[nazwa];
    StoreServices().FolderTozsamosci = [folder] { return folder; };
    StoreServices().NazwaTozsamosci = [nazwa] { return nazwa; };
    biezaca = nazwa;
}

// A store's file written whole from what the calls made, then the store closed: the window
// meets the store read back from its file.
void zapiszIZamknij(TBazaX1* baza)
{
    if (!baza->ZapiszPlik(false, true))
        std::fprintf(stderr, "nie zapisałem %s\n", qPrintable(baza->GetNazwaWyswietlana()));
    delete baza;
}

// Sales invoices issued through the year (or in June only, at one rate), two lines each; every
// tenth is a clone of the one before, every twenty-fifth a correction of it.
void faktury(int ile, bool czerwiec, int od = 0)
{
    TBazaX1* baza = BazaFaktur();
    baza->Count();   // read (or made) before the whole file is written again
    TFaktura* poprzednia = nullptr;
    for (int i = od; i < od + ile; ++i) {
        auto* f = new TFaktura();
        const TDateTime dzien = czerwiec ? EncodeDateTime(2026, 6, 1 + i % 30) : EncodeDateTime(2026, 1, 1) + i % 365;
        f->SetNumer(QStringLiteral("FV/%1/2026").arg(i + 1));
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
            // a June invoice has one rate: one row of the VAT month
            t->SetStawkaVAT(Currency::fromInt(l && !czerwiec ? 8 : 23));
            f->DodajPozycje(t);
        }
        if (poprzednia && i % 10 == 9)
            f->SetGUID_FakturyKlonowanej(poprzednia->sGUID());
        if (poprzednia && i % 25 == 24) {
            f->SetKorekta(true);
            f->SetGUID_FakturyKorygowanej(poprzednia->sGUID());
        }
        baza->T_woxList::Add(f);
        poprzednia = f;
    }
}

// The processor time of this thread: on a machine shared with other work the wall time of an
// opening stretches, its processor time much less.
double procesorWatkuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The first opening in the process (it also works out what the records cache, as the first
// opening after the program's start does) and the fastest one after it.
struct Pomiar {
    double pierwsze = -1, pierwszeProcesor = -1, najszybciej = -1, procesor = -1;
    void dodaj(double ms, double cpu)
    {
        if (pierwsze < 0) {
            pierwsze = ms;
            pierwszeProcesor = cpu;
            return;
        }
        najszybciej = najszybciej < 0 ? ms : std::min(najszybciej, ms);
        procesor = procesor < 0 ? cpu : std::min(procesor, cpu);
    }
};
QMap<QString, Pomiar>& pomiary()
{
    static QMap<QString, Pomiar> p;
    return p;
}

// One opening, from making the window until it is drawn: its wall time, noted with its
// processor time under the key.
template <class F> double otworz(const QString& klucz, F&& f)
{
    QElapsedTimer zegar;
    zegar.start();
    const double cpu = procesorWatkuMs();
    f();
    QApplication::processEvents();
    const double ms = double(zegar.nsecsElapsed()) / 1e6;
    pomiary()[klucz].dodaj(ms, procesorWatkuMs() - cpu);
    return ms;
}

QString kluczFaktur(int n) { return QStringLiteral("faktury %1").arg(n, 6, 10, QLatin1Char('0')); }

void BM_ListaFaktur(benchmark::State& state)
{
    const int n = int(state.range(0));
    firma(QStringLiteral("faktury-%1").arg(n));
    if (!QFile::exists(BazaFaktur()->Plik())) {
        faktury(n, false);
        zapiszIZamknij(BazaFaktur());
    }
    TeFaktury::WOkresie = [](TDateTime) { return true; };
    TeFaktury::TekstFiltru = [] { return QString(); };
    if (BazaFaktur()->Count() != n)
        state.SkipWithError("the store was not read back whole");
    for (auto _ : state) {
        std::unique_ptr<TeFaktury> okno;
        const double ms = otworz(kluczFaktur(n), [&] {
            okno = std::make_unique<TeFaktury>();
            okno->show();
        });
        state.SetIterationTime(ms / 1e3);
        QTableWidgetItem* ostatni = okno->sg->item(n - 1, 0);
        if (okno->sg->rowCount() != n || !ostatni || ostatni->text() != QString::number(n)) {
            state.SkipWithError("the list does not reach its last invoice");
            break;
        }
        state.PauseTiming();
        okno.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["faktury"] = n;
    state.counters["us_na_fakture"] = pomiary()[kluczFaktur(n)].najszybciej * 1e3 / n;
    state.counters["cpu_us_na_fakture"] = pomiary()[kluczFaktur(n)].procesor * 1e3 / n;
}

constexpr int wierszeVAT = 5000;
constexpr int bezWpisu = 50;

void BM_MiesiacVAT(benchmark::State& state)
{
    firma(QStringLiteral("vat"));
    if (!QFile::exists(BazaRejestruVAT()->Plik())) {
        // the month's invoices booked by the program's own pull-in, and a few issued after it
        faktury(wierszeVAT, true);
        zapiszIZamknij(BazaFaktur());
        BazaFaktur()->Count();   // the program holds the store it pulls from
        TWynikZasysaniaVAT wynik;
        ZassijMiesiacVAT(*TMiesiacVAT::MiesiacRoku(2026, 6), TRodzajeZrodel(1u << 0), 0, wynik);
        faktury(bezWpisu, true, wierszeVAT);
        zapiszIZamknij(BazaFaktur());
        zapiszIZamknij(BazaRejestruVAT());
    }
    // the program holds the month's document stores, as the verification reads them
    BazaFaktur()->Count();
    TMiesiacVAT* m = TMiesiacVAT::MiesiacRoku(2026, 6);
    if (m->IleWpisow() != wierszeVAT) {
        std::fprintf(stderr, "wpisów: %d\n", m->IleWpisow());
        state.SkipWithError("the month does not hold its rows");
    }
    for (auto _ : state) {
        std::unique_ptr<TeVAT_Miesiac> okno;
        const double ms = otworz(QStringLiteral("vat"), [&] {
            okno = std::make_unique<TeVAT_Miesiac>();
            okno->UstawMiesiac(m);
            okno->FormShow();
            okno->show();
        });
        state.SetIterationTime(ms / 1e3);
        const QString uwagi = okno->mUwagi->toPlainText();
        if (okno->sg->DataRowCount() != wierszeVAT || uwagi.count(QStringLiteral("brak wpisu")) != bezWpisu) {
            std::fprintf(stderr, "wierszy %d, uwagi:\n%s\n", okno->sg->DataRowCount(), qPrintable(uwagi.left(2000)));
            state.SkipWithError("the month's rows or remarks are not all there");
            break;
        }
        state.PauseTiming();
        okno.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["wiersze"] = wierszeVAT;
}

constexpr int kontrahentow = 10000;

void BM_Kontrahenci(benchmark::State& state)
{
    firma(QStringLiteral("kontrahenci"));
    if (!QFile::exists(BazaKontrahentow()->Plik())) {
        TBazaX1* baza = BazaKontrahentow();
        baza->Count();
        for (int i = 0; i < kontrahentow; ++i) {
            auto* k = new TKontrahent(0, nullptr);
            TDane* d = k->Dane();
            d->SetDaneGUID(k->sGUID());
            if (i % 7 == 0) {
                d->SetImie(QStringLiteral("Zofia"));
                d->SetNazwisko(QStringLiteral("Wróblewska %1").arg(i));
                d->SetOsobaFizyczna(true);
            } else {
                d->SetFirma(QStringLiteral("Przedsiębiorstwo Łąka %1 Sp. z o.o.").arg(i));
            }
            d->SetNIP(QStringLiteral("526%1").arg(1000000 + i));
            d->SetAdres(QStringLiteral("ul. Źródlana %1").arg(i % 200));
            d->SetKod(QStringLiteral("90-%1").arg(100 + i % 900));
            d->SetMiasto(i % 2 ? QStringLiteral("Gdańsk") : QStringLiteral("Kraków"));
            d->SetKraj(QStringLiteral("PL"));
            d->Setemail(QStringLiteral("biuro%1@example.pl").arg(i));
            d->SetGrupa(i % 5 ? QString() : QStringLiteral("Hurt"));
            baza->T_woxList::Add(k);
        }
        zapiszIZamknij(baza);
    }
    TeKontrahenci::TekstFiltru = [] { return QString(); };
    if (BazaKontrahentow()->Count() != kontrahentow)
        state.SkipWithError("the store was not read back whole");
    for (auto _ : state) {
        std::unique_ptr<TeKontrahenci> okno;
        const double ms = otworz(QStringLiteral("kontrahenci"), [&] {
            okno = std::make_unique<TeKontrahenci>();
            okno->show();
        });
        state.SetIterationTime(ms / 1e3);
        if (okno->sg->DataRowCount() != kontrahentow) {
            state.SkipWithError("the list does not hold every contractor");
            break;
        }
        state.PauseTiming();
        okno.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["kontrahenci"] = kontrahentow;
}

BENCHMARK(BM_ListaFaktur)->Arg(1000)->Arg(4000)->Arg(20000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MiesiacVAT)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kontrahenci)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void linia(const char* co, const Pomiar& p)
{
    const auto wiersz = [co](const char* ktore, double ms, double cpu) {
        if (ms >= 0)
            std::printf("%-28s %-9s %8.1f ms (procesor %7.1f ms)   granica %4.0f ms   %.3f granicy (procesor %.3f)  %s\n",
                        co, ktore, ms, cpu, granicaMs, ms / granicaMs, cpu / granicaMs,
                        ms < granicaMs ? "spełnia" : "NIE SPEŁNIA");
    };
    wiersz("pierwsze", p.pierwsze, p.pierwszeProcesor);
    wiersz("kolejne", p.najszybciej, p.procesor);
}

} // namespace

int main(int argc, char** argv)
{
    testenv::setUpProcess();
    // the offscreen platform's note at every window shown is no result
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& tekst) {
        if (!tekst.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(tekst));
    });
    {
        QApplication app(argc, argv);
        AppHooks.HasMainWindow = [] { return true; };
        platform::setMessageUi(&odpowiedzi());
        platform::Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(10, 0)));
        UstawieniaHooks.Create = [] { return new UstawieniaOkien(); };
        ZarejestrujKlaseDane();
        ZarejestrujFaktury();
        ZarejestrujRejestrVAT();
        ZainstalujKontrahentow();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        ZwolnijBazyX1();

        const QMap<QString, Pomiar>& p = pomiary();
        std::printf("\notwarcie okna do narysowanego ostatniego wiersza: pierwsze w procesie i najszybsze z kolejnych\n");
        for (int n : {1000, 4000, 20000})
            if (p.contains(kluczFaktur(n)))
                linia(qPrintable(QStringLiteral("lista faktur, %1 faktur").arg(n)), p[kluczFaktur(n)]);
        if (p.contains(kluczFaktur(1000)) && p.contains(kluczFaktur(4000)) && p.contains(kluczFaktur(20000))) {
            const Pomiar &a = p[kluczFaktur(1000)], &b = p[kluczFaktur(4000)], &c = p[kluczFaktur(20000)];
            const auto wzrost = [](const char* ktore, double t1, double t4, double t20) {
                std::printf("  %s, procesor na fakturę: %.1f µs przy 1 000, %.1f µs przy 4 000, %.1f µs przy 20 000; "
                            "4 000 / 1 000 = %.1f×, 20 000 / 1 000 = %.1f× (liniowo: 4× i 20×)\n",
                            ktore, t1 * 1e3 / 1000, t4 * 1e3 / 4000, t20 * 1e3 / 20000, t4 / t1, t20 / t1);
            };
            wzrost("pierwsze", a.pierwszeProcesor, b.pierwszeProcesor, c.pierwszeProcesor);
            wzrost("kolejne", a.procesor, b.procesor, c.procesor);
        }
        linia("miesiąc VAT, 5 000 wierszy", p.value(QStringLiteral("vat")));
        linia("kontrahenci, 10 000", p.value(QStringLiteral("kontrahenci")));
    }
    testenv::tearDownProcess();
    return 0;
}
