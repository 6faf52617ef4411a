#pragma once
// "Noty": the debit notes and accounting notes of the main window's period and text filter.
#include "ui/woxForm.h"

class QMenu;
class TwoxClickableLabel;
class TwoxGrid;

class TeNoty : public TwoxForm {
    Q_OBJECT
public:
    enum { knLp, knTyp, knNumer, knData, knOd, knDo, knKontrahent, knTytulem, knKwota, knTermin, knZaplacona, knDnia, knRazem };
    Q_INVOKABLE explicit TeNoty(QWidget* owner = nullptr);
    ~TeNoty() override;

    Q_INVOKABLE void Refill();
    void bNotaObciazeniowaClick();
    void bNotaKsiegowaClick();
    void bEdytujClick();
    void wykazClick();

    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel *bNotaObciazeniowa = nullptr, *bNotaKsiegowa = nullptr, *bEdytuj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool gotowe_ = false;
};
