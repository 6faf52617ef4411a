// Appointment times moved to working hours, new mails to a party through the mail module's
// services, the contact line of a party and pictures saved as PNG.
#include "CommonFixtures.h"

#include "core/woxDaneTeksty.h"
#include "core/woxHTML.h"
#include "core/woxTypes.h"
#include "store/Wox_dm.h"
#include "platform/Clock.h"

#include <QImage>

namespace {

// Monday 15 June 2026, 9:00 is "now" for these tests.
TDateTime terminAt(int d, int h, int m) { return EncodeDateTime(2026, 6, d, h, m); }

class TerminyTest : public ApkaRecordTest {
protected:
    void SetUp() override
    {
        ApkaRecordTest::SetUp();
        platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        TTestUstawienia::values = {{181, 1600}, {182, 800}, {222, 15}};
    }
};

class MailTest : public ApkaRecordTest {
protected:
    void SetUp() override
    {
        ApkaRecordTest::SetUp();
        TTestUstawienia::values = {{37, QStringLiteral("biuro@firma.pl")}};
        MailHooks.KontoKompletne = [](const QString& a) { return a == QLatin1String("biuro@firma.pl"); };
        MailHooks.UtworzMail = [this](const QString&) {
            mail = new TApkaDok(1, nullptr);
            return mail;
        };
        MailHooks.DodajZalacznik = [this](TWoxBaseObject&, const QString& f) { attachments << f; };
        MailHooks.DodajDoMaili = [this](TWoxBaseObject* m, bool edit) {
            editFirst = edit;
            if (!accept) {
                delete m;
                mail = nullptr;
                return false;
            }
            kept.reset(m);
            return true;
        };
        MailHooks.IleDoWyslania = [] { return 4; };
    }
    TApkaDok* mail = nullptr;
    std::unique_ptr<TWoxBaseObject> kept;
    QStringList attachments;
    bool editFirst = false;
    bool accept = true;
};

} // namespace

TEST_F(TerminyTest, AppointmentMovesToAllowedTimes)
{
    struct Case {
        const char* what;
        TDateTime asked, expected;
    } cases[] = {
        {"rounded up to the step", terminAt(16, 10, 7), terminAt(16, 10, 15)},
        {"already on a step", terminAt(16, 10, 15), terminAt(16, 10, 15)},
        {"too late: next working day at the start", terminAt(16, 15, 50), terminAt(17, 8, 0)},
        {"too early: the start of the day", terminAt(16, 7, 0), terminAt(16, 8, 0)},
        {"Sunday: Monday at the start", terminAt(21, 11, 0), terminAt(22, 8, 0)},
        {"Saturday without Saturday work", terminAt(20, 11, 0), terminAt(22, 8, 0)},
        {"in the past: now, then rounded", terminAt(15, 7, 0), terminAt(15, 9, 0)},
        {"Friday evening: Monday", terminAt(19, 17, 0), terminAt(22, 8, 0)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DopasujTermin(c.asked), c.expected, 1e-7) << c.what;
    EXPECT_EQ(DopasujTermin(0), 0);
}

TEST_F(TerminyTest, DaysOffAndSaturdaysFromTheSettings)
{
    TTestUstawienia::values[229] = QString::number(qint64(EncodeDateTime(2026, 6, 16)));
    EXPECT_TRUE(CzyDzienWolny(terminAt(16, 12, 0)));
    EXPECT_NEAR(NajblizszyDzienRoboczy(terminAt(16, 12, 0)), terminAt(17, 12, 0), 1e-7) << "the time part stays";
    TTestUstawienia::values[208] = true;
    TTestUstawienia::values[213] = 900;
    TTestUstawienia::values[212] = 1300;
    EXPECT_NEAR(DopasujTermin(terminAt(20, 7, 0)), terminAt(20, 9, 0), 1e-7);
    EXPECT_NEAR(DopasujTermin(terminAt(20, 12, 50)), terminAt(22, 8, 0), 1e-7) << "after Saturday's end";
}

TEST_F(TerminyTest, TimePastMidnightBelongsToTheNextDay)
{
    // Without working hours a step of 60 moves 23:30 to midnight of the next day, never to
    // the start of the same day.
    TTestUstawienia::values = {{222, 60}};
    EXPECT_NEAR(DopasujTermin(terminAt(16, 23, 30)), terminAt(17, 0, 0), 1e-7);
}

TEST_F(MailTest, NewMailToAParty)
{
    TDane party;
    party.SetFirma(QStringLiteral("Hurt \"Max\"\r\nSp. z o.o."));
    party.Setemail(QStringLiteral("max@hurt.pl"));
    TKontoMaila account{QString(), QStringLiteral("sprzedaz@firma.pl")};
    TWoxBaseObject* made = NowyMailDoOdbiorcy(&party, QStringLiteral("Faktura\r\nFV 1"), QStringLiteral("W załączniku"), &account,
                                              QStringLiteral("/tmp/fv.pdf"));
    ASSERT_EQ(made, mail);
    EXPECT_FALSE(editFirst);
    EXPECT_EQ(attachments, QStringList{QStringLiteral("/tmp/fv.pdf")});
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(
        QStringLiteral("Mail został zapisany w module E-maile. \r\nWyślesz go w dogodnym momencie. \r\nRazem maili do wysłania: 4")));
}

TEST_F(MailTest, RefusalsAndMissingAccount)
{
    EXPECT_THROW(NowyMail(QStringLiteral("A"), QStringLiteral("zły adres"), QStringLiteral("T"), nullptr, QString(), QStringLiteral("B")),
                 EAbort);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Nieprawidłowy adres odbiorcy!"));

    accept = false;
    EXPECT_THROW(NowyMail(QStringLiteral("A"), QStringLiteral("a@b.pl"), QString(), nullptr, QString(), QStringLiteral("B")), EAbort);
    EXPECT_TRUE(editFirst) << "an empty subject always opens the editor";
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Mail nie został wysłany."));

    TTestUstawienia::values[37] = QStringLiteral("inne@firma.pl");
    EXPECT_THROW(NowyMail(QStringLiteral("A"), QStringLiteral("a@b.pl"), QStringLiteral("T"), nullptr, QString(), QStringLiteral("B")),
                 EAbort);
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text,
              QStringLiteral("Nie możesz wysłać maila. Nie skonfigurowano konta pocztowego!"));
}

TEST_F(MailTest, ContactLineOfAParty)
{
    TDane party;
    EXPECT_EQ(TelefonyIEmailHtml(&party, false), QString());
    party.Setemail(QStringLiteral("jan@firma.pl"));
    EXPECT_EQ(TelefonyIEmailHtml(&party, false), EmailHtmlLink(QStringLiteral("jan@firma.pl"), false));
    party.Settelefon(QStringLiteral("22 123 45 67"));
    EXPECT_EQ(TelefonyIEmailHtml(&party, true), TelefonyHtml(party) + QStringLiteral(", ") + EmailHtmlLink(QStringLiteral("jan@firma.pl"), true));
}

TEST_F(MailTest, PictureSavedAsPngAtAScale)
{
    QImage picture(101, 51, QImage::Format_ARGB32);
    picture.fill(QColor(200, 40, 40));
    const QString file = folder + QStringLiteral("obraz.png");
    EXPECT_FALSE(ZapiszObrazPNG(nullptr, file, 100, true));
    EXPECT_FALSE(ZapiszObrazPNG(&picture, QString(), 100, true));
    ASSERT_TRUE(ZapiszObrazPNG(&picture, file, 50, true));
    QImage back(file);
    EXPECT_EQ(back.size(), QSize(51, 26));
    EXPECT_EQ(QColor(back.pixel(25, 13)), QColor(200, 40, 40)) << "a flat picture stays flat";
    ASSERT_TRUE(ZapiszObrazPNG(&picture, file, 100, true));
    EXPECT_EQ(QImage(file).size(), QSize(101, 51));
}
