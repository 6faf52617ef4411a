#pragma once
// "Paczki danych API KSEF": the call log by environment, group of operations, period and
// outcome; a package is shown, its result recomputed, a metadata package processed into its
// subject's metadata store or marked unprocessed again, and the store compacted.
#include "ksef/client/ksefNawigacje.h"
#include "ui/woxForm.h"

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;
class QTabBar;
class TwoxGrid;
class TwoxTempList;
class TWoxBelkaFiltrujaca;
class TWoxLabel;

class TePaczkiApiKSEF : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePaczkiApiKSEF(QWidget* owner = nullptr);
    ~TePaczkiApiKSEF() override;

    // Whether a package shows under the environment, group, period (whole days) and ticks.
    static bool Pasuje(const TNawigacjaKSEF& n, int Srodowisko, int Grupa, TDateTime Od, TDateTime Do, bool OK, bool NieOK);

    void Wypelnij();
    TNawigacjaKSEF* Wybrana() const;
    void PrzetworzClick();
    void UstawNieprzetworzonaClick();
    void OdswiezWynikClick();
    void KompaktujClick();

    int Srodowisko = srPROD;
    int Grupa = 0;
    std::vector<TNawigacjaKSEF*> Lista;
    QTabBar* tcSrod = nullptr;
    QTabBar* tc = nullptr;
    TWoxLabel* bKompaktuj = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    QCheckBox* cbPoprawne = nullptr;
    QCheckBox* cbBledyOdmowy = nullptr;
    TWoxLabel* bWiecej = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QAction *miPokaz = nullptr, *miSzczegoly = nullptr, *miOdswiez = nullptr, *miPrzetworz = nullptr, *miNieprzetworzona = nullptr,
            *miUsun = nullptr, *miKompresuj = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool pokazane_ = false;
    std::unique_ptr<TwoxTempList> lista_;   // what the grid shows
};

void ZarejestrujOknoPaczekApiKSEF();
