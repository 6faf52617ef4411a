#pragma once
// "Książka przychodów i rozchodów": the book's module tab. The year of its filter bar shows as
// the twelve months and the year item (created when missing) in four views: the months with
// their results, the running sums of the book's columns, the health contribution and the
// financial result. The month operations (recalculate, close, reopen, correct, print, JPK,
// tax payment) go through the month's own operations; every action ends with a refill.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QColor>
#include <QPointer>
#include <memory>

class QMenu;
class QTabWidget;
class TMiesiacKsiazka;
class TePanelWykres;
class TWoxBelkaFiltrujaca;
class TWoxPanelGrida;
class TwoxGrid;
class TwoxTempList;

class TeKsiazka : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKsiazka(QWidget* owner = nullptr);
    ~TeKsiazka() override;

    int Rok();
    // The refill of the tab shown (each tab fills its own grid).
    void pcChange();
    void RefillKsiazka();
    void RefillSumy();
    void RefillZdrowotna();
    void RefillWynik();
    // The month of the first tab's current row; a silent cancel without one.
    TMiesiacKsiazka* Wybrany();

    void Przeliczmiesic2Click();
    void bZamknijMiesiacClick();
    void Otwrzmiesiczpowrotem1Click();
    void Drukujpodsumowanie1Click();
    void Drukujtabelpodsumowania1Click();
    void Drukujpodsumowanieroku1Click();
    void bEdycjaClick();
    void Przygotujkorekttegomiesica1Click();
    void bJPKClick();
    void bZaplataClick();
    void sgZDblClick();
    void MenuItem1Click();    // "Przelicz" of the health tab
    void bWykazZClick();
    void sgWynikDblClick();
    void bDrukujWynikClick();

    TWoxBelkaFiltrujaca* belkaR = nullptr;
    // The months list's print, PDF, send, list and more.
    TWoxPanelGrida* panelGrida = nullptr;
    QTabWidget* pc = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgN = nullptr;
    TwoxGrid* sgZ = nullptr;
    TwoxGrid* sgWynik = nullptr;
    QWidget* pPodsumowanie = nullptr;
    QPointer<TePanelWykres> panel_;
    QMenu* pm = nullptr;
    QMenu* pmZ = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Months 1..12 of the year, found or created.
    std::unique_ptr<TwoxTempList> miesiaceRoku(bool zRokiem);
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> lista_, listaN_, listaZ_, listaW_;
};

// The cell colours of the book's grids, apart from the windows for the tests.
struct TKolorKomorkiKsiazki {
    QColor Tlo;
    QColor Pismo;
    bool Kursywa = false;
    bool Pogrubienie = false;
};
// "Sumy narastająco": a quarterly non-final month is italic grey on white; else a running sum
// ("suma" columns 5, 7, ... 21) below the previous month's is marked.
TKolorKomorkiKsiazki KolorSumyNarastajaco(TMiesiacKsiazka& m, int kolumna);
// The value of a "suma" column of the running-sums tab (kolumna 5, 7, ... 21).
Currency SumaNarastajacoKolumny(TMiesiacKsiazka& m, int kolumna);
