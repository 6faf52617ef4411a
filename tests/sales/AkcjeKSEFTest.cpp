// What a KSeF invoice offers on the list: its metadata and verification link, the XML shown,
// visualised and saved to a file, the confirmation page, the buyer's notification, the KSeF
// folders, the refusal to mail it as a printout, and the embedded visualisation of the list.
#include "WysylkaKSEFFixture.h"

#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxRun.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/model/woxWalidatorFA3.h"
#include "sales/ui/TeFaktura.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "ui/woxGrid.h"
#include "sales/woxAkcjeKSEF.h"
#include "sales/woxWysylkaKSEF.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"

#include <QFile>
#include <QLabel>
#include <QTableWidget>

namespace {

// A hash chosen to hold all three characters that a link must change: "+" becomes "-", "/" becomes
// "_" and the "=" padding is dropped, so "AbC+/dEf1234=" ends linkAkcji as "AbC-_dEf1234".
const QString skrotAkcji = QStringLiteral("AbC+/dEf1234=");
const QString linkAkcji = QStringLiteral("https://qr.ksef.mf.gov.pl/invoice/5261040828/15-06-2026/AbC-_dEf1234");

// Extends the sending fixture with invoices at three stages: numbered only (numerowana), with a
// metadata row (pelnyWiersz) and with the KSeF number and times copied into the document
// (kompletna). The windows, dialogs, mail and desktop opener are replaced through global hooks, so
// a test can see how far an action got.
class AkcjeKSEFTest : public WysylkaKSEFTest {
protected:
    void TearDown() override
    {
        // The hooks are global and the tests fill them with lambdas that capture locals by
        // reference. Left in place, they would be called in a later test after those locals are
        // gone.
        FakturaKSEFHooks = TFakturaKSEFHooks();
        MetadaneKSEFHooks.PotwierdzenieTransakcji = nullptr;
        WizualizacjaKSEFHooks = TWizualizacjaKSEFHooks();
        FileDialogHook = nullptr;
        DesktopOpenHook = nullptr;
        MailHooks = TMailHooks();
        qunsetenv("WOX_PROGRAM_DIR");
        // The KSeF invoices and profiles that tests add live in these two stores. Deleting them
        // keeps a linked record or a company profile from deciding the result of the next test.
        for (int numer : {BazaFakturKSEFNumer, BazaProfiliKSEFNumer})
            delete BazaX1WgNumeru(numer);
        WysylkaKSEFTest::TearDown();
    }
    // The sales metadata row of FV/7/2026 with the invoice hash and the issue date a link needs.
    TMetaFaktura* pelnyWiersz()
    {
        // The row matches the document by its number and seller, and MetadaneKSEF finds it without
        // any explicit link. Column 13 holds the invoice hash. Date() has to give 15 June 2026,
        // the day written into linkAkcji.
        TMetaFaktura* w = wiersz(1, QStringLiteral("FV/7/2026"), wysylkaNIP, QStringLiteral("7251801126"), numerKSEF(wysylkaNIP));
        w->SetString(13, skrotAkcji);
        w->SetDateTime(0, Date());
        return w;
    }
    // A KSeF invoice holding the KSeF number and times of its metadata row.
    std::unique_ptr<TFaktura> kompletna()
    {
        // The row made here stays behind as well, so the document has both its own KSeF data and a
        // row from which LinkKSEF can build the link. Tests that need one without the other damage
        // one side afterwards.
        auto d = numerowana();
        TMetadaneFaktury m;
        pelnyWiersz()->GetMetadane(m);
        UstawDaneKSEF(*d, m);
        return d;
    }
    // A KSeF invoice record of the exchange, linked to the document.
    static TFakturaKSEF* rekord(TFaktura& d, const QString& numer)
    {
        TMetadaneFaktury m;
        m.NumerKSEF = numer;
        m.NumerFa = d.Numer();
        m.NipSprzedawcy = wysylkaNIP;
        m.IdNabywcy = QStringLiteral("7251801126");
        m.DataWystawienia = Date();
        // Differs from skrotAkcji on purpose: the end of a link, "rekord-Skrot_1" or
        // "AbC-_dEf1234", shows whether it was made from the record or from the row.
        m.SkrotFaktury = QStringLiteral("rekord+Skrot/1=");
        // release() gives up ownership before the raw pointer goes to the store, so the record
        // outlives this function and the returned pointer stays usable.
        TFakturaKSEF* r = TFakturaKSEF::CreateZMetadanych(m).release();
        BazaFakturKSEF()->AddItem(r);
        // The GUID is the only tie between document and record; clearing it, as the metadata test
        // does, makes the record unreachable from the invoice.
        d.SetGUID_FakturyKSEF(r->sGUID());
        return r;
    }
    // Runs the action and answers the first message shown, empty when none (or no refusal).
    QString odmowa(const std::function<void()>& akcja)
    {
        // Messages left from earlier steps would otherwise be taken for this action's refusal.
        ScriptedMessages::instance().clear();
        try {
            akcja();
        } catch (const EAbort&) {
            // value(0) gives an empty string when the action aborted without a message. An empty
            // answer therefore means success or a silent stop, and callers need a second check,
            // such as a hook counter, to tell them apart. Exceptions other than EAbort pass
            // through to the test.
            return komunikaty().value(0);
        }
        return QString();
    }
};

TEST_F(AkcjeKSEFTest, MetadataComeFromTheRowElseTheLinkedRecordAndMakeTheLink)
{
    // With neither row nor linked record the metadata come back empty instead of raising an error,
    // and the link follows suit.
    auto d = numerowana();
    EXPECT_TRUE(MetadaneKSEF(*d).NumerKSEF.isEmpty());
    EXPECT_TRUE(LinkKSEF(*d).isEmpty());

    // Changing the "AB-" part gives the record a number different from the row's, so the number
    // returned shows which source was used.
    const QString numerRekordu = numerKSEF(wysylkaNIP).replace(QStringLiteral("AB-"), QStringLiteral("CD-"));
    rekord(*d, numerRekordu);
    EXPECT_EQ(MetadaneKSEF(*d).NumerKSEF, numerRekordu);
    EXPECT_EQ(LinkKSEF(*d), QStringLiteral("https://qr.ksef.mf.gov.pl/invoice/5261040828/15-06-2026/rekord-Skrot_1"));

    // the metadata row wins over the linked record
    TMetaFaktura* w = pelnyWiersz();
    EXPECT_EQ(MetadaneKSEF(*d).NumerKSEF, w->numerKSEF());
    EXPECT_EQ(LinkKSEF(*d), linkAkcji);

    // a row without the invoice hash gives no link
    w->SetString(13, QString());
    // Without this the linked record, which has a hash, would still be within reach. Now the row
    // is the only source: it still supplies the number but cannot supply a link.
    d->SetGUID_FakturyKSEF(QString());
    EXPECT_EQ(MetadaneKSEF(*d).NumerKSEF, w->numerKSEF());
    EXPECT_TRUE(LinkKSEF(*d).isEmpty());
}

TEST_F(AkcjeKSEFTest, XmlAndVisualisationRefuseAnInvoiceOutsideKsefAndHandTheFa3On)
{
    auto d = numerowana();
    QString xml;
    FakturaKSEFHooks.PokazXML = [&](const QString& x) { xml = x; };
    TMetadaneFaktury wizM;
    QString wizXml;
    int wizualizacje = 0;
    FakturaKSEFHooks.PokazWizualizacje = [&](const TMetadaneFaktury& m, const QString& x, TFakturaKSEF* r) {
        ++wizualizacje;
        wizM = m;
        wizXml = x;
        // For an action started from a document the record argument is null: the XML comes from
        // the document itself. The editor test at the end relies on this to recognise a picture
        // made from the document.
        EXPECT_EQ(r, nullptr);
    };
    // Both actions share the same refusal, so they run through the same loops. PokazXMLKSEF comes
    // first and fills xml, which is later compared with what the visualisation got.
    const std::function<void(TFaktura&)> akcje[] = {[](TFaktura& f) { PokazXMLKSEF(f); }, [](TFaktura& f) { WizualizacjaKSEF(f); }};

    d->SetMaBycKSEF(false);
    for (const auto& akcja : akcje)
        EXPECT_EQ(odmowa([&] { akcja(*d); }), QStringLiteral("To nie jest faktura w typie KSEF. \r\nFV/7/2026"));
    // The refusal has to come before any output: neither hook may have been reached.
    EXPECT_TRUE(xml.isEmpty());
    EXPECT_EQ(wizualizacje, 0);

    d->SetMaBycKSEF(true);
    pelnyWiersz();
    for (const auto& akcja : akcje)
        EXPECT_EQ(odmowa([&] { akcja(*d); }), QString());
    // An empty answer from odmowa is not proof enough, so the XML captured by the hook is
    // validated too.
    EXPECT_TRUE(TwoxWalidatorFA3::WalidujXML(xml).Poprawny);
    EXPECT_TRUE(xml.contains(QStringLiteral("<P_2>FV/7/2026</P_2>")));
    // Both actions must build the same FA(3) from the same document, so the user sees a picture of
    // exactly the XML that is shown.
    EXPECT_EQ(wizXml, xml);
    EXPECT_EQ(wizM.NumerKSEF, numerKSEF(wysylkaNIP));
    EXPECT_EQ(wizM.SkrotFaktury, skrotAkcji);

    // without the visualisation window of the KSeF windows the action says so
    FakturaKSEFHooks.PokazWizualizacje = nullptr;
    EXPECT_EQ(odmowa([&] { WizualizacjaKSEF(*d); }),
              QStringLiteral("Funkcja \"Wizualizacja faktury KSEF\" nie jest dostępna w tej wersji programu."));
}

TEST_F(AkcjeKSEFTest, SavingTheXmlToAFileChecksFirstAndLeavesTheInvoiceAsItWas)
{
    auto d = numerowana();
    QString proponowany;
    // The space and the Polish letters check that the path survives unchanged from the dialog to
    // the written file.
    const QString wybrany = testenv::makeDir(QStringLiteral("xml-do-pliku")) + QStringLiteral("/Faktura żółta 7.xml");
    // Records what the action proposes but answers with another path, so the test can tell that
    // the file goes where the user chose and not to the proposed place.
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
        proponowany = r.folder + r.fileName;
        EXPECT_EQ(r.title, QStringLiteral("Zapisz XML tej faktury"));
        return wybrany;
    };
    EXPECT_EQ(ZapiszXMLKSEFDoPliku(*d), wybrany) << komunikaty().join(u'|').toStdString();
    // The proposed name is the seller's NIP, the invoice number and the issue date. Slashes in the
    // number become underscores, FV/7/2026 to FV_7_2026, as they would otherwise split the path
    // into folders.
    EXPECT_EQ(proponowany, FolderPodmiot1(false) + QStringLiteral("5261040828 FV_7_2026 2026-06-15.xml"));
    QFile f(wybrany);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(f.readAll())).Poprawny);
    // Saving a copy is not sending: the invoice must stay editable and its sending time must stay
    // 0.
    EXPECT_FALSE(d->Zablokowana());
    EXPECT_EQ(d->DataGodzinaWysylkiDoKSEF(), 0);
    f.close();
    // The later steps expect no file at this path, which would mean nothing if the first one were
    // still there.
    QFile::remove(wybrany);

    // a failed check ends the action before the dialog: no file, the error and the summary
    proponowany.clear();
    ScriptedMessages::instance().clear();
    // Yesterday's issue date is enough to fail the check made before sending.
    d->SetDataWystawienia(Date() - 1);
    // A failed check returns an empty path, while Cancel and a schema refusal below throw EAbort;
    // a caller has to handle both ways of ending.
    EXPECT_EQ(ZapiszXMLKSEFDoPliku(*d), QString());
    EXPECT_TRUE(proponowany.isEmpty());
    EXPECT_FALSE(QFile::exists(wybrany));
    const QStringList k = komunikaty();
    // The order matters to the user: first the specific error, then the summary that names the
    // invoice.
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k[0], QStringLiteral("Faktura powinna mieć dzisiejszą datę wystawienia."));
    EXPECT_TRUE(k[1].startsWith(QStringLiteral("Wysyłka faktury FV/7/2026 nie jest możliwa.")));

    // Cancel in the dialog ends silently
    d->SetDataWystawienia(Date());
    FileDialogHook = [](const TFileDialogRequest&) -> std::optional<QString> { return std::nullopt; };
    EXPECT_THROW(ZapiszXMLKSEFDoPliku(*d), EAbort);
    EXPECT_FALSE(QFile::exists(wybrany));

    // an invoice KSeF's schema refuses: the validator's result box with its details and hint,
    // then a silent end, before any dialog
    ScriptedMessages::instance().clear();
    // The recording dialog is put back in place of the cancelling one. Otherwise the EAbort
    // expected below could come from Cancel and not from the validator.
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
        proponowany = r.folder + r.fileName;
        return wybrany;
    };
    proponowany.clear();
    // The issue date is today's again, so the earlier check passes and the missing seller name is
    // first caught by the schema, in the Podmiot1 element.
    d->Sprzedawca()->SetFirma(QString());
    EXPECT_THROW(ZapiszXMLKSEFDoPliku(*d), EAbort);
    EXPECT_TRUE(proponowany.isEmpty());
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1) << komunikaty().join(u'|').toStdString();
    const platform::MessageRequest& wynik = ScriptedMessages::instance().shown.first();
    EXPECT_TRUE(wynik.text.startsWith(QStringLiteral("Walidacja XML nie powiodła się."))) << wynik.text.toStdString();
    EXPECT_TRUE(wynik.text.contains(QStringLiteral("Podmiot1 to wystawca faktury."))) << wynik.text.toStdString();
    EXPECT_FALSE(wynik.details.isEmpty());
}

TEST_F(AkcjeKSEFTest, VerificationPageTakesTheRowElseTheLinkedRecord)
{
    auto d = numerowana();
    QStringList strony;
    // Keeps the numbers in call order, so one comparison at the end covers which source each of
    // the calls used.
    MetadaneKSEFHooks.PotwierdzenieTransakcji = [&](const TMetadaneFaktury& m) { strony << m.NumerKSEF; };

    EXPECT_EQ(odmowa([&] { WeryfikacjaKSEF(*d); }),
              QStringLiteral("Nie jest możliwa weryfikacja tej faktury. \r\nNajpierw musi mieć uzupełnione metadane. Przejdź do modułu "
                             "MOJE FAKTURY KSEF i pobierz potrzebne dane."));
    // the document's own confirmation needs the link
    EXPECT_TRUE(odmowa([&] { PotwierdzenieKSEF(*d); })
                    .startsWith(QStringLiteral("Dla tej faktury nie mogę wygenerować potwierdzenia transakcji z kodem QR. \r\nFV/7/2026")));
    // Both refusals must come before the confirmation page is opened.
    EXPECT_TRUE(strony.isEmpty());

    const QString numerRekordu = numerKSEF(wysylkaNIP).replace(QStringLiteral("AB-"), QStringLiteral("CD-"));
    rekord(*d, numerRekordu);
    EXPECT_EQ(odmowa([&] { WeryfikacjaKSEF(*d); }), QString());
    // From here both sources exist and the row must win, as it does in MetadaneKSEF.
    TMetaFaktura* w = pelnyWiersz();
    EXPECT_EQ(odmowa([&] { WeryfikacjaKSEF(*d); }), QString());
    EXPECT_EQ(odmowa([&] { PotwierdzenieKSEF(*d); }), QString());
    // Three successful calls give three entries: the record's number from the first, then the
    // row's number from the verification and from the document's own confirmation.
    EXPECT_EQ(strony, (QStringList{numerRekordu, w->numerKSEF(), w->numerKSEF()}));

    // without the confirmation page the user still gets the link to verify by hand
    MetadaneKSEFHooks.PotwierdzenieTransakcji = nullptr;
    EXPECT_EQ(odmowa([&] { WeryfikacjaKSEF(*d); }),
              QStringLiteral("Potwierdzenie transakcji KSEF nie jest dostępne w tej wersji programu. \r\nLink do weryfikacji "
                             "faktury w KSEF: ")
                  + linkAkcji);
}

TEST_F(AkcjeKSEFTest, NotificationIsRefusedUntilTheInvoiceHasItsKsefDataAndLink)
{
    // Each case starts from a complete invoice and spoils it in one way, so the refusal can be
    // traced to that change.
    struct Przypadek {
        const char* nazwa;
        std::function<void(TFaktura&)> ustaw;
        const char* odmowa;
    };
    const Przypadek przypadki[] = {
        {"outside KSeF", [](TFaktura& d) { d.SetMaBycKSEF(false); d.SetNumerFakturyKSEF(QString()); }, "Funkcja dostępna jest tylko dla faktur w typie KSEF."},
        {"no high-water mark", [](TFaktura& d) { d.SetDataWodowskazuKSEF(0); },
         "Powiadomienie o fakturze KSEF można wysłać dopiero po otrzymaniu pełnych danych z KSEF. \r\nPobierz nowe dane"},
    };
    int maile = 0;
    // The mail account is reported as complete, so a missing account cannot be the reason for a
    // refusal.
    MailHooks.KontoKompletne = [](const QString&) { return true; };
    MailHooks.UtworzMail = [&](const QString&) -> TWoxBaseObject* {
        ++maile;
        return nullptr;
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        auto d = kompletna();
        p.ustaw(*d);
        // Only the beginning is compared, because the message may go on after the quoted part.
        EXPECT_TRUE(odmowa([&] { PowiadomienieKSEF(*d); }).startsWith(QString::fromUtf8(p.odmowa)));
    }
    // complete KSeF data, but the row lacks the hash the link is made of
    auto d = kompletna();
    // The document keeps its KSeF number and times and only the row loses its hash, so the check
    // of the document passes and the one for the link refuses.
    MetaFakturaKSEF(*d)->SetString(13, QString());
    EXPECT_EQ(odmowa([&] { PowiadomienieKSEF(*d); }),
              QStringLiteral("Nie jest możliwe przygotowanie obowiązkowego linku weryfikacyjnego faktury KSEF. \r\nPotrzebne są "
                             "metadane. Faktura powinna być zsynchronizowana z KSEF w module MOJE FAKTURY KSEF albo FAKTURY KSEF."));
    EXPECT_EQ(maile, 0);
}

TEST_F(AkcjeKSEFTest, NotificationTextNamesTheAmountTheKsefNumberAndTheLink)
{
    auto d = kompletna();
    EXPECT_EQ(TematPowiadomieniaKSEF(*d), QStringLiteral("Faktura FV/7/2026 jest już dostępna w KSEF"));
    const struct {
        const char* cena;
        // The amount is gross. At 23% VAT a net 100 gives 123, printed without decimals; 100.10
        // gives 123.123, rounded to 123.12.
        const char* kwota;
    } przypadki[] = {{"100", "123"}, {"100.10", "123.12"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.cena);
        // The price changes on the same document between passes, so the text must use the current
        // total and not one computed earlier.
        d->Pozycja(0)->SetCena(KwotaS(p.cena));
        EXPECT_EQ(TrescPowiadomieniaKSEF(*d),
                  QStringLiteral("Dzień dobry, W dniu 15-06-2026 wystawiliśmy fakturę numer FV/7/2026 na kwotę %1 PLN. \r\n"
                                 "Faktura została przesłana do KSEF i otrzymała numer %2. \r\n"
                                 "Zgodnie z art. 106gb ust. 1 ustawy o VAT, fakturę należy pobrać z KSEF. \r\n\r\n"
                                 "Link do weryfikacji faktury w KSEF: \r\n%3")
                      .arg(QString::fromLatin1(p.kwota), numerKSEF(wysylkaNIP), linkAkcji));
    }
}

// Mailing a KSeF invoice: silently stopped before its KSeF number, asked about ("Nie" first)
// after it; an invoice outside KSeF mails as before.
TEST_F(AkcjeKSEFTest, MailingAKsefInvoiceIsStoppedOrAskedAbout)
{
    int maile = 0;
    MailHooks.KontoKompletne = [](const QString&) { return true; };
    MailHooks.UtworzMail = [&](const QString&) -> TWoxBaseObject* {
        ++maile;
        // Counts first, then throws EAbort, so a mail that was reached also ends in an exception.
        // The counter, not the exception, tells a started mail from a declined one.
        AbortMsg();   // the mail itself is the mail module's business
    };
    MailHooks.DodajDoMaili = [](TWoxBaseObject*, bool) { return false; };
    auto bezNumeru = numerowana();
    bezNumeru->Nabywca()->Setemail(QStringLiteral("jan@gesla.test"));
    // The empty answer alone would also fit a mail that was started and aborted. Together with no
    // messages and a zero counter it shows a silent stop.
    EXPECT_EQ(odmowa([&] { bezNumeru->EnsurePdf2(QStringLiteral("temat"), QStringLiteral("treść"), QString()); }), QString());
    EXPECT_TRUE(komunikaty().isEmpty());
    EXPECT_EQ(maile, 0);

    auto zNumerem = kompletna();
    zNumerem->Nabywca()->Setemail(QStringLiteral("jan@gesla.test"));
    ScriptedMessages::instance().clear();
    // Answers "Nie" to the question, which must end the action before the mail is created.
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(zNumerem->EnsurePdf2(QStringLiteral("temat"), QStringLiteral("treść"), QString()), EAbort);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Czy na pewno wysłać klientowi fakturę KSEF?")));
    EXPECT_EQ(maile, 0);

    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    // After "Tak" the EAbort comes from the mail hook itself, so the counter goes up to 1.
    EXPECT_THROW(zNumerem->EnsurePdf2(QStringLiteral("temat"), QStringLiteral("treść"), QString()), EAbort);
    EXPECT_EQ(maile, 1);

    auto poza = numerowana();
    poza->SetMaBycKSEF(false);
    poza->Nabywca()->Setemail(QStringLiteral("jan@gesla.test"));
    ScriptedMessages::instance().clear();
    EXPECT_THROW(poza->EnsurePdf2(QStringLiteral("temat"), QStringLiteral("treść"), QString()), EAbort);
    EXPECT_TRUE(komunikaty().isEmpty());
    // The counter runs through the whole test: one mail from the confirmed KSeF invoice and one
    // from this invoice, which is mailed without a question.
    EXPECT_EQ(maile, 2);
}

TEST_F(AkcjeKSEFTest, FoldersAreMadeAndOpenedWithTheDesktopOpener)
{
    QStringList otwarte;
    DesktopOpenHook = [&](const QString& f) {
        otwarte << f;
        return true;
    };
    EXPECT_EQ(odmowa([] { PokazFolderPodmiot1(); }), QString());
    ASSERT_EQ(otwarte.size(), 1);
    // The hook only notes the path, so the folder must already exist on disk when the opener is
    // called.
    EXPECT_TRUE(QFileInfo(otwarte[0]).isDir());
    // Compared as absolute paths, so a trailing separator makes no difference.
    EXPECT_EQ(QDir(otwarte[0]).absolutePath(), QDir(FolderPodmiot1(false)).absolutePath());
    EXPECT_TRUE(otwarte[0].contains(QStringLiteral("Podmiot1")));

    // the profile's production folder needs a profile of the own company and the sender program
    EXPECT_EQ(odmowa([] { PokazFolderProfiluAPIKSEF(); }), QStringLiteral("Firma nie ma profilu KSEF. \r\nUtwórz profil KSEF w module "
                                                                              "Moje faktury KSEF."));
    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    // The profile is found by the company's NIP, which is also the name of the folder expected
    // below.
    u->Dane()->SetNIP(wysylkaNIP);
    BazaProfiliKSEF()->AddItem(TProfilKSEF::Create(u));
    const QString program = testenv::makeDir(QStringLiteral("program Łódź"));
    qputenv("WOX_PROGRAM_DIR", program.toUtf8());
    // The profile now exists but the sender program does not, so the refusal moves on to the next
    // condition.
    EXPECT_TRUE(odmowa([] { PokazFolderProfiluAPIKSEF(); }).startsWith(QStringLiteral("Nie ma folderu profilu API KSEF.")));
    QDir().mkpath(program + QStringLiteral("/woxksef"));
    // An empty file is enough: the action needs the program to be present but does not run it.
    QFile wox(program + QStringLiteral("/woxksef/woxksef"));
    ASSERT_TRUE(wox.open(QIODevice::WriteOnly));
    wox.close();
    EXPECT_EQ(odmowa([] { PokazFolderProfiluAPIKSEF(); }), QString());
    ASSERT_EQ(otwarte.size(), 2);
    // The test made only the woxksef folder; the NIP and PROD levels below it must come from the
    // action.
    EXPECT_EQ(otwarte[1], program + QStringLiteral("/woxksef/5261040828/PROD"));
    EXPECT_TRUE(QFileInfo(otwarte[1]).isDir());

    // an opener that fails is reported
    DesktopOpenHook = [](const QString&) { return false; };
    EXPECT_TRUE(odmowa([] { PokazFolderPodmiot1(); }).startsWith(QStringLiteral("Nie mogę otworzyć folderu")));
}

// The embedded visualisation of the list, with and without the one of the KSeF windows.
class FakeWizualizacja : public TWizualizacjaKSEFWPanelu {
public:
    using TWizualizacjaKSEFWPanelu::TWizualizacjaKSEFWPanelu;
    // Draws nothing and keeps only what the panel handed over, so the test can validate the XML
    // and compare the number.
    void UstawFakture(const QByteArray& x, const TMetadaneFaktury& m) override
    {
        xml = x;
        numer = m.NumerKSEF;
    }
    QByteArray xml;
    QString numer;
};

TEST_F(AkcjeKSEFTest, ListPanelShowsTheChosenKsefInvoice)
{
    // Replaces the list's period and text filters, so both invoices are listed whatever their
    // dates and the count of 2 below holds.
    TeFaktury::WOkresie = [](TDateTime) { return true; };
    TeFaktury::TekstFiltru = [] { return QString(); };
    auto ksef = kompletna();
    ksef->SetNumer(QStringLiteral("FV/7/2026"));
    auto poza = numerowana();
    poza->SetNumer(QStringLiteral("FV/8/2026"));
    poza->SetMaBycKSEF(false);
    // The store takes raw pointers, so ownership is released first; the same pointers are later
    // used to select rows in the grid.
    TFaktura* fKsef = ksef.release();
    TFaktura* fPoza = poza.release();
    BazaFaktur()->AddItem(fKsef);
    BazaFaktur()->AddItem(fPoza);
    // Selecting in the grid is what drives the panel. Inside this test the lambda hides the
    // fixture's wiersz().
    auto wiersz = [](TeFaktury& okno, TFaktura* f) { okno.sg->SelectObject(f); };

    // The pass without the hook has to come first, because the hook set in the second pass stays
    // set. Each pass opens a new window over the same two invoices.
    for (bool zHakiem : {false, true}) {
        SCOPED_TRACE(zHakiem ? "the KSeF windows' visualisation" : "no visualisation");
        if (zHakiem)
            WizualizacjaKSEFHooks.UtworzWPanelu = [](QWidget* r) { return new FakeWizualizacja(r); };
        TeFaktury okno;
        okno.show();
        ASSERT_EQ(okno.Lista().size(), 2);
        // the list opens without the visualisation; the first KSeF invoice chosen makes it
        EXPECT_EQ(okno.pWiz->Wizualizacja(), nullptr);
        // Whether a visualisation can be made is known at once, while the widget itself is still
        // null in both passes.
        EXPECT_EQ(okno.pWiz->MaWizualizacje(), zHakiem);
        // An invoice outside KSeF must not create the widget, even when one is available.
        wiersz(okno, fPoza);
        EXPECT_EQ(okno.pWiz->Wizualizacja(), nullptr);
        wiersz(okno, fKsef);
        // Without the hook the panel has no widget and the cast gives null, which then selects the
        // branch that checks the description label.
        auto* fake = dynamic_cast<FakeWizualizacja*>(okno.pWiz->Wizualizacja());
        EXPECT_EQ(fake != nullptr, zHakiem);
        EXPECT_TRUE(okno.pWiz->Pokazana());
        if (fake) {
            EXPECT_TRUE(fake->isVisibleTo(&okno));
            EXPECT_EQ(fake->numer, fKsef->NumerFakturyKSEF());
            EXPECT_TRUE(TwoxWalidatorFA3::WalidujXML(QString::fromUtf8(fake->xml)).Poprawny);
        } else {
            // Without a visualisation the label stands in for it, giving the KSeF number and the
            // link, so the invoice can still be verified by hand.
            EXPECT_TRUE(okno.pWiz->lbOpis->isVisibleTo(&okno));
            EXPECT_TRUE(okno.pWiz->lbOpis->text().startsWith(QStringLiteral("Wizualizacja faktury KSEF nie jest dostępna")));
            EXPECT_TRUE(okno.pWiz->lbOpis->text().contains(fKsef->NumerFakturyKSEF()));
            EXPECT_TRUE(okno.pWiz->lbOpis->text().contains(linkAkcji));
        }
        // Going back to an invoice outside KSeF hides the contents but keeps the widget: fake is
        // still used after the change.
        wiersz(okno, fPoza);
        EXPECT_FALSE(okno.pWiz->Pokazana());
        EXPECT_FALSE(okno.pWiz->lbOpis->isVisibleTo(&okno));
        if (fake)
            EXPECT_FALSE(fake->isVisibleTo(&okno));
        // the panel takes a third of the width, no more
        EXPECT_LE(okno.pWiz->width(), okno.width() / 3 + 1);
    }
    // These are static members that TearDown does not reset, so the test clears them itself.
    TeFaktury::WOkresie = nullptr;
    TeFaktury::TekstFiltru = nullptr;
}

} // namespace

// "Pokaż wizualizację" of the invoice editor shows the linked KSeF invoice's own FA(3) with that
// record's metadata, not the FA(3) rebuilt from the document being edited.
TEST_F(AkcjeKSEFTest, TheEditorShowsTheLinkedKsefInvoicesOwnPicture)
{
    auto d = numerowana();
    TeFaktura okno;
    // The window works on a document it is only lent. d is declared before okno and so is
    // destroyed after it.
    okno.Ustaw(d.get());
    EXPECT_EQ(odmowa([&] { okno.PokazWizualizacjeClick(); }), QStringLiteral("Ta faktura nie ma powiązania z fakturą KSEF."));

    const QString numer = numerKSEF(wysylkaNIP).replace(QStringLiteral("AB-"), QStringLiteral("EF-"));
    // The link is added after the document was given to the window, so the click must read it at
    // that moment.
    rekord(*d, numer);
    int zDokumentu = 0;
    FakturaKSEFHooks.PokazWizualizacje = [&](const TMetadaneFaktury&, const QString&, TFakturaKSEF* f) {
        // A null record marks a picture built from the document, the very thing that must not
        // happen here; calls with a record are not counted.
        if (!f)
            ++zDokumentu;
    };
    // the record keeps no XML yet: the record's own refusal names it, the edited document's
    // FA(3) is not shown in its place
    const QString odp = odmowa([&] { okno.PokazWizualizacjeClick(); });
    // The number with "EF-" belongs to the linked record, so finding it in the message shows that
    // the refusal concerns the record and not the edited document.
    EXPECT_TRUE(odp.startsWith(QStringLiteral("Wizualizacja faktury KSEF")) && odp.contains(numer)) << odp.toStdString();
    EXPECT_EQ(zDokumentu, 0);
}
