#pragma once
// "Delegacje": the business trips issued in the main filter's period, matching the text filter
// by the trip or by its employee, with new, edit, clone, settle, the two prints and the cash
// entries of a trip.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>
#include <memory>

class QCheckBox;
class QMenu;
class TDelegacja;
class TWoxPanelGrida;
class TwoxGrid;
class TwoxTempList;

// The trips of the store a list shows: issued From to To (0: no limit), the unsettled ones only
// when asked, matching the text by the trip or its employee's party data; in store order.
QList<TDelegacja*> DelegacjeDoListy(TDateTime od, TDateTime doDnia, const QString& filtr, bool tylkoNierozliczone);

class TeDelegacje : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDelegacje(QWidget* owner = nullptr);
    ~TeDelegacje() override;

    Q_INVOKABLE void Refill();
    // The trip of the current row; none is a told cancel.
    TDelegacja* WybranaDelegacja();
    void bNowaClick();
    void bEdycjaClick();
    void bSklonujClick();
    void bDrukujClick();
    void bDrukujWykazClick();
    void bRozliczClick();
    void bdrukujrozliczenieClick();
    void bkwnazaliczkeclick();
    void bKPnazwrotzaliczkiClick();
    void bKWnazwrotkosztowClick();

    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QMenu* pmDokumenty = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    QCheckBox* cbNierozliczone = nullptr;
    QCheckBox* cbRozliczenia = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
