#pragma once
// What the scheduler's start test and the menu crawl seed alike for the day plan: a patient with
// a visit of today and its next contact, stored in the medical area's lists.
#include "core/woxDane.h"
#include "core/woxTypes.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "store/woxBazaX1.h"

#include <QString>

// Łucja Świątek's check-up ("Kontrola") today at 8:00, with her next contact today at the hour
// given (fractions of an hour allowed).
inline TWizyta* WizytaDzisiaj(TDateTime dzis, double godzinaKontaktu)
{
    auto* pacjent = new TPacjent();
    pacjent->Odbiorca()->SetImie(QStringLiteral("Łucja"));
    pacjent->Odbiorca()->SetNazwisko(QStringLiteral("Świątek"));
    BazaPacjentow()->AddItem(pacjent);
    auto* wizyta = new TWizyta();
    wizyta->Set_GUIDPacjenta(pacjent->sGUID());
    wizyta->SetData(dzis + 8.0 / 24);
    wizyta->SetNastepnyKontakt(dzis + godzinaKontaktu / 24);
    wizyta->SetNazwa(QStringLiteral("Kontrola"));
    BazaWizyt()->AddItem(wizyta);
    return wizyta;
}
