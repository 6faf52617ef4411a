// The production web-application window without its engine: captured answers of catalogued
// endpoints become download-log entries and leave no file, a package lands unpacked in the
// inbox (a bad one is said so), downloads go where they belong, and the daily log keeps no
// body, cookie or token.
#include "KsefPeer.h"

#include "ZipBombs.h"
#include "core/woxFolder.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ui/AplikacjaPodatnika.h"

#include <QDir>
#include <QProcess>

using namespace ksefpeer;

class AplikacjaPodatnikaOkno : public KsefBase {
protected:
    void SetUp() override
    {
        KsefBase::SetUp();
        T_Api::UstawAdresy(QStringLiteral("https://127.0.0.1:8443"), QStringLiteral("127.0.0.2"));
        ZarejestrujNawigacjeAP();
        ZarejestrujDaneAplikacjiPodatnika();
    }
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaNawigacjiAPNumer);
        T_Api::UstawAdresy(QString(), QString());
        KsefBase::TearDown();
    }
    static QString api(const QString& sciezka) { return QStringLiteral("https://127.0.0.1:8443/webs/api/v2") + sciezka; }
    static QString ksef()
    {
        const QString b = kNIP + QStringLiteral("-20260610-0123456789AB");
        return b + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(b);
    }
};

TEST_F(AplikacjaPodatnikaOkno, CapturedAnswersBecomeEntriesWithoutFilesOrSecrets)
{
    TeAplikacjaPodatnika okno;
    const QByteArray token = "{\"accessToken\":\"TAJNY-token-1\",\"refreshToken\":\"TAJNY-token-2\"}";
    EXPECT_TRUE(okno.Przechwyc(api(QStringLiteral("/auth/token/redeem")), 200, token));
    EXPECT_TRUE(okno.Przechwyc(api(QStringLiteral("/tokens")), 200, "{\"tokens\":[]}"));
    EXPECT_FALSE(okno.Przechwyc(api(QStringLiteral("/nieznany")), 200, "{\"x\":\"TAJNY-inny\"}"));
    EXPECT_FALSE(okno.Przechwyc(QStringLiteral("https://obcy.example/webs/api/v2/tokens"), 200, "{}"));
    EXPECT_EQ(okno.LicznikZasobow, 4);

    TBazaX1* b = BazaNawigacjiAP();
    ASSERT_EQ(b->Count(), 2);
    auto* redeem = dynamic_cast<TNawigacjaAP*>(b->GetItem(0));
    ASSERT_TRUE(redeem);
    EXPECT_EQ(redeem->ApiType(), int(akAuthTokenRedeem));
    EXPECT_TRUE(redeem->Odpowiedz().isEmpty());
    EXPECT_EQ(redeem->BodyLength(), token.size());
    EXPECT_TRUE(QFileInfo(redeem->FilePath()).fileName().startsWith(QStringLiteral("001; "))) << redeem->FilePath().toStdString();
    EXPECT_FALSE(QFileInfo::exists(redeem->FilePath())) << "the saved answer goes once its entry exists";
    EXPECT_EQ(redeem->SesjaId().size(), 21);
    // nothing saved is left in the capture folder but the daily log
    const QStringList zostalo = QDir(TWoxFolder::GetPath(9)).entryList(QDir::Files);
    EXPECT_EQ(zostalo, QStringList{QFileInfo(TeAplikacjaPodatnika::PlikLogu()).fileName()});

    QFile log(TeAplikacjaPodatnika::PlikLogu());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray tresc = log.readAll();
    EXPECT_FALSE(tresc.contains("TAJNY")) << tresc.constData();
    EXPECT_TRUE(tresc.contains("/webs/api/v2/tokens"));
    QFile baza(b->Plik());
    ASSERT_TRUE(baza.open(QIODevice::ReadOnly));
    EXPECT_FALSE(baza.readAll().contains("TAJNY"));
}

TEST_F(AplikacjaPodatnikaOkno, APackageIsUnpackedIntoTheInboxAndABadOneIsSaidSo)
{
    const QString zip = testenv::makeDir(QStringLiteral("zip")) + QStringLiteral("/p.zip");
    ASSERT_TRUE(zipbomb::write(zip, {zipbomb::Entry{ksef().toUtf8() + ".xml", 0, -1, false, QByteArray("<Faktura/>")}}));
    QFile z(zip);
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    TeAplikacjaPodatnika okno;
    okno.Przechwyc(api(QStringLiteral("/invoices/zip-xmls")), 200, z.readAll());
    const QString inbox = TWoxFolder::GetPath(40);
    EXPECT_TRUE(QFileInfo::exists(inbox + ksef() + QStringLiteral(".xml")));
    auto& msg = ScriptedMessages::instance();
    const auto powiedziano = [&msg](const QString& poczatek) {
        for (const auto& m : msg.shown)
            if (m.text.startsWith(poczatek))
                return true;
        return false;
    };
    EXPECT_TRUE(powiedziano(QStringLiteral("Rozpakowałem pobraną paczkę.")));
    EXPECT_FALSE(powiedziano(QStringLiteral("Nie rozpakowałem")));
    EXPECT_EQ(BazaNawigacjiAP()->Count(), 1);

    const QString zly = testenv::makeDir(QStringLiteral("zly")) + QStringLiteral("/z.zip");
    ASSERT_TRUE(zipbomb::write(zly, {zipbomb::Entry{"../uciekinier.xml", 0, -1, false, QByteArray("x")}}));
    QFile zz(zly);
    ASSERT_TRUE(zz.open(QIODevice::ReadOnly));
    okno.Przechwyc(api(QStringLiteral("/invoices/zip-xmls")), 200, zz.readAll());
    EXPECT_TRUE(powiedziano(QStringLiteral("Nie rozpakowałem pobranej paczki.")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(inbox).dir().absolutePath() + QStringLiteral("/uciekinier.xml")));
    EXPECT_EQ(BazaNawigacjiAP()->Count(), 2);
}

TEST_F(AplikacjaPodatnikaOkno, DownloadsGoToTheInboxUnderSafeNames)
{
    const QString inbox = QStringLiteral("/skrzynka/");
    const TDateTime teraz = EncodeDateTime(2026, 6, 15, 10, 11, 12);
    const struct {
        QString proponowana;
        QString cel;
        bool wpis;
    } przypadki[] = {
        {QStringLiteral("/pobrane/pack.zip"), inbox + QStringLiteral("paczka-20260615-101112.zip"), false},
        {QStringLiteral("/pobrane/") + ksef() + QStringLiteral(" (2).xml"), inbox + ksef() + QStringLiteral(".xml"), true},
        {QStringLiteral("/pobrane/../") + ksef() + QStringLiteral(".xml"), inbox + ksef() + QStringLiteral(".xml"), true},
        {QStringLiteral("/pobrane/faktura.pdf"), QStringLiteral("/pobrane/faktura.pdf"), true},
        {QStringLiteral("/pobrane/inne.txt"), QStringLiteral("/pobrane/inne.txt"), false},
    };
    for (const auto& c : przypadki) {
        const TCelPobrania cel = CelPobrania(c.proponowana, inbox, teraz);
        EXPECT_EQ(cel.Sciezka, c.cel) << c.proponowana.toStdString();
        EXPECT_EQ(cel.Wpis, c.wpis) << c.proponowana.toStdString();
    }
    // the window: a PDF keeps its path and makes an entry, a pack makes none
    TeAplikacjaPodatnika okno;
    TPobieranieAP f;
    f.Uri = QStringLiteral("blob:https://127.0.0.1:8443/abc");
    EXPECT_EQ(okno.Pobieranie(folder + QStringLiteral("faktura.pdf"), f), folder + QStringLiteral("faktura.pdf"));
    EXPECT_EQ(BazaNawigacjiAP()->Count(), 1);
    EXPECT_TRUE(okno.Pobieranie(folder + QStringLiteral("pack.zip"), f).startsWith(TWoxFolder::GetPath(40) + QStringLiteral("paczka-")));
    EXPECT_EQ(BazaNawigacjiAP()->Count(), 1);
}

TEST_F(AplikacjaPodatnikaOkno, AUpoAnswerKeptInItsEntryValidatesAgainstTheUpoSchema)
{
    QFile wzor(QStringLiteral(WOX_TEST_REFERENCE "/ksef-api/upo-samples/kontekst-nip/upo-sesja-kontekst-id-nip.xml"));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    // the official example comes from the test environment; production names its receiver
    // with the schema's fixed value
    QByteArray upo = wzor.readAll();
    upo.replace(QStringLiteral("Ministerstwo Finansów - środowisko testowe (TE)").toUtf8(), QStringLiteral("Ministerstwo Finansów").toUtf8());
    TeAplikacjaPodatnika okno;
    const QString ref = QStringLiteral("20260615-SO-2D3BF8B000-BFA0ED2E71-87");
    EXPECT_TRUE(okno.Przechwyc(api(QStringLiteral("/sessions/") + ref + QStringLiteral("/upo-xml")), 200, upo));
    ASSERT_EQ(BazaNawigacjiAP()->Count(), 1);
    auto* wpis = dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(0));
    ASSERT_TRUE(wpis);
    EXPECT_EQ(wpis->ApiType(), int(akUpoSesji));
    EXPECT_TRUE(wpis->ZawieraXML());
    EXPECT_TRUE(QFileInfo(wpis->FilePath()).fileName().contains(ref));
    const QString kopia = folder + QStringLiteral("upo-z-wpisu.xml");
    QFile k(kopia);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.write(wpis->Odpowiedz().toUtf8());
    k.close();
    EXPECT_EQ(wpis->Odpowiedz().toUtf8(), upo) << "the entry keeps the answer whole";
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(WOX_SOURCE_DIR "/data/schemas/ksef-api/upo/upo-v4-3.xsd"), kopia});
    if (!xmllint.waitForStarted())
        GTEST_SKIP() << "xmllint is not installed";
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();
}
