#pragma once
// The small controls the purchase and sales editors build their pages from, each named so the
// window's tests and the menu crawl find it.
#include <QColor>

class QCheckBox;
class QPushButton;
class QString;
class QWidget;
class TWoxPanelDane;
class TwoxDateEdit;
class TwoxPropGrid;

// The background of a service line in the editors' line grids.
inline const QColor KolorUslugiEdytora{224, 234, 181};

TwoxPropGrid* SiatkaEdytora(QWidget* parent, const char* nazwa);
// A party panel with its caption above the memo, at least minWysokosc high.
TWoxPanelDane* PanelDanychEdytora(QWidget* parent, const QString& caption, const char* nazwa, int minWysokosc);
// A date edit with its caption as the edit's own label.
TwoxDateEdit* DataEdytora(QWidget* parent, const QString& caption, const char* nazwa);
QCheckBox* ZnacznikEdytora(QWidget* parent, const QString& caption, const char* nazwa);
QPushButton* PrzyciskEdytora(QWidget* parent, const QString& caption, const char* nazwa);
