#include "CoreFixtures.h"
#include "TestEnv.h"
#include "core/woxKwoty.h"
#include "core/woxWspolne.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList linesWithValues(const TCustomWoxStrings& s)
{
    QStringList r;
    for (int i = 0; i < s.Count(); ++i)
        r << QStringLiteral("%1:%2").arg(s.Info(i)).arg(s.Strings(i));
    return r;
}

TEST(TaxKindLists, AllowedKindsOnly)
{
    TWoxStrings s;
    FillRyczaltList(s, {3});
    EXPECT_EQ(linesWithValues(s), (QStringList{QStringLiteral("0:nie księguj"), QStringLiteral("3:ryczałt 8,5%")}));
    FillRyczaltList(s);
    EXPECT_EQ(s.Count(), 11);
    EXPECT_EQ(s.Strings(10), QStringLiteral("ryczałt 15%"));

    FillRodzajKsiazkaList(s, {1, 2});
    EXPECT_EQ(linesWithValues(s), (QStringList{QStringLiteral("1:wartość sprzedanych towarów i usług"),
                                               QStringLiteral("2:pozostałe przychody")}));
    FillRodzajKsiazkaList(s);
    EXPECT_EQ(s.Count(), 10);
    EXPECT_EQ(s.Strings(rkBR), QStringLiteral("w tym: koszty działalności B+R"));
    EXPECT_EQ(s.Strings(_rkReprezentacjaiReklama), QStringLiteral("(dawne: reprezentacja i reklama)"));
}

class Sms : public ::testing::Test {
protected:
    void SetUp() override { Boxes().clear(); }
    void TearDown() override
    {
        MegaInputBoxHook = nullptr;
        SmsGatewayHook = nullptr;
    }
};

TEST_F(Sms, SentWithTheEditedNumberAndText)
{
    MegaInputBoxHook = [](const QString& caption, const QString& lineLabel, QString& line, const QString& memoLabel,
                          QString& memo) {
        EXPECT_EQ(caption, u"Wyślij SMS");
        EXPECT_EQ(lineLabel, u"Numer");
        EXPECT_EQ(memoLabel, u"Treść (160 znaków)");
        EXPECT_EQ(line, u"600100200");
        line = QStringLiteral("600100201");
        memo += QStringLiteral(" Do zobaczenia.");
        return true;
    };
    QString sentTo, sentText;
    SmsGatewayHook = [&](const QString& n, const QString& t) {
        sentTo = n;
        sentText = t;
        TSmsWynik r;
        r.Ok = true;
        r.Id = QStringLiteral("ID77");
        r.Status = QStringLiteral("przyjęty");
        return r;
    };
    TTestDane dane;
    EXPECT_TRUE(SendSms(QStringLiteral("600100200"), QStringLiteral("Wizyta jutro.")));
    EXPECT_EQ(sentTo, u"600100201");
    EXPECT_EQ(sentText, u"Wizyta jutro. Do zobaczenia.");
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown[0].text.startsWith(QStringLiteral("Tiponi SMS: Wysłano SMS na numer 600100201")));
    EXPECT_TRUE(Boxes().shown[0].text.contains(QStringLiteral("ID77")));
}

TEST_F(Sms, CancelledPromptAndFailedGateway)
{
    MegaInputBoxHook = [](const QString&, const QString&, QString&, const QString&, QString&) { return false; };
    EXPECT_FALSE(SendSms(QStringLiteral("1"), QStringLiteral("x")));
    EXPECT_TRUE(Boxes().shown.isEmpty());

    MegaInputBoxHook = [](const QString&, const QString&, QString&, const QString&, QString&) { return true; };
    SmsGatewayHook = [](const QString&, const QString&) {
        TSmsWynik r;
        r.Error = QStringLiteral("Brak prawidłowego loginu i hasła!");
        r.Code = 401;
        return r;
    };
    EXPECT_THROW(SendSms(QStringLiteral("1"), QStringLiteral("x")), EAbort);
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(Boxes().shown[0].text.startsWith(QStringLiteral("Nie udało się wysłać testowego SMS.")));
    EXPECT_TRUE(Boxes().shown[0].text.contains(QStringLiteral("Brak prawidłowego loginu i hasła!")));
    EXPECT_TRUE(Boxes().shown[0].text.contains(QStringLiteral("401")));
}

TEST(GuidList, ObjectsByGuid)
{
    TWoxGUIDlist list;
    TTestDoc a, b;
    const QString g = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    GUIDlistSet(list, g, &a);
    GUIDlistSet(list, g, &b);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(GUIDlistFind(list, g), &b);
    EXPECT_EQ(GUIDlistFind(list, QStringLiteral("{0}")), nullptr);
    EXPECT_EQ(GUIDlistObject(list, 5), nullptr);
    GUIDlistPut(list, 5, &a);   // invalid index: nothing
    GUIDlistPut(list, 0, &a);
    EXPECT_EQ(GUIDlistObject(list, 0), &a);
    TTestDane notAnObject;
    list.SetObject(0, &notAnObject);
    EXPECT_EQ(GUIDlistObject(list, 0), nullptr);
}

TEST(PrintFragments, NegativeAmountsInRed)
{
    EXPECT_EQ(AmountHtml(0, Currency()), QString());
    const QString minus = AmountHtml(0, Currency::fromInt(-1));
    EXPECT_TRUE(minus.startsWith(QStringLiteral("<font color=\"#A61A32\">")));
    EXPECT_TRUE(minus.endsWith(QStringLiteral("</font>")));
    EXPECT_EQ(AmountHtml(0, Currency::fromInt(5)), CurrencyAmountTextExact(0, Currency::fromInt(5)));
}

TEST(PrintFragments, PicturesOfExistingNonPngFilesAsSafeUrls)
{
    const QString dir = testenv::makeDir(QStringLiteral("obrazki"));
    const QString jpg = dir + QStringLiteral("/towar \"1\"<b>.jpg");
    const QString png = dir + QStringLiteral("/logo.PNG");
    for (const QString& f : {jpg, png}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const QString html = ImagesHtml(QStringLiteral("\"") + png + QStringLiteral("\"\r\n\"") + jpg + QStringLiteral("\"\r\n")
                                    + dir + QStringLiteral("/brak.jpg"));
    EXPECT_EQ(html.count(QStringLiteral("<IMG")), 1);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<IMG src=\"file:///")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("towar%20%221%22%3Cb%3E.jpg\">"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_EQ(ImagesHtml(QString()), QString());
}

} // namespace
