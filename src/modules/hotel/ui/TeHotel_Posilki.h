#pragma once
// The module window "Hotel - Posiłki": for the chosen day how many persons of which room eat
// the board's meals, the next morning's breakfast among them, with the day's totals.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <memory>

class QLabel;
class QPushButton;
class TWoxBelkaFiltrujaca;
class TWoxStrings;
class TwoxGrid;
class TwoxTempList;

class TeHotel_Posilki : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Posilki(QWidget* owner = nullptr);
    ~TeHotel_Posilki() override;

    void Wypelnij();
    void DrukujClick();
    // The print's title: the period and the day of the breakfast.
    QString TytulWydruku() const;
    TDateTime Dzien() const { return dzien_; }

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton* bDrukuj = nullptr;
    QLabel* lbSniadanie = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TWoxStrings> pokojeDoWyboru_;
    std::unique_ptr<TwoxTempList> pokoje_;
    TDateTime dzien_ = 0;
    bool pokazany_ = false;
};
