#pragma once
// "Raporty kasowe": the reports of a desk with their sums, newest first, and below them the
// entries of the selected report; new reports, recomputation, closing and initialisation.
#include "ui/woxForm.h"

#include <memory>

class QLabel;
class QTabBar;
class TKasaX1;
class TRaportKasowy;
class TwoxCheckBox;
class TwoxGrid;
class TwoxTempList;

class TeKasa_Raporty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKasa_Raporty(QWidget* owner = nullptr);
    ~TeKasa_Raporty() override;

    Q_INVOKABLE void Refill();
    void PokazKasy();
    TRaportKasowy* Wybrany();
    void PokazWpisy();
    void NowyRaportClick();
    void PrzeliczClick();
    void ZamknijClick();
    void ZmienClick();
    void ZainicjujKaseClick();
    void DrukujRaportClick();

    TwoxCheckBox* cbArchiwalne = nullptr;
    QTabBar* tabKasy = nullptr;
    TwoxGrid* sgRaporty = nullptr;
    TwoxGrid* sgWpisy = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TKasaX1* kasa_ = nullptr;
    bool pokazane_ = false;
    std::unique_ptr<TwoxTempList> raporty_;
    std::unique_ptr<TwoxTempList> wpisy_;
};
