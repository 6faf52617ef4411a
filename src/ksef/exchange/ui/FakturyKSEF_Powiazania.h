#pragma once
// "Powiązania faktur KSEF": the KSeF invoices with their linked program documents and the
// program's documents that have no KSeF invoice, with how each is booked in the book and in
// the VAT register, marked where amounts or dates depart from the e-invoice.
#include "ui/woxForm.h"

#include <memory>

class QLineEdit;
class QTabBar;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class TwoxTempList;

class TeFakturyKSEF_Powiazania : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeFakturyKSEF_Powiazania(QWidget* owner = nullptr);
    ~TeFakturyKSEF_Powiazania() override;

    void Refill();
    void Edytuj1Click();

    QTabBar* tc = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FRefilled = false;
    std::unique_ptr<TwoxTempList> lista_;
};

void ZarejestrujOknoPowiazanKSEF();
