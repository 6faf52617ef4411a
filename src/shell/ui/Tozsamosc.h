#pragma once
// "Nowa tożsamość": the user names a new identity and gives the company's NIP and data; the
// folder is laid out by the shell's identity logic (woxTozsamosc.h).
#include "ui/woxForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TWoxPanelDane;
class TDane;

class TeTozsamosc : public TwoxForm {
    Q_OBJECT
public:
    explicit TeTozsamosc(QWidget* owner = nullptr);

    // Storage folder + the typed name (no trailing separator) and its database file.
    QString Folder() const;
    QString PlikADO() const;
    QString GetConnectionString() const;
    static bool UtworzTozsamosc(const QString& Folder, const QString& PlikADO, const QString& Nazwa,
                                const QString& ConnectionString, const TDane* Dane);

    void FormShow();
    // Sender false: run from leaving the NIP field (an invalid NIP then does nothing).
    void eNIPButtonClick(bool ZPrzycisku = true);
    void eNIPExit();
    void bWygenerujClick();
    // The typed NIP goes into the company data when they have none yet.
    void PrzeniesNIP();

    QLineEdit* eNIP;
    QLineEdit* eNazwa;
    TWoxPanelDane* pDane;
    QLabel* lbFolderPrzechowywania;
    QPushButton* bWygeneruj;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the window modally; true when an identity was made.
bool NowaTozsamoscDialog();
