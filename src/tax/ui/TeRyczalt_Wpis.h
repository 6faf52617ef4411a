#pragma once
// "Wpis ryczałtu": one lump-sum entry in two property grids. Values go into the entry as they
// are typed; an entry of a closed month cannot be confirmed, and one without its dates and
// document number is not accepted.
#include "ui/woxForm.h"

class QPushButton;
class QTabWidget;
class TWpisRyczalt;
class TwoxPropGrid;

class TeRyczalt_Wpis : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRyczalt_Wpis(TWpisRyczalt& wpis, QWidget* owner = nullptr);
    ~TeRyczalt_Wpis() override;

    static bool Pokaz(TWpisRyczalt& wpis);
    void FormShow();
    void BudujWpis();
    void BudujZaawansowane();
    void bGotoweClick();
    // The entry has no month, or its month is open.
    bool EdycjaMozliwa() const;

    QTabWidget* pc = nullptr;
    TwoxPropGrid* uWpis = nullptr;
    TwoxPropGrid* uZaawansowane = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TWpisRyczalt& wpis_;
    bool wypelnione_ = false;
};
