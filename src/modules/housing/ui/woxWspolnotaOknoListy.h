#pragma once
// What the community's list windows (invoices, documents, costs, cost documents) have in
// common: the community they show, a top row with the period bar and the search field that
// refill the list at once, the list grid, the caption with the community's name and the first
// filling when the window first shows.
#include "ui/woxForm.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
class TWoxBelkaFiltrujaca;
class TWspolnota;
class TwoxGrid;

class TWspolnotaOknoListy : public TwoxForm {
    Q_OBJECT
public:
    void Ustaw(TWspolnota* wspolnota) { w_ = wspolnota; }
    TWspolnota* Wspolnota() const { return w_; }
    Q_INVOKABLE virtual void Refill() = 0;

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    // The caption goes before the community's name; the top row is laid out as
    // [przedBelka][bar][search][gora …].
    TWspolnotaOknoListy(QWidget* owner, const QString& tytul, int szerokosc, int wysokosc);
    // The list grid "sg" under the given parent with its columns; the window places it.
    TwoxGrid* UtworzSiatke(QWidget* rodzic, const QStringList& naglowki, const QList<int>& szerokosci);
    // A day within the bar's period (no bounds: every day).
    bool WOkresie(double dzien) const;
    // Runs once before the first filling.
    virtual void PrzedPierwszymWypelnieniem() {}
    void showEvent(QShowEvent* event) override;

    QVBoxLayout* uklad = nullptr;
    QHBoxLayout* przedBelka = nullptr;
    QHBoxLayout* gora = nullptr;
    TWspolnota* w_ = nullptr;

private:
    QString tytul_;
    bool pokazany_ = false;
};

// The window of the given kind for the community, shown modally; True when closed with OK.
template <class Okno>
bool WspPokazOknoListy(TWspolnota& wspolnota)
{
    Okno okno(TwoxForm::MainForm);
    okno.Ustaw(&wspolnota);
    okno.AdjustBounds();
    return okno.exec() == QDialog::Accepted;
}
