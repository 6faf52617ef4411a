// Several workstations on one identity folder: each sees the others' appends on its next
// count, compaction waits until it is alone, and a writer killed in the middle of an append
// leaves every record committed before it.
#include "StoreFixtures.h"

#include "platform/FileLocks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

// Waits for a file made by the other process.
bool waitForFile(const QString& path, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

void touch(const QString& path) { WriteFileBytes(path, "1"); }

TStoreRekord* newStanowiskoRecord(const QString& numer)
{
    auto* r = new TStoreRekord(0, nullptr);
    r->SetNumer(numer);
    r->SetModified(false);
    return r;
}

void useFolder(const QString& folder)
{
    PrepareStoreProcess();
    StoreServices().FolderTozsamosci = [folder] { return folder; };
}

// args: folder. Adds "B", waits for the parent's "C", answers 0 when it saw it.
WOX_TEST_CHILD(stanowisko_drugie)
{
    const QString folder = args.value(0);
    useFolder(folder);
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    if (store->Count() != 1)
        return 10;
    store->AddItem(newStanowiskoRecord(QStringLiteral("B")));
    touch(folder + QStringLiteral("dodano-B"));
    if (!waitForFile(folder + QStringLiteral("dodano-C")))
        return 11;
    if (store->Count() != 3)
        return 12;
    for (int i = 0; i < store->ItemCount(); ++i)
        if (static_cast<TStoreRekord*>(store->GetItem(i))->Numer() == QLatin1String("C"))
            return 0;
    return 13;
}

// args: folder. Holds its workstation marker until told to go.
WOX_TEST_CHILD(stanowisko_trzyma)
{
    const QString folder = args.value(0);
    platform::FileLock marker(folder + QStringLiteral("drugie.process"));
    if (!marker.lock(platform::FileLock::Mode::Exclusive, false))
        return 20;
    touch(folder + QStringLiteral("trzymam"));
    return waitForFile(folder + QStringLiteral("koniec")) ? 0 : 21;
}

// args: folder. Appends records one by one and notes each one committed, until killed.
WOX_TEST_CHILD(stanowisko_pisze)
{
    const QString folder = args.value(0);
    useFolder(folder);
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    store->Count();
    QFile progress(folder + QStringLiteral("zapisane"));
    if (!progress.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 30;
    for (int i = 1; i < 1000000; ++i) {
        auto* r = newStanowiskoRecord(QString(2000, QLatin1Char('x')) + QString::number(i));
        store->AddItem(r);
        const QByteArray line = QByteArray::number(i) + '\n';
        progress.write(line);
    }
    return 0;
}

// args: folder, bytes allowed beyond the current size. One append runs into the file-size
// limit half-way through its record.
WOX_TEST_CHILD(stanowisko_limit)
{
    const QString folder = args.value(0);
    useFolder(folder);
    std::signal(SIGXFSZ, SIG_IGN);
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    store->Count();
    const qint64 size = store->RozmiarPliku();
    rlimit lim{rlim_t(size + args.value(1).toLongLong()), rlim_t(size + args.value(1).toLongLong())};
    setrlimit(RLIMIT_FSIZE, &lim);
    store->AddItem(newStanowiskoRecord(QString(5000, QLatin1Char('y'))));
    return store->RozmiarPliku() == size ? 0 : 40;
}

// args: folder, tag, count. Appends count records one by one straight away and notes each
// one the store reported saved.
WOX_TEST_CHILD(stanowisko_dopisuje)
{
    const QString folder = args.value(0);
    const QString tag = args.value(1);
    useFolder(folder);
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    store->Count();
    QFile saved(folder + QStringLiteral("zapisane-") + tag);
    if (!saved.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 50;
    if (!waitForFile(folder + QStringLiteral("start")))
        return 51;
    const int count = args.value(2).toInt();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<TStoreRekord> r(newStanowiskoRecord(tag + QString::number(i)));
        if (store->ZapiszObiekt(r.get()))
            saved.write(r->Numer().toUtf8() + '\n');
    }
    store->FreeAll();
    return 0;
}

// args: folder. Compacts the store again and again until told to stop; answers how many
// compactions went through (at most 100).
WOX_TEST_CHILD(stanowisko_kompaktuje)
{
    const QString folder = args.value(0);
    useFolder(folder);
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    store->Count();
    if (!waitForFile(folder + QStringLiteral("start")))
        return 60;
    int done = 0;
    while (!QFile::exists(folder + QStringLiteral("stop"))) {
        store->Count();
        if (store->Kompaktuj(nullptr, true))
            ++done;
    }
    store->FreeAll();
    return std::min(done, 100);
}

class StanowiskaTest : public StoreTest {};

// Two workstations append while a third compacts, with no workstation markers to keep the
// compaction away: an append that opened the file just before the new file took its name
// must not land in the replaced one. Every append reported saved is in the live file.
TEST_F(StanowiskaTest, NoAppendReportedSavedIsLostToACompaction)
{
    const int rounds = qEnvironmentVariableIsSet("WOX_KOMPAKTOWANIE_RUNDY") ? qEnvironmentVariableIntValue("WOX_KOMPAKTOWANIE_RUNDY") : 20;
    const int perAppender = 40;
    int reportedSaved = 0;
    int compactions = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString roundFolder = folder + QStringLiteral("r%1/").arg(round);
        ASSERT_TRUE(QDir().mkpath(roundFolder));
        StoreServices().FolderTozsamosci = [roundFolder] { return roundFolder; };
        {
            auto store = OpenStore(QStringLiteral("Wspolne.wox"));
            store->AddItem(newStanowiskoRecord(QStringLiteral("A")));
            store->FreeAll();
        }
        QProcess first, second, compactor;
        testenv::startChild(first, QStringLiteral("stanowisko_dopisuje"), {roundFolder, QStringLiteral("P"), QString::number(perAppender)});
        testenv::startChild(second, QStringLiteral("stanowisko_dopisuje"), {roundFolder, QStringLiteral("D"), QString::number(perAppender)});
        testenv::startChild(compactor, QStringLiteral("stanowisko_kompaktuje"), {roundFolder});
        QThread::msleep(200);
        touch(roundFolder + QStringLiteral("start"));
        ASSERT_TRUE(first.waitForFinished(120000));
        ASSERT_TRUE(second.waitForFinished(120000));
        touch(roundFolder + QStringLiteral("stop"));
        ASSERT_TRUE(compactor.waitForFinished(120000));
        ASSERT_EQ(first.exitCode(), 0);
        ASSERT_EQ(second.exitCode(), 0);
        ASSERT_EQ(compactor.exitStatus(), QProcess::NormalExit);
        compactions += compactor.exitCode();

        QStringList saved;
        for (const QString& tag : {QStringLiteral("P"), QStringLiteral("D")})
            for (const QByteArray& line : ReadFileBytes(roundFolder + QStringLiteral("zapisane-") + tag).split('\n'))
                if (!line.isEmpty())
                    saved << QString::fromUtf8(line);
        reportedSaved += int(saved.size());
        auto live = OpenStore(QStringLiteral("Wspolne.wox"));
        live->Count();
        QSet<QString> inFile;
        for (int i = 0; i < live->ItemCount(); ++i)
            inFile.insert(static_cast<TStoreRekord*>(live->GetItem(i))->Numer());
        QStringList lost;
        for (const QString& n : saved)
            if (!inFile.contains(n))
                lost << n;
        EXPECT_TRUE(lost.isEmpty()) << "round " << round << ": " << lost.size() << " of " << saved.size()
                                    << " appends reported saved are not in the live file: " << lost.join(QLatin1Char(' '));
        live->FreeAll();
    }
    EXPECT_GT(reportedSaved, rounds * perAppender) << "most appends go through";
    EXPECT_GT(compactions, 0) << "the compactions ran between the appends";
}

TEST_F(StanowiskaTest, TwoProcessesSeeEachOthersAppendsOnTheirNextCount)
{
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    store->AddItem(newStanowiskoRecord(QStringLiteral("A")));
    QProcess child;
    testenv::startChild(child, QStringLiteral("stanowisko_drugie"), {folder});
    ASSERT_TRUE(waitForFile(folder + QStringLiteral("dodano-B")));
    ASSERT_EQ(store->Count(), 2);
    EXPECT_EQ(static_cast<TStoreRekord*>(store->GetItem(1))->Numer(), QStringLiteral("B"));
    store->AddItem(newStanowiskoRecord(QStringLiteral("C")));
    touch(folder + QStringLiteral("dodano-C"));
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    TBazaX1Info info;
    ASSERT_TRUE(AnalizujPlikX1(folder + QStringLiteral("Wspolne.wox"), info, 0));
    EXPECT_EQ(info.ZnalezionychRekordow, 3);
    store->FreeAll();
}

TEST_F(StanowiskaTest, CompactionAndPasswordChangeWaitWhileAnotherWorkstationIsOpen)
{
    platform::FileLock own(folder + QStringLiteral("pierwsze.process"));
    ASSERT_TRUE(own.lock(platform::FileLock::Mode::Exclusive, false));
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    store->AddItem(newStanowiskoRecord(QStringLiteral("A")));
    // A marker nobody holds any more is cleared, not counted.
    WriteFileBytes(folder + QStringLiteral("stare.process"), "");
    EXPECT_TRUE(store->Kompaktuj(nullptr, true));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("stare.process")));

    QProcess child;
    testenv::startChild(child, QStringLiteral("stanowisko_trzyma"), {folder});
    ASSERT_TRUE(waitForFile(folder + QStringLiteral("trzymam")));
    const QByteArray before = ReadFileBytes(folder + QStringLiteral("Wspolne.wox"));
    StoreBoxes().clear();
    EXPECT_THROW(store->Kompaktuj(nullptr, true), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Nie mogę w tym momencie kompaktować baz danych.")));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("drugie.process")));
    EXPECT_THROW(store->UstawHaslo(), EAbort);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("Wspolne.wox")), before);

    touch(folder + QStringLiteral("koniec"));
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_TRUE(store->Kompaktuj(nullptr, true)) << "alone again";
    store->FreeAll();
}

TEST_F(StanowiskaTest, WriterKilledMidAppendLeavesEveryCommittedRecord)
{
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    store->AddItem(newStanowiskoRecord(QStringLiteral("A")));
    QProcess child;
    testenv::startChild(child, QStringLiteral("stanowisko_pisze"), {folder});
    // Let it write for a while, then kill it wherever it is.
    QElapsedTimer t;
    t.start();
    while (ReadFileBytes(folder + QStringLiteral("zapisane")).count('\n') < 200 && t.elapsed() < 30000)
        QThread::msleep(5);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(10000);
    const QList<QByteArray> lines = ReadFileBytes(folder + QStringLiteral("zapisane")).split('\n');
    int committed = 0;
    for (const QByteArray& l : lines)
        committed = std::max(committed, l.toInt());
    ASSERT_GT(committed, 0);

    auto fresh = OpenStore(QStringLiteral("Wspolne.wox"));
    const int n = fresh->Count();
    EXPECT_GE(n, committed + 1);
    EXPECT_LE(n, committed + 2);
    // The first process goes on and catches up; a new append lands after whole records only.
    store->AddItem(newStanowiskoRecord(QStringLiteral("Z")));
    EXPECT_EQ(store->Count(), n + 1);
    auto last = OpenStore(QStringLiteral("Wspolne.wox"));
    EXPECT_EQ(last->Count(), n + 1);
    last->FreeAll();
    fresh->FreeAll();
    store->FreeAll();
}

TEST_F(StanowiskaTest, FailedWriteIsCutBackToTheLastWholeRecord)
{
    auto store = OpenStore(QStringLiteral("Wspolne.wox"));
    store->AddItem(newStanowiskoRecord(QStringLiteral("A")));
    const QByteArray before = ReadFileBytes(folder + QStringLiteral("Wspolne.wox"));
    EXPECT_EQ(testenv::runChild(QStringLiteral("stanowisko_limit"), {folder, QStringLiteral("1000")}), 0);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("Wspolne.wox")), before);
    EXPECT_EQ(store->Count(), 1);
    store->FreeAll();
}

} // namespace
