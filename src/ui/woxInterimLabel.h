#pragma once
// Stand-in for the program's clickable label inside the period bar, the period menu's panel
// and the dialogs of this library until the label family arrives: a caption, a glyph number, a
// click handler and an optional drop-down menu. Only this header is to change when it does.
#include "core/woxGly.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <functional>

class TwoxInterimLabel : public QPushButton {
    Q_OBJECT
public:
    explicit TwoxInterimLabel(QWidget* parent = nullptr) : QPushButton(parent)
    {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QPushButton::clicked, this, [this] {
            if (dropDown_)
                dropDown_->popup(mapToGlobal(QPoint(0, height())));
            else if (OnClick)
                OnClick();
        });
    }

    QString Caption() const { return text(); }
    void SetCaption(const QString& value) { setText(value); }
    int Glyph() const { return glyph_; }
    void SetGlyph(int value) { glyph_ = value; }
    QMenu* DropDownMenu() const { return dropDown_; }
    void SetDropDownMenu(QMenu* menu) { dropDown_ = menu; }

    std::function<void()> OnClick;

private:
    int glyph_ = b_None;
    QPointer<QMenu> dropDown_;
};
