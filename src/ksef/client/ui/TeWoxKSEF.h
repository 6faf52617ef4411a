#pragma once
// The login-and-status window of one environment ("woxKSEF - Logowanie do KSEF"), opened from
// the main window's menu: it logs the profile in with its certificate, shows whether the login
// holds, and logs out. Also the small helpers of the KSeF windows built on the program's
// own labels and group boxes.
#include "ksef/client/ksefLogowanie.h"
#include "ksef/client/woxSgcHelpers.h"
#include "ui/woxForm.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class TWoxLabel;

// A label used as a button: caption, glyph, and a click whose errors the label reports.
TWoxLabel* PrzyciskKSEF(QWidget* Rodzic, QLayout* Uklad, const char* Nazwa, const QString& Tekst, TWoxGlyph Glif,
                        std::function<void()> Akcja);
// An environment's mark on a group box: its border colour and its glyph (kept as the
// properties "kolorVelto" and "glif").
void OznaczGrupeKSEF(QGroupBox* Grupa, TWoxGlyph Glif, TwoxColor Kolor);
// Only the glyph in the group's title band (kept as its "glif" too).
void PokazGlifGrupyKSEF(QGroupBox* Grupa, TWoxGlyph Glif);
TWoxGlyph GlifGrupy(const QGroupBox* Grupa);

class TeWoxKSEF : public TwoxForm {
    Q_OBJECT
public:
    TeWoxKSEF(TProfilKSEF& Profil, int Srodowisko, QWidget* owner = nullptr);

    // Raises "Brak danych certyfikatu…" without a profile, a login certificate or its key.
    // False always: no control closes the window with OK.
    static bool Pokaz(TProfilKSEF* Profil, int Srodowisko);

    void bUzyjCertyfikatuClick();
    void bZalogujSieCertyfikatemClick();
    void bWylogujClick();
    void bPomocClick();
    // The login state: the login group while not logged in, the status group while logged in.
    void OdswiezStan();

    TProfilKSEF& Profil;
    const int Srodowisko;
    TwoxCertOK Sprawdzenie;
    TwoxKsefZalogujCertemRes Wynik;
    QGroupBox* gbZaloguj = nullptr;
    QGroupBox* gbZalogowany = nullptr;
    QLineEdit* eSrodowisko = nullptr;
    QLineEdit* eNIP = nullptr;
    QLineEdit* ePlikCert = nullptr;
    QLabel* lPlikCert = nullptr;
    QLineEdit* eHaslo = nullptr;
    QCheckBox* cbStalyIP = nullptr;
    QLabel* lbJedenIpInfo = nullptr;
    QPlainTextEdit* mCertInfo = nullptr;
    TWoxLabel* bUzyjCertyfikatu = nullptr;
    TWoxLabel* bZalogujSieCertyfikatem = nullptr;
    TWoxLabel* bPomoc = nullptr;
    QLineEdit* eRefNumber = nullptr;
    QLineEdit* eZalogowanyDo = nullptr;
    TWoxLabel* bWyloguj = nullptr;

    static std::function<void(TeWoxKSEF*)> ModalnyTest;

protected:
    void showEvent(QShowEvent* e) override;
};
