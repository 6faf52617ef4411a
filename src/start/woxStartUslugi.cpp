#include "start/woxStartUslugi.h"

#include "core/Ustawienia.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/client/ui/ksefOkna.h"
#include "printing/ui/woxWydruk.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxDiagnostyka.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "store/woxOpisDanych.h"
#include "ui/web/Drukuj.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

namespace {

// "/Faktury/Zawartość/Pełne dane sprzedawcy"
constexpr int opcjaPelneDaneSprzedawcy = 202;

// The own company as the technical data may read it. They are gathered inside the error report
// too, so nothing may be asked, made or opened here: no default user is chosen or created (that
// would open the user editor), only the one already marked is taken.
TUzytkownik* wlasnaFirmaBezPytan()
{
    TBazaX1* baza = BazaUzytkownikow();
    if (!baza)
        return nullptr;
    baza->WczytajJesliTrzeba();
    for (int i = 0; i < baza->Count(); ++i)
        if (auto* u = dynamic_cast<TUzytkownik*>(baza->GetItem(i)); u && !u->GetUsuniety() && u->UzytkownikDomyslny())
            return u;
    return nullptr;
}

QString opisProfiluPROD(QString (TProfilKSEF::*opis)(int) const)
{
    const TProfilKSEF* p = TProfilKSEF::ProfilUzytkownika(wlasnaFirmaBezPytan(), false);
    return p ? (p->*opis)(srPROD) : QStringLiteral("brak profilu");
}

} // namespace

void PolaczUslugiDrukuIKSEF()
{
    // a record's address label goes to the label printer of the settings, titled "Etykieta" and
    // the party's name
    WspolneUslugi().DrukujEtykiete = [](const QString& adres, const QString& rodzaj, const QString& nazwa) {
        return DrukujEtykieteWartosci({rodzaj, nazwa}, adres, false);
    };
    // a record's HTML page (DrukujHTML) opens in the print window "Drukowanie"
    // An HTML page has no page to capture: the object window's first-page preview gets none,
    // and no print window opens while that window is being made.
    WspolneUslugi().PokazDrukowanie = [](const QString& plikHtml) {
        return !StanWydruku().ZrzutStrony && TeDrukuj::Pokaz(plikHtml, false);
    };
    // the seller's card on documents: full data when the settings say so
    OpcjaPelneDaneSprzedawcy = [] { return OpcjaFlaga(opcjaPelneDaneSprzedawcy); };
    // the technical data name the production access and login of the own company's profile
    DiagnostykaHooks.DostepKSEF = [] { return opisProfiluPROD(&TProfilKSEF::OpisDostepu); };
    DiagnostykaHooks.ZalogowanieKSEF = [] { return opisProfiluPROD(&TProfilKSEF::OpisZalogowania); };
    // "Pobierz zakupy z KSEF" / "Pobierz koszty z KSEF": the purchases subject's metadata of the
    // own company's production profile, the default period of the query
    ZakupyKosztyHooks.PobierzZakupyKSEF = [] {
        TPobierzMetadaneFakturKSEF z;
        z.Idz = true;
        z.Srodowisko = srPROD;
        z.Podmiot = tpSubject2;
        TGoToKsefResult wynik;
        TGotoKSEF::PobierzMetadaneWg(z, ProfilFirmyKSEF(), wynik);
    };
}
