#pragma once
// What the sales list windows (offers, pro-formas, orders, settlements) have in common: the
// list grid "sg" over the bottom tabs, whose first, "Podsumowanie", holds the chart of the listed
// documents; the list filled each time the window shows and the chart made when it first shows;
// a click on a row shows that row's details.
#include "ui/woxForm.h"

#include <QPointer>
#include <QStringList>

class QHBoxLayout;
class QTabWidget;
class QVBoxLayout;
class TePanelWykres;
class TwoxGrid;
class TwoxObjectList;

class TSprzedazOknoListy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE virtual void Refill() = 0;
    // Shows the details of the row clicked.
    virtual void sgClick() = 0;

    TwoxGrid* sg = nullptr;
    QTabWidget* pcDolny = nullptr;
    QWidget* pWykres = nullptr;
    QPointer<TePanelWykres> Wykres;

protected:
    // wykres: the kind of chart the main window's bar makes for this list.
    TSprzedazOknoListy(QWidget* owner, const QString& nazwa, const QString& tytul, int wysokosc, int wykres);
    // The row of buttons at the top of the window.
    QHBoxLayout* PasekPrzyciskow();
    // The list grid with its columns above the bottom tabs; the window adds its "Szczegóły" page
    // to pcDolny.
    void UlozListe(const QStringList& naglowki);
    // The documents the chart sums up.
    virtual TwoxObjectList& ListaWykresu() = 0;
    // Before the list is filled on each showing (first: the window's first showing).
    virtual void PrzedWypelnieniem(bool pierwszy) {}
    // False until the window first shows: there is nothing to fill before.
    bool Pokazane() const { return pokazane_; }
    void OdswiezWykres();
    void showEvent(QShowEvent* event) override;

    QVBoxLayout* uklad = nullptr;

private:
    int wykres_;
    bool pokazane_ = false;
};
