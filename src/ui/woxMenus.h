#pragma once
// Adding items to the program's menus (a menu item's submenu, a pop-up menu or the main
// menu), with long menus broken into columns of 30, and saving and restoring the drawing
// state of a canvas around custom painting.
#include "core/woxHTML.h"

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QPainter>
#include <functional>

class QAction;
class QObject;

// Parent is a QAction with a submenu, a QMenu or a QMenuBar; anything else gives nullptr.
QAction* AddMenuItemEx(QObject* Parent, const QString& Caption, const QKeySequence& ShortCut,
                       std::function<void()> OnClick, int Tag, bool Default, bool Checked, bool AutoBreak);
QAction* AddMenuItem(QObject* Parent, const QString& Caption, const QKeySequence& ShortCut,
                     std::function<void()> OnClick, bool AutoBreak);
// A separator, unless the parent's last item already is one (then nullptr).
QAction* AddMenuSeparator(QObject* Parent);
// Set on the separator that starts a new column of a long menu; a drop-down menu with such
// marks shows them as columns while it is open.
inline constexpr const char* MenuBreakProperty = "woxMenuBreak";

// The drawing state of a canvas (a painter keeps no text alignment of its own).
struct TLastDC {
    QColor BkColor = Qt::white;
    Qt::BGMode BkMode = Qt::TransparentMode;
    QColor BrushColor;
    Qt::BrushStyle BrushStyle = Qt::NoBrush;
    QColor PenColor;
    Qt::PenStyle PenStyle = Qt::SolidLine;
    int PenWidth = 0;
    QString FontName;
    int FontSize = 0;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

void SaveCanvasState(const QPainter& Canvas, TLastDC& State);
void RestoreCanvasState(const TLastDC& State, QPainter& Canvas);
