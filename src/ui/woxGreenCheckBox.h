/*
 * Declares a check box widget that paints itself, together with a subclass that adds no behaviour.
 * The state sits in checked_ and changes through the virtual SetChecked, while readers go through
 * the virtual GetChecked, so a subclass can keep the state elsewhere if it overrides both.
 * Appearance settings are plain fields whose setters bring the size and the picture up to date.
 */
#pragma once
// The program's check box: a glyph (the green switch unless another is chosen) and a caption.
// Radio boxes uncheck their siblings; a click or the space bar toggles once.
#include "core/woxGly.h"
#include "ui/woxColor.h"

#include <QWidget>
#include <functional>

class T_WoxCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit T_WoxCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    virtual void SetCaption(const QString& value);
    // A caption loaded from a window description: markup is kept as its plain text.
    void LoadCaption(const QString& value);
    virtual bool GetChecked() const { return checked_; }
    virtual void SetChecked(bool value);
    bool Checked() const { return GetChecked(); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int value);
    int GlyphSpacing() const { return glyphSpacing_; }
    void SetGlyphSpacing(int value);
    TWoxGlyph GlyphChecked() const { return glyphChecked_; }
    void SetGlyphChecked(TWoxGlyph value);
    TWoxGlyph GlyphNotChecked() const { return glyphNotChecked_; }
    void SetGlyphNotChecked(TWoxGlyph value);
    bool SimpleCheckBox() const { return simpleCheckBox_; }
    void SetSimpleCheckBox(bool value);
    bool RadioButton() const { return radioButton_; }
    void SetRadioButton(bool value);
    bool BoldWhenChecked() const { return boldWhenChecked_; }
    void SetBoldWhenChecked(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool Clip() const { return clip_; }
    void SetClip(bool value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);

    bool IsActive() const;
    // True only when the box is ticked and the user could change it now: a hidden, disabled or
    // unfocusable box gives false even when ticked.
    bool IsCheckedActive() const { return IsActive() && Checked(); }
    // The glyph shown now.
    TWoxGlyph CurrentGlyph() const;
    virtual void ApplySimpleGlyphs();
    unsigned TextFlags() const;

    // Runs after each change of the state, also one made from code through SetChecked, so a
    // handler must not take it for a sign of the user's click.
    std::function<void(T_WoxCheckBox*)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void resizeOrRepaint();
    void adjustSize2();

    QString caption_;
    bool checked_ = false;
    bool autoSize_ = true;
    int innerBorder_ = 4;
    int glyphSpacing_ = 4;
    // b_None here means that no glyph was chosen, and CurrentGlyph then gives the green switch.
    TWoxGlyph glyphChecked_ = b_None;
    TWoxGlyph glyphNotChecked_ = b_None;
    bool simpleCheckBox_ = false;
    bool radioButton_ = false;
    bool boldWhenChecked_ = false;
    bool transparent_ = true;
    bool wordWrap_ = false;
    bool clip_ = false;
    TColor color_ = clWhite;
    // True while adjustSize2 is at work, so that it is not entered twice.
    bool sizing_ = false;
};

class TWoxGreenCheckBox : public T_WoxCheckBox {
    Q_OBJECT
public:
    using T_WoxCheckBox::T_WoxCheckBox;
};
