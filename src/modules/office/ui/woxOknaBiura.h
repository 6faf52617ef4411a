#pragma once
// What the office's list and record windows build alike: a link button of a bar, a list's grid
// with its columns, an item of a list's popup menu, and a captioned text box of a record window.
#include "core/woxGly.h"
#include "core/woxTypes.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QAction;
class QBoxLayout;
class QMenu;
class QPlainTextEdit;
class QWidget;
class TwoxClickableLabel;
class TwoxGrid;

// A link button added to the bar: caption and glyph, at least 90 px wide, named when a name is
// given, its action run through the program's handler (errors reported).
TwoxClickableLabel* EtykietaBiura(QWidget* rodzic, QBoxLayout* pasek, const char* nazwa, const QString& napis, TWoxGlyph glif,
                                  std::function<void()> akcja);

// A grid named `nazwa` with the column headers and their widths, ready to be filled.
TwoxGrid* TabelaBiura(QWidget* rodzic, const char* nazwa, const QStringList& kolumny, std::initializer_list<int> szerokosci);
// An item of a popup menu whose action runs through the program's handler (errors reported).
QAction* PozycjaBiura(QWidget* okno, QMenu* menu, const QString& napis, std::function<void()> akcja,
                      const QKeySequence& skrot = {});
// The caption over a named text box, both added to the column, the box stretched as given.
QPlainTextEdit* PoleTekstuBiura(QWidget* rodzic, QBoxLayout* kolumna, const QString& etykieta, const char* nazwa,
                                int rozciagniecie);
// A record its list shows by a date is not confirmed without that date, which would keep it out
// of every list: the error names the field and the list, and the window stays open.
void WymagajDatyWykazu(TDateTime data, const QString& pole, const QString& wykaz);
// An action on the list's chosen row says so when no row is chosen ("Zaznacz <co> w tabeli.").
void WymagajWiersza(TwoxGrid* sg, const QString& co);
