// How the KSeF state looks on the program's own controls: an environment's status label by
// access and login, the sender's glyph by its program file, and a certificate check in a memo.
#include "KsefPeer.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "ui/woxLabel.h"
#include "ui/woxMemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <memory>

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

namespace {

// A sender started outside this program, as its own process: it takes the lock the way a
// shell script would (flock on an open descriptor), says "gotowy" and waits. The process id
// stays the same through the exec, so it is what the sender records under "Handle".
std::unique_ptr<QProcess> nadawcaZBoku(const QString& blokada)
{
    if (!QDir().mkpath(QFileInfo(blokada).path()))
        return nullptr;
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral("/bin/sh"));
    p->setArguments({QStringLiteral("-c"), QStringLiteral("exec 9>\"$1\"; flock -x 9; echo gotowy; exec sleep 60"),
                     QStringLiteral("sh"), blokada});
    p->start();
    if (!p->waitForStarted(5000) || !p->waitForReadyRead(5000))
        return nullptr;
    return p;
}

void zapiszNadawce(const QString& exe, qint64 pid)
{
    platform::Registry::currentUser().writeValues(
        QStringLiteral("Software\\WOX\\woxKSEF"),
        {{QStringLiteral("exe"), platform::Registry::Value::ofString(exe)},
         {QStringLiteral("Handle"), platform::Registry::Value::ofInteger(qint32(pid))}});
}

} // namespace

TEST_F(KsefBase, ASenderStartedElsewhereCountsAsRunningIsNotStartedAgainAndIsAskedToClose)
{
    const QString exe = folder + QStringLiteral("woxksef-nadawca");
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    auto nadawca = nadawcaZBoku(TProfilKSEF::PlikBlokadyWoxKSEF());
    ASSERT_TRUE(nadawca);
    zapiszNadawce(exe, nadawca->processId());
    TWoxLabel l;
    PokazStanProgramuWoxKSEF(&l);
    EXPECT_EQ(l.Glyph(), b_Komp);
    TStatusProgramuWoxKSEF s;
    TProfilKSEF::StatusProgramuWoxKSEF(s);
    EXPECT_TRUE(s.Uruchomiony);
    EXPECT_EQ(s.Okno, qint32(nadawca->processId()));
    // The start command sees it running: no second copy, no refusal of a program outside the
    // installation folder.
    EXPECT_TRUE(TProfilKSEF::UruchomProgramWoxKSEF());
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());

    // Closing the program asks it to end.
    TProfilKSEF::ZamknijProgramWoxKSEF();
    ASSERT_TRUE(nadawca->waitForFinished(5000));
    EXPECT_EQ(nadawca->exitStatus(), QProcess::CrashExit);   // ended by a signal
    // Its lock went with it and its recorded id no longer counts.
    PokazStanProgramuWoxKSEF(&l);
    EXPECT_EQ(l.Glyph(), b_Play_Play);
    TProfilKSEF::StatusProgramuWoxKSEF(s);
    EXPECT_FALSE(s.Uruchomiony);
    EXPECT_EQ(s.Okno, 0);
}

TEST_F(KsefBase, ARecordedProcessIdWithoutTheSendersLockIsNeverSignalled)
{
    const QString exe = folder + QStringLiteral("woxksef-nadawca");
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A program that took over the number of a sender long gone: alive, but holding no lock.
    QProcess obcy;
    obcy.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(obcy.waitForStarted(5000));
    zapiszNadawce(exe, obcy.processId());
    TWoxLabel l;
    PokazStanProgramuWoxKSEF(&l);
    EXPECT_EQ(l.Glyph(), b_Play_Play);
    TProfilKSEF::ZamknijProgramWoxKSEF();
    EXPECT_FALSE(obcy.waitForFinished(500));
    obcy.kill();
    obcy.waitForFinished(3000);

    // A sender that holds its lock but records no id is running without a window.
    auto nadawca = nadawcaZBoku(TProfilKSEF::PlikBlokadyWoxKSEF());
    ASSERT_TRUE(nadawca);
    zapiszNadawce(exe, 0);
    PokazStanProgramuWoxKSEF(&l);
    EXPECT_EQ(l.Glyph(), b_Help);
    nadawca->kill();
    nadawca->waitForFinished(3000);
}
