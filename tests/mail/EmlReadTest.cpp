// Reading an EML file that came from outside: the work grows with the size of the message,
// not with the square of its header count, and extra header fields keep their written case.
#include "mail/woxEmail.h"
#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <time.h>

// CPU time of this thread in ms: the tests run many at once on a busy machine, and the
// bound is about the work done, not about the other processes.
static qint64 emlThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// A sanitized build checks every memory access and runs a few times slower; the quadratic
// reading took minutes, so five seconds there still tells the two apart.
#if defined(__SANITIZE_ADDRESS__)
static constexpr qint64 emlBoundMs = 5000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
static constexpr qint64 emlBoundMs = 5000;
#else
static constexpr qint64 emlBoundMs = 1000;
#endif
#else
static constexpr qint64 emlBoundMs = 1000;
#endif

TEST(EmlRead, FortyThousandHeadersReadInUnderASecond)
{
    QByteArray eml = "From: Jan <jan@example.pl>\r\nSubject: =?UTF-8?B?WmHFvMOzxYLEhw==?=\r\n";
    for (int i = 0; i < 40000; ++i)
        eml += "X-Nagl" + QByteArray::number(i) + ": w\r\n";
    eml += "\r\ntreść\r\n";
    ASSERT_GT(eml.size(), 500 * 1024);
    const QString path = testenv::makeDir(QStringLiteral("eml")) + QStringLiteral("/wiele nagłówków.eml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(eml);
    f.close();

    TChilkatEmail mail;
    const qint64 start = emlThreadMs();
    ASSERT_TRUE(mail.LoadEml(path)) << mail.LastErrorText().toStdString();
    EXPECT_LT(emlThreadMs() - start, emlBoundMs);
    EXPECT_EQ(mail.HeaderFields().size(), 40000);
    EXPECT_EQ(mail.HeaderFields().first().first, QStringLiteral("X-Nagl0"));
    EXPECT_EQ(mail.HeaderFields().last().first, QStringLiteral("X-Nagl39999"));
    EXPECT_EQ(mail.Subject, QStringLiteral("Zażółć"));
    EXPECT_EQ(mail.FromAddress, QStringLiteral("jan@example.pl"));
}

TEST(EmlRead, ExtraFieldsKeepTheirWrittenCase)
{
    const QByteArray eml = "x-wox-ID: 7\r\nX-Priority: 1\r\nsubject: a\r\n   b\r\n\r\n";
    TChilkatEmail mail;
    ASSERT_TRUE(mail.LoadFromBytes(eml));
    ASSERT_EQ(mail.HeaderFields().size(), 2);
    EXPECT_EQ(mail.HeaderFields()[0].first, QStringLiteral("x-wox-ID"));
    EXPECT_EQ(mail.HeaderFields()[1].first, QStringLiteral("X-Priority"));
    EXPECT_EQ(mail.GetHeaderField(QStringLiteral("X-WOX-ID")), QStringLiteral("7"));
    EXPECT_EQ(mail.Subject, QStringLiteral("a b"));
}
