// The rental fleet, the rentals, the vehicle base and the workshop's turnover reports as the
// program runs them, offscreen through its own start on a fresh identity: each menu item opens
// its module in the main window; a car of the fleet is rented at once from "Wypożyczalnia",
// the rental numbered from the series, and a second rental of the rented car is refused; a car
// recorded in the fleet window rents at its own daily rate, and a rental without a return blocks
// the car.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxTypes.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/TeSamochod.h"
#include "modules/workshop/ui/TeWypozyczalnia.h"
#include "modules/workshop/ui/TeWypozyczenia.h"
#include "modules/workshop/ui/TeWypozyczenie.h"
#include "modules/workshop/ui/Warsztat_Raporty.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "platform/Clock.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QTextDocument>
#include <QTime>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class WypozyczalniaZMenu : public GlowneOknoNaNowejTozsamosci {
protected:
    WypozyczalniaZMenu()
        : GlowneOknoNaNowejTozsamosci(QStringLiteral("Wypożyczalnia Pod Lipą"), QStringLiteral("Wypożyczalnia Pod Lipą sp. z o.o."))
    {
    }

    QAction* pozycjaMenu(const QString& glowna, const QString& pozycja) const
    {
        for (QAction* a : okno->MainMenu1->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == glowna && a->menu())
                for (QAction* b : a->menu()->actions())
                    if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                        return b;
        return nullptr;
    }
    template <class F>
    F* otworz(const QString& glowna, const QString& pozycja)
    {
        QAction* a = pozycjaMenu(glowna, pozycja);
        EXPECT_NE(a, nullptr) << pozycja.toStdString();
        if (!a)
            return nullptr;
        a->trigger();
        QCoreApplication::processEvents();
        return okno->findChild<F*>();
    }
};

} // namespace

TEST_F(WypozyczalniaZMenu, EachMenuItemOpensItsModule)
{
    EXPECT_NE(otworz<TeWypozyczalnia>(QStringLiteral("Pojazdy"), QStringLiteral("Flota wypożyczalni")), nullptr);
    EXPECT_NE(otworz<TeWypozyczenia>(QStringLiteral("Pojazdy"), QStringLiteral("Wypożyczenia")), nullptr);
    EXPECT_NE(otworz<TePojazdy>(QStringLiteral("Pojazdy"), QStringLiteral("Pojazdy")), nullptr);
    auto* raporty = otworz<TeWarsztat_Raporty>(QStringLiteral("Warsztat"), QStringLiteral("Obroty"));
    ASSERT_NE(raporty, nullptr);
    EXPECT_FALSE(raporty->pc->isTabVisible(raporty->pc->indexOf(raporty->tsRaporty)));
    EXPECT_NE(raporty->tsMechanicy->Form(), nullptr);
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
}

TEST_F(WypozyczalniaZMenu, ACarIsRentedAtOnceAndNotTwice)
{
    auto* s = new TSamochod();
    s->SetNazwa(QStringLiteral("Zielony Fabia"));
    s->SetNumerRej(QStringLiteral("EL 1234A"));
    s->SetMarka(QStringLiteral("Skoda"));
    s->SetModel(QStringLiteral("Fabia"));
    s->SetStanLicznika(41000);
    s->SetStawkaZaDobe(Currency::fromInt(150));
    BazaSamochodow()->AddItem(s);

    auto* flota = otworz<TeWypozyczalnia>(QStringLiteral("Pojazdy"), QStringLiteral("Flota wypożyczalni"));
    ASSERT_NE(flota, nullptr);
    ASSERT_EQ(flota->sg->RowOfObject(s) >= 0, true);
    flota->sg->SelectObject(s);
    RunHandler([flota] { flota->sgClick(); });
    EXPECT_TRUE(flota->sgDolny->isVisibleTo(flota));

    // the car's own window from the fleet's "Zmień" keeps the colour and equipment typed in
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeSamochod", [](QWidget* w) {
            auto* o = qobject_cast<TeSamochod*>(w);
            EXPECT_EQ(o->windowTitle(), QStringLiteral("Samochód"));
            o->eKolor->setText(QStringLiteral("3020 Czerwień drogowa"));
            EXPECT_EQ(o->eRAL->text(), QStringLiteral("3020"));
            o->mWyposazenie->setPlainText(QStringLiteral("hak"));
            o->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            if (o->isVisible())
                o->reject();
        });
        RunHandler([flota] { EdytujWybrany(flota->sg); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString() << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_EQ(s->Kolor(), QStringLiteral("3020 Czerwień drogowa"));
    EXPECT_EQ(s->Wyposazenie(), QStringLiteral("hak"));

    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWypozyczenie", [](QWidget* w) {
            auto* o = qobject_cast<TeWypozyczenie*>(w);
            EXPECT_TRUE(o->lbPojazd->text().startsWith(QStringLiteral("Zielony Fabia")));
            o->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            if (o->isVisible())
                o->reject();
        });
        RunHandler([flota] { flota->bWypozyczTerazClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0);
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaWypozyczen()->Count(), 1) << komunikaty().toStdString();
    auto* w = dynamic_cast<TWypozyczenie*>(BazaWypozyczen()->GetItem(0));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Numer().startsWith(QStringLiteral("Wyp/"))) << w->Numer().toStdString();
    EXPECT_EQ(w->KmStart(), 41000);
    EXPECT_EQ(s->AktualneWypozyczenie(), w);

    ScriptedMessages::instance().clear();
    pudelka.clear();
    RunHandler([flota] { flota->bWypozyczTerazClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Ten samochód jest aktualnie wypożyczony!"))) << komunikaty().toStdString();
    EXPECT_EQ(BazaWypozyczen()->Count(), 1);
}

namespace {

// A row of a property grid by its caption, typed into as a user types (an empty text clears it).
void wpiszWiersz(TwoxPropGrid* g, const QString& etykieta, const QString& tekst)
{
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->CellText(0, r) == etykieta) {
            g->ShowEditor(r);
            QLineEdit* e = g->Editor();
            ASSERT_NE(e, nullptr) << etykieta.toStdString();
            e->setText(tekst);
            g->ApplyEdits();
            return;
        }
    ADD_FAILURE() << "no row " << etykieta.toStdString();
}

// A text with its hard spaces read as any other.
QString zwyklymiSpacjami(QString t) { return t.replace(QChar(0xA0), QLatin1Char(' ')); }

// What a label shows a person: its rich text as plain text.
QString widocznyTekst(const QLabel* l)
{
    QTextDocument d;
    d.setHtml(l->text());
    return zwyklymiSpacjami(d.toPlainText());
}

struct ZegarWypozyczalni {
    explicit ZegarWypozyczalni(const QDateTime& chwila) { Ustaw(chwila); }
    void Ustaw(const QDateTime& chwila) { platform::Clock::setFixed(chwila); }
    ~ZegarWypozyczalni() { platform::Clock::reset(); }
};

} // namespace

// The car recorded in the fleet window at 150,00 a day: "Wypożycz teraz" proposes a week at that
// rate; returned after 3 days and 2 hours it is 4 started days, 600,00 net and 738,00 gross
// (23 %); a rental whose return was cleared lasts on, so the next "Wypożycz teraz" of that car
// is refused as overlapping it.
TEST_F(WypozyczalniaZMenu, RentalTakesTheCarsDailyRateAndAnOpenRentalBlocksTheCar)
{
    ZegarWypozyczalni zegar(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    auto* flota = otworz<TeWypozyczalnia>(QStringLiteral("Pojazdy"), QStringLiteral("Flota wypożyczalni"));
    ASSERT_NE(flota, nullptr);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeSamochod", [](QWidget* w) {
            auto* o = qobject_cast<TeSamochod*>(w);
            wpiszWiersz(o->ogolne, QStringLiteral("Własna nazwa"), QStringLiteral("Zielona Fabia"));
            wpiszWiersz(o->ogolne, QStringLiteral("Numer rejestracyjny"), QStringLiteral("EL 1234A"));
            wpiszWiersz(o->ogolne, QStringLiteral("- Stawka za dobę"), QStringLiteral("150"));
            wpiszWiersz(o->ogolne, QStringLiteral("Stan licznika"), QStringLiteral("41000"));
            o->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            if (o->isVisible())
                o->reject();
        });
        RunHandler([flota] { flota->bNowaClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaSamochodow()->Count(), 1) << komunikaty().toStdString();
    auto* s = dynamic_cast<TSamochod*>(BazaSamochodow()->GetItem(0));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->StawkaZaDobe(), Currency::fromInt(150));
    flota->sg->SelectObject(s);
    RunHandler([flota] { flota->sgClick(); });

    const Currency grosz = Currency::fromUnits(100);
    Currency stawkaWOknie;
    QString proponowane, razem;
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWypozyczenie", [&](QWidget* w) {
            auto* o = qobject_cast<TeWypozyczenie*>(w);
            stawkaWOknie = o->eZaDobe->GetValue();
            proponowane = widocznyTekst(o->lbRazem);
            wpiszWiersz(o->szczegoly, QStringLiteral("Data i godzina zwrotu"), QStringLiteral("04-06-2026 12:00"));
            o->PokazRazem();
            razem = widocznyTekst(o->lbRazem);
            o->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            if (o->isVisible())
                o->reject();
        });
        RunHandler([flota] { flota->bWypozyczTerazClick(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    EXPECT_EQ(stawkaWOknie, Currency::fromInt(150));
    // the proposal is a week, seven started days at the car's rate: 1 050,00 net
    EXPECT_TRUE(proponowane.contains(zwyklymiSpacjami(MoneyText(true, grosz * 105000)))) << proponowane.toStdString();
    ASSERT_EQ(BazaWypozyczen()->Count(), 1) << komunikaty().toStdString();
    auto* w = dynamic_cast<TWypozyczenie*>(BazaWypozyczen()->GetItem(0));
    ASSERT_NE(w, nullptr);
    struct Kwota {
        const char* co;
        Currency ma, oczekiwana;
    } kwoty[] = {
        {"stawka", w->CenaZaDobe(), grosz * 15000},
        {"netto", w->GetWartoscNetto(), grosz * 60000},
        {"brutto", w->GetWartoscBrutto(), grosz * 73800},
    };
    for (const Kwota& k : kwoty)
        EXPECT_EQ(k.ma, k.oczekiwana) << k.co << " " << k.ma.toDouble();
    EXPECT_EQ(w->GetDoby(), 4);
    // each amount beside its label, as a person reads it
    EXPECT_FALSE(razem.contains(QLatin1Char('|'))) << razem.toStdString();
    EXPECT_TRUE(razem.contains(QStringLiteral("Razem:"))) << razem.toStdString();
    EXPECT_TRUE(razem.contains(zwyklymiSpacjami(MoneyText(true, grosz * 60000)))) << razem.toStdString();
    EXPECT_TRUE(razem.contains(zwyklymiSpacjami(MoneyText(true, grosz * 73800)))) << razem.toStdString();

    // the return cleared in the rental's window: the car is out until it comes back
    flota->sg->SelectObject(s);
    RunHandler([flota] { flota->sgClick(); });
    flota->sgDolny->SelectObject(w);
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWypozyczenie", [](QWidget* okienko) {
            auto* o = qobject_cast<TeWypozyczenie*>(okienko);
            wpiszWiersz(o->szczegoly, QStringLiteral("Data i godzina zwrotu"), QString());
            o->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            if (o->isVisible())
                o->reject();
        });
        RunHandler([w] { w->EdytujProsto(); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(w->Zwrot(), 0);
    zegar.Ustaw(QDateTime(QDate(2026, 6, 8), QTime(9, 0)));
    ScriptedMessages::instance().clear();
    pudelka.clear();
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeWypozyczenie", [](QWidget* okienko) {
            auto* o = qobject_cast<TeWypozyczenie*>(okienko);
            o->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
            if (o->isVisible())
                o->reject();
        });
        RunHandler([flota] { flota->bWypozyczTerazClick(); });
    }
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("nakłada się na inne wypożyczenie!"))) << komunikaty().toStdString();
    EXPECT_EQ(BazaWypozyczen()->Count(), 1);
}
