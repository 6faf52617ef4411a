#pragma once
// "Warsztat | Klienci": the period's repair orders by client, with a choice of the chosen
// clients' vehicles.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QList>
#include <QPair>
#include <QStringList>

class QListWidget;
class QMenu;
class QPushButton;
class QLabel;
class TPojazd;
class TWarsztat;
class TWoxPanelGrida;
class TwoxGrid;
class TwoxObjectList;
class TwoxTempList;

// Each client name once with the number of its orders, sorted by name.
QList<QPair<QString, int>> KlienciZlecen(const TwoxObjectList& zlecenia);
// The width of a client's bar: count / highest of the item's width, halves up.
int SzerokoscPaska(int ile, int najwiecej, int szerokosc);

class TeWarsztat_Klienci : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWarsztat_Klienci(QWidget* owner = nullptr);
    ~TeWarsztat_Klienci() override;

    Q_INVOKABLE void Refill();
    // The ticked clients, else the selected ones; their orders, total and vehicles.
    void lbClick();
    // Shows the chosen clients' orders of one vehicle (nullptr: all of them).
    void WybierzPojazd(TPojazd* pojazd, const QString& opis);
    void Drukuj();
    QStringList WybraniKlienci() const;

    QListWidget* lb = nullptr;
    QLabel* lbKlienci = nullptr;
    QPushButton* tsPojazdy = nullptr;
    QMenu* pmPojazdy = nullptr;
    TwoxGrid* sg = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pokaz(TwoxObjectList* lista);
    QString okres() const;
    TwoxTempList* zlecenia_ = nullptr;
    TwoxTempList* wybrane_ = nullptr;
    TwoxTempList* pokazane_ = nullptr;
    QList<QPair<QString, int>> klienci_;
    int najwiecej_ = 1;
    Currency suma_;
    QString naglowek_;
};
