/*
 * Saves both print globals on entry and puts them back on exit, so nested scopes must end in
 * reverse order.
 */
#include "core/woxDrukowany.h"

bool DrukZAdministracji = false;
T_WoxBaseObject* DrukowanyObiekt = nullptr;

TDrukowanieObiektu::TDrukowanieObiektu(T_WoxBaseObject* Obiekt, bool ZAdministracji)
    : poprzedni_(DrukowanyObiekt), poprzedniZAdministracji_(DrukZAdministracji)
{
    DrukowanyObiekt = Obiekt;
    // False leaves a flag set by an enclosing scope as it is.
    if (ZAdministracji)
        DrukZAdministracji = true;
}

TDrukowanieObiektu::~TDrukowanieObiektu()
{
    DrukowanyObiekt = poprzedni_;
    DrukZAdministracji = poprzedniZAdministracji_;
}
