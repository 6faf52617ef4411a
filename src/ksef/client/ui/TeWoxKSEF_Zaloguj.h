#pragma once
// The certificate login windows: the four-stage signing dialog ("woxKSEF - Autoryzacja
// certyfikatem") and the login dialog that asks for the key's password and checks the
// certificate before it ("Logowanie do KSEF").
#include "ksef/client/ksefLogowanie.h"
#include "ui/woxForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class TeWoxKSEF_Demo : public TwoxForm {
    Q_OBJECT
public:
    TeWoxKSEF_Demo(TProfilKSEF& Profil, int Srodowisko, const QString& CertInfo, bool StalyIP, const QString& Haslo,
                   QWidget* owner = nullptr);
    ~TeWoxKSEF_Demo() override;

    static void Zaloguj(TProfilKSEF& Profil, int Srodowisko, TwoxKsefZalogujCertemRes& Wynik, const QString& CertInfo,
                        bool StalyIP, const QString& Haslo);

    void btnGetChallengeClick();
    void bWygenerujZadanieClick();
    void bPodpiszZadanieClick();
    void bSprawdzPodpisClick();
    void bWyslijZadanieClick();
    void bPobierzTokenyClick();
    void bPrzerwijClick();
    void bPokazCoPodpiszeClick();
    void bPokazPodpisaneClick();
    void OdswiezEtapy();

    std::unique_ptr<TLogowanieCertyfikatemKSEF> Logowanie;
    QGroupBox* gb1wyzwanie = nullptr;
    QGroupBox* gb3Podpis = nullptr;
    QGroupBox* gb4Wyslanie = nullptr;
    QGroupBox* gb5Odebranie = nullptr;
    QLineEdit* eChallenge = nullptr;
    QLineEdit* eTimestamp = nullptr;
    QLineEdit* eNIP = nullptr;
    QLineEdit* eAdresIP = nullptr;
    QCheckBox* cbTylkoTenIP = nullptr;
    QPlainTextEdit* mCertInfo = nullptr;
    QPlainTextEdit* mWeryfikacja = nullptr;
    QPushButton* bPobierzWyzwanie = nullptr;
    QPushButton* bWygenerujZadanie = nullptr;
    QPushButton* bPodpiszZadanie = nullptr;
    QPushButton* bPokazCoPodpisze = nullptr;
    QPushButton* bSprawdzPodpis = nullptr;
    QPushButton* bPokazPodpisane = nullptr;
    QPushButton* bWyslijZadanie = nullptr;
    QPushButton* bPobierzTokeny = nullptr;
    QPushButton* bPrzerwij = nullptr;
    QLineEdit* eRefNumber = nullptr;
    QLineEdit* eZalogowanyDo = nullptr;
    QLineEdit* eDostepDo = nullptr;
    QProgressBar* progress = nullptr;
    QTimer* timerStart = nullptr;

    // Set by tests to drive the modal run in place of a user.
    static std::function<void(TeWoxKSEF_Demo*)> ModalnyTest;

protected:
    void showEvent(QShowEvent* e) override;

private:
    template <class F> void krok(F&& f);
};

class TeWoxKSEF_Zaloguj : public TwoxForm {
    Q_OBJECT
public:
    TeWoxKSEF_Zaloguj(TProfilKSEF& Profil, int Srodowisko, QWidget* owner = nullptr);

    // Raises "Brak danych certyfikatu…" when the profile has no login certificate or key file.
    static void Zaloguj(TProfilKSEF* Profil, int Srodowisko, TwoxKsefZalogujCertemRes& Wynik);

    void bUzyjCertyfikatuClick();
    void bZalogujSieCertyfikatemClick();

    TProfilKSEF& Profil;
    const int Srodowisko;
    TwoxCertOK Sprawdzenie;
    TwoxKsefZalogujCertemRes Wynik;
    QLineEdit* eSrodowisko = nullptr;
    QLineEdit* eNIP = nullptr;
    QLineEdit* ePlikCert = nullptr;
    QLabel* lPlikCert = nullptr;
    QLineEdit* eHaslo = nullptr;
    QCheckBox* cbStalyIP = nullptr;
    QLabel* lbJedenIpInfo = nullptr;
    QPlainTextEdit* mCertInfo = nullptr;
    QPushButton* bUzyjCertyfikatu = nullptr;
    QPushButton* bZalogujSieCertyfikatem = nullptr;
    QPushButton* bPomoc = nullptr;

    static std::function<void(TeWoxKSEF_Zaloguj*)> ModalnyTest;
};

// Fills the login hook of the profile (ZalogujKSEFProc).
void ZarejestrujOknaLogowaniaKSEF();
