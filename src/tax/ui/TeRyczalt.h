#pragma once
// "Ryczałt ewidencjonowany": the lump-sum record's module tab. The months of its filter bar's
// year and, last, the year item, with their revenue per rate, deductions, tax and payment; a
// second tab shows the health contribution of the same months. Months are opened,
// recalculated, closed, reopened and corrected through their own operations.
#include "ui/woxForm.h"

#include <QPointer>
#include <memory>

class QMenu;
class QTabWidget;
class TMiesiacRyczalt;
class TePanelWykres;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class TwoxTempList;

class TeRyczalt : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeRyczalt(QWidget* owner = nullptr);
    ~TeRyczalt() override;

    int Rok();
    void pcChange();
    void RefillRyczalt();
    void RefillZdrowotna();
    // The month of the first tab's current row; a silent cancel without one.
    TMiesiacRyczalt* Wybrany();
    void EdycjaClick();
    void sgZDblClick();
    void PrzeliczClick();
    void PrzeliczOtwarteClick();
    void ZamknijClick();
    void OtworzClick();
    void KorektaClick();
    void DrukujWykazClick();

    TWoxBelkaFiltrujaca* belkaR = nullptr;
    QTabWidget* pc = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgZ = nullptr;
    QWidget* pPodsumowanie = nullptr;
    QPointer<TePanelWykres> panel_;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> lista_, listaZ_;
};

// "Przelicz otwarte miesiące": months 1-12 of the year that are open, then the open year item.
void PrzeliczOtwarteMiesiaceRyczaltu(int rok);
