/*
 * Connects the equipment service records to their windows. The module's own registration comes
 * first, then the hooks that let record code open editors and the history without knowing the
 * window classes, and last the windows are registered under their class names.
 */
#include "modules/workshop/ui/woxOknaSerwisu.h"

#include "modules/workshop/ui/TeDozorTechniczny.h"
#include "modules/workshop/ui/TeSerwis.h"
#include "modules/workshop/ui/TeSerwisy.h"
#include "modules/workshop/ui/TeSprzet.h"
#include "modules/workshop/ui/TeSprzet_Historia.h"
#include "modules/workshop/ui/TeSprzet_Wybierz.h"
#include "modules/workshop/ui/TeSprzety.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "shell/ui/woxRejestrOkien.h"

void ZarejestrujOknaSerwisu()
{
    ZarejestrujSerwis();
    // The editing hooks pass on the editor's result, while the history hook returns nothing.
    SerwisHooks.EdytujSerwis = [](TSerwis& z) { return TeSerwis::Edytuj(z); };
    SerwisHooks.EdytujSprzet = [](TSprzet& s) { return EdytujSprzet(s); };
    SerwisHooks.EdytujSprzetDT = [](TSprzet& s) { return EdytujSprzetDT(s); };
    // This hook takes a pointer where the others take a reference, and hands it on unchecked.
    SerwisHooks.HistoriaSprzetu = [](TSprzet* s) { HistoriaSprzetu(s); };
    // The text is the key of the window and has to stay in step with the class beside it.
    ZarejestrujOkno(QStringLiteral("TeSerwisy"), FormClassOf<TeSerwisy>());
    ZarejestrujOkno(QStringLiteral("TeSerwis"), FormClassOf<TeSerwis>());
    ZarejestrujOkno(QStringLiteral("TeSprzety"), FormClassOf<TeSprzety>());
    ZarejestrujOkno(QStringLiteral("TeSprzet"), FormClassOf<TeSprzet>());
    ZarejestrujOkno(QStringLiteral("TeSprzet_Historia"), FormClassOf<TeSprzet_Historia>());
    ZarejestrujOkno(QStringLiteral("TeSprzet_Wybierz"), FormClassOf<TeSprzet_Wybierz>());
    ZarejestrujOkno(QStringLiteral("TeDozorTechniczny"), FormClassOf<TeDozorTechniczny>());
    ZarejestrujOkno(QStringLiteral("TeDozorTechniczny_Sprzet"), FormClassOf<TeDozorTechniczny_Sprzet>());
}
