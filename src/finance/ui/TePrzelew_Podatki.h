#pragma once
// "Przelew podatkowy": a transfer to the individual tax account, filled from the sender's NIP,
// with the quick tax payments (due date, form and period) and the tax interest added to the tax.
#include "ui/woxForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TDane;
class TPrzelewPodatki;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxClickableLabel;
class TwoxDateEdit;
class TwoxEdit;

class TePrzelew_Podatki : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePrzelew_Podatki(QWidget* owner = nullptr);
    ~TePrzelew_Podatki() override;

    static bool Edytuj(TPrzelewPodatki& przelew);
    void Ustaw(TPrzelewPodatki* przelew) { przelew_ = przelew; }
    void FormShow();
    void NadawcaZmieniony();
    // The tax office proposed for the sender: from its company data, else by its NIP; empty
    // when neither tells.
    static QString UrzadNadawcy(const TDane& Nadawca);
    void SzybkaPlatnosc();
    void Przelicz();
    void bGotoweClick();
    bool Nowy() const;

    TwoxClickableLabel* lbKalkulator = nullptr;
    QCheckBox* cbOdsetki = nullptr;
    QCheckBox* cb50 = nullptr;
    QCheckBox* cbPlanowany = nullptr;
    QCheckBox* cbZrealizowany = nullptr;
    TwoxCalcEdit* eRazem = nullptr;
    TwoxCalcEdit* ePodatek = nullptr;
    TwoxDateEdit* eTermin = nullptr;
    TwoxDateEdit* eData = nullptr;
    TwoxCalcEdit* eOdsetki = nullptr;
    TwoxEdit* eFormularz = nullptr;
    TwoxEdit* eZobowiazanie = nullptr;
    TwoxEdit* eOkres = nullptr;
    QComboBox* cbUrzad = nullptr;
    // shown when no office could be proposed
    QLabel* lbBrakUrzedu = nullptr;
    QLabel* lbRodzaj = nullptr;
    QComboBox* cbRodzaj = nullptr;
    TWoxPanelDane* pNadawca = nullptr;
    TwoxEdit* eTypID = nullptr;
    TwoxEdit* eID = nullptr;
    TwoxEdit* eRachunek = nullptr;

private:
    TPrzelewPodatki* przelew_ = nullptr;
    // while the window fills its edits, their change events must not recompute the total
    bool wypelnianie_ = false;
};
