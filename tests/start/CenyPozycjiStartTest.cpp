// The price a document's line takes, offscreen through the program's own start: the price type
// set on the invoices' numbering series ("typ ceny:") reaches the lines of a classic invoice,
// and a procedure inserted into a repair order as one line is a service of the order.
#include "GlowneOknoWTescie.h"
#include "ModulyWTescie.h"
#include "OknaModalneWTescie.h"
#include "ProgramWTescie.h"

#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/ui/TeZlecenie.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "sales/ui/TeFaktury.h"
#include "shell/ui/Numerowania.h"
#include "shell/ui/Numerowanie.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxNumerowanie.h"
#include "ui/woxEdit.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "ui/woxMenuLabel.h"
#include "ui/woxPickDlg.h"
#include "ui/woxcolorbutton.h"
#include "warehouse/woxDef_Procedury.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class CenyPozycjiPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    CenyPozycjiPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Sklep Cen Serii"), QStringLiteral("Sklep Żurawinka sp. z o.o."))
    {
    }

    static QPushButton* przycisk(QWidget* okno, const QString& napis)
    {
        for (QPushButton* b : okno->findChildren<QPushButton*>())
            if (b->text() == napis)
                return b;
        return nullptr;
    }
    // "Numerowanie i ceny dla dokumentów", the classic invoices' series edited: its price for new
    // documents chosen from the label's menu, as the user picks it.
    void ustawTypCenyFaktur(const QString& typ)
    {
        QAction* a = PozycjaMenuGlownego(QStringLiteral("Numerowanie i ceny dla dokumentów"));
        ASSERT_NE(a, nullptr);
        a->trigger();
        QCoreApplication::processEvents();
        TeNumerowania* lista = nullptr;
        for (TwoxForm* f : okno->findChildren<TwoxForm*>())
            if (auto* n = qobject_cast<TeNumerowania*>(f))
                lista = n;
        ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
        bool jest = false;
        for (int r = lista->sgN->FirstDataRow(); r <= lista->sgN->LastDataRow(); ++r)
            if (auto* n = dynamic_cast<TNumerowanie*>(lista->sgN->GetObject(r)); n && n->RegID() == QStringLiteral("Faktura")) {
                lista->sgN->SetRow(r);
                jest = true;
            }
        ASSERT_TRUE(jest) << "the classic invoices' series is listed";
        bool wybrano = false;
        OdpowiedzKolejnymOknom odpowiedzi;
        odpowiedzi.Dodaj("TeNumerowanie", [&](QWidget* w) {
            auto* e = static_cast<TeNumerowanie*>(w);
            if (QMenu* m = e->lbJakaCena->DropDownMenu())
                for (QAction* p : m->actions())
                    if (p->text() == typ) {
                        p->trigger();
                        wybrano = true;
                    }
            e->bOK->click();
        });
        lista->sgNDblClick();
        ASSERT_EQ(odpowiedzi.Pozostalo(), 0) << komunikaty().toStdString();
        ASSERT_TRUE(wybrano) << typ.toStdString();
    }
};

// A shop's sweets sold at a gross shelf price: net 100,00 zł, its fixed gross price 120,00 zł,
// its second price 80,00 zł, VAT 23 %. A new classic invoice (net prices by default) in a series
// set to a price type takes that price for its line, in the invoice's own net kind:
// - "cena brutto": 120,00 gross is 120,00 / 1,23 = 97,5609… = 97,56 net; VAT 23 % of 97,56 =
//   22,4388 = 22,44; gross 97,56 + 22,44 = 120,00;
// - "cena 2": 80,00 net; VAT 18,40; gross 98,40.
TEST_F(CenyPozycjiPoStarcie, TypCenySeriiFakturTrafiaDoPozycji)
{
    auto* towar = new TTowar();
    towar->SetNazwa(QStringLiteral("Krówki ciągutki"));
    towar->Setjm(QStringLiteral("kg"));
    towar->SetEAN(QStringLiteral("5901234123457"));
    towar->SetCena(Currency::fromInt(100));
    towar->SetSztywnaCenaBrutto(Currency::fromInt(120));
    towar->SetCena2(Currency::fromInt(80));
    towar->SetStawkaVAT(Currency::fromInt(23));
    BazaTowarow()->AddItem(towar);

    const struct {
        const char* typ;
        Currency cena, netto, vat, brutto;
    } przypadki[] = {
        {"cena brutto", Currency::fromUnits(975600), Currency::fromUnits(975600), Currency::fromUnits(224400), Currency::fromInt(120)},
        {"cena 2", Currency::fromInt(80), Currency::fromInt(80), Currency::fromUnits(184000), Currency::fromUnits(984000)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        ustawTypCenyFaktur(QString::fromUtf8(p.typ));
        auto* faktury = OtworzModul<TeFaktury>(QStringLiteral("TeFaktury"));
        ASSERT_NE(faktury, nullptr) << komunikaty().toStdString();
        QAction* nowa = nullptr;
        for (QAction* a : faktury->findChildren<QAction*>())
            if (a->text() == QStringLiteral("Nowa faktura poza KSEF"))
                nowa = a;
        ASSERT_NE(nowa, nullptr);

        Currency proponowana, cena, netto, vat, brutto;
        bool brutto_ = true;
        OdpowiedzKolejnymOknom odpowiedzi;
        odpowiedzi.Dodaj("TeFakturaKlasyczna", [&](QWidget* w) {
            auto* f = static_cast<TeFakturaKlasyczna*>(w);
            // the barcode typed into the reader edit and Enter pressed
            f->eCzytnik->setText(QStringLiteral("5901234123457"));
            Q_EMIT f->eCzytnik->returnPressed();
            if (auto* t = dynamic_cast<TTowar*>(f->sg->GetObject(f->sg->FirstDataRow()))) {
                cena = t->Cena();
                brutto_ = t->Cechy().WgCenBrutto;
                // the invoice's totals: its VAT by rate, rounded to grosze
                if (auto* d = dynamic_cast<TFaktura*>(t->Dokument())) {
                    netto = d->Netto();
                    vat = d->VAT();
                    brutto = d->Brutto();
                }
            }
            // leaving the new invoice asks whether to stop it and drop its stock movements: yes
            ScriptedMessages::instance().answer({true});
            static_cast<QDialog*>(f)->reject();
        });
        odpowiedzi.Dodaj("TeWoxInputBox", [&](QWidget* w) {
            auto* b = static_cast<TeWoxInputBox*>(w);
            proponowana = b->AmountValue(0);
            b->bGotowe->click();
        });
        nowa->trigger();
        ScriptedMessages::instance().script.clear();
        EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << odpowiedzi.Pozostale().join(QLatin1Char(',')).toStdString() << "\n"
                                            << komunikaty().toStdString();
        EXPECT_FALSE(brutto_) << "a new invoice is by net prices unless the settings say otherwise";
        EXPECT_EQ(proponowana, p.cena);
        EXPECT_EQ(cena, p.cena);
        EXPECT_EQ(netto, p.netto);
        EXPECT_EQ(vat, p.vat);
        EXPECT_EQ(brutto, p.brutto);
    }
}

// "Wymiana oleju" is a procedure of parts and labour whose own flag does not mark it as a
// service; inserted into a repair order "jednopozycyjnie jako usługę" it lands in the order's
// services, priced by the procedure (net 200,00 zł at 23 %: gross 246,00 zł).
TEST_F(CenyPozycjiPoStarcie, ProceduraJednopozycyjnaWZleceniuJestUsluga)
{
    auto* procedura = new TProcedura();
    procedura->SetNazwa(QStringLiteral("Wymiana oleju"));
    procedura->Setjm(QStringLiteral("usł."));
    procedura->SetStawkaVAT(Currency::fromInt(23));
    procedura->Set_CenaNetto(Currency::fromInt(200));
    procedura->Set_CenaBrutto(Currency::fromInt(246));
    procedura->SetUsluga(false);
    procedura->SetRozwijaj(false);
    auto* olej = new TTowar(0, procedura);
    olej->SetNazwa(QStringLiteral("Olej 5W30"));
    olej->SetIlosc(Currency::fromInt(4));
    olej->SetCena(Currency::fromInt(30));
    procedura->DodajPozycje(olej);
    auto* praca = new TUsluga(0, procedura);
    praca->SetNazwa(QStringLiteral("Robocizna"));
    praca->SetIlosc(Currency::fromInt(1));
    praca->SetCena(Currency::fromInt(80));
    procedura->DodajPozycje(praca);
    BazaProcedur()->AddItem(procedura);

    auto* zlecenia = OtworzModul<TeZlecenia>(QStringLiteral("TeZlecenia"));
    ASSERT_NE(zlecenia, nullptr) << komunikaty().toStdString();
    QPushButton* nowe = przycisk(zlecenia, QStringLiteral("Zlecenie z ręki"));
    ASSERT_NE(nowe, nullptr);

    bool jakoUsluga = false;
    OdpowiedzKolejnymOknom odpowiedzi;
    odpowiedzi.Dodaj("TeZlecenie", [](QWidget* w) {
        static_cast<TeZlecenie*>(w)->eNumerZlecenia->setText(QStringLiteral("W/12/2026"));
        w->findChild<QPushButton*>(QStringLiteral("bProcedura"))->click();
        w->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
    });
    odpowiedzi.Dodaj("TePickDlg", [](QWidget* w) {
        auto* d = static_cast<TePickDlg*>(w);
        d->lb->setCurrentRow(0);
        d->bOK->click();
    });
    odpowiedzi.Dodaj("TeWoxInputBox", [&jakoUsluga](QWidget* w) {
        auto* b = static_cast<TeWoxInputBox*>(w);
        jakoUsluga = b->cbBool[0] && b->cbBool[0]->Checked();
        b->bGotowe->click();
    });
    const int przed = BazaZlecenWarsztatowych()->Count();
    nowe->click();
    EXPECT_EQ(odpowiedzi.Pozostalo(), 0) << odpowiedzi.Pozostale().join(QLatin1Char(',')).toStdString() << "\n"
                                        << komunikaty().toStdString();
    EXPECT_TRUE(jakoUsluga) << "the procedure is not unfolded: one line is offered";
    ASSERT_EQ(BazaZlecenWarsztatowych()->Count(), przed + 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TWarsztat*>(BazaZlecenWarsztatowych()->GetItem(BazaZlecenWarsztatowych()->Count() - 1));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->IleCzesci(), 0);
    ASSERT_EQ(z->IleUslug(), 1);
    auto* linia = dynamic_cast<TTowar*>(z->GetUslugi()->GetItem(0));
    ASSERT_NE(linia, nullptr);
    EXPECT_EQ(linia->Nazwa(), QStringLiteral("Wymiana oleju"));
    EXPECT_TRUE(linia->Usluga());
    EXPECT_EQ(linia->GUID_Procedury(), procedura->sGUID());
    EXPECT_EQ(z->SumaNetto(), Currency::fromInt(200));
    EXPECT_EQ(z->SumaBrutto(), Currency::fromInt(246));
}

} // namespace
