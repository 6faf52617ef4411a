// The production, goods item and dossier windows over their records: the products list leaves
// deleted products out unless the settings ask for them and shows what stock allows only when
// asked; "Gotowe" of a product makes a multiplier of 0 one; the goods window marks and refuses a
// name that is not one line, embeds its sales dossier once; the item dossier charts from three
// sale lines.
#include "MagazynFixture.h"

#include "core/woxDane.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "documents/woxDef_Towary.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPS.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeProdukcja.h"
#include "warehouse/ui/TeTowar.h"
#include "warehouse/wox_dm_Produkcja.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

class OknaProdukcjiTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        usuniete_ = StoreServices().OdczytajUsuniete;
    }
    // the stores read through the service after this test: it goes back as it was
    void TearDown() override
    {
        StoreServices().OdczytajUsuniete = usuniete_;
        MagazynTest::TearDown();
    }
    std::function<bool()> usuniete_;
    TProdukt* produkt(const QString& nazwa, bool usuniety = false)
    {
        auto* p = new TProdukt;
        p->SetNazwa(nazwa);
        p->SetJm(QStringLiteral("szt."));
        auto* l = new TTowar(0, p);
        l->SetUsluga(true);
        l->SetIlosc(Ilo("1"));
        p->DodajSkladnik(l);
        BazaProduktow()->AddItem(p);
        if (usuniety)
            p->SetUsuniety(true);
        return p;
    }
    static QList<TWoxBaseObject*> obiekty(const TwoxGrid* sg)
    {
        QList<TWoxBaseObject*> w;
        for (int r = sg->FixedRows(); r <= sg->LastDataRow(); ++r)
            if (TWoxBaseObject* o = sg->GetObject(r))
                w << o;
        return w;
    }
};

TEST_F(OknaProdukcjiTest, ListaProduktowBezUsunietychIDostepnosc)
{
    TProdukt* chleb = produkt(QStringLiteral("Chleb"));
    TProdukt* stary = produkt(QStringLiteral("Stary"), true);
    for (bool pokazUsuniete : {false, true}) {
        StoreServices().OdczytajUsuniete = [pokazUsuniete] { return pokazUsuniete; };
        TeProdukcja okno;
        okno.show();
        const QList<TWoxBaseObject*> w = obiekty(okno.sg);
        EXPECT_TRUE(w.contains(chleb)) << pokazUsuniete;
        EXPECT_EQ(w.contains(stary), pokazUsuniete) << "deleted products follow the setting";
        EXPECT_FALSE(okno.sg->IsColumnVisible(11));
        okno.cbDostepnosc->setChecked(true);
        EXPECT_TRUE(okno.sg->IsColumnVisible(10));
        EXPECT_TRUE(okno.sg->IsColumnVisible(11));
        okno.sg->SelectObject(chleb);
        okno.sgClick();
        EXPECT_TRUE(okno.bWyprodukuj->isEnabled());
        EXPECT_TRUE(okno.miWyprodukuj->isEnabled());
        EXPECT_EQ(okno.miWyprodukuj->text(), QStringLiteral("Wyprodukuj · bez limitu"));
        EXPECT_EQ(okno.sg->GetCellText(11, okno.sg->FixedRows() + int(w.indexOf(chleb)), true), QStringLiteral("bez limitu"));
    }
}

TEST_F(OknaProdukcjiTest, ListaProduktowWgNazwyPotemKodu)
{
    auto nowy = [](const QString& nazwa, const QString& ean) {
        auto* p = new TProdukt;
        p->SetNazwa(nazwa);
        p->SetEAN(ean);
        BazaProduktow()->AddItem(p);
        return p;
    };
    TProdukt* zurek = nowy(QStringLiteral("Żurek"), QString());
    TProdukt* bulkaB = nowy(QStringLiteral("bułka"), QStringLiteral("2"));
    TProdukt* bulkaA = nowy(QStringLiteral("Bułka"), QStringLiteral("1"));
    TeProdukcja okno;
    okno.show();
    EXPECT_EQ(obiekty(okno.sg), (QList<TWoxBaseObject*>{bulkaA, bulkaB, zurek}));
}

TEST_F(OknaProdukcjiTest, BezProduktuBezProdukcji)
{
    TeProdukcja okno;
    okno.show();
    okno.sgClick();
    EXPECT_FALSE(okno.bWyprodukuj->isEnabled());
    EXPECT_FALSE(okno.miWyprodukuj->isEnabled());
    EXPECT_EQ(okno.miWyprodukuj->text(), QStringLiteral("Wyprodukuj"));
}

TEST_F(OknaProdukcjiTest, GotoweProduktuMnoznikJeden)
{
    TProdukt* p = produkt(QStringLiteral("Chleb"));
    ASSERT_TRUE(p->Mnoznik().isZero());
    TeProdukt okno(*p);
    okno.eNazwa->setText(QStringLiteral("Chleb razowy"));
    okno.bOK->click();
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    EXPECT_EQ(p->Nazwa(), QStringLiteral("Chleb razowy"));
    EXPECT_EQ(p->Mnoznik(), Ilo("1"));
    EXPECT_EQ(okno.lbMozliwe->text(), QStringLiteral("bez limitu"));
}

TEST_F(OknaProdukcjiTest, ProduktStawkaZListyIPolaZeSlownikow)
{
    // The rate is chosen as a rate (an exempt code too), never shown as an amount of money; the
    // unit, packaging, GTU and the group come from their dictionaries.
    UtworzSlowniki();
    struct Zwolnij {
        ~Zwolnij() { ZwolnijSlowniki(); }
    } zwolnij;
    TProdukt* p = produkt(QStringLiteral("Chleb"));
    struct Case {
        const char* stawka;
        QString tekst;
    };
    for (const Case& c : {Case{"23", QStringLiteral("23%")}, Case{"-1", QStringLiteral("zw.")}}) {
        p->SetStawkaVAT(Ilo(c.stawka));
        TeProdukt okno(*p);
        EXPECT_EQ(okno.eStawkaVAT->EditType(), editStawkaVAT);
        EXPECT_EQ(okno.eStawkaVAT->text(), c.tekst);
        okno.bOK->click();
        EXPECT_EQ(p->StawkaVAT(), Ilo(c.stawka)) << c.stawka;
    }
    TeProdukt okno(*p);
    okno.show();
    // the row of the settings grid under its caption, with the dictionary it offers
    T_Slownik* grupa = nullptr;
    for (int i = 0; i < okno.uf->Count(); ++i)
        if (okno.uf->GetPS(i)->DisplayName() == QStringLiteral("Grupa"))
            if (auto* s = dynamic_cast<TPS_Slownik*>(okno.uf->GetPS(i)))
                grupa = s->Slownik();
    const struct {
        const char* pole;
        T_Slownik* jest;
        T_Slownik* ma;
    } przypadki[] = {
        {"Grupa", grupa, SlownikWgNazwy(QStringLiteral("Towary-Grupy"))},
        {"Miara:", okno.eJm->Slownik(), SlownikWgNazwy(QStringLiteral("Towary-JM"))},
        {"Opakowanie:", okno.eOpakowanie->Slownik(), SlownikWgNazwy(QStringLiteral("Towary-Opakowania"))},
        {"GTU:", okno.eGTU->Slownik(), SlownikGTU()},
    };
    for (const auto& c : przypadki) {
        EXPECT_NE(c.jest, nullptr) << c.pole;
        EXPECT_EQ(c.jest, c.ma) << c.pole;
    }
}

TEST_F(OknaProdukcjiTest, OknoTowaruNazwaIOsadzenie)
{
    TTowar* t = towar(QStringLiteral("Farba"), "5");
    TeTowar okno(*t, false);
    okno.eNazwa->setText(QStringLiteral("Farba  biała"));
    EXPECT_FALSE(okno.eNazwa->styleSheet().isEmpty()) << "amber";
    okno.bGotowe->click();   // the question is answered "Nie": the window stays and nothing is written
    EXPECT_NE(okno.result(), int(QDialog::Accepted));
    EXPECT_EQ(t->Nazwa(), QStringLiteral("Farba"));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Pole NAZWA zawiera niedopuszczalne znaki"))) << ostatniKomunikat().toStdString();
    okno.eNazwa->setText(QStringLiteral("Farba biała"));
    EXPECT_TRUE(okno.eNazwa->styleSheet().isEmpty());

    // "Sprzedaż" twice: one embedded dossier
    okno.PokazRaport(1);
    okno.PokazRaport(1);
    EXPECT_EQ(okno.pnlSprzedaz->findChildren<TeDossier*>().size(), 1);

    okno.bGotowe->click();
    EXPECT_EQ(okno.result(), int(QDialog::Accepted));
    EXPECT_EQ(t->Nazwa(), QStringLiteral("Farba biała"));
}

TEST_F(OknaProdukcjiTest, WykresDossierOdTrzechSprzedazy)
{
    TTowar* t = towar(QStringLiteral("Farba"), "50");
    for (int i = 0; i < 3; ++i) {
        auto* f = new TFaktura();
        f->SetNumer(QStringLiteral("FV/%1").arg(i + 1));
        linia(*f, t, "1");
        BazaFaktur()->AddItem(f);
        TeTowar_Dossier d(t, nullptr);
        EXPECT_EQ(d.Linie.Sprzedaz.size(), i + 1);
        EXPECT_EQ(d.pnlWykres->isVisibleTo(&d), i + 1 > 2) << i + 1;
    }
}

} // namespace
