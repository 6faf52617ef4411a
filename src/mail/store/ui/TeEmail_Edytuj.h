#pragma once
// The editor of one stored mail: recipients, subject, an HTML body edited in the browser
// control, attachments with a PDF preview, further recipients and copies, options and the
// results of the last send. It writes into the mail; the caller stores it.
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TwoxEdge;
class TwoxMail;

class TeEmail_Edytuj : public TwoxForm {
    Q_OBJECT
public:
    explicit TeEmail_Edytuj(TwoxMail& Mail, QWidget* owner = nullptr);

    // Shows the editor modally; True when it closed with "Gotowe".
    static bool Edytuj(TwoxMail& Mail);
    // The editing page around a body.
    static QString StronaEdycji(const QString& Body);
    // The most further recipients and copy recipients of one mail.
    static constexpr int MaksOdbiorcow = 3;
    static constexpr int MaksKopii = 10;

    void FormShow();
    void PokazNadawce();
    void UstawTresc(const QString& Body);
    void bGotoweClick();
    // The page's answer: the element's HTML as a script value (JSON text).
    void TrescZEdytora(const QString& Json);
    void PokazZalacznik();
    QString WybranyZalacznik() const;
    void bDodajZalacznikClick();
    void bUsunZalacznikClick();
    // Further recipient (Kopia false) or copy recipient (Kopia true).
    void DodajOdbiorce(bool Kopia);
    void UsunOdbiorce(bool Kopia);
    void bZresetujNadawceClick();
    void tsWyslanoShow();
    bool StronaGotowa() const { return stronaGotowa_; }

    QTabWidget* pc = nullptr;
    QWidget* tsMail = nullptr;
    QWidget* tsZalaczniki = nullptr;
    QWidget* tsWiecej = nullptr;
    QWidget* tsWyslano = nullptr;
    QLineEdit* eOdbiorca_Nazwa = nullptr;
    QLineEdit* eOdbiorca_Email = nullptr;
    QLineEdit* eTemat = nullptr;
    QPlainTextEdit* mNadawca = nullptr;
    QPushButton* bZresetujNadawce = nullptr;
    TwoxEdge* edge = nullptr;
    QListWidget* lbZalaczniki = nullptr;
    QWidget* pZalaczniki = nullptr;
    QPushButton* bDodajZalacznik = nullptr;
    QPushButton* bUsunZalacznik = nullptr;
    TwoxEdge* edgePDF = nullptr;
    QListWidget* lbOdbiorcy = nullptr;
    QPushButton* bDodajOdbiorce = nullptr;
    QPushButton* bUsunOdbiorce = nullptr;
    QListWidget* lbCC = nullptr;
    QPushButton* bDodajCC = nullptr;
    QPushButton* bUsunCC = nullptr;
    QCheckBox* cbReceivedReceipt = nullptr;
    QCheckBox* cbPriorytet = nullptr;
    QCheckBox* cbKopiaDoMnie = nullptr;
    QLineEdit* eEmailBCCAdres = nullptr;
    QCheckBox* cbCzystyTekst = nullptr;
    QLineEdit* eNumer = nullptr;
    QLabel* lbNumerowanie = nullptr;
    QTableWidget* sgWysylka = nullptr;
    QPushButton* bGotowe = nullptr;
    QCheckBox* cbWyslijNatychmiast = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TwoxMail& mail_;
    QString strona_;
    bool pokazane_ = false;
    bool stronaGotowa_ = false;
    bool czekaNaTresc_ = false;
};

// Makes the editor the mails' editor (OknaMailiHooks.EdytujMail).
void ZarejestrujEdytorMaili();
