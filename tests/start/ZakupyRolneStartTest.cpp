// The purchase side as the program runs it, offscreen through its own start on a fresh identity:
// the editors sit behind the documents' own edits, an RR invoice issued paid from the RR register
// is numbered with one payment, the promotion-fund module charges it once, the purchase report
// lists its line, and the cost editor numbers a new cost.
#include "AwariaZapisu.h"
#include "GlowneOknoWTescie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "registers/woxKontrahent.h"
#include "sales/ui/TeFaktura_RR.h"
#include "sales/ui/TeFaktury_RR.h"
#include "sales/ui/TeFunduszePromocji.h"
#include "sales/ui/TeKoszt.h"
#include "sales/ui/TeSkup.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace {

class ZakupyRolnePoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    ZakupyRolnePoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Skupu"), QStringLiteral("Skup Zbóż sp. z o.o.")) {}
    bool odpowiedz(const QString&) override { return true; }
    // Runs the step once on the first modal window of class Okno; the boxes it raises are the
    // fixture's to answer, so nothing else is rejected here.
    template <class Okno> static void przyOknie(std::function<void(Okno*)> krok)
    {
        auto* t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, [t, krok] {
            auto* w = qobject_cast<Okno*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            t->stop();
            t->deleteLater();
            krok(w);
            if (w->isVisible())
                w->reject();
        });
        t->start();
    }
    static int wierszeSkupu(const TwoxGrid* sg)
    {
        int n = 0;
        for (int r = sg->FixedRows(); r <= sg->LastDataRow(); ++r)
            if (sg->GetObject(r))
                ++n;
        return n;
    }
};

TEST_F(ZakupyRolnePoStarcie, RRInvoiceIssuedPaidThenChargedAndReported)
{
    ASSERT_TRUE(ZakupyKosztyHooks.OknoZakupu);
    ASSERT_TRUE(ZakupyKosztyHooks.OknoKosztu);
    ASSERT_TRUE(EdytujDanePozaKSEFProc);
    ASSERT_TRUE(RegulyDokumentowHooks.OknoFakturyRR);

    auto* rejestr = dynamic_cast<TeFaktury_RR*>(okno->OtworzZakladke(QStringLiteral("TeFaktury_RR"), QStringLiteral("Faktury RR"), 0));
    ASSERT_NE(rejestr, nullptr) << komunikaty().toStdString();
    QApplication::processEvents();
    const int wplatPrzed = BazaRozliczen()->Count();
    {
        przyOknie<TeFaktura_RR>([](TeFaktura_RR* e) {
            TFakturaRR* f = e->Dokument();
            f->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
            f->Nabywca()->SetPESEL(QStringLiteral("44051401359"));
            auto* t = new TTowar(0, f);
            t->SetNazwa(QStringLiteral("Tuczniki"));
            t->SetStawkaVAT(Currency::fromInt(7));
            t->SetCena(Currency::fromInt(1));
            f->DodajPozycje(t);
            t->SetIlosc(Currency::fromInt(10000));
            t->SetFunduszPromocji(fpMiesaWieprzowego);
            e->OdswiezPozycje();
            e->eIleDni->setValue(-1);
            RunHandler([e] { e->bGotoweClick(); });
        });
        // the farmer's data are thin here: the check's question is answered yes
        ScriptedMessages::instance().answer({true});
        rejestr->bNowaClick();
    }
    ASSERT_EQ(BazaFakturRR()->Count(), 1) << komunikaty().toStdString();
    auto* rr = dynamic_cast<TFakturaRR*>(BazaFakturRR()->GetItem(0));
    ASSERT_NE(rr, nullptr);
    EXPECT_EQ(BazaRozliczen()->Count(), wplatPrzed + 1) << "paid at issue: one payment";
    rejestr->Refill();
    EXPECT_EQ(wierszeSkupu(rejestr->sg), 1);

    auto* fundusze = dynamic_cast<TeFunduszePromocji*>(okno->OtworzZakladke(QStringLiteral("TeFunduszePromocji"), QStringLiteral("Fundusze"), 0));
    ASSERT_NE(fundusze, nullptr);
    QApplication::processEvents();
    fundusze->tc->setCurrentIndex(1);
    ASSERT_EQ(wierszeSkupu(fundusze->sg), 1) << "the charge is still to be made";
    fundusze->sg->SelectObject(rr);
    RunHandler([fundusze] { fundusze->bNaliczFunduszeClick(); });
    RunHandler([fundusze] { fundusze->bNaliczFunduszeClick(); });
    EXPECT_EQ(rr->SumaWplatNaFundusze(), rr->SumaNaliczenNaFundusze());
    EXPECT_EQ(BazaRozliczen()->Count(), wplatPrzed + 2) << "charging twice adds once";

    auto* skup = dynamic_cast<TeSkup*>(okno->OtworzZakladke(QStringLiteral("TeSkup"), QStringLiteral("Skup"), 0));
    ASSERT_NE(skup, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(wierszeSkupu(skup->sg), 1);
}

// A paid issue whose payment the payments file refuses: the invoice and its payment are one
// unit, so neither is kept and no invoice stands marked as paid without a payment.
TEST_F(ZakupyRolnePoStarcie, RRInvoiceIssuedPaidWhosePaymentIsRefusedKeepsNeither)
{
    auto* rejestr = dynamic_cast<TeFaktury_RR*>(okno->OtworzZakladke(QStringLiteral("TeFaktury_RR"), QStringLiteral("Faktury RR"), 0));
    ASSERT_NE(rejestr, nullptr) << komunikaty().toStdString();
    QApplication::processEvents();
    const int wplatPrzed = BazaRozliczen()->Count();
    const int fakturPrzed = BazaFakturRR()->Count();
    {
        AwariaZapisu awaria([](const TBazaX1&, const T_WoxBaseObject& o) { return o.ClassName() == QLatin1String("TWplata"); });
        przyOknie<TeFaktura_RR>([](TeFaktura_RR* e) {
            TFakturaRR* f = e->Dokument();
            f->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
            f->Nabywca()->SetPESEL(QStringLiteral("44051401359"));
            auto* t = new TTowar(0, f);
            t->SetNazwa(QStringLiteral("Pszenica"));
            t->SetStawkaVAT(Currency::fromInt(7));
            t->SetCena(Currency::fromInt(80));
            f->DodajPozycje(t);
            t->SetIlosc(Currency::fromInt(5));
            e->OdswiezPozycje();
            e->eIleDni->setValue(-1);
            RunHandler([e] { e->bGotoweClick(); });
        });
        ScriptedMessages::instance().answer({true});
        rejestr->bNowaClick();
        EXPECT_GE(awaria.odmowy(), 1) << "the payment reached its file";
    }
    EXPECT_EQ(BazaRozliczen()->Count(), wplatPrzed);
    EXPECT_EQ(BazaFakturRR()->Count(), fakturPrzed) << "no invoice marked paid without its payment";
    for (int i = 0; i < BazaFakturRR()->Count(); ++i)
        EXPECT_EQ(dynamic_cast<TFakturaRR*>(BazaFakturRR()->GetItem(i))->DataZaplaty(), 0.0);
}

// A draft RR invoice takes the farmer's produce into stock as an issued one does (the editor
// tells the user so): 5 t bought into an item holding 0 leave 5 t in stock.
TEST_F(ZakupyRolnePoStarcie, ADraftRRInvoiceTakesTheProduceIntoStock)
{
    auto* rejestr = dynamic_cast<TeFaktury_RR*>(okno->OtworzZakladke(QStringLiteral("TeFaktury_RR"), QStringLiteral("Faktury RR"), 0));
    ASSERT_NE(rejestr, nullptr) << komunikaty().toStdString();
    QApplication::processEvents();
    auto* zboze = new TTowar();
    zboze->SetNazwa(QStringLiteral("Pszenica konsumpcyjna"));
    zboze->Setjm(QStringLiteral("t"));
    ASSERT_GE(BazaTowarow()->AddItem(zboze), 0);
    ASSERT_EQ(zboze->Ilosc(), Currency());
    przyOknie<TeFaktura_RR>([zboze](TeFaktura_RR* e) {
        TFakturaRR* f = e->Dokument();
        f->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
        f->Nabywca()->SetPESEL(QStringLiteral("44051401359"));
        e->cbBrudnopis->setChecked(true);
        auto* t = new TTowar(0, f);
        t->SetGUID_Magazynu(zboze->sGUID());
        t->SetNazwa(zboze->Nazwa());
        t->SetStawkaVAT(Currency::fromInt(7));
        t->SetCena(Currency::fromInt(900));
        f->DodajPozycje(t);
        t->SetIlosc(Currency::fromInt(5));
        e->OdswiezPozycje();
        RunHandler([e] { e->bGotoweClick(); });
    });
    // a draft that moved nothing would be offered the stock update's window: it is turned down
    int aktualizacji = 0;
    QTimer stany;
    stany.setInterval(5);
    QObject::connect(&stany, &QTimer::timeout, [&aktualizacji] {
        if (auto* w = qobject_cast<TeRuch_Aktualizacja*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            ++aktualizacji;
            w->reject();
        }
    });
    stany.start();
    ScriptedMessages::instance().answer({true});
    rejestr->bNowaClick();
    stany.stop();
    EXPECT_EQ(aktualizacji, 0) << "the draft's lines moved the stock themselves";
    TFakturaRR* rr = nullptr;
    for (int i = 0; i < BazaFakturRR()->Count(); ++i)
        if (auto* f = dynamic_cast<TFakturaRR*>(BazaFakturRR()->GetItem(i)); f && f->Brudnopis())
            rr = f;
    ASSERT_NE(rr, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(rr->KierunekMagazynowy(), 2);
    EXPECT_EQ(zboze->Ilosc(), Currency::fromInt(5)) << "the draft's produce is in stock";
}

TEST_F(ZakupyRolnePoStarcie, CostEditorNumbersANewCost)
{
    TFaKosztowa k;
    k.SetNrObcegoDokumentu(QStringLiteral("FV 7/2026"));
    k.SetDataOryginalnejFaktury(Date());
    k.Nabywca()->SetFirma(QStringLiteral("Dostawca prądu sp. z o.o."));
    k.Nabywca()->SetNIP(QStringLiteral("7251801126"));
    bool otwarte = false;
    {
        przyOknie<TeKoszt>([&otwarte](TeKoszt* e) {
            otwarte = true;
            RunHandler([e] { e->bGotoweClick(); });
        });
        ScriptedMessages::instance().answer({true});
        EXPECT_TRUE(k.EdytujProsto()) << komunikaty().toStdString();
    }
    EXPECT_TRUE(otwarte) << komunikaty().toStdString();
    EXPECT_FALSE(k.Numer().isEmpty());
}

} // namespace
