#pragma once
// The small controls the purchase and sales editors build their pages from, each named so the
// window's tests and the menu crawl find it.
#include "ui/woxHandlers.h"
#include "ui/woxOdswiezPoWyjsciu.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QPushButton;
class QString;
class QWidget;
class TWoxPanelDane;
class TwoxButton;
class TwoxCalcEdit;
class TwoxCheckBox;
class TwoxDateEdit;
class TwoxGrid;
class TwoxPropGrid;
class TObject;

// The background of a service line in the editors' line grids.
inline const QColor KolorUslugiEdytora{224, 234, 181};

TwoxPropGrid* SiatkaEdytora(QWidget* parent, const char* nazwa);
// A read-only yes/no row of the sheet shown only while the flag is set (the sheet's own
// "if set" rule adds a yes/no row only while it is clear).
void WierszJesliTak(TwoxPropGrid* siatka, const QString& caption, TObject* obiekt, const QString& wlasnosc);
// A party panel with its caption above the memo, at least minWysokosc high.
TWoxPanelDane* PanelDanychEdytora(QWidget* parent, const QString& caption, const char* nazwa, int minWysokosc);
// A date edit with its caption as the edit's own label.
TwoxDateEdit* DataEdytora(QWidget* parent, const QString& caption, const char* nazwa);
QCheckBox* ZnacznikEdytora(QWidget* parent, const QString& caption, const char* nazwa);
QPushButton* PrzyciskEdytora(QWidget* parent, const QString& caption, const char* nazwa);

// The subscription and KSeF order editors' controls, each at least as large as its caption
// needs (their column layouts would otherwise squeeze them): a date wide enough for a date, a
// check box, a button, a read-only złoty amount minSzerokosc wide.
TwoxDateEdit* DataPolaEdytora(QWidget* parent, const QString& caption, const char* nazwa, bool wymagane);
TwoxCheckBox* PoleWyboruEdytora(QWidget* parent, const QString& caption, const char* nazwa);
TwoxButton* PrzyciskOpisanyEdytora(QWidget* parent, const QString& caption, const char* nazwa);
TwoxCalcEdit* KwotaEdytora(QWidget* parent, const QString& caption, const char* nazwa, int minSzerokosc);
// The editor's line grid "sg" with its headers, each column as wide as szerokosc(column).
TwoxGrid* SiatkaPozycjiEdytora(QWidget* parent, const QStringList& naglowki, const std::function<int(int)>& szerokosc);

// The footer of a line grid sums the lines' amounts; a unit price is no amount of the document,
// so its columns have no sum there.
void BezSumyCenJednostkowych(TwoxGrid* sg, const QList<int>& kolumny);
// Pieces and hours add up to nothing: the quantity column has its sum only while every line
// has the same unit. Set it after the window's own footer rule, which it keeps for the other columns.
void IloscSumowanaWJednejMierze(TwoxGrid* sg, int kolumnaIlosci);

// A click of the button runs the window's handler through the program's error handling.
template <class Okno>
void KlikEdytora(Okno* okno, QAbstractButton* przycisk, void (Okno::*handler)())
{
    QObject::connect(przycisk, &QAbstractButton::clicked, okno, [okno, handler] { RunHandler([okno, handler] { (okno->*handler)(); }); });
}
