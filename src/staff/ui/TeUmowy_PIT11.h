#pragma once
// "PIT-11 Przychody z umów": the bills paid in a year person by person (the income card) and
// the PIT-11 data of the person shown, as numbered boxes to fill the form with.
#include "staff/woxDanePIT.h"
#include "ui/woxForm.h"

#include <memory>

class QComboBox;
class TwoxCheckBox;
class TwoxClickableLabel;
class TwoxGrid;
class TWoxPanelGrida;
class TwoxTempList;
class TWoxBelkaFiltrujaca;

class TeUmowy_PIT11 : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeUmowy_PIT11(QWidget* owner = nullptr);
    ~TeUmowy_PIT11() override;

    void WczytajOsoby();
    void PokazOsobe();
    // The PIT-11 lines of the person shown; a period that is not a whole year stops.
    QStringList DaneDoPIT11();
    void PIT11Click();

    TwoxClickableLabel* bPokaz = nullptr;
    TwoxClickableLabel* bPIT11 = nullptr;
    TwoxGrid* sg = nullptr;
    // print, PDF, send and list of the person's bills, with the bills' menu
    TWoxPanelGrida* panelGrida = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxCheckBox* cbTylkoZaplacone = nullptr;
    QComboBox* lb = nullptr;
    TSumyPIT11 Sumy;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wypelnione_ = false;
    QList<TOsobaPIT> osoby_;
    std::unique_ptr<TwoxTempList> lista_;
};
