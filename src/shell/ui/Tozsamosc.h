#pragma once
// "Nowa tożsamość": the user names a new identity and gives the company's NIP and data, and
// chooses where its database lives: the default file in the identity's folder, or a database on
// a PostgreSQL server shared by several workstations. The folder is laid out by the shell's
// identity logic (woxTozsamosc.h).
#include "store/defBaza.h"
#include "ui/woxForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TWoxPanelDane;
class TwoxButton;
class TwoxEdit;
class TwoxFiltrEdit;
class TwoxSeparator;
class TDane;

class TeTozsamosc : public TwoxForm {
    Q_OBJECT
public:
    explicit TeTozsamosc(QWidget* owner = nullptr);

    // Storage folder + the typed name (no trailing separator) and its database file.
    QString Folder() const;
    QString PlikADO() const;
    QString GetConnectionString() const;
    // The server database typed in, with its password (used only when NaSerwerze()).
    bool NaSerwerze() const;
    TConnectionString Serwer() const;
    static bool UtworzTozsamosc(const QString& Folder, const QString& PlikADO, const QString& Nazwa,
                                const QString& ConnectionString, const TDane* Dane);

    void FormShow();
    // Sender false: run from leaving the NIP field (an invalid NIP then does nothing).
    void eNIPButtonClick(bool ZPrzycisku = true);
    void eNIPExit();
    void bWygenerujClick();
    // The typed NIP goes into the company data when they have none yet.
    void PrzeniesNIP();
    void rbBazaClick();
    // Tries the typed server and says whether it answered; nothing is written.
    void bTestPolaczeniaClick();

    TwoxSeparator* sepProgress;
    TwoxFiltrEdit* eNIP;
    TwoxEdit* eNazwa;
    TWoxPanelDane* pDane;
    QLabel* lbFolderPrzechowywania;
    TwoxButton* bWygeneruj;
    QGroupBox* gbBaza;
    QRadioButton* rbPlik;
    QRadioButton* rbSerwer;
    QLineEdit* eSerwer;
    QSpinBox* ePort;
    QLineEdit* eBaza;
    QLineEdit* eUzytkownik;
    QLineEdit* eHaslo;
    QPushButton* bTestPolaczenia;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the window modally; true when an identity was made.
bool NowaTozsamoscDialog();
