#pragma once
// What the date and the time drop-downs share: opening under a field or as a small modal
// dialog, the keys that accept or close, and the time picker's value as a day fraction.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QPointer>

class QTime;
class QTimeEdit;
class TwoxClickableLabel;
class TwoxPanel;

class TwoxDropDownPanel : public TwoxForm {
public:
    explicit TwoxDropDownPanel(QWidget* owner = nullptr) : TwoxForm(owner) {}

    bool EscCloses = false;
    bool WyborCloses = false;
    QWidget* Attached() const { return attached_; }
    void Attach(QWidget* control);

    void Zatwierdz();
    void Anuluj();
    void DoDeactivate() override;

    TwoxPanel* pDate = nullptr;
    QTimeEdit* eTime = nullptr;
    TwoxClickableLabel* bGotowe = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Called by Attach before the panel is placed under its new field.
    virtual void BeforePlacing() {}
    // Keys besides Escape and Delete that close a drop-down of a field.
    virtual bool ClosesLikeEscape(int) const { return false; }

    static TDateTime TimeFraction(const QTime& t);
    static QTime TimeOf(TDateTime value);

private:
    bool handleKey(QKeyEvent* event);

    QPointer<QWidget> attached_;
};

// Places a window under a control, its right edge at the control's right edge (a labelled
// edit's border width in and up).
void PlaceDropDownUnder(QWidget* window, QWidget* control);
// Shows a drop-down without blocking and waits, processing events, until it is hidden or has a
// modal result; true when that result is mrOk.
bool WaitForDropDown(TwoxForm* window);
