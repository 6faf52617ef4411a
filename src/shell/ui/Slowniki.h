#pragma once
// "Słowniki": the word lists of the catalogue with their words, counts and files; a double
// click edits the chosen one.
#include "ui/woxForm.h"

#include <QList>

class QCheckBox;
class QTableWidget;
class TSlownik;

class TeSlowniki : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSlowniki(QWidget* owner = nullptr);

    void FormShow();
    void cbPominPusteClick();
    void bEdytujClick();
    void WypelnijSlowniki();
    TSlownik* WybranySlownik() const;

    QCheckBox* cbPominPuste;
    QTableWidget* sg;

private:
    QList<TSlownik*> lista_;
    bool pokazane_ = false;
};
