// Receivables and the order-side lists offscreen: clients grouped by NIP and name with arrears and
// demands, the dossier's order and running balance, invoices marked as paid on time, the payments
// list's delay, purchase and title columns, the demand tabs, offers turned into orders, an
// advance's share of its order and the final invoice refused over covered advances.
#include "SprzedazFixture.h"
#include "AwariePlikow.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxWplaty.h"
#include "documents/woxZamowienia.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxWezwania.h"
#include "sales/ui/TeFaktura_Wplaty.h"
#include "sales/ui/TeFaktury_Nierozliczone.h"
#include "sales/ui/TeOferty.h"
#include "sales/ui/TeRozliczenia.h"
#include "sales/ui/TeWezwania.h"
#include "sales/ui/TeWplaty.h"
#include "sales/ui/TeZaliczki.h"
#include "sales/woxRozliczenia.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxPageControl.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMap>
#include <QRegularExpression>
#include <QTabBar>

namespace {

// Adds the demand, card, order, purchase and advance bases to the sales fixture. The bases are
// process-wide and reached through global functions, so an object put in one by a helper stays
// visible to the code under test until TearDown deletes the base.
class RozliczeniaTest : public SprzedazTest {
protected:
    void SetUp() override
    {
        // The base SetUp goes first: it sets the store's folder, the fixed clock and the settings
        // before this fixture registers its own classes.
        SprzedazTest::SetUp();
        ZarejestrujKlasyRozliczen();
        ZarejestrujWezwania();
        ZarejestrujPlatnosciKarta();
        ZarejestrujZamowienia();
        ZarejestrujZakupyKoszty();
    }
    void TearDown() override
    {
        // These bases go before the parent's TearDown, which deletes the invoices and settlements
        // their items refer to.
        for (int numer : {BazaWezwanNumer, BazaZamowienNumer, BazaOfertNumer, BazaProFormNumer})
            delete BazaX1WgNumeru(numer);
        // The braced list calls all three accessors before the first delete, so none of them runs
        // after another base of this list is gone.
        for (TBazaX1* b : {BazaPlatnosciElektronicznych(), BazaZaliczek(), BazaZakupow()})
            delete b;
        SprzedazTest::TearDown();
    }
    // A stored sales invoice of one line at the gross price for the buyer, due on the day given
    // (0: no due date).
    TFaktura* fakturaDla(const char* numer, const char* nabywca, const char* nip, const char* brutto, TDateTime termin)
    {
        // The invoice is filled in first and handed to the base last. The caller gets a plain
        // pointer for its checks and must not delete it.
        auto* f = new TFaktura();
        f->SetNumer(QString::fromUtf8(numer));
        // Issued 30 days back, so the 60 and 90 day periods used by the cases take the invoice in
        // whatever its due date.
        f->SetDataWystawienia(Date() - 30);
        f->SetTerminPlatnosci(termin);
        f->SetFormaPlatnosci(QStringLiteral("przelew"));
        // With gross pricing on, the single line's price is the amount to pay: "100" gives 100 and
        // not 123, although the rate is 23.
        f->SetWgCenBrutto(true);
        f->Nabywca()->SetFirma(QString::fromUtf8(nabywca));
        f->Nabywca()->SetNIP(QString::fromUtf8(nip));
        linia(*f, "Usługa", "1", brutto, "23");
        BazaFaktur()->AddItem(f);
        return f;
    }
    // Records a payment of the given amount and day against an invoice. The invoice refreshes its
    // payments last, when the payment already has its amount and is in the base, so that what is
    // left to pay takes it into account.
    TWplata* wplata(TFaktura* f, const char* kwota, TDateTime data)
    {
        TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, f);
        w->SetKwota(KwotaS(kwota));
        w->SetData(data);
        BazaRozliczen()->AddItem(w);
        f->OdswiezWplaty();
        return w;
    }
    // W is a demand or an interest note; both kinds share one base, which is why one helper serves
    // both and the numbers run on across them.
    template <class W> W* wezwanieDla(const char* nabywca, const char* nip, TDateTime data)
    {
        auto* w = new W();
        TDane d;
        d.SetFirma(QString::fromUtf8(nabywca));
        d.SetNIP(QString::fromUtf8(nip));
        w->SetOdbiorca(&d);
        w->SetData(data);
        // The count is read before the item is added, so the first one is W/1 and the next W/2.
        w->SetNumer(QStringLiteral("W/%1").arg(BazaWezwan()->Count() + 1));
        BazaWezwan()->AddItem(w);
        return w;
    }
    // Keeps the order of the list and does not sort, since the order of the rows is what the
    // caller checks. The cast relies on the list holding settlement rows only.
    static QStringList nazwy(TwoxTempList& wiersze)
    {
        QStringList n;
        for (int i = 0; i < wiersze.Count(); ++i)
            n << static_cast<TRozliczenie*>(wiersze.GetItem(i))->Nazwa();
        return n;
    }
    // Holds the two lists WczytajRozliczenia fills. The rows are freed here at the end of the
    // case; the invoices are only pointed at, because their base owns them. Filling the lists
    // again replaces the rows, so a row must be fetched anew by index afterwards.
    struct Rozliczenia {
        TwoxTempList wiersze, faktury;
        ~Rozliczenia() { ZwolnijRozliczenia(wiersze); }
        TRozliczenie* operator[](int i) { return static_cast<TRozliczenie*>(wiersze.GetItem(i)); }
    };
    // Counts only the rows that carry an object, so an empty grid gives 0 even if it draws a blank
    // row.
    static int wierszeSiatki(const TwoxGrid* sg)
    {
        int n = 0;
        for (int r = sg->FixedRows(); r <= sg->LastDataRow(); ++r)
            if (sg->GetObject(r))
                ++n;
        return n;
    }
};

// When both sides have a NIP its digits decide alone: A and B match on equal digits, while A and A
// differ on the last digit 8 against 9. When either side lacks one, the names are compared
// instead.
TEST_F(RozliczeniaTest, ClientsMatchByNipDigitsOrByNameLettersAndCaseCounts)
{
    struct Przypadek {
        const char *nipWiersza, *nazwaWiersza, *nip, *nazwa;
        bool pasuje;
    } przypadki[] = {
        {"526-104-08-28", "A", "5261040828", "B", true},         // dashes do not count, the name does not either
        {"PL 5261040828", "A", "526 104 08 28", "A", true},
        {"5261040828", "A", "5261040829", "A", false},
        {"", "Kowalski, Jan", "", "Kowalski Jan", true},           // punctuation dropped
        {"", "Jan Kowalski.", "", "Jan Kowalski", true},
        {"", "Jan Kowalski", "", "jan kowalski", false},            // letter case counts
        {"", "Jan Kowalski", "5261040828", "Jan Kowalski", true},  // a row without NIP matches by name
    };
    for (const Przypadek& p : przypadki) {
        // A row made outside WczytajRozliczenia belongs to the caller, hence the unique_ptr.
        std::unique_ptr<TRozliczenie> r(TRozliczenie::Create(QString::fromUtf8(p.nipWiersza), QString::fromUtf8(p.nazwaWiersza)));
        EXPECT_EQ(r->Pasuje(QString::fromUtf8(p.nip), QString::fromUtf8(p.nazwa)), p.pasuje) << p.nipWiersza << " " << p.nazwaWiersza;
    }
}

// Six invoices and three demands should give four rows: 100 + 300 under one NIP, 50 + 20 under one
// name, a zero invoice under the lower-case name, and one client known only from a demand.
TEST_F(RozliczeniaTest, SettlementsGroupClientsSortThemAndPutDemandOnlyClientsLast)
{
    fakturaDla("FV 1", "Zenon sp. z o.o.", "526-104-08-28", "100", Date() - 10);
    fakturaDla("FV 2", "Zenon Sp. z o.o.", "5261040828", "300", Date() + 10);
    fakturaDla("FV 3", "Adam Nowak", "", "50", Date() + 5);
    fakturaDla("FV 4", "adam nowak", "", "0", Date() + 5);
    fakturaDla("FV 5", "Adam Nowak.", "", "20", Date() + 5);
    // The amount is large on purpose: were the duplicate counted, the turnover of Adam Nowak would
    // be 1070 and not 70.
    TFaktura* duplikat = fakturaDla("FV 6", "Adam Nowak", "", "1000", Date() + 5);
    duplikat->SetDuplikat(true);
    wezwanieDla<TWezwanieDoZaplaty>("Bez Faktur SA", "7740001454", Date());
    // The name here is shorter than on the invoices, so only the NIP can lead this note to its
    // client.
    wezwanieDla<TNotaOdsetkowa>("Zenon", "5261040828", Date());
    // 400 days back falls outside the 60 day period read below, and this client has no invoice
    // that could bring in a row for him.
    wezwanieDla<TWezwanieDoZaplaty>("Stary Dłużnik", "1132853869", Date() - 400);

    Rozliczenia r;
    // The third argument is the tab, 0 for all invoices. FV 2 is due after the period's end and is
    // still counted, so the period does not limit due dates.
    WczytajRozliczenia(r.wiersze, r.faktury, 0, Date() - 60, Date(), QString());
    EXPECT_EQ(r.faktury.Count(), 5) << "the duplicate is left out";
    // a row is named after the first of its invoices met, whichever spelling that is
    ASSERT_EQ(nazwy(r.wiersze).join(u'|').replace(QStringLiteral("Sp."), QStringLiteral("sp.")),
              QStringLiteral("adam nowak|Adam Nowak.|Zenon sp. z o.o.|Bez Faktur SA"))
        << "sorted by name without case, names differing in case apart, the demand-only client after them";
    EXPECT_EQ(r[1]->IleFaktur(), 2) << "a full stop does not split a client";
    EXPECT_EQ(r[1]->Obroty(), KwotaS("70"));
    // The only invoice of this row is the one for 0, which also makes it the case for a share of
    // nothing: dividing by the turnover has to be avoided.
    EXPECT_EQ(r[0]->Obroty(), Currency());
    EXPECT_EQ(r[0]->ProcentZal(), Currency()) << "no turnover, no share";
    EXPECT_EQ(r[2]->IleFaktur(), 2) << "one NIP with and without dashes";
    EXPECT_EQ(r[2]->Obroty(), KwotaS("400"));
    EXPECT_EQ(r[2]->Zaleglosci(), KwotaS("100")) << "only the overdue invoice is in arrears";
    // 100 overdue of 400 turnover is 25 percent.
    EXPECT_EQ(r[2]->ProcentZal(), KwotaS("25"));
    EXPECT_EQ(r[2]->IleNot(), 1) << "the note found its client by NIP";
    EXPECT_EQ(r[3]->IleFaktur(), 0);
    EXPECT_EQ(r[3]->IleWezwan(), 1);
    EXPECT_EQ(r.wiersze.Count(), 4) << "a demand outside the period makes no row";

    // the overdue tab keeps only the client in arrears, and the demands whatever the tab
    WczytajRozliczenia(r.wiersze, r.faktury, 3, Date() - 60, Date(), QString());
    ASSERT_EQ(r.wiersze.Count(), 2);
    // FV 1 alone is left for Zenon; FV 2 is due in ten days and drops out on this tab.
    EXPECT_EQ(r[0]->IleFaktur(), 1);
    EXPECT_EQ(r[1]->Nazwa(), QStringLiteral("Bez Faktur SA"));
}

// The share is arrears over turnover in percent, kept to two places: 2 of 3 is 66.666... and
// becomes 66.67, while 7 of 8 is exactly 87.5 and stays as it is.
TEST_F(RozliczeniaTest, ArrearsShareRoundsHalfUp)
{
    std::unique_ptr<TRozliczenie> r(TRozliczenie::Create(QString(), QStringLiteral("K")));
    TFaktura* a = fakturaDla("FV 1", "K", "", "2", Date() - 1);
    TFaktura* b = fakturaDla("FV 2", "K", "", "1", Date() + 1);
    r->DodajFakture(a);
    r->DodajFakture(b);
    // A null invoice is passed over: the turnover stays 3 and the share below is unaffected.
    r->DodajFakture(nullptr);
    EXPECT_EQ(r->ProcentZal(), KwotaS("66.67")) << "2 of 3";
    std::unique_ptr<TRozliczenie> s(TRozliczenie::Create(QString(), QStringLiteral("K")));
    // The same invoice now sits in two rows at once. That works because a row only refers to
    // invoices and the base owns them.
    s->DodajFakture(b);
    s->DodajFakture(fakturaDla("FV 3", "K", "", "7", Date() - 1));
    EXPECT_EQ(s->ProcentZal(), KwotaS("87.5"));
}

// The dossier merges invoices and payments into one list by day, an invoice standing at its due
// date and a payment at its own date. The days here are -20, -10, -5 and -1, although both
// invoices were issued on day -30.
TEST_F(RozliczeniaTest, DossierListsPaymentsByDateWithTheRunningBalance)
{
    TFaktura* f1 = fakturaDla("FV 1", "Klient", "5261040828", "100", Date() - 10);
    TFaktura* f2 = fakturaDla("FV 2", "Klient", "5261040828", "50", Date() - 5);
    TWplata* przed = wplata(f1, "30", Date() - 20);
    TWplata* po = wplata(f2, "50", Date() - 1);
    Rozliczenia r;
    // Zero for both dates leaves the period open.
    WczytajRozliczenia(r.wiersze, r.faktury, 0, 0, 0, QString());
    ASSERT_EQ(r.wiersze.Count(), 1);
    // The dossier has to be built before it is read; building it also writes the balances checked
    // below.
    r[0]->ZbudujDossier();
    TwoxTempList* d = r[0]->Dossier();
    ASSERT_EQ(d->Count(), 4);
    EXPECT_EQ(d->GetItem(0), przed) << "paid before the due date, listed before the invoice";
    EXPECT_EQ(d->GetItem(1), f1);
    EXPECT_EQ(d->GetItem(2), f2);
    EXPECT_EQ(d->GetItem(3), po);
    // The balance is stored in the payment and invoice objects themselves. An invoice adds and a
    // payment takes away: 0 - 30 = -30, + 100 = 70, + 50 = 120, - 50 = 70.
    EXPECT_EQ(przed->Saldo, KwotaS("-30"));
    EXPECT_EQ(f1->Saldo, KwotaS("70"));
    EXPECT_EQ(f2->Saldo, KwotaS("120"));
    EXPECT_EQ(po->Saldo, KwotaS("70"));
}

// One invoice for each path: with a due date, without one, and already paid. The first two get a
// payment for what is left, the third must be skipped in both the count and the payments.
TEST_F(RozliczeniaTest, MarkingAsPaidOnTimeDatesPaymentsOnTheDueOrIssueDate)
{
    TFaktura* zTerminem = fakturaDla("FV 1", "K", "", "100", Date() - 10);
    TFaktura* bezTerminu = fakturaDla("FV 2", "K", "", "40", 0);
    TFaktura* zaplacona = fakturaDla("FV 3", "K", "", "10", Date() - 10);
    wplata(zaplacona, "10", Date() - 12);
    const int przed = BazaRozliczen()->Count();

    // With nothing left to pay the function returns before it asks, so the message count further
    // down starts from none.
    EXPECT_EQ(OznaczRozliczoneWTerminie({zaplacona}), 0);
    EXPECT_TRUE(komunikaty().isEmpty()) << "nothing to pay, nothing asked";
    // No answer has been scripted yet, and the question then counts as answered No.
    EXPECT_EQ(OznaczRozliczoneWTerminie({zTerminem, bezTerminu, zaplacona}), 0) << "answered No";
    EXPECT_EQ(BazaRozliczen()->Count(), przed);
    ASSERT_EQ(komunikaty().size(), 1);
    // Three invoices were passed in but the question speaks of 2, as the paid one is taken out
    // before asking. The space after the colon may or may not be there.
    EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("Ilość faktur: 2")) || komunikaty().first().contains(QStringLiteral("Ilość faktur:2")))
        << komunikaty().first().toStdString();

    // The answer must be queued before the call, because the question is asked inside it.
    ScriptedMessages::instance().answer({true});
    EXPECT_EQ(OznaczRozliczoneWTerminie({zTerminem, bezTerminu, zaplacona}), 2);
    ASSERT_EQ(BazaRozliczen()->Count(), przed + 2);
    // New payments are appended in the order of the invoices passed in, so the old count is the
    // index of the first one.
    auto* w1 = static_cast<TWplata*>(BazaRozliczen()->GetItem(przed));
    auto* w2 = static_cast<TWplata*>(BazaRozliczen()->GetItem(przed + 1));
    EXPECT_EQ(w1->Data(), zTerminem->TerminPlatnosci());
    EXPECT_EQ(w1->Kwota(), KwotaS("100"));
    // Without a due date the day of issue takes its place; a payment dated 0 would be wrong in
    // every list sorted by day.
    EXPECT_EQ(w2->Data(), bezTerminu->DataWystawienia());
    EXPECT_TRUE(zTerminem->DoZaplaty().isZero());
    EXPECT_TRUE(bezTerminu->DoZaplaty().isZero());
}

// The three invoices differ only in due date and payment, so each tab can be told from the others:
// tab 0 shows the unpaid ones, tab 1 the unpaid ones past their due date, tab 2 those paid late.
TEST_F(RozliczeniaTest, UnsettledWindowTabsFollowThePaymentState)
{
    TFaktura* przeterminowana = fakturaDla("FV 1", "K", "", "100", Date() - 10);
    TFaktura* wTerminie = fakturaDla("FV 2", "K", "", "100", Date() + 10);
    TFaktura* poTerminie = fakturaDla("FV 3", "K", "", "100", Date() - 10);
    wplata(poTerminie, "100", Date() - 2);
    // The day of settlement is set by hand, since the helper records the payment without setting
    // this field.
    poTerminie->SetDataZaplaty(Date() - 2);
    TeFaktury_Nierozliczone okno;
    // the bar is set up with the window, so it steps before the window is first shown
    ASSERT_TRUE(okno.belka->IsLoaded());
    const TDateTime od = okno.belka->GetDataOd();
    okno.belka->Previous();
    EXPECT_LT(okno.belka->GetDataOd(), od);
    // Stepping back has moved the period, so it is set again to one that includes the day of
    // issue, 30 days ago.
    okno.belka->UstawOkres(Date() - 90, Date());
    okno.show();
    QApplication::processEvents();
    // Reads the grid afresh at each call and sorts the numbers, so the checks do not depend on the
    // grid's own order. Rows without an invoice are passed over by the cast.
    auto numery = [&okno] {
        QStringList n;
        for (int r = okno.nieoplacone->FixedRows(); r <= okno.nieoplacone->LastDataRow(); ++r)
            if (auto* f = dynamic_cast<TFaktura*>(okno.nieoplacone->GetObject(r)))
                n << f->Numer();
        n.sort();
        return n;
    };
    EXPECT_EQ(numery(), (QStringList{przeterminowana->Numer(), wTerminie->Numer()}));
    // The grid is read straight after the tab changes, with no events processed in between, so the
    // refill has to happen within the change itself.
    okno.tsJakie->setCurrentIndex(1);
    EXPECT_EQ(numery(), QStringList{przeterminowana->Numer()});
    okno.tsJakie->setCurrentIndex(2);
    EXPECT_EQ(numery(), QStringList{poTerminie->Numer()});
}

// Three unsettled invoices selected with Shift+Down in the list, then "Oznacz zaznaczone faktury
// jako rozliczone w terminie": all three get their payment (100 + 40 + 25 = 165 zł paid).
TEST_F(RozliczeniaTest, UnsettledWindowMarksEverySelectedInvoice)
{
    const QList<TFaktura*> faktury{fakturaDla("FV 1", "K", "", "100", Date() - 10), fakturaDla("FV 2", "K", "", "40", Date() - 9),
                                   fakturaDla("FV 3", "K", "", "25", Date() - 8)};
    // The base may not be assumed empty; new payments are counted from here.
    const int przed = BazaRozliczen()->Count();
    TeFaktury_Nierozliczone okno;
    okno.belka->UstawOkres(Date() - 90, Date());
    okno.show();
    QApplication::processEvents();
    TwoxGrid* g = okno.nieoplacone;
    ASSERT_EQ(wierszeSiatki(g), 3);
    g->setFocus();
    // The selection grows from the current row, so the first data row must be current before the
    // keys are sent.
    g->SetRow(g->FirstDataRow());
    for (int i = 0; i < 2; ++i) {
        // sendEvent delivers at once, so the event may live on the stack. Two presses stretch the
        // selection from row one to row three.
        QKeyEvent wDol(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
        QApplication::sendEvent(g, &wDol);
    }
    // The action is found by its visible text among the window's children. Changing that text in
    // the window means changing it here, or the assertion below stops the case.
    QAction* oznacz = nullptr;
    for (QAction* a : okno.findChildren<QAction*>())
        if (a->text() == QStringLiteral("Oznacz zaznaczone faktury jako rozliczone w terminie"))
            oznacz = a;
    ASSERT_NE(oznacz, nullptr);
    ScriptedMessages::instance().answer({true});
    oznacz->trigger();
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().first().contains(QStringLiteral("Ilość faktur: 3")) || komunikaty().first().contains(QStringLiteral("Ilość faktur:3")))
        << komunikaty().first().toStdString();
    ASSERT_EQ(BazaRozliczen()->Count(), przed + 3);
    // Adding up the amounts leaves the order in which the selected rows are processed out of the
    // check.
    Currency wplacono;
    for (int i = przed; i < BazaRozliczen()->Count(); ++i)
        wplacono += static_cast<TWplata*>(BazaRozliczen()->GetItem(i))->Kwota();
    EXPECT_EQ(wplacono, KwotaS("165"));
    for (TFaktura* f : faktury)
        EXPECT_TRUE(f->DoZaplaty().isZero()) << f->Numer().toStdString();
}

// Covers both the function that builds the list and the window that shows it. Four payments on
// days -5, -4, -3 and -1 fix the order, and one sale and one purchase tell the two side columns
// apart.
TEST_F(RozliczeniaTest, PaymentsListShowsDelaySidesAndTitlesOnlyWhenTicked)
{
    TFaktura* sprzedaz = fakturaDla("FV 1", "Klient", "", "200", Date() - 5);
    TWplata* wTerminie = wplata(sprzedaz, "50", Date() - 5);
    // Two days after the due date and half of the 200, which gives the delay "2" and the share
    // "50,0" below.
    TWplata* spozniona = wplata(sprzedaz, "100", Date() - 3);
    spozniona->SetTytulem(QStringLiteral("rata druga"));
    auto* zakup = new TFaZakupowa();
    zakup->SetNumer(QStringLiteral("ZK 1"));
    zakup->SetDataWystawienia(Date() - 10);
    zakup->SetWgCenBrutto(true);
    linia(*zakup, "Papier", "1", "80", "23");
    BazaZakupow()->AddItem(zakup);
    // The helper takes the purchase too, as it is an invoice by type; the payment ends up in the
    // same base as those for sales.
    TWplata* doZakupu = wplata(zakup, "80", Date() - 1);
    // Card payments live in a base of their own, so the list has to merge two sources.
    auto* karta = TPlatnoscKarta::CreateDlaDokumentu(0, sprzedaz, nullptr);
    karta->SetDataOperacji(Date() - 4);
    BazaPlatnosciElektronicznych()->AddItem(karta);

    TwoxTempList lista;
    ListaWplat(lista, QString(), 0, 0);
    ASSERT_EQ(lista.Count(), 4);
    EXPECT_EQ(lista.GetItem(0), wTerminie) << "earlier first";
    EXPECT_EQ(lista.GetItem(1), karta) << "card payments go by their operation day";
    EXPECT_EQ(lista.GetItem(2), spozniona);
    EXPECT_EQ(lista.GetItem(3), doZakupu);
    // The lower end of the period counts: the payment of day -3 is in together with that of day
    // -1, and days -4 and -5 are out.
    ListaWplat(lista, QString(), Date() - 3, Date());
    EXPECT_EQ(lista.Count(), 2);

    TeWplaty okno;
    okno.show();
    QApplication::processEvents();
    // Rows are looked up by object, so the checks hold however the grid is sorted.
    auto wiersz = [&okno](TWoxBaseObject* o) { return okno.sg->RowOfObject(o); };
    EXPECT_EQ(okno.sg->GetCellDisplayText(TeWplaty::kwOpoznienie, wiersz(wTerminie)), QString()) << "paid on the due date";
    EXPECT_EQ(okno.sg->GetCellDisplayText(TeWplaty::kwOpoznienie, wiersz(spozniona)), QStringLiteral("2"));
    EXPECT_EQ(okno.sg->GetCellDisplayText(TeWplaty::kwProcent, wiersz(spozniona)), QStringLiteral("50,0"));
    // the share and the days late sort by value and add up to nothing in the footer
    EXPECT_EQ(okno.sg->GetColumnType(TeWplaty::kwOpoznienie), ctInteger);
    EXPECT_EQ(okno.sg->GetColumnType(TeWplaty::kwProcent), ctCurr);
    EXPECT_TRUE(okno.sg->FooterText(TeWplaty::kwOpoznienie).isEmpty());
    EXPECT_TRUE(okno.sg->FooterText(TeWplaty::kwProcent).isEmpty());
    EXPECT_FALSE(okno.sg->FooterText(TeWplaty::kwKwota).isEmpty()) << "the amounts do";
    EXPECT_FALSE(okno.sg->GetCellDisplayText(TeWplaty::kwSprzedaz, wiersz(spozniona)).isEmpty());
    EXPECT_TRUE(okno.sg->GetCellDisplayText(TeWplaty::kwZakup, wiersz(spozniona)).isEmpty());
    EXPECT_TRUE(okno.sg->GetCellDisplayText(TeWplaty::kwSprzedaz, wiersz(doZakupu)).isEmpty());
    EXPECT_FALSE(okno.sg->GetCellDisplayText(TeWplaty::kwZakup, wiersz(doZakupu)).isEmpty()) << "a purchase's payment";
    EXPECT_FALSE(okno.sg->IsColumnVisible(TeWplaty::kwTytulem));
    // The hidden column is empty even though this payment has a title: the text is supplied only
    // while the box is ticked.
    EXPECT_TRUE(okno.sg->GetCellDisplayText(TeWplaty::kwTytulem, wiersz(spozniona)).isEmpty());
    okno.cbTytulem->click();
    EXPECT_TRUE(okno.sg->IsColumnVisible(TeWplaty::kwTytulem));
    EXPECT_EQ(okno.sg->GetCellDisplayText(TeWplaty::kwTytulem, wiersz(spozniona)), QStringLiteral("rata druga"));
}

// A demand can ask for interest alone, and then it belongs with the interest notes. Tab 1 keeps
// the ordinary demands, tab 2 the interest-only ones and the notes, tab 0 everything. The three
// days 0, -1 and -2 make the order certain.
TEST_F(RozliczeniaTest, DemandTabsSplitByInterestOnlyAndTheFilterReadsTheRecipient)
{
    auto* zwykle = wezwanieDla<TWezwanieDoZaplaty>("Kowalski", "", Date());
    auto* tylkoOdsetki = wezwanieDla<TWezwanieDoZaplaty>("Nowak", "", Date() - 1);
    // Set after the demand is already in the base; the tabs read the flag at each call.
    tylkoOdsetki->SetPoleTylkoOdsetki(true);
    auto* nota = wezwanieDla<TNotaOdsetkowa>("Wiśniewski", "", Date() - 2);
    nota->Odbiorca()->SetMiasto(QStringLiteral("Zakopane"));
    EXPECT_EQ(WezwaniaZakladki(0, 0, 0, QString()), (QList<T_WezwanieBazowe*>{zwykle, tylkoOdsetki, nota})) << "newest first";
    EXPECT_EQ(WezwaniaZakladki(1, 0, 0, QString()), QList<T_WezwanieBazowe*>{zwykle});
    EXPECT_EQ(WezwaniaZakladki(2, 0, 0, QString()), (QList<T_WezwanieBazowe*>{tylkoOdsetki, nota}));
    EXPECT_EQ(WezwaniaZakladki(0, 0, 0, QStringLiteral("Zakopane")), QList<T_WezwanieBazowe*>{nota}) << "the recipient's address";
    // Days 0 and -1 are inside, the note of day -2 is outside.
    EXPECT_EQ(WezwaniaZakladki(0, Date() - 1, Date(), QString()).size(), 2);
}

// Goes through the two ways an action can be refused: no client row at all, and a client row
// without invoices.
TEST_F(RozliczeniaTest, CollectiveActionsNeedAClientWithInvoices)
{
    {
        TeRozliczenia pusty;
        pusty.show();
        QApplication::processEvents();
        ASSERT_EQ(wierszeSiatki(pusty.sg), 0);
        // Drops whatever was shown while the window opened, so the counts below belong to the
        // clicks alone.
        ScriptedMessages::instance().clear();
        // The handler is called directly with the label as its sender, so no mouse events are
        // needed.
        pusty.bKorekta->OnClick(pusty.bKorekta);
        EXPECT_TRUE(komunikaty().isEmpty()) << "no client row: the correction does nothing";
        pusty.bNota->OnClick(pusty.bNota);
        ASSERT_EQ(komunikaty().size(), 1);
        EXPECT_TRUE(komunikaty().first().startsWith(QStringLiteral("Wybierz z tabeli klienta"))) << komunikaty().first().toStdString();
    }
    // A client known from a demand only gives a row with no invoices, which is the second kind of
    // refusal.
    wezwanieDla<TWezwanieDoZaplaty>("Bez Faktur SA", "7740001454", Date());
    TeRozliczenia okno;
    okno.show();
    QApplication::processEvents();
    ASSERT_EQ(wierszeSiatki(okno.sg), 1);
    okno.sg->SelectObject(static_cast<TWoxBaseObject*>(okno.Wiersze().GetItem(0)));
    const int wezwan = BazaWezwan()->Count();
    for (TwoxClickableLabel* b : {okno.bWezwanie, okno.bKorekta}) {
        // Cleared in each round, so each label must show the message exactly once by itself.
        ScriptedMessages::instance().clear();
        b->OnClick(b);
        ASSERT_EQ(komunikaty().size(), 1);
        EXPECT_TRUE(komunikaty().first().startsWith(QStringLiteral("Nie wyświetlono faktur klienta!"))) << komunikaty().first().toStdString();
    }
    // The refusal comes before anything is created: the number of demands has not moved.
    EXPECT_EQ(BazaWezwan()->Count(), wezwan);
}

// First the two ticks of the list, then the order made from an offer. The same offer is used
// twice, as only an offer that already has an order leads to the question.
TEST_F(RozliczeniaTest, OffersFilterByTicksAndASecondOrderAsksFirst)
{
    auto oferta = [](const char* numer, TDateTime termin, bool oczekuje) {
        auto* o = new TOferta();
        o->SetNumer(QString::fromLatin1(numer));
        o->SetDataWystawienia(Date() - 1);
        // The sale date and the due date get the same day, so that the two cannot disagree on
        // whether the offer is still open.
        o->SetDataSprzedazy(termin);
        o->SetTerminPlatnosci(termin);
        o->SetPoleOczekujaca(oczekuje);
        linia(*o, "Projekt", "1", "100", "23");
        BazaOfert()->AddItem(o);
        return o;
    };
    TOferta* wazna = oferta("OF 1", Date() + 10, true);
    oferta("OF 2", Date() - 10, true);
    oferta("OF 3", Date() + 10, false);
    struct Przypadek {
        bool wazne, oczekujace;
        int ile;
    } przypadki[] = {{false, false, 3}, {true, true, 1}};
    // With no tick all 3 offers come back. With both only OF 1 does: OF 2 is past its day and OF 3
    // is not waiting.
    for (const Przypadek& p : przypadki) {
        TwoxTempList lista;
        ListaOfert(lista, p.wazne, p.oczekujace, 0, 0, QString());
        int zgodnych = 0;
        for (int i = 0; i < lista.Count(); ++i) {
            auto* o = static_cast<TOferta*>(lista.GetItem(i));
            // Adds 1 for each offer that meets the ticked conditions. Comparing the sum with the
            // list's length catches a wrong offer that a correct count would hide.
            zgodnych += (!p.wazne || o->Wazna()) && (!p.oczekujace || o->Oczekuje());
        }
        EXPECT_EQ(lista.Count(), p.ile) << p.wazne << p.oczekujace;
        EXPECT_EQ(zgodnych, lista.Count());
    }

    // Stands in for the order window and accepts at once; without it the call would depend on a
    // real window.
    ZamowieniaHooks.OknoZamowienia = [](TFaZamowieniowa&) { return true; };
    TZamowienie* z = ZamowienieDoOferty(*wazna);
    ASSERT_TRUE(z);
    EXPECT_EQ(wazna->GUID_Zamowienia(), z->sGUID());
    // Making the order does two things to the offer: it stores the order's GUID and stops the
    // waiting.
    EXPECT_FALSE(wazna->PoleOczekujaca());
    ScriptedMessages::instance().clear();
    const int zamowien = BazaZamowien()->Count();
    EXPECT_EQ(ZamowienieDoOferty(*wazna), nullptr) << "answered No";
    EXPECT_EQ(BazaZamowien()->Count(), zamowien);
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty().first().contains(z->sGUID())) << komunikaty().first().toStdString();
    // The hook is global, so it is cleared for the cases that follow.
    ZamowieniaHooks.OknoZamowienia = nullptr;
}

// The orders' file takes the order and the offers' file refuses the offer's link (an immutable
// file): no order stays, the user is told once, and after a restart the offer still waits for
// its order; made again, there is one order and the offer names it.
TEST_F(RozliczeniaTest, AnOfferTheFileRefusesKeepsNoOrderAndTheNextOrderIsMadeOnce)
{
    auto* o = new TOferta();
    o->SetNumer(QStringLiteral("OF 7"));
    o->SetDataWystawienia(Date() - 1);
    o->SetPoleOczekujaca(true);
    linia(*o, "Projekt", "1", "100", "23");
    BazaOfert()->AddItem(o);
    // Kept as text because a restart deletes the base and the offer object with it; only the GUID
    // finds the offer again.
    const QString guid = o->sGUID();
    // The orders' file is written while still empty, so there is a file whose bytes can be
    // compared after the failed attempt.
    ASSERT_TRUE(BazaZamowien()->ZapiszPlik(true, true));
    const QString plikZamowien = BazaZamowien()->Plik();
    const QString plikOfert = BazaOfert()->Plik();
    const QByteArray zamowieniaPrzed = BajtyPliku(plikZamowien);
    const QByteArray ofertyPrzed = BajtyPliku(plikOfert);
    // Deleting the two bases stands for closing the program. The next call of an accessor reads
    // the base from its file, so what was only in memory is gone.
    const auto restart = [] {
        for (int numer : {BazaZamowienNumer, BazaOfertNumer})
            delete BazaX1WgNumeru(numer);
    };
    ZamowieniaHooks.OknoZamowienia = [](TFaZamowieniowa&) { return true; };
    ScriptedMessages::instance().clear();
    {
        // The file stays locked only within this block, as the later attempt has to be able to
        // write it.
        NiezmiennyPlik niezmienny(plikOfert);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        EXPECT_EQ(ZamowienieDoOferty(*o), nullptr);
    }
    // All messages are joined before counting, so a repeat is caught even when it comes in a
    // separate message.
    const QString pokazane = komunikaty().join(QLatin1Char('\n'));
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    // Byte equality shows more than a count would: neither a half-written order nor a changed
    // offer is left in either file.
    EXPECT_EQ(BajtyPliku(plikZamowien), zamowieniaPrzed);
    EXPECT_EQ(BajtyPliku(plikOfert), ofertyPrzed);

    restart();
    EXPECT_EQ(BazaZamowien()->Count(), 0);
    // The old pointer is dead after the restart, so the offer is fetched again by GUID.
    o = dynamic_cast<TOferta*>(BazaOfert()->ZnajdzWgGUID(guid));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->GUID_Zamowienia().isEmpty());
    EXPECT_TRUE(o->PoleOczekujaca());
    TZamowienie* z = ZamowienieDoOferty(*o);
    ASSERT_NE(z, nullptr);
    // Read before the second restart, which deletes the order object.
    const QString guidZamowienia = z->sGUID();
    restart();
    EXPECT_EQ(BazaZamowien()->Count(), 1) << "one order";
    o = dynamic_cast<TOferta*>(BazaOfert()->ZnajdzWgGUID(guid));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GUID_Zamowienia(), guidZamowienia);
    ZamowieniaHooks.OknoZamowienia = nullptr;
}

// Advances belong to an order by its GUID. With one of 3000 on an order for 10000 the share is
// 30%; a second one of 7000 covers the order in full and leaves nothing for a final invoice.
TEST_F(RozliczeniaTest, AdvanceShareAndFinalInvoiceRefusedOverCoveredAdvances)
{
    auto* z = new TZamowienie();
    z->SetNumer(QStringLiteral("Zam/1"));
    z->SetWgCenBrutto(true);
    linia(*z, "Meble", "1", "10000", "23");
    BazaZamowien()->AddItem(z);
    auto zaliczka = [z](const char* brutto) {
        auto* a = new TFaZaliczkowa();
        a->SetGUID_Zamowienia(z->sGUID());
        a->SetWgCenBrutto(true);
        a->SetNumer(QStringLiteral("Zal/%1").arg(BazaZaliczek()->Count() + 1));
        linia(*a, "Zaliczka", "1", brutto, "23");
        BazaZaliczek()->AddItem(a);
        return a;
    };
    TFaZaliczkowa* a = zaliczka("3000");
    // The order is found from the advance alone, through the stored GUID.
    ASSERT_EQ(ZamowienieZaliczki(*a), z);
    EXPECT_EQ(ProcentZamowienia(*a, *z), QStringLiteral("30%"));

    zaliczka("7000");
    ScriptedMessages::instance().clear();
    // The refusal both shows a message and throws, so the caller cannot go on as if it had an
    // invoice.
    EXPECT_ANY_THROW(FakturaKoncowaZamowienia(*z));
    ASSERT_EQ(komunikaty().size(), 1);
    const QString tekst = komunikaty().first();
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie można wystawić faktury końcowej."))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zam/1"))) << tekst.toStdString();
    // The thousands separator may be any single character or missing, so the pattern accepts both
    // 10 000,00 and 10000,00.
    EXPECT_TRUE(tekst.contains(QRegularExpression(QStringLiteral("Wartość zamówienia: 10.?000,00"))) &&
                tekst.contains(QRegularExpression(QStringLiteral("Suma zaliczek: 10.?000,00"))))
        << tekst.toStdString();
}

// The invoice's collection page lists its demands and interest notes under the hourglass: one
// naming an invoice by GUID belongs when it names this one; one naming none when its number is
// "Wezw/" or "Nota/" and the invoice's number.
TEST_F(RozliczeniaTest, WindykacjaFakturyListujeJejWezwaniaINoty)
{
    TFaktura* f = fakturaDla("FV 5/2026", "Klient Łódź", "5260250274", "123", Date() - 10);
    TFaktura* inna = fakturaDla("FV 6/2026", "Inny", "7740001454", "50", Date() - 10);
    // Leaves number, GUID and interest to the caller, since these decide what belongs and how a
    // row is recognised. The casts give both branches of the conditional one common type.
    const auto wezwanie = [&](bool nota, const QString& numer, const QString& guid, const char* odsetki) {
        T_WezwanieBazowe* w = nota ? static_cast<T_WezwanieBazowe*>(new TNotaOdsetkowa())
                                   : static_cast<T_WezwanieBazowe*>(new TWezwanieDoZaplaty());
        w->SetNumer(numer);
        w->SetGUID_Faktury(guid);
        w->SetData(Date() - 2);
        w->SetKwotaOdsetek(KwotaS(odsetki));
        w->SetKosztyWezwania(KwotaS("40"));
        BazaWezwan()->AddItem(w);
    };
    // Belongs by GUID alone; its number says nothing of the invoice.
    wezwanie(false, QStringLiteral("W/1"), f->sGUID(), "2.50");
    // Has no GUID, so the number built from the invoice's number is what ties it.
    wezwanie(true, QStringLiteral("Nota/FV 5/2026"), QString(), "3");
    // The number fits but the GUID names the other invoice, and the GUID wins.
    wezwanie(false, QStringLiteral("Wezw/FV 5/2026"), inna->sGUID(), "1");   // another invoice's
    wezwanie(false, QStringLiteral("W/9"), QString(), "1");                   // no invoice at all

    TeFaktura_Wplaty okno;
    okno.Ustaw(f);
    okno.show();
    QApplication::processEvents();
    QStringList klepsydra;
    // The previous hook is put back after the switch, since the new one refers to a list that
    // lives only in this case.
    const auto dawna = AppHooks.Hourglass;
    AppHooks.Hourglass = [&klepsydra](bool on) { klepsydra << (on ? QStringLiteral("on") : QStringLiteral("off")); };
    // The page fills when it is switched to, so the grid is looked at only after this line. The
    // hook is in place just for this step, which keeps the opening of the window out of the
    // record.
    okno.pc->setCurrentWidget(okno.tsWindykacja);
    AppHooks.Hourglass = dawna;
    EXPECT_TRUE(klepsydra.contains(QStringLiteral("on")));
    ASSERT_NE(okno.sgWezwania, nullptr);
    const QStringList h = okno.sgWezwania->ColumnHeaders();
    EXPECT_EQ(h, (QStringList{QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"), QStringLiteral("tytułem"),
                              QStringLiteral("kwota"), QStringLiteral("odsetki"), QStringLiteral("koszty"), QStringLiteral("razem")}));
    // A QMap keeps its keys sorted, so the comparison below does not depend on the order of the
    // rows. Columns are found by header text, not by a fixed position.
    QMap<QString, QString> odsetki;
    for (int r = okno.sgWezwania->FirstDataRow(); r <= okno.sgWezwania->LastDataRow(); ++r)
        odsetki[okno.sgWezwania->GetCellText(int(h.indexOf(QStringLiteral("numer"))), r, true)] =
            okno.sgWezwania->GetCellText(int(h.indexOf(QStringLiteral("odsetki"))), r, true);
    EXPECT_EQ(odsetki.keys(), (QStringList{QStringLiteral("Nota/FV 5/2026"), QStringLiteral("W/1")}));
    // Anchored at the start so that 12,50 would not pass, and open to either decimal sign.
    EXPECT_TRUE(odsetki.value(QStringLiteral("W/1")).contains(QRegularExpression(QStringLiteral("^2[,.]50"))))
        << odsetki.value(QStringLiteral("W/1")).toStdString();
}

} // namespace
