#include "modules/hotel/ui/woxHotelOkna.h"

#include "modules/hotel/ui/TeHotel_Oferta.h"
#include "modules/hotel/ui/TeHotel_Oferty.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja_Nowa.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/woxRejestrOkien.h"
#include "ui/woxPickDlg.h"

void ZarejestrujHotelOkna()
{
    ZarejestrujHotel();
    HotelHooks.OknoRezerwacji = [](TRezerwacja& r) { return TeHotel_Rezerwacja::Pokaz(r); };
    HotelHooks.OknoOferty = [](TOfertaHotelu& o) { return TeHotel_Oferta::Pokaz(o); };
    HotelHooks.WybierzObiekt = [](const TCustomWoxStrings& linie, const QString& tytul, const QString& info) {
        return WybierzObiekt(&linie, tytul, info, nullptr);
    };
    HotelHooks.DrukujTekst = [](const QString& tytul, const QString& tekst, TWoxBaseObject& obiekt) {
        return DrukujTekstIndeksu(obiekt.GetIndeks(), tytul, tekst);
    };
    ZarejestrujOkno(QStringLiteral("TeHotel_Oferty"), FormClassOf<TeHotel_Oferty>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Oferta"), FormClassOf<TeHotel_Oferta>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Rezerwacja_Nowa"), FormClassOf<TeHotel_Rezerwacja_Nowa>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Rezerwacja"), FormClassOf<TeHotel_Rezerwacja>());
}
