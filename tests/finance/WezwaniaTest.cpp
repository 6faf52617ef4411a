// Payment demands and interest notes: what an overdue invoice gives, the totals with interest,
// costs and the statutory compensation, the print variables and settlement table, the stored
// document with its computation, and the demand window's freezing of the EUR rate.
#include "FinanseFixture.h"
#include "RejestryPeer.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/woxWplaty.h"
#include "finance/ui/TeWezwanie.h"
#include "finance/woxWezwania.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/ui/woxWydruk.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "ui/woxClickableLabel.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

// Puts an issuing company behind the shared StoreServices().WlasnaFirma hook for the length of
// each test, on top of what FinanseTest sets up. Demands and notes made in a test then have a tax
// number, an account and a town to draw on; the QR text checked in the totals test carries the
// first two.
class WezwaniaTest : public FinanseTest {
protected:
    void SetUp() override
    {
        FinanseTest::SetUp();
        firma.SetFirma(QStringLiteral("Wystawca sp. z o.o."));
        firma.SetNIP(QStringLiteral("123-456-32-18"));
        firma.SetKonto(QStringLiteral("48109010140000000123456789"));
        firma.SetMiasto(QStringLiteral("Łódź"));
        // The hook is process-wide and the lambda set next captures this, so the earlier value is
        // kept for TearDown. Left in place, the lambda would point to a destroyed fixture once the
        // test ends.
        dawnaFirma = StoreServices().WlasnaFirma;
        StoreServices().WlasnaFirma = [this]() -> const TWoxBaseObject* { return &firma; };
    }
    void TearDown() override
    {
        StoreServices().WlasnaFirma = dawnaFirma;
        // Tests here add demands to this store, so it goes after each of them. Otherwise a demand
        // left by one test could be found by the next one.
        delete BazaX1WgNumeru(BazaWezwanNumer);
        FinanseTest::TearDown();
    }
    // An invoice of the gross amount due the given number of days before today (15 June 2026).
    TFaktura* przeterminowana(const char* brutto, int dniPoTerminie)
    {
        // The second argument is the due date, so 61 days late means Date() - 61, which is 15
        // April 2026 with the clock at 15 June.
        TFaktura* f = faktura(brutto, Date() - dniPoTerminie);
        TDane n;
        n.SetFirma(QStringLiteral("Dłużnik S.A."));
        f->SetOdbiorca(&n);
        return f;
    }
    // Fills a new list of print variables on each call, so the result reflects the document as it
    // stands at that moment. A name that is not in the list gives "<brak>", which keeps an absent
    // variable apart from one that is present but empty.
    static QString pole(T_WezwanieBazowe& w, const QString& nazwa)
    {
        TWoxStrings s;
        w.FillPlaceholders(s);
        const int i = s.IndexOfName(nazwa);
        return i < 0 ? QStringLiteral("<brak>") : s.ValueFromIndex(i);
    }

    // A member and not a local of SetUp, because the hook hands out its address for as long as the
    // test runs.
    TDane firma;
    std::function<const TWoxBaseObject*()> dawnaFirma;
};

TEST_F(WezwaniaTest, OverdueInvoiceGivesAFinalOrAPoliteDemand)
{
    struct Przypadek {
        int dni;
        const char* tytul;
        bool ostateczne, rejestr;
        const char* zmienna;
    };
    // One invoice on each side of the choice: 61 days late gives a final demand with the register
    // clause, 30 days late gives a polite reminder without it. The exact day on which one turns
    // into the other is not fixed by these rows.
    const Przypadek tabela[] = {{61, "Wezwanie do zapłaty", true, true, "GROŹNE"}, {30, "Monit", false, false, "UPRZEJME"}};
    for (const Przypadek& c : tabela) {
        SCOPED_TRACE(c.dni);
        TFaktura* f = przeterminowana("600", c.dni);
        std::unique_ptr<TWezwanieDoZaplaty> w(TWezwanieDoZaplaty::CreateDlaFaktury(0, f, nullptr));
        EXPECT_EQ(w->Tytul(), QString::fromUtf8(c.tytul));
        EXPECT_EQ(w->Ostateczne(), c.ostateczne);
        EXPECT_EQ(w->KlauzulaoRejestrze(), c.rejestr);
        EXPECT_EQ(pole(*w, QString::fromUtf8(c.zmienna)), QStringLiteral("TAK"));
        // Without the clause the variable must be missing from the list altogether; an empty value
        // or a "NIE" would fail here.
        EXPECT_EQ(pole(*w, QStringLiteral("KLAUZULA-REJESTR")), c.rejestr ? QStringLiteral("TAK") : QStringLiteral("<brak>"));
        EXPECT_EQ(w->Odbiorca()->Firma(), QStringLiteral("Dłużnik S.A."));
        EXPECT_EQ(w->GUID_Faktury(), f->sGUID());
        EXPECT_EQ(w->SumaDoZaplaty(), Kw("600"));
        EXPECT_EQ(w->IleNaleznosci(), 1);
    }
}

// The two documents have opposite preconditions: a demand needs something left to pay, an interest
// note needs the invoice fully paid. The invoice of 0 is therefore refused a demand, and the
// unpaid one of 100 is refused a note.
TEST_F(WezwaniaTest, RefusalsOfDemandsAndNotes)
{
    TFaktura* oplacona = przeterminowana("0", 10);
    EXPECT_THROW(std::unique_ptr<TWezwanieDoZaplaty>(TWezwanieDoZaplaty::CreateDlaFaktury(0, oplacona, nullptr)), Exception);
    TFaktura* nieoplacona = przeterminowana("100", 10);
    // Written out instead of EXPECT_THROW because the message is checked too. The unique_ptr frees
    // the note if one is wrongly created, and ADD_FAILURE is reached only in that case.
    try {
        std::unique_ptr<TNotaOdsetkowa>(TNotaOdsetkowa::CreateDlaFaktury(0, nieoplacona, nullptr));
        ADD_FAILURE() << "a note for an unpaid invoice";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("nie jest do końca opłacona."))) << e.Message().toStdString();
    }
    // a second demand for the same invoice asks first; "no" cancels silently
    auto* pierwsze = TWezwanieDoZaplaty::CreateDlaFaktury(0, nieoplacona, nullptr);
    pierwsze->SetNumer(QStringLiteral("WEZW/1"));
    // The first demand has to be in the store before the second is asked for, since the question
    // depends on finding it there.
    BazaWezwan()->AddItem(pierwsze);
    // The answer is queued before the call that asks. The "no" must surface as EAbort, and the
    // check after it shows that the first demand is still the latest one for this invoice.
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(std::unique_ptr<TWezwanieDoZaplaty>(TWezwanieDoZaplaty::CreateDlaFaktury(0, nieoplacona, nullptr)), EAbort);
    EXPECT_EQ(OstatnieWezwanieFaktury(*nieoplacona, false), pierwsze);
}

// A card payment reaches the account less the operator's commission, and only that net sum may
// lower the debt: 100 - 1 = 99 paid, 500 - 99 = 401 left.
TEST_F(WezwaniaTest, CardPaymentsOfTheInvoiceCountWithTheirNetAmount)
{
    TFaktura* f = przeterminowana("500", 20);
    auto* karta = new TPlatnoscKarta();
    karta->SetKwotaOperacji(K("100"));
    karta->SetProwizja(K("1"));
    karta->SetDataOperacji(Date() - 5);
    // The GUID is what ties the card payment to the invoice; no other field set here names it.
    karta->SetGUID_Faktury(f->sGUID());
    BazaPlatnosciElektronicznych()->AddItem(karta);
    // Called once the payment is in its store, so that the invoice's balance takes it in before
    // the demand is created.
    f->OdswiezWplaty();
    std::unique_ptr<TWezwanieDoZaplaty> w(TWezwanieDoZaplaty::CreateDlaFaktury(0, f, nullptr));
    ASSERT_EQ(w->IleWplat(), 1);
    EXPECT_EQ(w->Wplata(0)->Kwota(), K("99"));
    EXPECT_EQ(w->SumaDoZaplaty(), f->DoZaplaty());
    // The line before only shows that demand and invoice agree with each other; this fixed sum
    // catches the case where both are wrong in the same way.
    EXPECT_EQ(w->SumaDoZaplaty(), K("401"));
}

// An interest note for an invoice paid late holds its interest at once: counted from the day
// after the due date up to the payment, at the rate of each period, summed by hand below.
TEST_F(WezwaniaTest, InterestNoteCountsTheDaysLateAndSumsEachPeriod)
{
    const struct {
        const char* nazwa;
        bool cywilne;
        TDateTime termin, zaplata;
        const char* odsetki;
        // The due date is not counted and the day of payment is. From 21 May to 5 June that is 10
        // days in May and 5 in June, 15 in all. In the last row 26 February to 4 March makes 7
        // days at the old rate, and 5 March is the first of the 8 at the new one.
        int dni;
    } tabela[] = {
        // 2026 H1 commercial: 4.00 + 10 = 14%; 1495.80 × 14% × 15 / 365 = 8.606
        {"15 days late, commercial", false, EncodeDateTime(2026, 5, 21), EncodeDateTime(2026, 6, 5), "8.61", 15},
        // 11 days at 15.25% (2025 H2) and 10 at 14% (2026 H1): 1495.80 × 3.0775 / 365 = 12.612
        {"across the new year, commercial", false, EncodeDateTime(2025, 12, 20), EncodeDateTime(2026, 1, 10), "12.61", 21},
        // 7 days at 9.5% and 8 at 9.25% after the cut of 5 March: 1495.80 × 1.405 / 365 = 5.758
        {"across a rate change, civil", true, EncodeDateTime(2026, 2, 25), EncodeDateTime(2026, 3, 12), "5.76", 15},
    };
    for (const auto& c : tabela) {
        SCOPED_TRACE(c.nazwa);
        TFaktura* f = faktura("1495.80", c.termin);
        f->SetOdsetkiCywilne(c.cywilne);
        auto* wplata = TWplata::CreateZDanymi(0, nullptr, QStringLiteral("przelew"), f->Numer(), Kw("1495.80"), c.zaplata, false, true);
        wplata->SetGUID_Faktury(f->sGUID());
        BazaRozliczen()->AddItem(wplata);
        f->OdswiezWplaty();
        // A note is refused while anything is left to pay, so a payment that was not matched to
        // the invoice stops the case here, with a clearer cause than the exception that would
        // follow.
        ASSERT_TRUE(f->DoZaplaty().isZero());
        std::unique_ptr<TNotaOdsetkowa> n(TNotaOdsetkowa::CreateDlaFaktury(0, f, nullptr));
        ASSERT_TRUE(n->MaObliczenia());
        EXPECT_EQ(n->KwotaOdsetek(), Kw(c.odsetki));
        EXPECT_EQ(n->Obliczenia()->Dni(), c.dni);
        EXPECT_EQ(n->DataOdsetek(), c.zaplata) << "interest up to the payment, not to the note's day";
        // The principal is already paid and no costs or compensation are set, so the note's total
        // is its interest alone.
        EXPECT_EQ(n->Razem(), Kw(c.odsetki));
        EXPECT_EQ(pole(*n, QStringLiteral("KWOTA-ODSETEK")), ZlotyText(false, Kw(c.odsetki)));
        EXPECT_TRUE(n->TabelaRozliczenia().contains(QString(QStringLiteral("<right>") + ZlotyText(false, Kw(c.odsetki)))));
    }
}

// The printed note, as the user gets it on paper or in a PDF: Polish amounts and a settlement
// table drawn as a table, with no bars of its markup left in the text.
TEST_F(WezwaniaTest, PrintedNoteHasPolishAmountsAndATableWithoutBars)
{
    // The check reads the finished PDF back as text, which needs this outside tool; without it the
    // test is skipped and does not fail.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TFaktura* f = faktura("1495.80", EncodeDateTime(2026, 5, 21));
    auto* wplata = TWplata::CreateZDanymi(0, nullptr, QStringLiteral("przelew"), f->Numer(), Kw("1495.80"), EncodeDateTime(2026, 6, 5),
                                          false, true);
    wplata->SetGUID_Faktury(f->sGUID());
    BazaRozliczen()->AddItem(wplata);
    f->OdswiezWplaty();
    std::unique_ptr<TNotaOdsetkowa> n(TNotaOdsetkowa::CreateDlaFaktury(0, f, nullptr));
    n->SetNumer(QStringLiteral("NOTA/1"));
    // WezwaniaHooks is shared by the whole process, so the earlier hook is kept and put back after
    // printing.
    const auto dawnaStrona = WezwaniaHooks.StronaAdresowa;
    WezwaniaHooks.StronaAdresowa = [](const TDane* odbiorca, const QString& tytul, const QString& qr, const QString& opis,
                                      const QString& wystawca, const QString& tekst) {
        return TStronaAdresowa::Drukuj(odbiorca, tytul, qr, opis, wystawca, tekst);
    };
    TStanWydruku& stan = StanWydruku();
    // stan is a reference to the shared print state, so these settings reach the print job that
    // WybierzWzorzecWydruku starts below.
    stan.Podglad = stan.WyjsciePDF = stan.PominPytanie = true;
    stan.PlikPDF = QDir(folder).filePath(QStringLiteral("nota.pdf"));
    const bool wydrukowano = n->WybierzWzorzecWydruku();
    // Restored before the assertion that follows: a failed ASSERT returns from the test at once
    // and would leave the replaced hook to later tests.
    WezwaniaHooks.StronaAdresowa = dawnaStrona;
    ASSERT_TRUE(wydrukowano);
    QProcess p;
    // Reads the path recorded in OstatniPDF, not the one requested above. The -layout option keeps
    // the columns of the page in place, and the final "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), StanWydruku().OstatniPDF, QStringLiteral("-")});
    p.waitForFinished(30000);
    // Non-breaking spaces become plain ones, so that "1 495,80 zł" is found whichever kind
    // separates the thousands.
    const QString tekst = QString::fromUtf8(p.readAllStandardOutput()).replace(QChar(0x00A0), QLatin1Char(' '));
    for (const char* z : {"1 495,80 zł", "8,61 zł", "tytułem", "= RAZEM DO ZAPŁATY", "NOTA ODSETKOWA nr NOTA/1"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(z))) << z << "\n" << tekst.toStdString();
    // The thousands digit is left out of the pattern on purpose: "495.80" catches both "1495.80"
    // and "1 495.80", any amount printed with a decimal point instead of a comma.
    EXPECT_FALSE(tekst.contains(QStringLiteral("495.80"))) << tekst.toStdString();
    // Bars separate the columns in the text of TabelaRozliczenia, so one seen on paper would mean
    // that the table markup was printed as plain text.
    EXPECT_FALSE(tekst.contains(QLatin1Char('|'))) << tekst.toStdString();
}

TEST_F(WezwaniaTest, TotalsCompensationAndPrintVariables)
{
    struct Prog {
        const char* suma;
        const char* eur;
    };
    // The amounts sit on both sides of each threshold, one grosz apart. Exactly 5000.00 still
    // belongs to the lowest step, while exactly 50000.00 already belongs to the highest.
    for (const Prog& p : {Prog{"5000.00", "40"}, Prog{"5000.01", "70"}, Prog{"49999.99", "70"}, Prog{"50000.00", "100"}})
        EXPECT_EQ(RekompensataWgKwoty(Kw(p.suma)), Kw(p.eur)) << p.suma;

    TWezwanieDoZaplaty w;
    w.SetNumer(QStringLiteral("WEZW/7"));
    w.SetTermin(EncodeDateTime(2024, 3, 15));
    w.Wpisy()->Add(TNaleznosc::CreateZDanymi(0, &w, false, QStringLiteral("Faktura"), QStringLiteral("FV/1"), Kw("1000"),
                                             EncodeDateTime(2024, 3, 1), EncodeDateTime(2024, 3, 15)));
    w.Wpisy()->Add(TWplata::CreateZDanymi(0, &w, QStringLiteral("wpłata"), QStringLiteral("KP/1"), Kw("1200"),
                                          EncodeDateTime(2024, 3, 20), false, true));
    // payments above the receivables leave nothing to pay, never a negative amount
    EXPECT_EQ(w.SumaDoZaplaty(), Currency());
    // Clears the overpaid case, 1000 - 1200, so that the entries below start from an empty list
    // and leave 1000 - 200 = 800.
    w.Wpisy()->FreeAll();
    w.Wpisy()->Add(TNaleznosc::CreateZDanymi(0, &w, false, QStringLiteral("Faktura"), QStringLiteral("FV/1"), Kw("1000"),
                                             EncodeDateTime(2024, 3, 1), EncodeDateTime(2024, 3, 15)));
    w.Wpisy()->Add(TWplata::CreateZDanymi(0, &w, QStringLiteral("wpłata"), QStringLiteral("KP/1"), Kw("200"),
                                          EncodeDateTime(2024, 3, 20), false, true));
    w.SetKwotaOdsetek(Kw("12.34"));
    w.SetKosztyWezwania(Kw("30"));
    w.SetRekompensata(true);
    w.SetPoleKursEUR(Kw("4.3"));   // frozen: no rate service needed
    w.SetPoleDataKursuEUR(EncodeDateTime(2024, 2, 29));
    // A debt of this size falls in the lowest step: 40 EUR × 4.3 = 172 zł.
    EXPECT_EQ(w.RekompensataZl(), Kw("172"));
    EXPECT_EQ(w.Razem(), Kw("800") + Kw("12.34") + Kw("30") + Kw("172"));
    EXPECT_EQ(pole(w, QStringLiteral("NUMER")), QStringLiteral("WEZW/7"));
    EXPECT_EQ(pole(w, QStringLiteral("SA-KOSZTY")), QStringLiteral("TAK"));
    EXPECT_EQ(pole(w, QStringLiteral("REKOMPENSATA")), QStringLiteral("TAK"));
    EXPECT_EQ(pole(w, QStringLiteral("QR-MOZLIWY")), QStringLiteral("TAK"));
    // The tax number loses its dashes and the total is written in grosze without a separator: 800
    // + 12.34 + 30 + 172 = 1014.34, hence 101434. Only the start of the text is compared, so the
    // fields after the amount are not checked here.
    EXPECT_TRUE(pole(w, QStringLiteral("QR")).startsWith(QStringLiteral("1234563218|PL|48109010140000000123456789|101434|")))
        << pole(w, QStringLiteral("QR")).toStdString();
    const QStringList tabela = w.TabelaRozliczenia().split(QStringLiteral("\r\n"));
    ASSERT_GE(tabela.size(), 8);
    EXPECT_EQ(tabela[0], QStringLiteral("tytułem|uznanie|obciążenie"));
    // Each row has three columns split by bars. A receivable leaves the credit column as a single
    // space and puts its amount, aligned right, in the charge column; the day of the date has no
    // leading zero.
    EXPECT_EQ(tabela[1], QStringLiteral("[#]. Faktura FV/1 (1-03-2024)| |<right>") + ZlotyText(false, Kw("1000")));
    EXPECT_TRUE(tabela.contains(QStringLiteral("[#]. KOSZTY wezwania**| |<right>") + ZlotyText(false, Kw("30"))));
    EXPECT_EQ(tabela.last(), QStringLiteral("= RAZEM DO ZAPŁATY| |<right><B>") + ZlotyText(false, Kw("1014.34")) + QStringLiteral("</B>"));
    // an interest-only demand claims interest, costs and compensation only
    w.SetPoleTylkoOdsetki(true);
    // The 800 of principal drops out of the total: 1014.34 - 800 = 214.34.
    EXPECT_EQ(w.Razem(), Kw("12.34") + Kw("30") + Kw("172"));
    EXPECT_EQ(w.MaskaWzorcow(), QStringLiteral("wzorzec_nota_odsetkowa*.wox"));
}

// Saves a demand to a stream and reads it into a second, empty object, so whatever the second one
// holds can only have come from the stream.
TEST_F(WezwaniaTest, StoredDemandKeepsItsEntriesAndComputation)
{
    TWezwanieDoZaplaty w;
    w.SetTermin(EncodeDateTime(2026, 5, 1));
    w.SetKwota(Kw("1000"));
    w.Wpisy()->Add(TWplata::CreateZDanymi(0, &w, QStringLiteral("wpłata"), QStringLiteral("KP/1"), Kw("100"), EncodeDateTime(2026, 5, 5), false, true));
    ScriptedMessages::instance().answer({true});
    w.WstawObliczoneOdsetki(true);
    ASSERT_TRUE(w.MaObliczenia());
    EXPECT_EQ(w.KwotaOdsetek(), w.Obliczenia()->Odsetki());
    EXPECT_FALSE(w.KwotaOdsetek().isZero());
    TwoxStream s;
    w.SaveToStream(s);
    // Saving leaves the position at the end of the stream, so it must go back to the start before
    // loading.
    s.Seek(0);
    TWezwanieDoZaplaty odczyt;
    odczyt.LoadFromStream(s);
    EXPECT_EQ(odczyt.IleWplat(), 1);
    ASSERT_TRUE(odczyt.MaObliczenia());
    // Comparing the number of daily items shows that the computation itself was stored, and not
    // just the interest total it gave.
    EXPECT_EQ(odczyt.Obliczenia()->Dzienne.size(), w.Obliczenia()->Dzienne.size());
    EXPECT_EQ(odczyt.KwotaOdsetek(), w.KwotaOdsetek());
}

TEST_F(WezwaniaTest, ClosingANewDemandNumbersItAndFreezesTheRate)
{
    auto* w = new TWezwanieDoZaplaty();
    w->SetRekompensata(true);
    // The rate is set beforehand, so the check after closing shows that the window keeps a rate
    // already frozen and does not replace it.
    w->SetPoleKursEUR(Kw("4.25"));
    w->SetPoleDataKursuEUR(EncodeDateTime(2026, 5, 29));
    {
        TeWezwanie okno;
        okno.Ustaw(w);
        okno.FormShow();
        // isHidden reads the widget's own flag, so the check holds even when the window is not on
        // the screen; isVisible would also depend on its parents.
        EXPECT_FALSE(okno.lbObliczOdsetki->isHidden());
        okno.bGotoweClick();
    }
    EXPECT_TRUE(w->Numer().startsWith(QStringLiteral("WEZW/"))) << w->Numer().toStdString();
    EXPECT_EQ(w->PoleKursEUR(), Kw("4.25"));
    // From here on the same demand counts as stored, and that alone makes the second window behave
    // differently from the first.
    BazaWezwan()->AddItem(w);
    // a stored demand refuses new entries and hides the computation link
    TeWezwanie okno;
    okno.Ustaw(w);
    okno.FormShow();
    EXPECT_TRUE(okno.lbObliczOdsetki->isHidden());
    EXPECT_TRUE(okno.bDodajWplate->isHidden());
    EXPECT_FALSE(okno.bDodajNaleznosc->isHidden());
    // The button for receivables stays visible, unlike the one for payments, so the refusal has to
    // come from the click itself.
    EXPECT_THROW(okno.bDodajNaleznoscClick(), Exception);
    // without the compensation the frozen rate is dropped
    w->SetRekompensata(false);
    okno.ZastosujPanel();
    EXPECT_EQ(w->PoleKursEUR(), Currency());
}

using RekompensataKursTest = rejestrytest::RejestryPeer;

// No rate is preset here, unlike in the tests above, so the demand has to find the day from its
// due date and then fetch the rate, which is why this test runs on the fixture with a local rates
// peer.
TEST_F(RekompensataKursTest, DueDateTakesTheRateOfTheLastWorkingDayOfThePreviousMonth)
{
    // 29 February 2024 was a Thursday: the rate is of that day, not of the 28th
    EXPECT_EQ(DzienKursuRekompensaty(EncodeDateTime(2024, 3, 15)), EncodeDateTime(2024, 2, 29));
    // 31 May 2026 is a Sunday: Friday the 29th
    EXPECT_EQ(DzienKursuRekompensaty(EncodeDateTime(2026, 6, 10)), EncodeDateTime(2026, 5, 29));
    TWezwanieDoZaplaty w;
    w.SetTermin(EncodeDateTime(2024, 3, 15));
    w.SetRekompensata(true);
    w.SetKwota(Kw("100"));
    EXPECT_EQ(w.DataKursuEUR(), EncodeDateTime(2024, 2, 29));
    EXPECT_EQ(w.KursEUR(), Kw("4.2575")) << "from the local rates peer";
    // A debt of 100 falls in the 40 EUR step: 40 × 4.2575 = 170.30.
    EXPECT_EQ(w.RekompensataZl(), Kw("170.30"));
}

} // namespace

