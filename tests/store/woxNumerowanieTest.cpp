// Numbering series: the next number from the stores per prefix and suffix, its settings in
// the registry, a new year counting from 1, and two workstations never taking one number.
#include "RecordFixtures.h"

#include "core/woxReg.h"
#include "core/woxSimpleReg.h"
#include "platform/Clock.h"
#include "store/woxTransakcjaBaz.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <functional>
#include <set>

namespace {

// Drives numbering series against stores of test documents whose numbers consist of a prefix, a
// counter and a suffix with the year. A series proposes one more than the highest counter it knows
// for its own prefix and suffix, and need not scan again while the stores stay unchanged. A
// proposal reserves nothing: while TTestDok::Seria points to a series, a proposed number that was
// taken meanwhile is replaced when the document is added to its store. The last test relies on
// this between two child processes that share files. The clock decides the year, so tests that
// cross a year set it themselves.
class NumerowanieTest : public RecordTest {
protected:
    void TearDown() override
    {
        // Seria is a static pointer to a series that lived in the body of the test and is gone by
        // now. Left set, it would lead the documents of the next test to a destroyed object.
        TTestDok::Seria = nullptr;
        RecordTest::TearDown();
    }
};

// Sets the number before the document is added, so the first record saved already carries it. The
// store holds the document from then on; the returned pointer serves for later edits, and may be
// deleted only after RemoveItem.
TTestDok* dodajDok(TBazaX1& store, const QString& numer)
{
    auto* d = new TTestDok(0, nullptr);
    d->SetNumer(numer);
    store.AddItem(d);
    return d;
}

void ustawDzien(int year, int month, int day) { platform::Clock::setFixed(QDateTime(QDate(year, month, day), QTime(9, 0))); }

TEST_F(NumerowanieTest, NextNumberFollowsTheHighestOfTheSamePrefixAndSuffix)
{
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    // Only 1 and 7 count for the series. FK/9 has another prefix, FV/12 another year, FV/x no
    // number in the middle, and PFV/20 contains the prefix without starting with it. The highest
    // is 7, so the next is 8.
    for (const char* n : {"FV/1/2026", "FV/7/2026", "FK/9/2026", "FV/12/2025", "FV/x/2026", "PFV/20/2026"})
        dodajDok(*store, QString::fromLatin1(n));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    EXPECT_EQ(fv.Sufiks(), QStringLiteral("/2026"));
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/8/2026"));
    // This is the highest number found, not the one just proposed.
    EXPECT_EQ(fv.NumerWlasciwy(), 7);
    // The digit count is a width filled with zeros on the left, so 8 becomes 008; 0 means no
    // filling.
    fv.SetIloscCyfr(3);
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/008/2026"));
    fv.SetIloscCyfr(0);

    TwoxTempList temp;
    QVector<qint32> numbers;
    qint32 max = 0;
    // The result is how many numbers matched, while the highest and the numbers themselves come
    // back through max and numbers. Both start empty here, so what they hold afterwards is from
    // this one call.
    EXPECT_EQ(TNumerowanie::ZbierzNumery(store.get(), &temp, QStringLiteral("FV/"), max, numbers, QStringLiteral("/2026")), 2);
    EXPECT_EQ(max, 7);
    EXPECT_EQ(numbers, (QVector<qint32>{1, 7}));
    temp.Oproznij();
}

TEST_F(NumerowanieTest, TheScanOfTheStoresRunsUnderTheHourglass)
{
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    dodajDok(*store, QStringLiteral("FV/4/2026"));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    // Created after the document and the series, so it records only the hourglass changes caused
    // by the question that follows: once on, once off.
    KlepsydraProba proba;
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/5/2026"));
    EXPECT_EQ(proba.seen, (QList<bool>{true, false}));
    proba.seen.clear();
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/5/2026"));
    EXPECT_TRUE(proba.seen.isEmpty()) << "no scan without a change of the stores";
}

TEST_F(NumerowanieTest, NoRescanWithoutAStoreChangeAndNoDropAfterADelete)
{
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    dodajDok(*store, QStringLiteral("FV/1/2026"));
    TTestDok* last = dodajDok(*store, QStringLiteral("FV/7/2026"));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/8/2026"));
    // An object changed in memory only: the file did not change, so no scan.
    last->BezZapisu = true;
    // Were the stores scanned now, the answer would be 51. It stays 8 because BezZapisu was set
    // before the change, so nothing reached the file.
    last->SetNumer(QStringLiteral("FV/50/2026"));
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/8/2026"));
    last->BezZapisu = false;
    last->SetNumer(QStringLiteral("FV/7/2026"));

    last->Quiet = true;
    store->RemoveItem(last);
    delete last;
    // The highest number left in the store is 1, yet the answer stays 8: the 7 was in use once and
    // is not given out again.
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/8/2026"));
}

TEST_F(NumerowanieTest, ANewYearStartsAtOne)
{
    ustawDzien(2026, 12, 31);
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    dodajDok(*store, QStringLiteral("FV/813/2026"));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/814/2026"));
    // The same series is asked again after the clock moves. It must work out its suffix at each
    // question and not keep the one from its construction, or January would go on with
    // FV/815/2026.
    ustawDzien(2027, 1, 2);
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/1/2027"));
    dodajDok(*store, QStringLiteral("FV/1/2027"));
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/2/2027"));
}

TEST_F(NumerowanieTest, SettingsAreWrittenAndReadUnderTheIdentity)
{
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    const QString key = QStringLiteral("Software\\WOX\\Tożsamości\\") + StoreServices().NazwaTozsamosci() +
                        QStringLiteral("\\Numerowanie\\PA");
    {
        TNumerowanie pa(QStringLiteral("Paragony"), QStringLiteral("PA"), QStringLiteral("PA/"), {store.get()}, false, QString());
        // The quoted part of a pattern is taken literally and yyyy becomes the year, so this
        // pattern gives the suffix /2026 stored beside it.
        EXPECT_EQ(pa.WzorzecSufiksu(), QStringLiteral("\"/\"yyyy"));
        EXPECT_EQ(pa.IloscCyfr(), 0);
        // Nothing has been saved explicitly yet: constructing a series that has no settings is
        // enough to write its defaults to the registry.
        TwoxReg reg(key);
        EXPECT_EQ(reg.GetString(QStringLiteral("WzorzecSufiksu")), QStringLiteral("\"/\"yyyy"));
        EXPECT_EQ(reg.GetString(QStringLiteral("Sufiks")), QStringLiteral("/2026"));
        EXPECT_EQ(reg.GetString(QStringLiteral("Nazwa")), QStringLiteral("Paragony"));
        EXPECT_TRUE(reg.ValueExists(QStringLiteral("Baza")));
        // The prefix is a pattern as well. Its quoted letters lose their quotes, so "PAR"/ is used
        // as PAR/.
        pa.SetPrefiks(QStringLiteral("\"PAR\"/"));
        pa.SetIloscCyfr(4);
        pa.SetTypCeny(4);
        pa.ZapiszUstawienia();
        EXPECT_EQ(pa.Prefiks(), QStringLiteral("PAR/"));
        EXPECT_EQ(pa.NazwaTypuCeny(), QStringLiteral("cena brutto"));
    }
    // The first series is gone, so these values can come only from the registry. The constructor
    // is again given PA/, and the saved PAR/ must win over it.
    TNumerowanie again(QStringLiteral("Paragony"), QStringLiteral("PA"), QStringLiteral("PA/"), {store.get()}, false, QString());
    EXPECT_EQ(again.Prefiks(), QStringLiteral("PAR/"));
    EXPECT_EQ(again.IloscCyfr(), 4);
    EXPECT_EQ(again.TypCeny(), 4);
    // The store is empty, so the counter is 1, filled to the four digits saved above.
    EXPECT_EQ(again.GetKolejnyNumer(), QStringLiteral("PAR/0001/2026"));
    EXPECT_EQ(TNumerowanie::NazwaTypuCenyDla(9), QStringLiteral("automatycznie"));
}

TEST_F(NumerowanieTest, SeparatorCheck)
{
    // The counter must be set apart from whatever stands on either side of it. With FV/ and a bare
    // yyyy, number 1 would read FV/12026, which cannot be told from number 12026. An empty prefix
    // or suffix needs no separator, because nothing touches the counter there.
    struct Case {
        const char* prefix;
        const char* pattern;
        bool ok;
    } cases[] = {{"FV", "\"/\"yyyy", false}, {"FV/", "\"/\"yyyy", true}, {"", "", true}, {"FV/", "yyyy", false}, {"FV/", "", true}};
    for (const Case& c : cases)
        EXPECT_EQ(TNumerowanie::SeparatorOK(QString::fromLatin1(c.prefix), QString::fromLatin1(c.pattern)), c.ok)
            << c.prefix << " " << c.pattern;
}

TEST_F(NumerowanieTest, ANumberTakenMeanwhileIsReplacedWhenSaving)
{
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    dodajDok(*store, QStringLiteral("FV/1/2026"));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    TTestDok::Seria = &fv;
    auto* a = new TTestDok(0, nullptr);
    auto* b = new TTestDok(0, nullptr);
    // Both documents ask before either is saved, and asking reserves nothing, so both get 2. The
    // clash is settled at AddItem: the first keeps 2 and the second moves to 3.
    a->SetNumer(a->GetKolejnyNumer());
    b->SetNumer(b->GetKolejnyNumer());
    EXPECT_EQ(a->Numer(), QStringLiteral("FV/2/2026"));
    EXPECT_EQ(b->Numer(), QStringLiteral("FV/2/2026"));
    store->AddItem(a);
    store->AddItem(b);
    EXPECT_EQ(b->Numer(), QStringLiteral("FV/3/2026"));
    // A second store reads the file, which shows that the replaced number was written and not only
    // changed in the object.
    auto again = NewStore(QStringLiteral("FakturyX3.wox"));
    again->Count();
    EXPECT_EQ(dynamic_cast<TTestDok*>(again->ZnajdzWgGUID(b->sGUID()))->Numer(), QStringLiteral("FV/3/2026"));

    // A number typed by hand is the user's own, duplicate or not.
    auto* c = new TTestDok(0, nullptr);
    // FV/3/2026 already belongs to b, so this is a true duplicate. What sets the document apart
    // from a and b is that its number did not come from its own GetKolejnyNumer, and so it is left
    // alone.
    c->SetNumer(QStringLiteral("FV/3/2026"));
    store->AddItem(c);
    EXPECT_EQ(c->Numer(), QStringLiteral("FV/3/2026"));
}

// The series answers after every save from what the store holds then: each step changes the
// store as the user does (a document added, a number edited and saved, a document deleted,
// documents of another series) and both series of the store are asked after it.
TEST_F(NumerowanieTest, EverySaveEditAndDeleteIsSeenByTheNextNumber)
{
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    TTestDok* pierwszy = dodajDok(*store, QStringLiteral("FV/1/2026"));
    TTestDok* drugi = dodajDok(*store, QStringLiteral("FV/2/2026"));
    dodajDok(*store, QStringLiteral("FV/3/2026"));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    TNumerowanie fk(QStringLiteral("Faktury kosztowe"), QStringLiteral("FK"), QStringLiteral("FK/"), {store.get()}, true, QString());
    ASSERT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/4/2026"));
    ASSERT_EQ(fk.GetKolejnyNumer(), QStringLiteral("FK/1/2026"));
    // The change is made between Lock and Unlock, and the edited number is to be stored by the
    // time Unlock returns, because both series are asked right after the step.
    const auto numer = [](TTestDok* d, const char* n) {
        d->Lock();
        d->SetNumer(QString::fromLatin1(n));
        d->Unlock();
    };
    // Declared before the table because the steps capture it by reference: the first step fills it
    // and a later one removes and deletes that same document.
    TTestDok* czwarty = nullptr;
    // The steps build on each other and cannot be reordered: fv and fk are the answers expected
    // after this step and all those before it. After FV/9 is edited back to FV/2, for example, the
    // answer stays 10 through the following steps, until FV/30 lifts it to 31.
    const struct {
        const char* opis;
        std::function<void()> krok;
        const char* fv;
        const char* fk;
    } kroki[] = {
        {"a document added with the next number", [&] { czwarty = dodajDok(*store, QStringLiteral("FV/4/2026")); }, "FV/5/2026", "FK/1/2026"},
        {"another added at once after it", [&] { dodajDok(*store, QStringLiteral("FV/5/2026")); }, "FV/6/2026", "FK/1/2026"},
        {"a stored number edited upwards and saved", [&] { numer(drugi, "FV/9/2026"); }, "FV/10/2026", "FK/1/2026"},
        {"edited back: a number handed out is not handed out again", [&] { numer(drugi, "FV/2/2026"); }, "FV/10/2026", "FK/1/2026"},
        {"a document of the other series", [&] { dodajDok(*store, QStringLiteral("FK/7/2026")); }, "FV/10/2026", "FK/8/2026"},
        {"a number moved from one series to the other", [&] { numer(pierwszy, "FK/12/2026"); }, "FV/10/2026", "FK/13/2026"},
        {"last year's number and a number without the suffix count for no series",
         [&] {
             // The first has the right prefix but last year's suffix, the second no suffix at all.
             // Counted by mistake, either would push the answer past 40.
             dodajDok(*store, QStringLiteral("FV/40/2025"));
             dodajDok(*store, QStringLiteral("FV/41"));
         },
         "FV/10/2026", "FK/13/2026"},
        {"a document deleted", [&] {
             // FV/4/2026 lies below the highest number already seen, so removing it must change
             // neither series.
             czwarty->Quiet = true;
             store->RemoveItem(czwarty);
             delete czwarty;
         }, "FV/10/2026", "FK/13/2026"},
        {"a number past the highest, typed by hand", [&] { dodajDok(*store, QStringLiteral("FV/30/2026")); }, "FV/31/2026", "FK/13/2026"},
    };
    for (const auto& k : kroki) {
        k.krok();
        EXPECT_EQ(fv.GetKolejnyNumer(), QString::fromLatin1(k.fv)) << k.opis;
        EXPECT_EQ(fk.GetKolejnyNumer(), QString::fromLatin1(k.fk)) << k.opis;
    }
    // the same store read again from its file gives a new series the same answers
    store->Zamknij();
    // This series is created after the store was closed, so it has no memory of earlier answers
    // and must find 30 in the file. The older fk is asked as well, to show that it gets through
    // the closing of its store.
    TNumerowanie fvPonownie(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    EXPECT_EQ(fvPonownie.GetKolejnyNumer(), QStringLiteral("FV/31/2026"));
    EXPECT_EQ(fk.GetKolejnyNumer(), QStringLiteral("FK/13/2026"));
}

// A document added in a unit of writes that is undone leaves the store again: its number was
// never stored, and the next document takes it.
TEST_F(NumerowanieTest, TheNumberOfAnUndoneSaveIsTheNextOneAgain)
{
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    dodajDok(*store, QStringLiteral("FV/1/2026"));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    // Asked before the unit of writes begins, so the series already has a result that the undone
    // document could spoil.
    ASSERT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/2/2026"));
    TTestDok* cofniety = nullptr;
    {
        TTransakcjaBaz zapis;
        cofniety = new TTestDok(0, nullptr);
        cofniety->SetNumer(QStringLiteral("FV/2/2026"));
        ASSERT_TRUE(store->DodajZapisany(cofniety));
        // left without Zatwierdz: undone
    }
    // The pointer is used only to look the document up and is not followed, since the undoing may
    // have ended the object's life. A negative index means that the store no longer holds it.
    EXPECT_LT(store->IndexOf(cofniety), 0);
    // Unlike a deleted document, an undone one gives its number back: it was not stored for good,
    // so keeping 2 out of use would leave a gap.
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/2/2026"));
    TTestDok* drugi = dodajDok(*store, QStringLiteral("FV/2/2026"));
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/3/2026"));
    // an edit of a stored number undone: the store holds the number from before again
    {
        TTransakcjaBaz zapis;
        drugi->Lock();
        drugi->SetNumer(QStringLiteral("FV/9/2026"));
        drugi->Unlock();
    }
    // Had the undone 9 been counted, the answer would be 10. An edit that was really saved and
    // then edited back does keep the higher number, so the two cases must not be treated alike.
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/3/2026"));
    dodajDok(*store, QStringLiteral("FV/3/2026"));
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/4/2026"));
}

// Each year's numbers are counted while another year is asked for: back in the old year the
// series goes on from a document added meanwhile.
TEST_F(NumerowanieTest, EachYearCountsItsOwnDocumentsWhateverYearIsAsked)
{
    ustawDzien(2026, 12, 31);
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    dodajDok(*store, QStringLiteral("FV/813/2026"));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/814/2026"));
    ustawDzien(2027, 1, 2);
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/1/2027"));
    dodajDok(*store, QStringLiteral("FV/1/2027"));
    // an invoice of December written in January, numbered by hand
    dodajDok(*store, QStringLiteral("FV/814/2026"));
    // The December invoice added just before has the suffix /2026 and must not touch the count of
    // 2027, which stands at 1.
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/2/2027"));
    ustawDzien(2026, 12, 31);
    // The 814 arrived while the series was working in 2027, yet it counts here. A series that
    // noted only changes for the year in use would propose 814 a second time.
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/815/2026"));
    ustawDzien(2027, 1, 3);
    // Going back to 2026 must not have lost or changed the count of 2027.
    EXPECT_EQ(fv.GetKolejnyNumer(), QStringLiteral("FV/2/2027"));
}

// The check of a number when its document is saved sees the documents saved just before it.
TEST_F(NumerowanieTest, ANumberSavedJustBeforeIsTakenForTheNextDocument)
{
    auto store = NewStore(QStringLiteral("FakturyX3.wox"));
    dodajDok(*store, QStringLiteral("FV/1/2026"));
    TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
    TTestDok::Seria = &fv;
    for (int i = 2; i <= 5; ++i) {
        auto* a = new TTestDok(0, nullptr);
        auto* b = new TTestDok(0, nullptr);
        // both given the same number before either is saved: the second save moves on
        a->SetNumer(a->GetKolejnyNumer());
        b->SetNumer(b->GetKolejnyNumer());
        store->AddItem(a);
        store->AddItem(b);
        // Every round uses two numbers: i = 2 gives 2 and 3, and i = 5 gives 8 and 9. Each b was
        // handed the number of its a, so its save has to see the record stored one line earlier.
        EXPECT_EQ(a->Numer(), QStringLiteral("FV/%1/2026").arg(2 * i - 2));
        EXPECT_EQ(b->Numer(), QStringLiteral("FV/%1/2026").arg(2 * i - 1));
    }
}

// Waits for a file the other workstation makes.
bool czekajNaPlikNumeracji(const QString& path)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        // After 30 seconds the wait is given up, so a partner that has died makes this process
        // fail instead of hanging.
        if (t.elapsed() > 30000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// args: base folder, rounds, numbers per round, own index (0 or 1). Each round is a new
// identity, so both workstations meet a series with no settings yet: they read its settings
// while the other may be writing them, then both issue numbers, each saved at once.
WOX_TEST_CHILD(numerowanie_wystawia)
{
    const QString base = args.value(0);
    const int rounds = args.value(1).toInt();
    const int count = args.value(2).toInt();
    const QString own = args.value(3);
    const QString other = own == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    PrepareRecordClasses();
    // The child is a process of its own and does not inherit the clock set in the parent. Both
    // children need the same year, and the parent looks for numbers ending in /2026.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    int wrong = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString folder = base + QStringLiteral("r%1/").arg(round);
        const QString identity = QStringLiteral("wspolna%1").arg(round);
        // Folder and identity are switched before the store and the series of the round are
        // created, since both depend on them. The lambdas hold copies, so they stay valid after
        // the round's variables are gone.
        StoreServices().FolderTozsamosci = [folder] { return folder; };
        StoreServices().NazwaTozsamosci = [identity] { return identity; };
        auto store = OpenStore(QStringLiteral("FakturyX3.wox"));
        // Both start each round together, so that they race for the settings and the numbers.
        WriteFileBytes(base + QStringLiteral("runda%1-%2").arg(round).arg(own), "1");
        // The own file is written before waiting for the other one. In the reverse order both
        // processes would wait for each other until the time ran out.
        if (!czekajNaPlikNumeracji(base + QStringLiteral("runda%1-%2").arg(round).arg(other)))
            return 4;
        TNumerowanie fv(QStringLiteral("Faktury VAT"), QStringLiteral("FV"), QStringLiteral("FV/"), {store.get()}, true, QString());
        // Settings read while the other process is still writing them would show here as a wrong
        // prefix or pattern. The fault is only counted, and the rounds go on, because leaving now
        // would keep the partner waiting at its next round.
        if (fv.Prefiks() != QLatin1String("FV/") || fv.WzorzecSufiksu() != QLatin1String("\"/\"yyyy")) {
            ++wrong;
            std::fprintf(stderr, "runda %d: prefiks \"%s\", wzorzec \"%s\"\n", round, qPrintable(fv.Prefiks()),
                         qPrintable(fv.WzorzecSufiksu()));
        }
        TTestDok::Seria = &fv;
        for (int i = 0; i < count; ++i) {
            auto* d = new TTestDok(0, nullptr);
            d->SetNumer(d->GetKolejnyNumer());
            // Between the question and this save the other process may have stored the same
            // number. The save then has to replace it, which is why Seria is set for the whole
            // loop.
            store->AddItem(d);
        }
        // The series ends with this round, so the static pointer is cleared before fv goes out of
        // scope.
        TTestDok::Seria = nullptr;
        store->FreeAll();
    }
    if (!ShownTexts().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(ShownTexts()));
    if (wrong > 0)
        return 5;
    // The exit code tells the parent what happened: 0 is success, 3 a message shown, 4 a partner
    // that did not turn up and 5 wrong settings. Wrong settings are tested first, so 5 hides a 3;
    // the texts go to stderr in either case.
    return ShownTexts().isEmpty() ? 0 : 3;
}

// Each round both workstations open a series whose settings do not exist yet and issue
// numbers at once: they must agree on the settings and never share a number.
TEST_F(NumerowanieTest, TwoWorkstationsNeverShareANumber)
{
    // The environment variable changes the number of rounds for a longer or shorter run. A value
    // that is not a number reads as 0, and then the children do nothing and the loops below check
    // nothing.
    const int rounds = qEnvironmentVariableIsSet("WOX_NUMEROWANIE_RUNDY") ? qEnvironmentVariableIntValue("WOX_NUMEROWANIE_RUNDY") : 50;
    const int perProcess = 3;
    // The folders are made before either child starts, because the children write into them
    // without creating them.
    for (int round = 0; round < rounds; ++round)
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("r%1").arg(round)));
    QProcess first, second;
    // The order must match what the child reads by position: base folder, rounds, numbers per
    // round, with its own index appended last.
    const QStringList common{folder, QString::number(rounds), QString::number(perProcess)};
    testenv::startChild(first, QStringLiteral("numerowanie_wystawia"), common + QStringList{QStringLiteral("0")});
    testenv::startChild(second, QStringLiteral("numerowanie_wystawia"), common + QStringList{QStringLiteral("1")});
    ASSERT_TRUE(first.waitForFinished(300000));
    ASSERT_TRUE(second.waitForFinished(300000));
    EXPECT_EQ(first.exitCode(), 0) << "settings read half-written, or a message shown";
    EXPECT_EQ(second.exitCode(), 0) << "settings read half-written, or a message shown";

    for (int round = 0; round < rounds; ++round) {
        const QString roundFolder = folder + QStringLiteral("r%1/").arg(round);
        StoreServices().FolderTozsamosci = [roundFolder] { return roundFolder; };
        auto all = NewStore(QStringLiteral("FakturyX3.wox"));
        // Each of the two processes adds three documents, so six are expected. Fewer would mean
        // that one process lost or overwrote a record of the other.
        ASSERT_EQ(all->Count(), 2 * perProcess) << "round " << round;
        // A set keeps equal numbers once, so two documents sharing a number would leave 5 entries
        // instead of 6.
        std::set<QString> numbers;
        for (int i = 0; i < all->ItemCount(); ++i)
            numbers.insert(static_cast<TTestDok*>(all->GetItem(i))->Numer());
        EXPECT_EQ(int(numbers.size()), 2 * perProcess) << "round " << round << ": every document has its own number";
        // Six different numbers that include each of 1 to 6 also prove that there is no gap: a
        // number replaced while saving is not skipped, since the other process has used it.
        for (int n = 1; n <= 2 * perProcess; ++n)
            EXPECT_EQ(numbers.count(QStringLiteral("FV/%1/2026").arg(n)), 1u) << "round " << round << ": " << n;
        all->FreeAll();
    }
}

} // namespace
