// The windows a bookkeeper opens every day, as the program opens them after its start: the
// invoice list at 1 000, 4 000 and 20 000 invoices (the time per invoice shows whether it grows
// linearly; 20 000 also without clones and corrections) and the VAT month of 5 000 rows with its
// remarks in a store of 20 000 invoices.
// Every run is a child process started as main() starts the program (ZarejestrujProgram(), the
// main window, its start) over a company made beforehand by the program's own calls; no store
// is read before the clock starts. The clock runs from the program's call that opens the window
// (UruchomOkno: its module, or its tab; for the VAT month, opening the month from the register's
// list of months) to the first paint of the window's list with every row in place. Under a
// display when there is one (DISPLAY or WAYLAND_DISPLAY), offscreen otherwise; the platform is
// printed. The medians are printed beside their limits, with the invoice list's fillings per
// opening and whether its KSeF panel was made before the list was drawn. WOX_BENCH_TYLKO names the
// companies to run, WOX_BENCH_RUNDY the runs, WOX_BENCH_PROFIL a profiler put before each measured
// run (e.g. "perf record -g -o plik --").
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
#include "sales/ui/TeFaktury.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/TeUruchamianie.h"
#include "shell/ui/woxObslugaWyjatkow.h"
#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/ui/TeVAT.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxZasysanieVAT.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxMessageBox.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

qint64 teraz()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The day of every run: the invoices of the lists are December's, the VAT month is June.
QDateTime dzienPomiaru() { return QDateTime(QDate(2026, 12, 31), QTime(10, 0)); }

constexpr int wierszeVAT = 5000;
constexpr int bezWpisu = 50;
constexpr int fakturWMagazynieVAT = 20000;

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

// Sales invoices two lines each, from the day `od` on: in December (the lists) or in June at one
// rate (one row of the VAT month each) or through the other months of the year. Every tenth is
// a clone of the one before, every twenty-fifth a correction of it (unless `powiazane` is off).
enum class Okres { Grudzien, Czerwiec, PozaCzerwcem };
void faktury(int ile, Okres okres, int od = 0, bool powiazane = true)
{
    TBazaX1* baza = BazaFaktur();
    baza->Count();   // read (or made) before the whole file is written again
    TFaktura* poprzednia = nullptr;
    for (int i = od; i < od + ile; ++i) {
        auto* f = new TFaktura();
        TDateTime dzien = 0;
        switch (okres) {
        case Okres::Grudzien: dzien = EncodeDateTime(2026, 12, 1 + i % 31); break;
        case Okres::Czerwiec: dzien = EncodeDateTime(2026, 6, 1 + i % 30); break;
        case Okres::PozaCzerwcem: {
            const int m = 1 + i % 11;
            dzien = EncodeDateTime(2026, m < 6 ? m : m + 1, 1 + i % 28);
            break;
        }
        }
        const bool jednaStawka = okres == Okres::Czerwiec;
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
            t->SetStawkaVAT(Currency::fromInt(l && !jednaStawka ? 8 : 23));
            f->DodajPozycje(t);
        }
        if (powiazane && poprzednia && i % 10 == 9)
            f->SetGUID_FakturyKlonowanej(poprzednia->sGUID());
        if (powiazane && poprzednia && i % 25 == 24) {
            f->SetKorekta(true);
            f->SetGUID_FakturyKorygowanej(poprzednia->sGUID());
        }
        baza->T_woxList::Add(f);
        poprzednia = f;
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

// A company of its own under the identities' folder, filled by `wypelnij` with the stores
// pointed at its folder.
bool firma(const QString& dane, const QString& nazwa, const std::function<bool()>& wypelnij)
{
    TDane f;
    f.SetFirma(QStringLiteral("Firma %1 sp. z o.o.").arg(nazwa));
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
    const bool ok = wypelnij();
    ZwolnijBazyX1();
    ReleaseUstawienia();
    UstawieniaHooks.Create = ustawienia;
    StoreServices() = uslugi;
    return ok;
}

bool przygotujFirmy(const QString& dane)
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
    bool ok = true;
    for (int n : {1000, 4000, 20000})
        ok = ok && firma(dane, QStringLiteral("faktury-%1").arg(n), [n] {
                 faktury(n, Okres::Grudzien);
                 return zapiszIZamknij(BazaFaktur());
             });
    ok = ok && firma(dane, QStringLiteral("faktury-20000-bez"), [] {
             faktury(20000, Okres::Grudzien, 0, false);
             return zapiszIZamknij(BazaFaktur());
         });
    ok = ok && firma(dane, QStringLiteral("vat"), [] {
             // the month's invoices booked by the program's own pull-in, a few issued after it,
             // and the rest of the year's invoices beside them
             faktury(wierszeVAT, Okres::Czerwiec);
             if (!zapiszIZamknij(BazaFaktur()))
                 return false;
             BazaFaktur()->Count();
             TWynikZasysaniaVAT wynik;
             ZassijMiesiacVAT(*TMiesiacVAT::MiesiacRoku(2026, 6), TRodzajeZrodel(1u << 0), 0, wynik);
             faktury(bezWpisu, Okres::Czerwiec, wierszeVAT);
             faktury(fakturWMagazynieVAT - wierszeVAT - bezWpisu, Okres::PozaCzerwcem, wierszeVAT + bezWpisu);
             const int wpisow = TMiesiacVAT::MiesiacRoku(2026, 6)->IleWpisow();
             if (wpisow != wierszeVAT)
                 std::fprintf(stderr, "wpisów miesiąca: %d\n", wpisow);
             return zapiszIZamknij(BazaFaktur()) && zapiszIZamknij(BazaRejestruVAT()) && wpisow == wierszeVAT;
         });
    return ok;
}

// ---- One run, in the child ----

struct Przebieg {
    QString scenariusz;   // "faktury" or "vat"
    int wierszy = 0;
    qint64 start = 0;     // the menu call
    bool zmierzony = false;
    QPointer<TeFaktury> lista;
    bool panelPrzedListaUtworzony = false;
};
Przebieg przebieg;

template <class T> T* oknoWGlownym()
{
    TeMain_WOX* g = GlowneOkno();
    return g ? g->findChild<T*>() : nullptr;
}

void koniec(const char* blad)
{
    std::printf("blad %s\n", blad);
    std::fflush(stdout);
    ::_exit(2);
}

// Whether the window the paint belongs to shows every row of its list.
bool wszystkieWiersze(QWidget* w)
{
    if (przebieg.scenariusz == QLatin1String("faktury")) {
        auto* f = qobject_cast<TeFaktury*>(w);
        for (QWidget* p = w; p && !f; p = p->parentWidget())
            f = qobject_cast<TeFaktury*>(p);
        if (!f || f->sg->List().Count() != przebieg.wierszy)
            return false;
        // the last row is there and the footer has its count (not the "…" of a long list's first paint)
        return f->sg->GetObject(f->sg->FirstDataRow() + przebieg.wierszy - 1) != nullptr &&
               f->sg->FooterText(0) == QString::number(przebieg.wierszy);
    }
    if (przebieg.scenariusz == QLatin1String("vat")) {
        auto* m = qobject_cast<TeVAT_Miesiac*>(w->window());
        return m && m->sg->DataRowCount() == wierszeVAT &&
               m->mUwagi->toPlainText().count(QStringLiteral("brak wpisu")) == bezWpisu;
    }
    return false;
}

// The first paint of the list with every row: the time is printed, then (the invoice list) the
// refills of the opening are counted once its timers had their time.
class PierwszeMalowanie : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (przebieg.start == 0 || przebieg.zmierzony || e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!wszystkieWiersze(w))
            return false;
        const double ms = double(teraz() - przebieg.start) / 1e6;
        przebieg.zmierzony = true;
        if (auto* f = oknoWGlownym<TeFaktury>()) {
            przebieg.lista = f;
            przebieg.panelPrzedListaUtworzony = f->pWiz->Wizualizacja() != nullptr;
        }
        std::printf("czas %.3f %s\n", ms, qPrintable(QGuiApplication::platformName()));
        std::fflush(stdout);
        if (!przebieg.lista)
            ::_exit(0);
        // the filters' timers (a second at most) and the page control's queued refresh
        QTimer::singleShot(2000, [] {
            std::printf("odswiezen %d panel %d\n", przebieg.lista ? przebieg.lista->IleWypelnien() : -1,
                        przebieg.panelPrzedListaUtworzony ? 1 : 0);
            std::fflush(stdout);
            ::_exit(0);
        });
        return false;
    }
};

// Once the start has ended: the menu call, or the register and then its month.
void poStarcie()
{
    // the start has shown the main window, filled its tabs and put its splash away
    TeMain_WOX* g = GlowneOkno();
    if (!g || !g->isVisible() || !g->Refilled() || Uruchamianie() || g->StartTrwa()) {
        static int proby = 0;
        if (++proby > 3000) {
            // what holds the start: the windows on the screen
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    std::printf("okno %s „%s”\n", w->metaObject()->className(), qPrintable(w->windowTitle()));
            if (auto* b = qobject_cast<TeWoxMessageBox*>(QApplication::activeModalWidget()))
                std::printf("komunikat: %s\n", qPrintable(b->ShownMessage()));
            std::printf("główne okno widoczne %d, wypełnione %d, start trwa %d\n", g && g->isVisible(), g && g->Refilled(),
                        g && g->StartTrwa());
            koniec("start programu się nie skończył");
        }
        QTimer::singleShot(20, poStarcie);
        return;
    }
    if (przebieg.scenariusz == QLatin1String("vat")) {
        if (!UruchomOkno(QStringLiteral("TeVAT")))
            koniec("rejestr VAT się nie otworzył");
        QTimer::singleShot(200, [] {
            TeVAT* vat = oknoWGlownym<TeVAT>();
            TMiesiacVAT* czerwiec = TMiesiacVAT::MiesiacRoku(2026, 6);
            if (!vat || !czerwiec)
                koniec("brak rejestru VAT albo czerwca");
            vat->sgMiesiace->SelectObject(czerwiec);
            if (vat->sgMiesiace->CurrentObject() != czerwiec || !vat->sgMiesiace->OnDblClick)
                koniec("czerwiec nie jest wybrany w rejestrze");
            przebieg.start = teraz();
            vat->sgMiesiace->OnDblClick(vat->sgMiesiace);
        });
        return;
    }
    przebieg.start = teraz();
    if (!UruchomOkno(QStringLiteral("TeFaktury")))
        koniec("okno się nie otworzyło");
    QTimer::singleShot(60000, [] {
        if (TeFaktury* f = oknoWGlownym<TeFaktury>())
            std::printf("wierszy %d, w magazynie %d (%s), wypełnień %d, okres %f %f, widoczne %d, dziś %f\n", f->sg->List().Count(), BazaFaktur()->Count(),
                        qPrintable(BazaFaktur()->Plik()), f->IleWypelnien(), f->belka->GetDataOd(), f->belka->GetDataDo(), f->isVisible(), Date());
        koniec("lista nie pokazała wszystkich wierszy");
    });
}

// The program as main() starts it, then the run.
int dziecko(int argc, char** argv)
{
    const QStringList co = qEnvironmentVariable("WOX_BENCH_OKNO").split(QLatin1Char(' '));
    przebieg.scenariusz = co.value(0);
    przebieg.wierszy = co.value(1).toInt();
    platform::Folders::keepLibrariesUnderDataRoot();
    PrzygotujSilnikPrzegladarki();
    TWoxQApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("woxvelto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ruviro WOX® Velto"));
    RegisterWoxMessageBox();
    platform::SessionEvents::install();
    platform::Clock::setFixed(dzienPomiaru());
    PierwszeMalowanie obserwator;
    app.installEventFilter(&obserwator);
    ZarejestrujProgram();
    QTimer::singleShot(0, poStarcie);
    return UruchomWoxVelto();
}

// ---- The parent ----

struct Wynik {
    std::vector<double> ms;
    std::vector<int> odswiezen;
    std::vector<int> panel;
    QString platforma;
};

bool zmierz(const QString& scenariusz, int wierszy, const QString& tozsamosc, const QProcessEnvironment& bazowe, Wynik& w,
            bool licz)
{
    RejestrZapiszTekst(KluczWOX, QStringLiteral("Tożsamość"), tozsamosc);
    QProcessEnvironment env = bazowe;
    env.insert(QStringLiteral("WOX_BENCH_OKNO"), scenariusz + QLatin1Char(' ') + QString::number(wierszy));
    QProcess p;
    p.setProcessEnvironment(env);
    // the identity on the command line, as the desktop entry of a company starts it
    const QStringList argumenty{QStringLiteral("/velto"), tozsamosc};
    // WOX_BENCH_PROFIL puts a profiler before each measured run (e.g. "perf record -g -o plik --")
    const QStringList profil = qEnvironmentVariable("WOX_BENCH_PROFIL").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (licz && !profil.isEmpty())
        p.start(profil.first(), profil.mid(1) + QStringList{QCoreApplication::applicationFilePath()} + argumenty);
    else
        p.start(QCoreApplication::applicationFilePath(), argumenty);
    if (!p.waitForStarted(10000))
        return false;
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    const QByteArray wyjscie = p.readAllStandardOutput();
    bool czas = false;
    for (const QByteArray& linia : wyjscie.split('\n')) {
        const QByteArrayList pola = linia.trimmed().split(' ');
        if (pola.size() >= 3 && pola[0] == "czas") {
            czas = true;
            if (licz)
                w.ms.push_back(pola[1].toDouble());
            w.platforma = QString::fromLatin1(pola[2]);
        } else if (pola.size() >= 4 && pola[0] == "odswiezen" && licz) {
            w.odswiezen.push_back(pola[1].toInt());
            w.panel.push_back(pola[3].toInt());
        }
    }
    if (!czas)
        std::fprintf(stderr, "%s %d: nic nie zmierzono\n%s\n%s\n", qPrintable(scenariusz), wierszy, wyjscie.constData(),
                     p.readAllStandardError().right(4000).constData());
    return czas;
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void linia(const char* co, const Wynik& w, double granica)
{
    const double m = mediana(w.ms);
    std::printf("%-40s mediana %8.1f ms z %zu (najkrócej %.1f, najdłużej %.1f)   granica %4.0f ms   %s\n", co, m, w.ms.size(),
                w.ms.empty() ? -1.0 : *std::min_element(w.ms.begin(), w.ms.end()),
                w.ms.empty() ? -1.0 : *std::max_element(w.ms.begin(), w.ms.end()), granica,
                m >= 0 && m < granica ? "spełnia" : "NIE SPEŁNIA");
    if (!w.odswiezen.empty()) {
        std::printf("%-40s wypełnień listy na otwarcie:", "");
        for (int o : w.odswiezen)
            std::printf(" %d", o);
        std::printf("; panel KSEF utworzony przed narysowaniem listy:");
        for (int p : w.panel)
            std::printf(" %s", p ? "tak" : "nie");
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("WOX_BENCH_OKNO"))
        return dziecko(argc, argv);
    testenv::setUpProcess();
    const int wynik = [&]() -> int {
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
        const QString dane = testenv::makeDir(QStringLiteral("dane")) + QLatin1Char('/');
        if (!przygotujFirmy(dane)) {
            std::fprintf(stderr, "the companies could not be made\n");
            return 1;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // the test environment's offscreen platform is the parent's only: the program runs on the
        // display when there is one
        if (!ekran)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + ekranOffscreen);
        else
            env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       qEnvironmentVariableIsSet("DISPLAY") ? QStringLiteral("xcb") : QStringLiteral("wayland"));
        const QString program = testenv::makeDir(QStringLiteral("program"));
        QDir().mkpath(program + QStringLiteral("/waluty"));
        env.insert(QStringLiteral("WOX_PROGRAM_DIR"), program);

        struct Przypadek {
            QString scenariusz;
            int wierszy;
            QString tozsamosc;
            QString opis;
            double granica;
        };
        const std::vector<Przypadek> przypadki{
            {QStringLiteral("faktury"), 1000, QStringLiteral("faktury-1000"), QStringLiteral("lista faktur, 1 000 faktur"), 300},
            {QStringLiteral("faktury"), 4000, QStringLiteral("faktury-4000"), QStringLiteral("lista faktur, 4 000 faktur"), 500},
            {QStringLiteral("faktury"), 20000, QStringLiteral("faktury-20000"), QStringLiteral("lista faktur, 20 000 faktur"), 350},
            {QStringLiteral("vat"), wierszeVAT, QStringLiteral("vat"), QStringLiteral("miesiąc VAT, 5 000 wierszy, 20 000 faktur"), 400},
            {QStringLiteral("faktury"), 20000, QStringLiteral("faktury-20000-bez"),
             QStringLiteral("lista faktur, 20 000 bez klonów i korekt"), 350},
        };
        std::vector<Wynik> wyniki(przypadki.size());
        // WOX_BENCH_TYLKO names the companies to run (e.g. "vat"): a profile of one of them
        const QString tylko = qEnvironmentVariable("WOX_BENCH_TYLKO");
        const auto wybrany = [&](size_t i) { return tylko.isEmpty() || tylko.split(QLatin1Char(',')).contains(przypadki[i].tozsamosc); };
        // one unmeasured run of each first (the files in the page cache), then the runs in turns
        for (size_t i = 0; i < przypadki.size(); ++i)
            if (wybrany(i) && !zmierz(przypadki[i].scenariusz, przypadki[i].wierszy, przypadki[i].tozsamosc, env, wyniki[i], false))
                return 1;
        for (int r = 0; r < rund; ++r)
            for (size_t i = 0; i < przypadki.size(); ++i)
                if (wybrany(i) && !zmierz(przypadki[i].scenariusz, przypadki[i].wierszy, przypadki[i].tozsamosc, env, wyniki[i], true))
                    return 1;

        QString platforma;
        for (const Wynik& w : wyniki)
            if (platforma.isEmpty())
                platforma = w.platforma;
        std::printf("\nod wywołania otwarcia okna do pierwszego narysowania listy z każdym wierszem, program po starcie, "
                    "magazyny nieczytane; platforma: %s%s; mediany z %d przebiegów; maszyna: %s, wspólna z inną "
                    "pracą: porównuj w obrębie jednego przebiegu\n",
                    qPrintable(platforma), ekran ? "" : " (brak ekranu)", rund, qPrintable(OpisMaszyny()));
        for (size_t i = 0; i < przypadki.size(); ++i)
            if (wybrany(i))
                linia(qPrintable(przypadki[i].opis), wyniki[i], przypadki[i].granica);
        const double t1 = mediana(wyniki[0].ms), t4 = mediana(wyniki[1].ms), t20 = mediana(wyniki[2].ms);
        if (t1 > 0 && t4 > 0 && t20 > 0)
            std::printf("lista faktur na fakturę: %.1f µs przy 1 000, %.1f µs przy 4 000, %.1f µs przy 20 000; "
                    "4 000 / 1 000 = %.1f×, 20 000 / 1 000 = %.1f× (liniowo: 4× i 20×)\n",
                    t1 * 1e3 / 1000, t4 * 1e3 / 4000, t20 * 1e3 / 20000, t4 / t1, t20 / t1);
        std::fflush(stdout);
        return 0;
    }();
    testenv::tearDownProcess();
    return wynik;
}
