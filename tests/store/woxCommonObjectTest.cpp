// A stored record commits itself: one appended version and one row write per change outside a
// lock, one per Lock/Unlock bracket; a failed store write writes no row; last-saved values,
// captions, template fields and cached results.
#include "RecordFixtures.h"

#include "core/woxKwoty.h"
#include "core/woxReg.h"
#include "core/woxStrings.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxPlikX1.h"

#include <QDir>
#include <QFile>

namespace {

// Follows a change from a record's setter to the store file, then to the row write and the
// last-saved values under the store's key. RecordsInFile counts the versions in the file and the
// static TTestDok::ZapisowSQL counts row writes, so a case takes a baseline or resets the counter
// before the step it measures. What was really persisted is read by opening a second store on the
// same file. Message texts collect in StoreBoxes(), which some cases clear first so that a match
// belongs to the step under test.
class CommonObjectTest : public RecordTest {};

// The number is set while the record is still outside a store, so that setter writes nothing. The
// returned pointer stays valid as long as the store holds the record.
TTestDok* addDok(TBazaX1& store, const QString& numer)
{
    auto* d = new TTestDok(0, nullptr);
    d->SetNumer(numer);
    store.AddItem(d);
    return d;
}

TEST_F(CommonObjectTest, EachChangeCommitsAtOnceAndALockCommitsOnce)
{
    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    TTestDok* d = addDok(*store, QStringLiteral("FV/1/2026"));
    // Baseline taken after the add, because adding a record may write to the file by itself.
    const int afterAdd = RecordsInFile(QStringLiteral("Dokumenty.wox"));
    TTestDok::ZapisowSQL = 0;

    const qint32 ver = d->Znacznik_Ver();
    d->SetNumer(QStringLiteral("FV/1/2026"));
    EXPECT_EQ(d->Znacznik_Ver(), ver) << "the same value is no change";
    EXPECT_EQ(RecordsInFile(QStringLiteral("Dokumenty.wox")), afterAdd);
    EXPECT_EQ(TTestDok::ZapisowSQL, 0);

    for (int i = 1; i <= 10; ++i)
        d->SetInteger(5, i);
    EXPECT_EQ(RecordsInFile(QStringLiteral("Dokumenty.wox")), afterAdd + 10);
    EXPECT_EQ(TTestDok::ZapisowSQL, 10);

    // Ten more changes, but one commit: the totals go from 10 to 11 for both file records and
    // rows.
    d->Lock();
    for (int i = 11; i <= 20; ++i)
        d->SetInteger(5, i);
    EXPECT_EQ(RecordsInFile(QStringLiteral("Dokumenty.wox")), afterAdd + 10) << "nothing written inside the lock";
    d->Unlock();
    EXPECT_EQ(RecordsInFile(QStringLiteral("Dokumenty.wox")), afterAdd + 11);
    EXPECT_EQ(TTestDok::ZapisowSQL, 11);
    EXPECT_EQ(d->ChangeCount(), 0);
    // ChangeCount is 0 here, so closing an empty bracket has nothing to commit.
    d->Lock();
    d->Unlock();
    EXPECT_EQ(RecordsInFile(QStringLiteral("Dokumenty.wox")), afterAdd + 11) << "a committed object does not commit again";

    // The file now holds many versions of one record. A fresh store must merge them into one item
    // carrying the latest values, here 20 from the last change in the lock.
    auto again = NewStore(QStringLiteral("Dokumenty.wox"));
    ASSERT_EQ(again->Count(), 1);
    auto* read = dynamic_cast<TTestDok*>(again->GetItem(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetInteger(5), 20);
    EXPECT_EQ(read->Numer(), QStringLiteral("FV/1/2026"));
}

TEST_F(CommonObjectTest, ObjectsOutsideAStoreOrMarkedNoStoreAreNeverWritten)
{
    TTestDok loose(0, nullptr);
    loose.Lock();
    loose.SetNumer(QStringLiteral("X"));
    loose.Unlock();
    EXPECT_EQ(loose.ChangeCount(), 0) << "the commit only resets the counter";
    EXPECT_EQ(TTestDok::ZapisowSQL, 0);

    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    TTestDok* d = addDok(*store, QStringLiteral("A"));
    const int before = RecordsInFile(QStringLiteral("Dokumenty.wox"));
    TTestDok::ZapisowSQL = 0;
    // Set before the change, since a setter outside a lock commits at once. It holds back both the
    // file record and the row.
    d->BezZapisu = true;
    d->SetNumer(QStringLiteral("B"));
    EXPECT_EQ(RecordsInFile(QStringLiteral("Dokumenty.wox")), before);
    EXPECT_EQ(TTestDok::ZapisowSQL, 0);
    EXPECT_FALSE(d->IsInRegisteredStore());
}

TEST_F(CommonObjectTest, AFailingRowWriteDoesNotStopTheStoreWrite)
{
    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    TTestDok* d = addDok(*store, QStringLiteral("A"));
    const int before = RecordsInFile(QStringLiteral("Dokumenty.wox"));
    // Static flag that makes the row write fail. The file record must still be appended, and the
    // user is shown both the failure and its reason.
    TTestDok::SQLZawodzi = true;
    StoreBoxes().clear();
    d->SetNumer(QStringLiteral("B"));
    EXPECT_EQ(RecordsInFile(QStringLiteral("Dokumenty.wox")), before + 1);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("do bazy SQL nie powiodło się.")));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("baza SQL niedostępna")));
}

TEST_F(CommonObjectTest, AFailedStoreWriteWritesNoRowAndKeepsTheChangePending)
{
    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    TTestDok* d = addDok(*store, QStringLiteral("A0"));
    // This commit succeeds and makes "A" the last-saved number, the value that must survive the
    // failed write below.
    d->SetNumer(QStringLiteral("A"));
    const QString path = folder + QStringLiteral("Dokumenty.wox");
    TTestDok::ZapisowSQL = 0;
    StoreBoxes().clear();
    // A folder where the file was: the append cannot open it.
    const QByteArray bytes = ReadFileBytes(path);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    // Commits at once and fails in the store write. That comes before the row and the last-saved
    // values, so neither of them may move on.
    d->SetNumer(QStringLiteral("B"));
    ASSERT_TRUE(QDir().rmdir(path));
    WriteFileBytes(path, bytes);
    EXPECT_EQ(TTestDok::ZapisowSQL, 0) << "no row for a version the store did not take";
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Ostatnia zmiana nie została zapisana!")));
    EXPECT_GT(d->ChangeCount(), 0);
    TwoxReg reg(store->RegKey());
    EXPECT_EQ(reg.GetString(QStringLiteral("Numer")), QStringLiteral("A")) << "last-saved values are not moved on";

    // An empty bracket normally writes nothing, but the failed change left ChangeCount above 0, so
    // Unlock commits it now.
    d->Lock();
    d->Unlock();   // the pending change is committed once the file takes it
    EXPECT_EQ(TTestDok::ZapisowSQL, 1);
    auto again = NewStore(QStringLiteral("Dokumenty.wox"));
    again->Count();
    EXPECT_EQ(dynamic_cast<TTestDok*>(again->GetItem(0))->Numer(), QStringLiteral("B"));
}

TEST_F(CommonObjectTest, LastSavedValuesGoToTheStoresKey)
{
    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    TTestDok* d = addDok(*store, QStringLiteral("A"));
    // The lock turns the four setters into one commit, so the key receives them together.
    d->Lock();
    d->SetNumer(QStringLiteral("FV/3/2026"));
    d->SetTytul(QStringLiteral("Usługi"));
    // Currency counts in ten-thousandths: -5000 units is the -0.5000 expected below.
    d->SetKwota(Currency::fromUnits(-5000));
    d->SetData(QDateTimeToDateTime(QDateTime(QDate(2026, 6, 5), QTime(10, 30))));
    d->Unlock();
    TwoxReg reg(store->RegKey());
    EXPECT_EQ(reg.GetString(QStringLiteral("Numer")), QStringLiteral("FV/3/2026"));
    EXPECT_EQ(reg.GetString(QStringLiteral("Kwota")), QStringLiteral("-0.5000"));
    EXPECT_TRUE(reg.GetString(QStringLiteral("Data")).startsWith(QStringLiteral("2026-06-05T10:30")));
    EXPECT_EQ(reg.GetString(QStringLiteral("Tytuł")), QStringLiteral("Usługi"));
    EXPECT_EQ(reg.GetString(QStringLiteral("Class")), QStringLiteral("TTestDok"));
    EXPECT_EQ(reg.GetString(QStringLiteral("GUID")), d->sGUID());

    // A zero amount and a zero date are stored as empty text. The value must still exist and
    // replace the old -0.5000, or a reader would take the earlier amount for the last one.
    d->Lock();
    d->SetKwota(Currency());
    d->SetData(0);
    d->Unlock();
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Kwota")));
    EXPECT_EQ(reg.GetString(QStringLiteral("Kwota")), QString()) << "empty values are written, not deleted";
    EXPECT_EQ(reg.GetString(QStringLiteral("Data")), QString());
}

TEST_F(CommonObjectTest, ALineInAnInnerListSavesItsDocument)
{
    auto store = NewStore(QStringLiteral("Notatki.wox"));
    auto* doc = new TTestBase(0, nullptr);
    store->AddItem(doc);
    auto* line = NowaPozycjaTowarUsluga(QStringLiteral("Śruba"), QString(), QStringLiteral("szt"), Currency::fromInt(2),
                                        Currency::fromInt(3), Currency::fromInt(23));
    // Counted once the document is stored, so growth after this comes from its inner list.
    const int before = RecordsInFile(QStringLiteral("Notatki.wox"));
    doc->Lista()->AddItem(line);
    line->SetIlosc(Currency::fromInt(4));
    // The growth could come from the add alone; the quantity 4 read back below proves that the
    // later change to the line was saved through its document.
    EXPECT_GT(RecordsInFile(QStringLiteral("Notatki.wox")), before);

    auto again = NewStore(QStringLiteral("Notatki.wox"));

    again->Count();
    auto* read = dynamic_cast<TTestBase*>(again->GetItem(0));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Lista()->ItemCount(), 1);
    auto* readLine = dynamic_cast<TGenTowarUsluga*>(read->Lista()->GetItem(0));
    ASSERT_NE(readLine, nullptr);
    EXPECT_EQ(readLine->Ilosc(), Currency::fromInt(4));
    EXPECT_EQ(readLine->Nazwa(), QStringLiteral("Śruba"));
}

TEST_F(CommonObjectTest, CachedResultsGoStaleWhenAnyGoodsItemChanges)
{
    // Changes to objects of a registered class make cached results stale; changes to other
    // classes, such as the TTestDok below, do not.
    ZarejestrujKlaseUniewazniajacaWyniki(TTestTowar::StaticClass());
    TTestDok invoice(0, nullptr);
    invoice.SetWynikiAktualne(true);
    EXPECT_TRUE(invoice.GetWynikiAktualne());
    TTestDok other(0, nullptr);
    other.SetNumer(QStringLiteral("not goods"));
    EXPECT_TRUE(invoice.GetWynikiAktualne());
    TTestTowar goods(0, nullptr);
    // The goods item has no link to the invoice and is in no store, yet its change is enough:
    // staleness is tracked across objects, not per document.
    goods.SetString(0, QStringLiteral("Śruba"));
    EXPECT_FALSE(invoice.GetWynikiAktualne());
    invoice.SetWynikiAktualne(true);
    EXPECT_TRUE(invoice.GetWynikiAktualne());
}

TEST_F(CommonObjectTest, TemplateFieldsTakeOnlyPlainNames)
{
    TTestDok d(0, nullptr);
    // Only [a] qualifies. Names with a space, colon, hash or dot are skipped, as are the empty and
    // the unfinished bracket, and the second [a] adds no duplicate. The caller owns the returned
    // list.
    std::unique_ptr<TWoxStrings> fields(
        d.PolaSzablonu(QStringLiteral("x [a] y [b c] [If:x] [#] [a] [ok.1] [unfinished [ ] [] z")));
    ASSERT_EQ(fields->Count(), 1);
    EXPECT_EQ(fields->Strings(0), QStringLiteral("a= "));
}

TEST_F(CommonObjectTest, CaptionAndMarkerTextDescribeTheObject)
{
    TTestDok d(0, nullptr);
    d.Lock();
    d.SetNumer(QStringLiteral("FV/1\r\n/2026"));
    d.SetTytul(QStringLiteral("Usługi"));
    d.SetKwota(Currency::fromUnits(1234500));
    d.SetData(QDateTimeToDateTime(QDateTime(QDate(2026, 6, 5), QTime())));
    d.Unlock();
    // The class name loses its leading T, the line break in the number becomes ", ", and the day
    // has no leading zero. 1234500 units is 123.45.
    EXPECT_EQ(d.GetNazwaObiektu(), QStringLiteral("TestDok Usługi FV/1, /2026, 5-06-2026, ") + ZlotyText(false, Currency::fromUnits(1234500)));
    TTestDok empty(0, nullptr);
    // Empty title, number and date drop out together with their separators, but the amount is
    // shown even when it is zero.
    EXPECT_EQ(empty.GetNazwaObiektu(), QStringLiteral("TestDok, ") + ZlotyText(false, Currency()));
    EXPECT_FALSE(d.ZapiszXML(QString()));
}

TEST_F(CommonObjectTest, TheReadAloudTextSaysTheCountOfLinesOnce)
{
    // The counts cover the Polish plural forms: 1 pozycja, 3 pozycje, 5 pozycji, and 22, which
    // takes the form of 2. With no lines the sentence replaces the count.
    const struct {
        int lines;
        QString middle;
    } cases[] = {
        {0, QStringLiteral("dokument jest pusty")},
        {1, QStringLiteral("1 pozycja")},
        {3, QStringLiteral("3 pozycje")},
        {5, QStringLiteral("5 pozycji")},
        {22, QStringLiteral("22 pozycje")},
    };
    for (const auto& c : cases) {
        TTestZamowienie doc(0, nullptr);
        for (int i = 0; i < c.lines; ++i)
            doc.Lista()->AddItem(NowaPozycjaTowarUsluga(QStringLiteral("Śruba"), QString(), QStringLiteral("szt"),
                                                        Currency::fromInt(1), Currency::fromInt(2), Currency::fromInt(23)));
        EXPECT_EQ(doc.GetTekstDoCzytania(), QStringLiteral("TestZamowienie ") + c.middle + QStringLiteral(" \r\n"))
            << c.lines;
    }
}

TEST_F(CommonObjectTest, ANameListHoldsEachRecordsCaptionOrItsOneLineText)
{
    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    TTestDok* a = addDok(*store, QStringLiteral("FV/1/2026"));
    a->SetTytul(QStringLiteral("Usługi"));
    TTestDok* b = addDok(*store, QStringLiteral("FV/2/2026"));
    for (const bool captions : {true, false}) {
        TWoxStrings names;
        // An entry from an earlier fill must be cleared: the count afterwards has to be 2, not 3.
        names.Add(QStringLiteral("left from before"));
        store->WypelnijListeNazw(names, captions);
        ASSERT_EQ(names.Count(), 2) << captions;
        EXPECT_EQ(names.Strings(0), captions ? a->GetNazwaObiektu() : a->GetZnacznikText()) << captions;
        EXPECT_EQ(names.Strings(1), captions ? b->GetNazwaObiektu() : b->GetZnacznikText()) << captions;
        EXPECT_EQ(names.Objects(1), b);
    }
}

TEST_F(CommonObjectTest, ASelectionIsNeverStoredAndADebugRunSaysSo)
{
    TTestDok doc(0, nullptr);
    for (const bool debug : {false, true}) {
        StoreServices().TrybDebug = [debug] { return debug; };
        StoreBoxes().shown.clear();
        TwoxTempList selection;
        // The selection does not own its items, which is why an object on the stack can be put in
        // it.
        selection.AddItem(&doc);
        TwoxX1Stream stream;
        // Saving writes no bytes and loading leaves the selection as it was, whichever way the
        // debug hook answers; the hook decides only whether the two messages appear.
        selection.SaveToStream(stream);
        EXPECT_EQ(stream.Size(), 0) << debug;
        selection.LoadFromStream(stream, QStringLiteral("wybrane"));
        EXPECT_EQ(selection.ItemCount(), 1) << debug;
        EXPECT_EQ(ShownTexts(), debug ? QStringLiteral("StoreList do TwoxTempList - zignorowany.\n---\n"
                                                       "LoadList do TwoxTempList - zignorowany.")
                                      : QString());
    }
}

TEST_F(CommonObjectTest, DeletingWritesOneDeletedVersion)
{
    auto store = NewStore(QStringLiteral("Dokumenty.wox"));
    TTestDok* d = addDok(*store, QStringLiteral("A"));
    const int before = RecordsInFile(QStringLiteral("Dokumenty.wox"));
    d->Quiet = true;
    store->RemoveItem(d);
    // Deletion is appended as one more version, not cut out of the file.
    EXPECT_EQ(RecordsInFile(QStringLiteral("Dokumenty.wox")), before + 1);
    // RemoveItem takes the record out of the store but does not free it, so the test does.
    delete d;
    auto again = NewStore(QStringLiteral("Dokumenty.wox"));
    ASSERT_EQ(again->Count(), 1);
    // A fresh store still lists the record, with its deleted mark set.
    EXPECT_TRUE(again->GetItem(0)->GetUsuniety());
}

} // namespace
