#pragma once
// The vehicle base module "Pojazdy": the vehicles with their owners on one page and their
// inspection dates on the other; new, clone, edit, delete, repair and tyre orders, history.
#include "ui/woxForm.h"

#include <functional>

class QCheckBox;
class QMenu;
class QTabWidget;
class TPojazd;
class TWoxPanelGrida;
class TwoxGrid;

class TePojazdy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePojazdy(QWidget* owner = nullptr);

    Q_INVOKABLE void Refiff();
    // The grid of the active page.
    TwoxGrid* AktywnaTabela() const;
    void bNowyClick();
    void bSklonujClick();
    void bNaprawaClick();
    void bOponyClick();
    void bHistoriaClick();

    // Adds a new tyre order for the vehicle through its editor (set by the tyre store's
    // registration); without it the tyre change stops as not available.
    static std::function<void(TPojazd& pojazd)> WymianaOpon;

    QTabWidget* pc = nullptr;
    QWidget* tsPojazdy = nullptr;
    QWidget* tsPrzeglady = nullptr;
    TwoxGrid* sgPojazdy = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxGrid* sgPrzeglady = nullptr;
    QCheckBox* cbArchiwalneTez = nullptr;
    QMenu* pm = nullptr;
    QMenu* pmP = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPojazd* wybrany() const;
};

// Whether the "kraj" cell of an owner's country stands out: any text that is no ISO country code.
bool KrajWyrozniony(const QString& kraj);
