#pragma once
// Pieces the workshop's record windows share: the RAL colour sample beside a colour text, a
// dictionary value appended to a memo, and the picker window's frame.
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TSlownik;
class TwoxGrid;

// The sample shows the RAL colour the text starts with ("3020 Verkehrsrot"), else "Wybierz!".
void PokazKolorRAL(const QLineEdit* eKolor, QPushButton* eRAL);
// The RAL picker opened on the text's colour; a pick fills the text and the sample.
void WybierzKolorRAL(QLineEdit* eKolor, QPushButton* eRAL);
// A value picked from the dictionary goes on a line of its own at the memo's end; no dictionary,
// no pick.
void DopiszZeSlownika(QPlainTextEdit* memo, TSlownik* slownik, const QString& tytul);
void DopiszZeSlownika(QPlainTextEdit* memo, const QString& slownik, const QString& tytul);

// A picker: the filter edit ("eFiltr") with the window's own buttons beside it (`pasek` adds
// them), the grid and "Wybierz!" ("bWybierz", default) below. A double click and the button
// choose; the filter refills.
struct TOknoWyboru {
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* grid = nullptr;
};
TOknoWyboru ZbudujOknoWyboru(QWidget* okno, const QString& nazwaSiatki, const QStringList& kolumny,
                             const QList<int>& szerokosci, const std::function<void(QHBoxLayout* pasek)>& pasek,
                             const std::function<void()>& wybierz, const std::function<void()>& odswiez);
