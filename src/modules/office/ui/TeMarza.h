#pragma once
// The VAT-margin register "Rejestr marży": the margin invoices of the period with their gross
// total, purchase cost, margins, VAT and procedure; new, edit, payments, print.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <functional>

class TFaktura;
class TwoxGrid;

class TeMarza : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeMarza(QWidget* owner = nullptr);

    static std::function<TDateTime()> DataOd;
    static std::function<TDateTime()> DataDo;

    Q_INVOKABLE void Refill();
    TFaktura* Wybrana() const;
    void bNowaClick();
    void bWplatyClick();

    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};
