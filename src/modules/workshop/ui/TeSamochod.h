#pragma once
// The fleet car window "Samochód": the car's rows, remarks and owner on the first page, the
// details, service and insurance dates, colour and equipment on the second.
#include "ui/woxForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TSamochod;
class TWoxPanelDane;
class TwoxPropGrid;

class TeSamochod : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSamochod(QWidget* owner = nullptr);

    void Wczytaj(TSamochod* samochod);
    // "Gotowe": colour, equipment, remarks and owner into the car, close with OK, the
    // equipment into its dictionary.
    void bGotoweClick();
    void eKolorChange();
    void eRALClick();
    void bSlownikClick();
    static bool Edytuj(TSamochod& samochod);

    QTabWidget* pc = nullptr;
    TwoxPropGrid* ogolne = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    TwoxPropGrid* przeglady = nullptr;
    TWoxPanelDane* frame_kontrahent = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QPlainTextEdit* mWyposazenie = nullptr;
    QLineEdit* eKolor = nullptr;
    QPushButton* eRAL = nullptr;

private:
    TSamochod* samochod_ = nullptr;
};
