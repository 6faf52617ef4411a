#pragma once
// The program's multi-line text box: a rounded frame, extra bands inside it, text margins, a
// tab width, and the labelled edit's caption, which may also be painted inside the top or
// bottom band.
#include "ui/woxLabel.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

class QLineEdit;
class QMenu;
class QMimeData;

class T_woxMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit T_woxMemo(QWidget* parent = nullptr);
    ~T_woxMemo() override;

    void Loaded();
    void ApplyOptions();
    void ApplyMargins();

    int BorderTop() const { return borderTop_; }
    void SetBorderTop(int v) { setBand(borderTop_, v); }
    int BorderBottom() const { return borderBottom_; }
    void SetBorderBottom(int v) { setBand(borderBottom_, v); }
    int BorderLeft() const { return borderLeft_; }
    void SetBorderLeft(int v) { setBand(borderLeft_, v); }
    int BorderRight() const { return borderRight_; }
    void SetBorderRight(int v) { setBand(borderRight_, v); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v) { setBand(borderWidth_, v); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { borderColor_ = v; update(); }
    int BorderRadius() const { return borderRadius_; }
    void SetBorderRadius(int v);
    int MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(int v);
    int MarginRight() const { return marginRight_; }
    void SetMarginRight(int v);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int v);
    bool FontIBMPlexSans() const { return fontIBM_; }
    void SetFontIBMPlexSans(bool v);
    TColor Color() const { return normalColor_; }
    void SetColor(TColor v);

    bool Labeled() const { return label_ != nullptr; }
    void SetLabeled(bool v);
    QString LabelCaption() const { return labelCaption_; }
    void SetLabelCaption(const QString& v);
    bool LabelKMG() const { return labelKMG_; }
    void SetLabelKMG(bool v) { labelKMG_ = v; UpdateLabel(); }
    TColor LabelFontColor() const { return labelFontColor_; }
    void SetLabelFontColor(TColor v);
    TWoxGlyph LabelGlyph() const { return labelGlyph_; }
    void SetLabelGlyph(TWoxGlyph v);
    int LabelInnerBorder() const { return labelInnerBorder_; }
    void SetLabelInnerBorder(int v);
    TLabelPosition LabelPosition() const { return labelPosition_; }
    void SetLabelPosition(TLabelPosition v);
    int LabelSpacing() const { return labelSpacing_; }
    void SetLabelSpacing(int v);
    bool LabelInner() const { return labelInner_; }
    void SetLabelInner(bool v);
    TWoxLabel* CaptionLabel() const { return label_; }
    // A "#" caption marks a secret text: it is typed into a password field inside the frame and
    // the memo itself neither draws, selects nor copies it.
    bool Secret() const { return secret_; }
    QLineEdit* SecretEdit() const;
    std::function<void(T_woxMemo*)> OnLabelClick;

    int LabelHeight() const;
    int LabelWidth() const;
    void SetLabelDropDownMenu(QMenu* menu);
    int EffectiveBorderTop() const;
    int EffectiveBorderBottom() const;
    // The frame in the memo's own coordinates: round the text, its margins and the side bands,
    // not the scroll bars nor a caption band.
    QRect FrameRect() const;
    bool HasBorders() const;
    QSize ScrollBarSizes() const;
    void UpdateLabel();
    void LabelClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setBand(int& field, int v);
    void applyBands();
    void applySecret();
    void placeSecretEdit();

    int borderTop_ = 0, borderBottom_ = 0, borderLeft_ = 0, borderRight_ = 0, borderWidth_ = 0;
    TColor borderColor_ = clSilver;
    int borderRadius_ = 4;
    int marginLeft_ = 0, marginRight_ = 0, tabWidth_ = 0;
    bool fontIBM_ = false;
    TColor normalColor_ = clWhite;
    QPointer<TWoxLabel> label_;
    QString labelCaption_;
    bool labelKMG_ = false;
    TColor labelFontColor_ = clNone;
    TWoxGlyph labelGlyph_ = b_None;
    int labelInnerBorder_ = 0, labelSpacing_ = 0;
    TLabelPosition labelPosition_ = lpAbove;
    bool labelInner_ = false;
    bool secret_ = false;
    bool loading_ = false;
    QPointer<QLineEdit> secretEdit_;
    bool secretReadOnly_ = false;
    bool syncingSecret_ = false;
};

class TwoxMemo : public T_woxMemo {
    Q_OBJECT
public:
    using T_woxMemo::T_woxMemo;
    // Sets the text and shows the memo only when there is text.
    void SetTextVisible(const QString& text);
};
