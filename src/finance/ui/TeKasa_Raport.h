#pragma once
// "Raport kasowy": one report's details (name, number, dates, balances, closed), its entries
// and five summary rows that are never stored.
#include "ui/woxForm.h"

#include <memory>
#include <vector>

class TRaportKasowy;
class TWpisKasowy;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;

class TeKasa_Raport : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKasa_Raport(QWidget* owner = nullptr);
    ~TeKasa_Raport() override;

    void Ustaw(TRaportKasowy* raport) { raport_ = raport; }
    void FormShow();
    void DrukujClick();
    void bGotoweClick();
    static bool Edytuj(TRaportKasowy& raport);

    TwoxPropGrid* szczegoly = nullptr;
    TwoxGrid* sgWpisy = nullptr;
    TwoxGrid* sgSumy = nullptr;

private:
    TRaportKasowy* raport_ = nullptr;
    std::unique_ptr<TwoxTempList> wpisy_;
    std::unique_ptr<TwoxTempList> sumyLista_;
    std::vector<std::unique_ptr<TWpisKasowy>> sumy_;
};
