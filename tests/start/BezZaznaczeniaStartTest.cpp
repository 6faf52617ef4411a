// The list windows of the workshop, the surgery and the school library, opened as tabs of the
// main window on a fresh identity: an action that needs a chosen row, run with none chosen,
// cancels without a message and changes nothing.
#include "GlowneOknoWTescie.h"
#include "ScriptedMessages.h"

#include "modules/medical/ui/TePacjenci.h"
#include "modules/medical/ui/TeRecepty.h"
#include "modules/medical/ui/TeWizyty.h"
#include "modules/school/ui/TeBiblioteka.h"
#include "modules/workshop/ui/TeOpony.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/TeSerwisy.h"
#include "modules/workshop/ui/TeWypozyczalnia.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "store/woxBazaX1.h"
#include "ui/woxHandlers.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens module tabs in the started main window and runs their row actions while no row is chosen.
// zakladka() opens a tab by its class name and hands it back with its real type. The test opens
// all its tabs first and then goes through a table of labelled calls, emptying the collected
// messages before each one and expecting none after it. The number of workshop orders is taken
// before the calls and compared at the end.
class BezZaznaczeniaPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    BezZaznaczeniaPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Firma Bez Wyboru"), QStringLiteral("Bez Wyboru sp. z o.o.")) {}

    // F has to be the class that klasa names; any other window gives null. The failure is only
    // recorded here, since gtest's ASSERT macros cannot be used in a function that returns a
    // value, and the caller has to check the pointer.
    template <class F>
    F* zakladka(const char* klasa, const char* nazwa)
    {
        QObject* o = okno->OtworzZakladke(QString::fromLatin1(klasa), QString::fromUtf8(nazwa), 0);
        QCoreApplication::processEvents();
        auto* f = dynamic_cast<F*>(o);
        EXPECT_NE(f, nullptr) << klasa << ": " << komunikaty().toStdString();
        return f;
    }
};

} // namespace

TEST_F(BezZaznaczeniaPoStarcie, AkcjaBezZaznaczonegoWierszaNicNieRobiINicNieMowi)
{
    auto* zlecenia = zakladka<TeZlecenia>("TeZlecenia", "Zlecenia");
    auto* opony = zakladka<TeOpony>("TeOpony", "Opony");
    auto* serwisy = zakladka<TeSerwisy>("TeSerwisy", "Serwis");
    auto* pojazdy = zakladka<TePojazdy>("TePojazdy", "Pojazdy");
    auto* flota = zakladka<TeWypozyczalnia>("TeWypozyczalnia", "Flota wypożyczalni");
    auto* pacjenci = zakladka<TePacjenci>("TePacjenci", "Pacjenci");
    auto* wizyty = zakladka<TeWizyty>("TeWizyty", "Wizyty");
    auto* recepty = zakladka<TeRecepty>("TeRecepty", "Recepty papierowe");
    auto* ksiazki = zakladka<TeBiblioteka>("TeBiblioteka", "Książki");
    // Checked once after all the tabs were tried, so one run reports each tab that failed to open.
    ASSERT_TRUE(zlecenia && opony && serwisy && pojazdy && flota && pacjenci && wizyty && recepty && ksiazki);
    // An action such as "Sklonuj" could add an order without saying anything; the count reveals
    // it.
    const int zlecenPrzed = BazaZlecenWarsztatowych()->Count();

    // The calls are kept as closures with a label, which SCOPED_TRACE prints so that a failure
    // names its action.
    const struct {
        const char* akcja;
        std::function<void()> f;
    } akcje[] = {
        {"Zlecenia: Edytuj", [&] { zlecenia->bEdytujClick(); }},
        {"Zlecenia: Zakończ", [&] { zlecenia->bZakonczClick(); }},
        {"Zlecenia: Sklonuj", [&] { zlecenia->bSklonujClick(); }},
        {"Opony: Edytuj", [&] { opony->bEdytujClick(); }},
        {"Opony: Kwit", [&] { opony->bKwitClick(); }},
        {"Serwis: Sklonuj", [&] { serwisy->bSklonujClick(); }},
        {"Serwis: Faktura", [&] { serwisy->bFakturaClick(); }},
        {"Pojazdy: Naprawa", [&] { pojazdy->bNaprawaClick(); }},
        {"Flota: Wypożycz teraz", [&] { flota->bWypozyczTerazClick(); }},
        {"Pacjenci: Edycja", [&] { pacjenci->EdycjaClick(); }},
        {"Pacjenci: Historia", [&] { pacjenci->HistoriaClick(); }},
        {"Wizyty: Oznacz wykonaną", [&] { wizyty->OznaczWykonanaClick(); }},
        {"Wizyty: Anuluj", [&] { wizyty->AnulujClick(); }},
        {"Recepty: Zmień", [&] { recepty->bZmienClick(); }},
        {"Recepty: Drukuj", [&] { recepty->bDrukujClick(); }},
        {"Książki: Edytuj", [&] { ksiazki->bEdytujClick(); }},
        {"Książki: Wypożycz", [&] { ksiazki->bWypozyczClick(); }},
    };
    for (const auto& a : akcje) {
        SCOPED_TRACE(a.akcja);
        // Both collections of messages are emptied for each action, so a text is blamed on the
        // action that caused it.
        pudelka.clear();
        ScriptedMessages::instance().clear();
        RunHandler(a.f);
        EXPECT_EQ(komunikaty(), QString());
    }
    EXPECT_EQ(BazaZlecenWarsztatowych()->Count(), zlecenPrzed);
}
