#pragma once
// The vehicle picker "Wybierz pojazd": the vehicles of the store by the filter text, with new,
// clone, change, delete and history on the way.
#include "ui/woxForm.h"

class QLineEdit;
class QMenu;
class TwoxClickableLabel;
class TPojazd;
class TwoxGrid;

class TePojazd_Wybierz : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePojazd_Wybierz(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    TPojazd* Wybrany() const;
    void bWybierzClick();
    void bNowyClick();
    void bSklonujClick();
    void bHistoriaClick();

    QLineEdit* eFiltr = nullptr;
    TwoxGrid* grid = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel* lbWiecej = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The chosen vehicle; a cancel or no selection aborts silently.
TPojazd* WybierzPojazd();
