#pragma once
// "Umowy": the contracts of the period by kind, the bills of the selected contract with their
// contributions and costs, and everything made from them: new contracts by variant, clones,
// bills, prints, the cash payment and the annual PIT windows.
#include "ui/woxForm.h"

#include <QPointer>
#include <memory>

class QMenu;
class QTabBar;
class QTabWidget;
class TePanelWykres;
class TUmowa;
class TWynagrodzenie;
class TwoxCheckBox;
class TwoxGrid;
class TWoxPanelGrida;
class TwoxTempList;
class T_WoxGrid;
class TwoxFakeRow;

// The bill's contributions, costs, tax, net, PPK and cost columns from column `od` on (both lists of bills).
void WierszKwotRachunku(T_WoxGrid* g, TWynagrodzenie& w, TwoxFakeRow* row, int od);

class TeUmowy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeUmowy(QWidget* owner = nullptr);
    ~TeUmowy() override;

    Q_INVOKABLE void Refill();
    void sgClick();
    TUmowa* WybranaUmowa(bool wymagana) const;
    TWynagrodzenie* WybranyRachunek() const;
    void NowaUmowa(int typ);
    void SklonujClick();
    void DodajWynagrodzenie();
    void KolumnyClick();
    void DrukujRozliczenieRachunku();
    // Actions on a contract or a bill are offered only while one is selected.
    void StanPrzyciskow();

    QTabBar* tc = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgW = nullptr;
    QTabWidget* pcDol = nullptr;
    QWidget* pPodsumowanie = nullptr;
    TwoxCheckBox* cbPPK = nullptr;
    TwoxCheckBox* cbKoszt = nullptr;
    QMenu* pm = nullptr;
    // print, PDF, send and list of the contracts
    TWoxPanelGrida* panelGrida = nullptr;
    QMenu* pmWynagrodzenia = nullptr;
    QWidget *bSklonuj = nullptr, *bWynagrodzenie = nullptr, *bDrukujRachunek = nullptr, *bDrukujRozliczenie = nullptr,
            *bZlecenieWyplaty = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazane_ = false;
    bool czytamUstawienia_ = false;
    std::unique_ptr<TwoxTempList> umowy_;
    std::unique_ptr<TwoxTempList> rachunki_;
    QPointer<TePanelWykres> panel_;
};
