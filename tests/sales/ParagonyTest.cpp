// Receipts and fiscal reports: the report's sums and texts, the invoice for a receipt with its
// day limits, and a fiscal receipt fiscalised on a printer peer taking its number.
#include "DrukarkaTestowa.h"
#include "SprzedazFixture.h"
#include "AwariePlikow.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "sales/woxAnalizaFiskalna.h"
#include "sales/woxLaczeFiskalne.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUslugiRejestrow.h"
#include "sales/woxParagony.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDate>
#include <QRegularExpression>

// Fixture for receipts that turn into invoices or corrections. The company register and the
// buyer's editor are replaced by hooks that note each call in zapytaneNIP and edytowani and answer
// as the three flags say. The flags start with the answers that let an invoice through, so a test
// changes only what it wants refused.
class ParagonyTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        SprzedazTest::SetUp();
        // The REGON register answers every NIP with an active firm unless a case says otherwise.
        UslugiRejestrow.PobierzDaneRegon = [this](const QString& nip, quint16, TRegonResult& r) {
            zapytaneNIP << nip;
            // The firm's data is filled in even when regonOdpowiada is false, so a refusal has to
            // come from the OK flag and not from empty fields.
            r.OK = regonOdpowiada;
            r.Dane.NIP = nip;
            r.Dane.Nazwa = QStringLiteral("Żółta Łódź sp. z o.o.");
            r.Dane.Miasto = QStringLiteral("Łódź");
            r.Dane.Ulica = QStringLiteral("Piotrkowska");
            r.Dane.Numer = QStringLiteral("5");
            r.Dane.Kod = QStringLiteral("90-001");
            r.Dane.Teryt = QStringLiteral("1061011");
            r.Dane.Status = statusRegon;
        };
        // Returning false here is the user cancelling the buyer's editor.
        EdytujDaneTDaneProc = [this](TDane* d, int, int) {
            edytowani << d->Firma();
            return edytorAkceptuje;
        };
    }
    void TearDown() override
    {
        // Both hooks hold a pointer to this fixture, so they are cleared before it is destroyed.
        UslugiRejestrow.PobierzDaneRegon = nullptr;
        EdytujDaneTDaneProc = nullptr;
        SprzedazTest::TearDown();
    }
    bool regonOdpowiada = true;
    quint8 statusRegon = sdCzynna;
    bool edytorAkceptuje = true;
    QStringList zapytaneNIP;
    QStringList edytowani;

    // A fiscalised fiscal receipt of one 23% line, issued dniTemu days ago.
    TParFiskalny* paragon(const char* brutto, const char* nip, int dniTemu)
    {
        // An empty nip makes a plain receipt for a private buyer; any other text goes through
        // CreateZNIP.
        auto* p = nip[0] ? TParFiskalny::CreateZNIP(QString::fromUtf8(nip)) : new TParFiskalny();
        p->SetNumer(QStringLiteral("PAR 5/2026"));
        // The day limits count from this date, and Date() is the fixed test day, so dniTemu puts a
        // receipt exactly on or past a limit.
        p->SetDataWystawienia(Date() - dniTemu);
        p->SetFormaPlatnosci(QStringLiteral("gotówka"));
        linia(*p, "Towar", "1", brutto, "23");
        p->SetZafiskalizowana(true);
        p->SetNrParagonuFiskalnego(QStringLiteral("41@2026-06-15@ABC"));
        // The receipt is stored as well as built, so a link to its invoice can be written to the
        // receipts' file. The database keeps the object and callers use the pointer without
        // deleting it.
        BazaParagonow()->AddItem(p);
        return p;
    }
};

TEST_F(ParagonyTest, AReportSumsItsGroupsAndNamesItself)
{
    TRaportFiskalny r;
    EXPECT_EQ(r.GTU(), QStringLiteral("RO"));
    EXPECT_EQ(r.Data(), Date());
    r.SetNetto22_23(KwotaS("100"));
    r.SetVAT22_23(KwotaS("23"));
    r.SetNettoZW(KwotaS("50"));
    // The exempt 50 adds to the net sum but carries no VAT: 100 + 50 = 150 net, 23 VAT, 173 gross.
    EXPECT_EQ(r.RazemNetto(), KwotaS("150"));
    EXPECT_EQ(r.RazemVAT(), KwotaS("23"));
    EXPECT_EQ(r.RazemBrutto(), KwotaS("173"));
    TSumy s;
    r.Sumy(s);
    EXPECT_EQ(s.Brutto, KwotaS("173"));
    r.SetNumer(QStringLiteral("RO/6"));
    // No flag is set yet, so the report counts as a daily one. The monthly flag changes that
    // below, and the return flag wins over the monthly one, which is still set at that point.
    EXPECT_EQ(r.Rodzaj(), QStringLiteral("dobowy"));
    EXPECT_EQ(r.GetNazwaObiektu(), QStringLiteral("dobowy 15-06-2026"));
    r.SetMiesieczny(true);
    EXPECT_EQ(r.Rodzaj(), QStringLiteral("miesięczny"));
    EXPECT_TRUE(r.GetNazwaObiektu().startsWith(QStringLiteral("miesięczny za ")));
    EXPECT_EQ(r.Oznaczenie(), QStringLiteral("RO/6"));
    r.SetZwrot(true);
    r.SetDataZwrotu(Date());
    r.SetNumerOryginalny(QStringLiteral("PAR 5/2026"));
    r.SetNumerProtokolu(QStringLiteral("P/1"));
    EXPECT_EQ(r.Rodzaj(), QStringLiteral("zwrotny"));
    // For a return, the number is followed by the return date, the original number and the
    // protocol number, joined by middle dots. Before the return flag was set, the label was the
    // number alone.
    EXPECT_EQ(r.Oznaczenie(), QStringLiteral("RO/6 · zwrot 15-06-2026 · PAR 5/2026 · P/1"));
}

TEST_F(ParagonyTest, AStoredReportReadsBackWithItsAmounts)
{
    auto* r = new TRaportFiskalny();
    r->SetNumer(QStringLiteral("RO/7"));
    r->SetNetto7_8(KwotaS("10.50"));
    r->SetVAT7_8(KwotaS("0.84"));
    BazaRaportowFiskalnych()->AddItem(r);
    const QString guid = r->sGUID();
    // A second database object is opened on the same file, so the report is read from disk and not
    // found in memory. No save is called in between, which means AddItem has to write it.
    std::unique_ptr<TBazaX1> zPliku(TBazaX1::CreateNumer(0));
    zPliku->SetPlik(BazaRaportowFiskalnych()->Plik());
    zPliku->WczytajJesliTrzeba();
    // The lookup returns a general item, and the cast also checks that it came back as a fiscal
    // report.
    auto* z = dynamic_cast<TRaportFiskalny*>(zPliku->ZnajdzWgGUIDW(guid, nullptr, false));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Numer(), QStringLiteral("RO/7"));
    // 10.50 + 0.84 = 11.34, summed again from the amounts that were read back.
    EXPECT_EQ(z->RazemBrutto(), KwotaS("11.34"));
}

// Invoices for receipts: 90 days for a private buyer, 7 days for a firm above 450 zł, never for
// a simplified invoice (a receipt with NIP up to 450 zł).
TEST_F(ParagonyTest, AnInvoiceForAReceiptKeepsItsDayLimits)
{
    struct Przypadek {
        const char* brutto;
        const char* nip;
        int dniTemu;
        const char* poczatek;   // of the first box shown
        bool pytanie;
    };
    // The cases stand on both sides of each limit: 90 days pass and 91 do not, 7 pass and 8 do
    // not. The 300.00 receipt with a NIP is refused on the very day it is issued, so no number of
    // days helps it.
    const Przypadek przypadki[] = {
        {"100.00", "", 91, "Wystawienie faktury do paragonu dla osoby fizycznej możliwe jest wyłącznie w ciągu 90 dni", false},
        {"100.00", "", 90, "Czy wystawić fakturę do tego paragonu?", true},
        {"500.00", "5260250274", 8, "Wystawienie faktury do paragonu z NIP dla firmy możliwe jest wyłącznie w ciągu 7 dni", false},
        {"500.00", "5260250274", 7, "Czy wystawić fakturę do tego paragonu?", true},
        {"300.00", "5260250274", 0, "Do tego rodzaju paragonu nie jest możliwe wystawienie faktury!", false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(p.brutto).arg(p.dniTemu).toStdString());
        // Clearing drops the texts of the previous case, so index 0 below is the first box of this
        // one. No answer is scripted, and the question then counts as answered with No.
        ScriptedMessages::instance().clear();
        TParFiskalny* r = paragon(p.brutto, p.nip, p.dniTemu);
        // a No to the question ends without an invoice
        if (p.pytanie)
            EXPECT_EQ(r->WystawFaktureDoParagonu(), nullptr);
        else
            EXPECT_THROW(r->WystawFaktureDoParagonu(), EAbort);
        // Asserted before the first text is read, as the list could be empty.
        ASSERT_FALSE(komunikaty().isEmpty());
        EXPECT_TRUE(komunikaty()[0].startsWith(QString::fromUtf8(p.poczatek))) << komunikaty()[0].toStdString();
        // Neither a refusal nor a No may leave the receipt marked as invoiced.
        EXPECT_FALSE(r->WystawionoFaktureDoTegoParagonu());
    }
}

TEST_F(ParagonyTest, AnInvoiceForAReceiptIsStoredSettledAndLinked)
{
    TParFiskalny* r = paragon("500.00", "5260250274", 2);
    // One Yes, for the question whether to issue the invoice.
    ScriptedMessages::instance().answer({true});
    TFaktura* f = r->WystawFaktureDoParagonu();
    ASSERT_NE(f, nullptr);
    EXPECT_GE(BazaFaktur()->IndexOf(f), 0);
    // The link goes both ways: the invoice holds the receipt's GUID, and further down the receipt
    // holds the GUID and the number of the invoice.
    EXPECT_EQ(f->GUID_Paragonu(), r->sGUID());
    EXPECT_EQ(f->Brutto(), KwotaS("500.00"));
    EXPECT_EQ(LiteraSchematu(SchematFiskalny(*f)), QStringLiteral("J"));
    EXPECT_TRUE(r->WystawionoFaktureDoTegoParagonu());
    EXPECT_EQ(r->GUID_Faktury_do_tegoDokumentu(), f->sGUID());
    EXPECT_EQ(r->DoDokumentu(), f->Numer());
    // the invoice is paid by the receipt
    Currency wplacono;
    // The settlements database may hold other kinds of entries, so only those that are payments
    // are added up.
    TBazaX1* rozliczenia = BazaRozliczen();
    for (int i = 0; i < rozliczenia->Count(); ++i)
        if (auto* w = dynamic_cast<TWplata*>(rozliczenia->GetItem(i)))
            wplacono += w->Kwota();
    EXPECT_EQ(wplacono, KwotaS("500.00"));
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Do paragonu PAR 5/2026 wystawiłem fakturę o numerze")));
    // and only once
    ScriptedMessages::instance().clear();
    // The receipt now carries its link, so a second call stops with EAbort before any question,
    // and the refusal is the first text shown.
    EXPECT_THROW(r->WystawFaktureDoParagonu(), EAbort);
    EXPECT_EQ(komunikaty()[0], QStringLiteral("Do tego paragonu już była wystawiona faktura!"));
}

// The invoices' file takes the invoice and the receipts' file refuses the receipt's link (an
// immutable file): no invoice and no payment stay, the user is told once and hears of no invoice,
// after a restart the receipt is still to invoice, and invoicing it again makes one invoice.
TEST_F(ParagonyTest, AReceiptTheFileRefusesAfterItsInvoiceKeepsNoInvoiceNorPayment)
{
    TParFiskalny* r = paragon("500.00", "5260250274", 2);
    // The GUID is kept as text because the restart below deletes the databases; after that the
    // receipt has to be looked up again and r is no longer used.
    const QString guid = r->sGUID();
    // Both files are written out first, so that the bytes taken below match what memory holds
    // before the attempt.
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true));
    ASSERT_TRUE(BazaRozliczen()->ZapiszPlik(true, true));
    // The order matters: index 1, the receipts' file, is the one made immutable further down.
    const QStringList pliki{BazaFaktur()->Plik(), BazaParagonow()->Plik(), BazaRozliczen()->Plik()};
    QList<QByteArray> przed;
    for (const QString& plik : pliki)
        przed << BajtyPliku(plik);
    // Imitates a program restart: with the three databases deleted from memory, the next access
    // has to read them from their files.
    const auto restart = [] {
        for (int numer : {BazaFakturNumer, int(baza_ParagonyFiskalne), BazaRozliczenNumer})
            delete BazaX1WgNumeru(numer);
    };
    // Counts payments only, leaving out other entries of the settlements database.
    const auto wplaty = [] {
        int n = 0;
        for (int i = 0; i < BazaRozliczen()->Count(); ++i)
            n += dynamic_cast<TWplata*>(BazaRozliczen()->GetItem(i)) ? 1 : 0;
        return n;
    };
    ScriptedMessages::instance().clear();
    {
        // The file stays immutable just to the end of this block. The second attempt below needs
        // it writable again.
        NiezmiennyPlik niezmienny(pliki[1]);
        // GTEST_SKIP returns from the test, so nothing below runs where the immutable attribute
        // cannot be set.
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        ScriptedMessages::instance().answer({true});
        EXPECT_THROW(r->WystawFaktureDoParagonu(), EAbort);
    }
    const QString pokazane = komunikaty().join(QLatin1Char('\n'));
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_FALSE(pokazane.contains(QStringLiteral("wystawiłem fakturę"))) << pokazane.toStdString();
    // Compared byte for byte. The invoices' and the payments' files have to be back at their
    // earlier content as well, not only the receipts' file that refused the write.
    for (int i = 0; i < pliki.size(); ++i)
        EXPECT_EQ(BajtyPliku(pliki[i]), przed[i]) << pliki[i].toStdString();

    // From here on the state comes from disk, which shows that the undo reached the files and not
    // only the objects in memory.
    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    EXPECT_EQ(wplaty(), 0);
    auto* zapisany = dynamic_cast<TParFiskalny*>(BazaParagonow()->ZnajdzWgGUID(guid));
    ASSERT_NE(zapisany, nullptr);
    EXPECT_FALSE(zapisany->WystawionoFaktureDoTegoParagonu());
    EXPECT_TRUE(zapisany->GUID_Faktury_do_tegoDokumentu().isEmpty());

    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    // The receipt that was loaded again is invoiced, now with its file writable. After one more
    // restart there is exactly one invoice and one payment, so the failed attempt left nothing
    // behind to be doubled.
    ASSERT_NE(zapisany->WystawFaktureDoParagonu(), nullptr);
    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 1) << "one invoice";
    EXPECT_EQ(wplaty(), 1) << "one payment";
    zapisany = dynamic_cast<TParFiskalny*>(BazaParagonow()->ZnajdzWgGUID(guid));
    ASSERT_NE(zapisany, nullptr);
    EXPECT_TRUE(zapisany->WystawionoFaktureDoTegoParagonu());
}

// The invoice to a receipt with a NIP takes its buyer from REGON, shows the buyer's editor and
// carries the receipt's marks: FP for the VAT register, fiscalised, settled on the receipt's day.
TEST_F(ParagonyTest, AnInvoiceForAReceiptTakesItsBuyerFromRegonAndIsMarkedFP)
{
    TParFiskalny* r = paragon("500.00", "5260250274", 2);
    const TDateTime dzien = r->DataWystawienia();
    ScriptedMessages::instance().answer({true});
    TFaktura* f = r->WystawFaktureDoParagonu();
    ASSERT_NE(f, nullptr);
    // The list has exactly one entry, so the register was asked once and with the receipt's own
    // NIP.
    EXPECT_EQ(zapytaneNIP, QStringList{QStringLiteral("5260250274")});
    EXPECT_EQ(edytowani, QStringList{QStringLiteral("Żółta Łódź sp. z o.o.")}) << "the buyer's editor opens once";
    EXPECT_EQ(f->NazwaNabywcy(), QStringLiteral("Żółta Łódź sp. z o.o."));
    EXPECT_EQ(f->Nabywca()->Teryt(), QStringLiteral("1061011"));
    EXPECT_FALSE(f->Nabywca()->OsobaFizyczna());
    EXPECT_TRUE(MaOznaczenie(f->GTU(), QStringLiteral("FP")));
    EXPECT_TRUE(f->Zafiskalizowana());
    EXPECT_TRUE(f->Rozliczona());
    EXPECT_EQ(f->NrParagonuFiskalnego(), r->Numer());
    // Sale, due date and payment all take the receipt's day, two days back, while the invoice
    // itself is issued today.
    EXPECT_EQ(f->DataSprzedazy(), dzien);
    EXPECT_EQ(f->TerminPlatnosci(), dzien);
    EXPECT_EQ(f->DataZaplaty(), dzien);
    EXPECT_EQ(f->DataWystawienia(), Date());
    EXPECT_FALSE(f->Numer().isEmpty()) << "the next number of the series";
    EXPECT_EQ(f->DoDokumentu(), QStringLiteral("Paragon PAR 5/2026 z ") + DateTimeText(0, dzien));
    ASSERT_EQ(f->IlePozycji(), 1);
    // A line linked to the stock would take the same goods out a second time, so the link is left
    // empty.
    EXPECT_TRUE(f->Pozycja(0)->GUID_Magazynu().isEmpty()) << "the receipt has issued the goods";
}

// REGON decides whether a firm gets the invoice; a cancelled buyer editor ends without a word.
TEST_F(ParagonyTest, AnInvoiceForAReceiptIsRefusedByRegonOrACancelledEditor)
{
    // Each case changes one answer and leaves the others good, so the expected text can only come
    // from that answer. The last case shows no text of its own, because the user cancelled and
    // knows it.
    const struct {
        const char* opis;
        bool odpowiada;
        quint8 status;
        bool akceptuje;
        const char* komunikat;   // empty: none shown
    } przypadki[] = {
        {"REGON nie odpowiada", false, sdCzynna, true,
         "Nie mogę wystawić faktury do tego paragonu.\r\nNie udało się zweryfikować danych kontrahenta w rejestrze "
         "REGON.\r\nNIP: 5260250274"},
        {"zakończona", true, sdZakonczona, true,
         "Nie można wystawić faktury dla tego podmiotu.\r\nStatus działalności w REGON: zakończona!"},
        {"wykreślona", true, sdWykreslona, true,
         "Nie można wystawić faktury dla tego podmiotu.\r\nStatus działalności w REGON: wykreślona!"},
        {"edytor nabywcy anulowany", true, sdCzynna, false, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        regonOdpowiada = p.odpowiada;
        statusRegon = p.status;
        edytorAkceptuje = p.akceptuje;
        TParFiskalny* r = paragon("500.00", "5260250274", 2);
        // The count is taken for each case, so the check below is about this attempt alone.
        const int faktur = BazaFaktur()->Count();
        ScriptedMessages::instance().clear();
        // The question is answered with Yes, so that the call gets past it and reaches the
        // register and the editor.
        ScriptedMessages::instance().answer({true});
        // These refusals return a null pointer, unlike the day limits above, which end with
        // EAbort.
        EXPECT_EQ(r->WystawFaktureDoParagonu(), nullptr);
        EXPECT_EQ(BazaFaktur()->Count(), faktur);
        EXPECT_FALSE(r->WystawionoFaktureDoTegoParagonu());
        // the box joins its values with blanks; the lines are compared without them
        QStringList k = komunikaty();
        for (QString& t : k)
            t.replace(QRegularExpression(QStringLiteral(" *\r\n *")), QStringLiteral("\r\n"));
        if (p.komunikat[0])
            EXPECT_TRUE(k.contains(QString::fromUtf8(p.komunikat))) << k.join(u'|').toStdString();
        // No text may announce an invoice, whatever else was shown.
        for (const QString& t : k)
            EXPECT_FALSE(t.startsWith(QStringLiteral("Do paragonu"))) << t.toStdString();
    }
}

// A receipt without a NIP gets an invoice for a private person.
TEST_F(ParagonyTest, AnInvoiceForAReceiptWithoutANipIsForAPrivatePerson)
{
    // Three days is well within the 90 allowed to a private buyer.
    TParFiskalny* r = paragon("100.00", "", 3);
    ScriptedMessages::instance().answer({true});
    TFaktura* f = r->WystawFaktureDoParagonu();
    ASSERT_NE(f, nullptr);
    // With no NIP there is nothing to look up, so the register is not asked. The buyer's editor
    // still opens once, since the private person's data has to come from somewhere.
    EXPECT_TRUE(zapytaneNIP.isEmpty());
    EXPECT_EQ(edytowani.size(), 1);
    EXPECT_TRUE(f->Nabywca()->OsobaFizyczna());
    EXPECT_TRUE(MaOznaczenie(f->GTU(), QStringLiteral("FP")));
}

TEST_F(ParagonyTest, AReceiptWithoutFiscalDataGetsNoInvoice)
{
    TParFiskalny* r = paragon("100.00", "", 1);
    // Only the flag is taken away; the fiscal number set by paragon() stays. The flag alone is
    // therefore enough for the refusal.
    r->SetZafiskalizowana(false);
    EXPECT_THROW(r->WystawFaktureDoParagonu(), EAbort);
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Nie ma danych o fiskalizacji i numerze paragonu fiskalnego!")));
}

TEST_F(ParagonyTest, AFiscalReceiptWithoutANumberTakesTheReceiptNumber)
{
    // A printer peer that speaks the Posnet protocol over TCP on this machine. The options below
    // have to be set before Fiskalizuj, and the port is known only after startTcp has returned it.
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
    opcja(144, true);
    opcja(219, true);
    opcja(183, QStringLiteral("127.0.0.1"));
    opcja(206, QString::number(drukarka.startTcp()));
    opcja(97, true);
    // The NIP is given with dashes on purpose; the frame checked below must hold it as plain
    // digits.
    std::unique_ptr<TParFiskalny> p(TParFiskalny::CreateZNIP(QStringLiteral("526-025-02-74")));
    p->SetFormaPlatnosci(QStringLiteral("gotówka"));
    linia(*p, "Zeszyt", "2", "3.50", "23");
    EXPECT_TRUE(p->Fiskalizuj());
    // The peer notes what it finds wrong in the frames it gets; the noted errors are printed if
    // there are any.
    EXPECT_TRUE(drukarka.bledy().isEmpty()) << drukarka.bledy().join(u'|').toStdString();
    EXPECT_EQ(p->NrParagonuFiskalnego(), QStringLiteral("42@2026-06-15@ABC12345678"));
    // The receipt was given no number of its own, so it takes the fiscal number that came back
    // from the printer.
    EXPECT_EQ(p->Numer(), p->NrParagonuFiskalnego());
    // the buyer's NIP went to the printer as digits
    bool nip = false;
    // The NIP frame is searched for among all frames, so the check does not depend on its place in
    // the sequence.
    for (const QByteArray& r : drukarka.ramki())
        nip = nip || r.startsWith("\x1bP1$N5260250274\r");
    EXPECT_TRUE(nip);
    ScriptedMessages::instance().clear();
    // Once fiscalised, the receipt refuses to be sent again, so it cannot be printed twice.
    EXPECT_THROW(p->Fiskalizuj(), EAbort);
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Ten paragon został już zafiskalizowany.")));
}

// A line at a rate without a letter: the refusal lists the rates the printer itself reports in
// its status answer (here F holds 7 % and G is off), not the program's defaults; no receipt
// line reaches the printer.
TEST_F(ParagonyTest, ARateRefusalListsTheRatesThePrinterReported)
{
    DrukarkaTestowa drukarka(DrukarkaTestowa::Tryb::Posnet);
    // Seven values for the letters A to G, in that order. The message below shows how they are
    // read: 100.00 as exempt, 101.00 as a letter not in use, and the others as plain percentages.
    drukarka.stawkiPosnet("23.00/8.00/5.00/0.00/100.00/7.00/101.00");
    opcja(144, true);
    opcja(219, true);
    opcja(183, QStringLiteral("127.0.0.1"));
    opcja(206, QString::number(drukarka.startTcp()));
    opcja(97, true);
    std::unique_ptr<TParFiskalny> drugi(TParFiskalny::CreateZNIP(QStringLiteral("526-025-02-74")));
    drugi->SetFormaPlatnosci(QStringLiteral("gotówka"));
    // 12% is none of the reported rates, so this line cannot be given a letter.
    linia(*drugi, "Nawóz", "1", "40.00", "12");
    ScriptedMessages::instance().clear();
    EXPECT_THROW(drugi->Fiskalizuj(), EAbort);
    ASSERT_FALSE(komunikaty().isEmpty());
    // The last text is taken, as other boxes may have come before the refusal.
    const QString m = komunikaty().last();
    EXPECT_TRUE(m.contains(QStringLiteral("Ustawione stawki: A: 23%, B: 8%, C: 5%, D: 0%, E: ZW., F: 7%, G: -\r\n"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Nieprawidłowa stawka: 12%"))) << m.toStdString();
    EXPECT_EQ(drukarka.paragony(), 0);
    // A sale line is a frame with $l. Other frames may well have been sent, since the rates had to
    // be asked for.
    for (const QByteArray& r : drukarka.ramki())
        EXPECT_FALSE(r.contains("$l")) << r.toStdString();
}

// Only a simplified invoice (a receipt with NIP up to 450 zł) is corrected; "to zero" keeps the
// receipt's quantities as the before-correction ones.
TEST_F(ParagonyTest, ASimplifiedInvoiceIsCorrectedToZero)
{
    TParFiskalny* bezNip = paragon("100.00", "", 1);
    // A receipt without a NIP is no simplified invoice, whatever its amount, and the refusal
    // explains the private person's case.
    EXPECT_THROW(bezNip->KorektaFakturyUproszczonej(), EAbort);
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Korektę można wystawić wyłącznie do paragonofaktury.")));
    EXPECT_TRUE(komunikaty()[0].contains(QStringLiteral("W przypadku paragonu dla osoby fizycznej korekty nie wystawia się.")));

    TParFiskalny* r = paragon("300.00", "5260250274", 1);
    // The second line adds 3 × 2.00 = 6.00, so the receipt comes to 306.00 and is still below the
    // 450 zł limit.
    linia(*r, "Kreda", "3", "2.00", "8");
    TPytanieDokumentu zadane;
    // The question is copied before it is answered, so the caption of its tick can be checked
    // later as the program set it. Znacznik is that tick, and true here asks for the correction to
    // zero.
    RegulyDokumentowHooks.Zapytaj = [&zadane](TPytanieDokumentu& p) {
        zadane = p;
        p.Tekst = QStringLiteral("zwrot całości");
        p.Znacznik = true;
        return true;
    };
    TFaktura* k = r->KorektaFakturyUproszczonej();
    // Cleared before the assert: a failed assert would leave the test with a hook still pointing
    // to the local zadane.
    RegulyDokumentowHooks.Zapytaj = nullptr;
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(zadane.EtykietaZnacznika, QStringLiteral("Korekta do zera"));
    EXPECT_GE(BazaFaktur()->IndexOf(k), 0);
    EXPECT_TRUE(k->Korekta());
    EXPECT_EQ(k->OpisZdarzenia(), QStringLiteral("zwrot całości"));
    EXPECT_EQ(k->DataOryginalnejFaktury(), r->DataWystawienia());
    EXPECT_TRUE(k->TekstPrzed().contains(QStringLiteral("PAR 5/2026")));
    // Both lines stay on the correction with quantity 0, and the receipt's own quantity and price
    // move to the before-correction fields.
    ASSERT_EQ(k->IlePozycji(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(k->Pozycja(i)->Ilosc(), Currency());
        EXPECT_EQ(k->Pozycja(i)->IloscPrzedKorekta(), r->Pozycja(i)->Ilosc());
        EXPECT_EQ(k->Pozycja(i)->CenaPrzedKorekta(), r->Pozycja(i)->Cena());
    }
    // Zero after the correction less 306.00 before it gives a negative total.
    EXPECT_EQ(k->Brutto(), -KwotaS("306.00"));
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Korekta tej paragonofaktury będzie widoczna w module Faktury."));
}

// A correction the invoices' file refuses (an immutable file) is told as not saved, once, and
// no text follows saying where to find it; nothing is kept, and correcting again stores one.
TEST_F(ParagonyTest, ACorrectionTheFileRefusesIsNotAnnounced)
{
    TParFiskalny* r = paragon("300.00", "5260250274", 1);
    linia(*r, "Kreda", "3", "2.00", "8");
    // Saved first, so that the file is there to be made immutable.
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true));
    const int faktur = BazaFaktur()->Count();
    // Only the reason is filled in and the tick is left as offered. This test is about storing the
    // correction, not about its lines.
    RegulyDokumentowHooks.Zapytaj = [](TPytanieDokumentu& p) {
        p.Tekst = QStringLiteral("zwrot towaru");
        return true;
    };
    ScriptedMessages::instance().clear();
    {
        NiezmiennyPlik niezmienny(BazaFaktur()->Plik());
        if (!niezmienny.ustawiony()) {
            // Has to come before the skip, which returns from the test and would leave the hook
            // set for the next one.
            RegulyDokumentowHooks.Zapytaj = nullptr;
            GTEST_SKIP() << "the file system here has no immutable files";
        }
        // The failed save is reported by a null result here, not by an exception as when an
        // invoice is issued.
        EXPECT_EQ(r->KorektaFakturyUproszczonej(), nullptr);
    }
    const QString pokazane = komunikaty().join(QLatin1Char('\n'));
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_FALSE(pokazane.contains(QStringLiteral("będzie widoczna w module Faktury"))) << pokazane.toStdString();
    // The refused correction must be gone from memory too, not just from the file; otherwise a
    // later save would bring it back.
    EXPECT_EQ(BazaFaktur()->Count(), faktur);
    ScriptedMessages::instance().clear();
    // The file is writable again and the hook is still set, so the same receipt can be corrected.
    // The count grows by one only, with no trace of the first attempt.
    TFaktura* k = r->KorektaFakturyUproszczonej();
    RegulyDokumentowHooks.Zapytaj = nullptr;
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(BazaFaktur()->Count(), faktur + 1);
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Korekta tej paragonofaktury będzie widoczna w module Faktury."));
}
