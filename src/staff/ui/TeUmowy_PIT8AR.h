#pragma once
// "PIT-8AR": the flat-rate advances of small contracts bill by bill and month by month, and
// the PIT-8AR data made of them.
#include "staff/woxDanePIT.h"
#include "ui/woxForm.h"

#include <memory>

class TwoxCheckBox;
class TwoxClickableLabel;
class TwoxGrid;
class TWoxPanelGrida;
class TwoxTempList;
class TWoxBelkaFiltrujaca;

class TeUmowy_PIT8AR : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeUmowy_PIT8AR(QWidget* owner = nullptr);
    ~TeUmowy_PIT8AR() override;

    void Przelicz();
    QStringList DaneDoPIT8AR();

    TwoxGrid* sg = nullptr;
    // print, PDF, send and list of the bills counted
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxClickableLabel* bGotowe = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxCheckBox* cbTYlkoMaleUmowy = nullptr;
    TMiesiacePIT8AR Miesiace;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
