// The logged-call viewer shows the request header without Authorization and answers without
// token values even when an entry holds them, and steps through the log; the Ministry's
// certificates window shows the pair fetched for its own environment only.
#include "KsefPeer.h"

#include "CertTestowy.h"
#include "ksef/client/ui/PaczkiApiKSEF.h"
#include "ksef/client/ui/TePaczkaApiKSEF.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

using namespace ksefpeer;

TEST_F(KsefBase, PackageViewerShowsMaskedHeaderAndBodyAndSteps)
{
    TWymianaHTTP w;
    w.Wykonano = true;
    w.Status = 200;
    w.ContentType = QStringLiteral("application/json");
    w.Body = "{}";
    for (int i = 0; i < 3; ++i)
        BazaNawigacjiKSEF()->AddItem(
            TNawigacjaKSEF::CreateZWymiany(srDEMO, TKSEFApiPars(), nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkTokenMetadata_GET));
    TNawigacjaKSEF* n = TNawigacjeKsef::Wpis(1);
    ASSERT_TRUE(n);
    // As an older build could have stored them.
    n->Setheader(QStringLiteral("GET /v2/tokens HTTP/1.1\r\nauthorization: Bearer TAJNY-dostep-1\r\nX-Error-Format: problem-details"));
    n->SetansiBODY(QStringLiteral("{\"accessToken\":{\"token\":\"TAJNY-dostep-2\",\"validUntil\":\"2026-06-15T11:00:00Z\"}}"));
    n->SetwideBODY(n->ansiBODY());

    TePaczkaApiKSEF okno(*n);
    const QString naglowek = okno.Teksty.at(QStringLiteral("eHeader"))->toPlainText();
    EXPECT_FALSE(naglowek.contains(QStringLiteral("TAJNY"))) << naglowek.toStdString();
    EXPECT_TRUE(naglowek.contains(QStringLiteral("X-Error-Format: problem-details")));
    for (const char* pole : {"eResultBody", "eWideBody", "eDecodedJson"}) {
        const QString t = okno.Teksty.at(QString::fromLatin1(pole))->toPlainText();
        EXPECT_FALSE(t.contains(QStringLiteral("TAJNY"))) << pole << ": " << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("validUntil"))) << pole;
    }
    EXPECT_EQ(okno.lbKtora->text(), QStringLiteral("2 z 3"));
    EXPECT_TRUE(okno.bPrev->isEnabled());
    EXPECT_TRUE(okno.bNext->isEnabled());
    okno.bNext->click();
    EXPECT_EQ(okno.lbKtora->text(), QStringLiteral("3 z 3"));
    EXPECT_FALSE(okno.bNext->isEnabled());
    EXPECT_EQ(okno.Pola.at(QStringLiteral("eHTTP"))->text(), QStringLiteral("GET"));

    // a call no longer in the store: position 0, no "previous", and "next" goes to the first
    std::unique_ptr<TNawigacjaKSEF> poza(
        TNawigacjaKSEF::CreateZWymiany(srDEMO, TKSEFApiPars(), nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkTokenMetadata_GET));
    TePaczkaApiKSEF sierota(*poza);
    EXPECT_EQ(sierota.lbKtora->text(), QStringLiteral("0 z 3"));
    EXPECT_FALSE(sierota.bPrev->isEnabled());
    ASSERT_TRUE(sierota.bNext->isEnabled());
    sierota.bNext->click();
    EXPECT_EQ(sierota.lbKtora->text(), QStringLiteral("1 z 3"));
}

// "Kompaktuj bazę danych" of the API packages window asks with the log store's real count of
// redundant records: two entries saved again left their two earlier versions in the file.
TEST_F(KsefBase, CompactingTheLogNamesItsRedundantRecords)
{
    TWymianaHTTP w;
    w.Wykonano = true;
    w.Status = 200;
    w.ContentType = QStringLiteral("application/json");
    w.Body = "{}";
    for (int i = 0; i < 3; ++i)
        BazaNawigacjiKSEF()->AddItem(
            TNawigacjaKSEF::CreateZWymiany(srDEMO, TKSEFApiPars(), nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkTokenMetadata_GET));
    for (int i = 1; i <= 2; ++i) {
        TNawigacjaKSEF* n = TNawigacjeKsef::Wpis(i);
        ASSERT_TRUE(n);
        n->Lock();
        n->SetansiBODY(QStringLiteral("{\"status\":%1}").arg(i));
        n->SetModified(true);
        n->Unlock();
    }
    TePaczkiApiKSEF okno;
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});   // the question declined: nothing is rewritten
    RunHandler([&okno] { okno.KompaktujClick(); });
    QStringList pokazane;
    for (const auto& m : ScriptedMessages::instance().shown)
        pokazane << m.text;
    const QString teksty = pokazane.join(QStringLiteral("\n---\n"));
    EXPECT_TRUE(teksty.contains(QStringLiteral("Czy skompaktować tę bazę danych?"))) << teksty.toStdString();
    EXPECT_TRUE(teksty.contains(QStringLiteral("Ilość zbędnych obiektów: 2"))) << teksty.toStdString();
}

// A logged call edited as any stored object is (a generic list's "Zmień") opens in the package
// window; what the window answers is the edit's answer. The entry names the program's version date.
TEST_F(KsefBase, AnEntryEditedAsAStoredObjectOpensThePackageWindow)
{
    ZarejestrujOknoPaczekApiKSEF();
    TWymianaHTTP w;
    w.Wykonano = true;
    w.Status = 200;
    w.ContentType = QStringLiteral("application/json");
    w.Body = "{}";
    auto* n = TNawigacjaKSEF::CreateZWymiany(srDEMO, TKSEFApiPars(), nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkTokenMetadata_GET);
    BazaNawigacjiKSEF()->AddItem(n);
    EXPECT_GT(n->progVerData(), 0.0);
    EXPECT_LE(n->progVerData(), n->DataCzas());
    for (const bool ok : {true, false}) {
        QStringList tytuly;
        TePaczkaApiKSEF::ModalnyTest = [&](TePaczkaApiKSEF* f) {
            tytuly << f->windowTitle();
            ok ? f->accept() : f->reject();
        };
        EXPECT_EQ(n->Edytuj(), ok);
        TePaczkaApiKSEF::ModalnyTest = nullptr;
        EXPECT_EQ(tytuly, QStringList{QStringLiteral("Paczka API KSEF")});
    }
    TNawigacjaKSEF::EdytujProc = nullptr;
}

TEST_F(KsefBase, MinistryCertificatesWindowShowsThePairOfItsOwnEnvironment)
{
    auto cert = ksefcert::zrob(QStringLiteral("KSeF MF PROD"), QString(), nullptr, -10, 300, nullptr);
    const QString plik = testenv::makeDir(QStringLiteral("mf")) + QStringLiteral("/mf.pem");
    ksefcert::zapisz(*cert, plik, "x");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TCertMfPair prod;
    prod.Sukces = true;
    prod.Token = TCertMF{true, QString::fromUtf8(f.readAll()), Now() - 10, Now() + 300};
    prod.Fa = prod.Token;
    auto& pary = TeWoxKSEF_CertyfikatyMF::OstatniePary();
    pary = {};
    pary[srPROD] = prod;

    TeWoxKSEF_CertyfikatyMF okno(srPROD);
    EXPECT_TRUE(okno.mCertToken->toPlainText().contains(QStringLiteral("KSeF MF PROD"))) << okno.mCertToken->toPlainText().toStdString();
    EXPECT_FALSE(okno.eCertFaWaznyDo->isHidden());
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Certyfikaty MF dla środowiska PROD"));

    // DEMO has had no pair in this run and no files: nothing of PROD shows there.
    TeWoxKSEF_CertyfikatyMF demo(srDEMO);
    EXPECT_EQ(demo.mCertToken->toPlainText(), QString());
    EXPECT_EQ(demo.mCertFa->toPlainText(), QString());
    EXPECT_TRUE(demo.eCertTokenWaznyOd->isHidden());
    EXPECT_EQ(demo.lbToken->text(), QStringLiteral("- jeszcze nie był zapisany"));
    pary = {};
}

// "Pobierz oba certyfikaty MF" runs under the hourglass and keeps each certificate as its PEM
// file; a file that cannot be written is told to the user, the other one is written all the same.
TEST_F(KsefPeer, FetchingTheMinistryCertificatesTellsOfAFileThatCouldNotBeWritten)
{
    const auto mf = ksefcert::zrob(QStringLiteral("KSeF MF TEST"), QString(), nullptr, -30, 365, nullptr);
    const QString der = ksefcert::base64DER(*mf);
    auto cert = [&](const QString& usage) {
        return QJsonObject{{QStringLiteral("certificate"), der},
                           {QStringLiteral("validFrom"), QStringLiteral("2026-01-01T00:00:00Z")},
                           {QStringLiteral("validTo"), QStringLiteral("2027-01-01T00:00:00Z")},
                           {QStringLiteral("usage"), QJsonArray{usage}}};
    };
    skrypt({{QStringLiteral("GET /security/public-key-certificates"),
             odp(200, QJsonArray{cert(QStringLiteral("KsefTokenEncryption")), cert(QStringLiteral("SymmetricKeyEncryption"))})}});
    TeWoxKSEF_CertyfikatyMF::OstatniePary() = {};
    TeWoxKSEF_CertyfikatyMF okno(srTEST);
    ASSERT_TRUE(QDir().mkpath(okno.PlikToken));   // a folder where the token's file should go
    QStringList klepsydra;
    const auto dawna = AppHooks.Hourglass;
    AppHooks.Hourglass = [&](bool on) { klepsydra << (on ? QStringLiteral("tak") : QStringLiteral("nie")); };
    ScriptedMessages::instance().clear();
    okno.bGetCertMF->OnClick(okno.bGetCertMF);
    AppHooks.Hourglass = dawna;

    EXPECT_EQ(klepsydra, (QStringList{QStringLiteral("tak"), QStringLiteral("nie")}));
    const auto& shown = ScriptedMessages::instance().shown;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front().text, QStringLiteral("Nie udało się zapisać pliku ") + okno.PlikToken);
    QFile fa(okno.PlikFa);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fa.readAll().startsWith("-----BEGIN CERTIFICATE-----"));
    EXPECT_TRUE(okno.lbFa->text().startsWith(QStringLiteral("zapisany"))) << okno.lbFa->text().toStdString();
    QDir(okno.PlikToken).removeRecursively();
    QFile::remove(okno.PlikFa);
    TeWoxKSEF_CertyfikatyMF::OstatniePary() = {};
}
