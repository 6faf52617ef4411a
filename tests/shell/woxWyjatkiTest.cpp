// The program describing itself: the report of an unhandled exception (log lines, error box,
// closing after running out of memory, silence for the cancel), the explanations of typical
// exceptions, the technical data read from a fixture system tree, the description of the
// stores in use and the geolocation window.
#include "ShellFixtures.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxSystem.h"
#include "core/woxWMI.h"
#include "platform/CodePages.h"
#include "platform/SystemFacts.h"
#include "shell/ui/Geolokalizacja.h"
#include "shell/ui/woxObslugaWyjatkow.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxAplikacja.h"
#include "shell/woxDiagnostyka.h"
#include "shell/woxModuly.h"
#include "store/woxBazaX1.h"
#include "ui/web/woxEdge.h"
#include "ui/woxLabel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <new>
#include <ostream>
#include <stdexcept>

// Texts in failure messages as text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The browser engine wants shared GL contexts and its scheme before the application object
// exists, and runs without its sandbox here.
struct DiagSilnikPrzegladarki {
    // The global object next to the struct runs this constructor during static initialization,
    // before main, so the settings are in place by the time an application object can be made.
    DiagSilnikPrzegladarki()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        RegisterWoxEdgeScheme();
    }
} diagSilnikPrzegladarki;

// The file is opened anew on each call, so the result holds what has been written up to now. An
// unreadable log gives an empty text and so a mark of 0. The length counts QString characters, not
// bytes: Polish letters take two bytes in UTF-8, so a mark must come from this text and not from
// the file size.
QString diagLog()
{
    QFile f(LogFileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();   // the log is UTF-8
}

// The log lines written since the mark (the log's length before the action).
QStringList diagLinieOd(qsizetype znacznik)
{
    // A mark at the very end of the log leaves an empty text, and SkipEmptyParts turns that into
    // an empty list. The tests of silence rely on this when they call isEmpty().
    return diagLog().mid(znacznik).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// Takes the first line that contains the marker anywhere, so with several reports after one mark
// the earliest one is found. No match gives an empty text.
QString diagLiniaZ(const QStringList& linie, const QString& znacznik)
{
    for (const QString& l : linie)
        if (l.contains(znacznik))
            return l;
    return QString();
}

// The TAB-separated field that follows the marker field of a log line.
QString diagPoleZa(const QString& linia, const QString& znacznik, int ktore = 1)
{
    // The marker must equal a whole field, so looking for ERR does not stop at ERR-LOC. In a line
    // with the fields ERR-INFO, EListError and an explanation, ktore 1 gives the class and ktore 2
    // the explanation.
    const QStringList pola = linia.split(QLatin1Char('\t'));
    const int i = int(pola.indexOf(znacznik));
    // The two kinds of absence stay apart: a line without the marker gives <brak>, while a field
    // past the end of the line gives an empty text. A test can therefore expect an empty location
    // and still fail when the line was not written at all.
    return i >= 0 ? pola.value(i + ktore) : QStringLiteral("<brak>");
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure ends this
// helper only; the calling test is marked as failed but runs on.
void diagZapiszPlik(const QString& sciezka, const QByteArray& tresc)
{
    QDir().mkpath(QFileInfo(sciezka).absolutePath());
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

// Has to run after the contents are written, since writing sets the modification time again.
// ReadWrite keeps the contents, where WriteOnly alone would cut the file to zero length and spoil
// the sizes the tests depend on.
void diagUstawCzasZapisu(const QString& sciezka, const QDateTime& kiedy)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(kiedy, QFileDevice::FileModificationTime));
}

// Waits on the test's own thread by letting Qt deliver events between two checks of the condition.
// The condition is checked before the clock, so it is tried at least once even with a limit of 0,
// and the wait may run over the limit by about one turn of the loop.
bool diagCzekaj(const std::function<bool()>& warunek, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > ms)
            return false;
        // Without this call nothing queued for this thread would be delivered, and a condition
        // that depends on a signal or a page event would stay false until the time runs out.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

// Adds a clean set of hooks to the shell fixture and a counter that takes the place of closing the
// program, so that a test can check the closing and still go on.
class DiagnostykaTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture is prepared first and the hooks are replaced afterwards, so the values
        // set here are the ones in force when the test body starts.
        ShellTest::SetUp();
        DiagnostykaHooks = TDiagnostykaHooks();
        zamkniecia = 0;
        AplikacjaHooks.ZamknijAplikacje = [this] { ++zamkniecia; };
        // Written before the test body takes its mark, so this line lies in front of the mark and
        // is not counted among the lines the test caused.
        WriteLogLine(QStringLiteral("początek testu"));
    }
    // The hooks are global and outlive the test, while the closing hook captures this fixture
    // object, which is destroyed after the test. They are cleared here so that no later call
    // reaches a dead object. The facts root and the WMI cache go back too, so a fixture tree does
    // not show through in the next test.
    void TearDown() override
    {
        DiagnostykaHooks = TDiagnostykaHooks();
        AplikacjaHooks.ZamknijAplikacje = nullptr;
        AplikacjaHooks.ConnectionString = nullptr;
        platform::SystemFacts::setFactsRoot(QString());
        ClearWmiCache();
        ShellTest::TearDown();
    }
    int zamkniecia = 0;
};

} // namespace

// ---- the report of an unhandled exception ----

TEST_F(DiagnostykaTest, AnUnhandledErrorIsLoggedWhereItHappenedAndShownWithTheTechnicalData)
{
    TWoxApplication* a = WoxApplication();
    a->SetBiezacyModul(QStringLiteral("Faktury"));
    a->SetBiezaceOkienko(QStringLiteral("TeFaktura"));
    DiagnostykaHooks.AktywnaKontrolka = [] { return QStringLiteral("eNIP (TwoxEdit)"); };
    // The mark is taken after the preparation and right before the action, so lines logged while
    // setting the module and the window stay out of the search.
    const qsizetype znacznik = diagLog().size();

    a->ObsluzWyjatek(nullptr, Exception(QStringLiteral("Nie znaleziono dokumentu.")));

    const QStringList linie = diagLinieOd(znacznik);
    // The search is case-sensitive and looks for the full word ERROR, which neither ERR-LOC nor
    // ERR-INFO contains, so the message line is found whatever the order of the three lines.
    const QString blad = diagLiniaZ(linie, QStringLiteral("ERROR"));
    EXPECT_TRUE(blad.contains(QStringLiteral("ERR\tException\tERROR Nie znaleziono dokumentu."))) << blad.toStdString();
    // The location joins module, window and active control with a vertical bar, in this order, in
    // one field.
    EXPECT_EQ(diagPoleZa(diagLiniaZ(linie, QStringLiteral("ERR-LOC")), QStringLiteral("ERR-LOC")),
              QStringLiteral("Faktury|TeFaktura|eNIP (TwoxEdit)"));
    EXPECT_EQ(diagPoleZa(diagLiniaZ(linie, QStringLiteral("ERR-INFO")), QStringLiteral("ERR-INFO")), QStringLiteral("Exception"));

    // A fatal check, because front() on an empty list is undefined; the test has to stop here if
    // no box was shown.
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    const platform::MessageRequest& box = Komunikaty().shown.front();
    EXPECT_EQ(box.kind, platform::MessageKind::Error);
    EXPECT_EQ(box.text, QStringLiteral("Nie znaleziono dokumentu."));
    EXPECT_EQ(box.exceptionClass, QStringLiteral("Exception"));
    EXPECT_TRUE(box.details.startsWith(QStringLiteral("program: "))) << box.details.toStdString();
    EXPECT_TRUE(box.details.contains(QStringLiteral("moduł: Faktury · okienko: TeFaktura")));
    EXPECT_TRUE(box.details.contains(QStringLiteral("\r\nID: ") + InstallationID()));
    // The box must carry the very text the application keeps as its last technical data, so both
    // readers see the same state and not two separate readings.
    EXPECT_EQ(box.details, a->OstatnieDaneTechniczne());
    EXPECT_EQ(zamkniecia, 0);
}

TEST_F(DiagnostykaTest, TheCancelIsSilentWhereverItIsRaised)
{
    const qsizetype znacznik = diagLog().size();
    // Here the exception is handed over directly, without a throw. The delivery below raises it
    // for real, so both ways into the handler are covered by one mark and one check for silence.
    WoxApplication()->ObsluzWyjatek(nullptr, EAbort());
    // through the event delivery as well: the cancel counts as not handled, nothing more
    EXPECT_FALSE(DostarczZObsluga(nullptr, []() -> bool { throw EAbort(QStringLiteral("Przerwano wybór.")); }));
    EXPECT_TRUE(diagLinieOd(znacznik).isEmpty()) << diagLinieOd(znacznik).join('\n').toStdString();
    EXPECT_TRUE(Komunikaty().shown.isEmpty());
}

TEST_F(DiagnostykaTest, AnErrorEscapingAnEventIsReportedAndTheProgramGoesOn)
{
    const qsizetype znacznik = diagLog().size();
    // The standard exception is reported under the name EListError, and the delivery returns false
    // instead of letting it out. The three calls together show the rule for the result: false
    // after an exception, otherwise the value of the handler itself.
    EXPECT_FALSE(DostarczZObsluga(nullptr, []() -> bool { throw std::out_of_range("index 5"); }));
    // An int is no std::exception and has neither class name nor message, so this call needs a
    // catch for everything else and ends in the general text checked below.
    EXPECT_FALSE(DostarczZObsluga(nullptr, []() -> bool { throw 42; }));
    EXPECT_TRUE(DostarczZObsluga(nullptr, [] { return true; }));
    const QStringList linie = diagLinieOd(znacznik);
    EXPECT_TRUE(diagLiniaZ(linie, QStringLiteral("ERROR index 5")).contains(QStringLiteral("ERR\tEListError")))
        << linie.join('\n').toStdString();
    // Two reports follow the mark; the first matching line belongs to the first throw, so this one
    // describes the list error and not the thrown number.
    const QString info = diagLiniaZ(linie, QStringLiteral("ERR-INFO"));
    EXPECT_EQ(diagPoleZa(info, QStringLiteral("ERR-INFO")), QStringLiteral("EListError"));
    // The explanation is the second field after the marker, behind the class name.
    EXPECT_TRUE(diagPoleZa(info, QStringLiteral("ERR-INFO"), 2).startsWith(QStringLiteral("Wystąpił problem wyboru pozycji z listy.")));
    ASSERT_EQ(Komunikaty().shown.size(), 2);
    // The box text is the exception's own message, a space and then the explanation. In the log
    // the two are kept apart, the message in the ERR line and the explanation in the ERR-INFO
    // line.
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("index 5 Wystąpił problem wyboru pozycji z listy.")));
    EXPECT_EQ(Komunikaty().shown[1].text, QStringLiteral("Nieznany błąd programu."));
}

TEST_F(DiagnostykaTest, WithoutModuleAndWindowTheLocationHoldsOnlyTheActiveControl)
{
    // Three cases: no control at all, a named control, and a hook that throws. An empty module and
    // window leave no separators behind, so the first case expects an empty text and not two bars.
    // In the third the message of the hook's own exception takes the place of the control.
    struct { QString kontrolka; bool rzuca; QString miejsce; } przypadki[] = {
        {QString(), false, QString()},
        {QStringLiteral("bOK (QPushButton)"), false, QStringLiteral("bOK (QPushButton)")},
        {QString(), true, QStringLiteral("Kontrolka zniknęła.")},
    };
    for (const auto& p : przypadki) {
        // The case is captured by value, so the hook does not depend on the loop variable, which
        // is gone once the turn ends.
        DiagnostykaHooks.AktywnaKontrolka = [p]() -> QString {
            if (p.rzuca)
                throw Exception(QStringLiteral("Kontrolka zniknęła."));
            return p.kontrolka;
        };
        // A new mark for each case is needed because the search returns the first match; with one
        // common mark the later cases would read the location of the first.
        const qsizetype znacznik = diagLog().size();
        WoxApplication()->ObsluzWyjatek(nullptr, Exception(QStringLiteral("Błąd")));
        const QString linia = diagLiniaZ(diagLinieOd(znacznik), QStringLiteral("ERR-LOC"));
        EXPECT_EQ(diagPoleZa(linia, QStringLiteral("ERR-LOC")), p.miejsce) << linia.toStdString();
    }
}

TEST_F(DiagnostykaTest, RunningOutOfMemoryShowsTheBoxAndThenClosesTheProgram)
{
    // std::bad_alloc is reported under the class name EOutOfMemory, and its explanation ends with
    // the notice that the program will close. The closing itself goes through the hook that the
    // fixture counts.
    WoxApplication()->ObsluzWyjatek(nullptr, std::bad_alloc());
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    const QString tekst = Komunikaty().shown.front().text;
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zabrakło wolnej pamięci dostępnej dla programu.")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("pamięci w użyciu")));
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("Program zostanie teraz zamknięty. Możesz uruchomić go ponownie, aby kontynuować.")));
    EXPECT_EQ(Komunikaty().shown.front().exceptionClass, QStringLiteral("EOutOfMemory"));
    EXPECT_EQ(zamkniecia, 1);

    // out of resources closes too; an ordinary error does not
    WoxApplication()->ObsluzWyjatek(nullptr, EWyjatekSystemowy(QStringLiteral("EOutOfResources"), QStringLiteral("GDI")));
    // The counter stays at 2 after this call: one closing for the memory, one for EOutOfResources
    // and none for the wrong argument.
    WoxApplication()->ObsluzWyjatek(nullptr, std::invalid_argument("abc"));
    EXPECT_EQ(zamkniecia, 2);
}

TEST_F(DiagnostykaTest, AfterTheFarewellOrWhileTheApplicationGoesErrorsAreOnlyLogged)
{
    // The hook reads this variable by reference, so changing it later switches the test from the
    // first state to the second without setting the hook again.
    bool niszczona = true;
    DiagnostykaHooks.AplikacjaNiszczona = [&] { return niszczona; };
    qsizetype znacznik = diagLog().size();
    WoxApplication()->ObsluzWyjatek(nullptr, Exception(QStringLiteral("W trakcie zamykania")));
    // While the application object is being destroyed not even a log line is expected, unlike
    // after the farewell, where the log is still written.
    EXPECT_TRUE(diagLinieOd(znacznik).isEmpty());

    niszczona = false;
    WoxApplication()->DoWidzenia();
    ASSERT_TRUE(WoxApplication()->Pozegnany());
    znacznik = diagLog().size();
    // Running out of memory is the strictest choice here, since it normally brings both a box and
    // a closing. After the farewell the ERR-INFO line is written, but neither of the other two
    // follows.
    WoxApplication()->ObsluzWyjatek(nullptr, std::bad_alloc());
    EXPECT_FALSE(diagLiniaZ(diagLinieOd(znacznik), QStringLiteral("ERR-INFO")).isEmpty());
    EXPECT_TRUE(Komunikaty().shown.isEmpty());
    EXPECT_EQ(zamkniecia, 0);
}

TEST_F(DiagnostykaTest, SecretsInTheMessageStayOutOfTheLog)
{
    const qsizetype znacznik = diagLog().size();
    // One message holds three forms of a secret: a name with an equals sign, a name with a colon,
    // and a Bearer token without a name of its own. All three have to be masked in the same pass.
    WoxApplication()->ObsluzWyjatek(
        nullptr, Exception(QStringLiteral("Nie mogę połączyć: Provider=X;Password=Tajne123;token: abc.def Bearer eyJ0eXAi.x")));
    const QString log = diagLinieOd(znacznik).join('\n');
    EXPECT_FALSE(log.contains(QStringLiteral("Tajne123")));
    EXPECT_FALSE(log.contains(QStringLiteral("abc.def")));
    EXPECT_FALSE(log.contains(QStringLiteral("eyJ0eXAi")));
    // The name stays readable and only the value is replaced, always by eight asterisks in these
    // cases, so the length of the value does not show either.
    EXPECT_TRUE(log.contains(QStringLiteral("Password=********")));

    // The cases fix where a value ends. A semicolon or an ampersand closes it and is kept, as in
    // api_key: ********&x=1. A value in quotes is replaced together with its quotes and the space
    // inside. After Authorization the word Bearer survives and the token is masked. A text without
    // secrets must come back unchanged.
    struct { const char* tekst; const char* wynik; } przypadki[] = {
        {"hasło=kot1; użytkownik=ala", "hasło=********; użytkownik=ala"},
        {"PWD=\"a b\";Data Source=c:\\x.db", "PWD=********;Data Source=c:\\x.db"},
        {"api_key: 12345&x=1", "api_key: ********&x=1"},
        {"Authorization: Bearer abc123", "Authorization: Bearer ********"},
        {"Zwykły komunikat bez sekretów.", "Zwykły komunikat bez sekretów."},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(BezSekretow(QString::fromUtf8(p.tekst)), QString::fromUtf8(p.wynik)) << p.tekst;
}

// ---- explanations ----

TEST_F(DiagnostykaTest, TypicalExceptionsAreExplainedInPlainWords)
{
    // The table holds functions that throw, since the exceptions have different types and would
    // not fit in one field by value. The class alone is not always enough: EPrinter leads to two
    // different explanations by its message, and to none for a message that is not known. An empty
    // beginning stands for no explanation.
    struct { std::function<void()> rzuc; const char* poczatek; } przypadki[] = {
        {[] { throw EWyjatekSystemowy(QStringLiteral("EWebViewError"), QStringLiteral("x")); }, "Jest problem z Edge WebView2 Runtime."},
        {[] { throw EWyjatekSystemowy(QStringLiteral("EInOutError"), QStringLiteral("Cannot create file x")); },
         "Nie jest możliwe utworzenie pliku"},
        {[] { throw EWyjatekSystemowy(QStringLiteral("EPrinter"), QStringLiteral("There is no default printer")); },
         "Brak domyślnej drukarki w systemie."},
        {[] { throw EWyjatekSystemowy(QStringLiteral("EPrinter"), QStringLiteral("Printing in progress")); },
         "Drukowanie poprzedniego dokumentu"},
        {[] { throw std::out_of_range("x"); }, "Wystąpił problem wyboru pozycji z listy."},
        {[] { throw std::overflow_error("x"); }, "Wystąpił nieoczekiwany problem z przeliczaniem liczb."},
        {[] { throw std::invalid_argument("x"); }, "Wprowadziłeś lub wkleiłeś wartość w nieprawidłowym formacie."},
        {[] { throw EWyjatekSystemowy(QStringLiteral("EInvalidPointer"), QStringLiteral("x")); },
         "System wskazuje, że wskaźnik obiektu nie jest prawidłowy."},
        {[] { throw EWyjatekSystemowy(QStringLiteral("EOutOfResources"), QStringLiteral("x")); }, "Brakuje wolnych zasobów"},
        {[] { throw EWyjatekSystemowy(QStringLiteral("EPrinter"), QStringLiteral("paper jam")); }, ""},
        {[] { throw Exception(QStringLiteral("Zwykły błąd")); }, ""},
    };
    for (const auto& p : przypadki) {
        try {
            p.rzuc();
        } catch (const std::exception& e) {
            const QString w = TWoxApplication::WyjasnienieWyjatku(e);
            // The empty case needs a check of its own, because startsWith with an empty text is
            // true for any explanation and would prove nothing.
            if (*p.poczatek == 0)
                EXPECT_TRUE(w.isEmpty()) << w.toStdString();
            else
                EXPECT_TRUE(w.startsWith(QString::fromUtf8(p.poczatek))) << p.poczatek << " / " << w.toStdString();
        }
    }
    // the knowledge base's address stands on a line of its own
    const QString webview = TWoxApplication::WyjasnienieWyjatku(EWyjatekSystemowy(QStringLiteral("EWebViewError"), QString()));
    // The explanation breaks the line right before the address, so the address does not run on
    // from the sentence.
    EXPECT_TRUE(webview.contains(QStringLiteral("jak je zainstalować.\r\nhttps://"))) << webview.toStdString();
}

TEST_F(DiagnostykaTest, ProcessorFaultsAreExplainedByTheirRecord)
{
    // Builds an exception with a processor record and returns its explanation as lines. The record
    // takes the code, the kind of access, the address of the code and the address that was
    // touched, in this order.
    const auto linie = [](quint32 kod, int rodzaj, quint64 kodAdres, quint64 adres) {
        return TWoxApplication::WyjasnienieWyjatku(EExternal(QStringLiteral("AV"), TRekordWyjatku{kod, rodzaj, kodAdres, adres}))
            .split(QStringLiteral("\r\n"));
    };
    // Kind 0 is a read. With address 0 the text names a NULL pointer and a third line about the
    // object pointer is added. The address is written as eight hexadecimal digits with leading
    // zeros.
    EXPECT_EQ(linie(KodNaruszeniaDostepu, 0, 0x00401000, 0),
              (QStringList{QStringLiteral("* Próba odczytu pod niedostępnym adresem. Zapewne wartość wskaźnika NULL, która nie "
                                          "została zweryfikowana."),
                           QStringLiteral("* Niedostępny adres: 00000000"),
                           QStringLiteral("* Wskaźnik obiektu nie jest prawidłowy.")}));
    // Kind 1 is a write. The address 12AB34CD is far from zero, so the text speaks of a released
    // object and the third line is left out.
    EXPECT_EQ(linie(KodNaruszeniaDostepu, 1, 0x00401000, 0x12AB34CD),
              (QStringList{QStringLiteral("* Próba zapisu niedostępnych danych. Zapewne wskaźnik już nie jest aktualny. Obiekt "
                                          "mógł zostać zwolniony z pamięci."),
                           QStringLiteral("* Niedostępny adres: 12AB34CD")}));
    // Kind 8 is an attempt to execute data, which is what DEP stops. Only the first line is
    // compared here.
    EXPECT_EQ(linie(KodNaruszeniaDostepu, 8, 0x00401000, 0x500).front(), QStringLiteral("* Interweniował moduł zabezpieczeń DEP."));
    // A page error has its own first line, and the low address 0x10 is padded to 00000010. The
    // last line is worded more carefully than the one for an access violation.
    EXPECT_EQ(linie(KodBleduStrony, 0, 0x00401000, 0x10),
              (QStringList{QStringLiteral("* Próba odczytu strony pamięci, która nie jest już dostępna (sieć)."),
                           QStringLiteral("* Niedostępny adres: 00000010"),
                           QStringLiteral("* Zapewne wskaźnik obiektu nie jest prawidłowy.")}));
    // Without a record there is nothing to explain, so the result is empty rather than a general
    // sentence.
    EXPECT_TRUE(TWoxApplication::WyjasnienieWyjatku(EExternal(QStringLiteral("bez rekordu"))).isEmpty());
}

// ---- stores in use ----

TEST_F(DiagnostykaTest, TheStoreDescriptionCountsOnlyStoresInUse)
{
    const QString folder = testenv::makeDir(QStringLiteral("bazy")) + QLatin1Char('/');
    const QDateTime teraz = DateTimeToQDateTime(Now());
    // The sizes and ages sit on both sides of the limits of 2048 bytes and 365 days. Faktury,
    // Faktury-2025 and Kontrahenci pass, the last one exactly on both limits. Faktury-2024 and
    // Krotka are one byte too small, and Towary is large enough but one day too old.
    struct { const char* nazwa; int rozmiar; int dniTemu; } pliki[] = {
        {"Faktury.wox", 4096, 0}, {"Faktury-2025.wox", 3000, 10}, {"Faktury-2024.wox", 2047, 10},
        {"Kontrahenci.wox", 2048, 365}, {"Towary.wox", 9000, 366}, {"Krotka.wox", 2047, 0},
    };
    for (const auto& p : pliki) {
        const QString sciezka = folder + QString::fromUtf8(p.nazwa);
        diagZapiszPlik(sciezka, QByteArray(p.rozmiar, 'x'));
        diagUstawCzasZapisu(sciezka, teraz.addDays(-p.dniTemu));
    }
    // The unique_ptr objects own the stores created here. The list built below only borrows their
    // pointers, so the stores must live until the description has been made.
    std::unique_ptr<TBazaX1> faktury(TBazaX1::Create(0, nullptr, false, folder + QStringLiteral("Faktury.wox")));
    DodajPlikBazy(faktury.get(), folder + QStringLiteral("Faktury-2025.wox"), 2025);
    DodajPlikBazy(faktury.get(), folder + QStringLiteral("Faktury-2024.wox"), 2024);
    std::unique_ptr<TBazaX1> kontrahenci(TBazaX1::Create(0, nullptr, false, folder + QStringLiteral("Kontrahenci.wox")));
    std::unique_ptr<TBazaX1> towary(TBazaX1::Create(0, nullptr, false, folder + QStringLiteral("Towary.wox")));
    std::unique_ptr<TBazaX1> krotka(TBazaX1::Create(0, nullptr, false, folder + QStringLiteral("Krotka.wox")));

    // the extra files are in the program's list too, but are taken after their own store
    const QList<TBazaX1*> bazy{faktury->PlikiDodatkowe()[0].Baza, faktury.get(), kontrahenci.get(), towary.get(), krotka.get()};
    const QStringList linie = OpisBazX1(bazy, Now()).split(QStringLiteral("\r\n"));
    // One line for the total and one for each of the three stores in use. A store counted twice or
    // a rejected one let through would change this number.
    ASSERT_EQ(linie.size(), 4) << linie.join('\n').toStdString();
    // The total covers the extra file as well: 4096 + 3000 + 2048 = 9144 bytes in 3 stores.
    EXPECT_EQ(linie[0], QStringLiteral("3 ") + SizeText(1, QLatin1Char(' '), 4096 + 3000 + 2048));
    EXPECT_TRUE(linie[1].startsWith(QStringLiteral("-- Faktury=") + SizeText(1, QLatin1Char(' '), 4096) + QLatin1Char('\t')))
        << linie[1].toStdString();
    EXPECT_TRUE(linie[2].startsWith(QStringLiteral("-- Faktury.Faktury-2025=") + SizeText(1, QLatin1Char(' '), 3000) + QLatin1Char('\t')))
        << linie[2].toStdString();
    EXPECT_TRUE(linie[3].startsWith(QStringLiteral("-- Kontrahenci="))) << linie[3].toStdString();
    EXPECT_EQ(linie[1].count(QLatin1Char('\t')), 1) << "a store not loaded has no object count";

    // Times are day numbers, with 46000 as now. A file of 2048 bytes is in use when written on day
    // 45635, which is 365 days back, and not when written on day 45634. The last row shows that
    // parts of a day are accepted too.
    struct { qint64 rozmiar; double dni; bool wUzyciu; } granice[] = {
        {2047, 0, false}, {2048, 0, true}, {2048, 365, true}, {2048, 366, false}, {100000, 0.5, true},
    };
    for (const auto& g : granice)
        EXPECT_EQ(BazaWUzyciu(g.rozmiar, 46000.0 - g.dni, 46000.0), g.wUzyciu) << g.rozmiar << " " << g.dni;
    EXPECT_FALSE(BazaWUzyciu(4096, 0, 46000.0)) << "a store without a file is not in use";
}

// ---- technical data ----

TEST_F(DiagnostykaTest, TechnicalDataComeFromTheSystemTreeInTheirOrder)
{
    // The files below imitate the parts of /proc, /sys and /etc that are read, so the expected
    // values do not depend on the machine running the test.
    const QString root = testenv::makeDir(QStringLiteral("system"));
    diagZapiszPlik(root + QStringLiteral("/proc/meminfo"), "MemTotal:       8388608 kB\nMemAvailable:   2097152 kB\n");
    diagZapiszPlik(root + QStringLiteral("/proc/self/status"), "Name:\twoxvelto\nVmSize:\t 400000 kB\nVmRSS:\t  102400 kB\n");
    diagZapiszPlik(root + QStringLiteral("/proc/cpuinfo"), "processor\t: 0\nvendor_id\t: Testowy\nmodel name\t: Procesor Testowy 3000\n");
    diagZapiszPlik(root + QStringLiteral("/sys/class/dmi/id/sys_vendor"), "Firma Testowa\n");
    diagZapiszPlik(root + QStringLiteral("/sys/class/dmi/id/product_name"), "Model X\n");
    diagZapiszPlik(root + QStringLiteral("/sys/class/power_supply/BAT0/type"), "Battery\n");
    diagZapiszPlik(root + QStringLiteral("/sys/class/power_supply/AC/type"), "Mains\n");
    diagZapiszPlik(root + QStringLiteral("/sys/class/power_supply/AC/online"), "1\n");
    diagZapiszPlik(root + QStringLiteral("/etc/os-release"), "NAME=Testowy\nPRETTY_NAME=\"Testowy Linux 1.0\"\n");
    // The root has to be switched before the caches are emptied; a value read between the two
    // steps in the opposite order would be kept from the real system.
    platform::SystemFacts::setFactsRoot(root);
    ClearWmiCache();
    ResetSystemFacts();

    TWoxApplication* a = WoxApplication();
    QDir().mkpath(storageFolder + QStringLiteral("Firma"));
    a->SetNazwaTozsamosci(QStringLiteral("Firma"));
    // Two stores of 1000 and 500 bytes give the expected 2 files and 1500 bytes. The text file
    // next to them must not be counted.
    diagZapiszPlik(a->FolderBiezacejTozsamosci() + QStringLiteral("Faktury.wox"), QByteArray(1000, 'x'));
    diagZapiszPlik(a->FolderBiezacejTozsamosci() + QStringLiteral("Towary.wox"), QByteArray(500, 'x'));
    diagZapiszPlik(a->FolderBiezacejTozsamosci() + QStringLiteral("notatka.txt"), "x");
    // The connection string carries a password on purpose: the data source may be shown, while the
    // check further down makes sure that the password appears nowhere in the list.
    AplikacjaHooks.ConnectionString = [] {
        return QStringLiteral("Provider=QSQLITE;Data Source=/dane/Firma/baza.db;Password=Tajne123;");
    };
    DiagnostykaHooks.WersjaWebView = [] { return QStringLiteral("6.4.2"); };

    const QStringList lista = a->DaneTechniczne();
    QStringList nazwy;
    QMap<QString, QString> wartosci;
    for (const QString& l : lista) {
        // The name ends at the first equals sign and the value is all that follows, so a value
        // containing further equals signs is not cut.
        const QString nazwa = l.section(QLatin1Char('='), 0, 0);
        wartosci.insert(nazwa, l.section(QLatin1Char('='), 1));
        // The lines about folders depend on what the folders hold at the moment, so they are left
        // out of the comparison of names and checked separately at the end.
        if (!nazwa.startsWith(QStringLiteral("- folder ")))
            nazwy << nazwa;
    }
    // The whole list is compared, names and order alike, so an entry added, renamed or moved in
    // DaneTechniczne has to be changed here too.
    const QStringList oczekiwane = QStringLiteral(
        "App,NazwaProgramu,WersjaProgramu,DataWersjiProgramu,IleModulow,IlePakietow,Dostęp do KSEF PROD,"
        "Zalogowanie do KSEF PROD,FolderPrzechowywania,FolderPrzechowywaniaStandardowy,FolderPrzechowywaniaTypDysku,"
        "FolderPrzechowywaniaSystemPlików,FolderProgramu,FolderProgramuStandardowy,FolderProgramuTypDysku,"
        "FolderProgramuSystemPlików,Folder bieżącej tożsamości,FolderLogow,FolderApka,Tozsamosc,FolderBiezacejTozsamosci,"
        "IleTozsamosci,ADOdataSource,ADOprovider,ileBazX1,ileBazX1lazy,ileBazX1wczytanych,BazyX1,IleMinutPracy,IleMonitorów,"
        "Monitory,Uruchomiono,UruchomionoKiedy,RozmiarBieżącejTożsamości,KopiaZapasowaOstatnia,KopiaZapasowaNastępna,"
        "SQLpodłączone,ileObiektówX1,IleNowychGUID,Chilkat,Edge,EdgeJestNowaWersja,woxCompress,woxCrypt,woxZIP,"
        "KomputerRodzaj,KomputerProcesor,KomputerNazwa,WindowsWersja,WindowsWersjaWMI,WindowsAdministrator,RAMużyte,"
        "RAMwolne,IP,IPprywatny,Fiskalizacja,OstatniaDrukarkaFiskalna").split(QLatin1Char(','));
    EXPECT_EQ(nazwy, oczekiwane);

    EXPECT_EQ(wartosci.value(QStringLiteral("WersjaProgramu")), a->WersjaProgramu());
    EXPECT_EQ(wartosci.value(QStringLiteral("DataWersjiProgramu")), QStringLiteral("15-06-2026"));
    EXPECT_EQ(wartosci.value(QStringLiteral("Tozsamosc")), QStringLiteral("Firma"));
    EXPECT_EQ(wartosci.value(QStringLiteral("Folder bieżącej tożsamości")),
              QStringLiteral("2 · ") + SizeText(1, QLatin1Char(' '), 1500) + QStringLiteral(" · ") + a->FolderBiezacejTozsamosci());
    EXPECT_EQ(wartosci.value(QStringLiteral("ADOdataSource")), QStringLiteral("/dane/Firma/baza.db"));
    // A battery in the tree makes the computer a laptop, and the mains supply with online equal to
    // 1 makes it plugged in.
    EXPECT_EQ(wartosci.value(QStringLiteral("KomputerRodzaj")), QStringLiteral("laptop podłączony"));
    EXPECT_EQ(wartosci.value(QStringLiteral("KomputerProcesor")), QStringLiteral("Procesor Testowy 3000"));
    EXPECT_EQ(wartosci.value(QStringLiteral("KomputerNazwa")), QStringLiteral("Firma Testowa Model X"));
    EXPECT_TRUE(wartosci.value(QStringLiteral("WindowsWersja")).startsWith(QStringLiteral("Testowy Linux 1.0")));
    EXPECT_TRUE(wartosci.value(QStringLiteral("WindowsWersjaWMI")).startsWith(QStringLiteral("Testowy Linux 1.0")));
    // The file gives kB, so 2097152 * 1024 = 2147483648 bytes. That is one more than a 32-bit int
    // can hold, hence the qint64 before the multiplication.
    EXPECT_EQ(wartosci.value(QStringLiteral("RAMwolne")), SizeText(1, QLatin1Char(' '), qint64(2097152) * 1024));
    // Memory in use comes from VmRSS, 102400 kB, and not from the larger VmSize of 400000 kB in
    // the same file.
    EXPECT_EQ(wartosci.value(QStringLiteral("RAMużyte")), SizeText(1, QLatin1Char(' '), qint64(102400) * 1024));
    EXPECT_EQ(wartosci.value(QStringLiteral("Edge")), QStringLiteral("6.4.2"));
    EXPECT_EQ(wartosci.value(QStringLiteral("EdgeJestNowaWersja")), QStringLiteral("nie"));
    EXPECT_EQ(wartosci.value(QStringLiteral("woxZIP")), QStringLiteral("TAK"));
    EXPECT_EQ(wartosci.value(QStringLiteral("SQLpodłączone")), QStringLiteral("nie"));
    EXPECT_FALSE(lista.join('\n').contains(QStringLiteral("Tajne123")));
    // the log folder holds this run's log: its kind gets a line of files
    bool folderLogow = false;
    for (const QString& l : lista)
        folderLogow = folderLogow || (l.startsWith(QStringLiteral("- folder ")) && l.contains(QStringLiteral("*.log")));
    EXPECT_TRUE(folderLogow) << lista.join('\n').toStdString();

    // a desktop without a battery is named as the identity files name it
    QFile::remove(root + QStringLiteral("/sys/class/power_supply/BAT0/type"));
    // The data have to be filled again before the list is read, since the tree has changed after
    // the first reading. The mains supply is still there, so the missing battery alone decides.
    a->WypelnijDaneTechniczne();
    EXPECT_TRUE(a->DaneTechniczne().contains(QStringLiteral("KomputerRodzaj=stacjonarny")))
        << a->DaneTechniczne().join(QLatin1Char('|')).toStdString();
}

TEST_F(DiagnostykaTest, TheTechnicalTextIsCompactAndNamesWhereTheUserWas)
{
    const QString root = testenv::makeDir(QStringLiteral("system"));
    diagZapiszPlik(root + QStringLiteral("/proc/meminfo"), "MemAvailable:   1048576 kB\n");
    diagZapiszPlik(root + QStringLiteral("/etc/os-release"), "PRETTY_NAME=\"Testowy Linux 1.0\"\n");
    platform::SystemFacts::setFactsRoot(root);
    ClearWmiCache();
    ResetSystemFacts();
    DiagnostykaHooks.WersjaWebView = [] { return QStringLiteral("6.4.2"); };
    TWoxApplication* a = WoxApplication();
    a->SetBiezacyModul(QStringLiteral("Towary"));

    const QStringList linie = a->DaneTechniczneBledu().split(QStringLiteral("\r\n"));
    ASSERT_EQ(linie.size(), 7) << linie.join('\n').toStdString();
    EXPECT_EQ(linie[0], QStringLiteral("program: ") + a->NazwaProgramu() + QStringLiteral(" · ") + a->WersjaProgramu());
    EXPECT_EQ(linie[1], QStringLiteral("ID: ") + InstallationID());
    // Empty parts keep their labels but leave no double space, so the line reads okienko: ·
    // poprzednie: with single spaces. The loop below checks the same rule for all seven lines.
    EXPECT_EQ(linie[2], QStringLiteral("moduł: Towary · okienko: · poprzednie:"));
    EXPECT_EQ(linie[3], QStringLiteral("czas pracy: 0 min. ·"));
    EXPECT_TRUE(linie[4].startsWith(QStringLiteral("system: Testowy Linux 1.0"))) << linie[4].toStdString();
    EXPECT_EQ(linie[5], QStringLiteral("WebView: 6.4.2"));
    EXPECT_TRUE(linie[6].startsWith(QStringLiteral("RAM: ") + SizeText(1, QLatin1Char(' '), qint64(1048576) * 1024)
                                    + QStringLiteral(" wolne z")))
        << linie[6].toStdString();
    for (const QString& l : linie) {
        EXPECT_FALSE(l.contains(QStringLiteral("  "))) << l.toStdString();
        EXPECT_FALSE(l.startsWith(QLatin1Char(' '))) << l.toStdString();
    }

    // a failing part empties the whole text
    DiagnostykaHooks.WersjaWebView = []() -> QString { throw std::runtime_error("x"); };
    // The version hook throws a plain runtime_error, and the call is expected to return an empty
    // text instead of passing the exception on. This matters because the text is made while
    // another error is being reported.
    EXPECT_TRUE(a->DaneTechniczneBledu().isEmpty());
    // The stored copy is emptied as well, so an older text cannot be taken for the data of the
    // current error.
    EXPECT_TRUE(a->OstatnieDaneTechniczne().isEmpty());
}

TEST_F(DiagnostykaTest, ContactBlocks)
{
    // Three lines are expected: a heading, one contact line whose content is not compared, and the
    // hours.
    const QStringList pomoc = WoxApplication()->GetKontaktPomocy().split(QStringLiteral("\r\n"));
    ASSERT_EQ(pomoc.size(), 3);
    EXPECT_EQ(pomoc[0], QStringLiteral("Pomoc techniczna:"));
    EXPECT_EQ(pomoc[2], QStringLiteral("- w dni powszednie od 9 do 16"));
    const QStringList biuro = WoxApplication()->GetKontaktBiura().split(QStringLiteral("\r\n"));
    ASSERT_EQ(biuro.size(), 3);
    EXPECT_EQ(biuro[0], QStringLiteral("Biuro Obsługi Klienta:"));
}

// ---- geolocation window ----

TEST_F(DiagnostykaTest, TheGeolocationWindowOpensTheMakersPageWithItsOwnSettings)
{
    // Registration does two things checked here: it makes the window known by its class name, with
    // a title and a description, and it supplies the technical text through AppHooks.
    ZarejestrujDiagnostyke();
    EXPECT_TRUE(JestOkno(QStringLiteral("TeGeolokalizacja")));
    EXPECT_EQ(NazwaKlasyOkna(QStringLiteral("TeGeolokalizacja")), QStringLiteral("Geolokalizacja"));
    EXPECT_EQ(OpisKlasyOkna(QStringLiteral("TeGeolokalizacja")), QStringLiteral("Geolokalizacja kontrahenta według adresu."));
    // The text is fetched into a variable first, because the call itself renews the stored copy
    // that the next line compares it with.
    const QString techniczne = AppHooks.TechInfoText();
    EXPECT_EQ(techniczne, WoxApplication()->OstatnieDaneTechniczne());

    TeGeolokalizacja okno;
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Geolokalizacja"));
    EXPECT_EQ(okno.WoxLabel1->RawCaption(),
              QStringLiteral("Moduł jest w trybie roboczym. Nie osiągnął jeszcze pełnej funkcjonalności."));
    EXPECT_EQ(okno.WoxLabel1->height(), 24);
    EXPECT_EQ(okno.AdresStrony().scheme(), QStringLiteral("https"));
    EXPECT_EQ(okno.AdresStrony().path(), QStringLiteral("/pakiet/geo"));
    // the test keeps the page from going out to the network
    QUrl dokad;
    // Set before show(), so that the first navigation already meets it. The handler notes the
    // address and cancels, which is enough to check where the window wanted to go.
    okno.edge->OnNavigationStarting = [&](TwoxEdge*, const QUrl& url, bool& anuluj) {
        dokad = url;
        anuluj = true;
    };
    okno.show();
    // Navigation starts asynchronously, so events must be delivered until the handler has run. If
    // it does not run in time, the fatal check stops the test before an empty address is compared.
    ASSERT_TRUE(diagCzekaj([&] { return !dokad.isEmpty(); }));
    EXPECT_EQ(dokad, TeGeolokalizacja::AdresStrony());
    EXPECT_FALSE(okno.edge->Settings.DefaultScriptDialogs);
    EXPECT_FALSE(okno.edge->Settings.HostObjectsAllowed);
    EXPECT_FALSE(okno.edge->Settings.DevTools);
    // Scripts stay on although script dialogs, host objects and developer tools are switched off,
    // so the settings are not simply all disabled.
    EXPECT_TRUE(okno.edge->ScriptEnabled());
    okno.close();
}
