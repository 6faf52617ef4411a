#pragma once
// "Kasa": the entries of one cash desk (a tab for each desk with records and for desk 1),
// new KP and KW made in the desk's current report, clones, prints and the initialisation of
// an empty desk; the page "Podsumowanie" charts the same entries.
#include "ui/woxForm.h"

#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTabBar;
class QTabWidget;
class TKasaX1;
class TePanelWykres;
class TwoxGrid;
class TwoxTempList;

class TeKasa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeKasa(QWidget* owner = nullptr);
    ~TeKasa() override;

    Q_INVOKABLE void Refill();
    void PokazKasy();
    TKasaX1* Kasa() const { return kasa_; }
    void NowyWpis(bool kw);
    void bSklonujClick();
    void ZmienClick();
    void DrukujClick();
    void DrukujWykazClick();
    void ZainicjujKaseClick();

    QTabBar* tabKasy = nullptr;
    QTabWidget* pc = nullptr;
    TwoxGrid* sg = nullptr;
    QWidget* pPodsumowanie = nullptr;
    QPointer<TePanelWykres> panel_;
    QMenu* pm = nullptr;
    QAction* aPowiazZRaportem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TKasaX1* kasa_ = nullptr;
    bool pokazane_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};

// Offers the empty desks and makes the first report in the chosen one; the desk, or nullptr.
TKasaX1* ZainicjujKase();

// The desks' tab bar of a cash window: choosing a tab makes its desk `kasa` and calls `odswiez`.
QTabBar* UtworzPasekKas(QWidget* okno, TKasaX1*& kasa, std::function<void()> odswiez);
// Fills the bar with a tab a desk (the archived desks too when asked) and selects `kasa`, desk 1
// when none is shown yet; the selected desk.
TKasaX1* WypelnijPasekKas(QTabBar* tabKasy, bool archiwalne, TKasaX1* kasa);
