#pragma once
// "Fundusze Promocji": the RR invoices of the period by their promotion-fund charges (charged,
// still to charge, without charges, with charges due) with each fund's booked charge, and the
// list of every charge booked.
#include "ui/woxForm.h"

class QTabBar;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPageControl;

class TeFunduszePromocji : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeFunduszePromocji(QWidget* owner = nullptr);
    ~TeFunduszePromocji() override;

    Q_INVOKABLE void Refidd();
    void bRozliczenieZaplatyClick();
    void bNaliczFunduszeClick();
    void miDrukujWykazClick();

    TwoxPageControl* pc = nullptr;
    QTabBar* tc = nullptr;
    TwoxGrid *sg = nullptr, *sgNaliczenia = nullptr;
    TwoxClickableLabel *bRozliczenieZaplaty = nullptr, *bNaliczFundusze = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};
