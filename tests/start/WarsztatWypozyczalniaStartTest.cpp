// The rental fleet, the rentals, the vehicle base and the workshop's turnover reports as the
// program runs them, offscreen through its own start on a fresh identity: each menu item opens
// its module in the main window; a car of the fleet is rented at once from "Wypożyczalnia",
// the rental numbered from the series, and a second rental of the rented car is refused.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxTypes.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/TeSamochod.h"
#include "modules/workshop/ui/TeWypozyczalnia.h"
#include "modules/workshop/ui/TeWypozyczenia.h"
#include "modules/workshop/ui/TeWypozyczenie.h"
#include "modules/workshop/ui/Warsztat_Raporty.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCoreApplication>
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
