#include "modules/office/ui/woxOknaBiuraStart.h"

#include "documents/woxPozycjazReki.h"
#include "modules/office/ui/TeDokumenty.h"
#include "modules/office/ui/TeKomis.h"
#include "modules/office/ui/TeKorespondencje.h"
#include "modules/office/ui/TeMarza.h"
#include "modules/office/ui/TePoczta_Papierowa.h"
#include "modules/office/ui/PlanDnia.h"
#include "modules/office/ui/TePolisy.h"
#include "modules/office/ui/TeReklamacje.h"
#include "modules/office/ui/TeSprawy.h"
#include "modules/office/ui/Terminarz.h"
#include "modules/office/ui/edycjanotatki.h"
#include "modules/office/woxDef_Reklamacje.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/wox_dm_Komis.h"
#include "modules/office/wox_dm_polisy.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/woxDef_Sprawy.h"
#include "shell/ui/woxRejestrOkien.h"

void ZarejestrujOknaBiura()
{
    ZarejestrujDokumenty();
    ZarejestrujPolisy();
    ZarejestrujReklamacje();
    ZarejestrujKomis();
    ZarejestrujTerminarz();
    ZarejestrujSprawy();
    ZarejestrujOknaPoczty();
    ZarejestrujOknaKorespondencji();
    ZarejestrujOknaZdarzen();
    DokumentyOgolneHooks.OknoDokumentu = [](TWoxBaseObject& d) {
        auto* dokument = dynamic_cast<TDokument*>(&d);
        return dokument && EdytujDokument(*dokument);
    };
    PolisyHooks.OknoPolisy = [](TPolisa& p) { return TePolisa::Edytuj(p); };
    PolisyHooks.OknoSkladnika = [](TMikroSkladnik& s) { return EdytujSkladnikPolisy(s); };
    PolisyHooks.OknoObiektu = [](TObiektPolisy& o) { return EdytujObiektPolisy(o); };
    ReklamacjeHooks.OknoReklamacji = [](TReklamacja& r) { return TeReklamacja::Edytuj(r); };
    ReklamacjaPozycjiHook = [](TTowar& pozycja) { return ReklamacjaDlaPozycji(pozycja); };
    KomisHooks.OknoUmowy = [](TKomis& k) { return TeKomis_Umowa::Edytuj(k); };
    SprawyHooks.OknoSprawy = [](TSprawa& s) { return TeSprawa::Edytuj(s); };
    ZarejestrujOkno(QStringLiteral("TeDokumenty"), FormClassOf<TeDokumenty>());
    ZarejestrujOkno(QStringLiteral("TeDokument"), FormClassOf<TeDokument>());
    ZarejestrujOkno(QStringLiteral("TePolisy"), FormClassOf<TePolisy>());
    ZarejestrujOkno(QStringLiteral("TePolisa"), FormClassOf<TePolisa>());
    ZarejestrujOkno(QStringLiteral("TeReklamacje"), FormClassOf<TeReklamacje>());
    ZarejestrujOkno(QStringLiteral("TeReklamacja"), FormClassOf<TeReklamacja>());
    ZarejestrujOkno(QStringLiteral("TeKomis"), FormClassOf<TeKomis>());
    ZarejestrujOkno(QStringLiteral("TeKomis_Umowa"), FormClassOf<TeKomis_Umowa>());
    ZarejestrujOkno(QStringLiteral("TeMarza"), FormClassOf<TeMarza>());
    ZarejestrujOkno(QStringLiteral("TePoczta_Papierowa"), FormClassOf<TePoczta_Papierowa>());
    ZarejestrujOkno(QStringLiteral("TeZbiorowka"), FormClassOf<TeZbiorowka>());
    ZarejestrujOkno(QStringLiteral("TeZbiorowka_Pozycja"), FormClassOf<TeZbiorowka_Pozycja>());
    ZarejestrujOkno(QStringLiteral("TeKorespondencje"), FormClassOf<TeKorespondencje>());
    ZarejestrujOkno(QStringLiteral("TeKorespondencja"), FormClassOf<TeKorespondencja>());
    ZarejestrujOkno(QStringLiteral("TeSprawy"), FormClassOf<TeSprawy>());
    ZarejestrujOkno(QStringLiteral("TeSprawa"), FormClassOf<TeSprawa>());
    ZarejestrujOkno(QStringLiteral("TePlanDnia"), FormClassOf<TePlanDnia>());
    ZarejestrujOkno(QStringLiteral("TeTerminarz"), FormClassOf<TeTerminarz>());
}
