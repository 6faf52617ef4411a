#pragma once
// The equipment window "Sprzęt": the equipment's rows with its value, the owner's panel, the
// colour with its RAL swatch and the remarks; the technical-supervision window "Dozór
// techniczny - Sprzęt" is the same window without the value section.
#include "ui/woxForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TSprzet;
class TWoxPanelDane;
class TwoxPropGrid;

class TeSprzet : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSprzet(QWidget* owner = nullptr);

    void Wczytaj(TSprzet* sprzet);
    // "Gotowe": the owner, the remarks and the colour into the equipment, close with OK.
    void bGotoweClick();
    // The swatch shows the RAL colour the colour text names, "Wybierz!" on a plain swatch else.
    void eKolorChange();
    void eRALClick();

    QTabWidget* pc = nullptr;
    TwoxPropGrid* uSprzet = nullptr;
    TwoxPropGrid* uUzytkowanie = nullptr;
    TWoxPanelDane* frame = nullptr;
    QLineEdit* eKolor = nullptr;
    QPushButton* eRAL = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    QPlainTextEdit* eInfoWewnetrzne = nullptr;

protected:
    // The supervision window leaves the value section out.
    bool zWartoscia_ = true;

private:
    TSprzet* sprzet_ = nullptr;
};

class TeDozorTechniczny_Sprzet : public TeSprzet {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDozorTechniczny_Sprzet(QWidget* owner = nullptr);
};

// Both windows modal for the equipment; True when closed with "Gotowe". The caller stores it.
bool EdytujSprzet(TSprzet& sprzet);
bool EdytujSprzetDT(TSprzet& sprzet);
