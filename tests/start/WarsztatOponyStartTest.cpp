// Tyre storage and the station schedule as the program runs them, offscreen through its own
// start: "Pojazdy / Opony" and "Warsztat / Grafik stanowisk" open their modules from the main
// menu; a new storage order takes a set of four tyres through the tyre window, gets its number
// from the series on "Gotowe" and shows in the list and its summary; its continuation is a new
// order with its own number naming the first one.
#include "GlowneOknoWTescie.h"
#include "OknaModalneWTescie.h"
#include "PrzegladOkien.h"
#include "ScriptedMessages.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "modules/workshop/ui/TeOpony.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/TeWarsztat_Grafik.h"
#include "modules/workshop/ui/TeZlecenieOpon.h"
#include "modules/workshop/ui/TeZlecenieOpon_Opona.h"
#include "modules/workshop/woxDef_Opony.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/woxBazaX1.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Runs on the main window which the base class opens for an identity with these two names. okno,
// komunikaty() and JestOkno(), used throughout the tests below, come from that base.
class OponyPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    OponyPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Opony Pod Lipą"), QStringLiteral("Opony Pod Lipą sp. z o.o.")) {}

    // Looks one level deep: a top-level menu by caption, then its entries. Mnemonic ampersands are
    // stripped before comparing, so "&Opony" matches "Opony". The first match is returned, and
    // null when there is none, which the callers assert on before triggering the action.
    QAction* pozycjaMenu(const QString& menu, const QString& pozycja)
    {
        for (QAction* a : okno->MainMenu1->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == menu && a->menu())
                for (QAction* b : a->menu()->actions())
                    if (QString(b->text()).remove(QLatin1Char('&')) == pozycja)
                        return b;
        return nullptr;
    }
};

// Searches the descendants of w for an exact caption. Unlike pozycjaMenu it does not strip
// ampersands, so a mnemonic added to a button's text makes the lookup return null.
QPushButton* przycisk(QWidget* w, const QString& napis)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == napis)
            return b;
    return nullptr;
}

} // namespace

TEST_F(OponyPoStarcie, MenuOtwieraOponyIGrafikStanowisk)
{
    for (const auto& [menu, pozycja, klasa] :
         {std::tuple {"Pojazdy", "Opony", "TeOpony"}, std::tuple {"Warsztat", "Grafik stanowisk", "TeWarsztat_Grafik"}}) {
        // The window class has to be known to the registry before its menu item is tried.
        EXPECT_TRUE(JestOkno(QString::fromLatin1(klasa))) << klasa;
        QAction* a = pozycjaMenu(QString::fromUtf8(menu), QString::fromUtf8(pozycja));
        ASSERT_NE(a, nullptr) << menu << " / " << pozycja;
        // Drops the messages of the previous pass, so the check after the trigger speaks about
        // this menu item alone.
        ScriptedMessages::instance().clear();
        a->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("nie jest jeszcze dostępna"))) << komunikaty().toStdString();
    }
    EXPECT_NE(okno->findChild<TeOpony*>(), nullptr);
    auto* grafik = okno->findChild<TeWarsztat_Grafik*>();
    ASSERT_NE(grafik, nullptr);
    // Column indexes run from 0 to 20. The schedule tests in WarsztatStartTest.cpp rely on this
    // layout: hour = column + 4, so column 6 is 10:00 and column 19 is 23:00, and column 20 is the
    // "-" column.
    EXPECT_EQ(grafik->gridDzien->ColCount(), 21);
    EXPECT_EQ(grafik->gridTydzien->ColCount(), 9);
}

TEST_F(OponyPoStarcie, KompletOponWPrzechowaniuIKontynuacja)
{
    QAction* a = pozycjaMenu(QStringLiteral("Pojazdy"), QStringLiteral("Opony"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    QCoreApplication::processEvents();
    auto* lista = okno->findChild<TeOpony*>();
    ASSERT_NE(lista, nullptr) << komunikaty().toStdString();
    StraznikPozycji straznik;
    {
        // The answers are queued before the handler runs, because the windows open and have to be
        // closed while bNowaClick is still on the stack.
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZlecenieOpon", [](QWidget* w) {
            auto* z = qobject_cast<TeZlecenieOpon*>(w);
            z->frame->Dane()->SetFirma(QStringLiteral("Jan Kowalski"));
            // Opens the tyre window, so the second answer runs nested inside this one. "Gotowe" of
            // the order is clicked after the tyres are in.
            RunHandler([z] { z->bOponkaClick(); });
            przycisk(z, QStringLiteral("Gotowe"))->click();
        });
        odp.Dodaj("TeZlecenieOpon_Opona", [](QWidget* w) {
            auto* o = qobject_cast<TeZlecenieOpon_Opona*>(w);
            o->eProducent->setText(QStringLiteral("Dębica"));
            o->eA->setText(QStringLiteral("205/55R16"));
            // Setting the text from code moves no focus, so the edit's exit handler is called by
            // hand.
            o->eAExit();
            o->eDOT->setText(QStringLiteral("2323"));
            // The set is the preselected choice: one pass through this window has to give the four
            // tyres counted below.
            EXPECT_TRUE(o->rbKomplet->isChecked());
            przycisk(o, QStringLiteral("Gotowe"))->click();
        });
        straznik.start(QStringLiteral("Nowe zlecenie przechowania"), std::chrono::seconds(60));
        RunHandler([lista] { lista->bNowaClick(); });
        straznik.stop();
        // Zero left means both queued answers were used; nieoczekiwane names windows that opened
        // without an answer waiting.
        EXPECT_EQ(odp.Pozostalo(), 0) << odp.otwarte.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(odp.nieoczekiwane.isEmpty()) << odp.nieoczekiwane.join(QLatin1Char(',')).toStdString();
    }
    ASSERT_EQ(BazaOpon()->Count(), 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TZlecenieOpon*>(BazaOpon()->GetItem(0));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->Numer().startsWith(QStringLiteral("OPO/"))) << z->Numer().toStdString();
    EXPECT_EQ(SafeDaneNazwa(z->Dane()), QStringLiteral("Jan Kowalski"));
    // Fatal on purpose: the loop below reads tyres 0 to 3.
    ASSERT_EQ(z->IleOpon(), 4);
    QStringList pozycje;
    for (int i = 0; i < 4; ++i)
        pozycje << z->Opona(i)->Ktora();
    EXPECT_EQ(pozycje.join(QLatin1Char(' ')), QStringLiteral("LP PP LT PT"));
    // Four tyres of one size give that size once, followed by a line break.
    EXPECT_EQ(z->Rozmiary(), QStringLiteral("205/55R16\n"));
    // With one fixed row and the order in row 1 this is 1 - 1 + 1 = 1.
    EXPECT_EQ(lista->sg->LastDataRow() - lista->sg->FixedRows() + 1, 1) << "the list shows the new order";
    TPodsumowanieModulu stan;
    lista->GetStanModulu(stan);
    EXPECT_EQ(stan.text, QStringLiteral("otwartych zleceń: 1 · do wydania: 0 · sztuk w przechowaniu: 4"));

    // the next season's order from the list's "Sklonuj"
    lista->sg->SelectObject(z);
    {
        OdpowiedzKolejnymOknom odp;
        // The order window is confirmed untouched, so the tyres and the link to the earlier order
        // come from bDuplikujClick itself.
        odp.Dodaj("TeZlecenieOpon", [](QWidget* w) { przycisk(w, QStringLiteral("Gotowe"))->click(); });
        straznik.start(QStringLiteral("Sklonuj"), std::chrono::seconds(60));
        RunHandler([lista] { lista->bDuplikujClick(); });
        straznik.stop();
        EXPECT_EQ(odp.Pozostalo(), 0);
    }
    ASSERT_EQ(BazaOpon()->Count(), 2) << komunikaty().toStdString();
    auto* k = dynamic_cast<TZlecenieOpon*>(BazaOpon()->GetItem(1));
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Kontynuacja());
    EXPECT_EQ(k->PoprzedniNumer(), z->Numer());
    EXPECT_FALSE(k->Numer().isEmpty());
    EXPECT_NE(k->Numer(), z->Numer()) << "the continuation has a number of its own";
    EXPECT_EQ(k->IleOpon(), 4);
}

// "Wymiana opon" of the vehicle list makes a storage order for that vehicle through its editor.
TEST_F(OponyPoStarcie, WymianaOponZWykazuPojazdowZakladaZlecenieDlaPojazdu)
{
    // The action is a replaceable callable, so it is checked for being set before the call further
    // down.
    ASSERT_TRUE(TePojazdy::WymianaOpon);
    auto* p = new TPojazd();
    p->SetNumerRej(QStringLiteral("WE 12345"));
    BazaPojazdow()->AddItem(p);
    // The count before the call is also the index at which the new order is expected afterwards.
    const int przed = BazaOpon()->Count();
    {
        OdpowiedzKolejnymOknom odp;
        odp.Dodaj("TeZlecenieOpon", [](QWidget* w) { przycisk(w, QStringLiteral("Gotowe"))->click(); });
        RunHandler([p] { TePojazdy::WymianaOpon(*p); });
        EXPECT_EQ(odp.Pozostalo(), 0) << komunikaty().toStdString();
    }
    ASSERT_EQ(BazaOpon()->Count(), przed + 1) << komunikaty().toStdString();
    auto* z = dynamic_cast<TZlecenieOpon*>(BazaOpon()->GetItem(przed));
    ASSERT_NE(z, nullptr);
    // Compares pointers: the order has to lead to the very vehicle object held in the store, not
    // to an equal one.
    EXPECT_EQ(z->GetPojazd(), p);
    EXPECT_EQ(z->NumerRejPojazdu(), QStringLiteral("WE 12345"));
}
