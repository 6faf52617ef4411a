/*
 * Starts and stops the whole program inside a test process and keeps a separate reckoning to check
 * its money against. SetUp points the environment, folders, hooks and clock at a fresh root, then
 * registers and prepares the program; uruchom() opens the main window, and TearDown() or
 * nastepnyStart() takes it all down again. Program messages land in odpowiedzi and message boxes
 * in pudelka, which komunikaty() joins into the text the assertions print. TSumyTestu works in
 * whole grosze only, so its sums carry no floating-point error.
 */
#include "MiesiacKsiegowegoFixture.h"
#include "../start/ProgramWTescie.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxKonwersje.h"
#include "documents/Wox_dm_Faktury.h"
#include "platform/Clock.h"
#include "RejestryPeer.h"
#include "registers/woxKontrahent.h"
#include "registers/woxSerwisyOnline.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "shell/woxListyModulow.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxRejestr.h"
#include "shell/woxSlowniki.h"
#include "shell/woxStronaGlowna.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "start/woxStart.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "ui/woxMessageBox.h"
#include "ui/web/woxEdge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// As main() does: the browser windows (the mail editor's view) want shared GL contexts and their
// scheme before the application object exists; without a sandbox the engine also runs as root.
struct SilnikPrzegladarkiPrzedStartem {
    // A namespace-scope object is constructed before main() runs, which is what puts these calls
    // ahead of the application object.
    SilnikPrzegladarkiPrzedStartem()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        RegisterWoxEdgeScheme();
    }
} silnikPrzegladarkiPrzedStartem;

} // namespace

bool OdpowiedziKsiegowego::show(const platform::MessageRequest& request)
{
    if (request.kind != platform::MessageKind::Question)
        return ScriptedMessages::show(request);
    // Questions don't reach the base class, so they are recorded here for komunikaty() to find.
    shown << request;
    // Order decides: a rule appended later can't override an earlier one whose text the question
    // also contains.
    for (const auto& [tekst, odpowiedz] : reguly)
        if (request.text.contains(tekst))
            return odpowiedz;
    return false;
}

// Three pieces at 3333 grosze, 23%, rate 42500: net 9999, tax 2299.77 becomes 2300; converted they
// are 42496 and 9775. Taking 23% of the converted net would give 9774, so the tax has to be
// rounded in the currency before conversion.
void TSumyTestu::dodaj(const QList<TLiniaTestu>& linie, qint64 kursRazy10000, int znak)
{
    // net per line in the document's currency, summed per rate; the tax of a rate from its sum,
    // both taken to złoty at the table rate, half away from zero
    QMap<int, qint64> nettoWaluty;
    for (const TLiniaTestu& l : linie)
        nettoWaluty[l.stawka] += l.ilosc * l.cenaGrosze;
    // Integer division cuts toward zero, so the sign is taken out first and put back after: -250
    // over 100 gives -3, as 250 gives 3. The denominator must be positive.
    const auto zaokraglij = [](qint64 licznik, qint64 mianownik) {
        const qint64 znakL = licznik < 0 ? -1 : 1;
        return znakL * ((znakL * licznik * 2 + mianownik) / (2 * mianownik));
    };
    for (auto it = nettoWaluty.cbegin(); it != nettoWaluty.cend(); ++it) {
        const qint64 vatWaluty = zaokraglij(it.value() * it.key(), 100);
        // The sign is applied after rounding and the result is added to what is there, so each
        // call rounds on its own before it joins the total.
        netto[it.key()] += znak * zaokraglij(it.value() * kursRazy10000, 10000);
        vat[it.key()] += znak * zaokraglij(vatWaluty * kursRazy10000, 10000);
    }
}

void TSumyTestu::dodaj(const TSumyTestu& inne)
{
    for (auto it = inne.netto.cbegin(); it != inne.netto.cend(); ++it)
        netto[it.key()] += it.value();
    for (auto it = inne.vat.cbegin(); it != inne.vat.cend(); ++it)
        vat[it.key()] += it.value();
}

qint64 TSumyTestu::nettoRazem() const
{
    qint64 s = 0;
    for (qint64 v : netto)
        s += v;
    return s;
}

qint64 TSumyTestu::vatRazem() const
{
    qint64 s = 0;
    for (qint64 v : vat)
        s += v;
    return s;
}

// Fractions of a grosz are cut off, not rounded.
qint64 Grosze(Currency c) { return c.units() / (Currency::Scale / 100); }

void MiesiacKsiegowego::SetUp()
{
    platform::setMessageUi(&odpowiedzi);
    // Read before the next lines overwrite it; TearDown() puts it back.
    poprzedniKorzen = qgetenv("WOX_DATA_ROOT");
    korzen = testenv::makeDir(QStringLiteral("ksiegowy"));
    qputenv("WOX_DATA_ROOT", QFile::encodeName(korzen + QStringLiteral("/wox")));
    programFolder = korzen + QStringLiteral("/program/");
    storageFolder = korzen + QStringLiteral("/tożsamości/");
    QDir().mkpath(programFolder);
    QDir().mkpath(storageFolder);
    qputenv("WOX_PROGRAM_DIR", programFolder.toUtf8());
    // The folder is captured by value, so the hook doesn't depend on this fixture staying alive.
    ProgramFilePathHook = [f = programFolder]() -> QString { return f + QStringLiteral("woxvelto"); };
    // the outputs a person looks at after a run: the pages, the e-invoices, the JPK file
    wyniki = QStringLiteral(WOX_E2E_WYNIKI);
    QDir().mkpath(wyniki);
    ustawCzas(1, 6, 9);
    WoxFilesEnd();
    ResetProgramIniFileName();
    RejestrZapiszTekst(KluczWOX, QStringLiteral("FolderTożsamości"), storageFolder);
    UslugiRejestrow = {};
    TozsamoscHooks = {};
    GlowneOknoHooks = {};
    zwolnij();
    // the registrations of main(): the same function it calls
    ZarejestrujProgram();
    przygotujProgram();
    // The box isn't on screen yet, so the closing is queued for the event loop and answers false.
    // With the box as the timer's context, nothing fires if it is destroyed first. The hook holds
    // this fixture, hence its reset in TearDown().
    TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* b) {
        pudelka << b->ShownMessage();
        QTimer::singleShot(0, b, [b] { b->CloseWith(false); });
    };
    // Only the inherited record is cleared; reguly belongs to the derived class and keeps its
    // rules.
    odpowiedzi.clear();
}

void MiesiacKsiegowego::TearDown()
{
    // A test that ended before uruchom() has no window.
    if (okno)
        okno->FormCloseQuery();
    okno.reset();
    zwolnij();
    TeWoxMessageBox::BeforeShowHook = nullptr;
    ReleaseUstawienia();
    ZwolnijWoxApplication();
    ZwolnijPakiety();
    ZapomnijNumerowania();
    odpowiedzi.clear();
    // odpowiedzi dies with the fixture, so the message pointer must move to the shared instance.
    platform::setMessageUi(&ScriptedMessages::instance());
    qputenv("WOX_DATA_ROOT", poprzedniKorzen);
    WoxFilesEnd();
    UstawAdresSerwisu(SerwisKursy, QString());
    rejestry.stop();
    platform::Clock::reset();
}

void MiesiacKsiegowego::ustawCzas(int d, int m, int h)
{
    platform::Clock::setFixed(QDateTime(QDate(2026, m, d), QTime(h, 0)));
}

// A failed ASSERT leaves only this method; the caller has to check for a fatal failure itself.
void MiesiacKsiegowego::uruchomRejestry()
{
    const QString python = rejestrytest::python();
    ASSERT_FALSE(python.isEmpty()) << "python3 runs the local registers peer";
    portRejestrow = testpeer::freeTcpPort();
    const QString log = testenv::makeDir(QStringLiteral("rejestry")) + QStringLiteral("/requests.jsonl");
    ASSERT_TRUE(rejestry.start(python, {QStringLiteral(WOX_SOURCE_DIR "/tests/registers/data/rejestry_peer.py"),
                                        QString::number(portRejestrow), log},
                               portRejestrow))
        << rejestry.output().toStdString();
    UstawAdresSerwisu(SerwisKursy, QStringLiteral("http://127.0.0.1:%1").arg(portRejestrow));
}

void MiesiacKsiegowego::kursyWylaczone()
{
    // Nothing was listening on this port when it was picked. portRejestrow stays untouched, so
    // kursyWlaczone() can return to the running peer.
    UstawAdresSerwisu(SerwisKursy, QStringLiteral("http://127.0.0.1:%1").arg(testpeer::freeTcpPort()));
}

void MiesiacKsiegowego::kursyWlaczone()
{
    UstawAdresSerwisu(SerwisKursy, QStringLiteral("http://127.0.0.1:%1").arg(portRejestrow));
}

void MiesiacKsiegowego::zwolnij() { ZwolnijTozsamoscProgramu(); }

void MiesiacKsiegowego::przygotujProgram()
{
    AppHooks.HasMainWindow = [] { return true; };
    WoxApplication()->SetArgumenty({QStringLiteral("woxvelto"), QStringLiteral("velto")});
    PrzygotujProgram();
}

TeMain_WOX* MiesiacKsiegowego::uruchom(const QString& tozsamosc)
{
    WoxApplication()->SetNazwaTozsamosci(tozsamosc);
    okno = std::make_unique<TeMain_WOX>();
    okno->resize(1280, 800);
    okno->show();
    CzekajNaZakladkiStartowe(*okno);
    KopiaZapasowaNieNalezna();
    // The fixture keeps ownership; the pointer is dead after nastepnyStart().
    return okno.get();
}

// Needs a window from an earlier uruchom(). The data root, clock and registers peer are left as
// they are.
void MiesiacKsiegowego::nastepnyStart()
{
    // the end of the program: its close sequence, then everything it held is let go
    okno->FormCloseQuery();
    okno.reset();
    zwolnij();
    ZwolnijWoxApplication();
    ZwolnijPakiety();
    ZapomnijNumerowania();
    // These pointed at objects of the ended run; the scenario finds them again by the GUIDs it
    // kept.
    polski = niemiecki = nullptr;
    fakturaPLN = fakturaEUR = fakturaGotowka = korekta = nullptr;
    // a new run of main()
    ZarejestrujProgram();
    przygotujProgram();
    odpowiedzi.clear();
    pudelka.clear();
    uruchom(nazwaTozsamosci);
}

QString MiesiacKsiegowego::komunikaty() const
{
    // Boxes come first, then messages, so the text doesn't show the order in which they appeared.
    QStringList t = pudelka;
    for (const auto& r : odpowiedzi.shown)
        t << r.text;
    return t.join(QStringLiteral("\n---\n"));
}

QStringList MiesiacKsiegowego::bledy() const
{
    QStringList t;
    for (const auto& r : odpowiedzi.shown)
        if (r.kind == platform::MessageKind::Error)
            t << r.text;
    return t;
}
