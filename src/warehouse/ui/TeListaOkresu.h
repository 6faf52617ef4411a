#pragma once
// The frame of a warehouse list window over the main window's period: a bar of buttons above
// one grid of records. The grid is filled when the window is first shown and on each Refill
// from the records the window lists for the period and the main filter, and it lets go of
// them before they do when the window closes.
#include "ui/woxForm.h"
#include "ui/woxGrid_Defs.h"

#include <QColor>

#include <functional>
#include <memory>

class QAction;
class QHBoxLayout;
class QKeySequence;
class QMenu;
class QPushButton;
class QVBoxLayout;
class TwoxGrid;
class TwoxTempList;

// A read-only grid of the headers, "lp" narrow and the other columns alike.
TwoxGrid* TabelaListy(QWidget* parent, const QString& nazwa, const QStringList& naglowki);
// A push button at the end of the bar that runs its action as a handler (errors reported).
QPushButton* PrzyciskListy(QHBoxLayout* pasek, QWidget* parent, const QString& napis, std::function<void()> akcja);

class TeListaOkresu : public TwoxForm {
    Q_OBJECT
public:
    ~TeListaOkresu() override;

    Q_INVOKABLE void Refill();

    TwoxGrid* sg = nullptr;
    // The grid's popup, made by the first item.
    QMenu* pm = nullptr;

protected:
    TeListaOkresu(QWidget* owner, const QString& nazwa, const QString& tytul, int szerokosc, int wysokosc);

    // The window's widgets from the top, the bar and the grid among them.
    QVBoxLayout* Uklad() const { return uklad_; }
    // A button on the bar (made under the widgets added so far).
    QPushButton* DodajPrzycisk(const QString& napis, std::function<void()> akcja);
    // An item of the grid's popup (after the grid is made); its shortcut is heard on the grid.
    QAction* DodajPozycjeMenu(const QString& napis, std::function<void()> akcja, const QKeySequence& skrot);
    // The grid under the bar: a double click runs edytuj, a record for which wyrozniony says
    // so is drawn on the colour while not selected.
    void UtworzTabele(const QString& nazwaTabeli, const QStringList& naglowki, std::function<void()> edytuj,
                      std::function<bool(TWoxBaseObject*)> wyrozniony, const QColor& kolor);

    // The listed class, the records of the period [od, do_] (0: open) that pass the filter,
    // and the columns of one record's row.
    virtual const TwoxClass& KlasaListy() const = 0;
    virtual void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) = 0;
    virtual void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) = 0;

    void showEvent(QShowEvent* event) override;

private:
    QHBoxLayout* pasek();

    QVBoxLayout* uklad_ = nullptr;
    QHBoxLayout* pasek_ = nullptr;
    bool pokazany_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
