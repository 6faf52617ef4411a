// A receipt kept after a failed fiscalisation, as the program runs it offscreen through its own
// start: no printer's daily report carries it, so the VAT month's and the book's pull-in windows
// take it with the sales documents; a fiscalised receipt stays to its daily report.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "documents/woxDef_Towary.h"
#include "sales/woxParagony.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "tax/ui/TeVAT_Zasysanie.h"
#include "tax/ui/woxZasysanieOkna.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "ui/woxCheckListBox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class SprzedazBezKasyPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    SprzedazBezKasyPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Paragonów"), QStringLiteral("Sklep Źdźbło Jan Kowalski"))
    {
    }
    bool odpowiedz(const QString&) override { return true; }
    // A receipt of one line at 23 % in gross prices, as the receipt window keeps it.
    static TParFiskalny* paragon(const char* numer, int brutto, bool zafiskalizowany)
    {
        auto* p = new TParFiskalny();
        p->SetNumer(QString::fromLatin1(numer));
        p->SetDataWystawienia(EncodeDateTime(2026, 12, 10));
        p->SetDataSprzedazy(EncodeDateTime(2026, 12, 10));
        p->SetWgCenBrutto(true);
        p->SetVATdlaKazdejPozycji(true);
        p->SetFormaPlatnosci(QStringLiteral("gotówką"));
        auto* t = new TTowar(0, p);
        t->SetNazwa(QStringLiteral("Usługa naprawy"));
        t->SetIlosc(Currency::fromInt(1));
        t->SetCena(Currency::fromInt(brutto));
        t->SetStawkaVAT(Currency::fromInt(23));
        p->DodajPozycje(t);
        p->SetZafiskalizowana(zafiskalizowany);
        BazaParagonow()->AddItem(p);
        return p;
    }
};

TEST_F(SprzedazBezKasyPoStarcie, ParagonBezFiskalizacjiTrafiaDoVATIKsiazki)
{
    TParFiskalny* bez = paragon("PAR/1/2026", 615, false);
    paragon("PAR/2/2026", 123, true);
    ASSERT_EQ(bez->Netto(), Currency::fromInt(500));
    ASSERT_EQ(bez->VAT(), Currency::fromInt(115));

    // the VAT month: the sales kind lists the receipt and only it
    TMiesiacVAT* vat = TMiesiacVAT::MiesiacRoku(2026, 12);
    ASSERT_NE(vat, nullptr);
    {
        TeVAT_Zasysanie okno(*vat);
        okno.FormShow();
        ASSERT_GT(okno.lbCo->count(), 0);
        EXPECT_TRUE(okno.lbCo->item(0)->text().startsWith(QStringLiteral("sprzedaż z faktur · nowych: 1 PAR/1/2026")))
            << okno.lbCo->item(0)->text().toStdString();
        ScriptedMessages::instance().answer({true});
        ASSERT_TRUE(okno.bGotoweClick()) << komunikaty().toStdString();
        EXPECT_EQ(okno.Wynik().Sprzedaz, 1);
    }
    // P_19 and P_20 of the declaration: the sale at 23 % and its tax
    EXPECT_EQ(vat->PoleZapisane(19), Currency::fromInt(500));
    EXPECT_EQ(vat->PoleZapisane(20), Currency::fromInt(115));

    // the book: the receipt's net is the month's revenue
    TMiesiacKsiazka* ksiazka = TMiesiacKsiazka::MiesiacRoku(2026, 12);
    ASSERT_NE(ksiazka, nullptr);
    {
        TeKsiazka_Zasysanie okno(*ksiazka);
        okno.FormShow();
        ASSERT_GT(okno.lbCo->count(), 0);
        EXPECT_TRUE(okno.lbCo->item(0)->text().startsWith(QStringLiteral("sprzedaż z faktur · nowych: 1 PAR/1/2026")))
            << okno.lbCo->item(0)->text().toStdString();
        ScriptedMessages::instance().answer({true});
        ASSERT_TRUE(okno.bGotoweClick()) << komunikaty().toStdString();
    }
    Currency przychod;
    for (int i = 0; i < ksiazka->Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(ksiazka->Wpisy()->GetItem(i)); w && !w->Anulowany())
            przychod += w->SumaPrzychodu();
    EXPECT_EQ(przychod, Currency::fromInt(500));

    // once both hold it, a second look finds it earlier, not new
    TeVAT_Zasysanie drugie(*vat);
    drugie.FormShow();
    EXPECT_EQ(drugie.lbCo->item(0)->text(), QStringLiteral("sprzedaż z faktur · nowych: 0 · wcześniejszych: 1"));
}

} // namespace
