#pragma once
// The mail account window: address, names, SMTP and IMAP settings with a connection test of
// each. The tests work on a copy that is never written; the caller's account takes the
// values, and is written, only on "Gotowe".
#include "mail/Email.h"
#include "ui/woxForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TeEmail_KontoPocztowe : public TwoxForm {
    Q_OBJECT
public:
    explicit TeEmail_KontoPocztowe(TKontoPocztowe& Konto, QWidget* owner = nullptr);
    ~TeEmail_KontoPocztowe() override;

    // Shows the window modally for the account; True when it closed with "Gotowe".
    static bool Edytuj(TKontoPocztowe& Konto);
    // The two address endings of mail services that refuse SMTP use from programs.
    static bool OdmowaDostawcy(const QString& Email);
    // "jan_kowalski" → "Jan Kowalski": the part before "@" with ".", "-", "_" as blanks.
    static QString NazwaZAdresu(const QString& Email);

    void PobierzDane(TKontoPocztowe& K);
    void FormShow();
    void eAdresExit();
    void _exit();
    void cbTLS1_3Click(QCheckBox* Clicked);
    void cbExplicitClick();
    void bPrzetestujSMTPClick();
    void bPrzetestujIMAPClick();
    void bGotoweClick();

    // The working copy the tests use.
    TKontoPocztowe& Robocze() { return robocze_; }
    bool PanelSerweraWidoczny() const;
    bool PanelIMAPWidoczny() const;

    QLineEdit* eAdres = nullptr;
    QLineEdit* eNadawca = nullptr;
    QLineEdit* eNazwa = nullptr;
    QLineEdit* eReplyTo = nullptr;
    QToolButton* lbSerwer = nullptr;
    QWidget* pSerwer = nullptr;
    QComboBox* eSerwerSMTP = nullptr;
    QComboBox* ePortSMTP = nullptr;
    QCheckBox* cbTLS1_3 = nullptr;
    QCheckBox* cbTLS1_2 = nullptr;
    QCheckBox* cbExplicit = nullptr;
    QLineEdit* eLogin = nullptr;
    QLineEdit* eHaslo = nullptr;
    QPushButton* bPrzetestujSMTP = nullptr;
    QToolButton* lbIMAP = nullptr;
    QWidget* pIMAP = nullptr;
    QComboBox* eSerwerIMAP = nullptr;
    QComboBox* ePortIMAP = nullptr;
    QCheckBox* cbIMAP = nullptr;
    QCheckBox* cbZapisujIMAP = nullptr;
    QComboBox* eFolderIMAP = nullptr;
    QPushButton* bPrzetestujIMAP = nullptr;
    QPushButton* bGotowe = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pokazWynik(QPushButton* b, bool ok);
    static void wypelnijListe(QComboBox* c, const QStringList& items);
    TKontoPocztowe& konto_;
    TKontoPocztowe robocze_;
    bool pokazane_ = false;
};

// Makes the account window the accounts' editor (KontoHooks.EdytujKonto).
void ZarejestrujOknoKonta();
