#pragma once
// The "Wybierz daty..." dialog: any start and end day, typical periods from a menu, month
// steps and an optional forced whole month.
#include "ui/woxForm.h"
#include "core/woxOkresy.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxcolorbutton.h"

class QAction;
class TwoxDateEdit;
class QMenu;
class TwoxButton;
class TWoxLabel;
class TwoxClickableLabel;

struct TOkresWybrany {
    bool Ok = false;
    TDateTime DataOd = 0;
    TDateTime DataDo = 0;
    int Dni = 0;
};

class TeWOXGetOkres : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWOXGetOkres(QWidget* owner = nullptr);

    // Dates of 0 open on the current month; Wynik.Ok only after "Gotowe".
    static void Wybierz(bool PelnyMiesiac, TOkresWybrany& Wynik, TDateTime D1, TDateTime D2);

    TDateTime Start() const;
    TDateTime End() const;
    void SetStart(TDateTime value);
    void SetEnd(TDateTime value);

    void FormShow();
    void dClick();
    void cbPelnyMiesiacClick();
    void mClick(QAction* Sender);
    void mPrevClick();
    void mNextClick();
    void bOKClick();

    TwoxClickableLabel* woxClickableLabel1 = nullptr;
    TWoxLabel* mPrev = nullptr;
    TWoxLabel* mNext = nullptr;
    TwoxDateEdit* eD1 = nullptr;
    TwoxDateEdit* eD2 = nullptr;
    TWoxGreenCheckBox* cbPelnyMiesiac = nullptr;
    TwoxButton* bOK = nullptr;
    TWoxLabel* lb = nullptr;
    QMenu* mOkresy = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void moveMonths(int delta);
};
