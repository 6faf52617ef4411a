#pragma once
// A panel from which the user drags one file of the program into another program's window,
// typically the upload field of a web browser. It tells the user whether a drop over the
// window under the mouse makes sense and reports the drop or the abort. One file, one drop.
//
// Qt's drag loop (QDrag with a file URL) stands in for the shell's data object; the decisions
// of the drag are made by QueryContinueDrag, TargetEntered and TargetLeft, which the loop's
// outcome drives and which tests drive directly.
#include "ui/woxColor.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class TwoxFileDrag : public QWidget {
    Q_OBJECT
public:
    explicit TwoxFileDrag(QWidget* parent = nullptr);
    ~TwoxFileDrag() override;

    int BorderWidth = 8;
    bool Autosize() const { return autosize_; }
    void SetAutosize(bool Value);
    int Glyph() const { return glyph_; }
    void SetGlyph(int Value);
    int InnerBorder() const { return innerBorder_; }
    void SetInnerBorder(int Value);
    QString OneFile() const { return oneFile_; }
    void SetOneFile(const QString& Value);
    std::function<void(TwoxFileDrag* Sender, const QString& oneFile, quintptr target, const QString& targetName,
                       const QString& targetClass)>
        OnDrop;
    std::function<void(TwoxFileDrag* Sender)> OnAbort;

    enum TDragDecision { ddContinue, ddAbort, ddDrop };
    // The drag loop asks whether to go on: Esc, the right button or a disabled control abort;
    // the left button released drops (over a foreign window) or aborts (over the program's own).
    TDragDecision QueryContinueDrag(bool EscapePressed, Qt::MouseButtons Buttons);
    // A window under the mouse: own is true for any window of this program.
    void TargetEntered(quintptr Target, const QString& Title, const QString& ProgramFile, bool Own);
    void TargetLeft();
    // Starts the drag: nothing for no file, a missing file or a disabled control.
    void StartDrag();

    bool Dragging() const { return dragging_; }
    QString StateLog() const { return stateLog_; }
    QString Description() const { return description_; }
    QString PaintText() const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setState(const QString& state);
    void abortDrag();
    void dropFile();
    void clearTarget();

    bool autosize_ = false;
    int glyph_ = 0;
    int innerBorder_ = 4;
    QString oneFile_;
    QString description_;
    bool dragging_ = false;
    quintptr target_ = 0;
    QString targetTitle_;
    QString targetProgram_;
    bool ownWindow_ = false;
    QString lastState_;
    QString stateLog_;
};
