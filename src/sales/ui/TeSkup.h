/*
 * Declares the window whose grid tab and chart tab are both fed by Refill.
 */
#pragma once
// "Skup": everything bought from farmers in the period, line by line, with its chart.
#include "ui/woxForm.h"

#include <QPointer>

class TePanelWykres;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPageControl;

class TeSkup : public TwoxForm {
    Q_OBJECT
public:
    // Column numbers of sg, in the same order as the constructor's headers.
    enum { skLp, skFaktura, skData, skRolnik, skPlody, skIlosc, skJm, skCena, skWartosc, skFundusz, skZPotraceniem, skCN, skPKWiU,
           skKolczyk, skDataUboju };

    Q_INVOKABLE explicit TeSkup(QWidget* owner = nullptr);
    ~TeSkup() override;

    Q_INVOKABLE void Refill();
    void bNowaClick();

    TwoxPageControl* pc = nullptr;
    QWidget* tsPodsumowanie = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel* bNowa = nullptr;
    QPointer<TePanelWykres> Wykres;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Stays false until the first show; Refill returns early while it is.
    bool pokazany_ = false;
};
