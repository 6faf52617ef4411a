#pragma once
// The program's drop-down list: owner-drawn items, a rounded frame like the labelled edit's,
// a caption label beside it, and selection by an item's object or text.
#include "ui/woxLabel.h"

#include <QComboBox>
#include <QPointer>
#include <functional>

class TObject;

class T_woxComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit T_woxComboBox(QWidget* parent = nullptr);
    ~T_woxComboBox() override;

    void Loaded();

    int AddItem(const QString& text, TObject* object = nullptr);
    TObject* ItemObject(int index) const;
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    TObject* GetSelObject() const;
    QString GetSelText() const;
    void SetSelObject(TObject* object);
    void SetSelText(const QString& text);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; update(); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { borderColor_ = v; update(); }
    TColor Color() const { return normalColor_; }
    void SetColor(TColor v);
    // The rectangle an item's text is drawn in, inside its item rectangle.
    QRect ItemTextRect(const QRect& itemRect) const;

    bool Labeled() const { return label_ != nullptr; }
    void SetLabeled(bool v);
    QString LabelCaption() const { return labelCaption_; }
    void SetLabelCaption(const QString& v);
    TWoxGlyph LabelGlyph() const { return labelGlyph_; }
    void SetLabelGlyph(TWoxGlyph v) { labelGlyph_ = v; UpdateLabel(); }
    int LabelInnerBorder() const { return labelInnerBorder_; }
    void SetLabelInnerBorder(int v) { labelInnerBorder_ = v; UpdateLabel(); }
    TLabelPosition LabelPosition() const { return labelPosition_; }
    void SetLabelPosition(TLabelPosition v) { labelPosition_ = v; UpdateLabel(); }
    int LabelSpacing() const { return labelSpacing_; }
    void SetLabelSpacing(int v) { labelSpacing_ = v; UpdateLabel(); }
    TWoxLabel* CaptionLabel() const { return label_; }
    std::function<void(T_woxComboBox*)> OnLabelClick;

    void UpdateLabel();
    void Relayout();
    void LabelClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QPointer<TWoxLabel> label_;
    QString labelCaption_;
    TWoxGlyph labelGlyph_ = b_None;
    int labelInnerBorder_ = 0, labelSpacing_ = 0;
    TLabelPosition labelPosition_ = lpAbove;
    TColor normalColor_ = clWhite;
    TColor borderColor_ = clSilver;
    TAlignment alignment_ = taLeftJustify;
    int radius_ = 4;
    bool loading_ = false;
};

class TwoxComboBox : public T_woxComboBox {
    Q_OBJECT
public:
    using T_woxComboBox::T_woxComboBox;
};
