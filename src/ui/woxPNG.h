/*
 * Holds a picture with its placement settings; each setter reruns AdjustSize, so the widget's size
 * follows the change at once.
 */
#pragma once
// A control that shows one PNG picture, shrunk to fit when its room is smaller.
#include "ui/woxAlign.h"

#include <QImage>
#include <QWidget>

enum TwoxPngAlign { paLeft, paRight, paCenter };
enum TwoxPngVAlign { pvTop, pvCenter, pvBottom };

class TwoxPNG : public QWidget {
    Q_OBJECT
public:
    explicit TwoxPNG(QWidget* parent = nullptr);

    const QImage& PNG() const { return png_; }
    void SetPNG(const QImage& image);
    TwoxPngAlign Alignment() const { return alignment_; }
    void SetAlignment(TwoxPngAlign v) { alignment_ = v; AdjustSize(); }
    TwoxPngVAlign AlignVert() const { return alignVert_; }
    void SetAlignVert(TwoxPngVAlign v) { alignVert_ = v; AdjustSize(); }
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int v) { innerBorder_ = v; AdjustSize(); }
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int v) { maxWidth_ = v; AdjustSize(); }
    int MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int v) { maxHeight_ = v; AdjustSize(); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; AdjustSize(); }
    TAlign Align() const { return GetAlign(this); }
    // The leading :: reaches the free function; without it the name would find this one-argument
    // member and not compile.
    void SetAlign(TAlign a) { ::SetAlign(this, a); AdjustSize(); }

    QRect TargetRect() const;
    void AdjustSize();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage png_;
    TwoxPngAlign alignment_ = paLeft;
    TwoxPngVAlign alignVert_ = pvTop;
    // Counted on both sides: a picture 40 wide with a border of 3 asks for 46.
    int innerBorder_ = 0;
    // Zero or less means no limit. AdjustSize applies each limit by itself, TargetRect only when
    // both are set.
    int maxWidth_ = 0, maxHeight_ = 0;
    bool autoSize_ = true;
};
