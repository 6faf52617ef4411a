#pragma once
// Docking of child controls to the edges of their parent, as the program's windows are laid
// out: top and bottom children take the full width, left and right ones the height that is
// left, and a client child fills the rest. Children keep their order of creation.
#include <QWidget>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

void SetAlign(QWidget* child, TAlign align);
TAlign GetAlign(const QWidget* child);
// Lays out the docked children of parent at once (also done on every resize of parent and
// whenever a docked child is shown, hidden or resized).
void RealignChildren(QWidget* parent);
// The room that docked children leave free, inside parent's border width.
void SetDockPadding(QWidget* parent, int padding);
