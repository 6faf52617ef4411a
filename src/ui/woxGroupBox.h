#pragma once
// A rounded frame around a group of fields with its caption set into the top edge and a
// description at the bottom. It can carry a check box that hides its empty fields, show a
// state by glyph and colours, and refuse a save while a required field inside is empty.
#include "core/woxGly.h"
#include "ui/woxColor.h"
#include "ui/woxTextDraw.h"

#include <QWidget>
#include <functional>

enum TwoxGroupBoxStan { gs_, gsDobrze, gsZle, gsUwaga, gsNeutral };

class TwoxGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit TwoxGroupBox(QWidget* parent = nullptr);

    void Loaded();

    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; update(); }
    virtual QString GetCaptionText() const { return caption_; }
    int BorderRadius() const { return borderRadius_; }
    void SetBorderRadius(int v) { borderRadius_ = v; update(); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v) { borderColor_ = v; update(); }
    TColor BorderDisabled() const { return borderDisabled_; }
    void SetBorderDisabled(TColor v) { borderDisabled_ = v; update(); }
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int v) { innerBorder_ = v; update(); }
    TWoxGlyph Glyph() const { return glyph_; }
    void SetGlyph(TWoxGlyph v) { glyph_ = v; update(); }
    TAlignment LabelAlignment() const { return labelAlignment_; }
    void SetLabelAlignment(TAlignment v) { labelAlignment_ = v; update(); }
    int LabelSpacing() const { return labelSpacing_; }
    void SetLabelSpacing(int v) { labelSpacing_ = v; update(); }
    bool LabelBold() const { return labelBold_; }
    void SetLabelBold(bool v) { labelBold_ = v; update(); }
    TColor LabelBackColor() const { return labelBackColor_; }
    void SetLabelBackColor(TColor v) { labelBackColor_ = v; update(); }
    QString Opis() const { return opis_; }
    void SetOpis(const QString& v);
    TColor OpisColor() const { return opisColor_; }
    void SetOpisColor(TColor v) { opisColor_ = v; update(); }
    int OpisSpacing() const { return opisSpacing_; }
    void SetOpisSpacing(int v) { opisSpacing_ = v; update(); }
    TAlignment OpisAlignment() const { return opisAlignment_; }
    void SetOpisAlignment(TAlignment v) { opisAlignment_ = v; update(); }
    bool CheckBox() const { return checkBox_; }
    void SetCheckBox(bool v) { checkBox_ = v; update(); }
    bool CheckDuzy() const { return checkDuzy_; }
    void SetCheckDuzy(bool v) { checkDuzy_ = v; update(); }
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool CheckUncheckOthers() const { return checkUncheckOthers_; }
    void SetCheckUncheckOthers(bool v);
    bool AutoExpand() const { return autoExpand_; }
    void SetAutoExpand(bool v) { autoExpand_ = v; }
    TColor Color() const;
    void SetColor(TColor v) { color_ = v; update(); }
    TwoxGroupBoxStan Stan() const;
    void SetStan(TwoxGroupBoxStan value);

    TwoxColor woxBorderColor() const { return ColorToWoxColor(borderColor_); }
    void SetwoxBorderColor(TwoxColor v) { if (v != c_Nieznany) SetBorderColor(WoxColorToColor(v)); }
    TwoxColor woxOpisColor() const { return ColorToWoxColor(opisColor_); }
    void SetwoxOpisColor(TwoxColor v) { if (v != c_Nieznany) SetOpisColor(WoxColorToColor(v)); }

    std::function<void(TwoxGroupBox*)> OnChecked;

    // The required fields inside: shows "Uzupełnij wymagane pola!" with one line per empty
    // field and stops the calling action; nothing when all are filled.
    void SprawdzWymagane();
    // The lines SprawdzWymagane would report.
    QStringList BrakujacePola() const;
    void SprawdzStan();
    void UncheckOthers();
    bool HasContent() const;
    // The glyph before the caption (the check box's glyph when there is one).
    TWoxGlyph LabelGlyph() const;
    QRect LabelRect() const;
    QRect OpisRect() const;
    bool CaptionClickable() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont captionFont() const;

    QString caption_;
    int borderRadius_ = 8;
    TColor borderColor_ = 11432480;
    TColor borderDisabled_ = 7829367;
    int innerBorder_ = 8;
    TWoxGlyph glyph_ = b_None;
    TAlignment labelAlignment_ = taLeftJustify;
    int labelSpacing_ = 4;
    bool labelBold_ = false;
    TColor labelBackColor_ = clNone;
    QString opis_;
    TColor opisColor_ = 7829367;
    int opisSpacing_ = 4;
    TAlignment opisAlignment_ = taLeftJustify;
    bool checkBox_ = false, checkDuzy_ = false, checked_ = true;
    bool checkUncheckOthers_ = false, autoExpand_ = true;
    TColor color_ = clNone;
    bool hover_ = false, pressed_ = false;
};
