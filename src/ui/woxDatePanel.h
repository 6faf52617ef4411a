#pragma once
// The date drop-down: a month calendar (and a time picker for the date-and-time kinds) that
// opens under a date field, or as a small modal dialog for any other owner.
#include "core/woxTypes.h"
#include "ui/woxEditKinds.h"
#include "ui/woxForm.h"

#include <QPointer>
#include <functional>

class QCalendarWidget;
class QTimeEdit;
class TwoxClickableLabel;
class TwoxPanel;

class TeWoxDatePanel : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWoxDatePanel(QWidget* owner = nullptr);

    static TDateTime Wybierz(QWidget* edit, TWoxDatetype editType, TDateTime value);
    static bool Pokaz(QWidget* owner);
    static bool Execute() { return Pokaz(nullptr); }
    static std::function<void(TeWoxDatePanel*)> BeforeShowHook;

    TWoxDatetype EditType() const { return editType_; }
    void SetEditType(TWoxDatetype value);
    TDateTime DataCzas() const;
    void SetDataCzas(TDateTime value);
    bool Sekundy() const { return sekundy_; }
    void SetSekundy(bool value);
    bool EscCloses = false;
    bool WyborCloses = false;
    QWidget* Attached() const { return attached_; }
    void Attach(QWidget* control);

    void Zatwierdz();
    void Anuluj();
    void DoDeactivate() override;

    TwoxPanel* pDate = nullptr;
    QCalendarWidget* eDate = nullptr;
    TwoxPanel* pDolny = nullptr;
    QTimeEdit* eTime = nullptr;
    TwoxClickableLabel* bGotowe = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    bool handleKey(QKeyEvent* event);

    TWoxDatetype editType_ = dateDate;
    bool sekundy_ = false;
    QPointer<QWidget> attached_;
};

// Shared by the two drop-down panels: places a window under a control, its right edge at the
// control's right edge (a labelled edit's border width in and up).
void PlaceDropDownUnder(QWidget* window, QWidget* control);
// Shows a drop-down without blocking and waits, processing events, until it is hidden or has a
// modal result; true when that result is mrOk.
bool WaitForDropDown(TwoxForm* window);
