/*
 * Declares a dialog that works on a teacher through a reference. Pokaz edits a teacher the caller
 * owns, while the constructor taking only an owner widget makes a teacher that lives as long as
 * the window.
 */
#pragma once
// The dialog "Prowadzący": one teacher's personal data, subjects, rates and qualifications.
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class TProwadzacy;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxEdit;

class TeSzkola_TenProwadzacy : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSzkola_TenProwadzacy(TProwadzacy& prowadzacy, QWidget* owner = nullptr);
    Q_INVOKABLE explicit TeSzkola_TenProwadzacy(QWidget* owner = nullptr);
    ~TeSzkola_TenProwadzacy() override;
    static bool Pokaz(TProwadzacy& prowadzacy);

    void FormShow();
    void bGotoweClick();

    QCheckBox* cbAktywny = nullptr;
    TWoxPanelDane* frame_dane = nullptr;
    TwoxEdit* eJezyk = nullptr;
    QPlainTextEdit *mUwagi = nullptr, *mKwalifikacje = nullptr;
    TwoxCalcEdit *eStawkaGrupowa = nullptr, *eStawkaIndywidualna = nullptr;
    QPushButton *bGotowe = nullptr, *bZalaczniki = nullptr;

private:
    // Filled only when the window made its own teacher; p_ then refers to the same object.
    std::unique_ptr<TProwadzacy> wlasny_;
    TProwadzacy& p_;
};
