#pragma once
// A law office's cases: the module window "Sprawy" (the cases received in the main window's
// period, new, edit, print) and the case window "Sprawa" with its deadlines and letters.
#include "ui/woxForm.h"

class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TSprawa;
class TWoxPanelDane;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPropGrid;

class TeSprawa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSprawa(QWidget* owner = nullptr);

    void Wczytaj(TSprawa* sprawa);
    // The deadlines' and the letters' grids from the case's lists.
    void Odswiez();
    void bGotoweClick();
    void bNowyTerminClick();
    void bNowePismoClick();
    void bDrukujPismoClick();
    void bZalacznikiClick();
    static bool Edytuj(TSprawa& sprawa);
    TSprawa* Sprawa() const { return sprawa_; }

    QTabWidget* pc = nullptr;
    TwoxPropGrid* uf = nullptr;
    TwoxPropGrid* uwiecej = nullptr;
    QPlainTextEdit* eOpis = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TWoxPanelDane* frame = nullptr;
    TwoxGrid* sgTerminy = nullptr;
    TwoxGrid* sgPisma = nullptr;

private:
    TSprawa* sprawa_ = nullptr;
};

class TeSprawy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSprawy(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    void bNowaClick();
    void bEdycjaClick();
    void bDrukujClick();
    void bWykazClick();

    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};
