#pragma once
// The insurance policies: the module window "Polisy" (the policies of the period in a chosen
// view; new, edit, renew, sheet, SMS reminder, list print) and the policy window "Polisa".
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <functional>

class QComboBox;
class QMenu;
class QPlainTextEdit;
class TPolisa;
class TWoxPanelDane;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPropGrid;
class TMikroSkladnik;
class TObiektPolisy;

class TePolisa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePolisa(QWidget* owner = nullptr);

    void Wczytaj(TPolisa* polisa);
    // Both grids from the policy's lists.
    void Odswiez();
    void bGotoweClick();
    void bRataClick(bool prowizja);
    // "Raty" and "Prowizje": the dialog, then the list generated.
    void bRatyClick(bool prowizje);
    void bRyzykoClick();
    void bObiektClick();
    void bOsobaClick();
    void bDokumentClick();
    void EdytujWiersz(TwoxGrid* grid);
    static bool Edytuj(TPolisa& polisa);
    TPolisa* Polisa() const { return polisa_; }

    TwoxPropGrid* uf = nullptr;
    TWoxPanelDane* frame = nullptr;
    QPlainTextEdit* eTresc = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgF = nullptr;

private:
    TPolisa* polisa_ = nullptr;
};

class TePolisy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePolisy(QWidget* owner = nullptr);

    // The main window's filter text and period; unset, the main window's own.
    static std::function<QString()> TekstFiltru;
    static std::function<bool(TDateTime)> WOkresie;

    Q_INVOKABLE void Refill();
    TPolisa* Wybrana() const;
    // The selected policy; without one the user is told to pick it.
    TPolisa* Wymagana() const;
    void bNowaClick();
    void bZmienClick();
    void bWznowClick();
    void bArkuszClick();
    void bSMSClick();
    void bWykazClick();
    void sgClick();

    QComboBox* cbJakie = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel* bWznow = nullptr;
    TwoxClickableLabel* bArkusz = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};

// The dialogs "Składnik" and "Obiekt"; True when confirmed.
bool EdytujSkladnikPolisy(TMikroSkladnik& skladnik);
bool EdytujObiektPolisy(TObiektPolisy& obiekt);
