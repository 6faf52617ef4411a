// Production and procedures as the program runs them, offscreen through its own start on a fresh
// identity: the module "Produkcja" converts an older product once (with its progress texts) and
// lists its ingredients as recipe lines; "Wyprodukuj" of 5 with open documents makes one PW and
// one RW and moves stock by them; a service not sold at once is refused; a procedure picked in
// the classic invoice editor and in an order window becomes lines of the document.
#include "AwariaZapisu.h"
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxStatus.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeZamowienie.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxZamowienia.h"
#include "sales/ui/TeFakturaKlasyczna.h"
#include "shell/woxAplikacja.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxTozsamosc.h"
#include "start/woxStart.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxDef_Items.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPickDlg.h"
#include "warehouse/ui/TeProdukcja.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Procedury.h"
#include "warehouse/wox_dm_Produkcja.h"

#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <algorithm>

namespace {

// Answers each modal window of the given class once it shows, by the step given for it.
class OdpowiedzOknuProdukcji {
public:
    // Queues a step for a window class. The class is matched later through QObject::inherits, so
    // the name must be the one in Qt's meta-object, and a base class name matches derived windows
    // too. Two steps for the same class are used in the order they were added.
    void Dodaj(const char* klasa, std::function<void(QWidget*)> krok) { kroki_.append({QString::fromLatin1(klasa), std::move(krok)}); }
    // A modal window blocks its caller in a nested event loop, so the answer has to come from a
    // timer that still fires inside that loop. Create the object before the call that opens the
    // window, and keep it alive until that call returns.
    OdpowiedzOknuProdukcji()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // a box made again may stand where a closed one stood: only a live one counts as answered
            if (!w || !w->isVisible()
                || std::any_of(obsluzone_.cbegin(), obsluzone_.cend(), [w](const QPointer<QWidget>& p) { return p == w; }))
                return;
            // The first queued step whose class fits is taken, so windows of different classes may
            // appear in either order. A window that fits no step stays open and is looked at again
            // on the next tick.
            for (int i = 0; i < kroki_.size(); ++i)
                if (w->inherits(kroki_[i].first.toLatin1().constData())) {
                    // Marked before the step has run: the timer fires every 5 ms, and a second
                    // tick on the same window would otherwise use up another step. QPointer turns
                    // null when the window is destroyed, so a new window at the same address is
                    // not mistaken for the old one.
                    obsluzone_ << w;
                    // takeAt removes the step at once, while the step itself runs in a later pass
                    // of the event loop, outside this handler. With w as the context object the
                    // call is dropped if the window is destroyed first.
                    QTimer::singleShot(0, w, [krok = kroki_.takeAt(i).second, w] { krok(w); });
                    return;
                }
        });
        timer_.start();
    }
    // Zero after the tested action means that a window turned up for each queued step. A step
    // counts as gone once it is scheduled, not once it has finished.
    int Pozostalo() const { return int(kroki_.size()); }

private:
    QList<QPair<QString, std::function<void(QWidget*)>>> kroki_;
    QList<QPointer<QWidget>> obsluzone_;
    // Declared last so that it is destroyed first: its handler reads both lists above.
    QTimer timer_;
};

// The input box: the tick boxes as given (by caption), then "Gotowe"; what it showed is kept.
std::function<void(QWidget*)> produkcjaPudelko(QStringList& pokazane, QMap<QString, bool> znaczniki, int liczba = -1)
{
    // pokazane is captured by reference and must outlive the window, while the ticks and the
    // number are copied. A widget that is not a TeWoxInputBox is left as it is.
    return [&pokazane, znaczniki, liczba](QWidget* w) {
        auto* box = qobject_cast<TeWoxInputBox*>(w);
        if (!box)
            return;
        for (TWoxGreenCheckBox* c : box->cbBool)
            if (c && !c->Caption().isEmpty()) {
                // Ticks are set before they are recorded, so pokazane holds the state the box is
                // accepted with. A caption missing from znaczniki keeps the state the program
                // offered.
                if (znaczniki.contains(c->Caption()))
                    c->SetChecked(znaczniki.value(c->Caption()));
                pokazane << (c->Checked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + c->Caption();
            }
        // Labels are recorded after all the tick boxes, and only the visible ones, so expected
        // lists must follow that order.
        for (QLabel* l : box->lKwota)
            if (l && l->isVisible())
                pokazane << l->text();
        // The default of -1 leaves the offered number alone; zero would be entered as a real
        // value.
        if (liczba >= 0 && box->eInt[0])
            box->eInt[0]->SetIntValue(liczba);
        box->accept();
    };
}

class ProdukcjaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    ProdukcjaPoStarcie()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Piekarnia Żytnia"), QStringLiteral("Piekarnia Żytnia s.c."))
    {
    }
    // Only the beginning of the question is compared, so text that follows it does not matter. For
    // other questions the result is false.
    bool odpowiedz(const QString& tresc) override { return tresc.startsWith(QStringLiteral("Czy przygotować powiązany towar")); }
    // Puts a stock item with the given whole quantity, always in kg, into the goods store. The
    // returned pointer is used later to read the stock after production.
    TTowar* towarMagazynu(const QString& nazwa, int stan)
    {
        auto* t = new TTowar();
        t->SetNazwa(nazwa);
        t->Setjm(QStringLiteral("kg"));
        t->SetIlosc(Currency::fromInt(stan));
        BazaTowarow()->AddItem(t);
        return t;
    }

};

TEST_F(ProdukcjaPoStarcie, KonwersjaIProdukcjaZDokumentami)
{
    TTowar* maka = towarMagazynu(QStringLiteral("Mąka żytnia"), 10);
    TTowar* cukier = towarMagazynu(QStringLiteral("Cukier"), 3);
    auto* chleb = new TProdukt;
    chleb->SetNazwa(QStringLiteral("Chleb"));
    chleb->SetJm(QStringLiteral("szt."));
    // The quantities are per piece: 2 kg of flour and, where 0 stands as a marker, half a kilogram
    // of sugar. Currency counts 10000 units to one, so 5000 units are 0.5.
    for (const auto& [t, ilosc] : {std::pair{maka, 2}, std::pair{cukier, 0}}) {
        auto* l = new TTowar(0, chleb);
        l->SetNazwa(t->Nazwa());
        // The GUID ties the recipe line to its stock item; the name is only copied text.
        l->SetGUID_Magazynu(t->sGUID());
        l->SetIlosc(ilosc ? Currency::fromInt(ilosc) : Currency::fromUnits(5000));
        chleb->DodajSkladnik(l);
    }
    BazaProduktow()->AddItem(chleb);
    auto* stary = new TProdukt;
    stary->SetNazwa(QStringLiteral("Bułka dawna"));
    TGenTowarUsluga* g = NowaPozycjaTowarUsluga(QStringLiteral("Mąka żytnia"), QString(), QStringLiteral("kg"),
                                                Currency::fromInt(2), Currency::fromInt(1), Currency::fromInt(5));
    g->SetGUID_Magazyn(maka->sGUID());
    // The ingredient goes into the old list instead of through DodajSkladnik, which is what gives
    // the module something to convert.
    stary->StareSkladniki()->AddEdited(g, true);
    BazaProduktow()->AddItem(stary);
    auto* usluga = new TProdukt;
    usluga->SetNazwa(QStringLiteral("Krojenie"));
    // Both the product and its single ingredient are services, the case used for the refusal at
    // the end.
    usluga->SetUsluga(true);
    auto* ciecie = new TTowar(0, usluga);
    ciecie->SetUsluga(true);
    ciecie->SetIlosc(Currency::fromInt(1));
    usluga->DodajSkladnik(ciecie);
    BazaProduktow()->AddItem(usluga);

    // the module lists every product; the older one is converted once, with its progress text
    QStringList statusy;
    // The existing hook is kept and still called from the replacement, so progress display goes on
    // working while the texts are collected.
    const auto postep = StatusHooks.PokazPostep;
    StatusHooks.PokazPostep = [&](int p, int n, const QString& t) {
        statusy << t;
        if (postep)
            postep(p, n, t);
    };
    auto* modul = dynamic_cast<TeProdukcja*>(okno->OtworzZakladke(QStringLiteral("TeProdukcja"), QStringLiteral("Produkcja"), 0));
    // Restored before the first ASSERT, because a failed ASSERT leaves the function and the hook
    // would then refer to the destroyed statusy and postep.
    StatusHooks.PokazPostep = postep;
    ASSERT_NE(modul, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(statusy.contains(QStringLiteral("Konwertuję Bułka dawna - czekaj..."))) << statusy.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(stary->MaStareSkladniki());
    ASSERT_EQ(stary->IleSkladnikow(), 1);
    // The converted line must still point at the same flour, so that later production can take it
    // from stock.
    EXPECT_EQ(stary->Skladnik(0)->GUID_Magazynu(), maka->sGUID());
    EXPECT_EQ(modul->sg->DataRowCount(), 3);

    // "Wyprodukuj" of 5 with open documents: the box as offered, then one PW and one RW
    modul->sg->SelectObject(chleb);
    ASSERT_EQ(modul->sg->CurrentObject(), chleb);
    modul->sgClick();
    EXPECT_TRUE(modul->bWyprodukuj->isEnabled());
    // The offered number is set by the scarcest ingredient: flour allows 10 / 2 = 5 pieces and
    // sugar 3 / 0.5 = 6, so 5 is offered.
    EXPECT_EQ(modul->miWyprodukuj->text(), QStringLiteral("Wyprodukuj · 5 szt."));
    QStringList pokazane;
    {
        OdpowiedzOknuProdukcji odp;
        // With no ticks and no number given, the box is accepted exactly as offered, which is 5
        // pieces with open documents.
        odp.Dodaj("TeWoxInputBox", produkcjaPudelko(pokazane, {}));
        // "Czy przygotować powiązany towar w magazynie?": yes
        ScriptedMessages::instance().answer({true});
        modul->WyprodukujClick();
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    EXPECT_EQ(pokazane, (QStringList{QStringLiteral("[x] - jawny ruch magazynowy (RW i PW)"),
                                     QStringLiteral("[ ] - od razu sprzedaj na fakturę"),
                                     QStringLiteral("[ ] Wyprodukuj mimo braku składników"),
                                     QStringLiteral("Ilość szt. (możliwe 5)")}));
    TTowar* naStanie = chleb->TowarMagazynowy();
    ASSERT_NE(naStanie, nullptr) << komunikaty().toStdString();
    EXPECT_EQ(naStanie->Ilosc(), Currency::fromInt(5));
    // Five pieces use 5 x 2 = 10 kg of flour, so nothing is left; sugar falls from 3 by 5 x 0.5 =
    // 2.5 to 0.5, or 5000 units.
    EXPECT_EQ(maka->Ilosc(), Currency());
    EXPECT_EQ(cukier->Ilosc(), Currency::fromUnits(5000));
    // The warehouse store is filtered by type, so records that are not warehouse documents do not
    // count.
    QList<TFaMagazynowa*> dokumenty;
    for (int i = 0; i < BazaMagazynu()->Count(); ++i)
        if (auto* d = dynamic_cast<TFaMagazynowa*>(BazaMagazynu()->GetItem(i)))
            dokumenty << d;
    ASSERT_EQ(dokumenty.size(), 2);
    // The order is checked as well: the receipt of the product stands in the store before the
    // issue of its ingredients.
    auto* pw = dynamic_cast<TPW*>(dokumenty[0]);
    auto* rw = dynamic_cast<TRW*>(dokumenty[1]);
    ASSERT_NE(pw, nullptr);
    ASSERT_NE(rw, nullptr);
    ASSERT_EQ(pw->IlePozycji(), 1);
    EXPECT_EQ(pw->Pozycja(0)->Ilosc(), Currency::fromInt(5));
    ASSERT_EQ(rw->IlePozycji(), 2);
    EXPECT_EQ(rw->Pozycja(0)->Ilosc(), Currency::fromInt(10));
    EXPECT_EQ(rw->Pozycja(1)->Ilosc(), Currency::fromUnits(25000));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("zdjąłem 10 kg Mąka żytnia na RW, zdjąłem 2.50 kg Cukier na RW")))
        << komunikaty().toStdString();

    // a service product not sold at once is refused
    modul->sg->SelectObject(usluga);
    ASSERT_EQ(modul->sg->CurrentObject(), usluga);
    // The responder only appends, so the texts of the first box have to be cleared.
    pokazane.clear();
    pudelka.clear();
    {
        OdpowiedzOknuProdukcji odp;
        odp.Dodaj("TeWoxInputBox", produkcjaPudelko(pokazane, {{QStringLiteral("- od razu sprzedaj na fakturę"), false}}));
        // as the button runs it: the refusal is shown and nothing else happens
        RunHandler([modul] { modul->WyprodukujClick(); });
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("To jest usługa. Musi być sprzedana od razu na fakturę!"))) << komunikaty().toStdString();
    EXPECT_EQ(dokumenty.size(), 2);
}

// "Wyprodukuj" with open documents when the warehouse file refuses the PW: the refusal and the
// undoing of the rest are said, no production is reported, no RW is made and no stock moves,
// neither the ingredients' nor the product's.
TEST_F(ProdukcjaPoStarcie, OdmowaZapisuPWNieZdejmujeSkladnikow)
{
    TTowar* maka = towarMagazynu(QStringLiteral("Mąka żytnia"), 10);
    auto* chleb = new TProdukt;
    chleb->SetNazwa(QStringLiteral("Chleb"));
    chleb->SetJm(QStringLiteral("szt."));
    auto* l = new TTowar(0, chleb);
    l->SetNazwa(maka->Nazwa());
    l->SetGUID_Magazynu(maka->sGUID());
    l->SetIlosc(Currency::fromInt(2));
    chleb->DodajSkladnik(l);
    BazaProduktow()->AddItem(chleb);
    auto* modul = dynamic_cast<TeProdukcja*>(okno->OtworzZakladke(QStringLiteral("TeProdukcja"), QStringLiteral("Produkcja"), 0));
    ASSERT_NE(modul, nullptr) << komunikaty().toStdString();
    QCoreApplication::processEvents();
    modul->sg->SelectObject(chleb);
    ASSERT_EQ(modul->sg->CurrentObject(), chleb);
    modul->sgClick();
    QStringList pokazane;
    pudelka.clear();
    {
        // Only records of class TPW are refused. Ingredient and stock writes are not blocked here,
        // so their unchanged values below show that the whole operation was undone.
        AwariaZapisu awaria([](const TBazaX1&, const T_WoxBaseObject& o) { return o.ClassName() == QLatin1String("TPW"); });
        OdpowiedzOknuProdukcji odp;
        odp.Dodaj("TeWoxInputBox", produkcjaPudelko(pokazane, {}));
        // "Czy przygotować powiązany towar w magazynie?": yes
        ScriptedMessages::instance().answer({true});
        RunHandler([modul] { modul->WyprodukujClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0);
        // Without at least one refusal the checks below would not be testing a failed save.
        EXPECT_GE(awaria.odmowy(), 1);
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Pozostałe zmiany tej operacji zostały wycofane: nic z niej nie zostało zapisane.")))
        << komunikaty().toStdString();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Wyprodukowałem"))) << "no report of a production that did not happen";
    EXPECT_EQ(maka->Ilosc(), Currency::fromInt(10)) << "the flour stays in stock";
    for (int i = 0; i < BazaMagazynu()->Count(); ++i)
        EXPECT_EQ(dynamic_cast<TFaMagazynowa*>(BazaMagazynu()->GetItem(i)), nullptr) << "no PW and no RW";
    // A stock item for the bread may or may not exist after the undoing; if it does, its quantity
    // must be zero.
    if (TTowar* naStanie = chleb->TowarMagazynowy())
        EXPECT_EQ(naStanie->Ilosc(), Currency()) << "no bread came into stock";
}

TEST_F(ProdukcjaPoStarcie, ProceduraWEdytorzeKlasycznymIZamowieniu)
{
    auto* p = new TProcedura;
    p->SetNazwa(QStringLiteral("Wymiana oleju"));
    p->SetUsluga(true);
    // The price, the multiplier of 2 and the labour line of 1 at 80 differ on purpose in the
    // numbers they give, so the two ways of inserting can be told apart by name and quantity.
    p->Set_CenaNetto(Currency::fromInt(100));
    p->Set_Mnoznik(Currency::fromInt(2));
    auto* robota = new TTowar(0, p);
    robota->SetNazwa(QStringLiteral("Robocizna"));
    robota->SetUsluga(true);
    robota->SetIlosc(Currency::fromInt(1));
    robota->SetCena(Currency::fromInt(80));
    p->DodajPozycje(robota);
    BazaProcedur()->AddItem(p);

    // the pick dialog, then the box: one line three times
    auto wstaw = [](OdpowiedzOknuProdukcji& odp, QStringList& pokazane, bool jedna) {
        odp.Dodaj("TePickDlg", [](QWidget* w) {
            auto* d = qobject_cast<TePickDlg*>(w);
            if (!d)
                return;
            // The procedure added above is expected in the first row.
            d->lb->setCurrentRow(0);
            d->accept();
        });
        odp.Dodaj("TeWoxInputBox", produkcjaPudelko(pokazane, {{QStringLiteral("Wstaw jednopozycyjnie jako usługę"), jedna}}, 3));
    };

    TFaktura f;
    TeFakturaKlasyczna edytor;
    edytor.Ustaw(&f);
    QStringList pokazane;
    {
        OdpowiedzOknuProdukcji odp;
        wstaw(odp, pokazane, true);
        // The handler is called directly with the button as its sender, and returns only after
        // both windows have been answered.
        edytor.bProcedura->OnClick(edytor.bProcedura);
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    EXPECT_EQ(pokazane, QStringList{QStringLiteral("[x] Wstaw jednopozycyjnie jako usługę")});
    ASSERT_EQ(f.IlePozycji(), 1) << komunikaty().toStdString();
    EXPECT_EQ(f.Pozycja(0)->Nazwa(), QStringLiteral("Wymiana oleju"));
    // As a single line the procedure goes in under its own name, with the multiplier times the
    // count: 2 x 3 = 6.
    EXPECT_EQ(f.Pozycja(0)->Ilosc(), Currency::fromInt(6));
    // The line keeps the GUID of the procedure it came from.
    EXPECT_EQ(f.Pozycja(0)->GUID_Procedury(), p->sGUID());

    TZamowienie z;
    // This local window hides the fixture's okno for the rest of the test.
    TeZamowienie okno;
    okno.Ustaw(&z);
    {
        OdpowiedzOknuProdukcji odp;
        // With the tick cleared the procedure is broken up into its own lines instead of one.
        wstaw(odp, pokazane, false);
        okno.bDodajProcedure->OnClick(okno.bDodajProcedure);
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    ASSERT_EQ(z.IlePozycji(), 1) << komunikaty().toStdString();
    EXPECT_EQ(z.Pozycja(0)->Nazwa(), QStringLiteral("Robocizna"));
    // The labour line's quantity of 1 is taken three times, giving 3; the multiplier of 2 does not
    // enter here, unlike in the single line above.
    EXPECT_EQ(z.Pozycja(0)->Ilosc(), Currency::fromInt(3));
}

} // namespace
