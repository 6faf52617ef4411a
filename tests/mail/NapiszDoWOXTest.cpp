// The support ticket against a local ticket service on 127.0.0.1: the request's path parts, the
// base64 fields, the attachment archive opened only with the one-time password, the ticket
// number of a 252 answer, the data upload's 252/254, and no log line holding the password.
#include "MailFixtures.h"
#include "core/WoxFiles.h"
#include "core/woxFolder.h"
#include "core/woxStrings.h"
#include "mail/woxNapiszDoWOX.h"
#include "platform/CodePages.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

// Gives a test its own service process, request log, ticket identifier and password. The code
// under test takes the service address and the web id from globals, so SetUp changes process-wide
// state, and two of these tests must not run at once in one process.
class ZgloszenieDoWOX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (mailtest::python().isEmpty())
            GTEST_SKIP() << "python3 is not installed: no local ticket service";
        log = testenv::makeDir(QStringLiteral("zgłoszenia")) + QStringLiteral("/requests.jsonl");
        port = testpeer::freeTcpPort();
        ASSERT_TRUE(peer.start(mailtest::python(), {mailtest::dataFile(QStringLiteral("zgloszenia_peer.py")), QString::number(port), log},
                               port))
            << peer.output().toStdString();
        dawnyAdres = ZgloszeniaAdresUslugi;
        // This is just the front of the address. The code under test adds the web id, a number,
        // the operation, the identifier and the password, giving for example
        // /api24/Velto/wox-web/1597/napisz/zgl-7f3a/Otp9Kq2WxZ81.
        ZgloszeniaAdresUslugi = QStringLiteral("http://127.0.0.1:%1/api24/Velto").arg(port);
        ChilkatHooks.WebId = [] { return QStringLiteral("wox-web"); };
        id.ID = QStringLiteral("zgl-7f3a");
        id.OTP = QStringLiteral("Otp9Kq2WxZ81");
    }
    void TearDown() override
    {
        ZgloszeniaAdresUslugi = dawnyAdres;
        ChilkatHooks = TChilkatHooks();
    }
    // Reads the whole request log again at each call, one JSON object per line in the order of the
    // file, so the count grows during a test. A log that can't be opened gives an empty list.
    QList<QJsonObject> zadania() const
    {
        QList<QJsonObject> out;
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }
    static QByteArray cialo(const QJsonObject& o) { return QByteArray::fromBase64(o.value(QStringLiteral("body")).toString().toLatin1()); }
    // Joins the text of the files directly in the log folder, so a search for the password doesn't
    // depend on which file the program wrote to. Files that can't be opened are left out.
    static QString logProgramu()
    {
        QStringList all;
        for (const QString& f : QDir(LogFolder()).entryList(QDir::Files)) {
            QFile file(QDir(LogFolder()).filePath(f));
            if (file.open(QIODevice::ReadOnly))
                all << QString::fromUtf8(file.readAll());
        }
        return all.join(QLatin1Char('\n'));
    }

    testpeer::LocalProcess peer;
    QString log, dawnyAdres;
    quint16 port = 0;
    TIdentyfikatorZgloszenia id;
};

TEST_F(ZgloszenieDoWOX, TheTicketGoesWithItsFieldsAndAProtectedAttachment)
{
    TAPIzgloszenie t;
    t.Tytul = QStringLiteral("PRIORYTET Błąd w programie lub problem techniczny - Nie drukuje się faktura");
    t.Tresc = QStringLiteral("Kategoria: Błąd\r\n\r\nPo kliknięciu Drukuj nic się nie dzieje.");
    t.Osoba = QStringLiteral("Zofia Żółkiewska");
    t.Telefon = QStringLiteral("+48 600 100 200");
    t.Email = QStringLiteral("zofia@firma.test");
    t.Zgody = QStringLiteral("Rozumiem i akceptuję");
    t.Uzytkownik = QStringLiteral("Administrator");
    t.DaneTechniczne = QStringLiteral("System=Debian 12\r\nPamięć=8 GB");
    t.Log = QStringLiteral("12:00 start\r\n12:01 błąd wydruku");
    TAPIwyslijZgloszenie r;
    WyslijZgloszenie(id, t, r);
    ASSERT_TRUE(r.Ok) << r.Odpowiedz.Status << " " << r.Odpowiedz.Blad.toStdString();
    EXPECT_EQ(r.NumerZgloszenia, QStringLiteral("WOX-2026-0042"));
    EXPECT_TRUE(QFileInfo::exists(r.PlikKopii)) << r.PlikKopii.toStdString();
    // The ticket number is in the name, so the copy can get this name only once the answer has
    // been read.
    EXPECT_TRUE(r.PlikKopii.endsWith(QStringLiteral("Napisz do WOX WOX-2026-0042.wox")));

    const QList<QJsonObject> z = zadania();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value(QStringLiteral("path")).toString(), QStringLiteral("/api24/Velto/wox-web/1597/napisz/zgl-7f3a/Otp9Kq2WxZ81"));
    const QUrlQuery form(QString::fromUtf8(cialo(z[0])));
    // Undoes the layers in reverse order: percent-encoding first, then base64, then Windows-1250.
    const auto b64 = [&](const char* name) {
        // the service reads the texts as the Windows program wrote them: Windows-1250
        return platform::decode(QByteArray::fromBase64(form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toLatin1()),
                                platform::CodePage::Windows1250);
    };
    EXPECT_EQ(b64("tytul"), t.Tytul);
    EXPECT_EQ(b64("tresc"), t.Tresc);
    EXPECT_EQ(b64("osoba"), t.Osoba);
    EXPECT_EQ(b64("zgody"), t.Zgody);
    EXPECT_EQ(b64("user"), t.Uzytkownik);
    // This and the next two fields go without base64. QUrlQuery keeps a plus sign as it is, so the
    // spaces of this number have to arrive as %20 and not as a plus.
    EXPECT_EQ(form.queryItemValue(QStringLiteral("tel"), QUrl::FullyDecoded), t.Telefon);
    EXPECT_EQ(form.queryItemValue(QStringLiteral("mail"), QUrl::FullyDecoded), t.Email);
    EXPECT_EQ(form.queryItemValue(QStringLiteral("tech"), QUrl::FullyDecoded), t.DaneTechniczne);

    // the attachment opens with the one-time password only
    const QString dir = testenv::makeDir(QStringLiteral("załącznik"));
    const QString zip = dir + QStringLiteral("/z.zip");
    {
        // The block closes the file before the archive calls below open it by path; until then
        // part of the data could still sit in the buffer.
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromBase64(form.queryItemValue(QStringLiteral("zip"), QUrl::FullyDecoded).toLatin1()));
    }
    TWoxStrings names;
    TChilkatZipResult lista;
    TWoxChilkat::ListaPlikowZIP(names, zip, lista);
    EXPECT_TRUE(lista.Zaszyfrowany);
    EXPECT_EQ(names.Count(), 2);
    TChilkatZipResult zle;
    // A folder of its own, so files left by the attempt with the wrong password can't be taken for
    // the result of the good one.
    TWoxChilkat::RozpakujZIP(zip, dir + QStringLiteral("/zle"), zle, {}, {}, false, QStringLiteral("inne-haslo"));
    EXPECT_FALSE(zle.Ok);
    TChilkatZipResult dobre;
    TWoxChilkat::RozpakujZIP(zip, dir + QStringLiteral("/ok"), dobre, {}, {}, false, id.OTP);
    ASSERT_TRUE(dobre.Ok) << dobre.Komunikaty.toStdString();
    QFile tech(dir + QStringLiteral("/ok/") + id.ID + QStringLiteral(".tech"));
    ASSERT_TRUE(tech.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(tech.readAll()), t.DaneTechniczne);
    // the loose files are gone; the archive stays in the log folder
    EXPECT_FALSE(QFileInfo::exists(TWoxFolder::GetPath(1) + id.ID + QStringLiteral(".tech")));
    EXPECT_FALSE(QFileInfo::exists(TWoxFolder::GetPath(1) + id.ID + QStringLiteral(".log")));
    EXPECT_TRUE(QFileInfo::exists(r.PlikZalacznika));

    const QString wpisy = logProgramu();
    // Finding the success line first shows that the log was really read; without it the password
    // check below would also pass on an empty text.
    EXPECT_TRUE(wpisy.contains(QStringLiteral("Zgłoszenie OK"))) << wpisy.toStdString();
    EXPECT_FALSE(wpisy.contains(id.OTP)) << wpisy.toStdString();
}

TEST_F(ZgloszenieDoWOX, TheDataPackageUploadsAndFailuresAreReported)
{
    const QString plik = testenv::makeDir(QStringLiteral("dane")) + QStringLiteral("/") + id.ID + QStringLiteral(".dane.zip");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("PK dane tożsamości"));
    }
    TAPIwyslijZgloszenie r;
    WyslijDaneZgloszenia(id, plik, r);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Odpowiedz.Status, 254);
    QList<QJsonObject> z = zadania();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value(QStringLiteral("path")).toString(), QStringLiteral("/api24/Velto/wox-web/1597/dane/zgl-7f3a/Otp9Kq2WxZ81"));
    EXPECT_EQ(cialo(z[0]), QByteArray("PK dane tożsamości"));

    // The password stays the same as in the good calls, so the log search at the end also covers
    // the failed ones.
    TIdentyfikatorZgloszenia zly{QStringLiteral("blad-1"), id.OTP};
    // r still holds Ok from the upload above, so the failing call has to overwrite it.
    WyslijDaneZgloszenia(zly, plik, r);
    EXPECT_FALSE(r.Ok);
    TAPIzgloszenie t;
    t.Tytul = QStringLiteral("Temat");
    t.Tresc = QStringLiteral("Treść zgłoszenia");
    WyslijZgloszenie(zly, t, r);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Odpowiedz.Status, 500);
    EXPECT_TRUE(r.NumerZgloszenia.isEmpty());
    // nothing goes without an identifier, a password, a title or content
    const int przed = zadania().size();
    WyslijZgloszenie(TIdentyfikatorZgloszenia{id.ID, QString()}, t, r);
    // Cleared only now, so that the call above is refused for its empty password alone and the
    // next one for its empty content alone.
    t.Tresc.clear();
    WyslijZgloszenie(id, t, r);
    EXPECT_EQ(zadania().size(), przed);
    const QString wpisy = logProgramu();
    EXPECT_TRUE(wpisy.contains(QStringLiteral("NAPISZ DO WOX Problem"))) << wpisy.toStdString();
    EXPECT_FALSE(wpisy.contains(id.OTP)) << wpisy.toStdString();
}

TEST(ZgloszenieOdpowiedz, TheTicketNumberIsTheIdLine)
{
    // The key must be exactly ID, so IDX=1 is passed over; the first match wins, which gives 2 and
    // not 3; blanks around the value are cut, so " WOX-1 " becomes WOX-1. An answer with no such
    // line gives an empty number, not an error.
    const struct {
        const char* body;
        const char* id;
    } przypadki[] = {
        {"ID=123", "123"},
        {"STATUS=ok\r\nID= WOX-1 \r\n", "WOX-1"},
        {"IDX=1\nID=2\nID=3", "2"},
        {"=ID\n", ""},
        {"", ""},
        {"brak odpowiedzi", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NumerZgloszeniaZOdpowiedzi(QString::fromUtf8(p.body)), QString::fromUtf8(p.id)) << p.body;
    TIdentyfikatorZgloszenia a = TIdentyfikatorZgloszenia::Nowy(), b = TIdentyfikatorZgloszenia::Nowy();
    EXPECT_NE(a.OTP, b.OTP);
    // The lower bound is for generated passwords; the fixture's own has 12 characters and is still
    // accepted for sending.
    EXPECT_GE(a.OTP.size(), 16);
}

} // namespace
