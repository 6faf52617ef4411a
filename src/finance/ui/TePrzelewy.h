#pragma once
// "Przelewy": the transfers of the filter period (yearly files included) by kind and state,
// made, cloned and edited here, their "OK" ticked in the list, and the selected ones appended to
// an Elixir-O or a Videotel file for home banking; "Podsumowanie" charts them.
#include "ui/woxForm.h"

#include <QPointer>
#include <memory>

class QMenu;
class QTabBar;
class QTabWidget;
class TePanelWykres;
class TwoxGrid;
class TwoxTempList;

class TePrzelewy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePrzelewy(QWidget* owner = nullptr);
    ~TePrzelewy() override;

    Q_INVOKABLE void Refill();
    void NowyPrzelew(bool podatkowy);
    void SklonujClick();
    void EdytujClick();
    void EksportElixirO();
    void EksportVideotel();
    void KalkulatorClick();
    int IloscNaLiscie() const;

    // The files of one export action; asked for when empty, forgotten after the action.
    QString PlikElixirO;
    QString PlikVideotel;

    QTabBar* tcRodzaj = nullptr;
    QTabBar* tcStan = nullptr;
    QTabWidget* pc = nullptr;
    TwoxGrid* sg = nullptr;
    QWidget* pPodsumowanie = nullptr;
    QPointer<TePanelWykres> panel_;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void eksport(bool elixir);
    bool pokazane_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
