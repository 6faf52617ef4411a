#pragma once
// The technical-supervision module "Dozór techniczny": the equipment store seen through its
// supervision data (registration number, inspection and measurement dates, service life).
#include "ui/woxForm.h"

class TSprzet;
class TwoxGrid;

class TeDozorTechniczny : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDozorTechniczny(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    TSprzet* Wybrany() const;
    void bNowyClick();
    // "Edycja danych DT": the supervision window for the selected equipment, then refill.
    void bEdycjaDTClick();

    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};
