// How the KSeF state looks on the program's own controls: an environment's status label by
// access and login, the sender's glyph by its program file, and a certificate check in a memo.
#include "KsefPeer.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "ui/woxLabel.h"
#include "ui/woxMemo.h"

using namespace ksefpeer;

TEST_F(KsefBase, StatusLabelFollowsAccessThenLoginAndIsYellowWithoutEither)
{
    struct Przypadek {
        const char* nazwa;
        bool profil;
        double dostepMin;   // < 0: no login at all
        double teraz;       // minutes after the login's moment
        QString podpis;
        TWoxGlyph glif;
        bool zolta;
    };
    const Przypadek przypadki[] = {
        {"dostęp", true, 30, 0, QStringLiteral("dostęp 29 min."), b_API_DEMO, false},
        {"tylko zalogowanie", true, 30, 40, QStringLiteral("odśwież"), b_API_DEMO, false},
        {"nic", true, -1, 0, QStringLiteral("zaloguj"), b_DEMO, true},
        {"zalogowanie wygasło", true, 30, 5 * 1440, QStringLiteral("zaloguj"), b_DEMO, true},
        {"brak profilu", false, -1, 0, QStringLiteral("brak profilu"), b_DEMO, true},
    };
    QWidget rodzic;
    auto* l = new TWoxLabel(&rodzic);
    const QDateTime start(QDate(2026, 6, 15), QTime(10, 0, 0));
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        platform::Clock::setFixed(start);
        profil = std::make_unique<TProfilKSEF>();
        profil->SetNIP(kNIP);
        platform::Registry::currentUser().deleteKey(profil->KluczRejestru(srDEMO));
        if (p.dostepMin >= 0)
            zaloguj(srDEMO, p.dostepMin);
        platform::Clock::setFixed(start.addSecs(qint64(p.teraz * 60) + 30));
        PokazStatusKSEF(p.profil ? profil.get() : nullptr, srDEMO, l);
        EXPECT_EQ(l->Caption(), p.podpis);
        EXPECT_EQ(l->Glyph(), p.glif);
        EXPECT_TRUE(l->isEnabled());
        EXPECT_EQ(!l->ParentColor() && l->woxColor() == cZolty_Velto, p.zolta);
        // A label that was yellow takes the parent's look again once there is access.
        if (p.zolta)
            EXPECT_EQ(l->woxFontColor(), cCzarny_Velto);
    }
    platform::Clock::setFixed(start);
    profil = std::make_unique<TProfilKSEF>();
    profil->SetNIP(kNIP);
    zaloguj(srDEMO, 30);
    PokazStatusKSEF(profil.get(), srDEMO, l);
    EXPECT_TRUE(l->ParentColor());
    EXPECT_EQ(l->woxFontColor(), cNiebieski_Velto);
}

TEST_F(KsefBase, SenderLabelShowsWhetherItsProgramExists)
{
    TWoxLabel l;
    PokazStanProgramuWoxKSEF(&l);
    EXPECT_EQ(l.Glyph(), b_Zamknij);
    EXPECT_FALSE(l.isEnabled());
    // The sender names its program file in its key; present but not started by us.
    const QString exe = folder + QStringLiteral("woxksef-nadawca");
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    platform::Registry::currentUser().writeValues(QStringLiteral("Software\\WOX\\woxKSEF"),
                                                  {{QStringLiteral("exe"), platform::Registry::Value::ofString(exe)}});
    PokazStanProgramuWoxKSEF(&l);
    EXPECT_EQ(l.Glyph(), b_Play_Play);
    EXPECT_TRUE(l.isEnabled());
}

TEST_F(KsefBase, CertificateCheckInAMemoLeavesTheErrorTextOut)
{
    TwoxMemo m;
    m.SetLabeled(true);
    TwoxCertOK ok;
    ok.OK = true;
    ok.Identyfikator = QStringLiteral("NIP: ") + kNIP;
    ok.Opis = QStringLiteral("certyfikat dla środowiska DEMO");
    PokazWynikSprawdzenia(ok, &m);
    EXPECT_EQ(m.toPlainText().split(QRegularExpression(QStringLiteral("\\s*\\r?\\n\\s*"))),
              (QStringList{ok.Identyfikator, ok.Opis, QStringLiteral("Certyfikat jest w porządku.")}));
    EXPECT_EQ(m.Color(), WoxColorToColor(cZielony_jasniejszy_Velto));
    EXPECT_EQ(m.LabelGlyph(), b_OK);

    TwoxCertOK zly = ok;
    zly.OK = false;
    zly.Blad = QStringLiteral("Certyfikat nie jest teraz ważny.");
    PokazWynikSprawdzenia(zly, &m);
    EXPECT_TRUE(m.toPlainText().endsWith(QStringLiteral("*** certyfikat NIE JEST OK.")));
    EXPECT_FALSE(m.toPlainText().contains(zly.Blad));
    EXPECT_EQ(m.Color(), WoxColorToColor(cZolty_Velto));
    EXPECT_EQ(m.LabelGlyph(), b_Uwaga);
}
