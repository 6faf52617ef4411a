// The buyer's notification of a KSeF invoice travels as a real mail: made through the mail
// module and sent by SMTP with STARTTLS to a local peer on 127.0.0.1.
#include "../mail/MailPeers.h"

#include "WysylkaKSEFFixture.h"

#include "mail/Email.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/store/woxMaileStart.h"
#include "mail/woxChilkat.h"
#include "mail/woxEmail.h"
#include "sales/woxAkcjeKSEF.h"
#include "sales/woxWysylkaKSEF.h"
#include "store/Wox_dm.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class PowiadomienieKSEFTest : public WysylkaKSEFTest {
protected:
    void SetUp() override
    {
        WysylkaKSEFTest::SetUp();
        if (IsSkipped())
            return;
        if (!mailtest::pythonHas(QStringLiteral("aiosmtpd")))
            GTEST_SKIP() << "python3-aiosmtpd is not installed: no local SMTP peer";
        ASSERT_TRUE(ca.make()) << "openssl could not make the test authority";
        ChilkatCaFile = ca.caCert;
        ASSERT_TRUE(smtp.start(ca, false)) << smtp.process.output().toStdString();
        ZarejestrujMaile();
        {
            TKontoPocztowe k(mailtest::kUser);
            k.Login = mailtest::kUser;
            k.Serwer = QStringLiteral("127.0.0.1");
            k.Port = QString::number(smtp.port);
            k.Implicit = false;
            k.SetHaslo(mailtest::kPassword);
        }
        TKontoPocztowe::ZwolnijKonta();
        opcja(37, mailtest::kUser);
    }
    void TearDown() override
    {
        MailHooks = TMailHooks();
        TKontoPocztowe::ZwolnijKonta();
        ChilkatCaFile.clear();
        delete BazaX1WgNumeru(baza_Maile);
        WysylkaKSEFTest::TearDown();
    }
    // A KSeF invoice with its KSeF number and times taken from a metadata row that has a hash.
    std::unique_ptr<TFaktura> kompletna()
    {
        auto d = numerowana();
        d->Nabywca()->Setemail(QStringLiteral("ksiegowosc@gesla-jazn.test"));
        TMetaFaktura* w = wiersz(1, QStringLiteral("FV/7/2026"), wysylkaNIP, QStringLiteral("7251801126"), numerKSEF(wysylkaNIP));
        w->SetString(13, QStringLiteral("AbC+/dEf1234="));
        w->SetDateTime(0, Date());
        UzupelnijZMetadanych(*d);
        return d;
    }

    mailtest::TestCa ca;
    mailtest::SmtpPeer smtp;
};

TEST_F(PowiadomienieKSEFTest, NotificationMailWithTheLinkReachesTheSmtpPeer)
{
    auto d = kompletna();
    ASSERT_TRUE(MaPelneDaneKSEF(*d));

    // declining the question about mailing a KSeF invoice makes no mail
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(PowiadomienieKSEF(*d), EAbort);
    EXPECT_EQ(BazaMaili()->Count(), 0);

    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    ASSERT_TRUE(PowiadomienieKSEF(*d)) << komunikaty().join(u'|').toStdString();
    const QStringList k = komunikaty();
    ASSERT_EQ(k.size(), 2) << k.join(u'|').toStdString();
    EXPECT_TRUE(k[0].startsWith(QStringLiteral("Czy na pewno wysłać klientowi fakturę KSEF?")));
    EXPECT_TRUE(k[1].startsWith(QStringLiteral("Mail został zapisany w module E-maile.")));
    ASSERT_EQ(BazaMaili()->Count(), 1);
    auto* mail = dynamic_cast<TwoxMail*>(BazaMaili()->GetItem(0));
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->Temat(), QStringLiteral("Faktura FV/7/2026 jest już dostępna w KSEF"));
    EXPECT_EQ(mail->Tresc(), TrescPowiadomieniaKSEF(*d));

    TwoxSendMail wynik;
    ScriptedMessages::instance().answer({true});   // "Czy wysłać teraz ten mail?"
    mail->Wyslij(wynik);
    ASSERT_TRUE(wynik.Ok) << wynik.Komunikat.toStdString() << " | " << smtp.process.output().toStdString();
    ASSERT_EQ(smtp.messages().size(), 1);
    QFile koperta(QString(smtp.messages().first()).replace(QStringLiteral(".eml"), QStringLiteral(".json")));
    ASSERT_TRUE(koperta.open(QIODevice::ReadOnly));
    const QJsonArray do_ = QJsonDocument::fromJson(koperta.readAll()).object().value(QStringLiteral("to")).toArray();
    ASSERT_FALSE(do_.isEmpty());
    EXPECT_EQ(do_.first().toString(), QStringLiteral("ksiegowosc@gesla-jazn.test"));
    TChilkatEmail wiadomosc;
    ASSERT_TRUE(wiadomosc.LoadEml(smtp.messages().first()));
    EXPECT_EQ(wiadomosc.Subject, QStringLiteral("Faktura FV/7/2026 jest już dostępna w KSEF"));
    EXPECT_TRUE(wiadomosc.Body.contains(QStringLiteral("https://qr.ksef.mf.gov.pl/invoice/5261040828/15-06-2026/AbC-_dEf1234")))
        << wiadomosc.Body.toStdString();
    EXPECT_TRUE(wiadomosc.Body.contains(d->NumerFakturyKSEF()));
}

} // namespace
