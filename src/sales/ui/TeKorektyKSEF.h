#pragma once
// The two dialogs that correct a KSeF invoice (the mode with its reason, then the correction
// itself) and the send-status dialog of one invoice. Their decisions live in woxKorektaKSEF.
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QKeyEvent;
class TwoxDateEdit;
class QTableWidget;
class TFaktura;
class QLabel;
class TKorekta;
class TPanelWizualizacjiKSEF;
struct TTrybKorektyRes;

class TeKorekta_Typ : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKorekta_Typ(TFaktura& faktura, QWidget* owner = nullptr);
    // The checks and the dialog; true with a mode in wynik, false on a silent cancel.
    static bool Wybierz(TFaktura* faktura, TTrybKorektyRes& wynik);

    QLineEdit* ePowodKorekty = nullptr;
    QCheckBox *cbTyp1 = nullptr, *cbTyp2 = nullptr, *cbBezTypu = nullptr;
    void bGotoweClick();
    quint8 tryb = 0;
    QString powod;
};

class TeKorekta : public TwoxForm {
    Q_OBJECT
public:
    TeKorekta(TFaktura& faktura, TKorekta* korekta, QWidget* owner = nullptr);
    ~TeKorekta() override;
    // The stored correction, or nullptr when the dialog closed without storing.
    static TKorekta* Wystaw(TFaktura* faktura, const TTrybKorektyRes& tryb);

    void OdswiezPozycje();
    // The correction's FA(3) in the embedded visualisation; what keeps it from being built is
    // said in lbProblemWiz, and the last picture stays.
    void OdswiezWizualizacje();
    void bGotoweClick();
    // Enter: the question whether to issue the correction with its date and number.
    void EnterClick();

    QTableWidget* sg = nullptr;
    TwoxDateEdit* eDataWystawieniaKorekty = nullptr;
    QPushButton* bWystaw = nullptr;
    QLineEdit *eNetto = nullptr, *eBrutto = nullptr, *ePowodKorekty = nullptr, *eKodWaluty = nullptr, *eVATWaluta = nullptr,
              *eVATPLN = nullptr;
    QPlainTextEdit* mStawkiKSEF = nullptr;
    TPanelWizualizacjiKSEF* pWiz = nullptr;
    QLabel* lbProblemWiz = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The typed issue date into the correction; none or a future one stops with the message.
    void zapiszDate();
    TKorekta* korekta_;
    bool zapisana_ = false;
};

class TeFakturaKSEF_StatusWysylki : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFakturaKSEF_StatusWysylki(TFaktura& faktura, QWidget* owner = nullptr);
    // The dialog over the invoice; true when the changes were written into it.
    static bool Pokaz(TFaktura& faktura);

    void cbClick();
    void Zapisz();

    QCheckBox *cbZablokowana = nullptr, *cbTrzebaWyslacDoKSEF = nullptr, *cbWyslanaPozaProgramem = nullptr;
    QLineEdit *eWysylkaFaktury = nullptr, *eNumerRefSesji = nullptr, *eNumerKSEF = nullptr, *eNadanieNumeru = nullptr;

private:
    TFaktura& faktura_;
};
