// The payment and receivable windows: what they show for new, pending and stored items, the
// cash receipt of a new payment, and that nothing reaches the item unless "Gotowe" is pressed.
#include "DokumentyFixture.h"

#include "documents/ui/TeNaleznosc.h"
#include "documents/ui/TeWplata.h"
#include "documents/woxWplaty.h"
#include "store/woxBazaX1.h"
#include "ui/woxCheckBox.h"
#include "ui/woxEdit.h"
#include "ui/woxMemo.h"
#include "ui/woxPanel.h"
#include "ui/woxPropGrid.h"

namespace {

// Fixture for the payment and receivable windows, adding a stored invoice to settle and lookups of
// grid rows by label. A test passes an item to Ustaw, shows the window, edits through rows and
// controls, then calls reject or bOKClick and looks at the item.
class OknaRozliczenTest : public DokumentyTest {
protected:
    void TearDown() override
    {
        // The hook is global and a test's lambda in it captures locals by reference, so it must
        // not survive the test, however the test ends.
        RozliczeniaHooks.WystawKP = nullptr;
        DokumentyTest::TearDown();
    }
    // A stored invoice of 1230,00 gross.
    TFaktura* fakturaWBazie()
    {
        auto f = nowy();
        f->SetNumer(QStringLiteral("FV 7/2026"));
        f->SetDataWystawienia(EncodeDateTime(2026, 6, 1));
        f->SetTerminPlatnosci(EncodeDateTime(2026, 6, 8));
        // One piece at 1000 net; the 1230,00 gross comes from 23% VAT.
        linia(*f, "1", "1000");
        // Payments refer to their invoice by GUID, so it is made sure of before the invoice is
        // stored and any payment is created for it.
        f->EnsureGUID();
        // The store takes over the invoice, and the pointer returned to the tests is only for use,
        // not for deleting.
        TFaktura* d = f.release();
        BazaFaktur()->AddItem(d);
        // the test identity has no SQL database, which the store says once
        ScriptedMessages::instance().clear();
        return d;
    }
    // Gives the first row with this label, or null. Rows depend on the item shown, so a test has
    // to expect null where a row may be left out.
    static TPS* wiersz(TwoxPropGrid* g, const QString& podpis)
    {
        for (int i = 0; i < g->Count(); ++i)
            if (g->GetPS(i)->DisplayName() == podpis)
                return g->GetPS(i);
        return nullptr;
    }
    // All labels in grid order, for checks that a row is or is not offered.
    static QStringList podpisy(TwoxPropGrid* g)
    {
        QStringList l;
        for (int i = 0; i < g->Count(); ++i)
            l << g->GetPS(i)->DisplayName();
        return l;
    }
};

// Closing the window without "Gotowe" leaves the payment as it was, grid edits included.
TEST_F(OknaRozliczenTest, WplataZmieniaSieTylkoPoGotowe)
{
    TFaktura* f = fakturaWBazie();
    // The payment stays with the test and is not put in any store, so it counts as new in both
    // windows below.
    std::unique_ptr<TWplata> w(TWplata::CreateDoDokumentu(0, nullptr, f));
    w->SetKwota(Kw("500"));
    w->SetUwagi(QStringLiteral("przed"));
    {
        TeWplata okno;
        okno.Ustaw(w.get());
        okno.show();
        TPS* kwota = wiersz(okno.szczegoly, QStringLiteral("Kwota"));
        ASSERT_NE(kwota, nullptr);
        // Written through the row, the way a grid edit arrives, and not through the payment.
        kwota->WriteValue(QVariant::fromValue(Kw("730")));
        wiersz(okno.szczegoly, QStringLiteral("Tytułem"))->WriteValue(QStringLiteral("inny tytuł"));
        okno.mUwagi->setPlainText(QStringLiteral("po"));
        // Leaves without accepting. The block then destroys this window before a second one is
        // opened on the same payment.
        okno.reject();
    }
    EXPECT_EQ(w->Kwota(), Kw("500"));
    EXPECT_EQ(w->Uwagi(), QStringLiteral("przed"));
    // The test never set a title, so it checks only that the rejected text did not get through.
    EXPECT_NE(w->Tytulem(), QStringLiteral("inny tytuł"));

    TeWplata okno;
    okno.Ustaw(w.get());
    okno.show();
    // The same amount and remarks as before, this time accepted, so the button alone makes the
    // difference.
    wiersz(okno.szczegoly, QStringLiteral("Kwota"))->WriteValue(QVariant::fromValue(Kw("730")));
    okno.mUwagi->setPlainText(QStringLiteral("po"));
    okno.bOKClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(w->Kwota(), Kw("730"));
    EXPECT_EQ(w->Uwagi(), QStringLiteral("po"));
    // The accept must write the edited fields without losing the payment's link to its invoice.
    EXPECT_EQ(w->GUID_Faktury(), f->sGUID());
}

// Four payments that differ in where they belong: new for an invoice, new for nothing, stored, and
// waiting in a document's list. The place decides about the receipt box and the invoice rows
// separately, as the last case shows.
TEST_F(OknaRozliczenTest, WierszeIWystawKPWedlugMiejscaWplaty)
{
    TFaktura* f = fakturaWBazie();
    const QString procent = QStringLiteral("- procent faktury");
    const QString dni = QStringLiteral("Dni po terminie");

    // new and bound to a document: the receipt is offered and the invoice rows are shown
    std::unique_ptr<TWplata> nowa(TWplata::CreateDoDokumentu(0, nullptr, f));
    TeWplata o1;
    o1.Ustaw(nowa.get());
    o1.show();
    // isVisibleTo asks whether the box would be seen if the window were, so the answer does not
    // depend on the window's own state on the screen.
    EXPECT_TRUE(o1.cbWystawKP->isVisibleTo(&o1));
    EXPECT_TRUE(podpisy(o1.szczegoly).contains(procent));
    EXPECT_TRUE(podpisy(o1.szczegoly).contains(dni));
    // The receipt's row belongs to payments already linked with one, and this payment has none
    // yet.
    EXPECT_FALSE(podpisy(o1.szczegoly).contains(QStringLiteral("KP")));
    EXPECT_EQ(wiersz(o1.szczegoly, QStringLiteral("- faktura"))->GetValueText(), QStringLiteral("FV 7/2026"));
    EXPECT_FALSE(o1.pTransakcja->isEnabled()) << "no bank account record";

    // new and bound to nothing: no receipt
    TWplata wolna(0, nullptr);
    TeWplata o2;
    o2.Ustaw(&wolna);
    o2.show();
    EXPECT_FALSE(o2.cbWystawKP->isVisibleTo(&o2));

    // stored in the settlements store: no receipt and no invoice rows
    TWplata* zapisana = TWplata::CreateDoDokumentu(0, nullptr, f);
    // The store takes the payment over; this is the only difference from the first case, which was
    // created with the same arguments.
    BazaRozliczen()->AddItem(zapisana);
    TeWplata o3;
    o3.Ustaw(zapisana);
    o3.show();
    EXPECT_FALSE(o3.cbWystawKP->isVisibleTo(&o3));
    EXPECT_FALSE(podpisy(o3.szczegoly).contains(procent));
    EXPECT_FALSE(podpisy(o3.szczegoly).contains(dni));

    // pending in the document's own list: the invoice rows, no receipt
    auto d = nowy();
    TWplata* oczekujaca = TWplata::CreateDoDokumentu(0, nullptr, d.get());
    // The document itself is in no store, so the payment waits with it. The document is declared
    // before the window and outlives it.
    d->ListaWplat(true)->AddItem(oczekujaca);
    TeWplata o4;
    o4.Ustaw(oczekujaca);
    o4.show();
    EXPECT_FALSE(o4.cbWystawKP->isVisibleTo(&o4));
    EXPECT_TRUE(podpisy(o4.szczegoly).contains(procent));
}

TEST_F(OknaRozliczenTest, KPDoNowejWplatyWiazeSieTylkoPoAkceptacji)
{
    TFaktura* f = fakturaWBazie();
    std::unique_ptr<TWplata> w(TWplata::CreateDoDokumentu(0, nullptr, f));
    w->SetKwota(Kw("100"));
    // Still empty at this point, which is how the hook reports a receipt that was not accepted.
    // The hook reads it by reference, so filling it later changes the answer for the second
    // window.
    QString guidKP;
    Currency kwotaKP;
    RozliczeniaHooks.WystawKP = [&](TWplata& wplata, QString& guid, QString& numer) {
        // Copied at the moment of the call, which shows what the payment held when the receipt was
        // asked for.
        kwotaKP = wplata.Kwota();
        guid = guidKP;
        numer = QStringLiteral("KP 3/2026");
    };

    // the receipt is not accepted: the payment keeps no link
    TeWplata o1;
    o1.Ustaw(w.get());
    o1.show();
    o1.cbWystawKP->SetChecked(true);
    o1.bOKClick();
    EXPECT_EQ(kwotaKP, Kw("100")) << "the receipt takes the payment's amount";
    // The hook gave a number this time too, so the empty GUID alone decides that no link is made
    // and no message shown.
    EXPECT_EQ(w->GUID_KP(), QString());
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());

    guidKP = QStringLiteral("{0A1B2C3D-0000-4000-8000-00000000000A}");
    TeWplata o2;
    o2.Ustaw(w.get());
    o2.show();
    // Changed in the same window that issues the receipt: the hook must see 120 and not the former
    // 100, so the edits have to reach the payment before the hook is called.
    wiersz(o2.szczegoly, QStringLiteral("Kwota"))->WriteValue(QVariant::fromValue(Kw("120")));
    o2.cbWystawKP->SetChecked(true);
    o2.bOKClick();
    EXPECT_EQ(kwotaKP, Kw("120"));
    EXPECT_EQ(w->GUID_KP(), guidKP);
    // Asserted before the first message is read. One message in all also confirms that the refused
    // receipt above said nothing.
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown[0].text,
              QStringLiteral("Wystawiłem nowe KP. \r\nNumer: KP 3/2026 \r\nZnajdziesz je w module Kasa."));

    // a later editing shows the receipt's row
    TeWplata o3;
    o3.Ustaw(w.get());
    o3.show();
    EXPECT_TRUE(podpisy(o3.szczegoly).contains(QStringLiteral("KP")));
}

TEST_F(OknaRozliczenTest, NaleznoscZmieniaSieTylkoPoGotowe)
{
    std::unique_ptr<TNaleznosc> n(TNaleznosc::CreateZDanymi(0, nullptr, false, QStringLiteral("Czynsz"), QStringLiteral("N/1"),
                                                           Kw("250"), EncodeDateTime(2026, 6, 1), EncodeDateTime(2026, 6, 10)));
    {
        TeNaleznosc okno;
        okno.Ustaw(n.get());
        okno.show();
        EXPECT_EQ(okno.eTytulem->text(), QStringLiteral("Czynsz"));
        EXPECT_EQ(okno.eKwota->GetValue(), Kw("250"));
        // The paid flag is edited in the grid and the title in an edit box, so the reject has to
        // hold for both ways of editing.
        wiersz(okno.szczegoly, QStringLiteral("Zapłacona"))->WriteValue(true);
        okno.eTytulem->setText(QStringLiteral("Czynsz za lipiec"));
        okno.reject();
    }
    EXPECT_FALSE(n->Zaplacona());
    EXPECT_EQ(n->Tytulem(), QStringLiteral("Czynsz"));

    TeNaleznosc okno;
    okno.Ustaw(n.get());
    okno.show();
    wiersz(okno.szczegoly, QStringLiteral("Zapłacona"))->WriteValue(true);
    okno.eTytulem->setText(QStringLiteral("Czynsz za lipiec"));
    okno.eKwota->SetValue(Kw("260"));
    okno.eData->SetDate(EncodeDateTime(2026, 6, 2));
    okno.eUwagi->setPlainText(QStringLiteral("z aneksu"));
    okno.bOKClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_TRUE(n->Zaplacona());
    EXPECT_EQ(n->Tytulem(), QStringLiteral("Czynsz za lipiec"));
    EXPECT_EQ(n->Kwota(), Kw("260"));
    EXPECT_EQ(n->Data(), EncodeDateTime(2026, 6, 2));
    EXPECT_EQ(n->Uwagi(), QStringLiteral("z aneksu"));
    // The due date was not touched and stays at 10 June, although the date itself moved from the
    // 1st to the 2nd.
    EXPECT_EQ(n->Termin(), EncodeDateTime(2026, 6, 10));
}

TEST_F(OknaRozliczenTest, EdycjaProstaIdzieDoOkien)
{
    // A copy of the whole set of hooks, since two of them are replaced below.
    const auto przed = RozliczeniaHooks;
    int wplaty = 0, naleznosci = 0;
    // Counts the call and answers true at once: the first call makes the counter 1, and 1 > 0.
    RozliczeniaHooks.EdytujWplate = [&](TWplata&) { return ++wplaty > 0; };
    RozliczeniaHooks.EdytujNaleznosc = [&](TNaleznosc&) { return ++naleznosci > 0; };
    TWplata w(0, nullptr);
    TNaleznosc n(0, nullptr);
    EXPECT_TRUE(w.EdytujProsto());
    EXPECT_TRUE(n.EdytujProsto());
    EXPECT_EQ(wplaty, 1);
    EXPECT_EQ(naleznosci, 1);
    // With no window registered the editing must answer false instead of calling an empty hook.
    RozliczeniaHooks.EdytujWplate = nullptr;
    RozliczeniaHooks.EdytujNaleznosc = nullptr;
    EXPECT_FALSE(w.EdytujProsto());
    EXPECT_FALSE(n.EdytujProsto());
    RozliczeniaHooks = przed;
    // A null item is refused by the free functions too, checked with the former hooks back in
    // place.
    EXPECT_FALSE(EdytujWplate(nullptr));
    EXPECT_FALSE(EdytujNaleznosc(nullptr));
}

} // namespace
