// The login windows offscreen: the profile's login entry opens the password dialog, which
// checks the certificate and runs the signing dialog; "Przerwij" writes nothing, and an
// environment without a certificate refuses to open.
#include "CertTestowy.h"
#include "KsefPeer.h"
#include "ksef/client/ui/TeWoxKSEF_Zaloguj.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ksefpeer;
using namespace ksefcert;

class KsefOknaLogowania : public KsefPeer {
protected:
    void SetUp() override
    {
        KsefPeer::SetUp();
        if (IsSkipped())
            return;
        ZarejestrujOknaLogowaniaKSEF();
        ca = zrob(QStringLiteral("TEST CCK KSeF"), QString(), "keyCertSign,cRLSign", -30, 365, nullptr);
        login = zrob(QStringLiteral("Jan Kowalski"), QStringLiteral("TINPL-") + kNIP, "digitalSignature", -1, 300, ca.get());
        zapisz(*login, folder + QStringLiteral("okno.crt"), "Haslo!1");
        profil->Set_plikCertLogowanieDEMO(folder + QStringLiteral("okno.crt"));
        const QJsonObject wyzwanie{{QStringLiteral("challenge"), QStringLiteral("20260615-CR-1A2B3C4D5E-6F7A8B9C0D-11")},
                                   {QStringLiteral("timestamp"), DateTimeToQDateTime(minut(0.1)).toUTC().toString(Qt::ISODate)},
                                   {QStringLiteral("clientIp"), QStringLiteral("10.1.2.3")}};
        const QJsonObject wyslane{{QStringLiteral("referenceNumber"), QStringLiteral("20260615-AU-1A2B3C4D5E-6F7A8B9C0D-22")},
                                  {QStringLiteral("authenticationToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("auth-5")}}}};
        auto token = [](const QString& t, double min) {
            return QJsonObject{{QStringLiteral("token"), t},
                               {QStringLiteral("validUntil"), DateTimeToQDateTime(minut(min)).toUTC().toString(Qt::ISODate)}};
        };
        skrypt({{QStringLiteral("POST /auth/challenge"), odp(200, wyzwanie)},
                {QStringLiteral("POST /auth/xades-signature"), odp(202, wyslane)},
                {QStringLiteral("POST /auth/token/redeem"),
                 odp(200, QJsonObject{{QStringLiteral("accessToken"), token(QStringLiteral("okno-acc-1"), 15)},
                                      {QStringLiteral("refreshToken"), token(QStringLiteral("okno-ref-2"), 7 * 1440)}})}});
    }
    void TearDown() override
    {
        TeWoxKSEF_Zaloguj::ModalnyTest = nullptr;
        TeWoxKSEF_Demo::ModalnyTest = nullptr;
        ZalogujKSEFProc = nullptr;
        KsefPeer::TearDown();
    }
    std::unique_ptr<CertTestowy> ca, login;
};

TEST_F(KsefOknaLogowania, TheProfilesLoginRunsBothWindowsAndStoresTheTokens)
{
    bool podpisany = false;
    TeWoxKSEF_Zaloguj::ModalnyTest = [](TeWoxKSEF_Zaloguj* f) {
        EXPECT_EQ(f->eSrodowisko->text(), QStringLiteral("DEMO"));
        EXPECT_TRUE(f->bUzyjCertyfikatu->isEnabled());
        EXPECT_FALSE(f->bZalogujSieCertyfikatem->isEnabled());
        f->eHaslo->setText(QStringLiteral("Haslo!1"));
        f->cbStalyIP->setChecked(true);
        f->bUzyjCertyfikatu->click();
        EXPECT_TRUE(f->bZalogujSieCertyfikatem->isEnabled());
        f->bZalogujSieCertyfikatem->click();
    };
    TeWoxKSEF_Demo::ModalnyTest = [&](TeWoxKSEF_Demo* f) {
        f->Logowanie->Czekaj = nullptr;
        EXPECT_TRUE(f->cbTylkoTenIP->isChecked());
        f->btnGetChallengeClick();
        EXPECT_EQ(f->eChallenge->text(), QStringLiteral("20260615-CR-1A2B3C4D5E-6F7A8B9C0D-11"));
        EXPECT_FALSE(f->bWyslijZadanie->isEnabled());
        f->bPodpiszZadanieClick();
        podpisany = f->Logowanie->Zweryfikowane();
        EXPECT_TRUE(f->bWyslijZadanie->isEnabled());
        ScriptedMessages::instance().answer({true, true, true});
        f->bWyslijZadanieClick();
    };
    TwoxKsefZalogujCertemRes w;
    profil->Zaloguj(srDEMO, w);
    EXPECT_TRUE(podpisany);
    EXPECT_TRUE(w.Zalogowany);
    EXPECT_EQ(w.NumerZalogowania, QStringLiteral("20260615-AU-1A2B3C4D5E-6F7A8B9C0D-22"));
    TStatusPolaczeniaProfiluKSEF s;
    profil->GetTokeny(srDEMO, s);
    EXPECT_EQ(s.acc, QStringLiteral("okno-acc-1"));
    EXPECT_TRUE(s.Zalogowany);
}

TEST_F(KsefOknaLogowania, PrzerwijWritesNothingAndAnEnvironmentWithoutCertificateRefuses)
{
    TeWoxKSEF_Zaloguj::ModalnyTest = [](TeWoxKSEF_Zaloguj* f) {
        f->eHaslo->setText(QStringLiteral("Haslo!1"));
        f->bUzyjCertyfikatu->click();
        f->bZalogujSieCertyfikatem->click();
    };
    TeWoxKSEF_Demo::ModalnyTest = [](TeWoxKSEF_Demo* f) {
        f->btnGetChallengeClick();
        f->bPrzerwij->click();
    };
    TwoxKsefZalogujCertemRes w;
    profil->Zaloguj(srDEMO, w);
    EXPECT_FALSE(w.Zalogowany);
    EXPECT_FALSE(platform::Registry::currentUser().valueExists(profil->KluczRejestru(srDEMO), QStringLiteral("authRef")));

    ScriptedMessages::instance().clear();
    EXPECT_THROW(TeWoxKSEF_Zaloguj::Zaloguj(profil.get(), srTEST, w), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Brak danych certyfikatu.")));
}
