#pragma once
// The splitter between resizable areas: dragged, it resizes the control docked before it on its
// side. It can also paint a thin progress bar.
#include "ui/woxAlign.h"
#include "ui/woxColor.h"

#include <QPointer>
#include <QWidget>

enum TTypSeparatora { sepZaden, sepLeft, sepTop, sepRight, sepBottom };

class TwoxSeparator : public QWidget {
    Q_OBJECT
public:
    explicit TwoxSeparator(QWidget* parent = nullptr);

    TTypSeparatora Typ() const;
    void SetTyp(TTypSeparatora value);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    bool ProgressBar() const { return progressBar_; }
    void SetProgressBar(bool value);
    int Progress() const { return progress_; }
    void SetProgress(int value);
    TColor ProgressColor() const { return progressColor_; }
    void SetProgressColor(TColor value);
    TColor ProgressPreColor() const { return progressPreColor_; }
    void SetProgressPreColor(TColor value);
    int ProgressRadius() const { return progressRadius_; }
    void SetProgressRadius(int value);
    bool ProgressReverse() const { return progressReverse_; }
    void SetProgressReverse(bool value);

    // The part of the client width the bar colour covers, as painted.
    QRect ProgressRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* neighbour() const;

    TColor color_ = clNone;
    bool parentColor_ = false;
    bool progressBar_ = false;
    int progress_ = 0;
    TColor progressColor_ = 11432480;
    TColor progressPreColor_ = clSilver;
    int progressRadius_ = 4;
    bool progressReverse_ = true;
    QPoint dragStart_;
    int startSize_ = -1;
    QPointer<QWidget> dragged_;
};
