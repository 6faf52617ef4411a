// The farm-purchase modules and the purchase-side lists offscreen: the RR register with its
// unsettled tab and the amber mark of charges that differ from those due, the promotion-fund
// module's tabs (deleted invoices only while deleted records show) and its list of charges, the
// purchase report's lines, the card payments of a period, the supplier orders newest first and
// the packaging cases made from an invoice.
#include "EdytorFakturyFixture.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "documents/woxZamowienia.h"
#include "finance/woxPlatnosciKarta.h"
#include "sales/ui/TeDostawy.h"
#include "sales/ui/TeFaktury_RR.h"
#include "sales/ui/TeFunduszePromocji.h"
#include "sales/ui/TeKarty.h"
#include "sales/ui/TeOpakowania.h"
#include "sales/ui/TeSkup.h"
#include "sales/ui/TeSzkola_Platnosci.h"
#include "sales/woxListyModulow.h"
#include "sales/woxModulyRR.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMenuLabel.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPanelObiektu.h"
#include "warehouse/woxDef_Opakowania.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <functional>

namespace {

class ModulyZakupowTest : public EdytorFakturyTest {
protected:
    void SetUp() override
    {
        EdytorFakturyTest::SetUp();
        ZarejestrujFakturyRR();
        ZarejestrujPlatnosciKarta();
        ZarejestrujZamowienia();
        ZarejestrujOpakowania();
        odczytajUsunieteRR_ = StoreServices().OdczytajUsuniete;
    }
    void TearDown() override
    {
        StoreServices().OdczytajUsuniete = odczytajUsunieteRR_;
        ZwolnijBazyX1();
        EdytorFakturyTest::TearDown();
    }
    std::function<bool()> odczytajUsunieteRR_;
    // A stored RR invoice with one pork line the fund charges.
    TFakturaRR* rrZFunduszem(const char* numer, TDateTime data)
    {
        auto* f = new TFakturaRR();
        f->SetNumer(QString::fromLatin1(numer));
        f->SetDataWystawienia(data);
        f->Nabywca()->SetFirma(QStringLiteral("Jan Rolnik"));
        f->Nabywca()->SetPESEL(QStringLiteral("44051401359"));
        auto* t = new TTowar(0, f);
        t->SetNazwa(QStringLiteral("Tuczniki"));
        t->SetStawkaVAT(KwotaS("7"));
        t->SetCena(KwotaS("1"));
        f->DodajPozycje(t);
        t->SetIlosc(KwotaS("10000"));
        t->SetFunduszPromocji(fpMiesaWieprzowego);
        BazaFakturRR()->AddItem(f);
        return f;
    }
    static int wierszeModulu(const TwoxGrid* sg)
    {
        int n = 0;
        for (int r = sg->FixedRows(); r <= sg->LastDataRow(); ++r)
            if (sg->GetObject(r))
                ++n;
        return n;
    }
    template <class Okno> static void pokazModul(Okno& okno)
    {
        okno.show();
        QApplication::processEvents();
    }
};

TEST_F(ModulyZakupowTest, FundsTabsChargesAndDeletedInvoices)
{
    TFakturaRR* naliczona = rrZFunduszem("FV-RR/1", Date());
    TFakturaRR* doNaliczenia = rrZFunduszem("FV-RR/2", Date());
    TFakturaRR* usunieta = rrZFunduszem("FV-RR/3", Date());
    naliczona->NaliczFundusze();
    usunieta->NaliczFundusze();
    usunieta->SetUsuniety(true);
    auto numery = [](const QList<TFakturaRR*>& l) {
        QStringList n;
        for (TFakturaRR* f : l)
            n << f->Numer();
        n.sort();
        return n;
    };
    EXPECT_EQ(numery(FakturyRRFunduszy(0, 0, zfZNaliczeniem)), QStringList{QStringLiteral("FV-RR/1")});
    EXPECT_EQ(numery(FakturyRRFunduszy(0, 0, zfDoNaliczenia)), QStringList{QStringLiteral("FV-RR/2")});
    EXPECT_EQ(numery(FakturyRRFunduszy(0, 0, zfBezNaliczenia)), QStringList{QStringLiteral("FV-RR/2")});
    EXPECT_EQ(FakturyRRFunduszy(0, 0, zfZFunduszemNaleznym).size(), 2);
    EXPECT_TRUE(FakturyRRFunduszy(Date() + 1, Date() + 2, zfZFunduszemNaleznym).isEmpty()) << "outside the period";
    EXPECT_EQ(NaliczeniaFunduszy().size(), 1) << "the deleted invoice's charge is not counted";
    StoreServices().OdczytajUsuniete = [] { return true; };
    EXPECT_EQ(numery(FakturyRRFunduszy(0, 0, zfZNaliczeniem)), (QStringList{QStringLiteral("FV-RR/1"), QStringLiteral("FV-RR/3")}));
    EXPECT_EQ(NaliczeniaFunduszy().size(), 2);
    StoreServices().OdczytajUsuniete = odczytajUsunieteRR_;

    // the window: charging twice adds one payment
    TeFunduszePromocji okno;
    pokazModul(okno);
    okno.tc->setCurrentIndex(1);
    ASSERT_EQ(wierszeModulu(okno.sg), 1);
    okno.sg->SelectObject(doNaliczenia);
    const int wplatPrzed = BazaRozliczen()->Count();
    okno.bNaliczFunduszeClick();
    okno.tc->setCurrentIndex(0);
    okno.sg->SelectObject(doNaliczenia);
    okno.bNaliczFunduszeClick();
    EXPECT_EQ(BazaRozliczen()->Count(), wplatPrzed + 1);
    // the charges list names each charge's invoice
    okno.Refidd();
    ASSERT_EQ(wierszeModulu(okno.sgNaliczenia), 2);
    for (int r = okno.sgNaliczenia->FixedRows(); r <= okno.sgNaliczenia->LastDataRow(); ++r)
        EXPECT_TRUE(okno.sgNaliczenia->GetCellDisplayText(4, r).startsWith(QStringLiteral("FV-RR/")));
}

TEST_F(ModulyZakupowTest, RegisterMarksBookedChargesThatDifferAndListsUnsettled)
{
    TFakturaRR* rozna = rrZFunduszem("FV-RR/1", Date());
    TFakturaRR* zgodna = rrZFunduszem("FV-RR/2", Date());
    zgodna->NaliczFundusze();
    TeFaktury_RR okno;
    pokazModul(okno);
    EXPECT_EQ(wierszeModulu(okno.sg), 2);
    QColor tlo, pismo;
    bool gruby = false;
    QFont f;
    okno.sg->OnGetCellColor3(okno.sg, rozna, TeFaktury_RR::frFPNaliczone, false, tlo, pismo, gruby, f);
    EXPECT_EQ(tlo, QColor(255, 214, 74));
    tlo = Qt::white;
    okno.sg->OnGetCellColor3(okno.sg, zgodna, TeFaktury_RR::frFPNaliczone, false, tlo, pismo, gruby, f);
    EXPECT_EQ(tlo, QColor(Qt::white));
    // "nierozliczone": both still have something to pay; a settled one leaves
    TWplata* zaplata = TWplata::CreateDoDokumentu(0, nullptr, zgodna);
    zaplata->SetData(Date());
    BazaRozliczen()->AddItem(zaplata);
    zgodna->OdswiezWplaty();
    okno.tc->setCurrentIndex(1);
    EXPECT_EQ(wierszeModulu(okno.sg), 1);
    // the lower grids follow the selection
    okno.tc->setCurrentIndex(0);
    okno.sg->SelectObject(zgodna);
    okno.sgClick();
    EXPECT_EQ(wierszeModulu(okno.sgDolny), 1);
    EXPECT_EQ(wierszeModulu(okno.sgFundusze), 1);
}

TEST_F(ModulyZakupowTest, PurchaseReportListsEveryLine)
{
    TFakturaRR* a = rrZFunduszem("FV-RR/1", Date());
    auto* druga = new TTowar(0, a);
    druga->SetNazwa(QStringLiteral("Pszenica"));
    druga->SetStawkaVAT(KwotaS("7"));
    a->DodajPozycje(druga);
    rrZFunduszem("FV-RR/2", Date());
    const QList<TTowar*> linie = PozycjeSkupu({a});
    ASSERT_EQ(linie.size(), 2);
    EXPECT_EQ(linie.at(1)->Nazwa(), QStringLiteral("Pszenica"));
    TeSkup okno;
    pokazModul(okno);
    EXPECT_EQ(wierszeModulu(okno.sg), 3);
    EXPECT_EQ(okno.sg->GetCellDisplayText(TeSkup::skFaktura, okno.sg->FixedRows()).isEmpty(), false);
}

TEST_F(ModulyZakupowTest, CardPaymentsOfThePeriodAndUnsettledShowNoSettlement)
{
    auto* ostatniDzien = new TPlatnoscKarta();
    ostatniDzien->SetDataOperacji(Date() + 0.99);
    ostatniDzien->SetOpis(QStringLiteral("kawa"));
    ostatniDzien->SetDataRozliczenia(Date());
    ostatniDzien->SetWyciag(QStringLiteral("W/1"));
    BazaPlatnosciElektronicznych()->AddItem(ostatniDzien);
    auto* pozniej = new TPlatnoscKarta();
    pozniej->SetDataOperacji(Date() + 1);
    BazaPlatnosciElektronicznych()->AddItem(pozniej);
    EXPECT_EQ(PlatnosciKartaWOkresie(Date() - 5, Date(), QString()), QList<TPlatnoscKarta*>{ostatniDzien});
    EXPECT_EQ(PlatnosciKartaWOkresie(0, 0, QString()).size(), 2);
    TeKarty okno;
    pokazModul(okno);
    ASSERT_EQ(wierszeModulu(okno.sg), 2);
    const int r = okno.sg->FixedRows();
    for (int wiersz = r; wiersz < r + 2; ++wiersz)
        if (okno.sg->GetObject(wiersz) == ostatniDzien) {
            EXPECT_TRUE(okno.sg->GetCellDisplayText(TeKarty::kpRozliczono, wiersz).isEmpty());
            EXPECT_TRUE(okno.sg->GetCellDisplayText(TeKarty::kpWyciag, wiersz).isEmpty());
        }
}

TEST_F(ModulyZakupowTest, SupplierOrdersNewestFirst)
{
    for (int d : {-3, 0, -1}) {
        auto* z = new TZamDostawy();
        z->SetNumer(QString::number(d));
        z->SetDataWystawienia(Date() + d);
        BazaZamowienDostawcow()->AddItem(z);
    }
    const QList<TZamDostawy*> l = ZamowieniaDostawWOkresie(0, 0, QString());
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l.at(0)->Numer(), QStringLiteral("0"));
    EXPECT_EQ(l.at(1)->Numer(), QStringLiteral("-1"));
    EXPECT_EQ(l.at(2)->Numer(), QStringLiteral("-3"));
    TeDostawy okno;
    pokazModul(okno);
    EXPECT_TRUE(okno.Refilled());
    ASSERT_EQ(wierszeModulu(okno.sg), 3);
    EXPECT_EQ(okno.sg->GetObject(okno.sg->FixedRows()), l.at(0));

    // the panels' actions follow the current order; a new one goes to the suppliers' orders store
    EXPECT_EQ(okno.WoxPanelObiektu1->KlasaBazy(), &TZamDostawy::StaticClass());
    EXPECT_EQ(okno.panelGrida->Grid(), okno.sg);
    EXPECT_EQ(okno.panelGrida->Menu(), okno.pm);
    TWoxLabel* nowe = okno.WoxPanelObiektu1->FindLabel(ltDodaj2);
    ASSERT_NE(nowe, nullptr);
    EXPECT_EQ(nowe->Caption(), QStringLiteral("Nowe zamówienie dostawy"));
    EXPECT_TRUE(okno.WoxPanelObiektu1->IsLabelActive(ltDodaj2));
    okno.sg->SelectObject(l.at(1));
    EXPECT_EQ(okno.sg->CurrentObject(), l.at(1));
    for (TwoxLabelType t : {ltZmien, ltDrukuj, ltPDF, ltWyslij})
        EXPECT_TRUE(okno.WoxPanelObiektu1->IsLabelActive(t)) << int(t);
}

TEST_F(ModulyZakupowTest, PackagingFromAnInvoiceChargesTenPercentOnce)
{
    std::unique_ptr<TFaktura> f = faktura();
    BazaFaktur()->AddItem(f.get());
    TFaktura* fa = f.release();
    std::unique_ptr<TOpakowanie> o(OpakowanieDoFaktury(*fa));
    EXPECT_TRUE(o->Obciazono());
    EXPECT_EQ(o->KwotaObciazenia(), KwotaS("2.23"));
    BazaOpakowan()->AddItem(o.release());
    EXPECT_TRUE(fa->KaucjaOpakowania());
    EXPECT_THROW(OpakowanieDoFaktury(*fa), EAbort);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Do tej faktury już rozliczano kaucję!")));
    EXPECT_EQ(OpakowaniaZakladki(1).size(), 1);
    EXPECT_TRUE(OpakowaniaZakladki(2).isEmpty());
    TeOpakowania okno;
    pokazModul(okno);
    EXPECT_EQ(wierszeModulu(okno.sg), 1);
    okno.ts->setCurrentIndex(3);
    EXPECT_EQ(wierszeModulu(okno.sg), 0);
}

// The lists' prints and the table window are titled with each list's own table name.
TEST_F(ModulyZakupowTest, ListsPrintUnderTheirTableNames)
{
    TeKarty karty;
    TeDostawy dostawy;
    TeSzkola_Platnosci szkola;
    const struct {
        TwoxGrid* sg;
        const char* nazwa;
    } przypadki[] = {{karty.sg, "Płatności elektroniczne"}, {dostawy.sg, "Zamówienia dla dostawców"}, {szkola.sg, "Wykaz płatności"}};
    const auto dawny = TwoxGrid::TablePrintHook;
    QString tytul;
    TwoxGrid::TablePrintHook = [&tytul](TwoxGrid*, const QString& t, const QString&, int) {
        tytul = t;
        return 1;
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(p.sg->NazwaTabeli(), QString::fromUtf8(p.nazwa));
        tytul.clear();
        p.sg->DrukujTabele(QStringLiteral("czerwiec 2026"), 1);
        EXPECT_EQ(tytul, QString::fromUtf8(p.nazwa));
    }
    TwoxGrid::TablePrintHook = dawny;
}

TEST_F(ModulyZakupowTest, SchoolPaymentsWaitForTheSchoolModule)
{
    TeSzkola_Platnosci okno;
    pokazModul(okno);
    EXPECT_EQ(wierszeModulu(okno.sg), 0);
    EXPECT_FALSE(okno.lbFaktura->isEnabled());
    EXPECT_THROW(okno.bDodajRozliczenieClick(), EAbort);
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Moduł szkoły nie jest jeszcze dostępny")));
    EXPECT_THROW(okno.bKPClick(), EAbort);

    // the kind is a menu label: no choice lists all, a chosen item reaches the school's selection
    EXPECT_EQ(okno.cbJakie->Caption(), QStringLiteral("wszystkie płatności"));
    ASSERT_NE(okno.cbJakie->DropDownMenu(), nullptr);
    const QList<QAction*> rodzaje = okno.cbJakie->DropDownMenu()->actions();
    QStringList napisy;
    for (QAction* a : rodzaje)
        napisy << a->text();
    EXPECT_EQ(napisy, (QStringList{QStringLiteral("wszystkie rozliczenia"), QStringLiteral("nie zapłacone"), QStringLiteral("zaległości"),
                                   QStringLiteral("zapłacone")}));
    EXPECT_EQ(okno.cbJakie->GetMenuIndex(), -1);
    const auto dawne = SzkolaPlatnosciHooks.Rozliczenia;
    int rodzaj = -9;
    SzkolaPlatnosciHooks.Rozliczenia = [&rodzaj](TDateTime, TDateTime, const QString&, int r) {
        rodzaj = r;
        return QList<TWoxBaseObject*>{};
    };
    okno.cbJakie->MenuItemClick(rodzaje.at(2));
    SzkolaPlatnosciHooks.Rozliczenia = dawne;
    EXPECT_EQ(rodzaj, 2);
    EXPECT_EQ(okno.cbJakie->Caption(), QStringLiteral("zaległości"));
}

} // namespace
