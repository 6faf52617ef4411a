/*
 * Declares a list widget that keeps its look in private fields, with small setters that bring the
 * screen up to date by themselves. A setter whose value can change the size of items goes through
 * setRelayout(), a colour setter asks for a repaint, and the caption setters call LayoutLabel().
 * The virtual methods leave text, glyph and label decisions to a subclass, while the std::function
 * fields let an owner step in without subclassing.
 */
#pragma once
// The program's list box: items of variable height that may wrap or carry mini-HTML, a glyph
// per item at the right, banded rows, its own selection colours, a rounded border and a
// caption label beside it.
#include "core/woxGly.h"
#include "ui/woxColor.h"
#include "ui/woxLabel.h"

#include <QListWidget>
#include <QPointer>
#include <functional>

class TObject;

class T_woxListbox : public QListWidget {
    Q_OBJECT
public:
    explicit T_woxListbox(QWidget* parent = nullptr);
    ~T_woxListbox() override;

    void Loaded();

    // Items with an optional object, as the pick dialogs fill them.
    int AddItem(const QString& text, TObject* object = nullptr);
    QString ItemString(int index) const;
    TObject* ItemObject(int index) const;

    // -1 while no row is current, as QListWidget reports it.
    int ItemIndex() const { return currentRow(); }
    // An index outside the list selects nothing.
    void SetItemIndex(int index);
    QString GetSelText() const;
    TObject* GetSelObject() const;
    void SetSelText(const QString& text);
    void SetSelObject(TObject* object);

    virtual unsigned TextFlags() const;
    virtual QString ItemText(int index) const;
    virtual TWoxGlyph ItemGlyph(int index) const;
    // The inline caption setters call this at once, whether or not label_ exists and even when the
    // value is unchanged. An override therefore has to cope with a null CaptionLabel() and with
    // repeated calls.
    virtual void LayoutLabel();
    virtual void LabelClick();
    virtual QString LabelSuffix() const { return {}; }
    // The background an item is painted in (bands darken odd plain rows).
    TColor ItemBackColor(int index, bool selected) const;

    bool Multiline() const { return multiline_; }
    void SetMultiline(bool v) { setRelayout(multiline_, v); }
    bool HTML() const { return html_; }
    void SetHTML(bool v) { setRelayout(html_, v); }
    bool Bands() const { return bands_; }
    // Bands change the background and not the item sizes, so a repaint of the viewport, where an
    // item view draws its items, is enough and no new layout is needed.
    void SetBands(bool v) { bands_ = v; viewport()->update(); }
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int v) { setRelayout(innerBorder_, v); }
    int DownSpacing() const { return downSpacing_; }
    void SetDownSpacing(int v) { setRelayout(downSpacing_, v); }
    int GlyphSpacing() const { return glyphSpacing_; }
    void SetGlyphSpacing(int v) { setRelayout(glyphSpacing_, v); }
    TWoxGlyph GlyphDefault() const { return glyphDefault_; }
    void SetGlyphDefault(TWoxGlyph v);
    TColor SelectionColor() const { return selectionColor_; }
    void SetSelectionColor(TColor v) { selectionColor_ = v; viewport()->update(); }
    TColor SelectionFontColor() const { return selectionFontColor_; }
    void SetSelectionFontColor(TColor v) { selectionFontColor_ = v; viewport()->update(); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { borderColor_ = v; update(); }
    int BorderRadius() const { return borderRadius_; }
    void SetBorderRadius(int v) { borderRadius_ = v; update(); }
    TColor Color() const;
    void SetColor(TColor v);

    bool Labeled() const { return label_ != nullptr; }
    void SetLabeled(bool v);
    QString LabelCaption() const { return labelCaption_; }
    void SetLabelCaption(const QString& v) { labelCaption_ = v; LayoutLabel(); }
    TWoxGlyph LabelGlyph() const { return labelGlyph_; }
    void SetLabelGlyph(TWoxGlyph v) { labelGlyph_ = v; LayoutLabel(); }
    int LabelInnerBorder() const { return labelInnerBorder_; }
    void SetLabelInnerBorder(int v) { labelInnerBorder_ = v; LayoutLabel(); }
    TLabelPosition LabelPosition() const { return labelPosition_; }
    void SetLabelPosition(TLabelPosition v) { labelPosition_ = v; LayoutLabel(); }
    int LabelSpacing() const { return labelSpacing_; }
    void SetLabelSpacing(int v) { labelSpacing_ = v; LayoutLabel(); }
    TColor LabelFontColor() const { return labelFontColor_; }
    void SetLabelFontColor(TColor v) { labelFontColor_ = v; LayoutLabel(); update(); }
    TWoxLabel* CaptionLabel() const { return label_; }

    // The glyph comes in by reference, so a handler can replace it by assigning to it. Calling an
    // empty std::function throws, so test this field before the call.
    std::function<void(T_woxListbox*, int index, TWoxGlyph& glyph)> OnGetItemGlyph;
    std::function<void(T_woxListbox*)> OnLabelClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Stores a value that item sizes depend on, then has Qt lay out the items again and repaints
    // them. An unchanged value returns early and spares a long list the work: SetInnerBorder(4) on
    // a new list does nothing, because the field already holds 4.
    template <typename T> void setRelayout(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        doItemsLayout();
        viewport()->update();
    }

    bool multiline_ = true, html_ = false, bands_ = false;
    int innerBorder_ = 4, downSpacing_ = 0, glyphSpacing_ = 4;
    TWoxGlyph glyphDefault_ = b_None;
    TColor selectionColor_ = clNone, selectionFontColor_ = clNone;
    TColor borderColor_ = 12632256;
    int borderRadius_ = 4;
    TColor color_ = clWhite;
    // Becomes null by itself when the label is destroyed elsewhere, for instance with its parent,
    // and Labeled() then turns false instead of a dangling pointer being used.
    QPointer<TWoxLabel> label_;
    QString labelCaption_;
    TWoxGlyph labelGlyph_ = b_None;
    int labelInnerBorder_ = 0, labelSpacing_ = 0;
    TLabelPosition labelPosition_ = lpAbove;
    TColor labelFontColor_ = clNone;
};

// Adds no behaviour to its base; it takes over the base constructors and has a meta-object of its
// own, so qobject_cast can tell the two apart.
class TwoxListbox : public T_woxListbox {
    Q_OBJECT
public:
    using T_woxListbox::T_woxListbox;
};
