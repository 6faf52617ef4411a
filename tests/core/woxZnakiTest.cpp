#include "core/woxZnaki.h"

#include "platform/CodePages.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kLetters = QStringLiteral("ĄąĆćĘęŁłŃńÓóŚśŹźŻż");

QByteArray iconvBytes(const QString& text, const char* cp)
{
    QProcess p;
    p.start("iconv", {"-f", "UTF-8", "-t", QString::fromLatin1(cp)});
    p.waitForStarted();
    p.write(text.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished();
    return p.readAllStandardOutput();
}

} // namespace

TEST(PolishLetters, RowsAgreeWithIconv)
{
    EXPECT_EQ(PolishLetterRow(4), iconvBytes(kLetters, "WINDOWS-1250"));
    EXPECT_EQ(PolishLetterRow(2), iconvBytes(kLetters, "CP852"));
    EXPECT_EQ(PolishLetterRow(5), iconvBytes(kLetters, "ISO-8859-2"));
    // Mazovia has no iconv table: its row must at least be eighteen distinct bytes.
    const QByteArray maz = PolishLetterRow(3);
    EXPECT_EQ(QSet<char>(maz.begin(), maz.end()).size(), 18);
}

TEST(PolishLetters, ConvertBetweenEncodings)
{
    const QByteArray cp1250 = platform::encode(QStringLiteral("łŻx"), platform::CodePage::Windows1250);
    EXPECT_EQ(ConvertPolishLetters(4, 2, cp1250), QByteArray("\x88\xBDx"));
    EXPECT_EQ(ConvertPolishLetters(4, 1, cp1250), QByteArray("lZx"));
    EXPECT_EQ(ConvertPolishLetters(4, 4, cp1250), cp1250);
    for (int from = 2; from <= 5; ++from)
        for (int to = 2; to <= 5; ++to)
            EXPECT_EQ(ConvertPolishLetters(to, from, ConvertPolishLetters(from, to, PolishLetterRow(from))),
                      PolishLetterRow(from)) << from << to;
    EXPECT_EQ(StripPolishLetters(QStringLiteral("ŹŻ źż Ąą ü")), QStringLiteral("ZZ zz Aa ü"));
}

TEST(CharacterFilters, KeepOnlyTheirCharacters)
{
    struct Case { QString got, expected; } cases[] = {
        {OnlyDigits("a1b2-3"), "123"},
        {OnlyLetters(QStringLiteral("Zażółć 12 gęślą!")), QStringLiteral("Zażółćgęślą")},
        {OnlyLetters(QStringLiteral("a b1"), true), "a b"},
        {OnlyAlnum("a-b.c_d e1"), "abcde1"},
        {OnlyAlnum("a-b.c_d e1", false), "a-b.c_de1"},
        {OnlyAlnumSpace(QStringLiteral("ą b-1!")), QStringLiteral("ą b1")},
        {OnlyAlnumDash("a-b_c"), "a-bc"},
        {KeepSafeChars("a/b\\c?*d", "*"), "a/b\\c*d"},
        {KeepSafeChars(QStringLiteral("a–b")), QStringLiteral("a–b")},   // en dash is byte 150
        {KeepPrintableUpper("Ab1 #&x?"), "A1 #?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
    QString t = "x9y8";
    OnlyDigitsInPlace(t);
    EXPECT_EQ(t, "98");
}

TEST(CharacterFilters, FindCharsNamesEveryHit)
{
    QString found;
    EXPECT_TRUE(FindChars("a*b*c", &found, "`*$<>\r\n\t"));
    EXPECT_EQ(found, "gwiazdka, gwiazdka");
    EXPECT_TRUE(FindChars("x\ty@", &found, "\t@"));
    EXPECT_EQ(found, QStringLiteral("tabulator, małpa"));
    EXPECT_FALSE(FindChars("abc", &found, "*"));
    EXPECT_FALSE(FindChars("abc", nullptr, "*"));
    EXPECT_TRUE(AllCharsIn("", "abc"));
    EXPECT_FALSE(AllCharsIn("abd", "abc"));
}

TEST(Utf8, DecodingAndRepair)
{
    EXPECT_EQ(Utf8ToWide(QByteArray("\xC4\x85")), QStringLiteral("ą"));
    EXPECT_EQ(Utf8ToWide(QByteArray("a\xC4")), QString());
    EXPECT_EQ(Utf8ToWide(QByteArray("\xFF\xFE")), QString());
    EXPECT_EQ(Utf8WideToAnsi(QString::fromLatin1("\xC5\x82\xE2\x82\xAC\xE4\xB8\xAD")), QStringLiteral("ł€?"));
    // UTF-8 read as Windows-1250
    const QString original = QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ „cytat” – koniec");
    const QString misread = platform::decode(QByteArray("\xEF\xBB\xBF ") + original.toUtf8(),
                                             platform::CodePage::Windows1250);
    EXPECT_EQ(FixUtf8Polish(misread), QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ \"cytatâ€ť - koniec"));
    // quoted-printable leftovers: lead bytes dropped, known trail bytes become letters
    EXPECT_EQ(FixUtf8Polish("=C5=82=C3=B3d=C5=BA=20x ", true), QStringLiteral("łód=BA x"));
    EXPECT_EQ(FixUtf8Polish("=C5=82", false), "=C5=82");
}

TEST(CleanText, FlagsAndCount)
{
    int count = 0;
    EXPECT_EQ(CleanText("a\r\nb\tc", count, 8 + 16), "a b c");
    EXPECT_EQ(count, 2);
    count = 0;
    EXPECT_EQ(CleanText(QString(300, u'x'), count, 32).size(), 255);
    EXPECT_EQ(count, 45);
    count = 0;
    EXPECT_EQ(CleanText("a'b`c\"d&e", count, 1 + 2 + 4), "a b c d e");
    EXPECT_EQ(count, 4);
    count = 0;
    EXPECT_EQ(CleanText("a\"b", count, 0), "a\"b");
    EXPECT_EQ(count, 0);
    CleanedCharCount = 0;
    EXPECT_EQ(CleanTextUtf8(QStringLiteral("ą|b"), 16), QByteArray("\xC4\x85 b"));
    EXPECT_EQ(CleanedCharCount, 1);
}

TEST(PercentEncoding, RoundTripsOnWindows1250Bytes)
{
    EXPECT_EQ(PercentEncode(QStringLiteral("a b.ą")), "a%20b.%B9");
    const QString samples[] = {QStringLiteral("a b.ą"), QStringLiteral("Żółć/100%?&="), QString()};
    for (const QString& s : samples)
        EXPECT_EQ(PercentDecode(PercentEncode(s)), s);
    EXPECT_EQ(PercentDecode("50%"), "50%");
    EXPECT_EQ(PercentDecode("5%4"), "5%4");
    EXPECT_EQ(PercentDecode("%zz%41"), "%zzA");
    EXPECT_EQ(PercentDecode(QStringLiteral("ż%20")), QStringLiteral("ż "));
}

TEST(Hex, ConversionsAndPosnetChecksum)
{
    EXPECT_EQ(HexToInt("  1Fzz", 10), 31);
    EXPECT_EQ(HexToInt("FFFF", 2), 255);
    EXPECT_EQ(HexToInt("x1", 2), 0);
    EXPECT_EQ(WordToHex(43981), "ABCD");
    EXPECT_EQ(WordToHex(1), "0001");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(PosnetChecksum(QByteArray("ab")), "FF");
    EXPECT_EQ(PosnetChecksum(QByteArray("")), "FF");
    // 255 ^ 'A' (0x41) ^ 'B' (0x42) = 0xFC
    EXPECT_EQ(PosnetChecksum(QByteArray("\x1bPAB")), "FC");
    EXPECT_EQ(PosnetChecksum(QStringLiteral("xxą")), ByteToHex(0xFF ^ 0xB9));
}

TEST(SqlAndNames, QuotingSlugsAndFileNames)
{
    EXPECT_EQ(SqlQuote("O'Brien"), "'O''Brien'");
    EXPECT_EQ(SqlQuote("a'b", true), "'%a''b%'");
    EXPECT_EQ(SqlQuoteLeft("abcdef", 3), "'abc'");
    EXPECT_EQ(MakeSlug(QStringLiteral("Zażółć Gęślą!")), "zazolc-gesla");
    EXPECT_EQ(UrlSpaces(QStringLiteral("ul. Łąkowa 1")), "ul.%20Lakowa%201");
    struct Case { QString text; int max; QString expected; } cases[] = {
        {"a/b", 0, "a_b"},
        {"a:b*c", 0, "a b c"},
        {"a:*b", 0, "a b"},
        {QStringLiteral("Faktura ąę%20nr"), 0, "Faktura ae nr"},
        {"..", 0, "__"},
        {"../..", 0, ".._.."},
        {"Faktura VAT nr 1 dla klienta", 12, "Faktura"},
        {"Faktura VAT nr 1 dla klienta", 16, "Faktura VAT nr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(c.text, c.max), c.expected) << c.text.toStdString();
    EXPECT_EQ(StripPolishAlnumCut(QStringLiteral("Łódź, ul. 1"), 8), "Lodz ul ");
    EXPECT_EQ(StripPolishAndFit(QStringLiteral("Łódź"), 10), "Lodz");
    EXPECT_EQ(StripPolishAndFit("jeden dwa trzy cztery piec szesc siedem osiem", 40), "jeden dwa trzy cztery piec");
}

TEST(TransferTextField, PlainQuotedUpperWithLineMarkers)
{
    EXPECT_EQ(TransferTextField(2, 10, "<b>Zap\"ł?ata</b>"), QStringLiteral("\"ZAPŁATA\""));
    EXPECT_EQ(TransferTextField(2, 5, "abcdefghij"), "\"ABCD???EF???GHIJ\"");
    const QString r = TransferTextField(2, 5, "abcdefghijklmno");
    EXPECT_TRUE(r.startsWith("\"ABCD???")) << r.toStdString();
    EXPECT_TRUE(r.endsWith(QStringLiteral("\u2026\"").toUpper())) << r.toStdString();
}

TEST(Scramble, RoundTripsAndHidesThePlainText)
{
    const QString samples[] = {QString(), "a", "hasło123", QStringLiteral("Zażółć gęślą jaźń €𝄞"), QString(300, u'x')};
    for (const QString& s : samples) {
        const QString scrambled = Scramble(s);
        EXPECT_EQ(Unscramble(scrambled), s);
        EXPECT_TRUE(platform::canEncode(scrambled, platform::CodePage::Windows1250));
        if (s.size() > 2) {
            EXPECT_FALSE(scrambled.contains(s));
        }
    }
}
