#pragma once
// The main menu's item of a module, as the user finds it under its group ("Bank / Przelewy"),
// and the module window it opened.
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "ui/woxForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

// The item of the module whose window is of that class, searched through the module groups.
inline QAction* AkcjaModulu(const QString& klasa)
{
    TeMain_WOX* okno = GlowneOkno();
    TModul* modul = WoxApplication()->ModulWgKlasyOkna(klasa);
    if (!okno || !okno->MainMenu1 || !modul)
        return nullptr;
    const auto& lista = WoxApplication()->ListaModulow();
    const int nr = int(std::find(lista.begin(), lista.end(), modul) - lista.begin());
    // the module groups are the main menu's items marked above 554
    for (QAction* grupa : okno->MainMenu1->actions())
        if (QMenu* m = grupa->menu(); m && grupa->data().toInt() > 554)
            for (QAction* a : m->actions())
                if (!a->isSeparator() && !a->menu() && a->data().toInt() == nr && a->data().isValid())
                    return a;
    return nullptr;
}

// The module's item pressed; its window among the main window's tabs.
template <class Okno> Okno* OtworzModul(const QString& klasa)
{
    QAction* a = AkcjaModulu(klasa);
    if (!a)
        return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    TeMain_WOX* okno = GlowneOkno();
    for (TwoxForm* f : okno->findChildren<TwoxForm*>())
        if (auto* o = qobject_cast<Okno*>(f))
            return o;
    return nullptr;
}
