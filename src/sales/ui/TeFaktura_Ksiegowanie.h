#pragma once
// The booking formula of one document ("Formuła księgowania faktury": its event description,
// other booking dates, the planned and the made booking, and optionally one formula imposed on
// every line) and a contractor's default formula ("Formuła księgowania").
#include "ui/woxForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFaktura;
class TKontrahent;
class TwoxDateEdit;
class TwoxEdit;

class TeFaktura_Ksiegowanie : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFaktura_Ksiegowanie(QWidget* owner = nullptr);
    static bool Edytuj(TFaktura& dokument);

    void Ustaw(TFaktura* dokument);
    void FormShow();
    void bGotoweClick();

    TwoxEdit* eOpisZdarzenia = nullptr;
    TwoxDateEdit *eDataPIT = nullptr, *eDataVAT = nullptr;
    QLabel* lbKwotaPIT = nullptr;
    QPlainTextEdit *mPlan = nullptr, *mFaktyczne = nullptr;
    QGroupBox* gbNarzuc = nullptr;
    QComboBox *cbZakupy = nullptr, *cbKsiazka = nullptr, *cbVAT = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TFaktura* dok_ = nullptr;
    bool wypelniony_ = false;
};

class TeKsiegowanie : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKsiegowanie(QWidget* owner = nullptr);
    static bool Edytuj(TKontrahent& kontrahent);

    void Ustaw(TKontrahent* kontrahent);
    void bGotoweClick();

    TwoxEdit* eOpisZdarzenia = nullptr;
    QComboBox *cbZakupy = nullptr, *cbKsiazka = nullptr, *cbRyczalt = nullptr, *cbVAT = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TKontrahent* k_ = nullptr;
};
