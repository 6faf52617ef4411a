#pragma once
// One certificate login to a KSeF environment, step by step: the challenge, the
// AuthTokenRequest, its XAdES signature and local check, the send and the redeem of the
// authentication token for the access and refresh tokens, which go into the profile's key.
// The login window shows these steps; tests drive them without it.
#include "ksef/client/goToKSEF.h"
#include "ksef/client/woxSgcHelpers.h"

#include <functional>

class TLogowanieCertyfikatemKSEF {
public:
    TLogowanieCertyfikatemKSEF(TProfilKSEF& Profil, int Srodowisko, const QString& Haslo, bool TylkoTenIP);
    ~TLogowanieCertyfikatemKSEF();

    // Stage 1: the challenge (and at once the request). Errors report and abort.
    void PobierzWyzwanie();
    void WygenerujZadanie();
    // Stage 2: signs the request with the profile's login certificate; failures are reported
    // in an information box and leave the stage open. Runs the local check on success.
    bool Podpisz();
    void SprawdzPodpis();
    // The text of the local check as the window shows it.
    QString OpisWeryfikacji() const;
    // Stage 3: asks, sends the signed request; on 202 waits and redeems.
    bool Wyslij();
    // Stage 4: redeems the authentication token and stores the tokens; tokens that are missing
    // or already over are refused and nothing is stored.
    bool PobierzTokeny();
    // Why the redeemed tokens are no login at the moment given (missing, without validity, or
    // already over: this computer's clock off against KSeF's, or a stale answer); empty when valid.
    QString PowodNiewaznychTokenow(TDateTime Teraz) const;

    // ---- state ----
    bool Przygotowane() const { return Wyzwanie.Sukces && !Zadanie.isEmpty(); }
    bool Podpisane() const { return !TekstPodpisany.isEmpty(); }
    bool Zweryfikowane() const { return Weryfikacja.OK; }
    // Per stage 1..4: visible, enabled and done; the progress of the last completed stage.
    struct TEtap {
        bool Widoczny = false;
        bool Aktywny = false;
        bool Gotowy = false;
    };
    TEtap Etap(int Numer) const;
    int Postep() const;

    TProfilKSEF& Profil;
    const int Srodowisko;
    bool TylkoTenIP = false;
    TChallengeResult Wyzwanie;
    QString Zadanie;
    QString TekstPodpisany;
    TwoxPodpisOK Weryfikacja;
    bool Wyslane = false;
    QString TokenAutoryzacji;
    QString NumerZalogowania;
    QString DostepToken, OdswiezToken;
    TDateTime DostepDo = 0, OdswiezDo = 0;
    bool Zapisane = false;
    // The pause between the send and the redeem (tests shorten it).
    std::function<void(int ms)> Czekaj;

private:
    QString haslo_;
};
