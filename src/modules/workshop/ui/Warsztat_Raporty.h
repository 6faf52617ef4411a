#pragma once
// "Warsztat: Raporty": the mechanics report and the clients report as tabs.
#include "ui/woxForm.h"

class QTabWidget;
class TwoxTabSheet;

class TeWarsztat_Raporty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWarsztat_Raporty(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    void pcChange();

    QTabWidget* pc = nullptr;
    TwoxTabSheet* tsMechanicy = nullptr;
    TwoxTabSheet* tsKlienci = nullptr;
    TwoxTabSheet* tsRaporty = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};
