#pragma once
// The repair orders list "Zlecenia": the orders of the period on the tabs all, in progress and
// finished; new, clone, finish, print, invoice, the vehicle link, the contact person and the
// SMS; the selected order's lines beside.
#include "core/woxHTML.h"
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QPointer>

#include <functional>

class QTabBar;
class QWidget;
class TePanelWykres;
class TWarsztat;
class TWoxPanelGrida;
class TwoxGrid;

class TeZlecenia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZlecenia(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    // The selected order; nothing selected cancels silently.
    TWarsztat* Wybrane() const;
    void bNoweClick();
    void bDlaPojazduClick();
    void bSklonujClick();
    void bZakonczClick();
    void bFakturaKSEFClick();
    void bEdytujClick();
    void bDaneKontaktoweClick();
    void PrzypiszPojazd();
    void UsunPrzypisanie();
    void sgClick();

    QTabBar* tcJakie = nullptr;
    TwoxGrid* sg = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    QWidget* pPrawy = nullptr;
    TwoxGrid* sgDolny = nullptr;
    // the host of the chart of the listed orders; the panel goes when the user hides it
    QWidget* pWykres = nullptr;
    QPointer<TePanelWykres> Wykres;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void akcja(const std::function<void(TWarsztat&)>& f);
    bool pokazany_ = false;
};

// The background of a cell of the orders list (Windows colour number, 0x1FFFFFFF: unchanged) and
// whether its text is italic: an invoiced order stands out, the date columns of an unfinished
// order show whether it is overdue, and the vehicle of an order without one is in italics.
struct TKolorZlecenia {
    TColor Tlo = 0x1FFFFFFF;
    bool Kursywa = false;
};
TKolorZlecenia KolorWierszaZlecen(const TWarsztat& zlecenie, const QString& kolumna, TDateTime dzis);
