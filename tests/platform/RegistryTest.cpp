/*
 * Checks a registry kept in a JSON file: keys, names and typed values behave as in the Windows
 * registry, and several processes may write at once. A write goes to the file straight away unless
 * a Batch is open on the same Registry; then changes are held in memory, visible to that object,
 * and written together when the outermost batch commits or ends. Many tests open a second Registry
 * on the same path, because it sees what the file holds and not what the first one is still
 * keeping back.
 */
#include "platform/Folders.h"
#include "platform/Registry.h"

#include "TestEnv.h"
#include "ZapisyPliku.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using platform::Registry;

namespace {

QString storeFile() { return testenv::root() + QStringLiteral("/reg/registry.json"); }

} // namespace

TEST(Registry, ValuesOfEveryTypeRoundTrip)
{
    Registry r(storeFile());
    // The length is given explicitly because the data begins with a zero byte, which would
    // otherwise end the string.
    const QByteArray bin("\x00\x01\xfe\xff", 4);
    ASSERT_TRUE(r.write("Software\\WOX\\Test", "Tekst", Registry::Value::ofString("Zażółć gęślą jaźń")));
    // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
    // before the minus is applied.
    ASSERT_TRUE(r.write("Software\\WOX\\Test", "Liczba", Registry::Value::ofInteger(-2147483647 - 1)));
    ASSERT_TRUE(r.write("Software\\WOX\\Test", "Dane", Registry::Value::ofBinary(bin)));
    // An empty name stands for the key's default value.
    ASSERT_TRUE(r.write("Software\\WOX\\Test", "", Registry::Value::ofString("domyślna")));

    Registry fresh(storeFile());   // a second reader sees the file, not a cache
    EXPECT_EQ(fresh.read("Software\\WOX\\Test", "Tekst")->text, QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_EQ(fresh.read("Software\\WOX\\Test", "Liczba")->integer, -2147483647 - 1);
    EXPECT_EQ(fresh.read("Software\\WOX\\Test", "Liczba")->type, Registry::Type::Integer);
    EXPECT_EQ(fresh.read("Software\\WOX\\Test", "Dane")->binary, bin);
    EXPECT_EQ(fresh.read("Software\\WOX\\Test", "")->text, QStringLiteral("domyślna"));
    EXPECT_FALSE(fresh.read("Software\\WOX\\Test", "Brak").has_value());
}

TEST(Registry, KeysAndNamesMatchWithoutRegardToCase)
{
    Registry r(storeFile());
    ASSERT_TRUE(r.write("SOFTWARE\\WOX\\Tozsamosci", "Ostatnia", Registry::Value::ofString("Firma")));
    EXPECT_TRUE(r.keyExists("Software\\WOX\\tozsamosci"));
    // Forward slashes work as separators too, and a parent key exists as soon as something lies
    // below it.
    EXPECT_TRUE(r.keyExists("software/wox"));
    EXPECT_EQ(r.read("\\Software\\Wox\\TOZSAMOSCI\\", "ostatnia")->text, "Firma");
    // Writing under another spelling changes the one value, keeping its first spelling.
    ASSERT_TRUE(r.write("Software\\WOX\\Tozsamosci", "OSTATNIA", Registry::Value::ofString("Inna")));
    // Still one name: the second spelling did not add a value beside the first.
    EXPECT_EQ(r.valueNames("software\\wox\\tozsamosci"), QStringList{"Ostatnia"});
    EXPECT_EQ(r.read("Software\\WOX\\Tozsamosci", "Ostatnia")->text, "Inna");
}

TEST(Registry, SubKeysAndDeletion)
{
    Registry r(storeFile());
    r.write("Software\\WOX\\A\\X", "v", Registry::Value::ofInteger(1));
    r.write("Software\\WOX\\A\\Y\\Z", "v", Registry::Value::ofInteger(2));
    r.write("Software\\WOX\\AB", "v", Registry::Value::ofInteger(3));
    r.createKey("Software\\WOX\\Pusty");
    // An exact list of direct children, so the store has to be empty when this test starts; a key
    // left by another test in the same file would break it.
    EXPECT_EQ(r.subKeyNames("Software\\WOX"), (QStringList{"A", "AB", "Pusty"}));
    // Y holds no value of its own and is listed because of Y\Z below it.
    EXPECT_EQ(r.subKeyNames("Software\\WOX\\A"), (QStringList{"X", "Y"}));
    EXPECT_TRUE(r.keyExists("Software\\WOX\\A\\Y"));

    // Deleting a key takes everything below it, found here under another spelling.
    EXPECT_TRUE(r.deleteKey("software\\wox\\a"));
    EXPECT_FALSE(r.keyExists("Software\\WOX\\A\\Y\\Z"));
    EXPECT_TRUE(r.keyExists("Software\\WOX\\AB"));   // a sibling sharing the prefix stays
    EXPECT_TRUE(r.deleteValue("Software\\WOX\\AB", "V"));
    // The value already went under the name "V", so there is nothing left to delete and the answer
    // is false.
    EXPECT_FALSE(r.deleteValue("Software\\WOX\\AB", "v"));
}

TEST(Registry, CurrentUserStoreLivesInTheConfigFolder)
{
    EXPECT_EQ(Registry::currentUser().fileName(), platform::Folders::configFolder() + "/registry.json");
    EXPECT_TRUE(Registry::currentUser().fileName().startsWith(testenv::root()));
}

WOX_TEST_CHILD(registryWriter)
{
    Registry r(storeFile());
    const QString who = args.value(0);
    // Each round is a separate write to the shared file. A writer that saved its own older copy,
    // without first taking in what the others had written, would wipe out their values.
    for (int i = 0; i < 40; ++i)
        if (!r.write("Software\\WOX\\Proc" + who, "k" + QString::number(i), Registry::Value::ofInteger(i)))
            return 1;
    return 0;
}

TEST(Registry, TwoProcessesWritingDifferentKeysLoseNothing)
{
    QProcess a, b, c;
    testenv::startChild(a, "registryWriter", {"A"});
    testenv::startChild(b, "registryWriter", {"B"});
    testenv::startChild(c, "registryWriter", {"C"});
    for (QProcess* p : {&a, &b, &c}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    Registry r(storeFile());
    // Each of the three writers must have all of its 40 values, 120 together.
    for (const char* who : {"A", "B", "C"})
        EXPECT_EQ(r.valueNames(QStringLiteral("Software\\WOX\\Proc") + QLatin1String(who)).size(), 40) << who;
}

// Writes without end until it is killed. The names repeat after 50, so the file grows to about 50
// × 20 000 characters and no further: large enough that a kill has a fair chance of landing in the
// middle of a write.
WOX_TEST_CHILD(registryHammer)
{
    Registry r(storeFile());
    const QString big(20000, QLatin1Char('x'));
    for (int i = 0;; ++i)
        r.write("Software\\WOX\\Hammer", "v" + QString::number(i % 50), Registry::Value::ofString(big + QString::number(i)));
}

TEST(Registry, AKilledWriterNeverLeavesATornFile)
{
    Registry r(storeFile());
    ASSERT_TRUE(r.write("Software\\WOX\\Stale", "v", Registry::Value::ofString("przed")));
    for (int round = 0; round < 5; ++round) {
        QProcess p;
        testenv::startChild(p, "registryHammer");
        // The delays run 150, 187, 224, 261 and 298 ms, so the kills fall at different points of
        // the writer's work.
        QThread::msleep(150 + 37 * round);
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        QFile f(storeFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonParseError err;
        QJsonDocument::fromJson(f.readAll(), &err);
        // Whatever the moment of the kill, the file must parse as a complete document, and the
        // value written before the rounds must still be in it.
        ASSERT_EQ(err.error, QJsonParseError::NoError) << "round " << round;
        Registry check(storeFile());
        EXPECT_EQ(check.read("Software\\WOX\\Stale", "v")->text, "przed");
    }
}

TEST(Registry, AnUnchangedValueIsNotWrittenAgainButAnotherWritersChangeIsSeen)
{
    Registry r(storeFile());
    ASSERT_TRUE(r.write("Software\\WOX\\Baza", "Ilość", Registry::Value::ofInteger(7)));
    ASSERT_TRUE(r.writeValues("Software\\WOX\\Numer", {{"Wzorzec", Registry::Value::ofString("FV/#")}}, true));
    const QFileInfo przed(storeFile());
    const QDateTime zmiana = przed.lastModified();
    // The metadata change time is compared as well, since it also moves when a file is replaced or
    // its modification time is set back.
    const qint64 metadane = przed.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch();
    // Lets the clock move on, so that a needless rewrite would show a different time.
    QThread::msleep(20);
    EXPECT_TRUE(r.write("Software\\WOX\\Baza", "ilość", Registry::Value::ofInteger(7)));
    // The last argument makes these defaults: a value is written just where none exists, so the
    // present "FV/#" stays.
    EXPECT_TRUE(r.writeValues("Software\\WOX\\Numer", {{"Wzorzec", Registry::Value::ofString("inny")}}, true));
    const QFileInfo po(storeFile());
    EXPECT_EQ(po.lastModified(), zmiana) << "nothing new: the file is not rewritten";
    EXPECT_EQ(po.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch(), metadane);
    EXPECT_EQ(r.read("Software\\WOX\\Numer", "Wzorzec")->text, "FV/#") << "defaults never overwrite";

    // Another writer changes the value; writing the old one again must put it back.
    Registry inny(storeFile());
    ASSERT_TRUE(inny.write("Software\\WOX\\Baza", "Ilość", Registry::Value::ofInteger(8)));
    // The object itself last wrote 7. If it compared with that memory instead of the file's 8, it
    // would take the value as unchanged and skip the write.
    ASSERT_TRUE(r.write("Software\\WOX\\Baza", "Ilość", Registry::Value::ofInteger(7)));
    EXPECT_EQ(Registry(storeFile()).read("Software\\WOX\\Baza", "Ilość")->integer, 7);
    // Another writer deletes the key: the defaults are written again.
    ASSERT_TRUE(inny.deleteKey("Software\\WOX\\Numer"));
    ASSERT_TRUE(r.writeValues("Software\\WOX\\Numer", {{"Wzorzec", Registry::Value::ofString("inny")}}, true));
    EXPECT_EQ(Registry(storeFile()).read("Software\\WOX\\Numer", "Wzorzec")->text, "inny");
}

TEST(Registry, ABatchWritesTheFileOnceAndItsValuesSurviveARestart)
{
    Registry r(storeFile());
    ASSERT_TRUE(r.write("Software\\WOX\\Partia", "Stara", Registry::Value::ofString("usunę")));
    // Counting starts here, after the setup value was written, so the counts below concern the
    // batches alone.
    ZapisyPliku zapisy(storeFile());
    {
        // No commit() is called on this batch; leaving the block is what writes it.
        Registry::Batch partia(r);
        // The remainder spreads 30 values over the keys Seria0 to Seria5, five in each; v28, for
        // example, lands in Seria4.
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(r.write("Software\\WOX\\Partia\\Seria" + QString::number(i % 6), "v" + QString::number(i),
                                Registry::Value::ofInteger(i)));
        {
            Registry::Batch wewnetrzna(r);
            ASSERT_TRUE(r.writeValues("Software\\WOX\\Partia\\Numer",
                                      {{"Prefiks", Registry::Value::ofString("FV/")}, {"Cyfry", Registry::Value::ofInteger(4)}}, true));
            EXPECT_TRUE(wewnetrzna.commit()) << "an inner batch writes nothing yet";
        }
        EXPECT_TRUE(r.deleteValue("Software\\WOX\\Partia", "Stara"));
        // The second deletion answers false because the first already counts within the batch,
        // though the file still holds the value.
        EXPECT_FALSE(r.deleteValue("Software\\WOX\\Partia", "Stara"));
        // this process sees its changes; the file holds none of them yet
        EXPECT_EQ(r.read("Software\\WOX\\Partia\\Seria4", "v28")->integer, 28);
        EXPECT_EQ(r.readKey("Software\\WOX\\Partia\\Numer")->value("prefiks").text, "FV/");
        // The six Seria keys and Numer.
        EXPECT_EQ(r.subKeyNames("Software\\WOX\\Partia").size(), 7);
        EXPECT_EQ(zapisy.ile(), 0);
        EXPECT_FALSE(Registry(storeFile()).keyExists("Software\\WOX\\Partia\\Numer"));
        EXPECT_TRUE(Registry(storeFile()).valueExists("Software\\WOX\\Partia", "Stara"));
    }
    // More than thirty changes, the inner batch included, reached the file in a single write.
    EXPECT_EQ(zapisy.ile(), 1);

    Registry poRestarcie(storeFile());
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(poRestarcie.read("Software\\WOX\\Partia\\Seria" + QString::number(i % 6), "v" + QString::number(i))->integer, i);
    EXPECT_EQ(poRestarcie.read("Software\\WOX\\Partia\\Numer", "Cyfry")->integer, 4);
    EXPECT_FALSE(poRestarcie.valueExists("Software\\WOX\\Partia", "Stara"));

    // a batch that changes nothing writes nothing
    {
        // The value is already 0 in the file, so the batch ends with nothing to save and the count
        // stays at 1.
        Registry::Batch partia(r);
        r.write("Software\\WOX\\Partia\\Seria0", "v0", Registry::Value::ofInteger(0));
    }
    EXPECT_EQ(zapisy.ile(), 1);
}

TEST(Registry, AnotherWritersChangesDuringABatchAreKept)
{
    Registry r(storeFile());
    Registry inny(storeFile());
    ASSERT_TRUE(r.write("Software\\WOX\\Wspolny", "Licznik", Registry::Value::ofInteger(1)));
    Registry::Batch partia(r);
    ASSERT_TRUE(r.write("Software\\WOX\\Moje", "a", Registry::Value::ofString("moje")));
    // No value exists yet, so the default is accepted into the batch. It has to be judged again at
    // the commit, because the other writer sets the same name in the meantime.
    ASSERT_TRUE(r.writeValues("Software\\WOX\\Domyslne", {{"w", Registry::Value::ofString("moja")}}, true));
    ASSERT_TRUE(inny.write("Software\\WOX\\Wspolny", "Licznik", Registry::Value::ofInteger(2)));
    ASSERT_TRUE(inny.write("Software\\WOX\\Obce", "b", Registry::Value::ofString("obce")));
    // the file changed under the batch: the other's values are read, this process's still hold
    EXPECT_EQ(r.read("Software\\WOX\\Wspolny", "Licznik")->integer, 2);
    EXPECT_EQ(r.read("Software\\WOX\\Moje", "a")->text, "moje");
    ASSERT_TRUE(inny.writeValues("Software\\WOX\\Domyslne", {{"w", Registry::Value::ofString("obca")}}, true));
    // The commit has to merge its changes into the file as it is now; writing out the state from
    // the start of the batch would undo the other writer's three changes.
    ASSERT_TRUE(partia.commit());

    Registry plik(storeFile());
    EXPECT_EQ(plik.read("Software\\WOX\\Wspolny", "Licznik")->integer, 2);
    EXPECT_EQ(plik.read("Software\\WOX\\Obce", "b")->text, "obce");
    EXPECT_EQ(plik.read("Software\\WOX\\Moje", "a")->text, "moje");
    EXPECT_EQ(plik.read("Software\\WOX\\Domyslne", "w")->text, "obca") << "defaults never overwrite";
    // The batch's own object must give up its default as well and show the value from the file.
    EXPECT_EQ(r.read("Software\\WOX\\Domyslne", "w")->text, "obca");
}

TEST(Registry, ABatchThatCannotBeWrittenSaysSoAndKeepsNothing)
{
    // a file where the store's folder should be: nothing can be written under it
    const QString zablokowany = testenv::root() + QStringLiteral("/zablokowany");
    QFile f(zablokowany);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Registry r(zablokowany + QStringLiteral("/registry.json"));
    Registry::Batch partia(r);
    // Inside a batch a write succeeds as soon as it is held in memory, so the trouble with the
    // folder comes to light at the commit.
    ASSERT_TRUE(r.write("Software\\WOX\\X", "v", Registry::Value::ofInteger(1)));
    EXPECT_FALSE(partia.commit());
    EXPECT_FALSE(r.lastError().isEmpty());
    // After the failed commit the held value is dropped, so the process does not go on showing
    // something that the file does not contain.
    EXPECT_FALSE(r.valueExists("Software\\WOX\\X", "v"));
}
