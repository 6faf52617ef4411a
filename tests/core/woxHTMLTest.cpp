#include "core/woxHTML.h"

#include <gtest/gtest.h>

TEST(HtmlSnippets, BuildTheirMarkup)
{
    struct Case { QString got, expected; } cases[] = {
        {HtmlBoldIf("a", true), "<B>a</B>"},
        {HtmlBoldIf("a", false), "a"},
        {BoldJoin({"Suma", "", 12}), "<B>Suma 12</B>"},
        {HtmlItalic(""), ""},
        {HtmlItalic("a"), "<I>a</I>"},
        {HtmlElement("color:red", {"a", "b"}, false, ""), "<span style=\"color:red\">a b</span>"},
        {HtmlElement("", {"a"}, true, "k"), "<div class=\"k\">a</div>"},
        {HtmlElement("s", {"a"}, true, "k"), "<div style=\"s\"  class=\"k\">a</div>"},
        {HtmlNumberLink(12, "FV 12"), "<A HREF=\"12\">FV 12</A>"},
        {HtmlNumberLink(12, ""), ""},
        {HtmlLink("wox", "faktura/1", ""), "<A HREF=\"wox:faktura/1\">faktura/1</A>"},
        {HtmlLink("", "https://a.pl/?q=\"x\"", "strona"), "<A HREF=\"https://a.pl/?q=%22x%22\">strona</A>"},
        {HtmlLink("http", "", "x"), ""},
        {EmailHtmlLink("biuro@firma.pl", true),
         "<IMG src=\"res://GRID_MAIL\"> <A HREF=\"mailto:biuro@firma.pl\">biuro@firma.pl</A>"},
        {EmailHtmlLink("biuro@firma.pl", false), "<A HREF=\"mailto:biuro@firma.pl\"><IMG src=\"res://GRID_MAIL\"></A>"},
        {EmailHtmlLink("zly adres", true), ""},
        {ToLabelHtml("a\r\nb\tc"), "</>a<br>b c</>"},
        {CloseBoldNegativeRed(""), ""},
        {CloseBoldNegativeRed("-5"), "<font color=\"#A61A32\">-5</font></b>"},
        {CloseBoldNegativeRed("5"), "5</b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(HtmlToText, TagsBreaksAndBlocks)
{
    struct Case { QString html, text; } cases[] = {
        {"a<br><br>b", "a\r\n  \r\nb"},
        {"a<BR>b<hr>c", "a\r\nb\r\n-\r\nc"},
        {"<table><tr><td>1<td>2</table>", "\r\n\t1\t2"},
        {"<head><title>x</title></head><b>tre&#347;&nbsp;&lt;ok&gt;</b>", QStringLiteral("tre&#347; <ok>")},
        {"<script>alert(1)</script>x<style>p{}</style>", "x"},
        {"a<br>_b", "a\r\n   b"},
        {"a<br><br><br><br>b", "a\r\n  \r\n\r\n  \r\nb"},
        {"a<br><br><br>b", "a\r\n  \r\n\r\nb"},
        {QStringLiteral("<p>\u2022 punkt \u2013 a\u00A0b</p>"), "- punkt - a b"},
        {"<b>&pound;5 &amp;pound; &copy;</b>", QStringLiteral("£5 &pound; (c)")},
        {"<i>&amp;quot;&quot;</i>", "&quot;\""},
        {"a &amp; b", "a &amp; b"},   // no "<": left as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlToPlainText(c.html), c.text) << c.html.toStdString();
    QString t = "x<!--&JAVASCRIPT>code<!--&/JAVASCRIPT>y";
    RemoveBetween("<!--&javascript>", "<!--&/javascript", t);
    EXPECT_EQ(t, "x>y");
    t = "a<x";
    RemoveBetween("<", ">", t);
    EXPECT_EQ(t, "a<x");
}

TEST(HtmlToText, EscapingRoundTrips)
{
    const QString samples[] = {
        "a < b && c > d", "\"cudzysłów\" i 'apostrof'", "&lt; już zakodowane &amp;", "&pound;&amp;amp;",
        QStringLiteral("Zażółć <b>nie tag</b>"), "", "&", "<>",
    };
    for (const QString& s : samples) {
        const QString escaped = HtmlEscape(s);
        EXPECT_FALSE(escaped.contains(u'<'));
        QString back = escaped;
        HtmlToTextInPlace(back);
        EXPECT_EQ(back, s) << s.toStdString();
        EXPECT_EQ(HtmlToPlainText("<b>" + escaped + "</b>"), s) << s.toStdString();
    }
}

TEST(Clipboard, CopiesPlainTextAndReadsItBack)
{
    EXPECT_TRUE(CopyToClipboard("<b>Suma</b><br>12"));
    EXPECT_EQ(ClipboardTextOr("x"), "Suma\r\n12");
    EXPECT_TRUE(CopyToClipboard("<b>raw</b>", true));
    EXPECT_EQ(ClipboardTextOr("x"), "<b>raw</b>");
    EXPECT_TRUE(CopyToClipboard("", true));
    EXPECT_EQ(ClipboardTextOr("domyślny"), QStringLiteral("domyślny"));
}

TEST(ParseUri, FieldsOfAFullLink)
{
    TExtractUri r;
    ASSERT_TRUE(ParseUri("https://jan:tajne@sklep.pl:8443/a/b.html?x=1&y=2#dol", 2, r));
    EXPECT_EQ(r.Scheme, 3);
    EXPECT_EQ(r.UserInfo, "jan:tajne");
    EXPECT_EQ(r.Host, "sklep.pl");
    EXPECT_EQ(r.Port, "8443");
    EXPECT_EQ(r.Path, "/a/b.html");
    EXPECT_EQ(r.Query, "x=1&y=2");
    EXPECT_EQ(r.Fragment, "dol");
    EXPECT_FALSE(r.OwnDomain);
    EXPECT_TRUE(r.Description.startsWith("OK https")) << r.Description.toStdString();
    EXPECT_TRUE(r.Description.contains("\r\nhost: sklep.pl")) << r.Description.toStdString();
    EXPECT_TRUE(r.Description.contains("\r\nhash: dol")) << r.Description.toStdString();

    EXPECT_FALSE(ParseUri("http://a b.pl", 0, r));
    EXPECT_TRUE(ParseUri("wox:faktura/12", 0, r));
    EXPECT_EQ(r.Scheme, 1);
    EXPECT_EQ(r.Path, "wox:faktura/12");
    EXPECT_TRUE(ParseUri("Blob:https://x.pl/1", 0, r));
    EXPECT_TRUE(r.IsBlob);
    EXPECT_EQ(r.Host, "x.pl");
    EXPECT_TRUE(ParseUri("data://image/png", 2, r));
    EXPECT_EQ(r.Scheme, 6);
    EXPECT_EQ(r.Path, "/image/png");
    EXPECT_TRUE(r.Description.isEmpty());
    EXPECT_FALSE(ParseUri("gopher://x.pl", 0, r));
    EXPECT_TRUE(ParseUri("gopher://x.pl", 1, r));
    EXPECT_EQ(r.Scheme, 0);
    EXPECT_TRUE(ParseUri("x.pl/a", 0, r));
    EXPECT_EQ(r.Host, "x.pl");
    EXPECT_TRUE(ParseUri("https://x.pl?q=1#f", 0, r));
    EXPECT_EQ(r.Host, "x.pl");
    EXPECT_EQ(r.Query, "q=1");
    EXPECT_EQ(UriHost("https://x.pl:80/a"), "x.pl");
    EXPECT_EQ(UriPath("https://x.pl/a/b?c"), "a/b");
    EXPECT_EQ(UriPath("a b"), "");
    EXPECT_EQ(UriSchemeName(5), "ftps");
    EXPECT_EQ(UriSchemeName(7), "");
}

TEST(ParseUri, OwnDomainNeedsTheWholeHostOrADotBoundary)
{
    const QString own = OwnWebDomains().first();
    struct Case { QString host; bool own; } cases[] = {
        {own, true}, {"www." + own, true}, {"a.b." + own.toUpper(), true},
        {"evil" + own, false}, {own + ".evil.com", false}, {"x-" + own, false},
    };
    for (const auto& c : cases) {
        TExtractUri r;
        ParseUri("https://" + c.host + "/x", 0, r);
        EXPECT_EQ(r.OwnDomain, c.own) << c.host.toStdString();
    }
}

TEST(AddressChecks, EmailDomainAndIPv4)
{
    struct Case { QString text; bool valid; };
    const Case emails[] = {
        {"a@b.c", true}, {"a@.c", false}, {"a@bc.d", true}, {" Jan@Firma.PL ", true}, {"a@b.pl.", false}, {"a,b@c.pl", false},
        {"@abc.pl", false}, {"a b@c.pl", false}, {"abc.pl", false}, {"a@pl.", false}, {"a@xy.pl@q", true},
    };
    for (const auto& c : emails)
        EXPECT_EQ(IsValidEmail(c.text), c.valid) << c.text.toStdString();
    const Case domains[] = {
        {"a.pl", true}, {"a.p", false}, {"-a.pl", false}, {"a.pl-", false}, {"Sklep-1.PL", true},
        {"sklep_1.pl", false}, {"sklep", false}, {QString(251, u'a') + ".pl", true}, {QString(252, u'a') + ".pl", false},
    };
    for (const auto& c : domains)
        EXPECT_EQ(IsValidDomain(c.text), c.valid) << c.text.toStdString();
    const Case ips[] = {
        {"192.168.1.1", true}, {"0.1.2.3", false}, {"1..2.3", false}, {"001.002.003.004", true},
        {"1.2.3.256", false}, {"1.2.3", false}, {"1.2.3.4.5", false}, {"10.0.0.1 port", true}, {"a.b.c.d", false},
        {"255.255.255.255", true}, {".1.2.3", false},
    };
    for (const auto& c : ips)
        EXPECT_EQ(IsIPv4Address(c.text), c.valid) << c.text.toStdString();
}

TEST(Colours, ConversionsAndMixing)
{
    EXPECT_EQ(ColorToHtml(255), "#FF0000");
    EXPECT_EQ(ColorToHtml(0x123456), "#563412");
    EXPECT_EQ(HtmlToColor("#563412"), 0x123456);
    EXPECT_EQ(HtmlToColor("#ff0000"), 255);
    try {
        HtmlToColor("red");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Niewłaściwy kolor 'red', musi zaczynać się od #!"));
    }
    EXPECT_THROW(HtmlToColor("#zz0000"), Exception);
    EXPECT_THROW(HtmlToColor("#FFF"), Exception);
    const Currency half = Currency::fromUnits(5000);
    EXPECT_EQ(ColorBlend(0x000000, 0xFFFFFF, half), 0x808080);   // 127.5 rounds up
    EXPECT_EQ(ColorBlend(0xFFFFFF, 0x000000, half), 0x808080);   // from either end
    EXPECT_EQ(ColorBlend(0x0000C8, 0x000000, Currency::fromUnits(2500)), 0x000096);   // 200 - 50
    EXPECT_EQ(ColorBlend(0x0000FF, 0x00FF00, Currency::fromUnits(15000)), 0x0000FF);
    EXPECT_EQ(ColorBlend(0x0000FF, 0x00FF00, Currency::fromInt(1)), 0x00FF00);
    EXPECT_EQ(ColorMultiply(0x102030, Currency::fromInt(2)), 0x204060);
    EXPECT_EQ(ColorMultiply(0x80FF10, Currency::fromInt(2)), 0xFFFF20);
    EXPECT_EQ(ColorDivide(0x204060, Currency::fromInt(2)), 0x102030);
    EXPECT_EQ(ColorDivide(0x204060, Currency::fromInt(4), Currency::fromInt(2)), 0x102030);
    EXPECT_EQ(ColorDivide(0x204060, Currency()), 0x204060);
    EXPECT_EQ(ColorDivide(0x030303, Currency::fromInt(2)), 0x020202);   // 1.5 rounds up
    // a system colour is resolved first, so the result is a plain RGB value
    EXPECT_GE(ColorMultiply(TColor(0x80000005), Currency::fromInt(1)), 0);
}
