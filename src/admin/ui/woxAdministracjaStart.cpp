#include "admin/ui/woxAdministracjaStart.h"

#include "admin/ui/AdministratorX1.h"
#include "admin/ui/AdministratorX1_Obiekty.h"
#include "admin/ui/Baza.h"
#include "admin/ui/BazaX1.h"
#include "admin/ui/EdycjaBazyDanych.h"
#include "admin/ui/Logi.h"
#include "admin/ui/PodgladObiektu.h"
#include "admin/ui/Uzytkownicy.h"
#include "admin/ui/woxKopieStart.h"
#include "admin/ui/wox_DB.h"
#include "admin/woxDef_Dane2.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"

void ZarejestrujAdministracje()
{
    ZarejestrujOkno(QStringLiteral("TeAdministratorVelto"), FormClassOf<TeAdministratorVelto>());
    ZarejestrujOkno(QStringLiteral("TeAdministratorX1"), FormClassOf<TeAdministratorX1>());
    ZarejestrujKopieZapasowe();
    ZarejestrujOkno(QStringLiteral("TeUzytkownicy"), FormClassOf<TeUzytkownicy>());
    ZarejestrujOkno(QStringLiteral("TeLogi"), FormClassOf<TeLogi>());
    ZarejestrujOkno(QStringLiteral("TeBaza"), FormClassOf<TeBaza>());
    ZarejestrujOkno(QStringLiteral("TeAdministratorX1_Obiekty"), FormClassOf<TeAdministratorX1_Obiekty>());
    ZarejestrujDane2();
    StoreServices().AdministrujBaza = [](TBazaX1& store) { return TeAdministratorX1_BazaX1::Execute(&store); };
    StoreServices().PokazListe = [](TWoxList& list, const QString& caption, const QString& title) {
        return ShowObjectList(&list, caption, title, true, false);
    };
    // The fields of a record until the full object window registers itself in this place.
    if (!WspolneUslugi().PokazObiekt)
        WspolneUslugi().PokazObiekt = [](TWoxCommonObject& object) { return TePodgladObiektu::Pokaz(&object); };
}
