#pragma once
// The events list "Zdarzenia": the scheduler entries of the chosen period with the dated
// records of the other modules (legal cases, repair and service orders, visits); new, edit,
// delete and print, the day plan, and today's reminders in the day plan's window.
#include "core/woxHTML.h"
#include "core/woxTypes.h"
#include "ui/woxForm.h"

class QLabel;
class QMenu;
class T_WoxGrid;
class TWoxBaseObject;
class TWoxBelkaFiltrujaca;
class TwoxClickableLabel;
class TwoxFakeRow;
class TwoxFiltrEdit;
class TwoxGrid;
class QWidget;

// The colour of the day caption: maroon for a Sunday or a public holiday, grey for a Saturday or
// a day off of the settings, black otherwise.
TColor KolorDniaZdarzen(TDateTime dzien);
// The moment a new entry starts at: the period start, or now when the period starts today,
// moved to the nearest allowed appointment time.
TDateTime TerminNowegoZdarzenia(TDateTime poczatekOkresu);

class TeZdarzenia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZdarzenia(QWidget* owner = nullptr);

    Q_INVOKABLE void Fill();
    // One row of the grid: an entry, a legal case, or another record through its index entry.
    virtual void WypelnijWiersz(T_WoxGrid* grid, TWoxBaseObject* obj, TwoxFakeRow* row);

    void bNowyClick();
    void bZmienDzisClick();
    void bUsunDzisClick();
    void bDrukujClick();
    void bPlanDniaClick();
    void Pokaprzypomnienianadzi1Click();
    // Today's reminders in the day plan's window; nothing when there are none.
    void PokazPrzypomnienia();

    QWidget* pGora = nullptr;
    TwoxClickableLabel* bNowy = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxClickableLabel* lbInfo = nullptr;
    TwoxClickableLabel* bDrukuj = nullptr;
    TwoxGrid* sg = nullptr;
    QLabel* lbTenDzien = nullptr;
    QMenu* pmDzis = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
