#pragma once
// What the start tests share about the program they run in their own process: the identity's
// state released between two starts, the wait for the main window's start tabs, and a main-menu
// item found by its caption.
#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxListyModulow.h"
#include "shell/woxSlowniki.h"
#include "shell/woxTozsamosci.h"
#include "store/Wox_dm.h"
#include "ui/woxMessageBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>

#include <cmath>
#include <functional>

// Everything the program keeps for its identity, let go as a new run of the program would find it.
inline void ZwolnijTozsamoscProgramu()
{
    ProgramClosing = false;
    BoxesSuppressed = false;
    ZwolnijWox_dm();
    ZapomnijPlikBazySQL();
    ReleaseUstawienia();
    ZwolnijListyModulow();
    ZakonczTozsamosci();
    ZapomnijDomyslnegoUzytkownika();
    // the word lists belong to the identity of this test: the next one reads its own
    ZwolnijSlowniki();
}

// The start runs from the event loop, partly on timers: waited for by the clock, not by a count of
// loop turns that an idle loop spends in no time.
inline void CzekajNaZakladkiStartowe(const TeMain_WOX& okno)
{
    QElapsedTimer zegar;
    zegar.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (okno.StartTrwa() && zegar.elapsed() < 20000);
}

// The menu item of the main window with that caption, searched through every submenu.
inline QAction* PozycjaMenuGlownego(const QString& podpis)
{
    TeMain_WOX* okno = GlowneOkno();
    if (!okno || !okno->MainMenu1)
        return nullptr;
    std::function<QAction*(const QList<QAction*>&)> szukaj = [&](const QList<QAction*>& akcje) -> QAction* {
        for (QAction* a : akcje) {
            if (QString(a->text()).remove(QLatin1Char('&')) == podpis)
                return a;
            if (a->menu())
                if (QAction* w = szukaj(a->menu()->actions()))
                    return w;
        }
        return nullptr;
    };
    return szukaj(okno->MainMenu1->actions());
}

// The open identity's backup is not due for a year: closing its program in a test opens no
// backup window (the tests of the backup at close make theirs due themselves).
inline void KopiaZapasowaNieNalezna()
{
    if (TqWox_dm* dm = qWox_dmJesliJest())
        dm->SetNastepnaKopiaZapasowa(std::floor(Now()) + 365);
}
