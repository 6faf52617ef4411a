#pragma once
// "Karty wynagrodzeń": the bills paid in the main window's period, person by person (a pay card)
// or all together, with their contributions, costs, tax and the company's whole cost.
#include "ui/woxForm.h"

#include <memory>

class QTabBar;
class TwoxCheckBox;
class TwoxGrid;
class TWoxPanelGrida;
class TWoxStrings;
class TwoxTempList;

class TeWynagrodzenia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWynagrodzenia(QWidget* owner = nullptr);
    ~TeWynagrodzenia() override;

    Q_INVOKABLE void Refill();
    void osobyClick();
    QString WybranyPESEL() const;
    QString WybranaOsoba() const;
    void UstawieniaClick();
    void DrukujKarte();
    void DrukujRozliczenie();
    // The bill's prints are offered only while a bill is selected.
    void StanPrzyciskow();

    QTabBar* tc = nullptr;
    TwoxGrid* osoby = nullptr;
    TwoxGrid* sgW = nullptr;
    // print, PDF, send and list of the bills shown
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxCheckBox* cbPPK = nullptr;
    TwoxCheckBox* cbKoszt = nullptr;
    TwoxCheckBox* cbSzczegoly = nullptr;
    QWidget *bRachunek = nullptr, *bRozliczenie = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void wypelnijRachunki(const QList<class TWynagrodzenie*>& lista);

    bool pokazane_ = false;
    bool czytamUstawienia_ = false;
    std::unique_ptr<TWoxStrings> listaOsob_;
    std::unique_ptr<TwoxTempList> rachunki_;
};
