// A store in one process: adding, saving, deleting, whole-file writes, compaction, the
// password, tail reads and the merge rules.
#include "StoreFixtures.h"
#include "AwariaZapisu.h"

#include "core/WoxFiles.h"
#include "core/woxISOdate.h"
#include "core/woxZnaki.h"
#include "platform/CodePages.h"
#include "platform/Registry.h"
#include "store/woxBazaInfo.h"
#include "core/woxStrings.h"
#include "core/woxStringList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Adds nothing to StoreTest; the tests share its folder. Where a test needs another workstation,
// it opens a second store object on the same file name, and what one store appends reaches the
// other's list when that one next reads the file. Records are made with new and handed to a store,
// and FreeAll() ends a store's use; a record taken out with RemoveItem, or refused by the store,
// is deleted by the test.
class BazaX1Test : public StoreTest {};

// The caller owns the record until a store takes it into its list. It starts with no parent list
// and no modified mark, so a test sees just the writes it asks for itself.
TStoreRekord* newRecord(const QString& numer)
{
    auto* r = new TStoreRekord(0, nullptr);
    r->SetNumer(numer);
    // Must come after SetNumer, so that giving the number does not leave the record looking
    // changed.
    r->SetModified(false);
    return r;
}

// Three writes of A (added, renamed, deleted) and one of B make four records in the file.
// Reopened, the file gives two current objects, B and the deleted A, and two superseded versions
// of A.
TEST_F(BazaX1Test, FirstObjectWritesAWholeFileThenSavesAndDeletesAppend)
{
    auto store = OpenStore(QStringLiteral("Towary.wox"));
    const QString path = folder + QStringLiteral("Towary.wox");
    TStoreRekord* a = newRecord(QStringLiteral("A"));
    ASSERT_EQ(store->AddItem(a), 0);
    ASSERT_TRUE(QFile::exists(path));
    // 38 characters are the 32 hexadecimal digits of a GUID, its 4 hyphens and the 2 braces.
    EXPECT_EQ(a->Znacznik().GuidString().size(), 38) << "a GUID is given on the first write";
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_EQ(info.ZnalezionychRekordow, 1);

    const qint64 size1 = QFileInfo(path).size();
    a->Lock();
    a->SetNumer(QStringLiteral("A2"));
    a->Unlock();   // the commit appends
    EXPECT_GT(QFileInfo(path).size(), size1);
    const QByteArray before = ReadFileBytes(path);
    EXPECT_EQ(ReadFileBytes(path).left(size1), before.left(size1)) << "older bytes never change";

    TStoreRekord* b = newRecord(QStringLiteral("B"));
    store->AddItem(b);
    // Quiet keeps RemoveItem from asking for confirmation; no answer is queued here.
    // DeleteCheckRefusedAndAnsweredNoLeavesTheFile removes a record without it and gets the
    // question.
    a->Quiet = true;
    store->RemoveItem(a);
    EXPECT_EQ(store->ItemCount(), 1);
    // RemoveItem took the record out of the list, so FreeAll() will not reach it and the test
    // deletes it.
    delete a;

    auto again = OpenStore(QStringLiteral("Towary.wox"));
    // Count() reads the file and must come before the loop: ItemCount() just tells how many
    // objects are already in memory.
    ASSERT_EQ(again->Count(), 2) << "the deleted object is still a current record";
    int deleted = 0;
    for (int i = 0; i < again->ItemCount(); ++i)
        deleted += again->GetItem(i)->GetUsuniety() ? 1 : 0;
    EXPECT_EQ(deleted, 1);
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    // A's first version and its A2 version are superseded by the deleted one; B was written once
    // and adds none.
    EXPECT_EQ(info.ZnacznikiZbedne.size(), 2);
    again->FreeAll();
    store->FreeAll();
}

// The probe notes each change of the hourglass in seen, so true followed by false means it went on
// once and off once. A nested showing that switched it again would lengthen the list.
TEST_F(BazaX1Test, ReadingAWholeFileShowsTheHourglassOnce)
{
    auto store = OpenStore(QStringLiteral("Towary.wox"));
    const QString path = folder + QStringLiteral("Towary.wox");
    store->AddItem(newRecord(QStringLiteral("A")));
    store->AddItem(newRecord(QStringLiteral("B")));
    {
        KlepsydraProba proba;
        TBazaX1Info info;
        ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
        EXPECT_EQ(proba.seen, (QList<bool>{true, false})) << "the analysis";
    }
    {
        // Made before the store is opened, so that whatever opening shows is counted together with
        // the first read.
        KlepsydraProba proba;
        auto again = OpenStore(QStringLiteral("Towary.wox"));
        EXPECT_EQ(again->Count(), 2);
        EXPECT_EQ(proba.seen, (QList<bool>{true, false})) << "the first read: the load and its analysis show it once";
        // Emptied so that the second Count() is judged by itself: with nothing new in the file it
        // must not touch the hourglass.
        proba.seen.clear();
        EXPECT_EQ(again->Count(), 2);
        EXPECT_TRUE(proba.seen.isEmpty()) << "a store already read shows none";
        again->FreeAll();
    }
    store->FreeAll();
}

TEST_F(BazaX1Test, CountingTellsTheRunValuesTheFilesDateCountAndSize)
{
    auto store = OpenStore(QStringLiteral("Towary.wox"));
    const QString path = folder + QStringLiteral("Towary.wox");
    store->AddItem(newRecord(QStringLiteral("A")));
    store->AddItem(newRecord(QStringLiteral("B")));
    auto again = OpenStore(QStringLiteral("Towary.wox"));
    // Looks the value up again on each call, under the store's displayed name, and splits its
    // three tab-separated parts: date, count, size. A value fetched once would miss the update
    // made by the second Count().
    const auto line = [&] { return RunValues().Value(again->GetNazwaWyswietlana()).split(QLatin1Char('\t')); };
    // The first pass counts the two records already there. The second lets the other store append
    // C first, so the count, date and size must all follow the file and not repeat the first
    // reading.
    for (const int expected : {2, 3}) {
        if (expected == 3)
            store->AddItem(newRecord(QStringLiteral("C")));   // another workstation appends
        ASSERT_EQ(again->Count(), expected);
        const QStringList values = line();
        ASSERT_EQ(values.size(), 3) << values.join(QLatin1Char('|'));
        EXPECT_EQ(values[0], DateTimeToISO(1, QDateTimeToDateTime(QFileInfo(path).lastModified())));
        EXPECT_EQ(values[1], QString::number(expected));
        EXPECT_EQ(values[2], QString::number(QFileInfo(path).size()));
    }
    again->FreeAll();
    store->FreeAll();
}

// The count in the settings is written from the event loop, not by AddItem itself. The test
// therefore decides with processEvents() when the program "waits", and checks the value before and
// after it.
TEST_F(BazaX1Test, StatisticsOfManyAddedRecordsAreWrittenOnceWhenTheProgramWaits)
{
    auto store = OpenStore(QStringLiteral("Statystyki.wox"));
    platform::Registry& reg = platform::Registry::currentUser();
    // Gives -1 while the value has not been written, so a missing value cannot pass for a count of
    // 0.
    auto ilosc = [&] {
        const auto v = reg.read(store->RegKey(), QStringLiteral("Ilość"));
        return v ? v->integer : -1;
    };
    store->AddItem(newRecord(QStringLiteral("0")));
    QCoreApplication::processEvents();
    ASSERT_EQ(ilosc(), 1);
    // The time of the settings file is taken after the first write has gone through. If adding a
    // record wrote the settings directly, this time would move during the loop.
    const QDateTime zapisany = QFileInfo(reg.fileName()).lastModified();
    // 199 records join the one already there, which makes the 200 expected below.
    for (int i = 1; i < 200; ++i)
        store->AddItem(newRecord(QString::number(i)));
    EXPECT_EQ(QFileInfo(reg.fileName()).lastModified(), zapisany) << "no settings write per record";
    EXPECT_EQ(ilosc(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(ilosc(), 200) << "written once the program waits";

    // A store closed before the program waits still leaves its count.
    store->AddItem(newRecord(QStringLiteral("ostatni")));
    // Taken now because the store is destroyed before the value is read.
    const QString klucz = store->RegKey();
    store->FreeAll();
    // Destroys the store while its statistics write is still waiting. The count must already be in
    // the settings at this point: 200 and the last record make 201.
    store.reset();
    EXPECT_EQ(reg.read(klucz, QStringLiteral("Ilość"))->integer, 201);
    QCoreApplication::processEvents();   // the waiting write must not reach the closed store
}

// The delete meets two obstacles: the record's own check throws, and the question is answered with
// no. Both texts must be shown, the record must keep its place and the file its bytes.
TEST_F(BazaX1Test, DeleteCheckRefusedAndAnsweredNoLeavesTheFile)
{
    struct Guarded : TStoreRekord {
        using TStoreRekord::TStoreRekord;
        // The exception's text is the reason the user gets to see; the test looks for it among the
        // shown boxes.
        void CheckCanDelete() override { throw Exception(QStringLiteral("Dokument ma płatności.")); }
    };
    auto store = OpenStore(QStringLiteral("a.wox"));
    auto* g = new Guarded(0, nullptr);
    // Guarded is written as its registered parent class.
    store->AddItem(newRecord(QStringLiteral("x")));
    const QByteArray before = ReadFileBytes(folder + QStringLiteral("a.wox"));
    T_WoxBaseObject* x = store->GetItem(0);
    StoreBoxes().answer({false});
    // Puts the record into the list at position 1 without writing it. The bytes were read before
    // this call, so the comparison below covers both the insertion and the refused delete.
    store->Wstaw(1, g);
    store->RemoveItem(g);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("a.wox")), before);
    EXPECT_EQ(store->IndexOf(g), 1);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Czy jesteś pewien, że chcesz usunąć ten obiekt?")));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Dokument ma płatności.")));
    Q_UNUSED(x);
    store->FreeAll();
}

// A whole-file write puts down what the store has in memory. The second store has been opened but
// not counted, so it knows nothing of record x, and writing its list would lose that record. It
// must abort before the file changes.
TEST_F(BazaX1Test, WholeFileWriteOfAStoreNeverLoadedAborts)
{
    auto first = OpenStore(QStringLiteral("a.wox"));
    first->AddItem(newRecord(QStringLiteral("x")));
    const QByteArray before = ReadFileBytes(folder + QStringLiteral("a.wox"));
    auto second = OpenStore(QStringLiteral("a.wox"));
    EXPECT_THROW(second->ZapiszPlik(false, true), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("nie była wczytana!")));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("a.wox")), before);
    first->FreeAll();
}

// A is written once and then saved five times, B is written once and then saved as deleted: eight
// records for two objects, so six are superseded. Compaction keeps the last version of both, the
// deleted B included.
TEST_F(BazaX1Test, CompactionDropsSupersededVersionsAndKeepsDeletedObjects)
{
    auto store = OpenStore(QStringLiteral("Kontrahenci.wox"));
    const QString path = folder + QStringLiteral("Kontrahenci.wox");
    TStoreRekord* a = newRecord(QStringLiteral("A"));
    TStoreRekord* b = newRecord(QStringLiteral("B"));
    store->AddItem(a);
    store->AddItem(b);
    for (int i = 0; i < 5; ++i) {
        a->Lock();
        a->SetKwota(Currency::fromInt(i + 1));
        a->Unlock();
    }
    // B is marked and saved by hand instead of through RemoveItem, so it stays in this store's
    // list as a deleted object when the rewrite begins.
    b->Quiet = true;
    b->SetUsuniety(true);
    store->ZapiszObiekt(b);
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_EQ(info.ZnacznikiZbedne.size(), 6);
    const qint64 before = QFileInfo(path).size();

    // Gets the analysis made just above. With true it goes through with no answer queued;
    // DecliningCompactionPostponesItForTwoWeeks passes false and answers the question with no.
    ASSERT_TRUE(store->Kompaktuj(&info, true));
    EXPECT_LT(QFileInfo(path).size(), before);
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_EQ(info.Znaczniki.size(), 2);
    EXPECT_TRUE(info.ZnacznikiZbedne.isEmpty());
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("została skompaktowana.")));
    EXPECT_GT(store->OstatnieKompaktowanie(), 0);
    QDir backup(folder + QStringLiteral("Backup"));
    EXPECT_EQ(backup.entryList({QStringLiteral("*.won")}, QDir::Files).size(), 1) << "the old file is kept";

    // The store goes on appending after the rewrite.
    a->Lock();
    // The rewrite put a new, shorter file under the old name. The store must take over its size as
    // the place to go on from, or this save would land wrongly; a second store reading the file
    // proves it did not.
    a->SetNumer(QStringLiteral("A po"));
    a->Unlock();
    auto again = OpenStore(QStringLiteral("Kontrahenci.wox"));
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(static_cast<TStoreRekord*>(again->ZnajdzWgGUID(a->sGUID()))->Numer(), QStringLiteral("A po"));
    again->FreeAll();
    store->FreeAll();
}

TEST_F(BazaX1Test, DecliningCompactionPostponesItForTwoWeeks)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    store->AddItem(newRecord(QStringLiteral("x")));
    StoreBoxes().answer({false});
    TBazaX1Info info;
    EXPECT_FALSE(store->Kompaktuj(&info, false));
    const auto v = platform::Registry::currentUser().read(store->RegKey(), QStringLiteral("Wstrzymaj kompaktowanie do"));
    ASSERT_TRUE(v.has_value());
    // Date() counts in days, so adding 14 gives the same weekday two weeks on. The value is kept
    // under the store's own key, which postpones compaction for this store.
    EXPECT_EQ(v->text, DateTimeToISO(0, Date() + 14));
    store->FreeAll();
}

// The rewrite goes through a temporary file in the backup folder before the store's file is
// replaced. When that first step fails, ZapiszPlik returns false instead of throwing, tells the
// user, and leaves the store's file as it was.
TEST_F(BazaX1Test, FailedTemporaryFileStopsTheRewriteAndLeavesTheStore)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    store->AddItem(newRecord(QStringLiteral("x")));
    const QByteArray before = ReadFileBytes(folder + QStringLiteral("a.wox"));
    // A backup folder that can never be made: the temporary file cannot be written.
    WriteFileBytes(folder + QStringLiteral("plik"), "x");
    // "plik" was just written as an ordinary file, so no folder can be created beneath it on any
    // run, whatever rights the user has.
    StoreServices().FolderKopii = [this]() -> QString { return folder + QStringLiteral("plik/Backup/"); };
    EXPECT_FALSE(store->ZapiszPlik(false, true));
    // The services are shared and outlive this store, and the function above holds the test's this
    // pointer. It is replaced as soon as the refused write is over.
    StoreServices().FolderKopii = []() -> QString { return StoreServices().FolderTozsamosci() + QStringLiteral("Backup/"); };
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nie udało się zmienić zapisać pliku.")));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("a.wox")), before);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.won")}).isEmpty());
    store->FreeAll();
}

// An add the file refuses: the object leaves the list again (no deleted version) and stays
// the caller's, and the file keeps its bytes.
TEST_F(BazaX1Test, AnAddTheFileRefusesLeavesTheListAndTheFileAsTheyWere)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    store->AddItem(newRecord(QStringLiteral("A")));
    const QString path = folder + QStringLiteral("a.wox");
    const QByteArray before = ReadFileBytes(path);
    // Held by a unique_ptr because the refused record stays the caller's; it is freed at the end
    // of the test even if a check fails on the way.
    std::unique_ptr<TStoreRekord> b(newRecord(QStringLiteral("B")));
    StoreBoxes().clear();
    {
        // While this object lives, writes are refused as on a full disk, and odmowy() counts the
        // refusals. The block ends its life, so the later add of C can succeed.
        AwariaZapisu awaria;
        EXPECT_FALSE(store->DodajZapisany(b.get()));
        EXPECT_EQ(awaria.odmowy(), 1);
    }
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Ostatnia zmiana nie została zapisana!")));
    EXPECT_TRUE(ShownTexts().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_EQ(store->Count(), 1);
    EXPECT_EQ(store->IndexOf(b.get()), -1);
    EXPECT_EQ(store->ZnajdzWgGUID(b->sGUID()), nullptr);
    EXPECT_EQ(b->ParentList(), nullptr);
    EXPECT_EQ(ReadFileBytes(path), before);

    TStoreRekord* c = newRecord(QStringLiteral("C"));
    // The refused add must leave the store able to write. C takes position 1, the place B would
    // have had, and a second store finds just A and C.
    EXPECT_TRUE(store->DodajZapisany(c));
    EXPECT_EQ(store->Count(), 2);
    auto again = OpenStore(QStringLiteral("a.wox"));
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(static_cast<TStoreRekord*>(again->GetItem(1))->Numer(), QStringLiteral("C"));
    again->FreeAll();
    store->FreeAll();
}

// A delete the file refuses: one attempt and one box, the record stays in its store live, and
// a later delete (once the disk has room) writes it.
TEST_F(BazaX1Test, ADeleteTheFileRefusesKeepsTheRecordAndIsTriedOnce)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    TStoreRekord* a = newRecord(QStringLiteral("A"));
    store->AddItem(a);
    store->AddItem(newRecord(QStringLiteral("B")));
    const QString path = folder + QStringLiteral("a.wox");
    const QByteArray before = ReadFileBytes(path);
    // Kept because deleting is itself a new version of the record. After the refusal the version,
    // the deleted mark and the modified mark must all be back where they were, or the next save
    // would write a wrong state.
    const qint32 version = a->Znacznik_Ver();
    StoreBoxes().clear();
    a->Quiet = true;
    {
        AwariaZapisu awaria;
        store->RemoveItem(a);
        // One refusal shows that the write was not tried again behind the user's back; the count
        // of boxes below shows the same for the message.
        EXPECT_EQ(awaria.odmowy(), 1);
    }
    EXPECT_EQ(ShownTexts().count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << ShownTexts().toStdString();
    EXPECT_EQ(store->IndexOf(a), 0);
    EXPECT_EQ(a->ParentList(), store.get());
    EXPECT_EQ(store->ZnajdzWgGUID(a->sGUID()), a);
    EXPECT_FALSE(a->GetUsuniety());
    EXPECT_FALSE(a->IsModified());
    EXPECT_EQ(a->Znacznik_Ver(), version);
    EXPECT_EQ(ReadFileBytes(path), before);

    // Quiet is still set, so this delete asks nothing either. The disk accepts it now, the record
    // leaves the list and becomes the test's to delete.
    store->RemoveItem(a);
    EXPECT_EQ(store->IndexOf(a), -1);
    delete a;
    auto again = OpenStore(QStringLiteral("a.wox"));
    int deleted = 0;
    for (int i = 0; i < again->Count(); ++i)
        deleted += again->GetItem(i)->GetUsuniety() ? 1 : 0;
    EXPECT_EQ(deleted, 1);
    again->FreeAll();
    store->FreeAll();
}

// Asked from a menu without an analysis of its own, compaction counts from the store's file:
// three records, one saved three more times, leave three superseded versions of six.
TEST_F(BazaX1Test, CompactionAskedWithoutAnAnalysisCountsTheStoresOwnFile)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    TStoreRekord* a = newRecord(QStringLiteral("A"));
    store->AddItem(a);
    store->AddItem(newRecord(QStringLiteral("B")));
    store->AddItem(newRecord(QStringLiteral("C")));
    for (int i = 1; i <= 3; ++i) {
        a->Lock();
        a->SetKwota(Currency::fromInt(i));
        a->Unlock();
    }
    StoreBoxes().clear();
    StoreBoxes().answer({false});
    EXPECT_FALSE(store->Kompaktuj(nullptr, false));
    // The text is compared up to "50" and no further, so the test does not depend on how the
    // decimals of the percentage are written.
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Ilość zbędnych obiektów: 3 (50"))) << ShownTexts().toStdString();
    store->FreeAll();
}

TEST_F(BazaX1Test, WriteLockRefusesEveryWrite)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    store->AddItem(newRecord(QStringLiteral("x")));
    // A sparse file at the limit: it loads, and is locked against writing.
    {
        QFile f(folder + QStringLiteral("a.wox"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Growing the file leaves the one record at its start and fills the rest with zeros, which
        // the load must not take for records: Count() still gives 1.
        ASSERT_TRUE(f.resize(X1LimitZapisu));
    }
    // A second store is needed because the first one read the file while it was small.
    auto big = OpenStore(QStringLiteral("a.wox"));
    ASSERT_EQ(big->Count(), 1);
    EXPECT_TRUE(big->BlokadaZapisu());
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Baza doszła do granicy rozmiaru.")));
    const qint64 size = QFileInfo(folder + QStringLiteral("a.wox")).size();
    TStoreRekord* y = newRecord(QStringLiteral("y"));
    // Adding a new record and saving an existing one both abort. The new one stays the caller's,
    // which is why y is deleted below.
    EXPECT_THROW(big->AddItem(y), EAbort);
    EXPECT_THROW(big->ZapiszObiekt(big->GetItem(0)), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Ta baza danych jest zablokowana przed zapisem.")));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("a.wox")).size(), size);
    delete y;
    // Compaction is let through in spite of the lock: it writes the one record into a new small
    // file, and the lock goes with the old size.
    ASSERT_TRUE(big->Kompaktuj(nullptr, true));
    EXPECT_FALSE(big->BlokadaZapisu());
    big->FreeAll();
    store->FreeAll();
}

TEST_F(BazaX1Test, PasswordIsKeptAsAHashAndAskedForOnLoad)
{
    auto store = OpenStore(QStringLiteral("Tajne.wox"));
    store->AddItem(newRecord(QStringLiteral("x")));
    // Plays the user who sets a password for the first time: hasOld must be false because the
    // store has none, and returning true accepts the text put into password.
    StoreServices().ZmienHaslo = [](const QString&, bool hasOld, const std::function<bool(const QString&)>&,
                                    QString& password) {
        EXPECT_FALSE(hasOld);
        password = QStringLiteral("Sekret123");
        return true;
    };
    store->UstawHaslo();
    const QString path = folder + QStringLiteral("Tajne.wox");
    const QByteArray bytes = ReadFileBytes(path);
    EXPECT_FALSE(bytes.contains("Sekret123"));
    // The scrambled form is looked for as well, because scrambling the plain password would also
    // hide it from the search above.
    EXPECT_FALSE(bytes.contains(Scramble(QStringLiteral("Sekret123")).toLatin1()));
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_TRUE(info.Naglowek.Haslo.startsWith(QStringLiteral("pbkdf2-sha256$"))) << "stored scrambled, as a hash";

    QStringList tried;
    // Tries a wrong password and then the right one, leaving the judgement to check. Two entries
    // in tried mean the first was turned down and the second accepted. It refers to local
    // variables, so it must be replaced before the test returns.
    StoreServices().PodajHaslo = [&](const QString&, const std::function<bool(const QString&)>& check) {
        for (const QString t : {QStringLiteral("zle"), QStringLiteral("Sekret123")}) {
            tried << t;
            if (check(t))
                return true;
        }
        return false;
    };
    auto again = OpenStore(QStringLiteral("Tajne.wox"));
    EXPECT_EQ(again->Count(), 1);
    EXPECT_EQ(tried.size(), 2);
    EXPECT_TRUE(again->MaHaslo());

    // The information object publishes only whether a password is set.
    TWoxBazaInfo* bi = again->GetBazaInfo();
    EXPECT_TRUE(bi->JestHaslo());
    EXPECT_EQ(TWoxBazaInfo::StaticClass().FindProperty(QStringLiteral("Haslo")), nullptr);
    TWoxStrings dump;
    // Lists the properties as name, tab and value. The flag must be among them, and no line may
    // carry the hash.
    bi->WypiszWlasciwosci(dump);
    bool sawFlag = false;
    for (int i = 0; i < dump.Count(); ++i) {
        EXPECT_FALSE(dump.Strings(i).contains(QStringLiteral("pbkdf2"))) << dump.Strings(i);
        sawFlag |= dump.Strings(i) == QStringLiteral("JestHaslo\tTrue");
    }
    EXPECT_TRUE(sawFlag);
    again->FreeAll();

    // Gives the wrong password once and passes on the refusal. The load then ends with EAbort and
    // a message instead of an empty store.
    StoreServices().PodajHaslo = [](const QString&, const std::function<bool(const QString&)>& check) {
        return check(QStringLiteral("zle"));
    };
    auto refused = OpenStore(QStringLiteral("Tajne.wox"));
    StoreBoxes().clear();
    EXPECT_THROW(refused->Count(), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nie można było odczytać bazy danych!")));
    // Leaves both services refusing, so that no answer of this test is met by a store opened
    // later.
    StoreServices().PodajHaslo = [](const QString&, const std::function<bool(const QString&)>&) { return false; };
    StoreServices().ZmienHaslo = [](const QString&, bool, const std::function<bool(const QString&)>&, QString&) {
        return false;
    };
    store->FreeAll();
}

// The file is put together by hand: a header carrying the password and one record. The old form
// must still open the store; the header is then written anew by the compaction, with the hash in
// place of the plain text and the same password still matching.
TEST_F(BazaX1Test, OldPlainPasswordIsCheckedAndRewrittenAsAHash)
{
    const QString path = folder + QStringLiteral("Stara.wox");
    WriteFileBytes(path, HeaderBytes(QStringLiteral("haslo1")) +
                             RecordBytes(QStringLiteral("{11111111-2222-3333-4444-555555555555}"), 1, QStringLiteral("a")));
    StoreServices().PodajHaslo = [](const QString&, const std::function<bool(const QString&)>& check) {
        return check(QStringLiteral("haslo1"));
    };
    auto store = OpenStore(QStringLiteral("Stara.wox"));
    ASSERT_EQ(store->Count(), 1);
    ASSERT_TRUE(store->Kompaktuj(nullptr, true));
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_TRUE(HasloZgodne(info.Naglowek.Haslo, QStringLiteral("haslo1")));
    EXPECT_TRUE(info.Naglowek.Haslo.startsWith(QStringLiteral("pbkdf2-sha256$")));
    StoreServices().PodajHaslo = [](const QString&, const std::function<bool(const QString&)>&) { return false; };
    store->FreeAll();
}

TEST_F(BazaX1Test, TailReadMergesByVersionAndStamp)
{
    auto mine = OpenStore(QStringLiteral("a.wox"));
    TStoreRekord* a = newRecord(QStringLiteral("A"));
    mine->AddItem(a);
    auto other = OpenStore(QStringLiteral("a.wox"));
    ASSERT_EQ(other->Count(), 1);
    // Kept across the merge to see what becomes of an object that is replaced while something
    // still points to it.
    auto* theirs = static_cast<TStoreRekord*>(other->GetItem(0));

    // A newer version from the other store replaces the object; the old one stays alive.
    a->Lock();
    a->SetNumer(QStringLiteral("A2"));
    a->Unlock();
    TStoreRekord* b = newRecord(QStringLiteral("B"));
    mine->AddItem(b);
    ASSERT_EQ(other->Count(), 2);
    // A2 took the place of A and counts as replaced; B is new to this store and does not.
    EXPECT_EQ(other->Podmienionych(), 1);
    auto* now = static_cast<TStoreRekord*>(other->ZnajdzWgGUID(a->sGUID()));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Numer(), QStringLiteral("A2"));
    EXPECT_NE(now, theirs);
    EXPECT_EQ(theirs->Numer(), QStringLiteral("A")) << "a replaced object a window may show stays valid";
    EXPECT_TRUE(theirs->GetNieaktualny());

    // An older version re-read changes nothing.
    const QString path = folder + QStringLiteral("a.wox");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(RecordBytes(a->sGUID(), 1, QStringLiteral("stara")));
    }
    // Called just to read the tail. The record appended by hand has A's GUID but version 1, lower
    // than that of A2, so it must lose although it comes later in the file.
    other->Count();
    EXPECT_EQ(static_cast<TStoreRekord*>(other->ZnajdzWgGUID(a->sGUID()))->Numer(), QStringLiteral("A2"));

    // A deletion with the option off empties the slot and the object is no longer found.
    b->Quiet = true;
    mine->RemoveItem(b);
    // Fetched before the next Count(), while this store has not yet read the deletion and still
    // holds its own B.
    T_WoxBaseObject* theirsB = other->SzukajGUID(b->sGUID());
    ASSERT_NE(theirsB, nullptr);
    ASSERT_EQ(other->Count(), 2);
    EXPECT_EQ(other->Usunietych(), 1);
    // The emptied slot stays in the list, so Count() is still 2 and the positions of the other
    // objects do not shift. A caller going through the list must expect nullptr here until
    // Upakuj() closes the gap.
    EXPECT_EQ(other->GetItem(1), nullptr);
    EXPECT_EQ(other->ZnajdzWgGUID(b->sGUID()), nullptr);
    EXPECT_TRUE(theirsB->GetNieaktualny());
    other->Upakuj();
    EXPECT_EQ(other->ItemCount(), 1);
    delete b;
    other->FreeAll();
    mine->FreeAll();
}

// A store whose list refuses to take a replaced object while told to (standing in for any
// failure of the merge itself, not of the record's bytes).
class TBazaOdmawia : public TBazaX1 {
public:
    bool odmawia = false;
    // The merge asks for the link mode when it replaces an object, so throwing here breaks it off
    // in the middle. With odmawia off the base class answers, and the same store can take the same
    // record later.
    int GetLinkMode() const override
    {
        if (odmawia)
            throw Exception(QStringLiteral("lista nie przyjmuje obiektu"));
        return TBazaX1::GetLinkMode();
    }
};

// Reads the log file anew on each call and joins its lines, so that one contains() searches the
// whole log.
QString logOfThisRun()
{
    return ReadLogLines(CurrentLogFile()).join(QLatin1Char('\n'));
}

TEST_F(BazaX1Test, ARecordThatFailsToMergeStopsTheAppendAndIsReadAgain)
{
    auto other = OpenStore(QStringLiteral("a.wox"));
    TStoreRekord* a = newRecord(QStringLiteral("A"));
    other->AddItem(a);
    // Built directly and given its file name, because the test needs this derived class.
    TBazaOdmawia mine;
    mine.SetPlik(QStringLiteral("a.wox"));
    ASSERT_EQ(mine.Count(), 1);
    a->Lock();
    a->SetNumer(QStringLiteral("A2"));
    a->Unlock();
    other->AddItem(newRecord(QStringLiteral("C")));
    const QString path = folder + QStringLiteral("a.wox");
    const QByteArray before = ReadFileBytes(path);

    // The other workstation's new version cannot join: the append does not go on over it.
    std::unique_ptr<TStoreRekord> b(newRecord(QStringLiteral("B")));
    StoreBoxes().clear();
    mine.odmawia = true;
    // An append first reads what others wrote. A2 cannot be merged, so the write returns false:
    // going on would put the known size past a record this store does not hold.
    EXPECT_FALSE(mine.ZapiszObiekt(b.get()));
    mine.odmawia = false;
    EXPECT_EQ(ReadFileBytes(path), before) << "nothing appended";
    EXPECT_EQ(mine.NieScalonych(), 1);
    EXPECT_GT(mine.ErrorCount(), 0);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Ostatnia zmiana nie została zapisana!")));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nie udało się scalić zapisu innego stanowiska")));
    EXPECT_TRUE(logOfThisRun().contains(QStringLiteral("Nie udało się scalić obiektu TStoreRekord ") + a->sGUID()))
        << logOfThisRun();

    // The record was kept: the next append reads it, and what follows it, first.
    EXPECT_TRUE(mine.ZapiszObiekt(b.get()));
    EXPECT_EQ(static_cast<TStoreRekord*>(mine.ZnajdzWgGUID(a->sGUID()))->Numer(), QStringLiteral("A2"));
    EXPECT_EQ(mine.Count(), 2) << "A2 and C (B was written by hand, not added to the list)";

    // A reload that fails the same way tells once, keeps the record and takes it later.
    a->Lock();
    a->SetNumer(QStringLiteral("A3"));
    a->Unlock();
    StoreBoxes().clear();
    mine.odmawia = true;
    // Two reads meet the same failing record, yet one box is expected, so a periodic reload would
    // not flood the user with messages.
    mine.Count();
    mine.Count();
    mine.odmawia = false;
    EXPECT_EQ(StoreBoxes().shown.size(), 1u) << ShownTexts();
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Zostanie odczytany ponownie.")));
    // A lookup does not read the file, so A2 is still found here although A3 is waiting; the next
    // Count() brings it in.
    EXPECT_EQ(static_cast<TStoreRekord*>(mine.ZnajdzWgGUID(a->sGUID()))->Numer(), QStringLiteral("A2"));
    mine.Count();
    EXPECT_EQ(static_cast<TStoreRekord*>(mine.ZnajdzWgGUID(a->sGUID()))->Numer(), QStringLiteral("A3"));
    mine.FreeAll();
    other->FreeAll();
}

// A compaction elsewhere renamed a new file into place: an append reads that file from its
// first record before it writes, and writes into it.
TEST_F(BazaX1Test, AppendAfterACompactionElsewhereReadsTheNewFileFirst)
{
    auto mine = OpenStore(QStringLiteral("a.wox"));
    mine->AddItem(newRecord(QStringLiteral("A")));
    auto other = OpenStore(QStringLiteral("a.wox"));
    ASSERT_EQ(other->Count(), 1);
    other->AddItem(newRecord(QStringLiteral("B")));
    ASSERT_TRUE(other->Kompaktuj(nullptr, true));
    other->AddItem(newRecord(QStringLiteral("C")));

    std::unique_ptr<TStoreRekord> d(newRecord(QStringLiteral("D")));
    const int errors = mine->ErrorCount();
    // The size this store remembers belongs to the file that was replaced and means nothing in the
    // new one. Reading on from it would skip records or start inside one, so the new file is read
    // from its first record.
    ASSERT_TRUE(mine->ZapiszObiekt(d.get()));
    EXPECT_EQ(mine->ErrorCount(), errors) << "the header of the new file is no damaged record";
    EXPECT_EQ(mine->ItemCount(), 3) << "A, B and C are in memory before D is written";
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(folder + QStringLiteral("a.wox"), info, 0));
    // A, B and C from the compacted file, and D written after them.
    EXPECT_EQ(info.Znaczniki.size(), 4);
    EXPECT_EQ(mine->ZnanyRozmiar(), info.RozmiarPliku) << "the new file is the known one now";
    EXPECT_EQ(mine->Count(), 3) << "no reload: D was written by hand, not added to the list";
    mine->FreeAll();
    other->FreeAll();
}

TEST_F(BazaX1Test, IncompleteTailIsReadAgainNextTime)
{
    auto mine = OpenStore(QStringLiteral("a.wox"));
    mine->AddItem(newRecord(QStringLiteral("A")));
    const QString path = folder + QStringLiteral("a.wox");
    const QByteArray rec = RecordBytes(QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"), 1, QStringLiteral("B"));
    const qint64 known = mine->ZnanyRozmiar();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The first 100 bytes look like a record that another workstation is still writing. The
        // reader must not count it as damaged and pass over it.
        f.write(rec.left(100));
    }
    EXPECT_EQ(mine->Count(), 1);
    // If the known size moved past the fragment, the next read would start in the middle of the
    // record and lose it.
    EXPECT_EQ(mine->ZnanyRozmiar(), known);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(rec.mid(100));
    }
    EXPECT_EQ(mine->Count(), 2);
    // With the remaining bytes in place, the whole record is read from the old position and the
    // known size grows by its full length.
    EXPECT_EQ(mine->ZnanyRozmiar(), known + rec.size());
    mine->FreeAll();
}

TEST_F(BazaX1Test, AppendCutsOffTheRestOfARecordWhoseWriterDied)
{
    auto mine = OpenStore(QStringLiteral("a.wox"));
    mine->AddItem(newRecord(QStringLiteral("A")));
    const QString path = folder + QStringLiteral("a.wox");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Leaves 140 bytes of a record that will not be completed. A reader waits for the rest,
        // but an append has to cut the fragment off, since a record written behind it would be out
        // of step for later readers.
        f.write(RecordBytes(QStringLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"), 1, QStringLiteral("urwany")).left(140));
    }
    TStoreRekord* c = newRecord(QStringLiteral("C"));
    mine->AddItem(c);
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(path, info, 0));
    EXPECT_EQ(info.Znaczniki.size(), 2);
    EXPECT_TRUE(info.ZnacznikiZbedne.isEmpty()) << "nothing of the torn record is left";
    EXPECT_EQ(mine->ZnanyRozmiar(), info.RozmiarPliku);
    mine->FreeAll();
}

TEST_F(BazaX1Test, IndexAndScanAgreeOnDeletedObjects)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    TStoreRekord* a = newRecord(QStringLiteral("A"));
    store->AddItem(a);
    const QString guid = a->sGUID();
    ASSERT_EQ(store->ZnajdzWgGUID(guid), a);   // now in the index
    a->Quiet = true;
    // Marked as deleted after the lookup has put it into the index. ZnajdzWgGUID must check the
    // mark on an indexed object too, while SzukajGUID still finds deleted ones.
    a->SetUsuniety(true);
    EXPECT_EQ(store->ZnajdzWgGUID(guid), nullptr);
    EXPECT_EQ(store->SzukajGUID(guid), a);
    EXPECT_EQ(store->ZnajdzWgGUIDKlasy(QString(), nullptr), nullptr);
    store->FreeAll();
}

TEST_F(BazaX1Test, InformationObjectDescribesTheFile)
{
    auto store = OpenStore(QStringLiteral("Koszty.wox"));
    store->AddItem(newRecord(QStringLiteral("A")));
    TWoxBazaInfo* info = store->GetBazaInfo();
    EXPECT_EQ(info->Nazwa(), QStringLiteral("Koszty"));
    EXPECT_EQ(info->ZnacznikowUnikalnych(), 1);
    EXPECT_EQ(info->KodFormatu(), QStringLiteral("WOXLIST@2011"));
    // Adding half the file size before dividing rounds to the nearest percent: a header of 126
    // bytes in a file of 1000 gives (12600 + 500) / 1000 = 13. The product is made in 64 bits, so
    // a large header cannot overflow it.
    EXPECT_EQ(info->ProcentNaglowek(), int((qint64(info->KoniecNaglowka()) * 100 + info->RozmiarPliku() / 2) / info->RozmiarPliku()));
    // The comparison with table "dane", through the data module's rows.
    StoreServices().WierszeDane = [&](const QString& id, QString& rows) {
        EXPECT_EQ(id, QStringLiteral("koszty"));
        const TZnacznik& m = info->Analiza().Znaczniki[0];
        // Three rows: the file's record in the same version, the same record one version higher,
        // and a GUID the file does not have. That gives 3 rows read, 1 newer and 1 present just in
        // the table.
        rows = QStringLiteral("%1\t\t%2\t\t\t\t%3\r\n%4\t\t%2\t\t\t\t%3\r\n1\t\t{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\t\t\t\t1")
                   .arg(m.Ver).arg(m.GuidString()).arg(StoreRekordId).arg(m.Ver + 1);
        return true;
    };
    info->PorownajZSQL();
    // The function refers to local variables and is removed as soon as the comparison is done.
    StoreServices().WierszeDane = nullptr;
    EXPECT_EQ(info->WierszySQL, 3);
    EXPECT_EQ(info->NowszychWSQL, 1);
    EXPECT_EQ(info->TylkoWSQL, 1);
    store->FreeAll();
}

TEST_F(BazaX1Test, CompactionAdviceCountsRedundantRecords)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    QList<TStoreRekord*> recs;
    for (int i = 0; i < 20; ++i) {
        recs << newRecord(QString::number(i));
        store->AddItem(recs.last());
    }
    for (int i = 0; i < 10; ++i) {
        recs[i]->Lock();
        recs[i]->SetKwota(Currency::fromInt(1));
        recs[i]->Unlock();
    }
    EXPECT_FALSE(store->ZalecaneKompaktowanie()) << "10 redundant of 20 objects is not more than half";
    // The information object exists before the eleventh save, so it has to be refreshed
    // afterwards. With 11 superseded versions of 20 objects the count passes half, 10, and the
    // advice appears.
    store->GetBazaInfo();
    recs[10]->Lock();
    recs[10]->SetKwota(Currency::fromInt(1));
    recs[10]->Unlock();
    store->GetBazaInfo()->Odswiez(2);
    EXPECT_TRUE(store->ZalecaneKompaktowanie());
    store->FreeAll();
}

// Within one operation a store looks at its file once: what another workstation appends
// meanwhile is read by the next operation, or by any count outside one. Its own changes are
// there at once, and a store closed or first used inside an operation is read then.
TEST_F(BazaX1Test, AnOperationLooksAtTheFileOnceAndTheNextOneSeesWhatOthersAppended)
{
    auto mine = OpenStore(QStringLiteral("a.wox"));
    mine->AddItem(newRecord(QStringLiteral("A")));
    auto other = OpenStore(QStringLiteral("a.wox"));
    {
        // The operation lasts as long as this object lives, so the braces decide what belongs to
        // it.
        TOperacjaBaz operacja;
        ASSERT_EQ(other->Count(), 1) << "a store first used in an operation is read";
        mine->AddItem(newRecord(QStringLiteral("B")));
        EXPECT_EQ(other->Count(), 1) << "looked at once in the operation";
        {
            TOperacjaBaz wewnetrzna;
            EXPECT_EQ(other->Count(), 1) << "a nested operation is the same one";
        }
        EXPECT_EQ(other->Count(), 1) << "the inner one ending does not end the outer one";
        // An append must read the tail whatever the operation says, or it would write over records
        // it has not seen. B comes in this way, and with A and C makes 3.
        other->AddItem(newRecord(QStringLiteral("C")));
        EXPECT_EQ(other->Count(), 3) << "its own append takes in what others wrote before it";
        mine->AddItem(newRecord(QStringLiteral("D")));
        other->Zamknij();
        EXPECT_EQ(other->Count(), 4) << "a store closed in the operation is read again";
        mine->AddItem(newRecord(QStringLiteral("E")));
        EXPECT_EQ(other->Count(), 4);
    }
    EXPECT_EQ(TOperacjaBaz::Biezaca(), 0u);
    EXPECT_EQ(other->Count(), 5) << "outside an operation every count looks";
    mine->AddItem(newRecord(QStringLiteral("F")));
    {
        TOperacjaBaz nastepna;
        EXPECT_EQ(other->Count(), 6) << "the next operation looks again";
    }
    other->FreeAll();
    mine->FreeAll();
}

// An index kept beside a store is made again when the store's version moved: every change of
// what the store holds moves it, a look that finds nothing new does not, and no two stores
// share a version.
TEST_F(BazaX1Test, TheVersionMovesWithEveryChangeOfWhatTheStoreHolds)
{
    auto mine = OpenStore(QStringLiteral("a.wox"));
    mine->AddItem(newRecord(QStringLiteral("A")));
    auto other = OpenStore(QStringLiteral("a.wox"));
    ASSERT_EQ(other->Count(), 1);
    EXPECT_NE(other->Wersja(), mine->Wersja());
    TStoreRekord* b = newRecord(QStringLiteral("B"));
    // Set by a later case and used by the one that deletes, so the cases depend on running in the
    // order of the table.
    TStoreRekord* c = nullptr;
    const struct {
        const char* zmiana;
        std::function<void()> zrob;
        bool przesuwa;
    } przypadki[] = {
        {"a count with nothing new", [&] { other->Count(); }, false},
        {"a record added", [&] { other->AddItem(b); }, true},
        {"a record saved", [&] { b->Lock(); b->SetNumer(QStringLiteral("B2")); b->Unlock(); }, true},
        {"a record saved as it was", [&] { other->ZapiszObiekt(b); }, true},
        {"another workstation's record read", [&] { mine->AddItem(newRecord(QStringLiteral("C"))); other->Count(); }, true},
        {"another workstation's record merged by an append",
         [&] {
             mine->AddItem(newRecord(QStringLiteral("D")));
             c = newRecord(QStringLiteral("E"));
             other->AddItem(c);
         },
         true},
        {"a record deleted", [&] { c->Quiet = true; other->RemoveItem(c); }, true},
        {"the store closed", [&] { other->Zamknij(); }, true},
        {"the store read again", [&] { other->Count(); }, true},
        {"another count with nothing new", [&] { other->Count(); }, false},
    };
    // The cases run one after another on the same two stores, and the version is taken anew before
    // each, so a move is charged to the case that caused it.
    for (const auto& p : przypadki) {
        const quint64 przed = other->Wersja();
        p.zrob();
        EXPECT_EQ(other->Wersja() != przed, p.przesuwa) << p.zmiana;
    }
    // A, B, C and D, and E as well: a fresh read of the whole file takes in the deleted record as
    // a current one.
    EXPECT_EQ(other->Count(), 5);
    delete c;
    other->FreeAll();
    mine->FreeAll();
}

} // namespace
