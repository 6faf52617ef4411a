/*
 * Startup wiring of the KSeF client: one call registers the client's stored classes and result
 * lists, then fills the main window's hooks with lambdas that capture nothing, so the window
 * reaches the profile code through GlowneOknoHooks and holds no profile itself.
 */
#include "ksef/client/ksefKlient.h"

#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxStronaGlowna.h"

void ZarejestrujKlientaKSEF()
{
    ZarejestrujKlaseNawigacjiKSEF();
    ZarejestrujMetadaneKSEF();
    ZarejestrujWynikiApiKSEF();
    ZarejestrujKlaseProfiluKSEF();
    ZarejestrujNawigacjeAP();
    ZarejestrujDaneAplikacjiPodatnika();
    BazaUpoKSEF();
    GlowneOknoHooks.NadawcaKSEF = [] {
        TStatusProgramuWoxKSEF s;
        TProfilKSEF::StatusProgramuWoxKSEF(s);
        TNadawcaKSEF n;
        n.Zainstalowany = s.JestProgram;
        n.Uruchomiony = s.Uruchomiony;
        n.Program = s.Program;
        return n;
    };
    GlowneOknoHooks.ZamknijNadawceKSEF = [] { TProfilKSEF::ZamknijProgramWoxKSEF(); };
    GlowneOknoHooks.UruchomNadawceKSEF = [] { return TProfilKSEF::UruchomProgramWoxKSEF(); };
    // Reading the label passes false and accepts a null profile, answering with a fixed text;
    // connecting, below, passes true and does nothing if the profile is still null.
    GlowneOknoHooks.StanKSEF = [] {
        TProfilKSEF* p = TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), false);
        return p ? p->OpisDostepu(srPROD) : QStringLiteral("brak profilu");
    };
    GlowneOknoHooks.PolaczKSEF = [] {
        if (TProfilKSEF* p = TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), true))
            p->SprawdzDostep(srPROD);
    };
}
