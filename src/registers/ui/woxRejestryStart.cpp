#include "registers/ui/woxRejestryStart.h"

#include "registers/BialaLista.h"
#include "registers/algoUslugiDanych.h"
#include "registers/ui/Dane.h"
#include "registers/ui/BialeListy.h"
#include "registers/ui/ModulKontrahenci.h"
#include "registers/ui/Uzytkownik.h"
#include "registers/ui/WyborKontrahenta.h"
#include "registers/ui/waluty.h"
#include "registers/woxFirmaTozsamosci.h"
#include "registers/woxRegon.h"
#include "registers/woxUslugiRejestrow.h"
#include "registers/woxUzytkownik.h"
#include "registers/woxdef_Waluty.h"
#include "shell/ui/woxRejestrOkien.h"

void ZarejestrujRejestry()
{
    ZainstalujUslugiIdentyfikatorow();
    ZainstalujKontrahentow();
    ZainstalujEdytorDanych();
    ZainstalujWyborKontrahenta();
    ZainstalujEdytorUzytkownika();
    ZainstalujBialaLista();
    ZainstalujRegon();
    ZainstalujUslugiRejestrow();
    ZainstalujFirmeWPowloce();
    ZainstalujWaluty();
    ZarejestrujOkno(QStringLiteral("TeKontrahenci"), FormClassOf<TeKontrahenci>());
    ZarejestrujOkno(QStringLiteral("TeBialeListy"), FormClassOf<TeBialeListy>());
    ZarejestrujOkno(QStringLiteral("TeWaluty"), FormClassOf<TeWaluty>());
}
