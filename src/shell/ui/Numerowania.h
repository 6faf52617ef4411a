#pragma once
// "Numerowanie i ceny dla dokumentów": every numbering series of the program with its prefix,
// pattern, today's suffix and price type; invalid formats are marked and a double click edits.
#include "ui/woxForm.h"

#include <QList>

class QTableWidget;
class TNumerowanie;

class TeNumerowania : public TwoxForm {
    Q_OBJECT
public:
    explicit TeNumerowania(QWidget* owner = nullptr);

    void FormShow();
    void sgNDblClick();
    void WypelnijNumerowania();
    TNumerowanie* WybraneNumerowanie() const;

    QTableWidget* sgN;

private:
    QList<TNumerowanie*> lista_;
};

// Control-panel applets have no counterpart here: the user is told so.
void UruchomAplet(const QString& Applet);
void UstawieniaODBC();
