// The medical office as the program runs it, offscreen through its own start on a fresh
// identity: a patient booked at the first free term through the booking window, the visit
// printed from its template with a picture, invoiced through the program's invoice window and
// announced by SMS through the local gateway peer and by e-mail through the local SMTP peer;
// the paper prescriptions window opened from the main menu with its pool's count, a new
// prescription whose window refuses a 21-digit pool entry and takes a right one, a number
// taken from the pool and the form printed to PDF, measured and its barcodes read back.
#include "DrukPrzezDialog.h"
#include "EdytorMailaWTescie.h"
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TekstNaStroniePdf.h"
#include "TestEnv.h"

#include "../mail/MailPeers.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "core/woxWspolne.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "mail/Email.h"
#include "mail/Smeskom.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/woxChilkat.h"
#include "modules/medical/ui/TePacjenci.h"
#include "modules/medical/ui/TePacjent.h"
#include "modules/medical/ui/TeRecepta.h"
#include "modules/medical/ui/TeRecepty.h"
#include "modules/medical/ui/TeWizyta_Umawianie.h"
#include "modules/medical/ui/woxGabinetWydruk.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "platform/Registry.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxWzorce.h"
#include "registers/algoKody.h"
#include "registers/ui/Dane.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "sales/woxEdytorFaktury.h"
#include "shell/woxSlowniki.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/Slownik.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Fixture for the office's tests: each test runs against a main window started on a fresh
// identity, and the helpers prepare what the next step needs, namely a patient in the patients'
// base, the print state aimed at a PDF file, and the SMS gateway's address aimed at a local peer.
// The print state, the gateway's address and codes, the CA file and the mail account are global to
// the process, so TearDown puts them back. A test that changes another global must undo it there
// too.
class GabinetPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    GabinetPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Gabinet Zdrówko"), QStringLiteral("Gabinet Zdrówko s.c.")) {}
    void TearDown() override
    {
        // A null address means bramkaSMS() never redirected the gateway, so the address and the
        // codes are left alone. Once it has run, the saved address returns and the test codes are
        // blanked.
        if (!dawnyAdresBramki_.isNull()) {
            UstawAdresBramkiSMS(dawnyAdresBramki_);
            ZapiszKodySMS(QString(), QString());
        }
        ChilkatCaFile.clear();
        // The accounts are let go before the account's registry key is deleted. The key is known
        // only when the test came as far as saving an account.
        TKontoPocztowe::ZwolnijKonta();
        if (!kluczKonta.isEmpty())
            platform::Registry::currentUser().deleteKey(kluczKonta);
        // pdf() leaves its output path and switches in this shared state. Without the reset the
        // next test's print would start with them.
        StanWydruku() = TStanWydruku();
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    // The match is exact on the first 20 characters, so an entry in the list must be cut to that
    // length itself: a longer or shorter one never matches. With an empty list the answer is false
    // to every message.
    bool odpowiedz(const QString& tresc) override { return tak.contains(tresc.left(20)); }

    // Runs an external tool and gives back its standard output without the surrounding white
    // space. A tool that cannot start or prints nothing gives an empty string, so callers look for
    // the tool first or check what came out. Error output is not read.
    static QString uruchom(const QString& program, const QStringList& argumenty)
    {
        QProcess p;
        p.start(program, argumenty);
        // Blocks for at most 60 seconds. On a timeout the code goes on with whatever had been
        // printed by then.
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Prints nothing itself: it sets the shared print state so that the next print goes to this
    // file, and returns the path for the caller to check. Call it before the print, and again for
    // each new file name.
    static QString pdf(const QString& nazwa)
    {
        const QString plik = testenv::makeDir(QStringLiteral("gabinet")) + QLatin1Char('/') + nazwa;
        TStanWydruku& s = StanWydruku();
        s.Podglad = true;
        s.WyjsciePDF = true;
        s.PlikPDF = plik;
        s.PominPytanie = true;
        return plik;
    }
    // Puts a complete patient into the patients' base and returns the same object, which the tests
    // then use through the raw pointer and do not delete. The mobile number and the SMS consent
    // are there for the reminder.
    static TPacjent* pacjent()
    {
        auto* p = new TPacjent();
        p->Odbiorca()->SetImie(QStringLiteral("Zofia"));
        p->Odbiorca()->SetNazwisko(QStringLiteral("Żak"));
        // The number keeps the PESEL check digit: the weights 1, 3, 7, 9 repeated over the first
        // ten digits give 132, and 10 - 2 = 8 is the last digit. A changed digit would make it
        // invalid.
        p->Odbiorca()->SetPESEL(QStringLiteral("02070803628"));
        p->Odbiorca()->SetAdres(QStringLiteral("Słoneczna 8"));
        p->Odbiorca()->SetKod(QStringLiteral("90-001"));
        p->Odbiorca()->SetMiasto(QStringLiteral("Łódź"));
        p->Odbiorca()->Setkomorka(QStringLiteral("601234567"));
        p->SetChceSMS(true);
        p->SetNFZ(QStringLiteral("05"));
        BazaPacjentow()->AddItem(p);
        return p;
    }
    // Makes the i-th pool number, the same one on each call, so a test can name the entry it
    // expects without storing it.
    static QString numerRecepty(int i)
    {
        // The prefix and the padding make 2 + 19 = 21 digits; for i = 2 that is 10, eighteen zeros
        // and a 2. UzupelnijNumerRecepty() turns this into the entry used in the pool, whose
        // required length is 22.
        return UzupelnijNumerRecepty(QStringLiteral("10") + QString::number(i).rightJustified(19, QLatin1Char('0')));
    }

    // The gateway's local SOAP peer with the office's codes; its log of requests.
    bool bramkaSMS(testpeer::LocalProcess& peer, QString& log)
    {
        log = testenv::makeDir(QStringLiteral("gabinet-sms")) + QStringLiteral("/requests.jsonl");
        // A log left by an earlier run would add its requests to the counts the test makes.
        QFile::remove(log);
        const quint16 port = testpeer::freeTcpPort();
        // Failure returns before the program's address is touched, so TearDown then has nothing to
        // restore.
        if (!peer.start(mailtest::python(), {mailtest::dataFile(QStringLiteral("soap_peer.py")), QString::number(port), log}, port))
            return false;
        // The old address is read before the new one is set; the other order would save the peer's
        // own address.
        dawnyAdresBramki_ = AdresBramkiSMS();
        UstawAdresBramkiSMS(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        ZapiszKodySMS(QStringLiteral("gabinet"), QStringLiteral("Tajne!Sms-1"));
        return true;
    }
    // The log holds one JSON object a line, and the request's text is under "body". Blank lines
    // are dropped, so the size of the result is the number of requests logged. A log that cannot
    // be opened gives an empty list, the same as no requests.
    static QStringList zapytaniaBramki(const QString& log)
    {
        QStringList tresci;
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& linia : f.readAll().split('\n'))
                if (!linia.trimmed().isEmpty())
                    tresci << QJsonDocument::fromJson(linia).object().value(QStringLiteral("body")).toString();
        return tresci;
    }

    // Beginnings of the messages that odpowiedz() answers with yes, each exactly as left(20) cuts
    // it.
    QStringList tak;
    // Registry key of the mail account a test has saved; empty while there is none to delete.
    QString kluczKonta;

private:
    // The gateway's address from before bramkaSMS(); null marks that it was not changed.
    QString dawnyAdresBramki_;
};

} // namespace

// One visit is carried through booking, print, invoice, SMS and e-mail, each stage using what the
// one before left on it. The stages that need Python or the browser engine come last: a skip ends
// the test body there, after the earlier checks have run, and the test is then reported as
// skipped.
TEST_F(GabinetPoStarcie, PacjentUmowionyWizytaWydrukowanaIPrzypomniana)
{
    TPacjent* p = pacjent();
    // Read before the booking, since afterwards the first free term is another one. It is the
    // value the visit's date is compared with.
    const TDateTime wolny = PierwszyWolnyTermin();
    ASSERT_NE(wolny, 0);

    TWizyta* w = nullptr;
    {
        // The answering object has to exist before UmowWizyte() is called, because that call does
        // not return until the modal window is closed. The callback gets the opened window and
        // returns true when it has dealt with it.
        OdpowiedzOknomModalnym odp([](QWidget* okno) {
            if (auto* u = qobject_cast<TeWizyta_Umawianie*>(okno)) {
                // The "<" is deliberate: the name has to reach the page as typed and must not be
                // read as the start of a tag. The text of the PDF is checked for it further down.
                u->eNazwa->setText(QStringLiteral("Kontrola < 5 dni"));
                u->eLekarz->setText(QStringLiteral("Zięba"));
                // The click waits for the next turn of the event loop, so the callback returns
                // first and the window can enter its own loop. With u as the timer's context,
                // nothing fires if the window is already gone.
                QTimer::singleShot(0, u, [u] { u->bGotowe->click(); });
                return true;
            }
            return false;
        });
        w = UmowWizyte(p, true);
        // Equality with a one-element list also shows that no second window was opened on the way.
        EXPECT_EQ(odp.otwarte, QStringList{QStringLiteral("TeWizyta_Umawianie")});
    }
    ASSERT_TRUE(w);
    EXPECT_EQ(w->_GUIDPacjenta(), p->sGUID());
    EXPECT_EQ(w->Data(), wolny);
    // The same term was free a moment ago; booking must both occupy it and move the first free
    // term on.
    EXPECT_FALSE(TerminWolny(nullptr, wolny));
    EXPECT_NE(PierwszyWolnyTermin(), wolny);
    EXPECT_EQ(NastepnaWizyta(p, nullptr), w);

    // the visit print: its template, then a 4000 × 3000 picture
    QImage obraz(4000, 3000, QImage::Format_RGB32);
    obraz.fill(Qt::darkCyan);
    // The Polish letters in the file's name are part of the check, since the path travels through
    // the attachments text.
    const QString plikObrazu = testenv::makeDir(QStringLiteral("zdjecia")) + QStringLiteral("/zdjęcie.png");
    ASSERT_TRUE(obraz.save(plikObrazu));
    // Attachments are paths separated by CRLF. Next to the picture stand a device that never
    // reaches its end and a folder, so the print has to finish although two of the three entries
    // are no image files.
    w->SetZalaczniki(plikObrazu + QStringLiteral("\r\n/dev/zero\r\n") + QFileInfo(plikObrazu).absolutePath());
    QFile wzorzec(FolderWzorcowUzytkownika() + QStringLiteral("gabinet_wzorzec_wizyta.wox"));
    ASSERT_TRUE(wzorzec.open(QIODevice::WriteOnly));
    wzorzec.write(QStringLiteral("Wizyta: [!NAZWA]\r\nPacjent: [!PACJENT-DANE-PESEL]\r\n").toUtf8());
    // Closed before the print so that the whole template is on the disk when the program reads it.
    wzorzec.close();
    // The print state has to be set before WybierzWzorzecWydruku(), which does the printing.
    const QString wydruk = pdf(QStringLiteral("wizyta.pdf"));
    ASSERT_TRUE(w->WybierzWzorzecWydruku()) << komunikaty().toStdString();
    ASSERT_TRUE(QFile::exists(wydruk));
    // the last field list keeps the patient's data: the identity's folder, the user only
    const QString pola = PlikPolWzorca(FolderWzorcowUzytkownika() + QStringLiteral("gabinet_wzorzec_wizyta.wox"));
    EXPECT_TRUE(QFile::exists(pola)) << pola.toStdString();
    if (QFile::exists(pola)) {
        EXPECT_TRUE(pola.startsWith(WoxApplication()->FolderBiezacejTozsamosci())) << pola.toStdString();
        // The mask picks out the read and write bits of the group and of others, and all four must
        // be off. The owner's bits are not looked at.
        EXPECT_EQ(QFile::permissions(pola) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFileDevice::Permissions());
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        // The "-" makes pdftotext write to standard output, which is what uruchom() collects.
        EXPECT_TRUE(uruchom(QStringLiteral("pdftotext"), {wydruk, QStringLiteral("-")}).contains(QStringLiteral("Kontrola < 5 dni")));
    }

    // the invoice of the fee through the program's invoice window, saved there; the office's
    // card holds its address as the user enters it, which FA(3) requires of the seller
    {
        // This is the current user's own card, which becomes the seller on the invoice, so it has
        // to be filled in before the invoice is issued.
        TDane* gabinet = DomyslnyUzytkownik()->Dane();
        gabinet->SetAdres(QStringLiteral("Piotrkowska 12"));
        gabinet->SetKod(QStringLiteral("90-001"));
        gabinet->SetMiasto(QStringLiteral("Łódź"));
    }
    // The fee has to be on the visit before WystawFakture(), as it becomes the price of the
    // invoice's only item: 150 here, 150 at Pozycja(0) below.
    w->SetNaleznosc(Currency::fromInt(150));
    {
        int okienFaktury = 0;
        // The program may show either of two invoice windows, and both are handled. They share one
        // counter, so the expected 1 means one window in total, whichever it was.
        OdpowiedzOknomModalnym odp([&okienFaktury](QWidget* okno) {
            if (auto* k = qobject_cast<TeFakturaKlasyczna*>(okno)) {
                ++okienFaktury;
                QTimer::singleShot(0, k, [k] {
                    k->bGotoweClick();
                    // A window still visible has refused to save. Leaving it open would keep
                    // WystawFakture() waiting in the modal loop for good; rejecting it lets the
                    // checks after the block report the failure.
                    if (k->isVisible())
                        static_cast<QDialog*>(k)->reject();
                });
                return true;
            }
            if (auto* f = qobject_cast<TeFaktura*>(okno)) {
                ++okienFaktury;
                // a refused save leaves the window open: closed, so the test goes on to fail
                QTimer::singleShot(0, f, [f] {
                    f->bZapisz->click();
                    if (f->isVisible())
                        static_cast<QDialog*>(f)->reject();
                });
                return true;
            }
            return false;
        });
        w->WystawFakture();
        EXPECT_EQ(okienFaktury, 1) << odp.otwarte.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_TRUE(w->BylaFaktura()) << komunikaty().toStdString();
    TFaktura* faktura = nullptr;
    // The invoice is found by the GUID the visit has stored, which proves the link between the two
    // and not merely that some invoice was added.
    for (int i = 0; i < BazaFaktur()->Count(); ++i)
        if (auto* f = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); f && f->sGUID() == w->GUID_Faktury())
            faktura = f;
    ASSERT_TRUE(faktura);
    EXPECT_EQ(w->NumerFaktury(), faktura->Numer());
    EXPECT_FALSE(faktura->Numer().isEmpty());
    EXPECT_EQ(faktura->Nabywca()->Nazwisko(), QStringLiteral("Żak"));
    // An assertion and not an expectation, because the next line reads the first item.
    ASSERT_EQ(faktura->IlePozycji(), 1);
    EXPECT_EQ(faktura->Pozycja(0)->Cena(), Currency::fromInt(150));
    // The validator gets the saved invoice, so the seller's address entered above and the
    // patient's as the buyer are both part of what it checks.
    const TWynikWalidatorFA3 fa3 = WalidujDokumentFA3(*faktura);
    EXPECT_TRUE(fa3.Poprawny) << fa3.Bledy.toStdString() << fa3.BledneElementy.toStdString();

    // the SMS reminder reaches the gateway's local peer; a second one asks first
    if (mailtest::python().isEmpty())
        GTEST_SKIP() << "python3 is not installed: no local SMS gateway";
    // The peer lives as long as this variable, so it is declared outside the block that sends and
    // counts the messages.
    testpeer::LocalProcess bramka;
    QString logBramki;
    ASSERT_TRUE(bramkaSMS(bramka, logBramki)) << bramka.output().toStdString();
    {
        // the prompt with the number and the text is confirmed as it comes
        OdpowiedzOknomModalnym odp([](QWidget* okno) {
            if (auto* d = qobject_cast<QDialog*>(okno)) {
                QTimer::singleShot(0, d, [d] { d->accept(); });
                return true;
            }
            return false;
        });
        EXPECT_TRUE(w->PrzypomnijSMS()) << komunikaty().toStdString();
        const QStringList sms = zapytaniaBramki(logBramki);
        ASSERT_EQ(sms.size(), 1) << komunikaty().toStdString();
        EXPECT_TRUE(sms.first().contains(QStringLiteral("601234567"))) << sms.first().toStdString();
        EXPECT_TRUE(sms.first().contains(QStringLiteral("Przypominamy o terminie wizyty. dr Zięba, "))) << sms.first().toStdString();
        // Kept so that the refused second reminder can be shown to leave the time of the first one
        // unchanged.
        const TDateTime bylSMS = w->BylSMS();
        EXPECT_NE(bylSMS, 0);
        // Emptied so that the question found below can only come from the second call.
        pudelka.clear();
        // The reminder has already gone out, so the call asks before sending again and gets no
        // consent. It must return false, keep the time and leave the gateway's log at one request.
        EXPECT_FALSE(w->PrzypomnijSMS());
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Czy wysłać kolejne przypomnienie SMS?")));
        EXPECT_EQ(w->BylSMS(), bylSMS);
        EXPECT_EQ(zapytaniaBramki(logBramki).size(), 1);
    }

    // the e-mail reminder: made into the mail buffer, sent from there through the local SMTP peer
    if (!mailtest::pythonHas(QStringLiteral("aiosmtpd")))
        GTEST_SKIP() << "python3-aiosmtpd is not installed: no local SMTP peer";
    mailtest::TestCa ca;
    ASSERT_TRUE(ca.make(QStringLiteral("gabinet-ca"))) << "openssl could not make the test authority";
    mailtest::SmtpPeer smtp;
    ASSERT_TRUE(smtp.start(ca, false)) << smtp.process.output().toStdString();
    // The SMTP peer's certificate is issued by the authority made just above, so the mail client
    // has to be given that authority's certificate before it connects. TearDown clears the path.
    ChilkatCaFile = ca.caCert;
    {
        // A mail account pointing at the local peer is written to the registry the way the program
        // keeps its accounts. The port is known only after the peer has started.
        TKontoPocztowe k(mailtest::kUser);
        k.Login = mailtest::kUser;
        k.Serwer = QStringLiteral("127.0.0.1");
        k.Port = QString::number(smtp.port);
        k.SetHaslo(mailtest::kPassword);
        k.Zapisz();
        // Taken while the account object exists; TearDown needs it to delete the entry after the
        // object is gone.
        kluczKonta = k.KluczRejestru();
        TKontoPocztowe::ZwolnijKonta();
    }
    // The same address as the account saved above.
    Ustawienia()->SetStr(37, mailtest::kUser);
    // The patient made by pacjent() has consented to SMS only, so the consent to mail and the
    // address are added here.
    p->SetChceMaile(true);
    p->Odbiorca()->Setemail(QStringLiteral("zofia.zak@pacjent.test"));
    {
        // the program edits a mail before it stores it: the editor's "Gotowe" as it comes
        OdpowiedzEdytoremMaila edytor;
        bool zrobiony = false;
        // The handler's result is carried out through the captured variable, which stays false if
        // the call is cut short.
        RunHandler([&] { zrobiony = w->PrzypomnijMailem(); });
        // Checked before the expectations: where the page cannot be rendered, a reminder that was
        // not made says nothing about the program.
        if (edytor.stronaNieGotowa)
            GTEST_SKIP() << "the browser engine renders no page here";
        EXPECT_TRUE(zrobiony) << komunikaty().toStdString();
        EXPECT_EQ(edytor.otwarto, 1);
    }
    EXPECT_NE(w->BylMail(), 0);
    TwoxMail* mail = nullptr;
    // The mail is looked up by its recipient, so other mails in the base do not matter.
    for (int i = 0; i < BazaMaili()->Count(); ++i)
        if (auto* m = dynamic_cast<TwoxMail*>(BazaMaili()->GetItem(i)); m && m->Odbiorca_Email() == QLatin1String("zofia.zak@pacjent.test"))
            mail = m;
    ASSERT_TRUE(mail);
    TwoxSendMail wynik;
    // The answer is queued before Wyslij(), which asks in the middle of its work.
    ScriptedMessages::instance().answer({true});   // "Czy wysłać teraz ten mail?"
    mail->Wyslij(wynik);
    EXPECT_TRUE(wynik.Ok) << komunikaty().toStdString();
    ASSERT_EQ(smtp.messages().size(), 1);
    // The peer stores each message it receives as a file, and messages() gives the paths.
    QFile eml(smtp.messages().first());
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    const QByteArray tresc = eml.readAll();
    // The raw message is searched as bytes, without decoding. Both texts looked for are plain
    // ASCII.
    EXPECT_TRUE(tresc.contains("zofia.zak@pacjent.test")) << tresc.left(1500).toStdString();
    EXPECT_TRUE(tresc.contains("Przypominamy o terminie wizyty.")) << tresc.left(1500).toStdString();
}

// The patient's documents print from the templates the program carries: a referral of a kind
// typed in the window ("badanie RTG", which has no template of its own) from the common referral,
// a certificate from its own, the data card's text and the consent; each with its fields filled.
TEST_F(GabinetPoStarcie, DokumentyPacjentaZWzorcowProgramu)
{
    TPacjent* p = pacjent();
    // The first two cases are referrals, with and without a kind, and share the title; the third
    // is a certificate. An empty kind means that no kind is expected on the page.
    struct Przypadek {
        bool zaswiadczenie;
        const char* rodzaj;
        const char* tytul;
    } przypadki[] = {
        {false, "badanie RTG", "SKIEROWANIE"},
        {false, "", "SKIEROWANIE"},
        {true, "", "Zaświadczenie lekarskie"},
    };
    int n = 0;
    for (const Przypadek& c : przypadki) {
        auto* sk = new TSkierowanie(0, p);
        sk->Set_GUIDPacjenta(p->sGUID());
        sk->SetZaswiadczenie(c.zaswiadczenie);
        sk->SetRodzaj(QString::fromUtf8(c.rodzaj));
        sk->SetPoradnia(QStringLiteral("Pracownia RTG"));
        sk->SetRozpoznanie(QStringLiteral("Uraz nadgarstka"));
        sk->SetICD10(QStringLiteral("S62"));
        sk->SetTresc(QStringLiteral("Zdjęcie nadgarstka lewego w dwóch projekcjach"));
        sk->SetLEkarz(QStringLiteral("dr Zięba"));
        sk->SetData(Date());
        // The document joins the patient's list before it is printed, as one made in the program
        // would.
        p->ListaDokumentow()->Add(sk);
        // The counter gives each case its own file, so a PDF left by the previous case cannot pass
        // for this one's.
        const QString wydruk = pdf(QStringLiteral("skierowanie-%1.pdf").arg(++n));
        // Messages and queued answers of the previous case are dropped; otherwise its text could
        // decide the check for a missing template.
        pudelka.clear();
        ScriptedMessages::instance().clear();
        ASSERT_TRUE(sk->WybierzWzorzecWydruku()) << c.rodzaj << komunikaty().toStdString();
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("Nie znalazłem pliku wzorca"))) << komunikaty().toStdString();
        ASSERT_TRUE(QFile::exists(wydruk));
        // Only the text checks are left out without pdftotext. Each case is still printed and its
        // file looked for.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            continue;
        // the PDF's fonts join "fi" into one glyph
        const QString tekst = uruchom(QStringLiteral("pdftotext"), {wydruk, QStringLiteral("-")}).replace(QChar(0xFB01), QStringLiteral("fi"));
        QStringList pola{QString::fromUtf8(c.tytul), QStringLiteral("Zofia Żak"), QStringLiteral("02070803628"),
                         QStringLiteral("Uraz nadgarstka"), QStringLiteral("S62"), QStringLiteral("dr Zięba"),
                         QStringLiteral("Gabinet Zdrówko s.c.")};
        // The certificate has no clinic to be sent to, so the clinic is expected on referrals
        // only.
        if (!c.zaswiadczenie)
            pola << QStringLiteral("Pracownia RTG");
        // The first character is the terminating zero for an empty kind, which keeps an empty
        // string out of the list: contains() would find it in any text.
        if (*c.rodzaj)
            pola << QString::fromUtf8(c.rodzaj);
        for (const QString& pole : pola)
            EXPECT_TRUE(tekst.contains(pole)) << c.rodzaj << ": " << pole.toStdString() << "\n" << tekst.toStdString();
        // Template fields are written in square brackets, so a bracket left on the page is a field
        // that was not filled. This holds as long as no value set above contains one.
        EXPECT_FALSE(tekst.contains(QLatin1Char('['))) << tekst.toStdString();
    }

    // the data card becomes a document of the patient with the patient's data
    {
        OdpowiedzOknomModalnym odp([](QWidget* okno) {
            if (auto* d = qobject_cast<QDialog*>(okno)) {
                QTimer::singleShot(0, d, [d] { d->accept(); });
                return true;
            }
            return false;
        });
        TDokument* karta = nullptr;
        // The handler may open windows; the callback above accepts each dialog, so the call can
        // come to its end.
        RunHandler([&] { karta = p->UtworzKarteDanych(); });
        ASSERT_NE(karta, nullptr) << komunikaty().toStdString();
        for (const char* pole : {"KARTA DANYCH PACJENTA", "Zofia Żak", "02070803628", "Słoneczna 8"})
            EXPECT_TRUE(karta->Tresc().contains(QString::fromUtf8(pole))) << pole << "\n" << karta->Tresc().toStdString();
        // A remaining "[PACJENT" would be a patient's field copied into the document without its
        // value.
        EXPECT_FALSE(karta->Tresc().contains(QStringLiteral("[PACJENT"))) << karta->Tresc().toStdString();
    }
    // the consent, without one of the company's own, from the program's and printed
    {
        // Set before the consent is made, because UtworzZgode() prints it as part of the same
        // call. The file's existence is checked at the end of the block.
        const QString wydruk = pdf(QStringLiteral("zgoda.pdf"));
        TDokument* zgoda = nullptr;
        RunHandler([&] { zgoda = p->UtworzZgode(); });
        ASSERT_NE(zgoda, nullptr) << komunikaty().toStdString();
        EXPECT_TRUE(zgoda->Tresc().contains(QStringLiteral("ZGODA NA LECZENIE"))) << zgoda->Tresc().toStdString();
        EXPECT_TRUE(zgoda->Tresc().contains(QStringLiteral("Zofia Żak"))) << zgoda->Tresc().toStdString();
        // the office's name ends in its own full stop ("s.c."): no second one after it
        EXPECT_TRUE(zgoda->Tresc().contains(QStringLiteral("Gabinet Zdrówko s.c."))) << zgoda->Tresc().toStdString();
        EXPECT_FALSE(zgoda->Tresc().contains(QStringLiteral(".."))) << zgoda->Tresc().toStdString();
        EXPECT_TRUE(QFile::exists(wydruk));
    }
}

// A patient entered as a user enters one: "Nowy pacjent", the party panel's "Edytuj" with the
// name typed in its one field, "Gotowe". The list shows the first and last name and the sex;
// the PESEL typed on the patient's prescription comes onto the card; the prescription, the
// referral (printed through the print dialog to a PDF file), the certificate and the consent
// carry the name and the PESEL on the page.
TEST_F(GabinetPoStarcie, PacjentZEdycjiDanychMaImieINazwiskoNaWydrukach)
{
    TePacjenci lista(okno.get());
    lista.show();
    QCoreApplication::processEvents();
    {
        // Expected windows are registered by class name, each with the action to run on it. What
        // opens without being expected is listed in nieoczekiwane.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TePacjent", [&odp](QWidget* w) {
            auto* okienko = qobject_cast<TePacjent*>(w);
            // The inner window is registered from inside the outer one's action, before the click
            // on "Edytuj" that opens it.
            odp.Dodaj("TeDane", [](QWidget* d) {
                auto* dane = qobject_cast<TeDane*>(d);
                // The whole name goes into a single field; the checks below expect it split into
                // "Magdalena" and "Zając".
                dane->eFirma->setText(QStringLiteral("Magdalena Zając"));
                dane->eAdres->setText(QStringLiteral("Lipowa 4"));
                dane->eKod->setText(QStringLiteral("90-002"));
                dane->eMiasto->setText(QStringLiteral("Łódź"));
                dane->eKraj->setText(QStringLiteral("PL"));
                // a patient has no tax number
                dane->cbBrakID->setChecked(true);
                dane->bGotowe->click();
                // Closes a window that has refused the data, so that the test fails on its checks
                // and does not hang.
                if (dane->isVisible())
                    dane->reject();
            });
            okienko->frame_pacjent->PrzyciskEdytuj()->Click();
            // Comes after the party window has closed, so the patient is saved with the data just
            // entered.
            okienko->bGotowe->click();
            if (okienko->isVisible())
                static_cast<QDialog*>(okienko)->reject();
        });
        RunHandler([&lista] { lista.bNowyPacjentClick(); });
        // Zero left means that both windows really appeared, the inner one included.
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    TPacjent* p = nullptr;
    // The new patient is recognised by the full name as typed, since the window hands no object
    // back to the test.
    for (int i = 0; i < BazaPacjentow()->Count(); ++i)
        if (auto* x = dynamic_cast<TPacjent*>(BazaPacjentow()->GetItem(i)); x && x->Odbiorca()->Firma() == QStringLiteral("Magdalena Zając"))
            p = x;
    ASSERT_NE(p, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(p->Odbiorca()->Imie(), QStringLiteral("Magdalena"));
    EXPECT_EQ(p->Odbiorca()->Nazwisko(), QStringLiteral("Zając"));
    // The search starts at row 1, and -1 stays if no row belongs to the patient. The assertion
    // below then stops the test before the cells are read.
    int wiersz = -1;
    for (int r = 1; r < lista.sg->RowCount(); ++r)
        if (ObiektWiersza(lista.sg, r) == p)
            wiersz = r;
    ASSERT_GT(wiersz, 0);
    EXPECT_EQ(lista.sg->GetCellText(4, wiersz, true).trimmed(), QStringLiteral("Magdalena"));
    EXPECT_EQ(lista.sg->GetCellText(5, wiersz, true).trimmed(), QStringLiteral("Zając"));
    // No PESEL has been entered at this point, so the sex shown cannot have been read from its
    // digits.
    EXPECT_TRUE(lista.sg->GetCellText(2, wiersz, true).endsWith(QLatin1Char('K'))) << lista.sg->GetCellText(2, wiersz, true).toStdString();

    // the patient's prescriptions: a new one with the PESEL typed in its window
    TRecepta* recepta = nullptr;
    {
        TeRecepty recepty(okno.get());
        // The patient is set before "Nowa" is clicked, so the new prescription belongs to this
        // patient; the lookup below relies on that GUID.
        recepty.UstawPacjenta(p);
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeRecepta", [](QWidget* w) {
            auto* r = qobject_cast<TeRecepta*>(w);
            // The PESEL is typed here and nowhere else in this test, so finding it on the
            // patient's card proves that the prescription passed it on.
            r->ePESEL->setText(QStringLiteral("02070803628"));
            r->eLek[0]->setText(QStringLiteral("Ibuprofen"));
            r->bOK->click();
            if (r->isVisible())
                static_cast<QDialog*>(r)->reject();
        });
        RunHandler([&recepty] { recepty.bNowaClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
    }
    for (int i = 0; i < BazaRecept()->Count(); ++i)
        if (auto* r = dynamic_cast<TRecepta*>(BazaRecept()->GetItem(i)); r && r->_GUIDPacjenta() == p->sGUID())
            recepta = r;
    ASSERT_NE(recepta, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(p->Odbiorca()->PESEL(), QStringLiteral("02070803628"));
    // Only the beginning is compared, because the prescription keeps the address in the same text,
    // on the lines after the name.
    EXPECT_TRUE(recepta->Pacjent().startsWith(QStringLiteral("Magdalena Zając"))) << recepta->Pacjent().toStdString();
    if (!testpdf::MaPoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    {
        const QString plik = pdf(QStringLiteral("recepta Zając.pdf"));
        ASSERT_TRUE(recepta->WybierzWzorzecWydruku()) << komunikaty().toStdString();
        const QString tekst = testpdf::TekstNaStronie(plik);
        EXPECT_TRUE(tekst.contains(QStringLiteral("Magdalena Zając"))) << tekst.toStdString();
    }

    // the referral through the preview and the print dialog, the certificate to its PDF
    for (const bool zaswiadczenie : {false, true}) {
        auto* sk = new TSkierowanie(0, p);
        sk->Set_GUIDPacjenta(p->sGUID());
        sk->SetZaswiadczenie(zaswiadczenie);
        sk->SetPoradnia(QStringLiteral("Poradnia ortopedyczna"));
        sk->SetRozpoznanie(QStringLiteral("Uraz kolana"));
        sk->SetLEkarz(QStringLiteral("dr Zięba"));
        sk->SetData(Date());
        p->ListaDokumentow()->Add(sk);
        // Only the certificate's branch calls pdf(). For the referral just the path is made, since
        // the print state is set by hand below.
        const QString plik = zaswiadczenie ? pdf(QStringLiteral("zaświadczenie.pdf"))
                                           : testenv::makeDir(QStringLiteral("z dialogu")) + QStringLiteral("/skierowanie.pdf");
        if (zaswiadczenie) {
            ASSERT_TRUE(sk->WybierzWzorzecWydruku()) << komunikaty().toStdString();
        } else {
            TStanWydruku& s = StanWydruku();
            s.Podglad = true;
            // Switched off explicitly, because pdf() turned it on for the prescription above; left
            // on, the print would bypass the dialog this case is about.
            s.WyjsciePDF = false;
            s.PominPytanie = true;
            // Created before the print so that it can answer the preview and the print dialog, and
            // told the file to choose there.
            DrukujDoPlikuPrzezDialog dialog(plik);
            ASSERT_TRUE(sk->WybierzWzorzecWydruku()) << komunikaty().toStdString();
            EXPECT_TRUE(dialog.bylPlik) << dialog.otwarte.join(QLatin1Char(',')).toStdString();
            ASSERT_TRUE(QFile::exists(plik)) << dialog.otwarte.join(QLatin1Char(',')).toStdString() << komunikaty().toStdString();
        }
        ASSERT_TRUE(QFile::exists(plik)) << komunikaty().toStdString();
        const QString tekst = testpdf::TekstNaStronie(plik);
        for (const char* pole : {"Magdalena Zając", "02070803628", "Uraz kolana"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(pole))) << zaswiadczenie << ": " << pole << "\n" << tekst.toStdString();
    }

    // the consent names the patient
    {
        // Called for its effect on the print state only; the path is not needed, as the checks
        // read the consent's text and not its PDF.
        pdf(QStringLiteral("zgoda Zając.pdf"));
        OdpowiedzOknomModalnym odp([](QWidget* okno) {
            if (auto* d = qobject_cast<QDialog*>(okno)) {
                QTimer::singleShot(0, d, [d] { d->accept(); });
                return true;
            }
            return false;
        });
        TDokument* zgoda = nullptr;
        RunHandler([&] { zgoda = p->UtworzZgode(); });
        ASSERT_NE(zgoda, nullptr) << komunikaty().toStdString();
        EXPECT_TRUE(zgoda->Tresc().contains(QStringLiteral("Magdalena Zając"))) << zgoda->Tresc().toStdString();
    }
}

TEST_F(GabinetPoStarcie, ReceptyZMenuPulaNumerowIFormularzZKodami)
{
    // The pool of numbers is an ordinary dictionary of the office. If it is not found, the failure
    // lists the names of the dictionaries that do exist.
    TSlownik* pula = SlownikGabinetu(QStringLiteral("Gabinet-Numery22"));
    if (!pula) {
        QStringList n;
        for (TSlownik* x : ListaSlownikow())
            n << x->NazwaSlownika();
        FAIL() << n.join(QStringLiteral(",")).toStdString();
    }
    QStringList numery;
    for (int i = 1; i <= 2555; ++i)
        numery << numerRecepty(i);
    pula->ListaSlownika()->Assign(numery);
    // The pool is saved as well as filled, before the count is read.
    pula->ListaSlownika()->SaveIfNeeded();
    EXPECT_EQ(OpisPuliRecept(), QStringLiteral("Numery recept: 2555"));

    // The menu entry may carry either of the two captions, so the second is tried when the first
    // is not found.
    QAction* a = PozycjaMenuGlownego(QStringLiteral("Recepty"));
    if (!a)
        a = PozycjaMenuGlownego(QStringLiteral("Recepty papierowe"));
    ASSERT_TRUE(a) << "Gabinet / Recepty";
    a->trigger();
    // Lets the events of opening the window run before it is looked for among the main window's
    // children.
    QCoreApplication::processEvents();
    auto* recepty = okno->findChild<TeRecepty*>();
    ASSERT_TRUE(recepty);
    EXPECT_EQ(recepty->lbIleRecept->text(), QStringLiteral("Numery recept: 2555"));

    // the visit window's way: the first entry, gone from the pool for good
    const QString numer = PobierzNumerRecepty();
    EXPECT_EQ(numer, numerRecepty(1));
    EXPECT_EQ(IleNumerowRecept(), 2554);
    EXPECT_FALSE(NumeryRecept().contains(numer));

    // the window's way: "Nowa recepta bez wizyty" with no patient picked; the pool's pick
    // refuses an entry of 21 digits and leaves it in the pool, then a right one is taken for good
    const QString krotki = QStringLiteral("9").repeated(21);
    // The bad entry is added at the end, which brings the pool from 2554 back to 2555 entries.
    pula->ListaSlownika()->Assign(NumeryRecept() << krotki);
    pula->ListaSlownika()->SaveIfNeeded();
    ASSERT_EQ(IleNumerowRecept(), 2555);
    // in turn: a prescription without a visit, the 21-digit entry's error (read), the number
    // taken from the pool for good
    ScriptedMessages::instance().answer({true, true, true});
    const int receptPrzed = BazaRecept()->Count();
    // What the pool's window picks, in turn: first the 21-digit entry, then the right one. By now
    // entry 1 is gone, so 2 is the first good number.
    QStringList wybory{krotki, numerRecepty(2)};
    // The number field's content after each of the two picks, read while the window is open and
    // checked after it has closed.
    QString poOdmowie, poWyborze;
    {
        OdpowiedzOknomModalnym odp([&wybory, &poOdmowie, &poWyborze](QWidget* okno) {
            // the pool is a dictionary: its pick window, the entry chosen and "Wybierz"
            if (auto* wybor = qobject_cast<TeSlownik*>(okno)) {
                // Each opening of the pick window takes the next entry from the list; a third
                // opening would pick an empty one.
                wybor->SetWybrany(wybory.isEmpty() ? QString() : wybory.takeFirst());
                QTimer::singleShot(0, wybor, [wybor] { wybor->bGotoweClick(); });
                return true;
            }
            if (auto* recepta = qobject_cast<TeRecepta*>(okno)) {
                QTimer::singleShot(0, recepta, [recepta, &poOdmowie, &poWyborze] {
                    // Each click opens the pick window and returns only after it has closed, with
                    // any message answered, so the field can be read on the next line. The
                    // callback above serves these nested windows while this function is waiting.
                    recepta->bWstawNumer->click();
                    poOdmowie = recepta->eNumer->text();
                    recepta->bWstawNumer->click();
                    poWyborze = recepta->eNumer->text();
                    recepta->ePWZ->setText(QStringLiteral("1234567"));
                    recepta->eRegon->setText(QStringLiteral("123456785"));
                    recepta->ePESEL->setText(QStringLiteral("02070803628"));
                    recepta->eLek[0]->setText(QStringLiteral("Apap"));
                    recepta->bOK->click();
                    if (recepta->isVisible())
                        static_cast<QDialog*>(recepta)->reject();
                });
                return true;
            }
            return false;
        });
        // Returns once the prescription's window is closed, so everything below looks at the
        // finished result.
        recepty->bNowaClick();
        EXPECT_TRUE(odp.otwarte.contains(QStringLiteral("TeRecepta"))) << odp.otwarte.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Numer recepty musi mieć dokładnie 22 cyfry."))) << komunikaty().toStdString();
    // A refused entry must leave the number field empty and not half accepted.
    EXPECT_TRUE(poOdmowie.isEmpty()) << poOdmowie.toStdString();
    EXPECT_EQ(poWyborze, numerRecepty(2));
    EXPECT_TRUE(NumeryRecept().contains(krotki));
    EXPECT_FALSE(NumeryRecept().contains(numerRecepty(2)));
    // 2555 less the one number taken. The refused entry is still counted, as the line before the
    // last shows that it stayed in the pool.
    EXPECT_EQ(IleNumerowRecept(), 2554);
    ASSERT_EQ(BazaRecept()->Count(), receptPrzed + 1);
    // The base has grown by exactly one, so the last item is the prescription just made in the
    // window.
    auto* zOkna = dynamic_cast<TRecepta*>(BazaRecept()->GetItem(BazaRecept()->Count() - 1));
    ASSERT_TRUE(zOkna);
    EXPECT_EQ(zOkna->Numer(), numerRecepty(2));
    EXPECT_EQ(zOkna->PWZ(), QStringLiteral("1234567"));
    // An item is one text of three parts divided by "|". Only the medicine was typed, so the other
    // two are empty.
    EXPECT_EQ(zOkna->Rp(1), QStringLiteral("Apap||"));
    EXPECT_EQ(recepty->lbIleRecept->text(), QStringLiteral("Numery recept: 2554"));

    // The second prescription is built directly, to have fixed content for the printed form. It
    // gets the number taken from the pool earlier.
    auto* r = new TRecepta();
    TPacjent* p = pacjent();
    UstawPacjentaRecepty(r, p);
    r->SetNumer(numer);
    r->SetPWZ(QStringLiteral("1234567"));
    // The last digit is the REGON check digit: the weights 8, 9, 2, 3, 4, 5, 6, 7 give 192, and
    // 192 mod 11 = 5.
    r->SetRegon(QStringLiteral("123456785"));
    r->SetLekarz(QStringLiteral("Jan Zięba"));
    // a provider of five lines, as an office writes its name, street, city, NIP and phone
    r->SetWystawca(QStringLiteral("Gabinet Zdrówko s.c.\r\nul. Długa 1 < 2\r\n90-001 Łódź\r\nNIP 5260250274\r\ntel. 42 123 45 67"));
    r->SetRp(1, QStringLiteral("Apap|2 x dziennie|100%"));
    // An item with all three parts empty, so the form also has to cope with a blank one.
    r->SetRp(2, QStringLiteral("||"));
    r->SetData(EncodeDateTime(2026, 6, 15));
    BazaRecept()->AddItem(r);
    // UstawPacjentaRecepty() has made one text of the name, the street, and the postal code with
    // the city, one to a line.
    EXPECT_EQ(r->Pacjent(), QStringLiteral("Zofia Żak\r\nSłoneczna 8\r\n90-001 Łódź"));

    const QString plik = pdf(QStringLiteral("recepta.pdf"));
    ASSERT_TRUE(r->WybierzWzorzecWydruku()) << komunikaty().toStdString();
    ASSERT_TRUE(QFile::exists(plik));
    // the provider's "Regon:" line stays above the provider's code (10 mm high), which stays
    // above the patient's part
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString bbox = uruchom(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), plik, QStringLiteral("-")});
        // Gives the top (yMin) or bottom (yMax) edge, in points, of the first word equal to the
        // text, or -1 when the page has no such word. The text is escaped because it goes into a
        // pattern.
        auto slowo = [&bbox](const QString& tekst, const char* krawedz) {
            const QRegularExpression re(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">") +
                                        QRegularExpression::escape(tekst) + QStringLiteral("</word>"));
            const QRegularExpressionMatch m = re.match(bbox);
            return m.hasMatch() ? m.captured(QByteArray(krawedz) == "yMin" ? 1 : 2).toDouble() : -1.0;
        };
        const double regon = slowo(QStringLiteral("Regon:"), "yMax");
        const double pacjent = slowo(QStringLiteral("Pacjent"), "yMin");
        ASSERT_GT(regon, 0) << bbox.toStdString();
        ASSERT_GT(pacjent, 0) << bbox.toStdString();
        // The positions grow down the page, so the difference is the free height between the two
        // words. Ten millimetres are 10 * 72 / 25.4, about 28.3 points: less than that and the
        // code would overlap one of them.
        EXPECT_GE(pacjent - regon, 10 * 72 / 25.4) << "Regon: " << regon << ", Pacjent: " << pacjent;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    // The line break in the pattern matters: without it 10 or more pages would match too.
    EXPECT_TRUE(uruchom(QStringLiteral("pdfinfo"), {plik}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // 300 dpi: the outer frame measures 105 × 210 mm
    const QString png = plik.chopped(4);
    uruchom(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), plik, png});
    QImage strona(png + QStringLiteral(".png"));
    ASSERT_FALSE(strona.isNull());
    // the frame's sides are the columns and rows dark along most of its length
    const double mm = 25.4 / 300;
    QList<int> kolumny, wiersze;
    for (int x = 0; x < strona.width(); ++x) {
        int ciemne = 0;
        for (int y = 0; y < strona.height(); ++y)
            ciemne += qGray(strona.pixel(x, y)) < 128;
        // 150 mm is about 1772 pixels, while a side of the 210 mm frame has about 2480. Text and
        // barcodes do not fill a column that far, and a slightly broken line still counts.
        if (ciemne > 150 / mm)
            kolumny << x;
    }
    for (int y = 0; y < strona.height(); ++y) {
        int ciemne = 0;
        for (int x = 0; x < strona.width(); ++x)
            ciemne += qGray(strona.pixel(x, y)) < 128;
        // The same for rows: 90 mm is about 1063 pixels, and the 105 mm frame gives about 1240.
        if (ciemne > 90 / mm)
            wiersze << y;
    }
    ASSERT_GE(kolumny.size(), 2);
    ASSERT_GE(wiersze.size(), 2);
    // The distance between the outermost lines is measured, so lines inside the frame do not
    // matter. The tolerance of 1 mm takes in the thickness of the lines.
    EXPECT_NEAR((kolumny.last() - kolumny.first()) * mm, 105, 1.0);
    EXPECT_NEAR((wiersze.last() - wiersze.first()) * mm, 210, 1.0);
    // Only Code 128 is switched on, and --raw prints the bare content, one code to a line.
    QStringList kody = uruchom(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                          QStringLiteral("-Scode128.enable"), png + QStringLiteral(".png")})
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The order in which the codes are found on the page is of no interest, so both lists are
    // sorted before they are compared.
    kody.sort();
    // The first code carries the PWZ 1234567 set above, between 30 and a final 7. Equality of the
    // lists also rules out a fifth code or a code read as something else.
    QStringList oczekiwane{QStringLiteral("3012345677"), r->KodSwiadczeniodawcy(), QStringLiteral("02070803628"), numer};
    oczekiwane.sort();
    EXPECT_EQ(kody, oczekiwane);
}

// Needs no main window: the two functions are called directly, one with sizes and the other with
// files made here.
TEST(GabinetObrazkiWizyty, RozmiarNaWydrukuIPlikiNieRegularne)
{
    // The expected sizes follow pixels * 0.0096 * k / dpi, rounded. For 4000 × 3000 at 600 and
    // 2400 that is 153.6 and 115.2, so 154 and 115; half the k gives 76.8 and 57.6, so 77 and 58.
    // A single pixel comes to 0.04 and rounds to an empty size.
    struct Przypadek {
        QSize piksele;
        int dpi, k;
        QSize rozmiar;
    } przypadki[] = {
        {{4000, 3000}, 600, 2400, {154, 115}},
        {{4000, 3000}, 600, 1200, {77, 58}},
        {{4000, 3000}, 96, 600, {240, 180}},
        {{1, 1}, 600, 2400, {0, 0}},
    };
    for (const auto& c : przypadki)
        EXPECT_EQ(RozmiarObrazkaWizyty(c.piksele, c.dpi, c.dpi, c.k), c.rozmiar) << c.piksele.width() << " " << c.k;

    const QString folder = testenv::makeDir(QStringLiteral("obrazki wizyty"));
    QImage obraz(8, 6, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    ASSERT_TRUE(obraz.save(folder + QStringLiteral("/ząb.png")));
    QFile zepsuty(folder + QStringLiteral("/zepsuty.png"));
    ASSERT_TRUE(zepsuty.open(QIODevice::WriteOnly));
    // A correct PNG signature followed by text: the name and the first bytes look like a picture,
    // and only decoding shows that it is none.
    zepsuty.write("\x89PNG\r\n\x1a\n nie obraz");
    zepsuty.close();
    // Of the six entries only the first is a picture. The device, the folder, the missing file,
    // the broken file and the empty name must each be passed over without stopping the rest, and
    // the device must not be read to its end, as it has none.
    const QList<QImage> wczytane = WczytajObrazkiWizyty({folder + QStringLiteral("/ząb.png"), QStringLiteral("/dev/zero"), folder,
                                                          folder + QStringLiteral("/brak.png"), folder + QStringLiteral("/zepsuty.png"),
                                                          QString()});
    ASSERT_EQ(wczytane.size(), 1);
    // The picture comes back in its own size; fitting it to the page is the business of
    // RozmiarObrazkaWizyty().
    EXPECT_EQ(wczytane.first().size(), QSize(8, 6));
}
