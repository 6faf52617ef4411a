#pragma once
// The KSeF profile windows: the module "Profile KSEF" (production at a glance), the dialog of
// one environment ("Profil KSEF") and the small production certificates dialog ("Produkcyjny
// profil KSEF"), with the certificate edit that associates a ".crt" file with the profile.
#include "ksef/client/ksefProfil.h"
#include "ui/woxForm.h"

#include <functional>

class QGroupBox;
class QLabel;
class T_woxEdit;
class TwoxDateEdit;
class TwoxEdit;
class TWoxLabel;
class TwoxMemo;

// A certificate file of the profile: the path, the button that associates or removes it and
// the bottom label with the state (no file, file missing, key missing, both present).
class TEdycjaCertyfikatuKSEF : public QWidget {
    Q_OBJECT
public:
    TEdycjaCertyfikatuKSEF(const QString& Etykieta, QWidget* parent = nullptr);
    TWoxLabel* lbTytul = nullptr;
    T_woxEdit* ePlik = nullptr;
    TWoxLabel* bPrzycisk = nullptr;
    TWoxLabel* lbDolny = nullptr;
};

// The edit's look from the certificate's state.
void PokazStanCertyfikatu(TEdycjaCertyfikatuKSEF* Edycja, const TProfilKSEF& Profil, int Srodowisko, bool Offline);
// The edit's button: associate when no file is set, otherwise remove (even when the files are
// gone); then the edit shows the profile again.
void ObsluzPrzyciskCertyfikatu(TEdycjaCertyfikatuKSEF* Edycja, TProfilKSEF& Profil, int Srodowisko, bool Offline);
// "Pokaż zawartość" of a certificate memo.
void PokazCertyfikatWMemo(TwoxMemo* Memo, const TProfilKSEF& Profil, int Srodowisko, bool Offline);

// The production certificates dialog, the profile record's own editor.
class TeProfilKSEF : public TwoxForm {
    Q_OBJECT
public:
    TeProfilKSEF(TProfilKSEF& Profil, QWidget* owner = nullptr);
    static bool Pokaz(TProfilKSEF& Profil);
    void Odswiez();

    TProfilKSEF& Profil;
    TEdycjaCertyfikatuKSEF* ePROD_plikCert = nullptr;
    TEdycjaCertyfikatuKSEF* ePROD_plikCertOffline = nullptr;
    TwoxMemo* mCertPROD = nullptr;
    TwoxMemo* mCertPRODoffline = nullptr;
    TWoxLabel* bGotowe = nullptr;

    static std::function<void(TeProfilKSEF*)> ModalnyTest;

protected:
    void showEvent(QShowEvent* e) override;
};

// One environment of a profile (PROD or DEMO despite the name).
class TeProfilKSEF_DEMO : public TwoxForm {
    Q_OBJECT
public:
    TeProfilKSEF_DEMO(int Srodowisko, TProfilKSEF& Profil, QWidget* owner = nullptr);
    static bool Pokaz(int Srodowisko, TProfilKSEF* Profil);
    void Odswiez();
    void bLimityApiClick();

    const int Srodowisko;
    TProfilKSEF& Profil;
    TwoxEdit* eSrodowisko = nullptr;
    TwoxEdit* eNIP = nullptr;
    QGroupBox* gbLogowanie = nullptr;
    QLabel* lbOpisLogowania = nullptr;
    TwoxDateEdit* eZalogowanie = nullptr;
    TwoxDateEdit* eDostep = nullptr;
    TWoxLabel* bOdswiez = nullptr;
    TWoxLabel* bZaloguj = nullptr;
    TWoxLabel* bWyloguj = nullptr;
    TWoxLabel* bLimityApi = nullptr;
    TWoxLabel* bApi = nullptr;
    QGroupBox* gbFoldery = nullptr;
    TWoxLabel* lbFolder = nullptr;
    TWoxLabel* bFolderOutbox = nullptr;
    TWoxLabel* bFolderSent = nullptr;
    QGroupBox* gbCertyfikaty = nullptr;
    TEdycjaCertyfikatuKSEF* ePlikCert = nullptr;
    TEdycjaCertyfikatuKSEF* ePlikCertOffline = nullptr;
    TwoxMemo* mCert = nullptr;
    TwoxMemo* mCertOffline = nullptr;
    TWoxLabel* bAplikacjaPodatnika = nullptr;

    static std::function<void(TeProfilKSEF_DEMO*)> ModalnyTest;

protected:
    void showEvent(QShowEvent* e) override;
};

// The module window "Profile KSEF": the current company's production state.
class TeProfileKSEF : public TwoxForm {
    Q_OBJECT
public:
    explicit TeProfileKSEF(QWidget* owner = nullptr);
    void Odswiez();

    TProfilKSEF* Profil = nullptr;
    QGroupBox* gbPROD = nullptr;
    QLabel* lbOpisPROD = nullptr;
    TwoxDateEdit* eZalogowaniePROD = nullptr;
    TwoxDateEdit* eDostepPROD = nullptr;
    TWoxLabel* bOdswiezPROD = nullptr;
    TWoxLabel* bZalogujPROD = nullptr;
    TWoxLabel* bWylogujPROD = nullptr;
    TWoxLabel* bLimityApiDEMO = nullptr;
    TWoxLabel* bEdytuj = nullptr;
    TWoxLabel* bApiPROD = nullptr;
    TWoxLabel* lbFolderPROD = nullptr;
    TWoxLabel* bFolderOutboxPROD = nullptr;
    TWoxLabel* bFolderSentPROD = nullptr;
    TWoxLabel* bProfilDEMO = nullptr;
    TWoxLabel* bApiDEMO = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// Registers "TeProfileKSEF" and fills the profile's own editor (EdytujProfilKSEFProc).
void ZarejestrujOknaProfiluKSEF();
