#pragma once
// The API control window of one environment ("API KSEF"), the windows of the KSeF result lists
// (logins, sending sessions, tokens, certificates) and the KSeF start page with its two
// metadata download buttons.
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefProfil.h"
#include "ui/woxForm.h"

#include <QVariant>
#include <functional>
#include <map>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class TwoxPodgladPdf;
class QStackedWidget;
class QPushButton;
class TwoxGrid;
class TwoxTempList;
class TWoxLabel;

// The control panel of one environment for a logged-in profile: the stored login, access and
// session, the latest logged call of each important operation, and buttons that run the list
// operations, the permission query, the Ministry certificates and the two metadata queries.
class TeApiKSEF : public TwoxForm {
    Q_OBJECT
public:
    TeApiKSEF(int Srodowisko, TProfilKSEF& Profil, QWidget* owner = nullptr);

    // No profile: the silent cancel; a refresh token that is not valid: an error. True when
    // "Wyloguj mnie" closed the window.
    static bool Pokaz(int Srodowisko, TProfilKSEF* Profil);

    // The permission query of the profile's NIP (one line, a blank each side of every colon).
    static QString ZapytanieUprawnien(const QString& NIP);

    void UstawGlify();
    void OdswiezStatus();
    // b_OK on the button of a call that came back with the expected status, b_Stop otherwise.
    void PokazWynikOperacji(TWoxLabel* Przycisk, bool Sukces);

    void bLogowaniaClick();
    void bSprawdzUprawnieniaClick();
    void bSprawdzCertyfikatyClick();
    void bSprawdzTokenyClick();
    void bListaAktywnySesjiOnlineClick();
    void bListaSesjiWsadowychClick();
    void bListaSesjiOnlineClick();
    void bPobierzCertMFClick();
    void bOdswiezDostepClick();
    void bWylogujMnieClick();
    void bPobierzMetadane1Click();
    void bPobierzMetadane2Click();

    const int Srodowisko;
    TProfilKSEF& Profil;
    QGroupBox* gbStatus = nullptr;
    QLineEdit* eNIP = nullptr;
    QLineEdit* eAktywneZalogowanie = nullptr;
    QLineEdit* eZalogowanieOd = nullptr;
    QLineEdit* eZalogowanieDo = nullptr;
    QLineEdit* eDostepDo = nullptr;
    QLineEdit* eSesjaAktywna = nullptr;
    QLineEdit* eSesjaOd = nullptr;
    QLineEdit* eSesjaDo = nullptr;
    // The last-operation fields by their names ("eOstatnieTokeny" …).
    std::map<QString, QLineEdit*> Ostatnie;
    TWoxLabel* bOtworzSesje = nullptr;
    TWoxLabel* bZakonczSesje = nullptr;
    TWoxLabel* bPobierzCertMF = nullptr;
    TWoxLabel* bLogowania = nullptr;
    TWoxLabel* bSprawdzUprawnienia = nullptr;
    TWoxLabel* bSprawdzCertyfikaty = nullptr;
    TWoxLabel* bSprawdzTokeny = nullptr;
    TWoxLabel* bListaAktywnySesjiOnline = nullptr;
    TWoxLabel* bListaSesjiOnline = nullptr;
    TWoxLabel* bListaSesjiWsadowych = nullptr;
    TWoxLabel* bPobierzMetadane1 = nullptr;
    TWoxLabel* bPobierzMetadane2 = nullptr;
    TWoxLabel* bOdswiezDostep = nullptr;
    TWoxLabel* bWylogujMnie = nullptr;

    static std::function<void(TeApiKSEF*)> ModalnyTest;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void wykonaj(TWoxLabel* Przycisk, bool Post, int Operacja, const QString& ParametryURL, const QString& Tresc);
    // A list to its end, shown in its window with every page's rows.
    void lista(TWoxLabel* Przycisk, int Operacja, const QString& ParametryURL, const QString& Tresc);
    void metadane(TWoxLabel* Przycisk, int Podmiot);
    bool pokazane_ = false;
};

// The common layout: environment, context NIP and time of the call over a grid of items.
class TeApi_Lista : public TwoxForm {
    Q_OBJECT
public:
    TeApi_Lista(T_WynikiKSEF& Lista, const QString& Tytul, const QStringList& Kolumny, QWidget* owner = nullptr);
    ~TeApi_Lista() override;
    // Cells of a row from column 1 on (the grid numbers the rows): a text, a moment as a
    // QDateTime (shown to the second, sorted as a date) or a count as a whole number.
    void Wypelnij(const std::function<QVariantList(T_WynikKSEF&)>& Wiersz);

    // Opens the window of the list's class modally; false for a list without a window.
    static bool Pokaz(T_WynikiKSEF& Lista);
    // Set by tests to drive the modal run in place of a user.
    static std::function<void(TeApi_Lista*)> ModalnyTest;

    T_WynikiKSEF& Lista;
    QLineEdit* eSrodowisko = nullptr;
    QLineEdit* eKontekst = nullptr;
    QLineEdit* ePobrano = nullptr;
    // Shown only for a refused answer or a list KSeF has more of than it holds: why.
    QLabel* lNiepelna = nullptr;
    TwoxGrid* sg = nullptr;

private:
    std::unique_ptr<TwoxTempList> wiersze_;   // what the grid shows
};

class TeApi_Logowania : public TeApi_Lista {
    Q_OBJECT
public:
    // Profil: whose own login may not be broken (the default user's profile when none).
    TeApi_Logowania(TZalogowania& Lista, TProfilKSEF* Profil, QWidget* owner = nullptr);
    TZalogowanieInfo* Wybrane() const;
    // Enabled only for a selected login still valid that is not the program's own.
    void sgClick();
    void bZerwijClick();

    TProfilKSEF* Profil;
    QPushButton* bZerwij = nullptr;
};

// The KSeF start page of the production environment, the first tab of the main window
// (registered as "TeStart").
class TeStartKSEF : public TwoxForm {
    Q_OBJECT
public:
    explicit TeStartKSEF(QWidget* owner = nullptr);
    // Captions of the two download buttons from the log of the last 7 days.
    void OpiszPrzyciski();
    void bPobierzClick(int Podmiot);
    // Starts the sender program; a missing one is reported and nothing starts.
    void WoxLabel5Click();

    TWoxLabel* bApiDEMO = nullptr;
    TWoxLabel* bEdytuj = nullptr;
    TWoxLabel* bPobierzPodmiot1 = nullptr;
    TWoxLabel* bPobierzPodmiot2 = nullptr;
    TWoxLabel* bFaktury = nullptr;
    TWoxLabel* bMojeFakturyKSEF = nullptr;
    TWoxLabel* bFakturyKSEF = nullptr;
    TWoxLabel* WoxLabel5 = nullptr;
    // the help document beside the actions, or why it cannot be shown
    QStackedWidget* pDoc = nullptr;
    TwoxPodgladPdf* widokPomocy = nullptr;
    QLabel* brakPomocy = nullptr;
    void PokazPomoc();
    // the tiles of the favourite modules (hidden when there are none)
    QLabel* lbKafelki = nullptr;
    void PokazKafelki();

protected:
    void showEvent(QShowEvent* e) override;
};

// Caption (two lines) and enabled state of a download button of subject 1 or 2.
struct TOpisPobierania {
    QString Tekst;
    bool Aktywny = true;
};
TOpisPobierania OpisPrzyciskuPobierania(int Podmiot, bool PodDebuggerem = false);

// Fills the show step of calls (TGotoKSEF::PokazWpis) with the result-list windows and
// registers the start page as the main window's "TeStart".
void ZarejestrujOknaApiKSEF();
