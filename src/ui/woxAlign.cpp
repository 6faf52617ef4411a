/*
 * Lays docked children out by hand, without a Qt layout. The alignment of a child and the padding
 * of a parent are stored as dynamic properties, so any QWidget can take part. Each parent gets one
 * DockWatcher, which filters the events of the parent and its docked children and calls
 * RealignChildren. The watcher's busy flag is shared by both sides and stops the layout from
 * triggering itself.
 */
#include "ui/woxAlign.h"

#include <QEvent>
#include <QPointer>

namespace {

const char* const kAlignProperty = "woxAlign";
const char* const kPaddingProperty = "woxDockPadding";

class DockWatcher : public QObject {
public:
    using QObject::QObject;
    // True while RealignChildren moves the children; the resize events this causes would otherwise
    // start a new layout inside the running one.
    bool busy = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ChildRemoved:
            if (auto* w = static_cast<QWidget*>(watched); w->isWidgetType()) {
                // A docked panel may itself hold docked children, and then two watchers see its
                // events. The watcher owned by the panel treats it as the parent, the one owned by
                // the outer widget treats it as a child.
                const bool child = w->property(kAlignProperty).isValid() && w != parent();
                QWidget* parent = child ? w->parentWidget() : w;
                // A child that comes or goes matters only on a shown parent; this also keeps
                // a parent that is being destroyed from laying out its dying children.
                if (child && event->type() != QEvent::Resize && !(parent && parent->isVisible()))
                    break;
                if (event->type() == QEvent::ChildRemoved && !w->isVisible())
                    break;
                if (parent && !busy)
                    RealignChildren(parent);
            }
            break;
        default:
            break;
        }
        // The event is only observed; the widget still has to handle it.
        return false;
    }
};

// Creates the watcher on first need. It is a QObject child of the parent and so is deleted with
// it.
DockWatcher* watcherOf(QWidget* parent)
{
    // Kept in a property: the watcher has no meta-object of its own to be found by class.
    auto* watcher = static_cast<DockWatcher*>(parent->property("woxDockWatcher").value<QObject*>());
    if (!watcher) {
        watcher = new DockWatcher(parent);
        parent->setProperty("woxDockWatcher", QVariant::fromValue<QObject*>(watcher));
        parent->installEventFilter(watcher);
    }
    return watcher;
}

} // namespace

void SetAlign(QWidget* child, TAlign align)
{
    if (!child)
        return;
    // Has to be read before the property is written, as afterwards it is always valid.
    const bool had = child->property(kAlignProperty).isValid();
    child->setProperty(kAlignProperty, int(align));
    if (QWidget* parent = child->parentWidget()) {
        DockWatcher* watcher = watcherOf(parent);
        if (!had)
            child->installEventFilter(watcher);
        RealignChildren(parent);
    }
}

TAlign GetAlign(const QWidget* child)
{
    const QVariant v = child ? child->property(kAlignProperty) : QVariant();
    return v.isValid() ? TAlign(v.toInt()) : alNone;
}

void SetDockPadding(QWidget* parent, int padding)
{
    parent->setProperty(kPaddingProperty, padding);
    RealignChildren(parent);
}

void RealignChildren(QWidget* parent)
{
    if (!parent)
        return;
    DockWatcher* watcher = watcherOf(parent);
    if (watcher->busy)
        return;
    watcher->busy = true;
    // Without a set padding the property is invalid and gives 0.
    const int pad = parent->property(kPaddingProperty).toInt();
    QRect room = parent->rect().adjusted(pad, pad, -pad, -pad);
    const QList<QWidget*> children = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The order of the passes gives the edges their priority, as each docked child shrinks room
    // for those after it. Children with alNone match no pass and keep their place.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QWidget* c : children) {
            // isHidden rather than !isVisible, so that the layout also works before the window is
            // shown. Dialogs owned by the parent are its children too, but are windows and must
            // not be moved.
            if (GetAlign(c) != pass || c->isHidden() || c->isWindow())
                continue;
            switch (pass) {
            case alTop:
                c->setGeometry(room.left(), room.top(), room.width(), c->height());
                // The height is read again after setGeometry, since size limits may have changed
                // it.
                room.setTop(room.top() + c->height());
                break;
            case alBottom:
                // QRect::bottom() is the last row inside, hence the + 1. With bottom 97 and a
                // height of 10 the child starts at 88 and covers 88 to 97, and room then ends at
                // 87.
                c->setGeometry(room.left(), room.bottom() + 1 - c->height(), room.width(), c->height());
                room.setBottom(room.bottom() - c->height());
                break;
            case alLeft:
                c->setGeometry(room.left(), room.top(), c->width(), room.height());
                room.setLeft(room.left() + c->width());
                break;
            case alRight:
                c->setGeometry(room.right() + 1 - c->width(), room.top(), c->width(), room.height());
                room.setRight(room.right() - c->width());
                break;
            case alClient:
                // The room is not reduced here, so several client children lie over one another.
                c->setGeometry(room);
                break;
            default:
                break;
            }
        }
    }
    watcher->busy = false;
}
