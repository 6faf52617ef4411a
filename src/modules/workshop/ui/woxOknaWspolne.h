#pragma once
// Pieces the workshop's record windows share: the modal edit of a record, the RAL colour sample
// beside a colour text, a dictionary value appended to a memo, and the picker window's frame.
#include "ui/WoxPanelDane.h"
#include "ui/woxForm.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TSlownik;
class TwoxGrid;
class TwoxPropGrid;

// The record in its editor window over the main window; True when the window was accepted.
template <class Okno, class Rekord>
bool EdytujWOknie(Rekord& rekord)
{
    Okno w(TwoxForm::MainForm);
    w.Wczytaj(&rekord);
    return w.exec() == QDialog::Accepted;
}

// A vehicle's first page: its property grid (named `nazwaSiatki`) on the left and, on the right,
// the owner's data panel ("frame_kontrahent") headed by its caption, showing the given kinds,
// with the contractor search; the right column is returned for what the window puts under it.
QVBoxLayout* StronaPojazdu(QTabWidget* pc, const QString& tytul, TwoxPropGrid*& siatka, const QString& nazwaSiatki,
                           TWoxPanelDane*& wlasciciel, const QString& podpisWlasciciela, TTypyDanych rodzajeDanych);

// The sample shows the RAL colour the text starts with ("3020 Verkehrsrot"), else "Wybierz!".
void PokazKolorRAL(const QLineEdit* eKolor, QPushButton* eRAL);
// The RAL picker opened on the text's colour; a pick fills the text and the sample.
void WybierzKolorRAL(QLineEdit* eKolor, QPushButton* eRAL);
// A value picked from the dictionary goes on a line of its own at the memo's end; no dictionary,
// no pick.
void DopiszZeSlownika(QPlainTextEdit* memo, TSlownik* slownik, const QString& tytul);
void DopiszZeSlownika(QPlainTextEdit* memo, const QString& slownik, const QString& tytul);

// The grid's column headers and widths, then loaded.
void KolumnySiatki(TwoxGrid* grid, const QStringList& naglowki, const QList<int>& szerokosci);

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
