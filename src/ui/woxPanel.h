#pragma once
// The flat panel most windows are laid out with: optional lines along its top and bottom edges
// and, when a label uses it as its drop-down panel, a rounded frame. It can also hold one
// embedded form.
#include "ui/woxAlign.h"
#include "ui/woxColor.h"

#include <QPointer>
#include <QWidget>

class TwoxForm;

class TwoxPanel : public QWidget {
    Q_OBJECT
public:
    explicit TwoxPanel(QWidget* parent = nullptr);

    bool UpLine() const { return upLine_; }
    void SetUpLine(bool value);
    bool DownLine() const { return downLine_; }
    void SetDownLine(bool value);
    TColor LineColor() const { return lineColor_; }
    void SetLineColor(TColor value);
    Qt::PenStyle LineStyle() const { return lineStyle_; }
    void SetLineStyle(Qt::PenStyle value);
    int BorderRadius() const { return borderRadius_; }
    void SetBorderRadius(int value);

    // The fill colour; ParentColor (on at creation) takes the parent's colour instead.
    TColor Color() const;
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    // Palette twins: reading gives the palette index, writing 0 changes nothing.
    TwoxColor woxColor() const { return ColorToWoxColor(Color()); }
    void SetwoxColor(TwoxColor value);
    TwoxColor woxLineColor() const { return ColorToWoxColor(lineColor_); }
    void SetwoxLineColor(TwoxColor value);
    TwoxColor woxFontColor() const;
    void SetwoxFontColor(TwoxColor value);

    TAlign Align() const { return GetAlign(this); }
    void SetAlign(TAlign value) { ::SetAlign(this, value); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);

    // The form embedded in this panel (set by the form when it embeds itself).
    TwoxForm* EmbeddedForm() const { return embedded_; }
    void SetEmbeddedForm(TwoxForm* form) { embedded_ = form; }

    // The label that drops this panel down; registering draws the rounded frame.
    QWidget* DropDownLabel() const { return dropDownLabel_; }
    void SetDropDownLabel(QWidget* label);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintPanel(QPainter& painter);

private:
    bool upLine_ = false, downLine_ = false;
    TColor lineColor_ = clBlack;
    Qt::PenStyle lineStyle_ = Qt::SolidLine;
    int borderRadius_ = 4;
    int borderWidth_ = 0;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
    QPointer<TwoxForm> embedded_;
    QPointer<QWidget> dropDownLabel_;
};

// A panel with a rounded frame whose colour tells whether the data it shows is empty.
class TWoxBasePanel : public TwoxPanel {
    Q_OBJECT
public:
    explicit TWoxBasePanel(QWidget* parent = nullptr);

    bool Bordered() const { return bordered_; }
    virtual void SetBordered(bool value);
    int FrameWidth() const { return frameWidth_; }
    virtual void SetFrameWidth(int value);
    TColor BorderColor() const { return borderColor_; }
    virtual void SetBorderColor(TColor value);
    TColor BorderPusteColor() const { return borderPusteColor_; }
    void SetBorderPusteColor(TColor value);
    TColor BorderNiepelneColor() const { return borderNiepelneColor_; }
    void SetBorderNiepelneColor(TColor value);
    int FrameRadius() const { return frameRadius_; }
    virtual void SetFrameRadius(int value);

    QString OpisWykazu;

    virtual QString GetDescription() const { return {}; }
    virtual bool IsEmpty() const { return false; }
    virtual void UpdateLayout() {}
    // Layout is fixed at run time; descendants re-lay themselves out only while designed.
    virtual bool DesignRelayout() { return false; }
    virtual void AfterLoad() { DesignRelayout(); }
    void HandleKeyDown(int key, Qt::KeyboardModifiers shift);
    TwoxForm* OwnerForm() const;
    void Realign();

protected:
    template <typename T> bool setField(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        Realign();
        return true;
    }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool bordered_ = false;
    int frameWidth_ = 0;
    TColor borderColor_ = clSilver;
    TColor borderPusteColor_ = clNone;
    TColor borderNiepelneColor_ = clNone;
    int frameRadius_ = 8;
};
