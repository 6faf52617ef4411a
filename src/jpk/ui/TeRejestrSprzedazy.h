#pragma once
// "Rejestr sprzedaży": the sales documents issued in the main window's period, tab by tab, with
// their amounts by fiscal letter, the period's sales by fiscal scheme, prints, and the listed
// documents exported to JPK_FA(4) or to the records part of JPK_V7M. It posts nothing.
#include "ui/woxForm.h"

#include <memory>

class QMenu;
class QTabBar;
class TwoxGrid;
class TwoxTempList;

class TeRejestrSprzedazy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeRejestrSprzedazy(QWidget* owner = nullptr);
    ~TeRejestrSprzedazy() override;

    Q_INVOKABLE void Refill();
    void GetStanModulu(TPodsumowanieModulu& rec) override;

    void DrukujRejestrClick();
    void DrukujPodsumowanieClick();
    void PodgladWydrukuClick();
    void AnalizaFiskalnaClick();
    void JPK_FAClick();
    void JPK_V7Click(int Wersja);

    // The window's list (the documents shown).
    TwoxTempList& Lista() const { return *lista_; }

    QTabBar* tc = nullptr;
    TwoxGrid* sgR = nullptr;
    TwoxGrid* sgSchematy = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString podsumowanie() const;
    bool pokazany_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
