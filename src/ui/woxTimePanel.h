#pragma once
// The time drop-down: a time picker and a tick under a time field, or a small modal dialog.
#include "ui/woxDropDownPanel.h"

#include <functional>

class TeWoxTimePanel : public TwoxDropDownPanel {
    Q_OBJECT
public:
    explicit TeWoxTimePanel(QWidget* owner = nullptr);

    static TDateTime Wybierz(QWidget* edit, TDateTime value);
    static bool Pokaz(QWidget* owner);
    static bool Execute() { return Pokaz(nullptr); }
    static std::function<void(TeWoxTimePanel*)> BeforeShowHook;

    TDateTime DataCzas() const;
    void SetDataCzas(TDateTime value);
    bool Sekundy() const { return sekundy_; }
    void SetSekundy(bool value);

private:
    bool sekundy_ = false;
};
