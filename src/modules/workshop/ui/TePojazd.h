#pragma once
// The vehicle window "Pojazd": the vehicle's rows on three pages, the owner's panel and the
// history of its repair orders on the fourth page.
#include "ui/woxForm.h"

class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QTabWidget;
class TPojazd;
class TWoxPanelDane;
class TwoxPropGrid;

class TePojazd : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePojazd(QWidget* owner = nullptr);

    void Wczytaj(TPojazd* pojazd);
    // "Gotowe": the memos, the colour and the owner into the vehicle, close with OK.
    void bGotoweClick();
    // The sample shows the RAL colour whose code starts the colour text, "Wybierz!" without one.
    void eKolorChange();
    void eRALClick();
    void bSlownikClick();
    static bool Edytuj(TPojazd& pojazd);

    QTabWidget* pc = nullptr;
    TwoxPropGrid* info = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    TwoxPropGrid* przeglad = nullptr;
    TWoxPanelDane* frame_kontrahent = nullptr;
    QPlainTextEdit* mStan = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QPlainTextEdit* mWyposazenie = nullptr;
    QLineEdit* eKolor = nullptr;
    QPushButton* eRAL = nullptr;
    QWidget* tsHistoria = nullptr;

private:
    TPojazd* pojazd_ = nullptr;
};
