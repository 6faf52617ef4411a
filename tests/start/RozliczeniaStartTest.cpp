// Receivables as the program runs them, offscreen through its own start on a fresh identity: an
// overdue invoice in "Faktury nierozliczone" gets a payment and a card payment through their
// windows and moves to the paid-late tab; "Rozliczenia" groups it with its client, the dossier
// shows the running balance, and "Wezwanie do zapłaty" is added from the dossier.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "store/ui/Wox_dmTabele.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxWplaty.h"
#include "documents/ui/TeWplata.h"
#include "finance/ui/TeKarta.h"
#include "finance/ui/TeWezwanie.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxWezwania.h"
#include "documents/woxZamowienia.h"
#include "ksef/model/ksefZamowienia.h"
#include "sales/ui/TeZamowienia.h"
#include "sales/ui/TeZamowienieKSEF.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/ui/TeFaktury_Nierozliczone.h"
#include "sales/ui/TeFaktura_Wplaty.h"
#include "sales/ui/TeRozliczenia.h"
#include "sales/woxRozliczenia.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "core/woxStrings.h"
#include "ui/woxClickableLabel.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the step for the next modal window of the class once it shows.
class OknoModalne {
public:
    // The timer runs from construction and ticks in whatever event loop is turning, a modal
    // window's own loop included. So the object must exist before the handler that opens the
    // window is called; that call does not return until the window closes.
    explicit OknoModalne(const char* klasa, std::function<void(QWidget*)> krok) : klasa_(klasa), krok_(std::move(krok))
    {
        timer_.setInterval(5);
        // The connection has no context object, so it lasts as long as timer_, which is a member
        // and cannot outlive the captured this.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Only the topmost modal window is looked at. A window of another class is left alone
            // and the polling goes on, so an unexpected message box over the awaited window keeps
            // the step from running.
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || zrobione_ || !w->inherits(klasa_))
                return;
            // Set before the step is queued: the step may open a nested loop in which the timer
            // still ticks, and a later tick must not queue it again.
            zrobione_ = true;
            // The step runs on a later loop turn, outside the timer's slot. With w as the context
            // it is dropped if the window is destroyed first.
            QTimer::singleShot(0, w, [this, w] { krok_(w); });
        });
        timer_.start();
    }
    // True once the window was found and its step queued; it does not tell that the step finished.
    bool Zrobione() const { return zrobione_; }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* klasa_;
    std::function<void(QWidget*)> krok_;
    bool zrobione_ = false;
    // Declared last and so destroyed first: no tick can reach krok_ after it is gone.
    QTimer timer_;
};

class RozliczeniaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    RozliczeniaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Rozliczen"), QStringLiteral("Rozliczenia sp. z o.o.")) {}
    // The same answer whatever the text, so the tests here do not depend on the wording of a
    // question.
    bool odpowiedz(const QString&) override { return true; }
};

// One story in which each part needs the one before: two invoices of 100 and 50, the first paid
// with 60 and then 40, the settlements counted from that, and a demand for the second. The amounts
// and day offsets are tied together; changing one moves the expected balances and the order of the
// dossier.
TEST_F(RozliczeniaPoStarcie, UnpaidInvoiceIsPaidThenSettledWithItsClientAndDemanded)
{
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    ASSERT_NE(faktury, nullptr);
    auto* f = new TFaktura();
    auto* t = new TTowar(0, f);
    t->SetNazwa(QStringLiteral("Serwis"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(100));
    // A zero VAT rate keeps net and gross equal, so 1 x 100 is exactly the 100 owed that is
    // asserted below.
    t->SetStawkaVAT(Currency());
    f->DodajPozycje(t);
    f->SetNumer(QStringLiteral("FV/5/2026"));
    // Issued 20 days ago and due 6 days ago: overdue today, and inside the 60-day period set on
    // the lists later.
    f->SetDataWystawienia(Date() - 20);
    f->SetTerminPlatnosci(Date() - 6);
    f->SetFormaPlatnosci(QStringLiteral("przelew"));
    TDane klient;
    klient.SetFirma(QStringLiteral("Klient Zwlekający sp. z o.o."));
    klient.SetNIP(QStringLiteral("526-104-08-28"));
    f->SetOdbiorca(&klient);
    faktury->AddItem(f);
    ASSERT_EQ(f->DoZaplaty(), Currency::fromInt(100));
    // a second invoice of the client, the one still owed at the end
    auto* f2 = new TFaktura();
    auto* t2 = new TTowar(0, f2);
    t2->SetNazwa(QStringLiteral("Naprawa"));
    t2->SetIlosc(Currency::fromInt(1));
    t2->SetCena(Currency::fromInt(50));
    t2->SetStawkaVAT(Currency());
    f2->DodajPozycje(t2);
    f2->SetNumer(QStringLiteral("FV/6/2026"));
    f2->SetDataWystawienia(Date() - 20);
    // Two days later than the due date of f, which puts f2 second in the dossier.
    f2->SetTerminPlatnosci(Date() - 4);
    f2->SetFormaPlatnosci(QStringLiteral("przelew"));
    // The same ten digits as above without the hyphens; the settlements must still put both
    // invoices under one client.
    klient.SetNIP(QStringLiteral("5261040828"));
    f2->SetOdbiorca(&klient);
    faktury->AddItem(f2);

    // The cast gives null for a tab of another class too, so the assertion below covers both a tab
    // that did not open and a wrong one.
    auto* lista = dynamic_cast<TeFaktury_Nierozliczone*>(
        okno->OtworzZakladke(QStringLiteral("TeFaktury_Nierozliczone"), QStringLiteral("Faktury nierozliczone"), 0));
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents();
    lista->belka->UstawOkres(Date() - 60, Date());
    lista->Wypelnij();
    // An object that is not listed gets a row below FixedRows(), so comparing with that number is
    // the test for "listed" throughout these tests.
    int wiersz = lista->nieoplacone->RowOfObject(f);
    ASSERT_GE(wiersz, lista->nieoplacone->FixedRows()) << komunikaty().toStdString();
    lista->nieoplacone->SelectObject(f);

    // 60 zł by transfer, the rest by card
    {
        // Hides the fixture's okno inside this block. The amount and date are set on the object
        // that Kopia() returns, and the OK button then ends the window.
        OknoModalne okno("TeWplata", [](QWidget* w) {
            auto* o = qobject_cast<TeWplata*>(w);
            o->Kopia()->SetKwota(Currency::fromInt(60));
            o->Kopia()->SetData(Date() - 2);
            o->bOK->click();
        });
        RunHandler([lista] { lista->bWplata2Click(); });
        EXPECT_TRUE(okno.Zrobione());
    }
    // 100 - 60 = 40 still owed.
    EXPECT_EQ(f->DoZaplaty(), Currency::fromInt(40)) << komunikaty().toStdString();
    // The card handler takes no invoice as an argument either, so the row is selected again
    // instead of trusting the selection to survive the payment.
    lista->nieoplacone->SelectObject(f);
    {
        // No amount is entered here: the zero balance expected afterwards shows that the window
        // itself proposed the remaining 40.
        OknoModalne okno("TeKarta", [](QWidget* w) { qobject_cast<TeKarta*>(w)->bGotoweClick(); });
        RunHandler([lista] { lista->bKarta2Click(); });
        EXPECT_TRUE(okno.Zrobione());
    }
    EXPECT_TRUE(f->DoZaplaty().isZero()) << komunikaty().toStdString();
    EXPECT_LT(lista->nieoplacone->RowOfObject(f), lista->nieoplacone->FixedRows()) << "no longer unsettled";
    // On this tab f2, unpaid and 4 days late, must still be present; without that check an empty
    // list would pass as well.
    lista->tsJakie->setCurrentIndex(1);
    EXPECT_LT(lista->nieoplacone->RowOfObject(f), lista->nieoplacone->FixedRows()) << "no longer overdue";
    EXPECT_GE(lista->nieoplacone->RowOfObject(f2), lista->nieoplacone->FixedRows());

    // the settlements: one client for both spellings of its NIP, the paid invoice among the settled
    auto* rozl = dynamic_cast<TeRozliczenia*>(okno->OtworzZakladke(QStringLiteral("TeRozliczenia"), QStringLiteral("Rozliczenia"), 0));
    ASSERT_NE(rozl, nullptr);
    QCoreApplication::processEvents();
    // The main bar may be absent; when present, its period has to reach back past the issue dates
    // 20 days ago.
    if (GlownaBelka)
        GlownaBelka->UstawOkres(Date() - 60, Date());
    // This tab counts only the settled invoices of a client, hence 1, while tab 4 below counts
    // both.
    rozl->tsJakie->setCurrentIndex(2);
    rozl->Refill();
    ASSERT_EQ(rozl->Wiersze().Count(), 1);
    EXPECT_EQ(static_cast<TRozliczenie*>(rozl->Wiersze().GetItem(0))->IleFaktur(), 1) << "only the paid one is settled";
    rozl->tsJakie->setCurrentIndex(4);
    rozl->Refill();
    ASSERT_EQ(rozl->Wiersze().Count(), 1);
    // Taken again after the refill, not kept from the previous tab, since the rows may have been
    // rebuilt.
    auto* r = static_cast<TRozliczenie*>(rozl->Wiersze().GetItem(0));
    EXPECT_EQ(r->IleFaktur(), 2);
    EXPECT_EQ(r->Obroty(), Currency::fromInt(150));
    // 150 invoiced less 60 and 40 paid leaves 50, which is the whole of f2.
    EXPECT_EQ(r->Zaleglosci(), Currency::fromInt(50));
    // Selecting from code is followed by an explicit call of the click handler, after which the
    // dossier grid is expected to be filled.
    rozl->sg->SelectObject(r);
    rozl->sgClick();
    // FV/5 due -6, FV/6 due -4, the transfer at -2, the card today: 100, 150, 90, 50
    ASSERT_EQ(r->IleDossier(), 4);
    EXPECT_EQ(r->Dossier()->GetItem(0), f);
    EXPECT_EQ(r->Dossier()->GetItem(1), f2);
    QList<Currency> salda;
    // SaldoPo gives the balance after the given entry: invoices raise it, 100 + 50 = 150, and
    // payments lower it, 150 - 60 = 90 and 90 - 40 = 50.
    for (int i = 0; i < 4; ++i)
        salda << r->SaldoPo(r->Dossier()->GetItem(i));
    EXPECT_EQ(salda, (QList<Currency>{Currency::fromInt(100), Currency::fromInt(150), Currency::fromInt(90), Currency::fromInt(50)}));
    EXPECT_GE(rozl->sgDossier->DataRowCount(), 4);

    // a demand for the unpaid invoice from the dossier
    rozl->sgDossier->SelectObject(f2);
    {
        OknoModalne okno("TeWezwanie", [](QWidget* w) { qobject_cast<TeWezwanie*>(w)->bGotowe->click(); });
        RunHandler([rozl] { rozl->bWezwanieClick(); });
        EXPECT_TRUE(okno.Zrobione());
    }
    auto* w = dynamic_cast<TWezwanieDoZaplaty*>(OstatnieWezwanieFaktury(*f2, false));
    ASSERT_NE(w, nullptr) << komunikaty().toStdString();
    // The handler refills the window, so the client's row is read anew; r from before the demand
    // is not used past this point.
    ASSERT_EQ(rozl->Wiersze().Count(), 1);
    EXPECT_EQ(static_cast<TRozliczenie*>(rozl->Wiersze().GetItem(0))->IleWezwan(), 1) << "the window refilled with the demand";
}

// "Rozlicz wpłatę" of the unsettled list opens the invoice's payments window: a card payment
// has its own row there, its cells under their headers, next to a transfer.
TEST_F(RozliczeniaPoStarcie, PaymentsWindowListsACardPaymentWithItsCells)
{
    auto* f = new TFaktura();
    auto* t = new TTowar(0, f);
    t->SetNazwa(QStringLiteral("Serwis"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(200));
    t->SetStawkaVAT(Currency());
    f->DodajPozycje(t);
    f->SetNumer(QStringLiteral("FV/8/2026"));
    f->SetDataWystawienia(Date() - 20);
    // The due date lies between the two payments: the transfer 10 days ago is in time, the card
    // payment 2 days ago is 4 days late.
    f->SetTerminPlatnosci(Date() - 6);
    f->SetFormaPlatnosci(QStringLiteral("przelew"));
    f->Nabywca()->SetFirma(QStringLiteral("Klient Kartowy sp. z o.o."));
    BazaX1WgNumeru(BazaFakturNumer)->AddItem(f);
    TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, f);
    w->SetKwota(Currency::fromInt(150));
    w->SetData(Date() - 10);
    BazaRozliczen()->AddItem(w);
    // The document is the second argument here but the third in TWplata::CreateDoDokumentu above;
    // the other place takes null in both.
    auto* k = TPlatnoscKarta::CreateDlaDokumentu(0, f, nullptr);
    k->SetKwotaOperacji(Currency::fromInt(30));
    k->SetDataOperacji(Date() - 2);
    k->SetNumer(QStringLiteral("T-771"));
    k->SetOpis(QStringLiteral("Terminal sklepu"));
    k->SetBrand(QStringLiteral("VISA"));
    BazaPlatnosciElektronicznych()->AddItem(k);

    auto* lista = dynamic_cast<TeFaktury_Nierozliczone*>(
        okno->OtworzZakladke(QStringLiteral("TeFaktury_Nierozliczone"), QStringLiteral("Faktury nierozliczone"), 0));
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents();
    lista->belka->UstawOkres(Date() - 60, Date());
    lista->Wypelnij();
    lista->nieoplacone->SelectObject(f);
    ASSERT_EQ(lista->nieoplacone->CurrentObject(), f) << komunikaty().toStdString();

    QMap<QString, QString> karta;
    // Starts at a value that fails the check below, so a step that never ran cannot pass.
    int wierszy = 0;
    {
        // The cells are copied into locals while the window is open and compared after it has
        // closed. They are keyed by header, so moving a column does not break the test.
        OknoModalne o("TeFaktura_Wplaty", [&](QWidget* okienko) {
            auto* wp = qobject_cast<TeFaktura_Wplaty*>(okienko);
            TwoxGrid* sg = wp->sg;
            wierszy = sg->DataRowCount();
            for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
                if (ObiektWiersza(sg, r) == k)
                    for (int c = 0; c < sg->ColCount(); ++c)
                        karta[sg->GetColumnHeader(c).trimmed()] = sg->GetCellText(c, r, true);
            // Closes the window without accepting it, which lets the handler that opened it
            // return.
            wp->reject();
        });
        RunHandler([lista] { lista->bRozliczenieZaplatyClick(); });
        EXPECT_TRUE(o.Zrobione());
    }
    EXPECT_EQ(wierszy, 2);
    // The share is 30 of 200, or 15 percent, and the delay is 6 - 2 = 4 days. The amount is given
    // only up to the comma, as the comparison is by the beginning of the cell.
    const QMap<QString, QString> oczekiwane{
        {QStringLiteral("data"), DateTextNZ(Date() - 2)},
        {QStringLiteral("numer"), QStringLiteral("T-771")},
        {QStringLiteral("tytułem"), QStringLiteral("Terminal sklepu")},
        {QStringLiteral("kwota"), QStringLiteral("30,")},
        {QStringLiteral("forma"), k->Typ()},
        {QStringLiteral("%"), QStringLiteral("15")},
        {QStringLiteral("po terminie"), QStringLiteral("4")},
    };
    // A missing column yields an empty text, which fails against a non-empty expected beginning.
    for (auto it = oczekiwane.cbegin(); it != oczekiwane.cend(); ++it)
        EXPECT_TRUE(karta.value(it.key()).startsWith(it.value()))
            << it.key().toStdString() << ": " << karta.value(it.key()).toStdString() << " / " << it.value().toStdString();
}

// A classic order becomes a KSeF order from the orders list: the KSeF order is stored and listed
// beside the classic one with its own values, colours and tab.
TEST_F(RozliczeniaPoStarcie, ClassicOrderBecomesAKsefOrderListedInOrders)
{
    // Amounts in grosze, turned into the type's integer units without floating point: cena(1230)
    // is 12.30. The widening comes before the multiplication so that it is done in 64 bits.
    auto cena = [](int grosze) { return Currency::fromUnits(int64_t(grosze) * (Currency::Scale / 100)); };
    auto* z = new TZamowienie();
    // The item's price of 12.30 is thus gross, and the VAT is taken out of it, not added.
    z->SetWgCenBrutto(true);
    z->SetDataWystawienia(Date());
    z->SetDataSprzedazy(Date() + 10);
    z->SetNumer(QStringLiteral("ZAM/1/2026"));
    z->Nabywca()->SetFirma(QStringLiteral("Gęśla Jaźń s.c."));
    z->Nabywca()->SetAdres(QStringLiteral("ul. Długa 5"));
    z->Nabywca()->SetKod(QStringLiteral("80-831"));
    z->Nabywca()->SetMiasto(QStringLiteral("Gdańsk"));
    z->Nabywca()->SetNIP(QStringLiteral("7251801126"));
    auto* t = new TTowar(0, z);
    t->SetNazwa(QStringLiteral("Półka dębowa"));
    t->Setjm(QStringLiteral("szt"));
    t->SetIlosc(Currency::fromInt(2));
    t->SetCena(cena(1230));
    t->SetStawkaVAT(Currency::fromInt(23));
    z->DodajPozycje(t);
    BazaZamowien()->WczytajJesliTrzeba();
    BazaZamowien()->AddItem(z);
    TBazaX1* ksef = BazaZamowienKSEF();
    // Called before the count is taken, so that records read later cannot pass for the newly added
    // order.
    ksef->WczytajJesliTrzeba();
    const int przed = ksef->Count();

    auto* lista = dynamic_cast<TeZamowienia*>(okno->OtworzZakladke(QStringLiteral("TeZamowienia"), QStringLiteral("Zamówienia"), 0));
    ASSERT_NE(lista, nullptr);
    QCoreApplication::processEvents();
    // Checked on its own because the handler is called directly below, and a disabled button would
    // not stop that call.
    EXPECT_TRUE(lista->bZamowienieKSEF->isEnabled());
    lista->Refill();
    ASSERT_GE(lista->sg->RowOfObject(z), lista->sg->FixedRows()) << komunikaty().toStdString();
    lista->sg->SelectObject(z);
    {
        OknoModalne edytor("TeZamowienieKSEF", [](QWidget* w) {
            auto* e = qobject_cast<TeZamowienieKSEF*>(w);
            // Typed into the edit field, so finding the number in the stored order also proves
            // that the editor passes its fields on.
            e->eNumerZamowienia->setText(QStringLiteral("KSeF/Zam/7"));
            e->bGotowe->click();
        });
        RunHandler([lista] { lista->ZamowienieKSEFNaBazieClick(); });
        EXPECT_TRUE(edytor.Zrobione());
    }
    ASSERT_EQ(ksef->Count(), przed + 1) << komunikaty().toStdString();
    // Relies on the store appending: the order just added is the last one.
    auto* k = dynamic_cast<TZamowienieKSEF*>(ksef->GetItem(ksef->Count() - 1));
    ASSERT_NE(k, nullptr);
    // 2 x 12.30 = 24.60 gross; at 23 percent the VAT in it is 24.60 x 23 / 123 = 4.60, leaving
    // 20.00 net.
    EXPECT_EQ(k->SumaBrutto(), cena(2460));
    EXPECT_EQ(k->SumaVAT(), cena(460));
    EXPECT_EQ(k->SumaNetto(), cena(2000));
    EXPECT_EQ(k->WartoscZamowienia(), cena(2460));
    EXPECT_EQ(k->GUID_klasycznego(), z->sGUID());
    EXPECT_EQ(k->Numer(), QStringLiteral("KSeF/Zam/7"));

    // listed beside the classic order, with its own values
    const int r = lista->sg->RowOfObject(k);
    ASSERT_GE(r, lista->sg->FixedRows()) << "the list refilled with the KSeF order";
    EXPECT_GE(lista->sg->RowOfObject(z), lista->sg->FixedRows());
    EXPECT_EQ(lista->sg->GetCellText(TeZamowienia::kzNumer, r, true), k->Numer());
    EXPECT_TRUE(lista->sg->GetCellText(TeZamowienia::kzBrutto, r, true).contains(QStringLiteral("24"))) << lista->sg->GetCellText(TeZamowienia::kzBrutto, r, true).toStdString();
    EXPECT_EQ(lista->sg->GetCellText(TeZamowienia::kzKlient, r, true), QStringLiteral("Gęśla Jaźń s.c."));
    EXPECT_EQ(lista->sg->GetCellText(TeZamowienia::kzWal, r, true), k->WalutaISO());
    EXPECT_EQ(lista->sg->GetCellText(TeZamowienia::kzStatus, r, true), QStringLiteral("do realizacji"));

    // the classic order's actions on the KSeF order's row end without a word
    lista->sg->SelectObject(k);
    ASSERT_EQ(lista->sg->CurrentObject(), k);
    for (void (TeZamowienia::*akcja)() : {&TeZamowienia::bFakturaZaliczkowaClick, &TeZamowienia::bFakturaClick, &TeZamowienia::ProFormaClick}) {
        // Both records of messages are emptied in each round, so a message from an earlier step is
        // not blamed on this action.
        pudelka.clear();
        ScriptedMessages::instance().clear();
        // Called without RunHandler, so that the EAbort reaches this check.
        EXPECT_THROW((lista->*akcja)(), EAbort);
        EXPECT_TRUE(pudelka.isEmpty() && ScriptedMessages::instance().shown.isEmpty()) << komunikaty().toStdString();
    }

    // the colours: gross prices in bold, the pending status marked, the due date past marked amber
    k->SetTerminRealizacji(Date() - 1);
    QColor tlo;
    QFont czcionka;
    ListaZamowienKSEFHooks.Kolor(*k, TeZamowienia::kzBrutto, tlo, czcionka);
    EXPECT_EQ(czcionka.bold(), k->CenyBrutto());
    ListaZamowienKSEFHooks.Kolor(*k, TeZamowienia::kzTermin, tlo, czcionka);
    EXPECT_EQ(tlo, QColor(255, 214, 74));
    // Reset so that the amber left by the previous cell cannot be taken for the status colour.
    tlo = QColor();
    ListaZamowienKSEFHooks.Kolor(*k, TeZamowienia::kzStatus, tlo, czcionka);
    EXPECT_EQ(tlo, QColor(185, 208, 91));

    // the tabs: pending until carried out, then under "zrealizowane"
    lista->tsJakie->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_LT(lista->sg->RowOfObject(k), lista->sg->FixedRows());
    // Changed on the object itself, past the window, so the list needs the explicit refill that
    // follows.
    k->SetZrealizowano(true);
    lista->Refill();
    EXPECT_GE(lista->sg->RowOfObject(k), lista->sg->FixedRows());
    lista->tsJakie->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_LT(lista->sg->RowOfObject(k), lista->sg->FixedRows());
}

// A card payment of a supplier's invoice: "Przypisz fakturę zakupu" offers the purchases and costs,
// links the one chosen and hides both links; a cancelled pick links nothing.
TEST_F(RozliczeniaPoStarcie, CardPaymentIsLinkedToAPurchaseInvoice)
{
    auto* z = new TFaZakupowa();
    z->SetNumer(QStringLiteral("Z/4/2026"));
    z->SetNrObcegoDokumentu(QStringLiteral("FH 12/2026"));
    z->SetDataWystawienia(Date() - 3);
    z->SetDataWplywu(Date() - 3);
    z->Nabywca()->SetFirma(QStringLiteral("Hurtownia Żak sp. z o.o."));
    auto* t = new TTowar(0, z);
    t->SetNazwa(QStringLiteral("Papier A4"));
    t->SetIlosc(Currency::fromInt(1));
    t->SetCena(Currency::fromInt(80));
    t->SetStawkaVAT(Currency());
    z->DodajPozycje(t);
    BazaZakupow()->AddItem(z);

    // Keeps the global hook as it was and puts it back on leaving the test, also when an assertion
    // returns early. The hook set below refers to locals of this test and must not outlive them.
    struct PrzywrocWybor {
        TPickHook dawny = PickHook;
        ~PrzywrocWybor() { PickHook = dawny; }
    } przywroc;
    QString tytul;
    bool wybierz = false;
    // wybierz is captured by reference: the same hook cancels the first pick and, once the flag is
    // set, takes the first offered line. An empty list always counts as cancelled, so index 0 is
    // never chosen from nothing.
    PickHook = [&](const QStringList& linie, int, const QString& caption, const QString&) {
        tytul = caption;
        TPickResult r;
        r.Chosen = wybierz && !linie.isEmpty();
        r.Index = 0;
        return r;
    };
    // Declared before the window that holds its address, and so destroyed after it.
    TPlatnoscKarta p;
    TeKarta okno;
    okno.Ustaw(&p);
    // The window is never shown, so its show handler is called by hand. For the same reason the
    // links are tested with isHidden(): isVisible() would be false for both regardless of their
    // state.
    okno.FormShow();
    ASSERT_NE(okno.lbZakup, nullptr);
    EXPECT_FALSE(okno.lbZakup->isHidden());
    EXPECT_THROW(okno.PrzypiszZakupClick(), EAbort) << "a cancelled pick stops silently";
    EXPECT_EQ(tytul, QStringLiteral("Wybierz fakturę zakupową"));
    EXPECT_TRUE(p.GUID_Faktury().isEmpty());
    wybierz = true;
    okno.PrzypiszZakupClick();
    EXPECT_EQ(p.GUID_Faktury(), z->sGUID()) << komunikaty().toStdString();
    EXPECT_EQ(p.Dokument(), z);
    // One item at 80 with zero VAT and nothing paid yet, so the whole 80 is taken over.
    EXPECT_EQ(p.KwotaOperacji(), Currency::fromInt(80)) << "the amount left to pay is taken";
    EXPECT_TRUE(okno.lbZakup->isHidden());
    EXPECT_TRUE(okno.lbSprzedaz->isHidden());
}

} // namespace
