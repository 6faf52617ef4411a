#pragma once
// The program's push button: a rounded, self-drawn face that darkens when pressed and lightens
// under the mouse, an optional glyph, mini-HTML or two-part captions, and a click whose errors
// are shown in the error box and never leave the button disabled.
#include "core/woxGly.h"
#include "ui/woxColor.h"

#include <QPushButton>
#include <functional>

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// The face colour of a button: white darkens twice when pressed and once under the mouse;
// other colours darken when pressed and lighten under the mouse; a side button of an edit
// keeps its colour.
TColor ButtonFaceColor(TColor color, bool pressed, bool hovered, bool onEdit);

class TwoxButton : public QPushButton {
    Q_OBJECT
public:
    explicit TwoxButton(QWidget* parent = nullptr);
    ~TwoxButton() override;

    int BorderRadius() const { return borderRadius_; }
    void SetBorderRadius(int v) { borderRadius_ = v; update(); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v) { borderWidth_ = v; update(); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { borderColor_ = v; update(); }
    TColor BorderActiveColor() const { return borderActiveColor_; }
    void SetBorderActiveColor(TColor v) { borderActiveColor_ = v; update(); }
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int v);
    TWoxGlyph Glyph() const { return glyph_; }
    virtual void SetGlyph(TWoxGlyph v);
    int GlyphPadding() const { return glyphPadding_; }
    void SetGlyphPadding(int v) { glyphPadding_ = v; update(); }
    bool OK() const { return ok_; }
    void SetOK(bool v) { ok_ = v; }
    // Face colour; ParentColor takes the parent's colour.
    TColor Color() const;
    void SetColor(TColor v);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v) { parentColor_ = v; update(); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; update(); }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int v) { modalResult_ = v; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    bool Hover() const { return hover_; }

    TwoxColor woxColor() const { return ColorToWoxColor(Color()); }
    void SetwoxColor(TwoxColor v) { if (v != c_Nieznany) SetColor(WoxColorToColor(v)); }
    TwoxColor woxBorderColor() const { return ColorToWoxColor(borderColor_); }
    void SetwoxBorderColor(TwoxColor v) { if (v != c_Nieznany) SetBorderColor(WoxColorToColor(v)); }
    TwoxColor woxBorderActColor() const { return ColorToWoxColor(borderActiveColor_); }
    void SetwoxBorderActColor(TwoxColor v) { if (v != c_Nieznany) SetBorderActiveColor(WoxColorToColor(v)); }

    // The button's own click handler; errors it raises are shown, the silent cancel is not.
    std::function<void(TwoxButton*)> OnClick;
    // The face colour as drawn now.
    TColor CurrentFaceColor() const;
    // Runs the click as the user makes it.
    void Click();

    virtual void DrawButton(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool onEdit() const;

    int borderRadius_ = 8;
    int borderWidth_ = 1;
    TColor borderColor_ = 0xAE7220;
    TColor borderActiveColor_ = 0;
    int innerBorder_ = 0;
    TWoxGlyph glyph_ = b_None;
    int glyphPadding_ = 4;
    bool ok_ = false;
    TColor color_ = clWhite;
    bool parentColor_ = true;
    bool wordWrap_ = false;
    int modalResult_ = mrNone;
    bool cancel_ = false;
    bool hover_ = false;
    bool inClick_ = false;
};

class TwoxColorButton : public TwoxButton {
    Q_OBJECT
public:
    using TwoxButton::TwoxButton;
};
