#pragma once
// The editors of the VAT register: "Wiersz ewidencji VAT" over a full row and "Prosty wpis
// VAT" over a simple entry. Both are property grids over the object's published values; the
// checks of "Gotowe" are the register's (ZatwierdzWierszVAT, ZatwierdzWpisVAT).
#include "ui/woxForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTabWidget;
class TWierszVAT;
class TWpisVAT;
class TwoxPropGrid;

class TeVAT_Wiersz : public TwoxForm {
    Q_OBJECT
public:
    explicit TeVAT_Wiersz(QWidget* owner = nullptr);
    ~TeVAT_Wiersz() override;

    static bool Pokaz(TWierszVAT& wiersz);
    void Ustaw(TWierszVAT* wiersz);
    void FormShow();
    void bGotoweClick();
    // Rebuilds the two amount grids for the chosen side.
    void tcChange();
    // Leaving "Kwoty": the sums of the first page show the new amounts.
    void pcChanging();

    QLabel* lbOstrzezenie = nullptr;
    QTabWidget* pc = nullptr;
    TwoxPropGrid* up = nullptr;
    QTabBar* tc = nullptr;
    TwoxPropGrid* uf = nullptr;
    TwoxPropGrid* ufV = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    void budujPodstawowe();
    TWierszVAT* wiersz_ = nullptr;
    bool pokazane_ = false;
};

class TeVAT_Wpis : public TwoxForm {
    Q_OBJECT
public:
    explicit TeVAT_Wpis(QWidget* owner = nullptr);
    ~TeVAT_Wpis() override;

    static bool Pokaz(TWpisVAT& wpis);
    void Ustaw(TWpisVAT* wpis);
    void FormShow();
    void bGotoweClick();
    void bJakToDzialaClick();

    QComboBox* cbTyp = nullptr;
    TwoxPropGrid* uf = nullptr;
    TwoxPropGrid* zaawansowane = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TWpisVAT* wpis_ = nullptr;
};

// Registers the register's classes and makes these windows its editors.
void ZarejestrujOknaPodatkow();
