/*
 * Opens the KSeF windows and connects them to the main window through GlowneOknoHooks.
 * ZarejestrujOknaKSEF installs the hooks; a menu choice then runs OtworzOknoKSEF, which takes the
 * current company's profile from ProfilFirmyKSEF and shows the window of that name. The profile is
 * looked up at each call and not kept here, so a change of company needs no new registration.
 */
#include "ksef/client/ui/ksefOkna.h"

#include "core/woxDefs.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/client/ui/AplikacjaPodatnika.h"
#include "ksef/client/ui/KSEF_Profil.h"
#include "ksef/client/ui/KSEF_numer.h"
#include "ksef/client/ui/NawigacjeAP.h"
#include "ksef/client/ui/PaczkiApiKSEF.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "ksef/client/ui/TeApiKSEF.h"
#include "ksef/client/ui/TePaczkaApiKSEF.h"
#include "ksef/client/ui/TeWoxKSEF.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxStronaGlowna.h"

TProfilKSEF* ProfilFirmyKSEF()
{
    TProfilKSEF* p = TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), true);
    if (!p)
        MsgErrorAbortJoin({QStringLiteral("Firma nie ma profilu KSEF."), QStringLiteral("\r\n"),
                           QStringLiteral("Profil KSEF powstaje dla firmy z prawidłowym numerem NIP. Uzupełnij NIP w danych firmy.")});
    return p;
}

void OtworzOknoKSEF(const QString& Okno, int Srodowisko)
{
    // Certificates need only the environment, so this window opens before the profile is asked for
    // and works for a company without one.
    if (Okno == QLatin1String("Certyfikaty")) {
        TeWoxKSEF_CertyfikatyMF::Pokaz(Srodowisko);
        return;
    }
    TProfilKSEF* p = ProfilFirmyKSEF();
    if (Okno == QLatin1String("Logowanie"))
        TeWoxKSEF::Pokaz(p, Srodowisko);
    else if (Okno == QLatin1String("Operacje"))
        TeApiKSEF::Pokaz(Srodowisko, p);
    else if (Okno == QLatin1String("Konfiguracja"))
        TeProfilKSEF_DEMO::Pokaz(Srodowisko, p);
}

void ZarejestrujOknaKSEF()
{
    ZarejestrujOknaProfiluKSEF();
    ZarejestrujOknoPaczekApiKSEF();
    ZarejestrujOknoPlikowFakturKSEF();
    ZarejestrujOknaPaczekKSEF();
    ZarejestrujOknaAplikacjiPodatnika();
    GlowneOknoHooks.WeryfikacjaNumeruKSEF = [](int Rodzaj) { TeKSEFnumer::Pokaz(Rodzaj); };
    GlowneOknoHooks.OknoKSEF = [](const QString& Okno, int Srodowisko) { OtworzOknoKSEF(Okno, Srodowisko); };
    GlowneOknoHooks.StatusKSEFNaEtykiecie = [](T_woxLabel* Etykieta) {
        // False, unlike in ProfilFirmyKSEF: painting a label only looks the profile up and must
        // not create one.
        PokazStatusKSEF(TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), false), srPROD, Etykieta);
    };
    GlowneOknoHooks.StanNadawcyNaEtykiecie = [](T_woxLabel* Etykieta) { PokazStanProgramuWoxKSEF(Etykieta); };
}
