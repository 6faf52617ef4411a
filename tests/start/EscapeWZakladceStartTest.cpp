// Escape in a module shown as a tab of the main window, as a user presses it in the module's
// list: the module stays whole in its tab (the main window's own Escape brings the start tab
// forward), and coming back to the tab shows its widgets, which take the clicks.
#include "GlowneOknoWTescie.h"

#include "shell/ui/strona_glowna.h"
#include "ui/woxForm.h"
#include "ui/woxGrid.h"
#include "ui/woxPageControl.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPoint>
#include <gtest/gtest.h>

namespace {

class EscapeWZakladce : public GlowneOknoNaNowejTozsamosci {
protected:
    EscapeWZakladce() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Escape w Zakładce"), QStringLiteral("Klawisze Escape sp. z o.o.")) {}
    // the new community the empty store's module makes is confirmed
    bool odpowiedz(const QString&) override { return true; }
};

// The widget of the form that has the keyboard, as a click into its list gives it.
QWidget* celKlawisza(TwoxForm* forma)
{
    if (auto* siatka = forma->findChild<TwoxGrid*>()) {
        siatka->setFocus();
        return siatka;
    }
    forma->setFocus();
    return forma;
}

} // namespace

TEST_F(EscapeWZakladce, EscapeWLiscieModuluNieOproznaZakladki)
{
    const char* moduly[] = {"Wspólnoty", "Lokale", "Liczniki", "Pacjenci", "Wizyty"};
    for (const char* nazwa : moduly) {
        SCOPED_TRACE(nazwa);
        QAction* a = PozycjaMenuGlownego(QString::fromUtf8(nazwa));
        ASSERT_NE(a, nullptr);
        a->trigger();
        QCoreApplication::processEvents();
        TwoxTabSheet* arkusz = okno->pc->GetActiveTabSheet();
        TwoxForm* forma = okno->pc->GetActiveForm();
        if (!forma || !arkusz)
            continue;   // a module shown as a window of its own (the meters list asks for its community)
        ASSERT_TRUE(forma->isVisible());
        const int zakladek = okno->pc->count();

        QWidget* cel = celKlawisza(forma);
        QKeyEvent wcisniety(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(cel, &wcisniety);
        QKeyEvent puszczony(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(cel, &puszczony);
        QCoreApplication::processEvents();

        // the module keeps its tab and its widgets
        EXPECT_GE(okno->pc->count(), zakladek);
        ASSERT_GE(okno->pc->indexOf(arkusz), 0);
        EXPECT_EQ(arkusz->Form(), forma);
        okno->pc->setCurrentWidget(arkusz);
        QCoreApplication::processEvents();
        EXPECT_TRUE(forma->isVisible()) << "the tab shows its module again";
        // a click in the middle of the tab lands on the module, not on an empty page
        QWidget* podKursorem = arkusz->childAt(QPoint(arkusz->width() / 2, arkusz->height() / 2));
        ASSERT_NE(podKursorem, nullptr);
        EXPECT_TRUE(podKursorem == forma || forma->isAncestorOf(podKursorem)) << podKursorem->metaObject()->className();
    }
}
