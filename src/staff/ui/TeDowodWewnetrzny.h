#pragma once
// "Dowód wewnętrzny": one internal voucher over two property grids, its details and its
// booking; the rows follow the voucher's kind when the window is shown.
#include "ui/woxForm.h"

class TDowodWewnetrzny;
class TwoxPropGrid;

class TeDowodWewnetrzny : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDowodWewnetrzny(QWidget* owner = nullptr);
    ~TeDowodWewnetrzny() override;

    void Ustaw(TDowodWewnetrzny* dowod);
    void ZmienTypClick();
    void bGotoweClick();
    static bool Edytuj(TDowodWewnetrzny& dowod);

    TwoxPropGrid* pgSzczegoly = nullptr;
    TwoxPropGrid* pgKsiegowanie = nullptr;

private:
    TDowodWewnetrzny* dowod_ = nullptr;
};
