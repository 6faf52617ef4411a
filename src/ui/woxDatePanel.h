#pragma once
// The date drop-down: a month calendar (and a time picker for the date-and-time kinds) that
// opens under a date field, or as a small modal dialog for any other owner.
#include "ui/woxDropDownPanel.h"
#include "ui/woxEditKinds.h"

#include <functional>

class QCalendarWidget;

class TeWoxDatePanel : public TwoxDropDownPanel {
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
    QCalendarWidget* eDate = nullptr;
    TwoxPanel* pDolny = nullptr;

protected:
    void BeforePlacing() override { relayout(); }
    // The calendar takes the arrows; a field's drop-down closes on them.
    bool ClosesLikeEscape(int key) const override { return key == Qt::Key_Up || key == Qt::Key_Down; }

private:
    void relayout();
    // The days of the neighbouring months that the calendar page shows are drawn grey.
    void greyTrailingDays(int year, int month);

    TWoxDatetype editType_ = dateDate;
    bool sekundy_ = false;
};
