#include "MailFixtures.h"
#include "ScriptedMessages.h"
#include "core/woxObjectList.h"
#include "core/woxReg.h"
#include "core/woxSimpleReg.h"
#include "mail/Email.h"

#include <QFile>

namespace {

const QString kKey = QStringLiteral("Software\\WOX\\woxMailer\\");

class MailAccount : public ::testing::Test {
protected:
    void SetUp() override { ScriptedMessages::instance().clear(); }
    void TearDown() override { TKontoPocztowe::ZwolnijKonta(); }
    mailtest::SettingsScope settings;
};

} // namespace

TEST_F(MailAccount, WritesItsKeyAndReadsItBackWithSignatureAndSealedPassword)
{
    {
        TKontoPocztowe k(QStringLiteral("Biuro@Firma.test"));
        k.Login = QStringLiteral("biuro@firma.test");
        k.Serwer = QStringLiteral("smtp.firma.test");
        k.Port = QStringLiteral("0");
        k.Implicit = true;
        k.PoziomTLS = 1;
        k.SetPodpis(QStringLiteral("Pozdrawiam\r\nBiuro"));
        k.SetHaslo(QStringLiteral("Hasło-Poczty!9"));
        EXPECT_TRUE(k.Kompletne());   // a port of "0" counts as given
    }
    TwoxReg r(kKey + QStringLiteral("Biuro@Firma.test"));
    EXPECT_EQ(r.GetString(QStringLiteral("Nazwa")), QStringLiteral("Biuro@Firma.test"));
    EXPECT_EQ(r.GetString(QStringLiteral("Nadawca")), QStringLiteral("Biuro"));
    EXPECT_EQ(r.GetString(QStringLiteral("Explicit")), QStringLiteral("0"));
    EXPECT_EQ(r.GetString(QStringLiteral("TLS12")), QStringLiteral("1"));
    EXPECT_FALSE(r.GetString(QStringLiteral("Key")).isEmpty());
    EXPECT_FALSE(r.GetString(QStringLiteral("CryptedPass")).isEmpty());
    EXPECT_FALSE(r.GetString(QStringLiteral("CryptedPass")).contains(QStringLiteral("Poczty")));

    // Another copy does not see the password without this user's key; the registry file never holds it.
    QFile file(platform::Registry::currentUser().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Poczty"));

    TKontoPocztowe* k = TKontoPocztowe::ZnajdzKonto(QStringLiteral("biuro@firma.TEST"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetHaslo(), QStringLiteral("Hasło-Poczty!9"));
    EXPECT_EQ(k->Podpis(), QStringLiteral("Pozdrawiam\r\nBiuro"));
    EXPECT_TRUE(k->Implicit);
    EXPECT_EQ(k->OpisTLS(), QStringLiteral("TLS 1.2, TLS"));
    EXPECT_TRUE(k->Szczegoly().contains(QStringLiteral("jest hasło")));
}

TEST_F(MailAccount, MissingValuesReadAsTheirDefaults)
{
    TwoxReg r(kKey + QStringLiteral("stare@firma.test"));
    r.SetString(QStringLiteral("Serwer"), QStringLiteral("mail.firma.test"));
    TKontoPocztowe* k = TKontoPocztowe::ZnajdzKonto(QStringLiteral("stare@firma.test"));
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Implicit);   // no "Explicit": TLS from the first byte
    EXPECT_EQ(k->PoziomTLS, 0);
    EXPECT_TRUE(k->OpisTLS().startsWith(QStringLiteral("TLS 1.1")));
    EXPECT_FALSE(k->Kompletne());
    EXPECT_FALSE(TKontoPocztowe(QStringLiteral("nowe@firma.test")).Implicit);   // a new account: STARTTLS
}

TEST_F(MailAccount, CompletenessLooksAtImapOnlyWhenOn)
{
    TKontoPocztowe k(QStringLiteral("a@firma.test"));
    k.Login = QStringLiteral("a@firma.test");
    k.Serwer = QStringLiteral("smtp.firma.test");
    k.Port = QStringLiteral("587");
    k.SetHaslo(QStringLiteral("x"));
    EXPECT_TRUE(k.Kompletne());
    k.IMAP = true;
    EXPECT_FALSE(k.Kompletne());
    k.SerwerIMAP = QStringLiteral("imap.firma.test");
    k.PortIMAP = QStringLiteral("993");
    EXPECT_TRUE(k.Kompletne());
    k.Serwer = QStringLiteral("zły host");
    EXPECT_FALSE(k.KompletnySMTP());
}

TEST_F(MailAccount, HostSuggestions)
{
    EXPECT_EQ(TKontoPocztowe::PodpowiedzSMTP(QStringLiteral("jan@firma.test")),
              (QStringList{"firma.test", "smtp.firma.test", "mail.firma.test", "poczta.firma.test"}));
    EXPECT_EQ(TKontoPocztowe::PodpowiedzSMTP(QStringLiteral("jan@smtp.firma.test")),
              (QStringList{"smtp.firma.test", "mail.smtp.firma.test", "poczta.smtp.firma.test"}));
    EXPECT_EQ(TKontoPocztowe::PodpowiedzIMAP(QStringLiteral("jan@Outlook.com")).first(), QStringLiteral("outlook.office365.com"));
    EXPECT_TRUE(TKontoPocztowe::PodpowiedzSMTP(QStringLiteral("bez-malpy")).isEmpty());
}

TEST_F(MailAccount, ChosenAccountAndDeletion)
{
    TKontoPocztowe* k = nullptr;
    {
        TKontoPocztowe n(QStringLiteral("usun@firma.test"));
        n.SetNazwa(QStringLiteral("Do usunięcia"));
    }
    k = TKontoPocztowe::ZnajdzKonto(QStringLiteral("usun@firma.test"));
    ASSERT_NE(k, nullptr);
    k->SetAktywneWybrane(true);
    EXPECT_EQ(settings.settings->texts.value(37), QStringLiteral("usun@firma.test"));
    EXPECT_TRUE(k->AktywneWybrane());

    ScriptedMessages::instance().answer({false});
    k->Usun();
    EXPECT_TRUE(TwoxSimpleReg::KeyExists(kKey + QStringLiteral("usun@firma.test")));
    ScriptedMessages::instance().answer({true});
    k->Usun();   // frees the list, and the account with it
    EXPECT_FALSE(TwoxSimpleReg::KeyExists(kKey + QStringLiteral("usun@firma.test")));
    EXPECT_EQ(TKontoPocztowe::ZnajdzKonto(QStringLiteral("usun@firma.test")), nullptr);

    // An account that was never written cannot be deleted.
    TKontoPocztowe never(QStringLiteral("nigdy@firma.test"));
    ScriptedMessages::instance().answer({true});
    EXPECT_THROW(never.Usun(), EAbort);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Usunięcie klucza z Rejestru nie było możliwe.")));

    // An address that would name another key is never written.
    TKontoPocztowe bad(QStringLiteral("..\\Opcje"));
    bad.SetNazwa(QStringLiteral("x"));
    EXPECT_TRUE(bad.KluczRejestru().isEmpty());
    EXPECT_FALSE(TwoxSimpleReg::KeyExists(QStringLiteral("Software\\WOX\\Opcje")));
}
