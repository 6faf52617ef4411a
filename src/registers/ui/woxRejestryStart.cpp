#include "registers/ui/woxRejestryStart.h"

#include "registers/BialaLista.h"
#include "registers/algoUslugiDanych.h"
#include "registers/ui/Dane.h"
#include "registers/ui/ModulKontrahenci.h"
#include "registers/ui/Uzytkownik.h"
#include "registers/ui/WyborKontrahenta.h"
#include "registers/woxRegon.h"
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
    ZainstalujWaluty();
    ZarejestrujOkno(QStringLiteral("TeKontrahenci"), FormClassOf<TeKontrahenci>());
}
