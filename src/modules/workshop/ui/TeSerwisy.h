#pragma once
// The service module "Serwis": the service orders of the main window's period and text filter,
// split by state, the selected order's lines beside; new, clone and equipment-bound orders,
// equipment assignment, finishing, invoicing, prints and the client's contact data.
#include "core/woxHTML.h"
#include "ui/woxForm.h"

#include <QPointer>

#include <functional>

class QTabBar;
class TePanelWykres;
class TSerwis;
class TWoxPanelGrida;
class TwoxGrid;

class TeSerwisy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSerwisy(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    // The selected order; none cancels with the grid's own message.
    TSerwis* Wybrane() const;
    void bNoweZlecenieClick();
    void bSklonujClick();
    void bNoweDlaSprzetuClick();
    void bKontaktClick();
    void bFakturaClick();
    void PrzypiszSprzet();
    void UsunPrzypisanie();
    void sgClick();

    QTabBar* tc = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxGrid* sg = nullptr;
    QWidget* pPrawy = nullptr;
    TwoxGrid* sgDolny = nullptr;
    // the host of the chart of the listed orders; the panel goes when the user hides it
    QWidget* pWykres = nullptr;
    QPointer<TePanelWykres> Wykres;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void akcja(const std::function<void(TSerwis&)>& f);
    bool pokazany_ = false;
};

// The background of a cell of the orders list (clNone: unchanged): the status of an open order
// and the due date of an open order past it.
TColor KolorKomorkiSerwisu(const TSerwis& zlecenie, const QString& kolumna, TDateTime dzis);
