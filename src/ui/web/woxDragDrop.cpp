/*
 * Turns mouse events on the panel into one file drag and reports its end through OnDrop or
 * OnAbort. A move with the left button down calls StartDrag, which waits in Qt's loop and then
 * passes the outcome to TargetEntered and QueryContinueDrag; the latter ends in dropFile or
 * abortDrag. The target must be set before that decision, because it depends on ownWindow_.
 * dragging_ is shared by the mouse events, the decision and the painted text.
 */
#include "ui/web/woxDragDrop.h"

#include "core/woxFileInfo.h"
#include "ui/web/woxEdge.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

TwoxFileDrag::TwoxFileDrag(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt need not do it first.
    setAutoFillBackground(false);
}

TwoxFileDrag::~TwoxFileDrag() = default;

void TwoxFileDrag::SetAutosize(bool Value)
{
    autosize_ = Value;
    update();
}

void TwoxFileDrag::SetGlyph(int Value)
{
    glyph_ = Value;
    update();
}

void TwoxFileDrag::SetInnerBorder(int Value)
{
    innerBorder_ = Value;
    update();
}

void TwoxFileDrag::SetOneFile(const QString& Value)
{
    // The same path again returns early, so the description is not read anew even if the file has
    // changed.
    if (Value == oneFile_)
        return;
    oneFile_ = Value;
    description_.clear();
    if (!Value.isEmpty()) {
        TwoxFileInfo info;
        ReadFileInfo(Value, info);
        description_ = info.Description;
    }
    update();
}

void TwoxFileDrag::setState(const QString& state)
{
    // Repeated states are logged once, so many "drag" steps in a row leave one entry. A whole run
    // reads like "mouse down, start drag, dropped".
    if (state == lastState_)
        return;
    lastState_ = state;
    stateLog_ = stateLog_.isEmpty() ? state : stateLog_ + QStringLiteral(", ") + state;
    update();
}

void TwoxFileDrag::clearTarget()
{
    target_ = 0;
    targetTitle_.clear();
    targetProgram_.clear();
    ownWindow_ = false;
}

void TwoxFileDrag::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && isEnabled())
        setState(QStringLiteral("mouse down"));
    QWidget::mousePressEvent(e);
}

void TwoxFileDrag::mouseMoveEvent(QMouseEvent* e)
{
    if ((e->buttons() & Qt::LeftButton) && isEnabled() && !dragging_)
        StartDrag();
    QWidget::mouseMoveEvent(e);
}

void TwoxFileDrag::mouseReleaseEvent(QMouseEvent* e)
{
    if (isEnabled()) {
        // A release during a drag aborts it first, so the log gets "aborted" and then "mouse up".
        if (dragging_)
            abortDrag();
        dragging_ = false;
        setState(QStringLiteral("mouse up"));
    }
    QWidget::mouseReleaseEvent(e);
}

void TwoxFileDrag::StartDrag()
{
    if (oneFile_.isEmpty() || !QFileInfo(oneFile_).isFile() || !isEnabled())
        return;
    setState(QStringLiteral("start drag"));
    // Set before exec, which runs its own event loop: a mouse move handled there must not start a
    // second drag.
    dragging_ = true;
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QFileInfo(oneFile_).absoluteFilePath())});
    // Qt disposes of the drag object itself after the loop; the guarded pointer turns null then
    // instead of dangling.
    QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction result = drag->exec(Qt::CopyAction);
    // The loop is over: its outcome tells where the file went. A window of this program that
    // accepted it is the drag's target; a foreign one is not known to Qt.
    QObject* target = drag ? drag->target() : nullptr;
    // An event inside the loop may already have ended the drag and reported it; a second report is
    // avoided here.
    if (!dragging_)
        return;
    if (result == Qt::CopyAction) {
        if (target) {
            QWidget* w = qobject_cast<QWidget*>(target);
            TargetEntered(w ? quintptr(w->window()->winId()) : 0, w ? w->window()->windowTitle() : QString(),
                          QFileInfo(QCoreApplication::applicationFilePath()).fileName(), true);
        } else {
            TargetEntered(0, QString(), QString(), false);
        }
        // No button counts as the left one released, so this drops over a foreign window and
        // aborts over the program's own.
        QueryContinueDrag(false, Qt::NoButton);
    } else {
        QueryContinueDrag(true, Qt::NoButton);
    }
}

TwoxFileDrag::TDragDecision TwoxFileDrag::QueryContinueDrag(bool EscapePressed, Qt::MouseButtons Buttons)
{
    // Abort is tested before the left button, so Esc ends the drag even while that button is held.
    if (EscapePressed || (Buttons & Qt::RightButton) || !isEnabled()) {
        abortDrag();
        return ddAbort;
    }
    if (Buttons & Qt::LeftButton) {
        dragging_ = true;
        setState(QStringLiteral("drag"));
        return ddContinue;
    }
    if (ownWindow_) {
        abortDrag();
        return ddAbort;
    }
    dropFile();
    return ddDrop;
}

void TwoxFileDrag::abortDrag()
{
    dragging_ = false;
    if (OnAbort)
        OnAbort(this);
    setState(QStringLiteral("aborted"));
}

void TwoxFileDrag::dropFile()
{
    dragging_ = false;
    if (!ownWindow_ && OnDrop)
        OnDrop(this, oneFile_, target_, targetTitle_, targetProgram_);
    setState(QStringLiteral("dropped"));
    // The panel stays disabled after a drop, also when SetOneFile gives it another file; the owner
    // has to enable it again.
    setEnabled(false);
}

void TwoxFileDrag::TargetEntered(quintptr Target, const QString& Title, const QString& ProgramFile, bool Own)
{
    target_ = Target;
    targetTitle_ = Title;
    targetProgram_ = QFileInfo(ProgramFile).fileName();
    // Without the Own flag a window still counts as the program's own when its program file has
    // this program's file name; folders are ignored in the comparison.
    ownWindow_ = Own || (!targetProgram_.isEmpty()
                         && targetProgram_ == QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    update();
}

void TwoxFileDrag::TargetLeft()
{
    clearTarget();
    update();
}

QString TwoxFileDrag::PaintText() const
{
    const QString br = QStringLiteral("\n");
    QStringList parts = {QFileInfo(oneFile_).fileName(), br, description_, br};
    if (!dragging_) {
        parts << QStringLiteral("Kliknij tutaj lewym klawiszem myszy i przeciągnij plik do wskazanego miejsca.");
    } else if (ownWindow_) {
        parts << QStringLiteral("Tutaj nie możesz upuścić pliku.") << br << QStringLiteral("Puść klawisz myszy, aby przerwać.");
    } else if (targetTitle_.contains(QLatin1String("chrome"), Qt::CaseInsensitive)) {
        parts << QStringLiteral("Puść tutaj klawisz myszy, aby załadować plik do przeglądarki.") << br
              << QStringLiteral("Naciśnij Esc, aby przerwać.");
    }
    if (EdgeDebugMode())
        parts << br << targetTitle_ << targetProgram_ << stateLog_;
    // Empty parts are dropped before joining, so a missing description leaves no double space; the
    // line breaks are not empty and stay.
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(QLatin1Char(' '));
}

void TwoxFileDrag::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    p.setFont(font());
    const int b = BorderWidth;
    p.drawText(rect().adjusted(b, b, -b, -b), Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextWordWrap, PaintText());
}
