#pragma once
// The edit window of the offer: the order window with the offer's fields, the GTU and CN
// columns, the totals line, no moving of lines, and the number the offer will take (or one the
// user imposes). It never stores the offer.
#include "documents/ui/TeZamowienie.h"

class TeOferta : public TeZamowienie {
    Q_OBJECT
public:
    explicit TeOferta(QWidget* owner = nullptr);

    static bool Pokaz(TOferta& oferta);

    void FormShow() override;
    void lbPrzewidywanyNumerClick();
    void PokazNumer();

protected:
    void zbudujWlasciwosci() override;
};
