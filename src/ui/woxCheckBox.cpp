#include "ui/woxCheckBox.h"

TwoxCheckBox::TwoxCheckBox(QWidget* parent) : T_WoxCheckBox(parent)
{
    // Forms step through their fields, not their switches.
    setFocusPolicy(Qt::ClickFocus);
}
