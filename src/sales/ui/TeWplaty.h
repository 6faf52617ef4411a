#pragma once
// "Wpłaty do faktur": the payments of the settlements store and the card and BLIK payments of the
// main window's period and text filter, each with the document it pays.
#include "ui/woxForm.h"

class QCheckBox;
class QMenu;
class TFaktura;
class TwoxClickableLabel;
class TwoxGrid;

class TeWplaty : public TwoxForm {
    Q_OBJECT
public:
    enum { kwLp, kwFaktura, kwZDnia, kwNabywca, kwSprzedaz, kwZakup, kwTermin, kwDataWplaty, kwNumer, kwTytulem, kwKwota,
           kwProcent, kwOpoznienie };
    Q_INVOKABLE explicit TeWplaty(QWidget* owner = nullptr);
    ~TeWplaty() override;

    Q_INVOKABLE void Refill();
    void bWplataClick();
    void bKartaClick();
    void RozliczeniaFakturyClick();
    void PodgladFakturyClick();
    void FakturaClick();

    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QCheckBox* cbTytulem = nullptr;
    TwoxClickableLabel *bWplata = nullptr, *bKarta = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The document of the current row; a row of another kind or without a document cancels.
    TFaktura* dokument();
    bool gotowe_ = false;
};
