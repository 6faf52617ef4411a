// The remanent: which goods items get a line (stock above 0, services and deleted items left
// out unless asked), before and after values, and a counted quantity booked as one movement of
// the difference.
#include "MagazynFixture.h"
#include "OdpowiedziOkien.h"

#include "documents/woxPozycjazReki.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxPropGrid.h"

#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/woxGrid.h"
#include "warehouse/ui/TeRemanenty.h"
#include "warehouse/woxDef_Remanenty.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

class RemanentTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        ZarejestrujRemanenty();
        ZarejestrujOknaRemanentow();
    }
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaRemanentuNumer);
        MagazynTest::TearDown();
    }
};

TEST_F(RemanentTest, LinieTylkoDlaTowarowNaStanie)
{
    TTowar* jest = towar(QStringLiteral("Łopata"), "10");
    jest->SetCena(Ilo("4"));
    towar(QStringLiteral("Brak"), "0");
    towar(QStringLiteral("Manko"), "-2");
    towar(QStringLiteral("Montaż"), "5", true);
    towar(QStringLiteral("Dawny"), "3")->SetUsuniety(true);
    const struct {
        bool zUsunietymi;
        int linii;
    } przypadki[] = {{false, 1}, {true, 2}};
    for (const auto& p : przypadki) {
        std::unique_ptr<TRemanent> r(TRemanent::CreateZMagazynu(BazaTowarow(), 0, p.zUsunietymi));
        ASSERT_EQ(r->IlePozycji(), p.linii) << p.zUsunietymi;
        TTowar* l = r->Pozycja(0);
        EXPECT_EQ(l->GUID_Magazynu(), jest->sGUID());
        EXPECT_EQ(l->IloscPrzedKorekta(), Ilo("10"));
        EXPECT_EQ(l->Ilosc(), Ilo("10"));
        EXPECT_EQ(l->CenaPrzedKorekta(), Ilo("4"));
        EXPECT_TRUE(r->OpisZdarzenia().startsWith(QStringLiteral("Remanent z magazynu ")));
        EXPECT_EQ(r->StatusRemanentu(), QStringLiteral("Otwarty"));
        EXPECT_EQ(r->KierunekMagazynowy(), 0);
    }
    EXPECT_TRUE(ruchy(jest->sGUID()).isEmpty()) << "making the lines moves no stock";
}

TEST_F(RemanentTest, ZmianaIlosciToJedenRuchRoznicy)
{
    TTowar* t = towar(QStringLiteral("Łopata"), "10");
    t->SetCena(Ilo("4"));
    auto* r = TRemanent::CreateZMagazynu(BazaTowarow(), 0, false);
    BazaRemanentow()->AddItem(r);
    TTowar* l = r->Pozycja(0);
    r->Policz(*l, Ilo("8"), Ilo("4"), Ilo("4"));
    EXPECT_EQ(ruchy(t->sGUID()), QList<Currency>{Ilo("-2")});
    EXPECT_EQ(t->Ilosc(), Ilo("8"));
    EXPECT_EQ(r->IloscPrzed(), Ilo("10"));
    EXPECT_EQ(r->IloscPo(), Ilo("8"));
    EXPECT_EQ(r->RoznicaIlosci(), Ilo("-2"));
    EXPECT_EQ(r->WartoscPrzed(), Ilo("40"));
    EXPECT_EQ(r->WartoscPo(), Ilo("32"));
    EXPECT_EQ(r->RoznicaWartosci(), Ilo("-8"));
    // the same quantity again changes nothing; back to 10 books +2
    r->Policz(*l, Ilo("8"), Ilo("4"), Ilo("4"));
    EXPECT_EQ(ruchy(t->sGUID()).size(), 1);
    r->Policz(*l, Ilo("10"), Ilo("4"), Ilo("4"));
    EXPECT_EQ(ruchy(t->sGUID()), (QList<Currency>{Ilo("-2"), Ilo("2")}));
    EXPECT_EQ(t->Ilosc(), Ilo("10"));
}

TEST_F(RemanentTest, OknoPozycjiLiczyIPrzechodzi)
{
    TTowar* a = towar(QStringLiteral("Grabie"), "10");
    TTowar* b = towar(QStringLiteral("Łopata"), "3");
    auto* r = TRemanent::CreateZMagazynu(BazaTowarow(), 0, false);
    BazaRemanentow()->AddItem(r);
    TeRemanent_Pozycja okno(*r, 0);
    okno.show();
    EXPECT_FALSE(okno.bPoprzedni->isVisible());
    EXPECT_TRUE(okno.bNastepny->isVisible());
    EXPECT_TRUE(okno.lbPowiazanie->Caption().endsWith(QStringLiteral("Grabie"))) << okno.lbPowiazanie->Caption().toStdString();
    okno.eIloscStwierdzona->setText(QStringLiteral("8"));
    okno.bNastepny->click();
    EXPECT_EQ(ruchy(a->sGUID()), QList<Currency>{Ilo("-2")});
    EXPECT_EQ(okno.Linia(), r->Pozycja(1));
    EXPECT_TRUE(okno.bPoprzedni->isVisible());
    EXPECT_FALSE(okno.bNastepny->isVisible());
    // confirming an unchanged line books nothing
    okno.Zapisz();
    EXPECT_TRUE(ruchy(b->sGUID()).isEmpty());
    TeRemanent dokument(*r);
    dokument.show();
    EXPECT_EQ(dokument.sg->DataRowCount(), 2);
}

TEST_F(RemanentTest, LiniaRemanentuLiczySieWOknieRemanentuIKsiegujeRoznice)
{
    // A remanent line opened as the program opens a line (its own editor, e.g. the grid's double
    // click) gets the counting window, so a changed count books its difference; the ordinary
    // line editor never opens for it.
    bool zwyklyEdytor = false;
    PozycjeHooks.EdytujPozycje = [&zwyklyEdytor](TTowar&, TwoxSimpleObject*) { return zwyklyEdytor = true; };
    TTowar* a = towar(QStringLiteral("Grabie"), "10");
    auto* r = TRemanent::CreateZMagazynu(BazaTowarow(), 0, false);
    BazaRemanentow()->AddItem(r);
    ASSERT_EQ(r->IlePozycji(), 1);
    QString tytul;
    {
        OdpowiedziOkien odp({[&tytul](QWidget* w) {
            tytul = w->windowTitle();
            auto* okno = qobject_cast<TeRemanent_Pozycja*>(w);
            ASSERT_NE(okno, nullptr);
            okno->eIloscStwierdzona->setText(QStringLiteral("8"));
            okno->Zapisz();
            okno->accept();
        }});
        EXPECT_TRUE(r->Pozycja(0)->EdytujProsto());
    }
    PozycjeHooks.EdytujPozycje = nullptr;
    EXPECT_FALSE(zwyklyEdytor);
    EXPECT_EQ(tytul, QStringLiteral("Pozycja remanentu"));
    EXPECT_EQ(ruchy(a->sGUID()), QList<Currency>{Ilo("-2")});
    EXPECT_FALSE(PokazPozycjeRemanentu(nullptr)) << "no line: no window";
}

TEST_F(RemanentTest, OknoPozycjiPokazujeDaneLiniiIOtwieraTowar)
{
    TTowar* a = towar(QStringLiteral("Grabie"), "10");
    a->SetIndeksDostawcy(QStringLiteral("GR-77"));
    a->SetOpisTowaru(QStringLiteral("grabie ogrodowe"));
    auto* r = TRemanent::CreateZMagazynu(BazaTowarow(), 0, false);
    BazaRemanentow()->AddItem(r);
    TeRemanent_Pozycja okno(*r, 0);
    okno.show();
    // the line's data in the read-only grid, packaging and location chosen from dictionaries
    QStringList wiersze;
    for (int i = 0; i < okno.uf->Count(); ++i)
        wiersze << okno.uf->GetPS(i)->DisplayName();
    for (const char* w : {"Cena zakupu", "Cena ewidencyjna", "Kod EAN", "Jednostka miary", "Stawka VAT", "Numer seryjny", "CN",
                          "Indeks", "Grupa", "Dostawca", "Indeks dostawcy", "Opakowanie", "Lokalizacja", "Suma ruchów"})
        EXPECT_TRUE(wiersze.contains(QString::fromUtf8(w))) << w;
    for (int i = 0; i < okno.uf->Count(); ++i) {
        const TPS* ps = okno.uf->GetPS(i);
        const bool edytowalny = ps->DisplayName() == QStringLiteral("Opakowanie") || ps->DisplayName() == QStringLiteral("Lokalizacja");
        EXPECT_EQ(ps->ReadOnly__(), !edytowalny) << ps->DisplayName().toStdString();
    }
    bool dostawcy = false;
    for (int i = 0; i < okno.uf->Count(); ++i)
        if (okno.uf->GetPS(i)->DisplayName() == QStringLiteral("Indeks dostawcy"))
            dostawcy = okno.uf->CellText(1, okno.uf->RowOf(okno.uf->GetPS(i))) == QStringLiteral("GR-77");
    EXPECT_TRUE(dostawcy);
    EXPECT_EQ(okno.eOpis->toPlainText(), QStringLiteral("grabie ogrodowe"));
    // a click on the link opens the warehouse item; its new name shows in the label
    bool otwarty = false;
    PozycjeHooks.EdytujPozycje = [&otwarty](TTowar& t, TwoxSimpleObject*) {
        otwarty = true;
        t.SetNazwa(QStringLiteral("Grabie stalowe"));
        return true;
    };
    okno.lbPowiazanie->Click();
    PozycjeHooks.EdytujPozycje = nullptr;
    EXPECT_TRUE(otwarty);
    EXPECT_TRUE(okno.lbPowiazanie->Caption().endsWith(QStringLiteral("Grabie stalowe"))) << okno.lbPowiazanie->Caption().toStdString();
}

TEST_F(RemanentTest, PozycjeKolumnyWgZaznaczenIGrupaBezPodgrupy)
{
    TTowar* a = towar(QStringLiteral("Grabie"), "10");
    a->SetGrupa(QStringLiteral("Ogród:Narzędzia"));
    a->SetEAN(QStringLiteral("5901234123457"));
    auto* r = TRemanent::CreateZMagazynu(BazaTowarow(), 0, false);
    BazaRemanentow()->AddItem(r);
    TeRemanent okno(*r);
    okno.show();
    const QStringList h = okno.sg->ColumnHeaders();
    const int kod = int(h.indexOf(QStringLiteral("kod"))), grupa = int(h.indexOf(QStringLiteral("grupa"))),
              lok = int(h.indexOf(QStringLiteral("lokalizacja")));
    ASSERT_GT(kod, 0);
    ASSERT_GT(grupa, 0);
    ASSERT_GT(lok, 0);
    const int r0 = okno.sg->FirstDataRow();
    EXPECT_EQ(okno.sg->GetCellText(grupa, r0, true), QStringLiteral("Ogród"));
    EXPECT_EQ(okno.sg->GetCellText(kod, r0, true), QStringLiteral("5901234123457"));
    struct Case {
        QCheckBox* cb;
        int kolumna;
    };
    for (const Case& c : {Case{okno.cbKody, kod}, Case{okno.cbGrupa, grupa}, Case{okno.cbLokalizacja, lok}}) {
        EXPECT_TRUE(okno.sg->IsColumnVisible(c.kolumna)) << c.cb->text().toStdString();
        c.cb->setChecked(false);
        EXPECT_FALSE(okno.sg->IsColumnVisible(c.kolumna)) << c.cb->text().toStdString();
    }
    // "Zmień ilość" is also in the grid's popup
    ASSERT_NE(okno.sg->PopupMenu, nullptr);
    QStringList pozycje;
    for (QAction* a : okno.sg->PopupMenu->actions())
        pozycje << a->text();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Zmień ilość")));
}

} // namespace
