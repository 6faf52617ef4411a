#pragma once
// A status line of text columns, one per line of Status; one column may stretch over the free
// width while the others are as wide as their texts. Left- and right-aligned child controls
// keep the ends.
#include "ui/woxForm.h"
#include "ui/woxPanel.h"

#include <QStringList>
#include <QVector>

class TwoxStatusBar : public TwoxPanel {
    Q_OBJECT
public:
    explicit TwoxStatusBar(QWidget* parent = nullptr);

    const QStringList& Status() const { return status_; }
    void SetStatus(const QStringList& list);
    QString GetText() const { return status_.join(QLatin1Char('\n')); }
    void SetText(const QString& text);
    void SetCaption(const QString& text);
    void SetColumnText(int Index, const QString& Text);

    int MaxCol() const { return maxCol_; }
    void SetMaxCol(int value);
    bool MaxCenter() const { return maxCenter_; }
    void SetMaxCenter(bool value);
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int value);
    int Gap() const { return gap_; }
    void SetGap(int value);
    bool GapLine() const { return gapLine_; }
    void SetGapLine(bool value);
    bool AutoUpdate() const { return autoUpdate_; }
    void SetAutoUpdate(bool value);
    bool OgraniczSzer() const { return ograniczSzer_; }
    void SetOgraniczSzer(bool value);

    // The measured column (left edge and width), measuring first when needed.
    QRect ColumnRect(int index);
    void MeasureColumns();
    // How the column's text is aligned when painted.
    Qt::Alignment ColumnAlignment(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void changed(bool repaintNow);
    void RepaintTextArea();
    void RepaintNow();
    QRect textArea(int* leftChildren = nullptr) const;

    QStringList status_;
    int maxCol_ = -1;
    bool maxCenter_ = false;
    int innerBorder_ = 4;
    int gap_ = 8;
    bool gapLine_ = false;
    bool autoUpdate_ = false;
    bool ograniczSzer_ = true;
    QVector<int> lefts_, widths_;
};
