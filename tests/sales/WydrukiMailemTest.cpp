// The prints list's "Wyślij mailem" end to end: the invoice page renderer makes the PDF, the
// preview shows it, and the mail with it reaches a real SMTP peer on 127.0.0.1 over STARTTLS
// through the user's account; without an account nothing is made into a mail.
#include "../mail/MailPeers.h"
#include "SprzedazFixture.h"

#include "core/woxDane.h"
#include "documents/woxTabeleWydruku.h"
#include "mail/Email.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/store/woxMaileStart.h"
#include "mail/woxChilkat.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxFakturaWydruk.h"
#include "sales/ui/TeFakturyPliki.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs the prints window against a live SMTP peer, with the print, mail and account code steered
// through global hooks. SetUp() starts the peer and installs the hooks, konto() and zapisana()
// then supply the account and the invoice a case wants, and TearDown() puts the globals back. A
// case that leaves konto() out runs with no account configured.
class WydrukiMailemTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        // Skipping returns from SetUp() at once and the case body is not run, but GoogleTest still
        // calls TearDown(), so that has to cope with a setup that stopped here.
        if (!mailtest::pythonHas(QStringLiteral("aiosmtpd")))
            GTEST_SKIP() << "python3-aiosmtpd is not installed: no local SMTP peer";
        ASSERT_TRUE(ca.make(QStringLiteral("wydruki-ca"))) << "openssl could not make the test authority";
        // The peer is given the authority, so the authority has to be made first; ChilkatCaFile
        // then names the same certificate for the client's side of STARTTLS.
        ASSERT_TRUE(smtp.start(ca, false)) << smtp.process.output().toStdString();
        ChilkatCaFile = ca.caCert;
        // June 2026 includes the fixture's day, the 15th, so an invoice dated today falls inside
        // the period, and the emptied search text narrows nothing.
        TOkresListyFaktur::Okres = [](TDateTime& od, TDateTime& do_, QString& szukaj) {
            od = QDateToDateTime(QDate(2026, 6, 1));
            do_ = QDateToDateTime(QDate(2026, 6, 30));
            szukaj.clear();
        };
        // Copied before the registrations below, so TearDown() can put the services back as they
        // were.
        uslugi = WspolneUslugi();
        ZarejestrujDrukowanie();
        ZarejestrujWydrukFaktur();
        // printing reads its settings from the database
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        ASSERT_TRUE(qWox_dm() && qWox_dm()->SQLGotowy());
        ZarejestrujMaile();
        // the user ticks "wyślij natychmiast" in the mail's editor and accepts it
        OknaMailiHooks.EdytujMail = [this](TwoxMail& m) {
            // Counts how often the editor opens: one time when a mail is made, none when the
            // missing account stops it.
            ++edycji;
            m.SetWyslijNatychmiast(true);
            return true;
        };
        opcja(43, true);
        // komunikaty() must hold just what the case itself causes, as one case compares the whole
        // list.
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        // The mail store goes with the case; a mail left in it would upset the count of one
        // checked after sending.
        delete BazaX1WgNumeru(baza_Maile);
        TKontoPocztowe::ZwolnijKonta();
        MailHooks = {};
        OknaMailiHooks = {};
        KontoHooks = {};
        ChilkatCaFile.clear();
        WspolneUslugi() = uslugi;
        DrukujFaktureHook = nullptr;
        ZwolnijWox_dm();
        ZapomnijPlikBazySQL();
        TOkresListyFaktur::Okres = nullptr;
        SprzedazTest::TearDown();
    }
    void konto()
    {
        // The account lives on just through what Zapisz() stores, since k ends with this method.
        // The loaded accounts are released afterwards so that the next use has to look them up
        // again. The port is known once the peer has started, so call this after SetUp().
        TKontoPocztowe k(mailtest::kUser);
        k.Login = mailtest::kUser;
        k.Serwer = QStringLiteral("127.0.0.1");
        k.Port = QString::number(smtp.port);
        k.SetHaslo(mailtest::kPassword);
        k.Zapisz();
        TKontoPocztowe::ZwolnijKonta();
        opcja(37, mailtest::kUser);
    }
    // An invoice of the period whose buyer has an e-mail address.
    TFaktura* zapisana(const QString& numer)
    {
        auto f = faktura();
        f->SetNumer(numer);
        f->Nabywca()->SetFirma(QStringLiteral("Zofia Łęcka"));
        f->Nabywca()->Setemail(QStringLiteral("zofia@klient.test"));
        // The pointer is released before it goes to the store, so f no longer deletes the invoice
        // and the returned pointer stays usable in the case.
        TFaktura* p = f.release();
        BazaFaktur()->AddItem(p);
        return p;
    }
    static QByteArray czytaj(const QString& plik)
    {
        // A file that cannot be opened gives empty bytes, so a missing PDF fails the "%PDF-" check
        // instead of stopping the run.
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    mailtest::TestCa ca;
    mailtest::SmtpPeer smtp;
    TWspolneUslugi uslugi;
    int edycji = 0;
};

TEST_F(WydrukiMailemTest, ThePdfIsMadeShownAndMailedToTheBuyerThroughTheSmtpPeer)
{
    konto();
    TFaktura* f = zapisana(QStringLiteral("FV 12/2026"));
    TeFaktury_Wydruki okno;
    okno.show();
    okno.WybierzFakture(f);
    ASSERT_TRUE(okno.PokazanyPdf.isEmpty()) << "no print yet";

    ScriptedMessages::instance().answer({true});   // "Czy wysłać teraz ten mail?"
    okno.bWyslijPDFClick();
    const QString pdf = f->GetPdfFileName();
    ASSERT_TRUE(czytaj(pdf).startsWith("%PDF-")) << komunikaty().join(u'|').toStdString();
    EXPECT_EQ(okno.PokazanyPdf, pdf);
    EXPECT_EQ(okno.sgW->GetColumnHeader(5), QStringLiteral("rozmiar"));
    EXPECT_FALSE(okno.sgW->GetCellText(5, okno.sgW->Row(), true).isEmpty()) << "the row shows the new file";
    EXPECT_EQ(edycji, 1);

    ASSERT_EQ(smtp.messages().size(), 1) << komunikaty().join(u'|').toStdString();
    const QString eml = smtp.messages().first();
    // The peer keeps the envelope beside the message under the same base name, so "x.eml" leads to
    // "x.json". The path is copied first because replace() changes the string it is called on.
    const QJsonObject koperta =
        QJsonDocument::fromJson(czytaj(QString(eml).replace(QStringLiteral(".eml"), QStringLiteral(".json")))).object();
    EXPECT_EQ(koperta.value(QStringLiteral("from")).toString(), mailtest::kUser);
    EXPECT_EQ(koperta.value(QStringLiteral("to")).toArray().first().toString(), QStringLiteral("zofia@klient.test"));
    const QByteArray tresc = czytaj(eml);
    // the attachment is the invoice's PDF file, whole: its first bytes in base64
    const QByteArray poczatek = czytaj(pdf).left(48).toBase64().left(60);
    // A file name with non-ASCII characters may travel encoded in a "filename*" parameter, so
    // either form is accepted.
    EXPECT_TRUE(tresc.contains(QFileInfo(pdf).fileName().toUtf8()) || tresc.contains("filename*")) << tresc.left(2000).toStdString();
    // The 48 bytes encode to 64 characters, and the 60 kept stand for the first 45 bytes. That
    // fits within one 76-character MIME line, so no line break splits the text searched for.
    EXPECT_TRUE(tresc.contains(poczatek)) << tresc.left(2000).toStdString();
    // the mail stays in the buffer, sent
    ASSERT_EQ(BazaMaili()->Count(), 1);
    auto* mail = dynamic_cast<TwoxMail*>(BazaMaili()->GetItem(0));
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->Wyslany());
    EXPECT_EQ(mail->Zalaczniki(), pdf);
}

TEST_F(WydrukiMailemTest, WithoutAnAccountThePdfIsMadeButNoMailLeaves)
{
    TFaktura* f = zapisana(QStringLiteral("FV 13/2026"));
    TeFaktury_Wydruki okno;
    okno.show();
    okno.WybierzFakture(f);
    okno.bWyslijPDFClick();
    EXPECT_TRUE(czytaj(f->GetPdfFileName()).startsWith("%PDF-"));
    // Comparing the whole list also proves that no question about sending was asked.
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Nie możesz wysłać maila. Nie skonfigurowano konta pocztowego!")});
    EXPECT_EQ(edycji, 0);
    EXPECT_TRUE(smtp.messages().isEmpty());
}

} // namespace
