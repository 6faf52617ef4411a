/*
 * Checks the conversion to and from the Polish code pages against the system's iconv, by a round
 * trip of bytes, and with characters that a page lacks.
 */
#include "platform/CodePages.h"
#include <QProcess>

#include <gtest/gtest.h>

using platform::CodePage;

namespace {

// The reference: iconv's table for the same code page.
QByteArray iconvEncode(const QString& text, const char* cp)
{
    QProcess p;
    p.start("iconv", {"-f", "UTF-8", "-t", QString::fromLatin1(cp)});
    p.waitForStarted();
    p.write(text.toUtf8());
    // iconv reads until its input ends, so without closing the channel it would not finish.
    p.closeWriteChannel();
    p.waitForFinished();
    return p.readAllStandardOutput();
}

} // namespace

TEST(CodePages, PolishLettersAgreeWithIconv)
{
    const QString text = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ – „cudzysłów” € §°");
    // CP852 has no euro sign, dash or curly quotes, so it gets a shorter text.
    const QString cp852Text = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ §°");
    EXPECT_EQ(platform::encode(text, CodePage::Windows1250), iconvEncode(text, "WINDOWS-1250"));
    EXPECT_EQ(platform::encode(cp852Text, CodePage::Cp852), iconvEncode(cp852Text, "CP852"));
}

TEST(CodePages, EveryDefinedByteRoundTrips)
{
    for (CodePage cp : {CodePage::Windows1250, CodePage::Cp852}) {
        QByteArray all;
        // Windows-1250 assigns no character to some bytes, such as 0x81; they must come back
        // unchanged too.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        EXPECT_EQ(platform::encode(platform::decode(all, cp), cp), all);
    }
}

TEST(CodePages, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(platform::encode(QStringLiteral("a日b"), CodePage::Windows1250), QByteArray("a?b"));
    EXPECT_FALSE(platform::canEncode(QStringLiteral("€"), CodePage::Cp852));
    EXPECT_TRUE(platform::canEncode(QStringLiteral("€"), CodePage::Windows1250));
}
