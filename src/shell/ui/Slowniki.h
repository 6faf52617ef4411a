#pragma once
// "Słowniki": the word lists of the catalogue in the list grid with their words, counts and
// files; a double click edits the chosen one.
#include "ui/woxForm.h"

class QCheckBox;
class TSlownik;
class TwoxClickableLabel;
class TwoxGrid;

class TeSlowniki : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSlowniki(QWidget* owner = nullptr);

    void FormShow();
    void cbPominPusteClick();
    void bEdytujClick();
    void WypelnijSlowniki();
    TSlownik* WybranySlownik() const;

    TwoxClickableLabel* bEdytuj = nullptr;
    QCheckBox* cbPominPuste = nullptr;
    TwoxGrid* sg = nullptr;

private:
    bool pokazane_ = false;
};
