// The invoice list as the program opens it after its own start (UruchomOkno, the call of its
// module and of the windows that lead to it): one filling per opening, with every invoice and
// the footer's count and sums, however long its filters' timers are given; the KSeF panel is
// not made with the list but when a KSeF invoice is first chosen, and then shows the program's
// own visualisation.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "sales/ui/TeFaktura_Ksiegowanie.h"
#include "sales/ui/TeFaktury.h"
#include "sales/ui/woxPanelWizualizacjiKSEF.h"
#include "ui/woxGrid.h"
#include "ui/woxMenuLabel.h"
#include "sales/woxAkcjeKSEF.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ListaFakturPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    ListaFakturPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Listy"), QStringLiteral("Lista Faktur sp. z o.o.")) {}
    bool odpowiedz(const QString&) override { return true; }

    // An invoice of today with one line of `netto` at 23 %, for a buyer with a NIP.
    static TFaktura* faktura(const QString& numer, int netto, bool ksef)
    {
        auto* f = new TFaktura();
        f->SetMaBycKSEF(ksef);
        f->SetNumer(numer);
        f->SetDataWystawienia(Date());
        f->SetDataSprzedazy(Date());
        f->SetTerminPlatnosci(Date() + 14);
        f->SetFormaPlatnosci(QStringLiteral("przelew"));
        f->Sprzedawca()->SetAdres(QStringLiteral("ul. Długa 5"));
        f->Sprzedawca()->SetKod(QStringLiteral("00-950"));
        f->Sprzedawca()->SetMiasto(QStringLiteral("Warszawa"));
        f->Nabywca()->SetFirma(QStringLiteral("Hurtownia Żółw sp. z o.o."));
        f->Nabywca()->SetNIP(QStringLiteral("7251801126"));
        f->Nabywca()->SetAdres(QStringLiteral("ul. Piotrkowska 1"));
        f->Nabywca()->SetKod(QStringLiteral("90-001"));
        f->Nabywca()->SetMiasto(QStringLiteral("Łódź"));
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Kreda szkolna"));
        t->SetIlosc(Currency::fromInt(1));
        t->SetCena(Currency::fromInt(netto));
        t->SetStawkaVAT(Currency::fromInt(23));
        f->DodajPozycje(t);
        return f;
    }

    // The events of the next `ms` milliseconds: the filters' timers and the queued refreshes.
    static void czekaj(int ms)
    {
        QElapsedTimer z;
        z.start();
        while (z.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(ListaFakturPoStarcie, OneFillingPerOpeningWithEveryRowAndTheFooter)
{
    TBazaX1* baza = BazaX1WgNumeru(BazaFakturNumer);
    ASSERT_NE(baza, nullptr);
    const int netto[] = {100, 250, 1000};
    for (int i = 0; i < 3; ++i)
        baza->AddItem(faktura(QStringLiteral("FV/%1/2026").arg(i + 1), netto[i], i == 0));

    auto* lista = dynamic_cast<TeFaktury*>(UruchomOkno(QStringLiteral("TeFaktury")));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    // longer than the period bar's and the text filter's delays
    czekaj(1500);
    EXPECT_EQ(lista->IleWypelnien(), 1);
    ASSERT_EQ(lista->sg->List().Count(), 3);
    // the cells under their headers
    const auto naglowek = [lista](const QString& tytul) {
        for (int k = 0; k < lista->sg->ColCount(); ++k)
            if (lista->sg->GetColumnHeader(k) == tytul)
                return k;
        return -1;
    };
    QStringList numery;
    for (int r = lista->sg->FirstDataRow(); r <= lista->sg->LastDataRow(); ++r)
        numery << lista->sg->GetCellText(naglowek(QStringLiteral("numer")), r, true);
    numery.sort();
    EXPECT_EQ(numery, (QStringList{QStringLiteral("FV/1/2026"), QStringLiteral("FV/2/2026"), QStringLiteral("FV/3/2026")}));
    // the footer under its columns: the count, net 1 350, VAT 310,50, gross 1 660,50
    const auto stopka = [&](const QString& tytul) {
        const int k = naglowek(tytul);
        return k >= 0 ? lista->sg->FooterText(k) : QStringLiteral("brak kolumny ") + tytul;
    };
    EXPECT_EQ(stopka(QStringLiteral("lp")), QStringLiteral("3"));
    EXPECT_EQ(stopka(QStringLiteral("netto")), FormatAmount(Currency::fromInt(1350), 2));
    EXPECT_EQ(stopka(QStringLiteral("VAT")), FormatAmount(Currency::fromUnits(3105000), 2));
    EXPECT_EQ(stopka(QStringLiteral("brutto")), FormatAmount(Currency::fromUnits(16605000), 2));

    // the second opening (the tab brought forward by the same call) fills it once more
    ASSERT_EQ(UruchomOkno(QStringLiteral("TeFaktury")), lista);
    czekaj(1500);
    EXPECT_EQ(lista->IleWypelnien(), 2);
    EXPECT_EQ(lista->sg->List().Count(), 3);
    // a change of the user's filter still fills it, once
    lista->lbStatusyZaplaty->SetMenuIndex(2);
    czekaj(200);
    EXPECT_EQ(lista->IleWypelnien(), 3);
}

// The booking formula window as the program opens it for an invoice whose sale and issue dates
// differ: its plan names the dates the registers will book under (the book takes the later of
// the two, VAT the sale unless it comes after the issue), as the program's start wires the
// registers to the documents; without them both would read the issue date.
TEST_F(ListaFakturPoStarcie, TheBookingPlanShowsTheRegistersDates)
{
    const TDateTime wczesniej = Date() - 10, pozniej = Date() - 5;
    const struct {
        const char* opis;
        TDateTime wystawienie, sprzedaz, pit, vat;
    } przypadki[] = {
        // revenue arises on the supply, no later than the invoice: the earlier of the two for PIT
        {"sold before the issue", pozniej, wczesniej, wczesniej, wczesniej},
        {"sold after the issue", wczesniej, pozniej, wczesniej, wczesniej},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::unique_ptr<TFaktura> f(faktura(QStringLiteral("FV/9/2026"), 100, false));
        f->SetDataWystawienia(p.wystawienie);
        f->SetDataSprzedazy(p.sprzedaz);
        QString plan;
        {
            OdpowiedzKolejnymOknom odp{OdpowiedzKolejnymOknom::Zostaw};
            odp.Dodaj("TeFaktura_Ksiegowanie", [&](QWidget* w) {
                plan = qobject_cast<TeFaktura_Ksiegowanie*>(w)->mPlan->toPlainText();
                qobject_cast<QDialog*>(w)->reject();
            });
            f->EdytujFormulyKsiegowania();
        }
        ASSERT_FALSE(plan.isEmpty()) << komunikaty().toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("Data PIT: ") + DateTextNZ(p.pit))) << plan.toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("Data VAT: ") + DateTextNZ(p.vat))) << plan.toStdString();
    }
}

TEST_F(ListaFakturPoStarcie, TheKsefPanelIsMadeWhenAKsefInvoiceIsFirstChosen)
{
    TBazaX1* baza = BazaX1WgNumeru(BazaFakturNumer);
    ASSERT_NE(baza, nullptr);
    TFaktura* ksef = faktura(QStringLiteral("FV/1/2026"), 100, true);
    TFaktura* poza = faktura(QStringLiteral("FV/2/2026"), 200, false);
    baza->AddItem(ksef);
    baza->AddItem(poza);
    QByteArray xml;
    TMetadaneFaktury m;
    QString blad;
    BudujXMLKSEF(*ksef, blad);
    ASSERT_TRUE(DaneWizualizacjiKSEF(*ksef, xml, m)) << blad.toStdString() << komunikaty().toStdString();

    auto* lista = dynamic_cast<TeFaktury*>(UruchomOkno(QStringLiteral("TeFaktury")));
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    ASSERT_EQ(lista->Lista().size(), 2);
    // the list is drawn without it: no browser module is loaded for the opening
    EXPECT_TRUE(lista->pWiz->MaWizualizacje());
    EXPECT_EQ(lista->pWiz->Wizualizacja(), nullptr);
    lista->sg->SelectObject(poza);
    EXPECT_EQ(lista->pWiz->Wizualizacja(), nullptr);
    EXPECT_FALSE(lista->pWiz->Pokazana());

    lista->sg->SelectObject(ksef);
    TWizualizacjaKSEFWPanelu* wiz = lista->pWiz->Wizualizacja();
    ASSERT_NE(wiz, nullptr);
    EXPECT_TRUE(lista->pWiz->Pokazana());
    EXPECT_TRUE(wiz->isVisibleTo(lista));
    EXPECT_FALSE(lista->pWiz->lbOpis->isVisibleTo(lista));
    // the same visualisation serves the next choices
    lista->sg->SelectObject(poza);
    EXPECT_FALSE(wiz->isVisibleTo(lista));
    lista->sg->SelectObject(ksef);
    EXPECT_EQ(lista->pWiz->Wizualizacja(), wiz);
    EXPECT_TRUE(wiz->isVisibleTo(lista));
}

} // namespace
