// The login windows offscreen: the profile's login entry opens the password dialog, which
// checks the certificate and runs the signing dialog; "Przerwij" writes nothing, and an
// environment without a certificate refuses to open. The menu's login-and-status window logs
// in and stays open, and its "Wyloguj" ends the session at KSeF before forgetting it.
#include "CertTestowy.h"
#include "KsefPeer.h"
#include "core/woxDaty.h"
#include "ksef/client/ui/TeWoxKSEF.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "ksef/client/ui/TeWoxKSEF_Zaloguj.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "ui/woxLabel.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <algorithm>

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
        // This authority issues the login certificate. It hides the base's member of the same
        // name, the HTTPS authority, which the base's SetUp has already used.
        ca = zrob(QStringLiteral("TEST CCK KSeF"), QString(), "keyCertSign,cRLSign", -30, 365, nullptr);
        login = zrob(QStringLiteral("Jan Kowalski"), QStringLiteral("TINPL-") + kNIP, "digitalSignature", -1, 300, ca.get());
        // The hooks type this same password later. Only DEMO gets a certificate path; the tests of
        // the refusals count on TEST having none.
        zapisz(*login, folder + QStringLiteral("okno.crt"), "Haslo!1");
        profil->Set_plikCertLogowanieDEMO(folder + QStringLiteral("okno.crt"));
        // The challenge is dated 0.1 min, about six seconds, after the fixed clock, because one
        // too far from this computer's time is refused before anything is signed.
        const QJsonObject wyzwanie{{QStringLiteral("challenge"), QStringLiteral("20260615-CR-1A2B3C4D5E-6F7A8B9C0D-11")},
                                   {QStringLiteral("timestamp"), DateTimeToQDateTime(minut(0.1)).toUTC().toString(Qt::ISODate)},
                                   {QStringLiteral("clientIp"), QStringLiteral("10.1.2.3")}};
        // referenceNumber becomes the number of the login, expected later in NumerZalogowania and
        // in the status window.
        const QJsonObject wyslane{{QStringLiteral("referenceNumber"), QStringLiteral("20260615-AU-1A2B3C4D5E-6F7A8B9C0D-22")},
                                  {QStringLiteral("authenticationToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("auth-5")}}}};
        // validUntil is counted from the fixed clock: 15 gives 10:15 the same day, 7 * 1440 gives
        // 10:00 a week later, both written in UTC.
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
        // The hooks are static and outlive the test, while some hold references to its locals;
        // left set, the next window would run a function whose variables are gone.
        TeWoxKSEF_Zaloguj::ModalnyTest = nullptr;
        TeWoxKSEF::ModalnyTest = nullptr;
        TeWoxKSEF_Demo::ModalnyTest = nullptr;
        ZalogujKSEFProc = nullptr;
        KsefPeer::TearDown();
    }
    std::unique_ptr<CertTestowy> ca, login;
};

// Goes through the whole login once, checking buttons and glyphs at each step, and then reads the
// tokens from the profile rather than from the windows.
TEST_F(KsefOknaLogowania, TheProfilesLoginRunsBothWindowsAndStoresTheTokens)
{
    // Filled inside the second hook, because the login object is reached through the window, which
    // is no longer at hand once Zaloguj has returned.
    bool podpisany = false;
    TeWoxKSEF_Zaloguj::ModalnyTest = [](TeWoxKSEF_Zaloguj* f) {
        EXPECT_EQ(f->eSrodowisko->text(), QStringLiteral("DEMO"));
        EXPECT_TRUE(f->bUzyjCertyfikatu->isEnabled());
        // The login button stays disabled until the certificate has been opened with the password;
        // the click on bUzyjCertyfikatu below is what enables it.
        EXPECT_FALSE(f->bZalogujSieCertyfikatem->isEnabled());
        EXPECT_EQ(f->bZalogujSieCertyfikatem->property("glif").toInt(), int(b_API_DEMO));
        EXPECT_EQ(f->bPomoc->text(), QStringLiteral("Jak się zalogować?"));
        f->eHaslo->setText(QStringLiteral("Haslo!1"));
        // This choice travels to the signing window, where cbTylkoTenIP is expected to be ticked
        // already.
        f->cbStalyIP->setChecked(true);
        f->bUzyjCertyfikatu->click();
        EXPECT_EQ(f->bUzyjCertyfikatu->property("glif").toInt(), int(b_OK));
        EXPECT_TRUE(f->bZalogujSieCertyfikatem->isEnabled());
        // The signing window comes up as a result of this click, so its hook, too, has to be
        // installed before Zaloguj is called.
        f->bZalogujSieCertyfikatem->click();
    };
    TeWoxKSEF_Demo::ModalnyTest = [&](TeWoxKSEF_Demo* f) {
        f->Logowanie->Czekaj = nullptr;
        EXPECT_TRUE(f->cbTylkoTenIP->isChecked());
        // Until the text is signed the group shows the glyph of the environment; the same property
        // turns to b_OK with the signature.
        EXPECT_EQ(f->gb3Podpis->property("glif").toInt(), int(TProfilKSEF::GlifSrodowiska(srDEMO)));
        // Fetching the challenge also makes the request, so signing is the next step, while
        // sending stays disabled until there is a signature.
        f->btnGetChallengeClick();
        EXPECT_EQ(f->eChallenge->text(), QStringLiteral("20260615-CR-1A2B3C4D5E-6F7A8B9C0D-11"));
        EXPECT_EQ(f->bPobierzWyzwanie->property("glif").toInt(), int(b_OK));
        EXPECT_EQ(f->gb1wyzwanie->property("glif").toInt(), int(b_OK));
        EXPECT_EQ(f->bPodpiszZadanie->property("glif").toInt(), int(b_Klucze));
        EXPECT_FALSE(f->bWyslijZadanie->isEnabled());
        f->bPodpiszZadanieClick();
        podpisany = f->Logowanie->Zweryfikowane();
        EXPECT_TRUE(f->bWyslijZadanie->isEnabled());
        EXPECT_EQ(f->bPodpiszZadanie->property("glif").toInt(), int(b_OK));
        EXPECT_EQ(f->bSprawdzPodpis->property("glif").toInt(), int(b_OK));
        EXPECT_EQ(f->gb3Podpis->property("glif").toInt(), int(b_OK));
        // Queued before the call, because the questions are asked from within the handler; the
        // first answer is the consent to send.
        ScriptedMessages::instance().answer({true, true, true});
        f->bWyslijZadanieClick();
    };
    TwoxKsefZalogujCertemRes w;
    profil->Zaloguj(srDEMO, w);
    EXPECT_TRUE(podpisany);
    EXPECT_TRUE(w.Zalogowany);
    EXPECT_EQ(w.NumerZalogowania, QStringLiteral("20260615-AU-1A2B3C4D5E-6F7A8B9C0D-22"));
    // A second reading, from the profile: w alone would not show that the tokens were stored.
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
    // Gives up halfway: the challenge has arrived, but nothing is signed or sent.
    TeWoxKSEF_Demo::ModalnyTest = [](TeWoxKSEF_Demo* f) {
        f->btnGetChallengeClick();
        f->bPrzerwij->click();
    };
    TwoxKsefZalogujCertemRes w;
    profil->Zaloguj(srDEMO, w);
    EXPECT_FALSE(w.Zalogowany);
    // A completed login leaves the challenge in authRef, so the missing value shows that a
    // challenge fetched and then abandoned is not written.
    EXPECT_FALSE(platform::Registry::currentUser().valueExists(profil->KluczRejestru(srDEMO), QStringLiteral("authRef")));

    // Cleared so that the box found below comes from this refusal and not from the run above.
    ScriptedMessages::instance().clear();
    EXPECT_THROW(TeWoxKSEF_Zaloguj::Zaloguj(profil.get(), srTEST, w), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Brak danych certyfikatu.")));
}

// The user sees what is signed and what came of it, and can make the request again by hand:
// "Pokaż, co podpisuję" before signing, "Pokaż podpisane" after, each in the XML preview.
TEST_F(KsefOknaLogowania, TheRequestAndTheSignedTextCanBeSeenAndTheRequestMadeAgain)
{
    QStringList pokazane;
    // The preview hook is shared and its replacement writes to a local list, so the old one is
    // kept and put back after the login. A failed ASSERT inside a lambda leaves that lambda alone,
    // so the restoring line is still reached.
    const auto dawny = PlikiKSEFHooks.PokazTekstXML;
    PlikiKSEFHooks.PokazTekstXML = [&](const QString& t) {
        pokazane << t;
        return true;
    };
    TeWoxKSEF_Zaloguj::ModalnyTest = [](TeWoxKSEF_Zaloguj* f) {
        f->eHaslo->setText(QStringLiteral("Haslo!1"));
        f->bUzyjCertyfikatu->click();
        f->bZalogujSieCertyfikatem->click();
    };
    TeWoxKSEF_Demo::ModalnyTest = [&](TeWoxKSEF_Demo* f) {
        f->Logowanie->Czekaj = nullptr;
        for (const auto& [przycisk, tekst] : {std::pair{f->bWygenerujZadanie, "Wygeneruj żądanie autoryzacyjne"},
                                              std::pair{f->bPokazCoPodpisze, "Pokaż, co podpisuję"},
                                              std::pair{f->bPokazPodpisane, "Pokaż podpisane"}})
            EXPECT_EQ(przycisk->text(), QString::fromUtf8(tekst));
        ScriptedMessages::instance().clear();
        f->bPokazPodpisaneClick();   // its stage is not shown yet: the handler as a step calls it
        ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
        EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Nie ma jeszcze podpisanego żądania!"));

        f->btnGetChallengeClick();
        // The challenge step has already made a request with the box as it stood then; this copy
        // is what the second request is compared with.
        const QString pierwsze = f->Logowanie->Zadanie;
        ASSERT_FALSE(pierwsze.isEmpty());
        // the stage is done once the request is made: the step is run as the challenge runs it
        f->cbTylkoTenIP->setChecked(!f->cbTylkoTenIP->isChecked());
        // Makes the request again for the same challenge. The box was flipped rather than set, so
        // the text has to change whatever state the window opened in.
        f->bWygenerujZadanieClick();
        EXPECT_NE(f->Logowanie->Zadanie, pierwsze) << "the restriction box changes the request";
        f->bPokazCoPodpisze->click();
        ASSERT_EQ(pokazane.size(), 1);
        // The preview has to show the very text that is going to be signed, character for
        // character.
        EXPECT_EQ(pokazane.last(), f->Logowanie->Zadanie);

        f->bPodpiszZadanieClick();
        // isHidden asks about the button itself, where isVisible would also be false if just a
        // parent were not shown.
        EXPECT_TRUE(f->bPokazCoPodpisze->isHidden());
        f->bPokazPodpisane->click();
        ASSERT_EQ(pokazane.size(), 2);
        EXPECT_TRUE(pokazane.last().contains(QStringLiteral("Signature"))) << pokazane.last().toStdString();
        // Giving up after the signature is still no login, as nothing was sent.
        f->bPrzerwij->click();
    };
    TwoxKsefZalogujCertemRes w;
    profil->Zaloguj(srDEMO, w);
    PlikiKSEFHooks.PokazTekstXML = dawny;
    EXPECT_FALSE(w.Zalogowany);
    // Counted again outside the hook: had the window never opened, the list would be empty and the
    // expectations in the hook untried.
    EXPECT_EQ(pokazane.size(), 2);
}

// ---- the login-and-status window of the menu ----

TEST_F(KsefOknaLogowania, StatusWindowLogsInStaysOpenAndShowsTheLogin)
{
    // Proves that the hook ran; otherwise a window that never opened would pass the checks written
    // inside it.
    bool przebieg = false;
    // Runs within the click on bZalogujSieCertyfikatem below, while the status window is still
    // open.
    TeWoxKSEF_Demo::ModalnyTest = [](TeWoxKSEF_Demo* f) {
        f->Logowanie->Czekaj = nullptr;
        f->btnGetChallengeClick();
        f->bPodpiszZadanieClick();
        ScriptedMessages::instance().answer({true, true, true});
        f->bWyslijZadanieClick();
    };
    TeWoxKSEF::ModalnyTest = [&](TeWoxKSEF* f) {
        przebieg = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("woxKSEF - Logowanie do KSEF"));
        EXPECT_EQ(GlifGrupy(f->gbZaloguj), b_DEMO);
        EXPECT_EQ(f->bZalogujSieCertyfikatem->Glyph(), b_API_DEMO);
        // Not logged in: the login group works, the status group does not.
        EXPECT_TRUE(f->gbZaloguj->isEnabled());
        EXPECT_FALSE(f->gbZalogowany->isEnabled());
        EXPECT_FALSE(f->bZalogujSieCertyfikatem->isEnabled());
        f->bUzyjCertyfikatu->Click();   // no password: refused, nothing checked
        EXPECT_FALSE(f->bZalogujSieCertyfikatem->isEnabled());
        f->eHaslo->setText(QStringLiteral("Haslo!1"));
        f->bUzyjCertyfikatu->Click();
        EXPECT_EQ(f->bUzyjCertyfikatu->Glyph(), b_OK);
        EXPECT_EQ(KolorVelto(f->mCertInfo), cZielony_jasniejszy_Velto);
        ASSERT_TRUE(f->bZalogujSieCertyfikatem->isEnabled());
        // The signing window is finished before this call returns, so the result and the switched
        // groups can be checked straight away.
        f->bZalogujSieCertyfikatem->Click();
        EXPECT_TRUE(f->Wynik.Zalogowany);
        EXPECT_TRUE(f->isVisible()) << "the window stays open after a login";
        // The two groups take turns: the login group works while the profile is logged out, the
        // status group while it is logged in.
        EXPECT_FALSE(f->gbZaloguj->isEnabled());
        EXPECT_TRUE(f->gbZalogowany->isEnabled());
        EXPECT_EQ(f->eRefNumber->text(), QStringLiteral("20260615-AU-1A2B3C4D5E-6F7A8B9C0D-22"));
        EXPECT_FALSE(f->eZalogowanyDo->text().isEmpty());
    };
    // The return value tells how the window was closed, not whether the login worked; that is read
    // from Wynik in the hook and from the profile below.
    EXPECT_FALSE(TeWoxKSEF::Pokaz(profil.get(), srDEMO)) << "no control closes it with OK";
    EXPECT_TRUE(przebieg);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    // The empty password was refused early in the run and other boxes may have followed, so the
    // whole list is searched and not just its last entry.
    EXPECT_TRUE(std::any_of(ScriptedMessages::instance().shown.cbegin(), ScriptedMessages::instance().shown.cend(),
                            [](const platform::MessageRequest& m) { return m.text.contains(QStringLiteral("Podanie hasła jest konieczne")); }));
    TStatusPolaczeniaProfiluKSEF s;
    profil->GetTokeny(srDEMO, s);
    EXPECT_TRUE(s.Zalogowany);
}

TEST_F(KsefOknaLogowania, StatusWindowWylogujRevokesAtKsefAndForgetsTheLogin)
{
    // A stored login with 30 minutes of access left, until 10:30 by the fixed clock, so the window
    // opens on its status side.
    zaloguj(srDEMO, 30);
    // Replaces the login script from SetUp; 204 is an answer without a body.
    skrypt({{QStringLiteral("DELETE /auth/sessions/current"), odp(204)}});
    TeWoxKSEF::ModalnyTest = [this](TeWoxKSEF* f) {
        EXPECT_FALSE(f->gbZaloguj->isEnabled());
        EXPECT_TRUE(f->bWyloguj->isEnabled());
        EXPECT_EQ(f->eRefNumber->text(), kLoginRef);
        // The first question declined: still logged in, nothing sent.
        ScriptedMessages::instance().answer({false});
        f->bWyloguj->Click();
        EXPECT_TRUE(zapytania().isEmpty());
        EXPECT_TRUE(f->gbZalogowany->isEnabled());
        ScriptedMessages::instance().answer({true});
        // The same button, now with consent: the window returns to its login side and the login
        // number is emptied.
        f->bWyloguj->Click();
        EXPECT_TRUE(f->gbZaloguj->isEnabled());
        EXPECT_FALSE(f->gbZalogowany->isEnabled());
        EXPECT_TRUE(f->eRefNumber->text().isEmpty());
    };
    TeWoxKSEF::Pokaz(profil.get(), srDEMO);
    const QList<QJsonObject> z = zapytania();
    // One request in total means that the declined click sent nothing and the accepted one was not
    // repeated.
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value(QStringLiteral("method")).toString(), QStringLiteral("DELETE"));
    EXPECT_EQ(z[0].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/auth/sessions/current"));
    TStatusPolaczeniaProfiluKSEF s;
    profil->GetTokeny(srDEMO, s);
    // The access was still good by the clock, so it is the removal of the stored values, not their
    // age, that ends the login here.
    EXPECT_FALSE(s.Zalogowany);
    EXPECT_TRUE(s.acc.isEmpty());
}

TEST_F(KsefOknaLogowania, StatusWindowRefusesWithoutCertificateOrKey)
{
    // The refusal has to come before the window is up, so a hook that runs at all is the failure.
    TeWoxKSEF::ModalnyTest = [](TeWoxKSEF*) { ADD_FAILURE() << "the window may not open"; };
    // DEMO with its key gone, and TEST, which never has a login certificate.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("okno.key")));
    // DEMO still has its certificate path, so the missing key is what gets refused there, while
    // TEST has no path at all. Both end in the same box and EAbort.
    for (int env : {int(srDEMO), int(srTEST)}) {
        SCOPED_TRACE(env);
        ScriptedMessages::instance().clear();
        EXPECT_THROW(TeWoxKSEF::Pokaz(profil.get(), env), EAbort);
        ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
        EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Brak danych certyfikatu.")));
    }
    // Without a profile there is no certificate to look up, and the entry ends in the same
    // exception.
    EXPECT_THROW(TeWoxKSEF::Pokaz(nullptr, srPROD), EAbort);
}

// ---- a login whose answers cannot be used ----

namespace {

// The argument is local time, as minut gives it; the text is UTC with milliseconds, used below for
// the challenge and for the tokens' ends.
QString utc(TDateTime lokalnie) { return DateTimeToQDateTime(lokalnie).toUTC().toString(Qt::ISODateWithMs); }

// The login of the profile's entry driven to the redeem; the window stays open when the tokens
// are refused, and is closed as "Przerwij" closes it.
void zalogujDoKonca()
{
    // This function only sets the hooks; the login starts when the caller then calls
    // profil->Zaloguj.
    TeWoxKSEF_Zaloguj::ModalnyTest = [](TeWoxKSEF_Zaloguj* f) {
        f->eHaslo->setText(QStringLiteral("Haslo!1"));
        f->bUzyjCertyfikatu->click();
        f->bZalogujSieCertyfikatem->click();
    };
    TeWoxKSEF_Demo::ModalnyTest = [](TeWoxKSEF_Demo* f) {
        f->Logowanie->Czekaj = nullptr;
        f->btnGetChallengeClick();
        // A challenge refused for its time leaves nothing prepared, and the hook ends here without
        // signing or sending.
        if (!f->Logowanie->Przygotowane())
            return;
        f->bPodpiszZadanieClick();
        ScriptedMessages::instance().answer({true, true, true});
        f->bWyslijZadanieClick();
        // Holds for callers whose login is meant to fail: the signed request was sent, but the
        // redeem gave nothing that may be stored.
        EXPECT_FALSE(f->Logowanie->Zapisane);
        EXPECT_TRUE(f->bPobierzTokeny->isEnabled()) << "the redeem may be tried again";
    };
}

} // namespace

// KSeF's clock is read from the challenge: tokens that are over when they arrive are no login,
// and the box says whether this computer's clock is off or the answer was stale. Nothing is
// stored; the login that was there stays.
TEST_F(KsefOknaLogowania, TokensAlreadyOverAreNoLoginAndTheBoxSaysWhichClockIsWrong)
{
    // The two offsets place KSeF's clock and the end of the access against the fixed 10:00; powod
    // is the explanation the box must then give.
    struct Przypadek {
        const char* nazwa;
        double wyzwanieMin;     // KSeF's time of the challenge against this computer's, minutes
        double dostepMin;       // the access's end against this computer's clock, minutes
        QString powod;
    };
    // In the first case the challenge says 07:00 and the access ends at 07:15, a quarter of an
    // hour ahead by KSeF's clock but 2 h 45 min gone by this one. In the second the challenge says
    // 10:00, so the clocks agree, and an access that ended at 09:58 was over when it came.
    const Przypadek przypadki[] = {
        {"this computer three hours ahead", -180, -165,
         QStringLiteral("Zegar tego komputera różni się od zegara KSEF o 180 min.: KSEF podał czas wyzwania 15-06-2026 07:00:00, "
                        "a ten komputer miał wtedy 15-06-2026 10:00:00.")},
        {"a stale answer", 0, -2, QStringLiteral("Zegary tego komputera i KSEF się zgadzają, więc odpowiedź KSEF jest nieaktualna.")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // An earlier login whose access ran out at 09:00 but whose refresh is good for five days.
        // It has its own token text, so overwriting it would show.
        zaloguj(srDEMO, -60, QStringLiteral("dostep-DAWNY-1"));
        auto token = [](const QString& t, double min) {
            return QJsonObject{{QStringLiteral("token"), t}, {QStringLiteral("validUntil"), utc(minut(min))}};
        };
        // The refresh is valid for a week in both cases and does not save the login: the access
        // alone decides. timestampMs is the same number in both, so the cases differ in timestamp
        // and in the access's end.
        skrypt({{QStringLiteral("POST /auth/challenge"),
                 odp(200, QJsonObject{{QStringLiteral("challenge"), QStringLiteral("20260615-CR-1A2B3C4D5E-6F7A8B9C0D-11")},
                                      {QStringLiteral("timestamp"), utc(minut(p.wyzwanieMin))},
                                      {QStringLiteral("timestampMs"), 1781517600000LL},
                                      {QStringLiteral("clientIp"), QStringLiteral("10.1.2.3")}})},
                {QStringLiteral("POST /auth/xades-signature"),
                 odp(202, QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("20260615-AU-1A2B3C4D5E-6F7A8B9C0D-22")},
                                      {QStringLiteral("authenticationToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("auth-5")}}}})},
                {QStringLiteral("POST /auth/token/redeem"),
                 odp(200, QJsonObject{{QStringLiteral("accessToken"), token(QStringLiteral("okno-acc-1"), p.dostepMin)},
                                      {QStringLiteral("refreshToken"), token(QStringLiteral("okno-ref-2"), 7 * 1440)}})}});
        // Cleared for each case, or the search below could find the box of the case before.
        ScriptedMessages::instance().clear();
        zalogujDoKonca();
        TwoxKsefZalogujCertemRes w;
        profil->Zaloguj(srDEMO, w);
        EXPECT_FALSE(w.Zalogowany);
        const auto& shown = ScriptedMessages::instance().shown;
        const auto box = std::find_if(shown.cbegin(), shown.cend(), [](const platform::MessageRequest& m) {
            return m.text.startsWith(QStringLiteral("Nie udało się zalogować: KSEF nie wydał ważnego dostępu."));
        });
        ASSERT_NE(box, shown.cend());
        // The expected end is 15-06-2026 07:15:00 in the first case and 15-06-2026 09:58:00 in the
        // second.
        EXPECT_TRUE(box->text.contains(QStringLiteral("Dostęp jest ważny do ") + FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), minut(p.dostepMin))
                                       + QStringLiteral(", a ten komputer ma już 15-06-2026 10:00:00.")))
            << box->text.toStdString();
        EXPECT_TRUE(box->text.contains(p.powod)) << box->text.toStdString();
        EXPECT_FALSE(std::any_of(shown.cbegin(), shown.cend(),
                                 [](const platform::MessageRequest& m) { return m.text.contains(QStringLiteral("Jesteś zalogowany")); }));
        TStatusPolaczeniaProfiluKSEF s;
        profil->GetTokeny(srDEMO, s);
        // Both values belong to the earlier login; a stored new one would show okno-acc-1 and a
        // number ending in -22.
        EXPECT_EQ(s.acc, QStringLiteral("dostep-DAWNY-1"));
        EXPECT_EQ(s.refNumber, kLoginRef);
    }
}

// A challenge refused for its time names both clocks.
TEST_F(KsefOknaLogowania, AChallengeFromAnotherDaySaysItsTimeAndThisComputersClock)
{
    // 26 hours back is 14-06-2026 08:00:00. The three hours of the test above get past the
    // challenge, this difference does not, so the script needs no answers for the later steps.
    skrypt({{QStringLiteral("POST /auth/challenge"),
             odp(200, QJsonObject{{QStringLiteral("challenge"), QStringLiteral("20260614-CR-1A2B3C4D5E-6F7A8B9C0D-11")},
                                  {QStringLiteral("timestamp"), utc(minut(-26 * 60))},
                                  {QStringLiteral("timestampMs"), 1781424000000LL},
                                  {QStringLiteral("clientIp"), QStringLiteral("10.1.2.3")}})}});
    ScriptedMessages::instance().clear();
    zalogujDoKonca();
    TwoxKsefZalogujCertemRes w;
    profil->Zaloguj(srDEMO, w);
    EXPECT_FALSE(w.Zalogowany);
    const auto& shown = ScriptedMessages::instance().shown;
    const auto box = std::find_if(shown.cbegin(), shown.cend(), [](const platform::MessageRequest& m) {
        return m.text.startsWith(QStringLiteral("Jest problem techniczny z przygotowaniem wyzwania autoryzacyjnego."));
    });
    ASSERT_NE(box, shown.cend());
    // The later lines are searched with their line breaks, so the layout of the box is checked
    // along with its words.
    for (const QString& linia : {QStringLiteral("Czas wyzwania różni się od zegara tego komputera."),
                                 QStringLiteral("\r\nczas wyzwania KSEF: 14-06-2026 08:00:00"),
                                 QStringLiteral("\r\nzegar tego komputera: 15-06-2026 10:00:00"),
                                 QStringLiteral("\r\nSprawdź datę i godzinę tego komputera.")})
        EXPECT_TRUE(box->text.contains(linia)) << box->text.toStdString();
    // The one request on record is the challenge itself.
    EXPECT_EQ(zapytania().size(), 1) << "nothing is signed or sent";
}
