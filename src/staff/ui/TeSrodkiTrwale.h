#pragma once
// "Środki trwałe": the fixed assets of the identity as a register with switchable column groups
// (kept per workstation), tabs by kind, "tylko aktywne", the per-year plan summary of the
// selected asset, and adding, editing, deleting and printing assets.
#include "ui/woxForm.h"

#include <memory>

class QTabBar;
class TSrodekTrwaly;
class TwoxCheckBox;
class TwoxGrid;
class TwoxTempList;

class TeSrodkiTrwale : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSrodkiTrwale(QWidget* owner = nullptr);
    ~TeSrodkiTrwale() override;

    Q_INVOKABLE void Refill();
    void PokazPlan();
    void KolumnyClick();
    void NowyClick();
    void EdytujClick();
    void UsunClick();
    TSrodekTrwaly* Wybrany() const;

    TwoxCheckBox* cbTylkoAktywne = nullptr;
    QTabBar* tabRodzaje = nullptr;
    TwoxGrid* sgSrodki = nullptr;
    TwoxGrid* sgPlan = nullptr;
    // "nabycie", "zakup", "ulepszenia", "amortyzacja", "likwidacja", "sprzedaż": options 105 to 110
    TwoxCheckBox* cbKolumny[6] = {};

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazane_ = false;
    bool czytamKolumny_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};
