#pragma once
// The check box that forms place; all of its behaviour is the program's own check box.
#include "ui/woxGreenCheckBox.h"

class TwoxCheckBox : public T_WoxCheckBox {
    Q_OBJECT
public:
    explicit TwoxCheckBox(QWidget* parent = nullptr);
};
