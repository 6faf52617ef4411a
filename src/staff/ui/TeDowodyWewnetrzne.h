#pragma once
// "Dowody wewnętrzne": the internal vouchers issued in the main filter's period, in four views
// (all, internal, accounting vouchers, depreciation write-offs), with new, clone and edit.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>
#include <memory>

class QMenu;
class QTabBar;
class TDowodWewnetrzny;
class TWoxPanelGrida;
class TwoxGrid;
class TwoxTempList;

// The vouchers a tab lists (0 all, 1 internal, 2 accounting, 3 write-offs), issued in the period
// and matching the text filter; deleted ones only with usuniete. Sorted by date and number.
QList<TDowodWewnetrzny*> DowodyWewnetrzneZakladki(int zakladka, TDateTime od, TDateTime doDnia, const QString& filtr,
                                                  bool usuniete);

class TeDowodyWewnetrzne : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDowodyWewnetrzne(QWidget* owner = nullptr);
    ~TeDowodyWewnetrzne() override;

    Q_INVOKABLE void Refill();
    void NowyClick();
    void SklonujClick();
    void EdytujClick();

    QTabBar* tc = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
