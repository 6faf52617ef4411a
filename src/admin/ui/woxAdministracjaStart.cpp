#include "admin/ui/woxAdministracjaStart.h"

#include "admin/ui/wox_DB.h"
#include "shell/ui/woxRejestrOkien.h"

void ZarejestrujAdministracje()
{
    ZarejestrujOkno(QStringLiteral("TeAdministratorVelto"), FormClassOf<TeAdministratorVelto>());
}
