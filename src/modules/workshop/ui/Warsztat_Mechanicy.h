#pragma once
// "Mechanicy": the labour lines of the period's repair orders by mechanic.
#include "ui/woxForm.h"

#include <QStringList>

class QListWidget;
class TTowar;
class TWarsztat;
class TWoxPanelGrida;
class TwoxGrid;
class TwoxObjectList;
class TwoxTempList;

// The program number of the service-orders program: its reports go over service orders.
constexpr quint8 ProgramSerwisowy = 23;

// The mechanics of the orders (repair or service orders): the empty text first, then each
// order's and each service line's mechanic, sorted, every text once whatever its letter case.
QStringList MechanicyZlecen(const TwoxObjectList& zlecenia);
// The service lines done by the mechanic: in a repair order a line's own mechanic wins, a line
// without one is its order's; a service order's lines all go with its mechanic; letter case
// does not count.
QList<TTowar*> LinieMechanika(const TwoxObjectList& zlecenia, const QString& mechanik);

class TeMechanicy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeMechanicy(QWidget* owner = nullptr);
    ~TeMechanicy() override;

    Q_INVOKABLE void Refill();
    void lbClick();
    void Drukuj();

    QListWidget* lb = nullptr;
    TwoxGrid* sg = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TwoxTempList* zlecenia_ = nullptr;
    TwoxTempList* linie_ = nullptr;
};
