// The outcomes of the JPK_V7 writer's checks in both modes: which situations stop with a
// message, which leave a text in the record, which end quietly, and what a silent generation
// never does (dialogs, questions, replacing a fiscal file).
#include "JpkFixture.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "registers/woxUzytkownik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <functional>

namespace {

// Runs firma() on top of the base set-up and offers a ready month and raw file access. luty() is
// public because the lambdas of the outcome table call it through a JpkTabelaWynikow reference,
// where protected access would not compile.
class JpkWyniki : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        firma();
    }

public:
    // A closed monthly February with one sale, its declaration refreshed.
    TMiesiacVAT* luty()
    {
        TMiesiacVAT* m = miesiac(2026, 2);
        wpis(m, 8, "1000", "230");
        // Closing comes last. An entry added later is missing from the refreshed declaration, and
        // the "amounts differ" rows make their mismatch in just that way.
        zamknij(m);
        return m;
    }
    static void zapisz(const QString& plik, const QByteArray& tresc)
    {
        // The parent folder may not exist yet, as with the month's fiscal file, and opening the
        // file would not create it.
        QDir().mkpath(QFileInfo(plik).absolutePath());
        QFile f(plik);
        // A failed ASSERT leaves only this helper, so the calling test goes on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    static QByteArray czytaj(const QString& plik)
    {
        QFile f(plik);
        // A file that cannot be opened reads as empty, so a comparison with expected text fails
        // instead of passing by chance.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// One situation of the outcome table: its setup gives the call's arguments.
struct Sytuacja {
    // No string here may be null: nazwa goes into a std::string and the other two are tested by
    // their first character.
    const char* nazwa;
    bool silent;
    // The stop's message begins so; empty when the call does not stop.
    const char* stop;
    // The record's TrescBledu begins so; empty when it stays empty.
    const char* bladRekordu;
};

// The arguments a row's setup hands to sprawdz. The defaults ask for a full version 3 draft
// without a file name, so a setup sets the month and whatever else its situation needs.
struct Wywolanie {
    TMiesiacVAT* m = nullptr;
    TWersjaJPK_V7 wersja = jpkv7_v3;
    bool fiskalny = false;
    quint8 rodzaj = rpv7Pelny;
    QString plik;
};

class JpkTabelaWynikow : public JpkWyniki {
protected:
    // Runs one row and holds the result against its expected texts. The arguments come by value
    // because generuj may write a chosen name into plik, and that must not reach the caller.
    void sprawdz(const Sytuacja& s, Wywolanie w)
    {
        SCOPED_TRACE(std::string(s.nazwa) + (s.silent ? " (silent)" : ""));
        TEksport_JPK e;
        // The old text makes the later check for an empty TrescBledu mean something: a call that
        // goes through has to clear it itself.
        e.TrescBledu = QStringLiteral("stary tekst");
        QString blad;
        // Keeps the name as the setup gave it, for the last check, since the call may change
        // w.plik.
        const QString przed = w.plik;
        const bool ok = generuj(w.m, w.wersja, w.fiskalny, w.rodzaj, w.plik, s.silent, e, &blad);
        // No row of the table produces a file, not even those where the call returns true. True
        // means only that nothing stopped it with a message, so the record's flag has to be
        // checked separately.
        EXPECT_FALSE(e.Wygenerowany);
        // An empty stop text turns the expectation round: the call must return true and must not
        // have shown an error.
        if (*s.stop) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(blad.startsWith(QString::fromUtf8(s.stop))) << blad.toStdString();
        } else {
            EXPECT_TRUE(ok) << blad.toStdString();
            for (const auto& r : pokazane())
                EXPECT_NE(r.kind, platform::MessageKind::Error) << r.text.toStdString();
        }
        // After a stop with no record text expected, TrescBledu is left unchecked, since it may
        // still hold the old text.
        if (*s.bladRekordu)
            EXPECT_TRUE(e.TrescBledu.startsWith(QString::fromUtf8(s.bladRekordu))) << e.TrescBledu.toStdString();
        else if (ok)
            EXPECT_TRUE(e.TrescBledu.isEmpty()) << e.TrescBledu.toStdString();
        // The notice question of a fiscal file is the one question silent mode still asks.
        if (s.silent)
            for (const auto& r : pokazane())
                if (!r.text.startsWith(QStringLiteral("Czy zrozumiałeś pouczenie?")))
                    EXPECT_NE(r.kind, platform::MessageKind::Question) << r.text.toStdString();
        // Rows without a name, or whose path does not exist, pass at once. The others must still
        // hold the "stary" that their setup wrote.
        EXPECT_TRUE(przed.isEmpty() || !QFileInfo::exists(przed) || czytaj(przed) == "stary") << "a refused file is untouched";
    }
};

// Each row pairs the expectations with a function that prepares the months and returns the
// arguments. The lambdas capture nothing and get the fixture as a parameter, so a setup runs only
// when the loop reaches its row.
TEST_F(JpkTabelaWynikow, EverySituationInBothModes)
{
    // Arguments made fresh for each row; the months of one row stay as its setup leaves them.
    const std::pair<Sytuacja, std::function<Wywolanie(JpkTabelaWynikow&)>> tabela[] = {
        {{"no version", false, "Nie wskazano wersji pliku JPK!", ""},
         [](JpkTabelaWynikow& t) { Wywolanie w; w.m = t.luty(); w.wersja = jpkv7_; return w; }},
        {{"no version", true, "Nie wskazano wersji pliku JPK!", ""},
         [](JpkTabelaWynikow& t) { Wywolanie w; w.m = t.luty(); w.wersja = jpkv7_; return w; }},
        {{"version 3 before February 2026", true, "JPK_V7M (3) może być generowany za okresy od 2026-02.", ""},
         [](JpkTabelaWynikow& t) { Wywolanie w; w.m = t.miesiac(2026, 1); return w; }},
        {{"amounts differ", false, "Nie możesz wygenerować JPK_V7!", ""},
         [](JpkTabelaWynikow& t) {
             // The declaration was refreshed at 1000 and 230, while the entries now add up to 1010
             // and 232.30.
             Wywolanie w; w.m = t.luty(); t.wpis(w.m, 8, "10", "2.30"); return w; }},
        {{"amounts differ", true, "", "Wygenerowanie JPK_V7 nie było możliwe. Są niezgodności w kwotach: \r\n19, 20, 37, 38, 51"},
         [](JpkTabelaWynikow& t) {
             Wywolanie w; w.m = t.luty(); t.wpis(w.m, 8, "10", "2.30"); return w; }},
        {{"quarter settings mixed", false, "Nie jest możliwe wygenerowanie JPK_V7 za miesiące", ""},
         [](JpkTabelaWynikow& t) {
             // April is quarterly while May and June are monthly, so the quarter mixes both
             // settings.
             t.miesiac(2026, 4, true); t.miesiac(2026, 5, false);
             Wywolanie w; w.m = t.miesiac(2026, 6, false); w.rodzaj = rpv7TylkoEwidencja; return w; }},
        {{"quarter settings mixed", true, "", ""},
         [](JpkTabelaWynikow& t) {
             // The mix is the other way round here: June is quarterly after two monthly months.
             // Silent mode ends without a stop or a text.
             t.miesiac(2026, 4, false); t.miesiac(2026, 5, false);
             Wywolanie w; w.m = t.miesiac(2026, 6, true); w.rodzaj = rpv7TylkoEwidencja; return w; }},
        {{"quarterly declaration in the first month", false,
          "Nie jest możliwe wygenerowanie JPK_V7K kwartalnego za miesiąc", ""},
         [](JpkTabelaWynikow& t) {
             Wywolanie w; w.m = t.miesiac(2026, 4, true); t.miesiac(2026, 5, true); t.miesiac(2026, 6, true);
             // April is the first month of its quarter, and the saved 100 in field 19 gives it a
             // declaration amount that belongs in the last month. All three months are quarterly,
             // so the mixed settings do not come into play.
             w.m->UstawPoleZapisane(19, JpkZl("100")); w.rodzaj = rpv7TylkoEwidencja; return w; }},
        {{"quarterly declaration in the first month", true, "", ""},
         [](JpkTabelaWynikow& t) {
             Wywolanie w; w.m = t.miesiac(2026, 4, true); t.miesiac(2026, 5, true); t.miesiac(2026, 6, true);
             w.m->UstawPoleZapisane(19, JpkZl("100")); return w; }},
        {{"fiscal file of an open month", false, "Nie jest możliwe wygenerowanie fiskalnego pliku JPK_V7!", ""},
         [](JpkTabelaWynikow& t) {
             // The month is not passed to zamknij, but its declaration fields are refreshed, so
             // being open is what stands in the way.
             Wywolanie w; w.m = t.miesiac(2026, 2); w.m->AktualizujPolaJPK(); w.fiskalny = true; return w; }},
        {{"fiscal file of an open month", true, "Nie jest możliwe wygenerowanie fiskalnego pliku JPK_V7!", ""},
         [](JpkTabelaWynikow& t) {
             Wywolanie w; w.m = t.miesiac(2026, 2); w.m->AktualizujPolaJPK(); w.fiskalny = true; return w; }},
        {{"folder cannot exist", false, "Nie można zapisać pliku JPK. System informuje, że żądany folder nie istnieje.", ""},
         [](JpkTabelaWynikow& t) {
             // An ordinary file takes the name "plik", so no folder of that name, and none below
             // it, can be created.
             zapisz(t.folder + QStringLiteral("plik"), "x");
             Wywolanie w; w.m = t.luty(); w.plik = t.folder + QStringLiteral("plik/JPK/brudnopis.xml"); return w; }},
        {{"folder cannot exist", true, "Nie można zapisać pliku JPK. System informuje, że żądany folder nie istnieje.", ""},
         [](JpkTabelaWynikow& t) {
             zapisz(t.folder + QStringLiteral("plik"), "x");
             Wywolanie w; w.m = t.luty(); w.plik = t.folder + QStringLiteral("plik/JPK/brudnopis.xml"); return w; }},
        {{"fiscal file exists", false, "Plik JPK fiskalny o tym numerze został już utworzony!", ""},
         [](JpkTabelaWynikow& t) {
             // The file is written under the month's own fiscal name and also passed as plik,
             // which lets sprawdz confirm that its content survived.
             Wywolanie w; w.m = t.luty(); w.fiskalny = true; zapisz(w.m->PlikFiskalny(), "stary");
             w.plik = w.m->PlikFiskalny(); return w; }},
        {{"fiscal file exists", true, "", "Plik JPK fiskalny o tym numerze został już utworzony!"},
         [](JpkTabelaWynikow& t) {
             Wywolanie w; w.m = t.luty(); w.fiskalny = true; zapisz(w.m->PlikFiskalny(), "stary");
             w.plik = w.m->PlikFiskalny(); return w; }},
        {{"draft exists, the user keeps it", false, "", ""},
         [](JpkTabelaWynikow& t) {
             // No answer is queued with odpowiedzi, and the row expects this to count as a
             // refusal. The notice row below relies on the same.
             Wywolanie w; w.m = t.luty(); w.plik = t.folder + QStringLiteral("brudnopis.xml"); zapisz(w.plik, "stary");
             return w; }},
        {{"notice of a silent fiscal file refused", true, "Nie jest możliwe wygenerowanie JPK_V7 z deklaracją bez akceptacji pouczenia.", ""},
         [](JpkTabelaWynikow& t) { Wywolanie w; w.m = t.luty(); w.fiskalny = true; return w; }},
    };
    for (const auto& [s, przygotuj] : tabela) {
        // The checks go through all messages shown, so those of the previous row must be gone.
        JpkKomunikaty::instance().shown.clear();
        // Zeroes the declaration fields of the whole second quarter, because one row's saved 100
        // in April would otherwise carry over into the next. This has to come before the setup,
        // which may save such an amount itself.
        for (TMiesiacVAT* m : {miesiac(2026, 4), miesiac(2026, 5), miesiac(2026, 6)})
            for (int pole : TMiesiacVAT::PolaDeklaracji())
                m->UstawPoleZapisane(pole, Currency());
        Wywolanie w = przygotuj(*this);
        sprawdz(s, w);
        // Every row starts from the same register: the entries of this row go.
        for (TMiesiacVAT* m : {miesiac(2026, 2)}) {
            // The row may have closed February, so it is opened again before its entries are
            // freed. Without this, each further luty() would add another sale of 1000 to those
            // already there.
            m->Lock();
            m->SetZamkniety(false);
            m->Wpisy()->FreeAll();
            m->Unlock();
        }
        // A fiscal file left behind would make the later notice row end at the "already exists"
        // check. Removing a file that is not there does no harm.
        QFile::remove(miesiac(2026, 2)->PlikFiskalny());
    }
}

TEST_F(JpkWyniki, AnExistingDraftIsReplacedOnlyAfterYesOrSilently)
{
    TMiesiacVAT* m = luty();
    const QString plik = folder + QStringLiteral("Brudnopis żółty.xml");
    for (bool silent : {false, true}) {
        // Written anew in each pass, because the pass before has replaced it.
        zapisz(plik, "stary");
        JpkKomunikaty::instance().shown.clear();
        // One yes is enough: of the two messages expected below, only the first is a question.
        if (!silent)
            odpowiedzi({true});
        QString p = plik;
        TEksport_JPK e;
        ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, p, silent, e));
        EXPECT_TRUE(e.Wygenerowany);
        // Comparing the whole content also shows that nothing of the old text is left in the file.
        EXPECT_EQ(czytaj(plik), e.TrescXML.toUtf8());
        const QStringList t = teksty();
        if (silent) {
            EXPECT_TRUE(t.isEmpty()) << t.join(QLatin1Char('|')).toStdString();
        } else {
            // Stops here on a wrong count, since the next lines index both messages.
            ASSERT_EQ(t.size(), 2);
            EXPECT_EQ(t[0], QStringLiteral("Ten plik już istnieje. Czy chcesz go zastąpić? \r\nZalecamy utworzenie pliku z "
                                           "kolejnym numerem. \r\n") + plik);
            EXPECT_TRUE(t[1].startsWith(QStringLiteral("Plik został zapisany. Możesz go obejrzeć w module JPK. \r\n") + plik));
        }
    }
}

TEST_F(JpkWyniki, ASilentDraftWithoutANameStaysInMemoryAndAsksNothing)
{
    TMiesiacVAT* m = luty();
    bool dialog = false;
    // The hook answers as a cancelled dialog and notes that it was called, so even a harmless
    // request for a name shows up.
    FileDialogHook = [&](const TFileDialogRequest&) -> std::optional<QString> { dialog = true; return std::nullopt; };
    QString plik;
    TEksport_JPK e;
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, plik, true, e));
    EXPECT_TRUE(e.Wygenerowany);
    EXPECT_FALSE(dialog);
    // generuj can return a name through plik, so an empty one shows that none was made up.
    EXPECT_TRUE(plik.isEmpty());
    EXPECT_TRUE(e.Plik.isEmpty());
    EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<K_19>1000</K_19>")));
    EXPECT_TRUE(teksty().isEmpty());
    EXPECT_FALSE(QDir(m->FolderJPK()).exists()) << "no file, no folder";
}

TEST_F(JpkWyniki, ADraftAsksWhereWithAGuidNameAndGoesToTheChosenFolder)
{
    TMiesiacVAT* m = luty();
    TFileDialogRequest pytanie;
    // The hook captures this variable by reference, so assigning it later changes the answer
    // without a new hook. The first choice lies in a folder that does not exist, which makes the
    // call fail after the dialog has been recorded.
    QString wybrany = folder + QStringLiteral("nie ma/tu.xml");
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> { pytanie = r; return wybrany; };
    QString plik;
    TEksport_JPK e;
    QString blad;
    EXPECT_FALSE(generuj(m, jpkv7_v3, false, rpv7KorektaObu, plik, false, e, &blad));
    EXPECT_EQ(pytanie.title, QStringLiteral("Lokalizacja brudnopisu JPK"));
    EXPECT_EQ(pytanie.filter, QStringLiteral("Pliki JPK XML|*.xml|Pliki JPK|*.jpk|Pliki JPK TXT|*.txt"));
    // The proposed name holds the form, the first and last day of the month, a GUID of 36
    // characters in braces and a suffix for each corrected part. Case is ignored, so the GUID may
    // use either.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^JPK_V7M \\(3\\)_20260201_20260228_\\{[0-9A-F-]{36}\\}_korektaEw_korektaDekl\\.xml$"),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(QFileInfo(pytanie.fileName).fileName())
                    .hasMatch())
        << pytanie.fileName.toStdString();
    EXPECT_TRUE(blad.contains(folder + QStringLiteral("nie ma"))) << "the chosen folder is the one tested: " << blad.toStdString();

    wybrany = folder + QStringLiteral("tu.xml");
    // The dialog is asked for when no name is given, and the call before may have left one in
    // plik.
    plik.clear();
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, plik, false, e));
    EXPECT_EQ(plik, wybrany);
    EXPECT_TRUE(QFileInfo::exists(wybrany));
    EXPECT_TRUE(m->ZapisanyPlikJPK().isEmpty()) << "a draft is not recorded in the month";

    FileDialogHook = [&](const TFileDialogRequest&) -> std::optional<QString> { return std::nullopt; };
    plik.clear();
    // The successful call above showed its notice, which must not count against the cancelled one.
    JpkKomunikaty::instance().shown.clear();
    EXPECT_FALSE(generuj(m, jpkv7_v3, false, rpv7Pelny, plik, false, e, &blad));
    EXPECT_TRUE(teksty().isEmpty()) << "cancelling the dialog cancels silently";
}

TEST_F(JpkWyniki, ReplacedCharactersAreReportedInBothModesAndCounted)
{
    TMiesiacVAT* m = miesiac(2026, 2);
    TWpisVAT* w = wpis(m, 8, "1000", "230");
    w->Lock();
    // The expected count is 3: two quotation marks and the CR LF pair, taken as one. The name
    // written has no space at its ends and no double space.
    w->SetNazwaKontrahenta(QStringLiteral("\"Sklep\"\r\nu Józka"));
    w->Unlock();
    zamknij(m);
    // The interactive pass goes first, while z.xml does not exist. In the other order it would
    // find the file and ask about replacing it, which would change the number of messages.
    for (bool silent : {false, true}) {
        JpkKomunikaty::instance().shown.clear();
        QString plik = folder + QStringLiteral("z.xml");
        TEksport_JPK e;
        ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, plik, silent, e));
        EXPECT_EQ(e.ZamienioneZnaki, 3);
        EXPECT_TRUE(e.TrescXML.contains(QStringLiteral("<NazwaKontrahenta>Sklep u Józka</NazwaKontrahenta>")));
        // Silent mode drops the saved-file notice, not the one about changed data.
        ASSERT_EQ(teksty().size(), silent ? 1 : 2) << teksty().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(teksty()[0].startsWith(QStringLiteral("Zamieniłem 3 znaki na bezpieczną spację."))) << teksty()[0].toStdString();
    }
}

// The file is built and saved under the hourglass, and the cursor comes back also after a stop
// while building (the notice refused).
TEST_F(JpkWyniki, TheFileIsBuiltUnderTheHourglass)
{
    const auto dawnaKlepsydra = AppHooks.Hourglass;
    // Each switch of the cursor with the number of messages shown before it.
    QList<QPair<bool, qsizetype>> zdarzenia;
    bool klepsydra = false;
    AppHooks.Hourglass = [&](bool on) {
        klepsydra = on;
        zdarzenia.append({on, pokazane().size()});
    };
    // Puts the old hook back however the test ends, also when an ASSERT returns early. It is
    // declared after the variables the hook refers to, so it is destroyed before them.
    struct Przywroc {
        std::function<void(bool)> k;
        ~Przywroc() { AppHooks.Hourglass = k; }
    } przywroc{dawnaKlepsydra};
    // Whether the hourglass showed while the message of that text was up.
    auto podKlepsydra = [&](const QString& poczatek) {
        for (qsizetype k = 0; k < pokazane().size(); ++k)
            if (pokazane()[k].text.startsWith(poczatek)) {
                bool stan = false;
                // The last switch made before message k decides. With on recorded at 0 messages
                // and off at 1, message 0 was under the hourglass and message 1 was not.
                for (const auto& [on, ile] : zdarzenia)
                    if (ile <= k)
                        stan = on;
                return stan;
            }
        // Marks the test as failed but lets it go on, so a missing message is not taken for a
        // cursor that was off.
        ADD_FAILURE() << "no message " << poczatek.toStdString();
        return false;
    };
    TMiesiacVAT* m = luty();

    JpkKomunikaty::instance().shown.clear();
    QString plik = folder + QStringLiteral("brudnopis.xml");
    TEksport_JPK e;
    ASSERT_TRUE(generuj(m, jpkv7_v3, false, rpv7Pelny, plik, false, e));
    EXPECT_TRUE(podKlepsydra(QStringLiteral("Plik został zapisany.")));
    EXPECT_FALSE(klepsydra);

    JpkKomunikaty::instance().shown.clear();
    // The counts stored with the switches are positions in the message list, so they mean nothing
    // once that list is emptied.
    zdarzenia.clear();
    odpowiedzi({false});
    QString blad;
    // The assignment empties plik within the call, so the fiscal file does not get the draft's
    // name.
    EXPECT_FALSE(generuj(m, jpkv7_v3, true, rpv7Pelny, plik = QString(), false, e, &blad));
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie jest możliwe wygenerowanie JPK_V7 z deklaracją"))) << blad.toStdString();
    EXPECT_TRUE(podKlepsydra(QStringLiteral("Czy zrozumiałeś pouczenie?")));
    EXPECT_FALSE(klepsydra);
}

} // namespace
