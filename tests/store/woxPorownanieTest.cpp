// Two versions of a record compared value by value and list by list, the synchronisation
// report of a record without a store, and the export files in the identity's JSON and RAW
// folders.
#include "CommonFixtures.h"

#include "core/woxKwoty.h"
#include "core/woxDaty.h"
#include "core/woxFileInfo.h"
#include "core/woxIni.h"
#include "store/WoxList.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Another version of an object: the record the stream writes, read back.
template <class T> std::unique_ptr<T> wersja(T& obj)
{
    // The round trip through the stream gives a second object with the same values, so a test can
    // change either one without touching the other. It returns null when the record read back is
    // not a T.
    TwoxStream s;
    s.WriteObject(&obj, true, 13);
    // Writing leaves the position behind the record, so reading has to start again from the
    // beginning.
    s.Seek(0);
    std::unique_ptr<T_WoxBaseObject> read = s.ReadObject(nullptr);
    auto* typed = dynamic_cast<T*>(read.get());
    if (!typed)
        return nullptr;
    // Ownership passes on only after the cast has succeeded. On the failure path above, read still
    // holds the object and frees it.
    read.release();
    return std::unique_ptr<T>(typed);
}

// Fixture with one record that belongs to no store and has exactly four of the compared values
// filled in: Numer, Tytul, Kwota and Data. The counts expected in the tests rest on that four, so
// filling another value here changes them.
class PorownanieTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // The expected lines contain formatted text such as "12,50" and "5-06-2026", so the format
        // is fixed here instead of coming from the machine's locale.
        SetFormatSettings(TFormatSettings::Polish());
        dok = std::make_unique<TTestDok>();
        dok->Quiet = true;
        dok->SetNumer(QStringLiteral("FV/7/2026"));
        dok->SetTytul(QStringLiteral("A"));
        // Currency units are ten-thousandths: 125000 / 10000 = 12.50.
        dok->SetKwota(Currency::fromUnits(125000));
        dok->SetData(EncodeDateTime(2026, 6, 5));
    }
    std::unique_ptr<TTestDok> dok;
};

// The read-write values of TTestDok the comparison reads: WprowadzonyDoObrotu, Numer, Tytul,
// Kwota, Data, Pozycji, Opis, Uwagi.
constexpr int comparedValues = 8;

TEST_F(PorownanieTest, AnIdenticalCopyAddsNoLineAndCountsEveryValue)
{
    auto copy = wersja(*dok);
    ASSERT_TRUE(copy);
    TPorownanieWersji w;
    dok->PorownajZ(copy.get(), w, QString(), 0);
    EXPECT_TRUE(w.Porownano);
    EXPECT_EQ(w.Opis, QString());
    EXPECT_EQ(w.Zgodne, comparedValues);
    EXPECT_EQ(w.Dodane + w.Zmienione + w.Usuniete, 0);

    // Read-only values join with flag 1; identity and version values never do.
    TPorownanieWersji all;
    dok->PorownajZ(nullptr, all, QString(), 1);
    // With nothing to compare against, each value lands in either Zgodne or Dodane, so a sum above
    // 8 shows that flag 1 brought further values in.
    EXPECT_GT(all.Zgodne + all.Dodane, comparedValues);
    for (const char* never : {"sGUID", "Znacznik_Ver", "Znacznik_Stamp", "Nowy", "CurItem"})
        EXPECT_FALSE(all.Opis.contains(QString::fromLatin1(never))) << never;
}

TEST_F(PorownanieTest, WithoutAnotherVersionEveryValueIsAdded)
{
    TPorownanieWersji w;
    dok->PorownajZ(nullptr, w, QString(), 0);
    EXPECT_EQ(w.Dodane, 4);
    EXPECT_EQ(w.Zgodne, comparedValues - 4) << "empty values count as equal";
    // Each line is name, tab, sign, tab, value. CRLF stands between lines only, not after the
    // last. A date at midnight is written without a time and without a leading zero in the day.
    EXPECT_EQ(w.Opis, QStringLiteral("Numer\t+\tFV/7/2026\r\nTytul\t+\tA\r\nKwota\t+\t12,50\r\nData\t+\t5-06-2026"));

    // Counts add up over several comparisons into one record.
    dok->PorownajZ(nullptr, w, QStringLiteral(">"), 0);
    // The second call reuses w, so its 4 added values join the first 4. The prefix passed in goes
    // before the name on each of its lines.
    EXPECT_EQ(w.Dodane, 8);
    EXPECT_TRUE(w.Opis.endsWith(QStringLiteral("\r\n>Data\t+\t5-06-2026")));
}

TEST_F(PorownanieTest, ChangedAddedAndRemovedValues)
{
    auto other = wersja(*dok);
    ASSERT_TRUE(other);
    other->Quiet = true;
    const QString longText = QStringLiteral("pierwszy wiersz\r\n") + QString(40, QLatin1Char('x')) + QStringLiteral(" ") +
                             QString(60, QLatin1Char('y'));
    // Each case makes the two copies differ in exactly one value. An empty theirs leaves the other
    // copy as it was, and an empty line skips the exact text check. In the date case 0.4375 of a
    // day is 10.5 hours, hence 10:30.
    struct Case {
        const char* name;
        std::function<void(TTestDok&)> mine, theirs;
        QString line;
        int dodane, zmienione, usuniete;
    } cases[] = {
        {"text A to B", [](TTestDok& d) { d.SetTytul(QStringLiteral("B")); }, {}, QStringLiteral("Tytul\t×\tB"), 0, 1, 0},
        {"flag set here", [](TTestDok& d) { d.SetPublishedObrot(true); }, [](TTestDok& d) { d.SetPublishedObrot(false); },
         QStringLiteral("WprowadzonyDoObrotu\t+\tTAK"), 1, 0, 0},
        {"flag set there", [](TTestDok& d) { d.SetPublishedObrot(false); }, [](TTestDok& d) { d.SetPublishedObrot(true); },
         QStringLiteral("WprowadzonyDoObrotu\t-\tnie"), 0, 0, 1},
        {"amount removed", [](TTestDok& d) { d.SetKwota(Currency()); }, {}, QStringLiteral("Kwota\t-\t0,00"), 0, 0, 1},
        {"date with a time", [](TTestDok& d) { d.SetData(EncodeDateTime(2026, 6, 5) + 0.4375); }, {},
         QStringLiteral("Data\t×\t05-06-2026 10:30"), 0, 1, 0},
        {"integer added", [](TTestDok& d) { d.SetInteger(5, 3); }, {}, QStringLiteral("Pozycji\t+\t3"), 1, 0, 0},
        {"long text shortened on one line", [&](TTestDok& d) { d.SetTytul(longText); }, {}, QString(), 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Both copies are made anew for each case, so an edit from one case can't leak into the
        // next.
        auto mine = wersja(*dok);
        auto theirs = wersja(*dok);
        mine->Quiet = theirs->Quiet = true;
        c.mine(*mine);
        // Calling an empty std::function throws, so cases without a change on the other side are
        // skipped here.
        if (c.theirs)
            c.theirs(*theirs);
        TPorownanieWersji w;
        // The report is written from the side of mine: a value it has and theirs lacks is added,
        // the reverse is removed. The text shown is the value in mine, which is why a removed
        // amount reads 0,00.
        mine->PorownajZ(theirs.get(), w, QString(), 0);
        if (!c.line.isEmpty())
            EXPECT_EQ(w.Opis, c.line) << c.name;
        EXPECT_EQ(w.Dodane, c.dodane) << c.name;
        EXPECT_EQ(w.Zmienione, c.zmienione) << c.name;
        EXPECT_EQ(w.Usuniete, c.usuniete) << c.name;
        // One value differs per case, so 8 - 1 = 7 must still agree.
        EXPECT_EQ(w.Zgodne, comparedValues - 1) << c.name;
        if (QLatin1String(c.name).startsWith(QLatin1String("long"))) {
            // The line break inside the title becomes a comma and a space, which keeps one value
            // on one line of the report.
            EXPECT_TRUE(w.Opis.startsWith(QStringLiteral("Tytul\t×\tpierwszy wiersz, xxx"))) << w.Opis;
            EXPECT_FALSE(w.Opis.contains(QLatin1Char('\n')));
            // The title has 15 + 2 + 40 + 1 + 60 = 118 characters, so it can pass the limit of 99
            // only if it was really cut.
            EXPECT_LE(w.Opis.size(), QStringLiteral("Tytul\t×\t").size() + 99);
        }
    }
}

TEST_F(PorownanieTest, ItemListsAreComparedByGuid)
{
    // The caller owns the returned item; the three made here are deleted by hand at the end of the
    // test.
    auto make = [](const QString& name) {
        auto* p = new TApkaPozycja();
        p->Quiet = true;
        p->SetNazwa(name);
        p->GetGUID();
        return p;
    };
    // A class is registered only if its id is not taken yet, since another test in the same
    // process may have done it already.
    for (const auto& [cls, id] : {std::pair{&TApkaDok::StaticClass(), ApkaDokId}, std::pair{&TApkaPozycja::StaticClass(), ApkaPozycjaId}})
        if (!FindClassById(id))
            ZarejestrujKlase(*cls, id, 0);
    TwoxTempList teraz, przedtem;
    TApkaPozycja* kept = make(QStringLiteral("śruba"));
    TApkaPozycja* added = make(QStringLiteral("nakrętka"));
    TApkaPozycja* removed = make(QStringLiteral("podkładka"));
    // This copy carries the same GUID as kept, so the two count as one item although they are
    // separate objects.
    std::unique_ptr<TApkaPozycja> keptBefore = wersja(*kept);
    teraz.AddItem(kept);
    teraz.AddItem(added);
    przedtem.AddItem(keptBefore.get());
    przedtem.AddItem(removed);
    TApkaDok a, b;
    a.Quiet = b.Quiet = true;
    a.pozycje = &teraz;
    b.pozycje = &przedtem;

    TPorownanieWersji w;
    // śruba is in both lists, nakrętka only in the current one and podkładka only in the earlier
    // one, which gives one added and one removed.
    a.PorownajZ(&b, w, QString(), 2);
    EXPECT_EQ(w.Dodane, 1);
    EXPECT_EQ(w.Usuniete, 1);
    const QStringList lines = w.Opis.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("\t TwoxTempList.lista #1 2 elementy"))) << w.Opis;
    // An item present on both sides is listed with blanks where the others have "nowy" or
    // "usunięty".
    EXPECT_TRUE(lines.contains(QStringLiteral("\t   TApkaPozycja ") + kept->sGUID())) << w.Opis;
    EXPECT_TRUE(lines.contains(QStringLiteral("\t nowy TApkaPozycja ") + added->sGUID())) << w.Opis;
    EXPECT_TRUE(lines.contains(QStringLiteral("\t usunięty TApkaPozycja ") + removed->sGUID())) << w.Opis;

    // Without flag 2 the lists are left alone; flag 4 of the list comparison adds each item's values.
    TPorownanieWersji plain;
    a.PorownajZ(&b, plain, QString(), 0);
    EXPECT_FALSE(plain.Opis.contains(QStringLiteral("lista #1")));
    TPorownanieWersji withValues;
    // nakrętka has no counterpart in the earlier list, so its name is reported as an added value.
    teraz.PorownajListy(QStringLiteral("Pozycje"), &przedtem, 4, withValues);
    EXPECT_TRUE(withValues.Opis.split(QStringLiteral("\r\n")).contains(QStringLiteral("\tNazwa\t+\tnakrętka"))) << withValues.Opis;
    TPorownanieWersji notAList;
    // A null list to compare with must leave the report empty, even though teraz has items.
    teraz.PorownajListy(QStringLiteral("Pozycje"), nullptr, 0, notAList);
    EXPECT_EQ(notAList.Opis, QString());

    // The lists are emptied before their items go, so neither still points at a freed object when
    // it is destroyed. Oproznij must not free the items, as they are deleted just below and by
    // keptBefore.
    teraz.Oproznij();
    przedtem.Oproznij();
    delete kept;
    delete added;
    delete removed;
}

TEST_F(PorownanieTest, SynchronisingARecordWithoutAStoreChangesNothing)
{
    TSynchronizujMnie w;
    // Old text is put in beforehand so that the check on the start of the message fails if the
    // call merely appends to it.
    w.Komunikat = QStringLiteral("stare");
    dok->Synchronizuj(w);
    EXPECT_TRUE(w.BrakBazy);
    EXPECT_FALSE(w.Zmieniony);
    EXPECT_TRUE(w.Komunikat.startsWith(QStringLiteral("Synchronizacja została zakończona. Nie znalazłem bazy danych, do której "
                                                      "należy ten obiekt.")))
        << w.Komunikat;
    EXPECT_TRUE(w.Komunikat.endsWith(QStringLiteral("\r\nNic nie zostało zmienione."))) << "the request is cleared first";
}

// Fixture with a dated record in a store, and with the identity folder pointed at the test's own
// folder, where the exports are expected.
class EksportTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        IdentityHooks.IdentityFolder = [this] { return folder; };
        store = NewStore(QStringLiteral("Dokumenty.wox"));
        dok = new TTestDok();
        dok->SetNumer(QStringLiteral("FV/12/2026"));
        dok->SetData(EncodeDateTime(2026, 6, 5));
        store->AddItem(dok);
    }
    void TearDown() override
    {
        // The store goes first, while the hooks are still set. The folder hook captures this
        // fixture and the JSON writer captures a test's local variable, so both must be cleared
        // before those disappear, also when a test stops early.
        store.reset();
        IdentityHooks.IdentityFolder = nullptr;
        StoreServices().JSONObiektu = nullptr;
        RecordTest::TearDown();
    }
    // Slashes of the number become dashes and the GUID keeps only its letters and digits. The
    // number is spelled out here, so the name fits only while Numer is FV/12/2026.
    QString exportName() const { return QStringLiteral("TestDok-FV-12-2026-") + dok->sGUID().remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]"))) + QStringLiteral(".woz"); }
    std::unique_ptr<TBazaX1> store;
    TTestDok* dok = nullptr;
};

TEST_F(EksportTest, JsonOfAJuneDocumentLandsUnderItsMonth)
{
    // -1 differs from the expected 9, so a writer that is never called shows up as a failure.
    int mode = -1;
    StoreServices().JSONObiektu = [&](TObject& o, int m) -> QString {
        mode = m;
        return QStringLiteral("{\"Numer\": \"") + dynamic_cast<TTestDok&>(o).Numer() + QStringLiteral("\", \"miasto\": \"Łódź\"}");
    };
    const QString expected = folder + QStringLiteral("JSON/2026-06/") + exportName() + QStringLiteral(".json");
    EXPECT_EQ(dok->GetJsonFileName(), expected);
    TwoxFileInfo info;
    dok->GetJsonFileInfo(info);
    EXPECT_EQ(mode, 9);
    EXPECT_TRUE(info.Ok);
    EXPECT_EQ(info.FullName, expected);
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(expected)), QStringLiteral("{\"Numer\": \"FV/12/2026\", \"miasto\": \"Łódź\"}"));
    // Size counts bytes, not characters: Ł, ó and ź take two bytes each in UTF-8.
    EXPECT_EQ(info.Size, QFileInfo(expected).size());

    // Without the JSON writer nothing is written and Info only names the file.
    QFile::remove(expected);
    StoreServices().JSONObiektu = nullptr;
    // info still holds Ok = true from the first call, so this also checks that a failed export
    // resets it.
    dok->GetJsonFileInfo(info);
    EXPECT_FALSE(info.Ok);
    EXPECT_EQ(info.FullName, expected);
    EXPECT_FALSE(QFile::exists(expected));
}

TEST_F(EksportTest, RawRecordAndPayloadFiles)
{
    // The record and payload files share this path and differ only in the ending added to it.
    const QString raw = folder + QStringLiteral("RAW/2026-06/") + exportName();
    TwoxFileInfo info;
    dok->GetWoxFileInfo(info);
    ASSERT_TRUE(info.Ok) << info.FullName << ShownTexts();
    EXPECT_EQ(info.FullName, raw + QStringLiteral(".wox"));
    TwoxStream s(ReadFileBytes(info.FullName));
    std::unique_ptr<T_WoxBaseObject> back = s.ReadObject(nullptr);
    // copy only borrows the object; back keeps ownership and frees it.
    auto* copy = dynamic_cast<TTestDok*>(back.get());
    ASSERT_NE(copy, nullptr) << "the file holds one object record";
    EXPECT_EQ(copy->sGUID(), dok->sGUID());
    EXPECT_EQ(copy->Numer(), QStringLiteral("FV/12/2026"));

    dok->GetBase64FileInfo(info);
    ASSERT_TRUE(info.Ok);
    EXPECT_EQ(info.FullName, raw + QStringLiteral(".base64"));
    EXPECT_EQ(QString::fromLatin1(ReadFileBytes(info.FullName)), dok->GetBase64());

    // A record without a date goes straight into the folder; a number cannot leave it.
    dok->SetData(0);
    dok->SetNumer(QStringLiteral("../../x"));
    const QString undated = dok->GetWoxFileName();
    // absolutePath resolves any ".." and drops the trailing slash, so a number that climbed out of
    // the folder would give a different path here. A date of 0 means no month folder.
    EXPECT_EQ(QFileInfo(undated).absolutePath() + QLatin1Char('/'), folder + QStringLiteral("RAW/"));
}

} // namespace
