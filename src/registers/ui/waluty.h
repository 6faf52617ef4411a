#pragma once
// The module window "Waluty": the NBP rates of every currency for the working days of a
// period, and how many days were downloaded or already stored.
#include "ui/woxForm.h"

class QPlainTextEdit;
class TWoxBelkaFiltrujaca;

class TeWaluty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWaluty(QWidget* owner = nullptr);

    void FormShow();
    void WypelnijWykaz();

    TWoxBelkaFiltrujaca* belka = nullptr;
    QPlainTextEdit* mWykaz = nullptr;

    int Pobrane() const { return pobrane_; }
    int Zapisane() const { return zapisane_; }
    int Nieudane() const { return nieudane_; }

private:
    bool pokazane_ = false;
    int pobrane_ = 0;
    int zapisane_ = 0;
    int nieudane_ = 0;
};
