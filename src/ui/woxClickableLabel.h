#pragma once
// The program's own label: a glyph or store picture before the text, paddings, a title line,
// lines above and below, a rounded button face, hover and pressed looks, a drop-down arrow,
// menu or panel, a one-shot timer, and a click that reports its errors instead of passing them.
#include "core/woxGly.h"
#include "ui/woxAlign.h"
#include "ui/woxColor.h"
#include "ui/woxPngStore.h"
#include "ui/woxTextDraw.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include <QMenu>
class QTimer;

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

class T_woxLabel : public QWidget {
    Q_OBJECT
public:
    explicit T_woxLabel(QWidget* parent = nullptr);
    ~T_woxLabel() override;

    // The caption as shown: markup made plain, "|" made blanks (a leading one right-aligns).
    QString Caption() const;
    QString RawCaption() const { return caption_; }
    virtual void SetCaption(const QString& value);

    TWoxGlyph Glyph() const { return glyph_; }
    virtual void SetGlyph(TWoxGlyph value);
    TwoxIdSimplePNG SimplePNG() const { return simplePng_; }
    void SetSimplePNG(TwoxIdSimplePNG value);
    int GlyphSpacing() const { return glyphSpacing_; }
    void SetGlyphSpacing(int value) { setIntOption(glyphSpacing_, value); }
    int GlyphWidth() const { return glyphWidth_; }
    void SetGlyphWidth(int value) { setIntOption(glyphWidth_, value); }
    bool Button() const { return button_; }
    void SetButton(bool value);
    int BorderRadius() const { return borderRadius_; }
    void SetBorderRadius(int value) { setIntOption(borderRadius_, value); }
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int value) { setIntOption(innerBorder_, value); }
    int InnerExtraGap() const { return innerExtraGap_; }
    void SetInnerExtraGap(int value) { setIntOption(innerExtraGap_, value); }
    bool DownLine() const { return downLine_; }
    void SetDownLine(bool v) { setBoolOption(downLine_, v); }
    bool DownUpLine() const { return downUpLine_; }
    void SetDownUpLine(bool v) { setBoolOption(downUpLine_, v); }
    bool DottedLine() const { return dottedLine_; }
    void SetDottedLine(bool v) { setBoolOption(dottedLine_, v); }
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int v);
    TColor DownLineColor() const { return downLineColor_; }
    void SetDownLineColor(TColor v);
    bool DownSpace() const { return downSpace_; }
    void SetDownSpace(bool v) { setBoolOption(downSpace_, v); }
    bool DownUpSpace() const { return downUpSpace_; }
    void SetDownUpSpace(bool v) { setBoolOption(downUpSpace_, v); }
    int DownSpaceHeight() const { return downSpaceHeight_; }
    void SetDownSpaceHeight(int v) { setIntOption(downSpaceHeight_, v); }
    int LineSpace() const { return lineSpace_; }
    void SetLineSpace(int v) { setIntOption(lineSpace_, v); }
    int FontTitleSize() const { return fontTitleSize_; }
    void SetFontTitleSize(int v) { setIntOption(fontTitleSize_, v); }
    bool FontTitleBold() const { return fontTitleBold_; }
    void SetFontTitleBold(bool v) { setBoolOption(fontTitleBold_, v); }
    TColor DownColor() const { return downColor_; }
    void SetDownColor(TColor v) { downColor_ = v; update(); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { setBoolOption(wordWrap_, v); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout v) { layout_ = v; update(); }
    // The background; clNone (and ParentColor) paints in the parent's colour.
    TColor Color() const;
    void SetColor(TColor v);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v) { parentColor_ = v; update(); }
    TAlign Align() const { return GetAlign(this); }
    void SetAlign(TAlign v);
    int StrzalkaWidth() const { return strzalkaWidth_; }
    void SetStrzalkaWidth(int v) { setIntOption(strzalkaWidth_, v); }
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int v) { setIntOption(minWidth_, v); }
    bool StoredStrzalka() const { return strzalka_; }
    void SetStrzalka(bool v) { strzalka_ = v; update(); }
    // The arrow is drawn for a drop-down menu, a drop-down panel or the stored flag.
    bool Strzalka() const;

    QMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(QMenu* menu);
    QWidget* DropDownPanel() const { return dropDownPanel_; }
    void SetDropDownPanel(QWidget* panel);

    TwoxColor woxColor() const { return ColorToWoxColor(Color()); }
    void SetwoxColor(TwoxColor v) { if (v != c_Nieznany) SetColor(WoxColorToColor(v)); }
    TwoxColor woxFontColor() const { return ColorToWoxColor(FromQColor(fontColor())); }
    void SetwoxFontColor(TwoxColor v);
    TwoxColor woxLineColor() const { return ColorToWoxColor(downLineColor_); }
    void SetwoxLineColor(TwoxColor v) { if (v != c_Nieznany) SetDownLineColor(WoxColorToColor(v)); }

    // Kept only so that stored forms load; never drawn and cleared on loading.
    bool Border() const { return border_; }
    void SetBorder(bool v) { border_ = v; }
    bool LeftLine() const { return leftLine_; }
    void SetLeftLine(bool v) { leftLine_ = v; }
    bool RightLine() const { return rightLine_; }
    void SetRightLine(bool v) { rightLine_ = v; }
    // What a form does after it has set the stored properties.
    virtual void Loaded();

    std::function<void(T_woxLabel*)> OnClick;
    std::function<void(T_woxLabel*)> OnTimer;
    bool DisableOnClick = true;

    // Sizes and states.
    QSize GetPreferredSize();
    QSize SizeWithBorder();
    void ReAutoSize();
    void AdjustBounds();
    void PaintTo(QPainter& canvas, const QRect& rect, bool fillBackground, const QPoint& offset);
    void SetFontColorOverride(TColor colour);
    TColor FontColorOverride() const { return fontColorOverride_; }
    void SetPressed(bool value);
    bool Pressed() const { return pressed_; }
    void SetHot(bool value);
    bool Hot() const { return hot_; }
    void SetTimerActive(bool active);
    bool TimerActive() const;
    void SetTimerInterval(int ms) { timerInterval_ = ms; }
    bool IsClickable() const;
    virtual bool IsHotTrackable() const;
    bool IsTitleMode() const;
    unsigned TextFlags() const;

    void ShowDropDownPanel();
    void HideDropDownPanel();
    void ToggleDropDownPanel();
    virtual void ShowDropDownMenu();
    virtual void SetCaptionAndGlyph(const QString& caption, TWoxGlyph glyph);
    // The label's click as the user makes it: menu, panel, else OnClick, with errors reported.
    void Click();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The picture left out of the pressed shift (the date arrows).
    virtual bool GlyphShiftsWhenPressed() const { return true; }
    virtual int LabelTypeForDrawing() const { return 0; }

    void setIntOption(int& field, int value);
    void setBoolOption(bool& field, bool value);
    QColor fontColor() const;

private:
    QSize pictureSize() const;
    QSize textSize(const QRect& area);
    QRect textArea() const;
    QRect textRect(const QSize& t) const;
    void paddings(int& l, int& t, int& r, int& b) const;
    const QStringList& captionLines() const;

    QString caption_;
    TWoxGlyph glyph_ = b_None;
    TwoxIdSimplePNG simplePng_ = png_Brak;
    int glyphSpacing_ = 4, glyphWidth_ = 0;
    bool button_ = false;
    int borderRadius_ = 4, innerBorder_ = 0, innerExtraGap_ = 0;
    bool downLine_ = false, downUpLine_ = false, dottedLine_ = false;
    int lineWidth_ = 1;
    TColor downLineColor_ = clGray;
    bool downSpace_ = false, downUpSpace_ = false;
    int downSpaceHeight_ = 4, lineSpace_ = 0, fontTitleSize_ = 0;
    bool fontTitleBold_ = false;
    TColor downColor_ = clNone;
    bool autoSize_ = true, wordWrap_ = false;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    TColor color_ = clNone;
    bool parentColor_ = true;
    int strzalkaWidth_ = 16, minWidth_ = 0;
    bool strzalka_ = false;
    bool pressed_ = false, hot_ = false;
    QPointer<QMenu> dropDownMenu_;
    QPointer<QWidget> dropDownPanel_;
    QTimer* labelTimer_ = nullptr;
    QTimer* releaseTimer_ = nullptr;
    int timerInterval_ = 0;
    TColor fontColorOverride_ = clNone;
    mutable QStringList lineCache_;
    mutable QString lineCacheFor_;
    mutable bool lineCacheValid_ = false;
    QSize lastText_;
    bool adjusting_ = false;
    bool border_ = false, leftLine_ = false, rightLine_ = false;
};

class TwoxClickableLabel : public T_woxLabel {
    Q_OBJECT
public:
    using T_woxLabel::T_woxLabel;
};

// A link of an editor: the caption, named, never narrower than its caption.
TwoxClickableLabel* LinkEdytora(QWidget* parent, const QString& caption, const char* nazwa);

class QBoxLayout;
// A link button of a module's bar: caption and glyph, at least `najwezszy` px wide, the action
// run through the program's handler; added to the bar and named when a name is given.
TwoxClickableLabel* PrzyciskPaska(QBoxLayout* pasek, QWidget* okno, const QString& napis, TWoxGlyph glif,
                                  std::function<void()> akcja, const char* nazwa = nullptr, int najwezszy = 110);
