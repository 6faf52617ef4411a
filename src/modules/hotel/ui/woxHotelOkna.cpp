/*
 * Connects the hotel's records with its windows at start-up, so that the record code can open
 * dialogs and print without including any window header. The hooks carry the calls that records
 * make, while the registered names let a window be created from its text name.
 */
#include "modules/hotel/ui/woxHotelOkna.h"

#include "modules/hotel/ui/TeCheckIn.h"
#include "modules/hotel/ui/TeCheckOut.h"
#include "modules/hotel/ui/TeHotel_Dane.h"
#include "modules/hotel/ui/TeHotel_Grafik.h"
#include "modules/hotel/ui/TeHotel_Meldunki.h"
#include "modules/hotel/ui/TeHotel_Oferta.h"
#include "modules/hotel/ui/TeHotel_Oferty.h"
#include "modules/hotel/ui/TeHotel_Pokoj.h"
#include "modules/hotel/ui/TeHotel_Pokoje.h"
#include "modules/hotel/ui/TeHotel_Pokojowe.h"
#include "modules/hotel/ui/TeHotel_Posilki.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja_Nowa.h"
#include "modules/hotel/ui/TeHotel_Rezerwacje.h"
#include "modules/hotel/ui/TeHotel_Rozliczenia.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/woxRejestrOkien.h"
#include "ui/woxPickDlg.h"

// Has to run before a hotel window or hook is used: ZnajdzRezerwacje, for one, treats an unset
// WybierzObiekt as a cancelled choice.
void ZarejestrujHotelOkna()
{
    ZarejestrujHotel();
    // Each of these hooks gets a record by reference, so there is no null case, and passes back
    // the result of the window's Pokaz.
    HotelHooks.OknoRezerwacji = [](TRezerwacja& r) { return TeHotel_Rezerwacja::Pokaz(r); };
    HotelHooks.OknoOferty = [](TOfertaHotelu& o) { return TeHotel_Oferta::Pokaz(o); };
    HotelHooks.OknoPokoju = [](TPokoj& p) { return TeHotel_Pokoj::Pokaz(p); };
    HotelHooks.OknoHotelu = [](THotel& h) { return TeHotel_Dane::Pokaz(h); };
    // Fits the general picker to the hook's signature: the lines go by address and the fourth
    // argument is always null.
    HotelHooks.WybierzObiekt = [](const TCustomWoxStrings& linie, const QString& tytul, const QString& info) {
        return WybierzObiekt(&linie, tytul, info, nullptr);
    };
    // The text is printed under the index of the record it belongs to.
    HotelHooks.DrukujTekst = [](const QString& tytul, const QString& tekst, TWoxBaseObject& obiekt) {
        return DrukujTekstIndeksu(obiekt.GetIndeks(), tytul, tekst);
    };
    // The text is the key and is written exactly like the class name. A renamed class compiles
    // with its old text, so both must be changed together.
    ZarejestrujOkno(QStringLiteral("TeHotel_Oferty"), FormClassOf<TeHotel_Oferty>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Oferta"), FormClassOf<TeHotel_Oferta>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Rezerwacja_Nowa"), FormClassOf<TeHotel_Rezerwacja_Nowa>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Rezerwacja"), FormClassOf<TeHotel_Rezerwacja>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Grafik"), FormClassOf<TeHotel_Grafik>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Meldunki"), FormClassOf<TeHotel_Meldunki>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Rezerwacje"), FormClassOf<TeHotel_Rezerwacje>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Rozliczenia"), FormClassOf<TeHotel_Rozliczenia>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Pokoje"), FormClassOf<TeHotel_Pokoje>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Pokojowe"), FormClassOf<TeHotel_Pokojowe>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Posilki"), FormClassOf<TeHotel_Posilki>());
    ZarejestrujOkno(QStringLiteral("TeCheckIn"), FormClassOf<TeCheckIn>());
    ZarejestrujOkno(QStringLiteral("TeCheckOut"), FormClassOf<TeCheckOut>());
    ZarejestrujOkno(QStringLiteral("TeHotel_Pokoj"), FormClassOf<TeHotel_Pokoj>());
}
