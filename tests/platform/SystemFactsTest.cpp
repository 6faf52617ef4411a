#include "platform/SystemFacts.h"

#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using platform::SystemFacts;

namespace {

// A /proc tree of one meminfo and one status file, read instead of the real ones.
class FaktyZPliku : public ::testing::Test {
protected:
    void SetUp() override { SystemFacts::setFactsRoot(testenv::makeDir(QStringLiteral("fakty"))); }
    void TearDown() override { SystemFacts::setFactsRoot(QString()); }
    static void zapisz(const char* plik, const QByteArray& tresc)
    {
        const QString sciezka = SystemFacts::factsPath(QString::fromLatin1(plik));
        QDir().mkpath(sciezka.section(QLatin1Char('/'), 0, -2));
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
    }
};

} // namespace

TEST_F(FaktyZPliku, MemoryLinesAreReadInBytesAndAnythingElseIsMissing)
{
    struct Przypadek {
        const char* status;
        qint64 rss;
    } const przypadki[] = {
        {"Name:\twox\nVmSize:\t  2048 kB\nVmRSS:\t  1536 kB\n", 1536 * 1024},
        {"VmRSS: 7 kB", 7 * 1024},                                  // the last line, no end of line
        {"VmRSSx:\t9 kB\nVmRSS:\t10 kB\n", 10 * 1024},               // a longer key is another key
        {"xVmRSS:\t9 kB\n", -1},                                    // the key starts the line
        {"VmRSS:\t12 MB\nVmRSS:\t13 kB\n", 13 * 1024},              // the first line in kB counts
        {"VmRSS:12 kB\n", -1},                                      // no space after the colon
        {"VmRSS:\t kB\n", -1},                                      // no number
        {"VmRSS:\t12\n", -1},                                       // no unit
        {"", -1},
    };
    for (const Przypadek& p : przypadki) {
        zapisz("/proc/self/status", p.status);
        EXPECT_EQ(SystemFacts::processResident(), p.rss) << p.status;
    }
    zapisz("/proc/meminfo", "MemTotal:       16305568 kB\nMemFree:         1000 kB\nMemAvailable:    8000000 kB\n");
    EXPECT_EQ(SystemFacts::totalMemory(), 16305568LL * 1024);
    EXPECT_EQ(SystemFacts::availableMemory(), 8000000LL * 1024);
}
