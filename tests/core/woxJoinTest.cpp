#include "CoreFixtures.h"

#include "core/woxJoin.h"
#include "core/woxKonwersje.h"

#include <QUuid>
#include <gtest/gtest.h>
#include <limits>

TEST(Join, SkipsEmptyValuesAndTidiesBlanks)
{
    struct Case {
        QString sep;
        WoxValues values;
        int flags;
        QString expected;
    } cases[] = {
        {QStringLiteral(", "), {"a", "", "b"}, 0, QStringLiteral("a, b")},
        {QStringLiteral(", "), {"a", "", "b"}, jvKeepEmpty, QStringLiteral("a,, b")},
        {QStringLiteral(", "), {"a", "", "b"}, jvParentheses, QStringLiteral("(a), (b)")},
        {QStringLiteral(" "), {"x", " .y"}, 0, QStringLiteral("x.y")},
        {QStringLiteral(" "), {"Suma", ":", 12}, 0, QStringLiteral("Suma : 12")},
        {QStringLiteral(" "), {"a", "\r\n", "b"}, 0, QStringLiteral("a \r\nb")},
        {QStringLiteral(" "), {"kwota", Currency::fromUnits(125000), "zł", true, 2.5}, 0,
         QStringLiteral("kwota 12,5 zł True 2,5")},
        // the ends of the amount's range, the smallest one from a damaged record
        {QStringLiteral(" "), {Currency::fromUnits(std::numeric_limits<qint64>::min())}, 0, QStringLiteral("-922337203685477,5808")},
        {QStringLiteral(" "), {Currency::fromUnits(std::numeric_limits<qint64>::max())}, 0, QStringLiteral("922337203685477,5807")},
        {QStringLiteral(" "), {Currency::fromUnits(-5)}, 0, QStringLiteral("-0,0005")},
        {QStringLiteral(" "), {WoxValue::Date(EncodeDateTime(2026, 3, 5)), WoxValue::Date(0), QVariant()}, 0,
         QStringLiteral("5-03-2026")},
        {QStringLiteral(" "), {QStringList{"a", "b"}, "c"}, 0, QStringLiteral("a b c")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinValues(c.sep, c.values, c.flags), c.expected);
    EXPECT_EQ(JoinScalarValues({"a", QStringList{"x"}, 3, QVariant()}), QStringLiteral("a 3"));
    EXPECT_EQ(JoinTwo(QStringLiteral("a"), QString(), QStringLiteral("-")), QStringLiteral("a"));
}

TEST(Join, LineBuilders)
{
    QString s;
    AddLabelValueLine(s, QStringLiteral("Suma:"), QStringLiteral("12"));
    AddLabelValueLine(s, QStringLiteral("Suma"), QStringLiteral("12"));
    AddLabelValueLine(s, QStringLiteral("Pusta"), QString());
    EXPECT_EQ(s, QStringLiteral("Suma:|12\r\nSuma:|12"));
    QString r;
    AddLabelValueLine(r, QStringLiteral("K"), QStringLiteral("1"), true);
    EXPECT_EQ(r, QStringLiteral("K:|<p align=\"alRight\">1"));
    QString t = QStringLiteral("a");
    AppendSep(t, QString(), QStringLiteral(";"));
    AppendSep(t, QStringLiteral("b"), QStringLiteral(";"));
    EXPECT_EQ(t, QStringLiteral("a;b"));
    EXPECT_EQ(WrapWithWords(QStringLiteral("od"), QStringLiteral("x"), QStringLiteral("zł")), QStringLiteral("od x zł"));
    EXPECT_EQ(WrapWithWords(QStringLiteral("od"), QString(), QStringLiteral("zł")), QString());
}

TEST(Join, FillingAndCutting)
{
    EXPECT_EQ(PadWith(QStringLiteral("ab"), true, 5, QStringLiteral("x")), QStringLiteral("ababx"));
    EXPECT_EQ(PadBlanks(false, 3, QStringLiteral("toolong")), QStringLiteral("toolong"));
    EXPECT_EQ(IntToStrZeroPad(4, 7), QStringLiteral("0007"));
    EXPECT_EQ(QuotedText(QStringLiteral("a \"b\" c"), 3), QStringLiteral("\"a b\""));
    EXPECT_EQ(TrimStrToInt(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(TrimStrToInt(QStringLiteral("1x")), 0);

    QString first, second;
    SplitAt50(QString(60, QLatin1Char('a')), first, second);
    EXPECT_EQ(first.size(), 50);
    EXPECT_EQ(second.size(), 10);
    const QString withBlank = QString(44, QLatin1Char('a')) + QLatin1Char(' ') + QString(25, QLatin1Char('b'));
    SplitAt50(withBlank, first, second);
    EXPECT_EQ(first.size(), 45);
    EXPECT_TRUE(first.endsWith(QLatin1Char(' ')));
    EXPECT_EQ(second, QString(25, QLatin1Char('b')));
    EXPECT_EQ(SplitAt50Second(QString(120, QLatin1Char('c'))).size(), 50);
    EXPECT_EQ(UpperFirst50(QStringLiteral("ab\r\ncd")), QStringLiteral("AB CD"));
    EXPECT_EQ(WrapHtml(10, QStringLiteral("<b>krótki</b>")), QStringLiteral("<b>krótki</b>"));
    EXPECT_EQ(WrapHtml(10, QStringLiteral("jeden <i>dwa</i> trzy cztery")), QStringLiteral("jeden <i>dwa</i><br>trzy cztery"));
}

TEST(Join, WordsAndLabelLines)
{
    EXPECT_EQ(FirstWords(2, 100, QStringLiteral("  jeden dwa trzy ")), QStringLiteral("jeden dwa"));
    EXPECT_EQ(ShortenWithEllipsis(2, 100, QStringLiteral("jeden dwa trzy")), QStringLiteral("jeden dwa") + QChar(0x2026));
    EXPECT_EQ(ShortenWithEllipsis(5, 100, QStringLiteral("jeden")), QStringLiteral("jeden"));
    EXPECT_EQ(HtmlLines({QStringLiteral("\r\nA"), QString(), QStringLiteral("B")}, true, false),
              QStringLiteral("<b>A</b>\r\nB</>"));
    EXPECT_EQ(HtmlLines2(QStringLiteral("a"), QStringLiteral("b"), false), QStringLiteral("</>a</><br></>b</>"));
    EXPECT_EQ(HtmlLines({}, true, true), QString());
    QString s;
    AddMoneyLine(s, QStringLiteral("Razem"), false, Currency::fromInt(5));
    AddMoneyLine(s, QStringLiteral("Pominięta"), true, Currency::fromInt(5));
    EXPECT_TRUE(s.startsWith(QStringLiteral("Razem:|<p align=\"alRight\">5,"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("Pominięta")));
}

TEST(Join, GuidAndColourTexts)
{
    EXPECT_TRUE(IsGUIDText(QStringLiteral("{") + QString(36, QLatin1Char('?')) + QStringLiteral("}")));
    EXPECT_FALSE(IsGUIDText(QStringLiteral("{123}")));
    EXPECT_TRUE(IsNullGUIDText(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));
    EXPECT_TRUE(IsNullGUID(QUuid()));
    EXPECT_FALSE(IsNullGUID(QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}"))));
    EXPECT_TRUE(IsHash32Text(QString(32, QLatin1Char('a'))));
    EXPECT_FALSE(IsHash32Text(QString(31, QLatin1Char('a')) + QLatin1Char('-')));
}

TEST(Join, ColourNamesTakeTheRalEntryFirst)
{
    struct Case { quint32 color; const char* name; };
    const Case cases[] = {
        {0xFFFFFF, "RAL 9010 Pure white"},               // in the table before the house "biały"
        {0x88BACD, "RAL 1000 Green beige"},
        {0xD7D7D7, "RAL 7035 Light grey"},               // 9018 has the same colour
        {0x0506CC, "RAL 3020 Traffic red"},
        {0xFF0506CC, "RAL 3020 Traffic red"},             // the top byte plays no part
        {0x000000, "czarny"},                            // no RAL entry: the house names
        {0x4AD6FF, "żółty"},
        {0xFEE6C5, "niebieski jasny"},
        {0x00694A, "zieleń butelkowa"},
        {0x123456, "#563412"},                           // neither: the colour's HTML text
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorName(c.color), QString::fromUtf8(c.name)) << std::hex << c.color;
}

TEST(Join, HaltLogsShowsAndQuits)
{
    QStringList hooked;
    MsgHook = [&](const QString& m, const std::exception*, const QString& x) { hooked << x + QLatin1Char(':') + m; };
    ForgetQuitRequest();
    bool quit = false;
    QuitApplicationHook = [&] { quit = true; };
    Boxes().clear();
    EXPECT_THROW(HaltJoin({QStringLiteral("brak"), QStringLiteral("bazy")}), EAbort);
    MsgHook = nullptr;   // both catch this test's locals
    QuitApplicationHook = nullptr;
    ForgetQuitRequest();
    EXPECT_TRUE(quit);
    EXPECT_EQ(hooked.value(0), QStringLiteral("HALT:brak bazy"));
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown.first().text.startsWith(QStringLiteral("Program musi zostać natychmiast zamknięty. \r\nPowód: brak bazy")));
}
