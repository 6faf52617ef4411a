#pragma once
// Windows of the KSeF result lists (logins, sending sessions, tokens, certificates) and the
// KSeF start page with its two metadata download buttons.
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefProfil.h"
#include "ui/woxForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The common layout: environment, context NIP and time of the call over a grid of items.
class TeApi_Lista : public TwoxForm {
    Q_OBJECT
public:
    TeApi_Lista(T_WynikiKSEF& Lista, const QString& Tytul, const QStringList& Kolumny, QWidget* owner = nullptr);
    // Cells of a row; column 0 "lp" is added by the window.
    void Wypelnij(const std::function<QStringList(T_WynikKSEF&)>& Wiersz);

    // Opens the window of the list's class modally; false for a list without a window.
    static bool Pokaz(T_WynikiKSEF& Lista);
    // Set by tests to drive the modal run in place of a user.
    static std::function<void(TeApi_Lista*)> ModalnyTest;

    T_WynikiKSEF& Lista;
    QLineEdit* eSrodowisko = nullptr;
    QLineEdit* eKontekst = nullptr;
    QLineEdit* ePobrano = nullptr;
    QTableWidget* sg = nullptr;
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

// The KSeF start page of the production environment.
class TeStartKSEF : public TwoxForm {
    Q_OBJECT
public:
    explicit TeStartKSEF(QWidget* owner = nullptr);
    // Captions of the two download buttons from the log of the last 7 days.
    void OpiszPrzyciski();
    void bPobierzClick(int Podmiot);

    QLabel* bApiDEMO = nullptr;
    QLabel* bEdytuj = nullptr;
    QPushButton* bPobierzPodmiot1 = nullptr;
    QPushButton* bPobierzPodmiot2 = nullptr;
    QLabel* WoxLabel5 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// Caption (two lines) and enabled state of a download button of subject 1 or 2.
struct TOpisPobierania {
    QString Tekst;
    bool Aktywny = true;
};
TOpisPobierania OpisPrzyciskuPobierania(int Podmiot, bool PodDebuggerem = false);

// Fills the show step of calls (TGotoKSEF::PokazWpis) with the result-list windows.
void ZarejestrujOknaApiKSEF();
