// The local peers' scripts and the EML parser are those of the transport's tests.
#include "../MailFixtures.h"
#include "ScriptedMessages.h"
#include "core/woxTypes.h"
#include "mail/Email.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/woxChilkat.h"
#include "mail/woxEmail.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Creates the missing folders, replaces the content of an existing file and returns the path, so
// the call can stand where a path is wanted.
QString makeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// A complete account of the chosen address, written to the registry.
void writeAccount(const QString& email)
{
    TKontoPocztowe k(email);
    k.Login = email;
    k.Serwer = QStringLiteral("127.0.0.1");
    k.Port = QStringLiteral("1");
    k.SetHaslo(QStringLiteral("sekret-123"));
    // Accounts already loaded are released, so that the next lookup has to find the one written
    // here.
    TKontoPocztowe::ZwolnijKonta();
}

// Gives the tests one stored account, a matching setting, an empty message log and a folder to
// work in. The account's address is that of the mails they build, which lets Wyslij() get as far
// as its question.
class MailMessage : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.settings->texts[37] = QStringLiteral("biuro@firma.test");
        writeAccount(QStringLiteral("biuro@firma.test"));
        // Cleared after the account is written, so the tests count only messages shown by their
        // own steps.
        ScriptedMessages::instance().clear();
        dir = testenv::makeDir(QStringLiteral("mail"));
    }
    void TearDown() override { TKontoPocztowe::ZwolnijKonta(); }

    // Builds a mail with the fields that the EML tests compare. It also writes the attachment to
    // disk and leaves its bytes in pdf, so a test must call it before using pdf.
    std::unique_ptr<TwoxMail> fullMail()
    {
        auto m = TwoxMail::CreateFromKonto(QStringLiteral("biuro@firma.test"));
        m->SetTemat(QStringLiteral("Faktura nr 7 – zażółć gęślą jaźń"));
        m->SetTresc(QStringLiteral("<p>Dzień dobry,</p><p>przesyłam <b>fakturę</b>. Łódź, żółw €</p>"));
        m->SetOdbiorca_Nazwa(QStringLiteral("Zofia Łęcka"));
        m->SetOdbiorca_Email(QStringLiteral("zofia@klient.test"));
        // One recipient per line, as name, tab and address. The first repeats the main recipient
        // and must appear once in the EML. The second has the same address in other letter case
        // and another name, and stays: two people in To, not one or three.
        m->SetOdbiorcy(QStringLiteral("Zofia Łęcka\tzofia@klient.test\r\nAdam\tZOFIA@klient.test"));
        m->SetCC(QStringLiteral("Księgowa\tksiegowa@klient.test"));
        m->SetGUID_Odbiorcy(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
        m->SetGUID_Dokumentu(QStringLiteral("{99999999-2222-3333-4444-555555555555}"));
        m->SetPokwitowanie(true);
        m->SetPriorytet(true);
        m->SetBCC(true);
        m->SetBCC_Adres(QString());
        pdf = QByteArray("%PDF-1.4\n") + QByteArray(4000, 'q');
        // The text after the tab is not part of the path: the attachment's name comes out as
        // "Faktura 7.pdf".
        m->DodajZalaczniki(makeFile(dir + QStringLiteral("/załączniki/Faktura 7.pdf"), pdf) + QStringLiteral("\tdokument"));
        return m;
    }

    mailtest::SettingsScope settings;
    QString dir;
    QByteArray pdf;
};

} // namespace

// Checks the written EML with Python's parser instead of the program's own reader, which could
// share a mistake with the writer.
TEST_F(MailMessage, EmlParsesInPythonToTheSameFields)
{
    if (mailtest::python().isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    auto m = fullMail();
    const QString eml = dir + QStringLiteral("/m.eml");
    ASSERT_TRUE(m->UtworzEML(eml));
    // UtworzEML also updates the mail itself: the size of the file written and the format of its
    // attachments.
    EXPECT_EQ(m->File_Size(), QFileInfo(eml).size());
    // The text of this field depends on which step filled it last: the MIME type after writing an
    // EML, "pdf" after reading one back, and ".pdf · .xml" after files are added.
    EXPECT_EQ(m->FormatZalacznikow(), QStringLiteral("application/pdf"));
    QString out;
    ASSERT_EQ(mailtest::run(mailtest::python(), {mailtest::dataFile(QStringLiteral("parse_eml.py")), eml}, &out), 0)
        << out.toStdString();
    const QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(j.value(QStringLiteral("subject")).toString(), m->Temat());
    // No sender name was set, so the part of the address before the @ stands in for it.
    EXPECT_EQ(j.value(QStringLiteral("from")).toString(), QStringLiteral("biuro <biuro@firma.test>"));
    EXPECT_EQ(j.value(QStringLiteral("to")).toArray().toVariantList(),
              (QVariantList{QStringLiteral("Zofia Łęcka <zofia@klient.test>"), QStringLiteral("Adam <ZOFIA@klient.test>")}));
    EXPECT_EQ(j.value(QStringLiteral("cc")).toArray().toVariantList(),
              (QVariantList{QStringLiteral("Księgowa <ksiegowa@klient.test>")}));
    EXPECT_EQ(j.value(QStringLiteral("bcc")).toArray().toVariantList(), (QVariantList{QStringLiteral("biuro@firma.test")}));
    // The header names the mail's own file from PlikEML(), not m.eml, which this test chose as the
    // place to write.
    EXPECT_EQ(j.value(QStringLiteral("x_wox_id")).toString(), QFileInfo(m->PlikEML()).fileName());
    EXPECT_EQ(j.value(QStringLiteral("x_priority")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(j.value(QStringLiteral("receipt")).toBool());
    EXPECT_TRUE(j.value(QStringLiteral("html")).toString().contains(QStringLiteral("Łódź, żółw €")));
    EXPECT_TRUE(j.value(QStringLiteral("plain")).toString().contains(QStringLiteral("Łódź, żółw €")));
    // The plain part carries the same words as the HTML part but none of its tags.
    EXPECT_FALSE(j.value(QStringLiteral("plain")).toString().contains(QLatin1Char('<')));
    const QJsonArray att = j.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(att.size(), 1);
    EXPECT_EQ(att[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Faktura 7.pdf"));
    EXPECT_EQ(att[0].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("application/pdf"));
    // Comparing the MD5 of the decoded attachment with that of the original bytes shows that
    // encoding lost nothing.
    EXPECT_EQ(att[0].toObject().value(QStringLiteral("md5")).toString(),
              QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex()));
    EXPECT_TRUE(j.value(QStringLiteral("defects")).toArray().isEmpty());

    // Priority off: the header goes.
    m->SetPriorytet(false);
    ASSERT_TRUE(m->UtworzEML(eml));
    ASSERT_EQ(mailtest::run(mailtest::python(), {mailtest::dataFile(QStringLiteral("parse_eml.py")), eml}, &out), 0);
    // An absent key would read as undefined, for which isNull() is false. The script must
    // therefore return the key with a null value when the mail has no such header.
    EXPECT_TRUE(QJsonDocument::fromJson(out.toUtf8()).object().value(QStringLiteral("x_priority")).isNull());
}

TEST_F(MailMessage, ReadingBackKeepsFieldsAndPutsAttachmentsInTheMailsOwnFolder)
{
    auto m = fullMail();
    // The file is named by a GUID because reading takes the mail's identifier from the file name,
    // as the check of sGUID() shows.
    const QString eml = dir + QStringLiteral("/{ABCDEF00-1111-2222-3333-444444444444}.eml");
    ASSERT_TRUE(m->UtworzEML(eml));

    TwoxMail back;
    ASSERT_TRUE(back.WczytajEML(eml));
    EXPECT_EQ(back.sGUID(), QStringLiteral("{ABCDEF00-1111-2222-3333-444444444444}"));
    EXPECT_EQ(back.Temat(), m->Temat());
    EXPECT_EQ(back.Nadawca_Email(), QStringLiteral("biuro@firma.test"));
    EXPECT_EQ(back.Odbiorca_Nazwa(), QStringLiteral("Zofia Łęcka"));
    EXPECT_EQ(back.IleOdbiorcow(), 2);
    EXPECT_EQ(back.IleCC(), 1);
    EXPECT_TRUE(back.Pokwitowanie());
    EXPECT_EQ(back.GUID_Odbiorcy(), m->GUID_Odbiorcy());
    // TDateTime counts in days, so 1/86400 is one second. The Date header has no fractions of a
    // second, so the time read back may differ by less than that.
    EXPECT_NEAR(back.Data(), m->Data(), 1.0 / 86400);
    // Just the name is kept, without the folder it was attached from.
    EXPECT_EQ(back.Zalaczniki(), QStringLiteral("Faktura 7.pdf"));
    EXPECT_EQ(back.FormatZalacznikow(), QStringLiteral("pdf"));
    EXPECT_EQ(back.RozmiarZalacznikow(), pdf.size());
    // The name is found in the mail's own folder, not in the process's current one.
    const QString path = back.SciezkaZalacznika(back.Zalaczniki());
    EXPECT_TRUE(path.startsWith(back.FolderZalacznikow()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
}

// The EML carries a message identifier of the standard's form (Python's email package checks
// it), each mail its own, and a mail read back and written again keeps it.
TEST_F(MailMessage, EveryEmlCarriesAMessageIdOfItsOwnThatReadingKeeps)
{
    if (mailtest::python().isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // Runs the parser on one file, checks that it finds no defects in the identifier and returns
    // it. EXPECT is used because a fatal assertion cannot stand in a lambda that returns a value.
    const auto idOf = [](const QString& eml) {
        QString out;
        EXPECT_EQ(mailtest::run(mailtest::python(), {mailtest::dataFile(QStringLiteral("parse_eml.py")), eml}, &out), 0)
            << out.toStdString();
        const QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
        EXPECT_TRUE(j.value(QStringLiteral("message_id_defects")).toArray().isEmpty()) << out.toStdString();
        return j.value(QStringLiteral("message_id")).toString();
    };
    auto m = fullMail();
    const QString first = dir + QStringLiteral("/pierwszy.eml");
    const QString second = dir + QStringLiteral("/drugi.eml");
    ASSERT_TRUE(m->UtworzEML(first));
    // The same mail is written twice on purpose: the identifier belongs to the writing, so two
    // files from one mail must differ.
    ASSERT_TRUE(m->UtworzEML(second));
    const QString id1 = idOf(first);
    const QString id2 = idOf(second);
    // The part after the @ is the domain of the sender's address.
    EXPECT_TRUE(id1.endsWith(QStringLiteral("@firma.test>"))) << id1.toStdString();
    EXPECT_NE(id1, id2);

    TChilkatEmail e;
    ASSERT_TRUE(e.LoadEml(first));
    const QString again = dir + QStringLiteral("/ponownie.eml");
    ASSERT_TRUE(e.SaveEml(again));
    EXPECT_EQ(idOf(again), id1);
    // The identifier that was read must replace a newly made one, not stand next to it as a second
    // header.
    EXPECT_EQ(QString::fromLatin1(e.Render(true)).count(QStringLiteral("Message-ID:")), 1);
}

// A mail written with only an HTML part (as many mail programs write it) is read with its body,
// and the program's own HTML mail comes back as HTML, not as its plain-text twin.
TEST_F(MailMessage, AnHtmlMailIsReadWithItsHtmlBody)
{
    // The letters ó and ę are given as their UTF-8 bytes, matching the declared charset. A hex
    // escape runs on over any hex digits that follow it; the letters after these, w and t, are not
    // hex digits.
    const QString tylkoHtml = makeFile(dir + QStringLiteral("/{12345678-1111-2222-3333-444444444444}.eml"),
                                       "From: Sklep <sklep@example.test>\r\n"
                                       "To: biuro@firma.test\r\n"
                                       "Subject: Potwierdzenie\r\n"
                                       "Date: Mon, 15 Jun 2026 10:00:00 +0200\r\n"
                                       "MIME-Version: 1.0\r\n"
                                       "Content-Type: text/html; charset=utf-8\r\n"
                                       "Content-Transfer-Encoding: 8bit\r\n"
                                       "\r\n"
                                       "<html><body><p>Zam\xc3\xb3wienie <b>przyj\xc4\x99te</b>.</p></body></html>\r\n");
    TwoxMail z;
    ASSERT_TRUE(z.WczytajEML(tylkoHtml));
    EXPECT_TRUE(z.Tresc().contains(QStringLiteral("Zamówienie <b>przyjęte</b>."))) << z.Tresc().toStdString();
    EXPECT_TRUE(z.FormatHtml());

    auto m = fullMail();
    // This file has both a plain and an HTML part with the same words, so finding the <b> tags
    // below shows which of them was read.
    const QString eml = dir + QStringLiteral("/{ABCDEF00-1111-2222-3333-555555555555}.eml");
    ASSERT_TRUE(m->UtworzEML(eml));
    TwoxMail back;
    ASSERT_TRUE(back.WczytajEML(eml));
    EXPECT_TRUE(back.Tresc().contains(QStringLiteral("przesyłam <b>fakturę</b>."))) << back.Tresc().toStdString();
}

// The date of an imported mail, whatever way its zone is written: each of these is 08:00 UTC.
TEST_F(MailMessage, AnImportedMailsDateReadsWithItsZoneName)
{
    // The zone names stand for fixed offsets: 03:00 EST is five hours behind UTC, 04:00 EDT four,
    // 01:00 PDT seven, 10:00 CEST two ahead and 09:00 CET one ahead. EST and CET count as written
    // even though June is summer time. The last entry has no weekday.
    const char* daty[] = {
        "Mon, 15 Jun 2026 08:00:00 UTC",  "Mon, 15 Jun 2026 08:00:00 GMT",  "Mon, 15 Jun 2026 08:00:00 UT",
        "Mon, 15 Jun 2026 03:00:00 EST",  "Mon, 15 Jun 2026 04:00:00 EDT",  "Mon, 15 Jun 2026 01:00:00 PDT",
        "Mon, 15 Jun 2026 10:00:00 CEST", "Mon, 15 Jun 2026 09:00:00 CET",  "Mon, 15 Jun 2026 10:00:00 +0200 (CEST)",
        "15 Jun 2026 08:00:00 +0000",
    };
    // A mail's date is kept in local time, so the expected moment is converted too and the test
    // holds in any time zone.
    const TDateTime oczekiwana =
        QDateTimeToDateTime(QDateTime(QDate(2026, 6, 15), QTime(8, 0), QTimeZone::utc()).toLocalTime());
    int n = 0;
    for (const char* data : daty) {
        SCOPED_TRACE(data);
        // The counter is padded to 12 digits to complete a GUID: the first file ends in
        // 000000000001. Each date thus gets a file and a mail of its own.
        const QString eml = makeFile(dir + QStringLiteral("/{00000000-0000-0000-0000-%1}.eml").arg(++n, 12, 10, QLatin1Char('0')),
                                     QByteArray("From: a@example.test\r\nTo: biuro@firma.test\r\nSubject: s\r\nDate: ") + data +
                                         "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\ntresc\r\n");
        TwoxMail m;
        ASSERT_TRUE(m.WczytajEML(eml));
        // The tolerance is half a second, so a date that is off by a whole second fails.
        EXPECT_NEAR(m.Data(), oczekiwana, 1.0 / 86400 / 2);
    }
}

TEST_F(MailMessage, HostileAttachmentNamesStayInsideTheMailsFolder)
{
    TChilkatEmail e;
    e.FromAddress = QStringLiteral("a@b.test");
    e.Subject = QStringLiteral("x");
    e.Body = QStringLiteral("y");
    // One name climbs out of its folder and the other begins with a dot, which would make a hidden
    // file.
    e.Attachments << TEmailZalacznik{QStringLiteral("../../../../tmp/wox-zly.txt"), QStringLiteral("text/plain"), "zly"}
                  << TEmailZalacznik{QStringLiteral(".bashrc"), QStringLiteral("text/plain"), "b"};
    const QString eml = dir + QStringLiteral("/{00000000-1111-2222-3333-444444444444}.eml");
    ASSERT_TRUE(e.SaveEml(eml));
    TwoxMail m;
    ASSERT_TRUE(m.WczytajEML(eml));
    // Of the path just the last part remains, and the leading dot is dropped, so the names stored
    // in the mail are those of the files on disk.
    EXPECT_EQ(m.Zalaczniki(), QStringLiteral("wox-zly.txt\r\nbashrc"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/wox-zly.txt")));
    EXPECT_TRUE(QFileInfo::exists(m.FolderZalacznikow() + QStringLiteral("wox-zly.txt")));
}

// Names longer than the file system takes are cut to 255 bytes of UTF-8 at a whole character,
// the extension kept; two names alike up to the cut still give two files.
TEST_F(MailMessage, AttachmentNamesTooLongForTheDiskAreShortenedAndWritten)
{
    const QString eml = dir + QStringLiteral("/{00000000-1111-2222-3333-555555555555}.eml");
    // The mail is copied under a GUID name, because reading takes the identifier, and with it the
    // attachment folder, from the file name.
    ASSERT_TRUE(QFile::copy(mailtest::dataFile(QStringLiteral("dlugie_nazwy_zalacznikow.eml")), eml));
    TwoxMail m;
    ASSERT_TRUE(m.WczytajEML(eml));
    // Shortening a name is not reported to the user.
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    // The first name is 251 + 4 = 255 bytes. The second would be the same after the cut, so it
    // gets "2_" and two letters fewer: 2 + 249 + 4 = 255. The third is 8 + 121 × 2 + 4 = 254
    // bytes, since ż takes two. The last is short and stays as it is.
    const struct {
        QString name;
        QByteArray data;
    } expected[] = {
        {QString(251, u'x') + QStringLiteral(".pdf"), "%PDF-1.4 pierwszy"},
        {QStringLiteral("2_") + QString(249, u'x') + QStringLiteral(".pdf"), "%PDF-1.4 drugi"},
        // one more "ż" would take 256 bytes
        {QStringLiteral("Faktura ") + QString(121, u'ż') + QStringLiteral(".pdf"), "%PDF-1.4 trzeci"},
        {QStringLiteral("umowa.txt"), "umowa"},
    };
    const QStringList names = m.Zalaczniki().split(QStringLiteral("\r\n"));
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(m.IleZalacznikow(), 4);
    qint32 size = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(names[i], expected[i].name);
        // The limit is in bytes of UTF-8, not in characters, so the name is converted before it is
        // measured.
        EXPECT_LE(names[i].toUtf8().size(), 255);
        QFile f(m.SciezkaZalacznika(names[i]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_EQ(f.readAll(), expected[i].data);
        size += qint32(expected[i].data.size());
    }
    // The size recorded is the sum of the decoded contents, not of their encoded form in the EML.
    EXPECT_EQ(m.RozmiarZalacznikow(), size);
}

// A disk that takes no attachment: the mail is still read, and one message names every file.
TEST_F(MailMessage, AttachmentsTheDiskRefusesAreNamedInPolish)
{
    const QString eml = dir + QStringLiteral("/{00000000-1111-2222-3333-666666666666}.eml");
    ASSERT_TRUE(QFile::copy(mailtest::dataFile(QStringLiteral("dlugie_nazwy_zalacznikow.eml")), eml));
    TwoxMail m;
    // The identifier is set before reading so that the folder's path is known in advance; it is
    // the same one that the file name gives.
    m.SetsGUID(QStringLiteral("{00000000-1111-2222-3333-666666666666}"));
    // a file where the mail's attachment folder should be
    const QString folder = m.FolderZalacznikow();
    // chopped(1) takes off the closing slash, which turns the folder's path into that of a file.
    // With a file in its place the folder cannot be created, so no attachment can be written.
    makeFile(folder.chopped(1), "zajęte");
    ASSERT_TRUE(m.WczytajEML(eml));
    // The names stay in the mail even though no file could be saved, and the message below is
    // checked against them.
    EXPECT_EQ(m.IleZalacznikow(), 4);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    const QString text = ScriptedMessages::instance().shown.first().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Nie udało się zapisać załączników na dysku:"))) << text.toStdString();
    for (const QString& name : m.Zalaczniki().split(QStringLiteral("\r\n")))
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Załączniki pozostają w pliku EML maila.")));
}

TEST_F(MailMessage, AttachmentsAreAddedOnceAndMissingOnesAreNamedByLine)
{
    auto m = TwoxMail::CreateFromKonto(QStringLiteral("biuro@firma.test"));
    const QString a = makeFile(dir + QStringLiteral("/a.pdf"), "aaaa");
    const QString b = makeFile(dir + QStringLiteral("/b.xml"), "bb");
    // Four lines: a file, a missing one, the first file again and another file. The repeat is
    // dropped without a message and the missing one is reported as number 2, its line in the list.
    // Two files of 4 + 2 = 6 bytes remain.
    m->DodajZalaczniki(a + QStringLiteral("\r\n") + dir + QStringLiteral("/brak.pdf\r\n") + a + QStringLiteral("\r\n") + b);
    EXPECT_EQ(m->IleZalacznikow(), 2);
    EXPECT_EQ(m->RozmiarZalacznikow(), 6);
    EXPECT_EQ(m->FormatZalacznikow(), QStringLiteral(".pdf · .xml"));
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.first().text.startsWith(QStringLiteral("Nie dodałem załącznika nr 2")));
}

// Goes through the reasons for not sending one at a time, putting the mail right before the next
// so that they do not hide each other. The first two show a message and throw EAbort; answering
// "no" returns normally.
TEST_F(MailMessage, SendingIsRefusedBeforeAnyTraffic)
{
    auto m = fullMail();
    TwoxSendMail r;
    m->SetWyslany(true);
    EXPECT_THROW(m->Wyslij(r), EAbort);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Mail już został wysłany!")));
    // With the flag left on, the earlier refusal would come first and the check of the sender
    // would not be reached.
    m->SetWyslany(false);
    m->SetNadawca_Email(QStringLiteral("inny@firma.test"));
    EXPECT_THROW(m->Wyslij(r), EAbort);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Mail został przygotowany dla innego nadawcy!")));
    // "No" to the question: nothing happens, no file stays.
    m->SetNadawca_Email(QStringLiteral("biuro@firma.test"));
    ScriptedMessages::instance().answer({false});
    // No exception is expected here: a "no" from the user is an ordinary end, so the mail stays
    // unsent and no EML remains.
    m->Wyslij(r);
    EXPECT_FALSE(m->Wyslany());
    EXPECT_FALSE(QFileInfo::exists(m->PlikEML()));

    // A mail cannot be started from an address that has no account.
    EXPECT_THROW(TwoxMail::CreateFromKonto(QStringLiteral("nieznane@firma.test")), EAbort);
}

TEST_F(MailMessage, TheSizeQuestionStartsOneByteAboveTheLimit)
{
    // A mail whose EML is exactly at the limit goes without the question; one byte more asks.
    auto m = TwoxMail::CreateFromKonto(QStringLiteral("biuro@firma.test"));
    m->SetTemat(QStringLiteral("duży"));
    m->SetTresc(QStringLiteral("x"));
    m->SetOdbiorca_Email(QStringLiteral("zofia@klient.test"));
    const QString att = dir + QStringLiteral("/duzy.bin");
    // The attachment supplies most of the size, encoded in the EML; the body and the subject then
    // make up the rest.
    makeFile(att, QByteArray(7000000, 'z'));
    m->DodajZalaczniki(att);
    // The body brings the file near the limit; ASCII subject letters (one byte each) hit it exactly.
    auto sizeWith = [&](int body, int subject) {
        // Sets body and subject to the given lengths, writes the EML and returns its real size.
        // The size is measured, not calculated, because encoding and headers add to it.
        m->SetTresc(QString(body, QLatin1Char('x')));
        m->SetTemat(QStringLiteral("duzy") + QString(subject, QLatin1Char('y')));
        EXPECT_TRUE(m->UtworzEML(m->PlikEML()));
        return QFileInfo(m->PlikEML()).size();
    };
    int body = 1;
    for (int i = 0; i < 6; ++i) {
        const qint64 size = sizeWith(body, 0);
        // Close enough is 100 to 300 bytes below the limit, a gap that the subject can fill by
        // itself.
        if (size >= MaksRozmiarEML - 300 && size <= MaksRozmiarEML - 100)
            break;
        // Aims at 200 bytes below the limit and counts 78 bytes of file for 75 characters of body:
        // 7800 bytes short of the aim adds 7500 characters. This is an estimate, so it is repeated
        // up to six times, and a file above the aim makes the correction negative.
        body += int((MaksRozmiarEML - 200 - size) * 75 / 78);
    }
    const qint64 near = sizeWith(body, 0);
    // Stops the test if the loop ended without coming close, since the subject's length below is
    // worked out from this gap.
    ASSERT_LE(near, MaksRozmiarEML - 50);
    for (const qint64 extra : {qint64(0), qint64(1)}) {
        // The gap becomes the number of letters: with the file 200 bytes below the limit, 200
        // letters reach it exactly and 201 go one byte over.
        const qint64 size = sizeWith(body, int(MaksRozmiarEML - near + extra));
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true, false});   // send: yes; the size question: no
        TwoxSendMail r;
        if (size > MaksRozmiarEML) {
            EXPECT_THROW(m->Wyslij(r), EAbort);
            // Entry 0 is the question about sending and entry 1 the question about the size.
            ASSERT_GE(ScriptedMessages::instance().shown.size(), 2);
            EXPECT_TRUE(ScriptedMessages::instance().shown[1].text.startsWith(QStringLiteral("Ten mail ma")));
            // not sent, and failed mails are not kept: the file built for it goes
            EXPECT_FALSE(QFileInfo::exists(m->PlikEML()));
        } else {
            m->Wyslij(r);   // no question: the send is tried (and fails: nothing listens on port 1)
            EXPECT_FALSE(r.Ok);
            EXPECT_TRUE(r.ProblemPolaczenia);
            for (const auto& shown : ScriptedMessages::instance().shown)
                EXPECT_FALSE(shown.text.startsWith(QStringLiteral("Ten mail ma")));
            // The failed attempt marked the mail with a connection error. It is taken off so that
            // the next round starts from the same state.
            m->SetConnectError(false);
        }
        // The branch above follows the size measured; this confirms that the two rounds really
        // were at the limit and one byte over it.
        EXPECT_EQ(size, MaksRozmiarEML + extra);
    }
}

// Building and reading the EML file show the hourglass and restore the cursor; an attachment
// whose read size differs from its file's size stays and the user is told.
TEST_F(MailMessage, EmlWorkShowsTheHourglassAndAChangedAttachmentIsReported)
{
    QStringList kursor;
    // The hook is global and its replacement refers to the local list kursor, so the former one is
    // kept and put back before the test ends.
    const auto dawny = ChilkatHooks.BusyCursor;
    ChilkatHooks.BusyCursor = [&kursor](bool on) { kursor << (on ? QStringLiteral("on") : QStringLiteral("off")); };
    auto m = fullMail();
    const QString eml = dir + QStringLiteral("/{ABCDEF00-1111-2222-3333-555555555555}.eml");
    ASSERT_TRUE(m->UtworzEML(eml));
    ASSERT_FALSE(kursor.isEmpty());
    EXPECT_EQ(kursor.first(), QStringLiteral("on"));
    // Just the first and last calls are checked: the work may switch the cursor several times, but
    // it must end with it restored.
    EXPECT_EQ(kursor.last(), QStringLiteral("off"));
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    kursor.clear();
    TwoxMail wczytany;
    ASSERT_TRUE(wczytany.WczytajEML(eml));
    ASSERT_FALSE(kursor.isEmpty());
    EXPECT_EQ(kursor.first(), QStringLiteral("on"));
    EXPECT_EQ(kursor.last(), QStringLiteral("off"));
    // Restored ahead of the possible skip below, which leaves the test at once.
    ChilkatHooks.BusyCursor = dawny;

    // a file the system reports as empty yet reads with content: its size changed under the mail
    const QString zmienny = QStringLiteral("/proc/self/status");
    // Where the system has no such file the remaining part cannot be tried, so it is skipped.
    if (!QFileInfo(zmienny).isFile() || QFileInfo(zmienny).size() != 0)
        GTEST_SKIP() << "no file whose size differs from its content here";
    m->DodajZalaczniki(zmienny);
    // Cleared after the file is added, so the one message counted comes from building the EML.
    ScriptedMessages::instance().clear();
    ASSERT_TRUE(m->UtworzEML(eml));
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Rozmiar załącznika różni się od rozmiaru pliku.")))
        << ScriptedMessages::instance().shown[0].text.toStdString();
    // The PDF and the changed file: the difference is reported but removes nothing from the mail.
    EXPECT_EQ(m->IleZalacznikow(), 2);
}
