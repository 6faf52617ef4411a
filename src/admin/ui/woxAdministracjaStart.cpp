#include "admin/ui/woxAdministracjaStart.h"

#include "admin/ui/AdministratorX1.h"
#include "admin/ui/BazaX1.h"
#include "admin/ui/PodgladObiektu.h"
#include "admin/ui/woxKopieStart.h"
#include "admin/ui/wox_DB.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"

void ZarejestrujAdministracje()
{
    ZarejestrujOkno(QStringLiteral("TeAdministratorVelto"), FormClassOf<TeAdministratorVelto>());
    ZarejestrujOkno(QStringLiteral("TeAdministratorX1"), FormClassOf<TeAdministratorX1>());
    ZarejestrujKopieZapasowe();
    StoreServices().AdministrujBaza = [](TBazaX1& store) { return TeAdministratorX1_BazaX1::Execute(&store); };
    // The fields of a record until the full object window registers itself in this place.
    if (!WspolneUslugi().PokazObiekt)
        WspolneUslugi().PokazObiekt = [](TWoxCommonObject& object) { return TePodgladObiektu::Pokaz(&object); };
}
