/*
 * Connects the tyre storage records to their windows. The module's own registration runs first,
 * then the hooks receive the editors, so that record code can open a window without including it,
 * and last the windows are entered in the register by name.
 */
#include "modules/workshop/ui/woxOknaOpon.h"

#include "modules/workshop/ui/TeOpony.h"
#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/TeWarsztat_Grafik.h"
#include "modules/workshop/ui/TeZlecenieOpon.h"
#include "modules/workshop/ui/TeZlecenieOpon_Opona.h"
#include "modules/workshop/woxDef_Opony.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"

void ZarejestrujOknaOpon()
{
    ZarejestrujOpony();
    // The editor's result goes back to whoever called the hook.
    OponyHooks.EdytujZlecenie = [](TZlecenieOpon& z) { return TeZlecenieOpon::Edytuj(z); };
    OponyHooks.EdytujOpone = [](TOpona& o) { return TeZlecenieOpon_Opona::Edytuj(o); };
    // "Wymiana opon" of the vehicle list: a new storage order for the vehicle, through its editor
    TePojazdy::WymianaOpon = [](TPojazd& p) { DodajDoListy(BazaOpon(), TZlecenieOpon::CreateDlaPojazdu(&p), false); };
    // Each text repeats its class name, so renaming a class means changing both.
    ZarejestrujOkno(QStringLiteral("TeOpony"), FormClassOf<TeOpony>());
    ZarejestrujOkno(QStringLiteral("TeZlecenieOpon"), FormClassOf<TeZlecenieOpon>());
    ZarejestrujOkno(QStringLiteral("TeZlecenieOpon_Opona"), FormClassOf<TeZlecenieOpon_Opona>());
    ZarejestrujOkno(QStringLiteral("TeWarsztat_Grafik"), FormClassOf<TeWarsztat_Grafik>());
}
