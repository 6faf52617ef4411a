// The purchase-side editors offscreen: the purchase invoice (numbering, amount columns, a cancelled
// hand line, the KSeF number look-up), the cost (the supplier's-number highlight, recurrence, the
// dates of a paid cost, a community cost, a KSeF-imported cost, the linked PDF), the out-of-KSeF
// data of a party record, and the RR invoice (farmer check, ZZP lines, the produce list, the
// payment panel, a paid issue and drafts).
#include "EdytorFakturyFixture.h"
#include "OdpowiedziOkien.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxZaksiegowanieFaktury.h"
#include "documents/woxWplaty.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "registers/algoKSEF.h"
#include "registers/algoUslugiDanych.h"
#include "registers/woxKontrahent.h"
#include "sales/ui/TeDane_PozaKSEF.h"
#include "sales/ui/TeFaktura_RR.h"
#include "sales/ui/TeKoszt.h"
#include "ui/web/woxPodgladPdf.h"
#include "sales/ui/TeZakup.h"
#include "sales/woxEdytorFakturyRR.h"
#include "sales/woxEdytorZakupu.h"
#include "shell/woxNumerowania.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"
#include "ui/woxPS.h"
#include "ui/woxPageControl.h"
#include "ui/woxPickDlg.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QFocusEvent>
#include <QScreen>
#include <QScopeGuard>
#include <QSpinBox>

namespace {

// Builds purchase-side documents in memory, opens their editor windows offscreen, drives the real
// controls and then reads back the document, the stores and the messages. The fixture registers
// the purchase, cost, RR and KSeF stores on top of the base fixture, and its helpers make a
// document that passes the check or a farmer's invoice without lines. Questions are scripted: an
// answer goes into ScriptedMessages before the action that asks, and edytorPozycji holds the
// outcomes of the line editor in the same way. A document counts as new until it is added to its
// store, which decides numbering and which controls are locked.
class EdytoryZakupowTest : public EdytorFakturyTest {
protected:
    void SetUp() override
    {
        EdytorFakturyTest::SetUp();
        ZarejestrujZakupyKoszty();
        ZarejestrujFakturyRR();
        // the purchase and cost series exist once their stores do
        ZapomnijNumerowania();
        UtworzNumerowania();
        ZarejestrujWymianeKSEF();
        ZarejestrujFakturyRR();
    }
    void TearDown() override
    {
        // A global hook outlives the test object, so it is reset here and nothing set during one
        // test carries over to the next.
        EdytujDanePozaKSEFProc = nullptr;
        // The stores go before the base fixture is torn down. Tests that release() a document into
        // a store keep a raw pointer to it, which is good only up to this call.
        ZwolnijBazyX1();
        EdytorFakturyTest::TearDown();
    }

    template <class Okno> static void pokazZakup(Okno& okno)
    {
        okno.show();
        // Showing a window leaves layout and paint events in the queue; they are run here so that
        // the checks see the finished window and not a half-built one.
        QApplication::processEvents();
    }
    static QString ostatni()
    {
        // The script keeps every message until clear(), so this is the newest one since then, and
        // an empty string when none was shown. It serves both the checks and the failure texts.
        const auto& s = ScriptedMessages::instance().shown;
        return s.isEmpty() ? QString() : s.last().text;
    }
    // A purchase or cost whose check passes: supplier, its number and dates, one line at 23 %.
    template <class T> std::unique_ptr<T> dokumentZakupu()
    {
        // The document is returned outside any store, so the editors treat it as new. A test that
        // needs a stored one adds it to the store itself.
        auto d = std::make_unique<T>();
        d->SetDataWystawienia(Date());
        d->SetDataSprzedazy(Date());
        d->SetDataWplywu(Date());
        d->SetDataOryginalnejFaktury(Date());
        d->SetNrObcegoDokumentu(QStringLiteral("FV 12/2026"));
        TDane* n = d->Nabywca();
        n->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
        n->SetAdres(QStringLiteral("ul. Długa 5"));
        n->SetKod(QStringLiteral("80-831"));
        n->SetMiasto(QStringLiteral("Gdańsk"));
        n->SetNIP(QStringLiteral("7251801126"));
        // The test does not delete the line: it is built for this document and handed over by
        // DodajPozycje.
        auto* t = new TTowar(0, d.get());
        t->SetNazwa(QStringLiteral("Papier"));
        t->SetStawkaVAT(KwotaS("23"));
        t->SetCena(KwotaS("100"));
        d->DodajPozycje(t);
        // One piece at a net price of 100 and 23 % gives a line of 100 net, 23 VAT and 123 gross.
        t->SetIlosc(KwotaS("1"));
        return d;
    }
    std::unique_ptr<TFakturaRR> rolnik(bool zIdentyfikatorem)
    {
        // No line is added, so a test that needs a filled grid adds its own. Without the PESEL the
        // invoice has no farmer identifier at all, which is what the farmer check asks about.
        auto f = std::make_unique<TFakturaRR>();
        f->SetDataWystawienia(Date());
        f->SetDataSprzedazy(Date());
        f->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
        if (zIdentyfikatorem)
            f->Nabywca()->SetPESEL(QStringLiteral("44051401359"));
        return f;
    }
};

// The four rows are all the combinations of the two boxes. Net is hidden only for gross prices
// without VAT per line, gross shows when either box is ticked, and the VAT column follows its own
// box.
TEST(KolumnyZakupuTest, ThePriceBoxesChooseTheAmountColumns)
{
    const struct {
        bool brutto, vat, netto, bruttoKol, vatKol;
    } przypadki[] = {
        {true, false, false, true, false},
        {false, false, true, false, false},
        {false, true, true, true, true},
        {true, true, true, true, true},
    };
    for (const auto& p : przypadki) {
        const TKolumnyKwotZakupu k = KolumnyKwotZakupu(p.brutto, p.vat);
        // Names the failing combination, since the three checks below would otherwise report just
        // true against false.
        SCOPED_TRACE(testing::Message() << "brutto " << p.brutto << " vat " << p.vat);
        EXPECT_EQ(k.Netto, p.netto);
        EXPECT_EQ(k.Brutto, p.bruttoKol);
        EXPECT_EQ(k.VAT, p.vatKol);
    }
}

// A prefix of letters alone is no fault: "FV 12/2024" and "f 5/2024" stay unpainted, while "Nr",
// "Numer", "#", a colon, "rej" or "ORYGINAŁ" are painted, in either case of letters and with or
// without a space. An empty number is painted too.
TEST(NumerObcyTest, LabelsCopiedWithTheNumberArePainted)
{
    const struct {
        const char* numer;
        bool malowany;
    } przypadki[] = {{"FV 12/2024", false}, {"Nr 12/2024", true}, {"nr12/2024", true}, {"#12", true},
                     {"A:12", true},        {"", true},           {"12/2024", false},  {"Numer 5", true},
                     {"ORYGINAŁ 5/1", true}, {"rej/5", true},     {"f 5/2024", false}};
    for (const auto& p : przypadki)
        EXPECT_EQ(NumerObcyDoPoprawy(QString::fromUtf8(p.numer)), p.malowany) << p.numer;
}

// Follows one new purchase through the price boxes to acceptance, then opens a stored one to show
// that the same window neither numbers it nor lets its price mode change.
TEST_F(EdytoryZakupowTest, ZakupNumberedOnlyWhenNewAndColumnsFollowTheBoxes)
{
    auto nowy = dokumentZakupu<TFaZakupowa>();
    // Read before the window opens, because accepting the document uses this number up and the
    // next call would give another.
    const QString kolejny = nowy->KolejnyNumer();
    ASSERT_TRUE(kolejny.startsWith(QStringLiteral("ZAK/"))) << kolejny.toStdString();
    {
        // The inner block destroys this window while its document is still alive and before the
        // second window opens.
        TeZakup okno;
        okno.Ustaw(nowy.get());
        pokazZakup(okno);
        EXPECT_TRUE(okno.cbBrutto->isEnabled());
        // ceny brutto without VAT per line: gross only
        okno.cbBrutto->click();
        // The click reaches the document at once, without waiting for the window to be accepted.
        EXPECT_TRUE(nowy->WgCenBrutto());
        EXPECT_FALSE(okno.sg->IsColumnVisible(TeZakup::kzNetto));
        EXPECT_TRUE(okno.sg->IsColumnVisible(TeZakup::kzBrutto));
        EXPECT_FALSE(okno.sg->IsColumnVisible(TeZakup::kzVAT));
        // Both boxes are ticked now, so all three amount columns are expected.
        okno.cbVATdlaPozycji->click();
        for (int k : {TeZakup::kzNetto, TeZakup::kzBrutto, TeZakup::kzVAT})
            EXPECT_TRUE(okno.sg->IsColumnVisible(k)) << k;
        // Unticking gross first leaves VAT per line alone, which still shows three columns; only
        // the second click brings back the net-only layout.
        okno.cbBrutto->click();
        okno.cbVATdlaPozycji->click();
        EXPECT_TRUE(okno.sg->IsColumnVisible(TeZakup::kzNetto));
        EXPECT_FALSE(okno.sg->IsColumnVisible(TeZakup::kzBrutto));
        okno.bGotoweClick();
        EXPECT_EQ(okno.result(), QDialog::Accepted) << ostatni().toStdString();
    }
    // The number is given on acceptance and equals the one the series announced beforehand.
    EXPECT_EQ(nowy->Numer(), kolejny);
    EXPECT_EQ(aktualizacje, 1) << "the stock update is offered";

    // a stored document keeps an empty number empty and its price mode
    auto zapisany = dokumentZakupu<TFaZakupowa>();
    // The raw pointer is taken before release() hands the document to the store, as the unique_ptr
    // is empty afterwards.
    TFaZakupowa* z = zapisany.get();
    BazaZakupow()->AddItem(zapisany.release());
    TeZakup okno;
    okno.Ustaw(z);
    pokazZakup(okno);
    // Being in the store is the one difference from the first document, and it locks both the
    // price mode and the currency.
    EXPECT_FALSE(okno.cbBrutto->isEnabled());
    EXPECT_FALSE(okno.lbWaluta->isEnabled());
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_TRUE(z->Numer().isEmpty());
}

// A line added to the document behind the window shows once the focus leaves the lines grid,
// though not when the grid's own popup menu takes it; a service line's pale green gives way to
// the selection.
template <class Okno, class Dok> static void sprawdzWyjscieZSiatki(Okno& okno, Dok& d, int kolumna)
{
    // The counts below go from one line to two, so the caller must bring a document with exactly
    // one line already shown.
    ASSERT_EQ(okno.sg->DataRowCount(), 1);
    // Added straight to the document, so the grid is not told and goes on showing one row until
    // something refills it.
    auto* usluga = new TTowar(0, &d);
    usluga->SetNazwa(QStringLiteral("Transport"));
    usluga->SetUsluga(true);
    usluga->SetCena(KwotaS("10"));
    d.DodajPozycje(usluga);
    usluga->SetIlosc(KwotaS("1"));
    // Qt gives this reason when a popup menu takes the focus. A refill at that moment would change
    // the rows under the menu the user has just opened.
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(okno.sg, &menu);
    EXPECT_EQ(okno.sg->DataRowCount(), 1) << "the popup menu leaves the grid as it was";
    QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers synchronously, so the grid is already refilled when the next line counts
    // its rows.
    QCoreApplication::sendEvent(okno.sg, &wyjscie);
    EXPECT_EQ(okno.sg->DataRowCount(), 2);
    for (const bool stan : {false, true}) {
        // The background starts white in each round and the handler changes it through the
        // reference, so a colour that is still white means the handler left it alone.
        QColor tlo(Qt::white), pismo;
        bool gruby = false;
        QFont f;
        okno.sg->OnGetCellColor3(okno.sg, usluga, kolumna, stan, tlo, pismo, gruby, f);
        // Unselected, the service line must have changed the white; selected, it must not, so that
        // the selection colour can show. Hence the comparison with stan itself.
        EXPECT_EQ(tlo == QColor(Qt::white), stan) << "selected: " << stan;
    }
}

// Runs the same focus and colour check on the purchase, cost and RR windows, and in between
// compares the width of the cost window with the space its screen offers.
TEST_F(EdytoryZakupowTest, LeavingTheLinesGridRefillsItAndTheWindowFitsTheScreen)
{
    {
        auto d = dokumentZakupu<TFaZakupowa>();
        TeZakup okno;
        okno.Ustaw(d.get());
        pokazZakup(okno);
        sprawdzWyjscieZSiatki(okno, *d, TeZakup::kzNazwa);
    }
    auto d = dokumentZakupu<TFaKosztowa>();
    TeKoszt okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    // The next line dereferences the screen, so a missing one has to end the test here.
    ASSERT_NE(okno.screen(), nullptr);
    EXPECT_LE(okno.width(), okno.screen()->availableGeometry().width());
    if (okno.sg->OnGetCellColor3)
        sprawdzWyjscieZSiatki(okno, *d, TeKoszt::kkNazwa);
    {
        // The farmer's invoice comes without lines, so one is added to meet the helper's demand
        // for exactly one row.
        auto f = rolnik(true);
        auto* t = new TTowar(0, f.get());
        t->SetNazwa(QStringLiteral("Pszenica"));
        t->SetCena(KwotaS("100"));
        f->DodajPozycje(t);
        t->SetIlosc(KwotaS("1"));
        TeFaktura_RR rr;
        rr.Ustaw(f.get());
        pokazZakup(rr);
        sprawdzWyjscieZSiatki(rr, *f, TeFaktura_RR::krNazwa);
    }
}

// Two separate barriers are tried in turn: a required field left empty, then a number that makes
// the check ask a question.
TEST_F(EdytoryZakupowTest, ZakupRequiredFieldsAndRefusedCheckKeepTheWindowOpen)
{
    auto d = dokumentZakupu<TFaZakupowa>();
    // A zero date stands for no date, which is how the field comes to be reported as missing.
    d->SetDataWplywu(0);
    TeZakup okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    QString brak;
    // The refusal also writes the captions of the missing fields into brak, so the message can
    // name them.
    EXPECT_FALSE(okno.SprawdzWymagane(&brak));
    EXPECT_TRUE(brak.contains(QStringLiteral("Data wpływu"))) << brak.toStdString();
    // a number that looks like a label: the check's question, "Nie" stays
    okno.eDataWplywu->SetDate(Date());
    // With the date filled in, the required fields no longer stand in the way and the click gets
    // as far as the check itself.
    okno.eNumerDokumentu->setText(QStringLiteral("Nr: 12"));
    // Queued before the click, because the question is asked and answered inside bGotoweClick.
    ScriptedMessages::instance().answer({false});
    okno.bGotoweClick();
    EXPECT_NE(okno.result(), QDialog::Accepted);
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Czy na pewno chcesz zaakceptować tę fakturę zakupową?"))) << ostatni().toStdString();
    // The edits are written to the document before the check runs, and a refusal does not take
    // them back.
    EXPECT_EQ(d->NrObcegoDokumentu(), QStringLiteral("Nr: 12")) << "the values stay in the document";
    EXPECT_EQ(aktualizacje, 0);
}

// Closing a filled purchase window (× or Escape) asks first; "Nie" keeps it open with what was
// typed, an untouched window closes at once.
TEST_F(EdytoryZakupowTest, ZakupClosedWithTypedDataAsksFirst)
{
    auto d = dokumentZakupu<TFaZakupowa>();
    {
        TeZakup okno;
        okno.Ustaw(d.get());
        pokazZakup(okno);
        // QDialog routes both Escape and the close button to reject(), so calling it covers either
        // way of closing.
        okno.reject();
        // Rejected is also the result of a dialog nobody has closed yet, so the visibility on the
        // next line is what proves the closing.
        EXPECT_EQ(okno.result(), QDialog::Rejected);
        EXPECT_FALSE(okno.isVisible()) << "nothing typed: no question";
    }
    TeZakup okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    okno.eNumerDokumentu->setText(QStringLiteral("FV 17/12/2026"));
    ScriptedMessages::instance().answer({false});
    // Answered "Nie", so reject() returns with the window still open and the typed text untouched.
    okno.reject();
    EXPECT_TRUE(okno.isVisible());
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Czy zamknąć okno bez zapisania"))) << ostatni().toStdString();
    EXPECT_EQ(okno.eNumerDokumentu->text(), QStringLiteral("FV 17/12/2026"));
    ScriptedMessages::instance().answer({true});
    okno.reject();
    EXPECT_FALSE(okno.isVisible());
}

// The builder supplies one line. The first click is cancelled and must leave that count alone in
// both the document and the grid; the second is accepted and raises both to two.
TEST_F(EdytoryZakupowTest, ZakupCancelledHandLineLeavesNothing)
{
    auto d = dokumentZakupu<TFaZakupowa>();
    TeZakup okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    // Outcomes of the line editor in the order it is opened: cancelled first, accepted second.
    edytorPozycji = {false, true};
    okno.bDodajClick();
    EXPECT_EQ(d->IlePozycji(), 1);
    EXPECT_EQ(okno.sg->DataRowCount(), 1);
    okno.bDodajClick();
    EXPECT_EQ(d->IlePozycji(), 2);
    EXPECT_EQ(okno.sg->DataRowCount(), 2);
}

// Covers the three outcomes of the look-up: nullptr in silence for a text that is not a whole
// number, a message and EAbort for a valid number not in the store, and the stored record itself
// when it is there.
TEST_F(EdytoryZakupowTest, KSeFLookUpSearchesTheStoreOfKSeFInvoices)
{
    const QString s = QStringLiteral("7251801126-20260615-0000000000AB");
    // The part above has 32 characters; the hyphen and the two of the checksum make 35. Computing
    // the checksum keeps the number valid, and left(34) below is one character short.
    const QString numer = s + u'-' + TNumerKSEF::SumaKontrolna(s);
    ASSERT_TRUE(PoprawnyNumerKSEF(numer));
    // 34 characters and an empty edit do nothing
    EXPECT_EQ(SzukajFakturyKSEF(numer.left(34)), nullptr);
    EXPECT_EQ(SzukajFakturyKSEF(QString()), nullptr);
    // Incomplete input has to stay silent as well as return nullptr, so that a number still being
    // typed raises no error.
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    // a valid number nobody has: the error with the number
    EXPECT_THROW(SzukajFakturyKSEF(numer), EAbort);
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Nie znajduję faktury KSEF o takim numerze."))) << ostatni().toStdString();
    EXPECT_TRUE(ostatni().contains(numer));
    TMetadaneFaktury m;
    m.NumerKSEF = numer;
    m.NipSprzedawcy = QStringLiteral("7251801126");
    auto rekord = TFakturaKSEF::CreateZMetadanych(m);
    // Kept for the comparison below, which expects the very object in the store and not merely an
    // equal one.
    TFakturaKSEF* r = rekord.get();
    BazaFakturKSEF()->AddItem(rekord.release());
    EXPECT_EQ(SzukajFakturyKSEF(numer), r);
}

// The cost starts with a typed number and marked as settled, but without a due date or payment
// date. Accepting it must replace the number and fill both dates.
TEST_F(EdytoryZakupowTest, KosztNumberRecurrenceAndPaidDates)
{
    auto d = dokumentZakupu<TFaKosztowa>();
    d->SetNumer(QStringLiteral("wpisany"));
    d->SetRozliczona(true);
    d->SetTerminPlatnosci(0);
    d->SetDataZaplaty(0);
    // Taken while the cost still holds "wpisany", to show later that the series number wins over
    // the typed one.
    const QString kolejny = d->KolejnyNumer();
    TeKoszt okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    EXPECT_TRUE(okno.pc->isTabVisible(okno.pc->indexOf(okno.tsKsiegowanie)));
    // ticking "Koszt powtarzalny" in the grid gives the recurrence GUID
    int wiersz = -1;
    // The row is looked up by property name, since its position depends on which properties the
    // grid shows. A row may have no property behind it, hence the null test.
    for (int i = 0; i < okno.szczegoly->Count(); ++i)
        if (okno.szczegoly->GetPS(i) && okno.szczegoly->GetPS(i)->PropName() == QLatin1String("Powtarzalna"))
            wiersz = i;
    ASSERT_GE(wiersz, 0);
    okno.szczegoly->GetPS(wiersz)->WriteValue(true);
    // WriteValue only stores the value. The event that follows an edit is raised by hand, because
    // the recurrence GUID is made in response to it.
    okno.szczegoly->OnCellUpdated(okno.szczegoly, okno.szczegoly->GetPS(wiersz), wiersz, true);
    EXPECT_TRUE(d->Powtarzalna());
    EXPECT_FALSE(d->GUID_Powtorzenia().isEmpty());
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted) << ostatni().toStdString();
    EXPECT_EQ(d->Numer(), kolejny) << "a new cost takes the series number";
    // Both dates were zero, and both come out as the issue date.
    EXPECT_EQ(d->TerminPlatnosci(), d->DataWystawienia());
    EXPECT_EQ(d->DataZaplaty(), d->DataWystawienia());
}

// The cost window builds its pages (the booking page reads where the cost stands) under the
// hourglass, taken away when it is shown.
TEST_F(EdytoryZakupowTest, KosztIsShownUnderTheHourglass)
{
    auto d = dokumentZakupu<TFaKosztowa>();
    // wlaczona follows the hourglass as it goes on and off, while the other two remember what
    // happened during a booking read.
    bool wlaczona = false, przyKsiegowaniu = false, czytano = false;
    // Both hooks are global, so copies of the old ones are put back on leaving, even when an
    // ASSERT returns early. The guard is declared after the flags and before the window, so the
    // window goes first and the hooks stop pointing at the flags before those disappear.
    const auto przywroc = qScopeGuard([dawna = AppHooks.Hourglass, dawne = KsiegowaniaFakturyHooks] {
        AppHooks.Hourglass = dawna;
        KsiegowaniaFakturyHooks = dawne;
    });
    AppHooks.Hourglass = [&wlaczona](bool on) { wlaczona = on; };
    // Set before the window is built, since the reading happens while its pages are being made.
    // The OR keeps a true from an earlier call even if a later one comes without the hourglass.
    KsiegowaniaFakturyHooks.Zaksiegowanie = [&](TFaktura&, TZaksiegowanieFaktury&) {
        czytano = true;
        przyKsiegowaniu = przyKsiegowaniu || wlaczona;
    };
    TeKoszt okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    ASSERT_TRUE(czytano) << "the booking page reads the cost's booking";
    EXPECT_TRUE(przyKsiegowaniu);
    EXPECT_FALSE(wlaczona) << "taken away once shown";
}

// The hook reports a booking to the book but none to VAT, so the page has to show one half filled
// and the other empty.
TEST_F(EdytoryZakupowTest, KosztBookingPageShowsWhereTheCostStands)
{
    auto d = dokumentZakupu<TFaKosztowa>();
    // no registers started: the cost reads as not booked
    EXPECT_FALSE(d->ZaksiegowanyPIT());
    EXPECT_EQ(d->DataZaKsiegowaniaVAT(), 0);
    // Computed once and captured by value, so the hook and the check below use the same day.
    const TDateTime dataPIT = Date() - 3;
    const auto przywroc = qScopeGuard([dawne = KsiegowaniaFakturyHooks] { KsiegowaniaFakturyHooks = dawne; });
    // Only the PIT half is filled; the VAT fields keep their defaults, which the last checks read
    // back as not booked, no text and a zero amount.
    KsiegowaniaFakturyHooks.Zaksiegowanie = [dataPIT](TFaktura&, TZaksiegowanieFaktury& z) {
        z.PIT = true;
        z.KwotaPIT = KwotaS("100");
        z.DataPIT = dataPIT;
        z.OpisPIT = QStringLiteral("13 pozostałe wydatki");
    };
    KsiegowaniaFakturyHooks.OpisSchematu = [](const TFaktura&) { return QStringLiteral("schemat zakupu"); };
    TeKoszt okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    okno.pc->setCurrentWidget(okno.tsKsiegowanie);
    // The captions are kept as a list because "- data", "- kwota" and "- opis" each occur twice,
    // and the order matters. The map goes by property name, which tells the two groups apart.
    QStringList podpisy;
    QMap<QString, TPS*> wiersze;
    for (int i = 0; i < okno.uk->Count(); ++i)
        if (TPS* ps = okno.uk->GetPS(i)) {
            podpisy << ps->DisplayName();
            wiersze.insert(ps->PropName(), ps);
        }
    EXPECT_EQ(podpisy, (QStringList{QStringLiteral("Opis zdarzenia gosp."), QStringLiteral("Schemat fiskalny"), QStringLiteral("Formuła obliczeń"),
                                    QStringLiteral("Netto"), QStringLiteral("VAT"), QStringLiteral("Brutto"), QStringLiteral("GTU"),
                                    QStringLiteral("B+R"), QStringLiteral("Nazwa projektu B+R"), QStringLiteral("Wskaźnik % VAT zakupu"),
                                    QStringLiteral("BFK"), QStringLiteral("OFF"), QStringLiteral("DI"), QStringLiteral("Księgowanie do Książki"),
                                    QStringLiteral("Zaksięgowano do Książki"), QStringLiteral("- data"), QStringLiteral("- kwota"),
                                    QStringLiteral("- opis"), QStringLiteral("Zaksięgowano do VAT"), QStringLiteral("- data"),
                                    QStringLiteral("- kwota"), QStringLiteral("- opis"), QStringLiteral("Uwagi"), QStringLiteral("Dokument PDF")}));
    for (const char* p : {"OpisSchematu", "OpisKsiazka", "ZaksiegowanyPIT", "DataZaKsiegowaniaPIT", "KwotaKsiegowaniaPIT", "OpisKsiegowaniaPIT",
                          "ZaksiegowanyVAT", "DataZaKsiegowaniaVAT", "KwotaKsiegowaniaVAT", "OpisKsiegowaniaVAT"}) {
        // value() on a missing key gives a null pointer, so the row must be known to exist before
        // the next line uses it.
        ASSERT_TRUE(wiersze.contains(QString::fromLatin1(p))) << p;
        EXPECT_TRUE(wiersze.value(QString::fromLatin1(p))->ReadOnly__()) << p;
    }
    EXPECT_EQ(wiersze.value(QStringLiteral("OpisSchematu"))->GetValueText(), QStringLiteral("schemat zakupu"));
    EXPECT_EQ(wiersze.value(QStringLiteral("OpisKsiegowaniaPIT"))->GetValueText(), QStringLiteral("13 pozostałe wydatki"));
    EXPECT_EQ(wiersze.value(QStringLiteral("OpisKsiegowaniaVAT"))->GetValueText(), QString());
    // The document's own getters take their answers from the same hook as the page does.
    EXPECT_TRUE(d->ZaksiegowanyPIT());
    EXPECT_EQ(d->DataZaKsiegowaniaPIT(), dataPIT);
    EXPECT_EQ(d->KwotaKsiegowaniaPIT(), KwotaS("100"));
    EXPECT_FALSE(d->ZaksiegowanyVAT());
    EXPECT_EQ(d->KwotaKsiegowaniaVAT(), Currency());
}

// The cell is drawn by direct call, first with a labelled number and then with a plain one, and
// the background handed back is compared with the highlight colour.
TEST_F(EdytoryZakupowTest, KosztHighlightsALabelledSupplierNumber)
{
    auto d = dokumentZakupu<TFaKosztowa>();
    d->SetNrObcegoDokumentu(QStringLiteral("Nr 12/2024"));
    TeKoszt okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    const int wiersz = okno.szczegoly->RowOf(okno.szczegoly->NumerObcy);
    ASSERT_GE(wiersz, 0);
    // Moves the current row away from the number's row, so that the highlight is read from a row
    // that is not selected. When the number is in row 0, row 1 is used instead.
    okno.szczegoly->SetRow(wiersz == 0 ? 1 : 0);
    QColor tlo, pismo;
    QFont f;
    okno.szczegoly->DrawDataCell(1, wiersz, 0, tlo, pismo, f);
    EXPECT_EQ(tlo, QColor(255, 214, 74));
    d->SetNrObcegoDokumentu(QStringLiteral("FV 12/2024"));
    // tlo still holds the highlight from the first call, so the check passes only if this call
    // puts another colour there.
    okno.szczegoly->DrawDataCell(1, wiersz, 0, tlo, pismo, f);
    EXPECT_NE(tlo, QColor(255, 214, 74));
}

// Two costs that narrow the window in different ways: one of a community loses rows, columns and
// the booking page, and one imported from KSeF keeps its rows but has most of them locked.
TEST_F(EdytoryZakupowTest, KosztOfACommunityHidesItsBookingAndKSeFImportLocksItsData)
{
    auto wsp = dokumentZakupu<TFaKosztowa>();
    // A filled GUID is what marks the cost as a community's; no community record is needed for it.
    wsp->SetGUID_Wspolnoty(QStringLiteral("{wspolnota}"));
    {
        TeKoszt okno;
        okno.Ustaw(wsp.get());
        pokazZakup(okno);
        EXPECT_FALSE(okno.pc->isTabVisible(okno.pc->indexOf(okno.tsKsiegowanie)));
        QStringList nazwy;
        for (int i = 0; i < okno.szczegoly->Count(); ++i)
            if (TPS* p = okno.szczegoly->GetPS(i))
                nazwy << p->PropName();
        EXPECT_FALSE(nazwy.contains(QStringLiteral("Duplikat")));
        EXPECT_FALSE(nazwy.contains(QStringLiteral("MPP")));
        EXPECT_TRUE(nazwy.contains(QStringLiteral("OpisWspolnoty")));
        // The rate, the VAT and the two booking columns go together with the booking page.
        for (int k : {TeKoszt::kkSt, TeKoszt::kkVAT, TeKoszt::kkDoPIT, TeKoszt::kkDoVAT})
            EXPECT_FALSE(okno.sg->IsColumnVisible(k)) << k;
    }
    auto ksef = dokumentZakupu<TFaKosztowa>();
    ksef->SetImportKSEF(true);
    ksef->SetNumerFakturyKSEF(QStringLiteral("7251801126-20260615-ABC"));
    ksef->SetFormaPlatnosci(QStringLiteral("przelew"));
    ksef->SetNumer(QStringLiteral("K/3/2026"));
    BazaKosztow()->AddItem(ksef.get());
    // AddItem has already taken the object, so the unique_ptr must let go of it or it would be
    // freed twice.
    TFaKosztowa* k = ksef.release();
    TeKoszt okno;
    okno.Ustaw(k);
    pokazZakup(okno);
    QMap<QString, bool> tylkoOdczyt;
    for (int i = 0; i < okno.szczegoly->Count(); ++i)
        if (TPS* p = okno.szczegoly->GetPS(i))
            tylkoOdczyt[p->PropName()] = p->ReadOnly__();
    // value() gives false for a property with no row, so these checks also fail if a row is
    // missing.
    EXPECT_TRUE(tylkoOdczyt.value(QStringLiteral("ImportKSEF")));
    for (const char* n : {"NumerFakturyKSEF", "NrObcegoDokumentu", "DataWystawienia", "DataWplywu", "FormaPlatnosci", "TerminPlatnosci",
                          "DataZaplaty"})
        EXPECT_TRUE(tylkoOdczyt.value(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(tylkoOdczyt.value(QStringLiteral("Numer")));
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted) << ostatni().toStdString();
    // Accepting also leaves the KSeF number and the payment form as they were, although their rows
    // were handed through the window.
    EXPECT_EQ(k->Numer(), QStringLiteral("K/3/2026")) << "a stored cost keeps its number";
    EXPECT_EQ(k->NumerFakturyKSEF(), QStringLiteral("7251801126-20260615-ABC"));
    EXPECT_EQ(k->FormaPlatnosci(), QStringLiteral("przelew"));
}

TEST_F(EdytoryZakupowTest, KosztShowsItsLinkedPdf)
{
    const QString plik = folder + QStringLiteral("koszt.pdf");
    {
        // Painter and writer live in their own block: leaving it ends the painter first and then
        // the writer, which completes the file before the viewer opens it.
        QPdfWriter w(plik);
        QPainter p(&w);
        p.drawText(100, 100, QStringLiteral("Faktura kosztowa"));
    }
    auto d = dokumentZakupu<TFaKosztowa>();
    TeKoszt okno;
    okno.Ustaw(d.get());
    pokazZakup(okno);
    EXPECT_FALSE(okno.pPDF->isVisibleTo(&okno)) << "no PDF linked";
    d->SetZalacznikPDF(plik);
    // The link was set on the document behind the window's back, so the pane has to be told to
    // look again.
    okno.PokazPDF();
    EXPECT_TRUE(okno.pPDF->isVisibleTo(&okno));
    EXPECT_TRUE(okno.edge->Gotowy());
    EXPECT_EQ(okno.edge->LiczbaStron(), 1);
    // unlinking asks first; "TAK!" clears the link and hides the pane
    ScriptedMessages::instance().answer({true});
    okno.bPDFClick();
    EXPECT_TRUE(d->ZalacznikPDF().isEmpty());
    EXPECT_FALSE(okno.pPDF->isVisibleTo(&okno));
}

// A party record on its own has no contractor behind it, so everything that belongs to one is
// hidden. The record taken from a TKontrahent leads the window back to its owner and shows those
// parts.
TEST_F(EdytoryZakupowTest, DanePozaKSEFWithAndWithoutAContractor)
{
    TDane bez;
    bez.SetFirma(QStringLiteral("Osoba"));
    {
        TeDane_PozaKSEF okno;
        okno.Ustaw(&bez);
        pokazZakup(okno);
        EXPECT_FALSE(okno.bZalaczniki->isVisibleTo(&okno));
        EXPECT_FALSE(okno.bFormula->isVisibleTo(&okno));
        EXPECT_FALSE(okno.eUwagi->isVisibleTo(&okno));
        QStringList wiersze;
        for (TwoxPropGrid* g : {okno.sgOsoba, okno.sgAdres, okno.sgSprzedaz})
            for (int i = 0; i < g->Count(); ++i)
                wiersze << g->GetPS(i)->DisplayName();
        for (const char* n : {"Data zgody RODO", "Dostawca", "Pracownik", "Rolnik ryczałtowy", "Kategoria kosztu", "GTU"})
            EXPECT_FALSE(wiersze.contains(QString::fromUtf8(n))) << n;
        // the account button with an empty edit says nothing
        okno.eKontoButtonClick();
        EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    }
    TKontrahent k;
    k.Dane()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
    k.Dane()->SetNIP(QStringLiteral("7251801126"));
    TeDane_PozaKSEF okno;
    okno.Ustaw(k.Dane());
    pokazZakup(okno);
    // The window was given only the party record, so finding the same contractor proves that it
    // went from the record to its owner.
    ASSERT_EQ(okno.Kontrahent(), &k);
    EXPECT_TRUE(okno.bZalaczniki->isVisibleTo(&okno));
    okno.eInneKontoDoWplat->setText(QStringLiteral("PL61109010140000071219812874"));
    okno.eUwagi->setPlainText(QStringLiteral("płaci w terminie"));
    ScriptedMessages::instance().answer({true});
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted) << ostatni().toStdString();
    EXPECT_EQ(k.Dane()->InneKontoDoWplat(), QStringLiteral("PL61109010140000071219812874"));
    // The window writes to two places: the account goes to the party record, the remarks to the
    // contractor that owns it.
    EXPECT_EQ(k.Uwagi(), QStringLiteral("płaci w terminie"));
}

// One line comes from the produce helper with the 7 % rate, the other is made by hand at 8 %. The
// check has to name the second and leave the first out.
TEST_F(EdytoryZakupowTest, RRFarmerCheckAndZZPLines)
{
    auto f = rolnik(false);
    edytorPozycji = {true};
    TTowar* t = DodajPozycjeRR(*f, QStringLiteral("0101 21 00"), QStringLiteral("Konie żywe"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->StawkaVAT(), KwotaS("7"));
    EXPECT_EQ(t->CN(), QStringLiteral("0101 21 00"));
    auto* inna = new TTowar(0, f.get());
    inna->SetNazwa(QStringLiteral("Zboże"));
    inna->SetStawkaVAT(KwotaS("8"));
    f->DodajPozycje(inna);
    ScriptedMessages::instance().answer({false});
    // A default payment record stands for an issue without any payment.
    const TPlatnoscRR bez;
    // The three flags mean, as the calls in these tests use them: the invoice is new, it was a
    // draft before, it is to be a draft now. The "Nie" queued above makes the call return false.
    EXPECT_FALSE(ZakonczFaktureRR(*f, true, false, false, bez));
    // Both complaints are expected in a single question, so its text is kept and searched several
    // times.
    const QString pytanie = ostatni();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Brakuje numeru PESEL lub NIP rolnika ryczałtowego."))) << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Towar Zboże powinien być w stawce ZZP równej"))) << pytanie.toStdString();
    EXPECT_FALSE(pytanie.contains(QStringLiteral("Towar Konie"))) << pytanie.toStdString();
    // a cancelled hand line leaves nothing
    edytorPozycji = {false};
    // The refused line gives nullptr and is taken off the invoice again, so the count stays at the
    // two lines added above.
    EXPECT_EQ(DodajPozycjeRR(*f, QString(), QString()), nullptr);
    EXPECT_EQ(f->IlePozycji(), 2);
}

// "Płody rolne wg CN": a produce line refused in its editor goes through the grid's deletion
// question; "Nie" keeps it, "Tak" takes it out. The payment form's label shows its kind.
TEST_F(EdytoryZakupowTest, RRRefusedProduceLineIsRemovedAfterTheQuestion)
{
    auto f = rolnik(true);
    TeFaktura_RR okno;
    okno.Ustaw(f.get());
    pokazZakup(okno);
    // The farmer's invoice starts with no lines. The first round adds one and keeps it, the second
    // adds another and removes it, so both rounds end at one.
    const int przed = f->IlePozycji();
    for (const bool usun : {false, true}) {
        SCOPED_TRACE(usun);
        // Messages and answers left from the previous round would make the search for the deletion
        // question pass by mistake.
        ScriptedMessages::instance().clear();
        edytorPozycji = {false};
        ScriptedMessages::instance().answer({usun});
        // The produce picker is modal and holds up the click, so its answer is prepared
        // beforehand: take the first row and accept.
        OdpowiedziOkien wybor({[](QWidget* w) {
            auto* p = qobject_cast<TePickDlg*>(w);
            ASSERT_NE(p, nullptr);
            p->lb->setCurrentRow(0);
            p->accept();
        }});
        RunHandler([&okno] { okno.bPlodyWgCNClick(); });
        // Nothing left over means the picker really opened and used its prepared answer.
        EXPECT_EQ(wybor.Pozostalo(), 0);
        bool pytano = false;
        for (const auto& m : ScriptedMessages::instance().shown)
            pytano = pytano || m.text.startsWith(QStringLiteral("Czy jesteś pewien, że chcesz usunąć"));
        EXPECT_TRUE(pytano);
        // the first round keeps its line, the second takes its own out again
        EXPECT_EQ(f->IlePozycji(), przed + 1);
        EXPECT_EQ(okno.sg->DataRowCount(), f->IlePozycji());
    }
    const struct {
        const char* forma;
        TWoxGlyph glif;
    } formy[] = {{"przelew", TWoxGlyph(132)}, {"karta", TWoxGlyph(71)}, {"gotówka", TWoxGlyph(78)}, {"kompensata", TWoxGlyph(0)}};
    for (const auto& p : formy) {
        // Setting the text is enough to change the label's picture; a payment form without one of
        // its own, such as "kompensata", gives glyph 0.
        okno.eFormaPlatnosci->setText(QString::fromUtf8(p.forma));
        EXPECT_EQ(okno.eFormaPlatnosci->LabelGlyph(), p.glif) << p.forma;
    }
}

TEST_F(EdytoryZakupowTest, RRProduceListHoldsOnlyChapterHeadingsOfTenCharacters)
{
    TWoxStrings* plody = PlodyRolneCN();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_GT(plody->Count(), 0);
    for (int i = 0; i < plody->Count(); ++i) {
        const auto [kod, nazwa] = RozdzielPlodRolny(plody->Strings(i));
        EXPECT_EQ(kod.size(), 10) << kod.toStdString();
        // The first group is read as a number: "0101 21 00" has ten characters and gives 101, and
        // the upper bound stands for "1404". A group that is not a number gives 0 and fails the
        // lower bound.
        const int dzial = kod.section(u' ', 0, 0).toInt();
        EXPECT_GE(dzial, 101) << kod.toStdString();
        EXPECT_LE(dzial, 1404) << kod.toStdString();
        EXPECT_FALSE(nazwa.isEmpty());
    }
}

// The panel's rules are tried first on the bare record, then once through the window. The value -1
// is not a count of days but means paid today.
TEST_F(EdytoryZakupowTest, RRPaymentPanelDays)
{
    TPlatnoscRR p;
    p.Forma = QStringLiteral("PRZELEW bankowy");
    // Three days ago plus 14 days is 11 days from today; DniDoTerminuRR below goes back the other
    // way and gives 14 again.
    UstawDniRR(p, Date() - 3, 14);
    EXPECT_EQ(p.Termin, Date() + 11);
    EXPECT_FALSE(p.Zaplacono);
    EXPECT_TRUE(KontoWidoczneRR(p)) << "a transfer in any case, not paid";
    EXPECT_EQ(DniDoTerminuRR(Date() - 3, Date() + 11), 14);
    UstawDniRR(p, Date() - 3, -1);
    // With -1 the due date is today, not the day before the issue date.
    EXPECT_EQ(p.Termin, Date());
    EXPECT_EQ(p.DataZaplaty, Date());
    EXPECT_TRUE(p.Zaplacono);
    // The form is still a transfer, so it is the payment alone that hides the account.
    EXPECT_FALSE(KontoWidoczneRR(p));
    UstawDniRR(p, 0, 7);
    EXPECT_EQ(p.Termin, Date() + 7) << "today without an issue date";

    // the window: -1 days ticks "zapłacono", hides days and due date, shows the payment date
    auto f = rolnik(true);
    TeFaktura_RR okno;
    okno.Ustaw(f.get());
    pokazZakup(okno);
    ASSERT_TRUE(okno.pPlatnosc->isVisibleTo(&okno));
    // The spin box must allow -1, since Qt would otherwise cut the value to its minimum and the
    // panel would not switch to paid.
    okno.eIleDni->setValue(-1);
    EXPECT_TRUE(okno.cbZaplacono->isChecked());
    EXPECT_FALSE(okno.eIleDni->isVisibleTo(&okno));
    EXPECT_FALSE(okno.eTerminPlatnosci->isVisibleTo(&okno));
    EXPECT_TRUE(okno.eDataZaplaty->isVisibleTo(&okno));
    EXPECT_EQ(okno.eDataZaplaty->GetDate(), Date());
}

// The farmer's account is an IBAN edit inside the drop list: a malformed number is marked.
TEST_F(EdytoryZakupowTest, RRAccountDropListMarksAMalformedIBAN)
{
    // the identifier checks as the program's start installs them
    const auto przywroc = qScopeGuard([dawne = UslugiIdentyfikatorow] { UslugiIdentyfikatorow = dawne; });
    ZainstalujUslugiIdentyfikatorow();
    auto f = rolnik(true);
    TeFaktura_RR okno;
    okno.Ustaw(f.get());
    pokazZakup(okno);
    // lineEdit() returns the plain Qt type. The cast gives nullptr if the list was left with an
    // ordinary edit, which could not mark an error.
    auto* e = dynamic_cast<T_woxEdit*>(okno.eKonto->lineEdit());
    ASSERT_NE(e, nullptr);
    const struct {
        const char* konto;
        bool blad;
    } przypadki[] = {{"12 3456", true}, {"PL61109010140000071219812874", false}};
    for (const auto& c : przypadki) {
        e->setText(QString::fromLatin1(c.konto));
        EXPECT_EQ(e->HasError(), c.blad) << c.konto;
    }
}

// Takes the RR invoice through its states: a new one issued as paid, a draft with a payment that
// is refused, a draft without one, and that draft issued later.
TEST_F(EdytoryZakupowTest, RRPaidIssueMakesOnePaymentAndDraftsLoseNumberAndDate)
{
    auto f = rolnik(true);
    auto* t = new TTowar(0, f.get());
    t->SetNazwa(QStringLiteral("Pszenica"));
    t->SetStawkaVAT(KwotaS("7"));
    t->SetCena(KwotaS("100"));
    f->DodajPozycje(t);
    t->SetIlosc(KwotaS("2"));
    const QString kolejny = f->KolejnyNumer();
    // the RR series, whether or not its store was open when the series were made
    EXPECT_TRUE(kolejny.startsWith(QStringLiteral("FV-RR/"))) << kolejny.toStdString();
    TPlatnoscRR p;
    p.Pokazana = true;
    p.Forma = QStringLiteral("gotówka");
    // -1 makes the payment paid today and also sets p.Termin to today, a date that must not reach
    // the invoice.
    UstawDniRR(p, f->DataWystawienia(), -1);
    const int wplatPrzed = BazaRozliczen()->Count();
    // Remembered because the payment record carries its own due date; the check below shows that a
    // paid issue does not copy it.
    const TDateTime terminPrzed = f->TerminPlatnosci();
    // the company's data are not complete here: the check's question is answered yes
    ScriptedMessages::instance().answer({true});
    ASSERT_TRUE(ZakonczFaktureRR(*f, true, false, false, p)) << ostatni().toStdString();
    EXPECT_EQ(f->Numer(), kolejny);
    // The issue adds exactly one settlement record to the store.
    EXPECT_EQ(BazaRozliczen()->Count(), wplatPrzed + 1);
    EXPECT_EQ(f->DataZaplaty(), Date());
    EXPECT_EQ(f->TerminPlatnosci(), terminPrzed) << "a paid issue leaves the due date as it was";
    EXPECT_EQ(aktualizacje, 1);

    // payment on a draft: refused
    auto b = rolnik(true);
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    // The payment used above is passed again, this time with the draft flag set, so the call shows
    // its message and leaves through EAbort.
    EXPECT_THROW(ZakonczFaktureRR(*b, true, false, true, p), EAbort);
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Nie można wprowadzić płatności do faktury, która jest brudnopisem!")));
    // a draft loses its number and date
    b->SetNumer(QStringLiteral("X"));
    // The refusal came from the payment, so the same draft is tried again with an empty payment
    // record.
    TPlatnoscRR bezPlatnosci;
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true});
    ASSERT_TRUE(ZakonczFaktureRR(*b, true, false, true, bezPlatnosci));
    EXPECT_TRUE(b->Brudnopis());
    EXPECT_TRUE(b->Numer().isEmpty());
    // The issue date set by rolnik() is cleared together with the number.
    EXPECT_EQ(b->DataWystawienia(), 0.0);
    BazaFakturRR()->AddItem(b.get());
    // The store took the draft on the line above; release() keeps it from being freed twice, and
    // br serves as the pointer from here on.
    TFakturaRR* br = b.release();
    // later, the box unticked: the question, then today and the next number
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(ZakonczFaktureRR(*br, false, true, false, bezPlatnosci));
    EXPECT_TRUE(ostatni().startsWith(QStringLiteral("Czy wystawić tę fakturę?"))) << ostatni().toStdString();
    EXPECT_TRUE(br->Brudnopis());
    // Read after the refused attempt, which left the invoice a draft and used up no number.
    const QString nastepny = br->KolejnyNumer();
    // Two answers, as two questions may come in turn: whether to issue the invoice, and then the
    // check's own about incomplete data.
    ScriptedMessages::instance().answer({true, true});
    ASSERT_TRUE(ZakonczFaktureRR(*br, false, true, false, bezPlatnosci)) << ostatni().toStdString();
    EXPECT_FALSE(br->Brudnopis());
    EXPECT_EQ(br->DataWystawienia(), Date());
    EXPECT_EQ(br->Numer(), nastepny);
    EXPECT_TRUE(nastepny.startsWith(QStringLiteral("FV-RR/"))) << nastepny.toStdString();
}

} // namespace
