// The VAT month's pull-in window offscreen: its kinds in their order with the month's new
// documents (drafts and duplicates never among them), the preset kinds, the actions and the
// refusal of removal together with another action, the summary box, a second window finding
// everything earlier; and its entry point refusing a closed month before it opens.
#include "PodatkiFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "store/WoxList.h"
#include "tax/ui/TeVAT_Zasysanie.h"
#include "tax/woxKandydaciVAT.h"
#include "tax/woxWierszeKSEF.h"
#include "tax/woxZasysanieVAT.h"
#include "ui/woxCheckListBox.h"

#include <QPlainTextEdit>

namespace {

TDateTime Dv(int r, int m, int d) { return EncodeDateTime(r, m, d); }

int wierszKoduVAT(TWoxCheckListBox* l, int kod)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole + 7).toInt() == kod)
            return i;
    return -1;
}

class OknoZasysaniaVATTest : public PodatkiTest {
protected:
    void SetUp() override
    {
        PodatkiTest::SetUp();
        ZasysanieHooks = TZasysanieHooks();
        WierszeKSEFHooks = TWierszeKSEFHooks();
    }
    void TearDown() override
    {
        ZasysanieHooks = TZasysanieHooks();
        PodatkiTest::TearDown();
    }
    TFaktura* oznacz(TFaktura* f, bool brudnopis, bool duplikat)
    {
        f->Lock();
        f->SetBrudnopis(brudnopis);
        f->SetDuplikat(duplikat);
        f->Unlock();
        return f;
    }
};

TEST_F(OknoZasysaniaVATTest, RodzajeCzynnosciIPodsumowanie)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    TFaktura* f1 = faktura(Dv(2026, 4, 9), "100");
    TFaktura* f2 = faktura(Dv(2026, 4, 20), "50", "8", v7_p17_p18_kraj_stawka_8);
    oznacz(faktura(Dv(2026, 4, 21), "999"), true, false);
    oznacz(faktura(Dv(2026, 4, 22), "999"), false, true);
    faktura(Dv(2026, 5, 2), "999");

    TeVAT_Zasysanie okno(*m);
    okno.FormShow();
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("VAT kwiecień 2026 - zasysanie danych"));
    ASSERT_EQ(okno.lbCo->count(), 7);
    const int kolejnosc[] = {0, 2, 1, 8, 3, 4, 7};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(okno.lbCo->item(i)->data(Qt::UserRole + 7).toInt(), kolejnosc[i]) << i;
    EXPECT_EQ(okno.lbCo->item(0)->text(), QStringLiteral("sprzedaż z faktur · nowych: 2 %1, %2 (%3)")
                                              .arg(f1->Numer(), f2->Numer(), ZlotyText(true, Zl("27"))));
    EXPECT_EQ(okno.lbCo->item(1)->text(), QStringLiteral("księgowanie bezpośrednie faktur z KSEF · nowych: 0"));
    for (int k : kolejnosc)
        EXPECT_TRUE(okno.RodzajZaznaczony(k)) << "no preset ticks every kind: " << k;
    EXPECT_FALSE(okno.CzynnoscZaznaczona(0)) << "removing earlier entries starts unticked";
    for (int kod : {1, 2, 3})
        EXPECT_TRUE(okno.CzynnoscZaznaczona(kod)) << kod;

    okno.lbCo->setCurrentRow(0);
    EXPECT_TRUE(okno.mDokumenty->toPlainText().startsWith(f1->Numer() + QStringLiteral(" z ")));
    EXPECT_TRUE(okno.mDokumenty->toPlainText().contains(QStringLiteral("do VAT ") + ZlotyText(false, Zl("23"))));

    // Removal with any other action is refused before anything changes.
    okno.lbCzynnosci->SetCheckedAt(wierszKoduVAT(okno.lbCzynnosci, 0), true);
    EXPECT_THROW(okno.bGotoweClick(), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Usunięcie wpisów automatycznych wymaga wyłączenia innych czynności. \r\n"
                                                 "Potem możesz zassać dane ponownie."));
    okno.lbCzynnosci->SetCheckedAt(wierszKoduVAT(okno.lbCzynnosci, 0), false);

    odpowiedzi({false});
    EXPECT_FALSE(okno.bGotoweClick()) << "declined";
    EXPECT_EQ(m->Wpisy()->Count(), 0);

    odpowiedzi({true});
    EXPECT_TRUE(okno.bGotoweClick());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(m->Wpisy()->Count(), 2);
    EXPECT_EQ(okno.Wynik().Sprzedaz, 2);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("Zakończyłem zasysanie.\r\nSprawdź poprawność księgowania.\r\n"
                                                 "+ sprzedaż: 2 na kwotę ") +
                                      ZlotyText(false, Zl("27")));
    // "przelicz kwoty miesiąca" refreshed the stored declaration fields.
    EXPECT_EQ(m->PoleZapisane(19), Zl("100"));
    EXPECT_EQ(m->PoleZapisane(17), Zl("50"));
    EXPECT_GT(m->DataZassania(), 0);
    // The new entries were taken to whole grosze and lost their pull-in mark.
    for (int i = 0; i < m->Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisVAT*>(m->Wpisy()->GetItem(i))) {
            EXPECT_FALSE(w->NowyZZasysania);
            EXPECT_EQ(w->VAT(), RoundMoney(w->VAT()));
        }

    // A second window finds both invoices earlier; without the summary it ends silently.
    TeVAT_Zasysanie drugie(*m);
    drugie.FormShow();
    EXPECT_EQ(drugie.lbCo->item(0)->text(), QStringLiteral("sprzedaż z faktur · nowych: 0 · wcześniejszych: 2"));
    drugie.lbCzynnosci->SetCheckedAt(wierszKoduVAT(drugie.lbCzynnosci, 3), false);
    const int ile = int(pokazane().size());
    odpowiedzi({true});
    EXPECT_TRUE(drugie.bGotoweClick());
    EXPECT_EQ(pokazane().size(), ile + 1) << "only the question";
    EXPECT_EQ(m->Wpisy()->Count(), 2);
}

TEST_F(OknoZasysaniaVATTest, PresetUsuwanieIWejscie)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    faktura(Dv(2026, 4, 9), "100");
    TWynikZasysaniaVAT w;
    ZassijMiesiacVAT(*m, 1u << 0, 0, w);
    ASSERT_EQ(m->Wpisy()->Count(), 1);
    wpis(m, 8, "10", "2.30");   // typed by the user

    TeVAT_Zasysanie okno(*m);
    okno.Preset = 1u << 8;
    okno.FormShow();
    EXPECT_TRUE(okno.RodzajZaznaczony(8));
    EXPECT_FALSE(okno.RodzajZaznaczony(0)) << "only the preset kind starts ticked";
    // Removal alone: the automatic entry goes, the typed one stays, no summary follows.
    for (int kod : {1, 2, 3})
        okno.lbCzynnosci->SetCheckedAt(wierszKoduVAT(okno.lbCzynnosci, kod), false);
    okno.lbCzynnosci->SetCheckedAt(wierszKoduVAT(okno.lbCzynnosci, 0), true);
    odpowiedzi({true});
    EXPECT_TRUE(okno.bGotoweClick());
    ASSERT_EQ(m->Wpisy()->Count(), 1);
    EXPECT_FALSE(dynamic_cast<TwoxWpisPodatkowy*>(m->Wpisy()->GetItem(0))->Automatyczny());

    // The month's operation opens the window only when one is wired in.
    EXPECT_FALSE(OtworzZasysanieVAT(*m));
    TRodzajeZrodel otwarte = 0;
    ZasysanieHooks.OknoVAT = [&otwarte](TMiesiacVAT&, TRodzajeZrodel preset) {
        otwarte = preset;
        return true;
    };
    EXPECT_TRUE(OtworzZasysanieVAT(*m, 1u << 2));
    EXPECT_EQ(otwarte, 1u << 2);

    // A closed month is refused with its own message before any window opens.
    m->PubSetZamkniety(true);
    EXPECT_ANY_THROW(TeVAT_Zasysanie::Pokaz(*m));
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Zasysanie do miesiąca")));
}

} // namespace
