#pragma once
// The KSeF profile of the own company (store "Profile KSEF.wox"): its certificate files per
// environment, its data folders, and the access it holds now. Tokens live under the
// profile's registry key, sealed with the user's secret key (platform::Secrets); only dates,
// reference numbers and the writer's name stay readable there.
#include "core/woxGly.h"
#include "ksef/client/ksefApiTypes.h"
#include "store/WoxGenericList.h"
#include "ui/woxColor.h"

#include <functional>

class TBazaX1;
class TUzytkownik;
struct TwoxCertOK;

constexpr quint16 ProfilKSEFClassId = 44024;
constexpr int BazaProfiliKSEFNumer = 72;

// The access state of a profile in one environment.
struct TStatusPolaczeniaProfiluKSEF {
    QString acc;
    TDateTime accDo = 0;
    TDateTime accGen = 0;
    bool accOK = false;
    QString ref;
    TDateTime refDo = 0;
    TDateTime refGen = 0;
    bool Zalogowany = false;
    QString refNumber;
    QString sesjaRef;
    TDateTime sesjaDo = 0;
    TDateTime sesjaGen = 0;
    bool sesjaOK = false;
};

// The state of the separate sender program.
struct TStatusProgramuWoxKSEF {
    QString Klucz;
    bool JestKlucz = false;
    QString Program;
    bool JestProgram = false;
    TDateTime Start = 0;
    qint32 Wersja = 0;
    qint32 Okno = 0;
    bool Uruchomiony = false;
};

// What a certificate login leaves (the login window fills it).
struct TwoxKsefZalogujCertemRes {
    bool Zalogowany = false;          // tokens stored
    TDateTime ZalogowanyDo = 0;       // refresh token valid until
    TDateTime DostepDo = 0;           // access token valid until
    QString NumerZalogowania;         // reference number of the login
};

class TProfilKSEF : public TwoxGenericItem {
    WOX_CLASS(TProfilKSEF, TwoxGenericItem)
public:
    explicit TProfilKSEF(int mode = 0, TwoxSimpleObject* owner = nullptr);
    // A profile for an own-company record; anything else cancels silently. Not stored here.
    static TProfilKSEF* Create(TObject* Uzytkownik);

    // ---- stored fields ----
    QString GUID_uzytkownika() const { return GetString(0); }
    void SetGUID_uzytkownika(const QString& v) { SetString(0, v); }
    QString NIP() const { return GetString(1); }
    void SetNIP(const QString& v) { SetString(1, v); }
    QString IdWew() const { return GetString(2); }
    void SetIdWew(const QString& v) { SetString(2, v); }
    QString _plikCertLogowaniePROD() const { return GetString(9); }
    void Set_plikCertLogowaniePROD(const QString& v) { SetString(9, v); }
    QString _plikCertOfflinePROD() const { return GetString(10); }
    void Set_plikCertOfflinePROD(const QString& v) { SetString(10, v); }
    QString _plikCertLogowanieDEMO() const { return GetString(11); }
    void Set_plikCertLogowanieDEMO(const QString& v) { SetString(11, v); }
    QString _plikCertOfflineDEMO() const { return GetString(12); }
    void Set_plikCertOfflineDEMO(const QString& v) { SetString(12, v); }
    TDateTime Utworzono() const { return GetDateTime(0); }
    void SetUtworzono(TDateTime v) { SetDateTime(0, v); }

    void AfterLoad() override;
    // Opens the production profile window (the profile windows register it).
    bool EdytujProsto() override;

    // ---- class operations ----
    static TProfilKSEF* ProfilUzytkownika(TObject* Uzytkownik, bool Utworz);
    static QString NazwaSrodowiska(int Srodowisko);
    static QString OpisSrodowiska(int Srodowisko);
    // How every KSeF window marks an environment: PROD red, DEMO blue, TEST dark green.
    static TwoxColor KolorSrodowiska(int Srodowisko);
    static TWoxGlyph GlifFolderow(int Srodowisko);
    static TWoxGlyph GlifApi(int Srodowisko);
    static TWoxGlyph GlifSrodowiska(int Srodowisko);
    // The sender's state as a glyph: missing, not running, running with and without a window.
    static TWoxGlyph GlifProgramuWoxKSEF();
    static QString PlikProgramuWoxKSEF();
    static bool JestProgramWoxKSEF();
    // The file a running sender keeps an exclusive flock(2) on, in the user's state folder:
    // this system's counterpart of the sender's named mutex "woxKSEFmutex". The sender also
    // writes its process id under "Handle" of its key.
    static QString PlikBlokadyWoxKSEF();
    static void StatusProgramuWoxKSEF(TStatusProgramuWoxKSEF& Stan);
    // Starts the sender unless one runs already, however it was started: only its program
    // file inside the installation folder, with an argument list. False (and a message) otherwise.
    static bool UruchomProgramWoxKSEF();
    // Asks the running sender to close (SIGTERM to the process id it recorded, only while it
    // holds its lock), and ends a sender this run started itself.
    static void ZamknijProgramWoxKSEF();

    // ---- the company ----
    TUzytkownik* Uzytkownik() const;
    bool PasujeDoUzytkownika() const;
    QString Firma() const;
    QString InfoNaPrzycisk() const;
    int IleCert() const;

    // ---- registry and folders ----
    QString KluczRejestru(int Srodowisko) const;
    QString FolderSrodowiska(int Srodowisko) const;
    QString FolderOUTBOX(int Srodowisko) const;
    QString FolderSENT(int Srodowisko) const;
    void PrzygotujKlucz(int Srodowisko);
    // Creates the folder and opens it in the file manager; nothing when the sender is missing.
    void OtworzFolderSrodowiska(int Srodowisko) const;
    void OtworzFolderOUTBOX(int Srodowisko) const;
    void OtworzFolderSENT(int Srodowisko) const;

    // ---- access ----
    void GetTokeny(int Srodowisko, TStatusPolaczeniaProfiluKSEF& Stan) const;
    QString OpisDostepu(int Srodowisko) const;
    QString OpisZalogowania(int Srodowisko) const;
    static QString OpisStatusu(const TStatusPolaczeniaProfiluKSEF& Stan);
    void SprawdzDostep(int Srodowisko);
    void OdswiezDostep(int Srodowisko);
    // The values a token redeem leaves: the challenge, the client IP, both tokens with their
    // times and the login reference (the tokens sealed).
    void ZapiszZalogowanie(int Srodowisko, const QString& AuthRef, const QString& AuthIP,
                           const TStatusPolaczeniaProfiluKSEF& Stan);
    // The access token of the state with its times (nothing when it is empty or expired, or
    // the key is missing).
    void ZapiszDostep(int Srodowisko, const TStatusPolaczeniaProfiluKSEF& Stan);

    // ---- certificate files (environment 1 or 2) ----
    QString PlikCertyfikatu(int Srodowisko, bool Offline) const;
    QString PlikKlucza(int Srodowisko, bool Offline) const;
    int StanCertyfikatu(int Srodowisko, bool Offline) const;
    bool JestPlikKlucza(int Srodowisko, bool Offline) const;
    void SprawdzCertyfikatLogowania(int Srodowisko, const QString& Haslo, TwoxCertOK& Wynik) const;
    // "Certyfikat do logowania · PROD KSEF" (the word "Certyfikat" only with Slowo).
    static QString OpisCertyfikatu(bool Slowo, int Srodowisko, bool Offline);
    // Chooses a ".crt" file in the identity's certificate folder and associates it.
    void PowiazCertyfikat(int Srodowisko, bool Offline);
    // Associates the file after the checks: a recognised certificate of this environment and
    // usage with its ".key" beside it, confirmed by the user. Any refusal reports and cancels,
    // and the profile stays as it was.
    void PowiazCertyfikatZPliku(int Srodowisko, bool Offline, const QString& Plik);
    // Asks, then forgets the path (the files stay on disk); false when declined.
    bool UsunPowiazanieCertyfikatu(int Srodowisko, bool Offline);
    void UstawPlikCertyfikatu(int Srodowisko, bool Offline, const QString& Plik);

    // ---- login and log-out ----
    void Zaloguj(int Srodowisko, TwoxKsefZalogujCertemRes& Wynik);
    // Revokes the session at KSeF (operation 8) and then forgets the login values here; the
    // session values ("sesja…") stay.
    void Wyloguj(int Srodowisko);
};

// The production profile window (the profile windows register it); true when closed with OK.
extern std::function<bool(TProfilKSEF& Profil)> EdytujProfilKSEFProc;

// The login window of an environment (the login windows register it).
extern std::function<void(TProfilKSEF& Profil, int Srodowisko, TwoxKsefZalogujCertemRes& Wynik)> ZalogujKSEFProc;

TBazaX1* BazaProfiliKSEF();
void ZarejestrujKlaseProfiluKSEF();
// The program's name and version as the token writers record it ("refWho", "accWho").
QString KtoZapisalTokenKSEF();
// The value names a log-out deletes.
QStringList WartosciZalogowaniaKSEF();
