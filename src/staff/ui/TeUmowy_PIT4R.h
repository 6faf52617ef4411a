#pragma once
// "Informacja do deklaracji rocznej PIT-4R": the advances withheld from bills month by month,
// employment and other contracts apart, with the number of persons of each month.
#include "staff/woxDanePIT.h"
#include "ui/woxForm.h"

class TwoxClickableLabel;
class TwoxGrid;
class TWoxBelkaFiltrujaca;

class TeUmowy_PIT4R : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeUmowy_PIT4R(QWidget* owner = nullptr);

    void Przelicz();
    QStringList DaneDoPIT4R();

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel* bPIT4 = nullptr;
    TMiesiacePIT4R Miesiace;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wypelnione_ = false;
};
