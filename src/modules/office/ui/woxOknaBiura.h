#pragma once
// What the office's list and record windows build alike: a list's grid with its columns, an
// item of a list's popup menu, and a captioned text box of a record window.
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
class TwoxGrid;

// A grid named `nazwa` with the column headers and their widths, ready to be filled.
TwoxGrid* TabelaBiura(QWidget* rodzic, const char* nazwa, const QStringList& kolumny, std::initializer_list<int> szerokosci);
// An item of a popup menu whose action runs through the program's handler (errors reported).
QAction* PozycjaBiura(QWidget* okno, QMenu* menu, const QString& napis, std::function<void()> akcja,
                      const QKeySequence& skrot = {});
// The caption over a named text box, both added to the column, the box stretched as given.
QPlainTextEdit* PoleTekstuBiura(QWidget* rodzic, QBoxLayout* kolumna, const QString& etykieta, const char* nazwa,
                                int rozciagniecie);
