#pragma once
// "Dane poza KSEF": the part of a party record the e-invoice does not carry (personal documents,
// the detailed address, the tax office for PIT, sales defaults, the own payment account) and,
// for a contractor's record, the contractor's marks, cost category, GTU and remarks. Rows write
// into the records as they are edited; "Gotowe" checks the party data.
#include "ui/woxForm.h"

class QLabel;
class QPushButton;
class TDane;
class TKontrahent;
class TwoxEdit;
class TwoxMemo;
class TwoxPropGrid;

class TeDane_PozaKSEF : public TwoxForm {
    Q_OBJECT
public:
    explicit TeDane_PozaKSEF(QWidget* owner = nullptr);
    ~TeDane_PozaKSEF() override;

    // Locks the record, shows the window modally, unlocks it; true when closed with OK.
    static bool EdytujDanePozaKSEF(TDane& dane);

    void Ustaw(TDane* dane);
    TDane* Dane() const { return dane_; }
    TKontrahent* Kontrahent() const { return kontrahent_; }
    void FormShow();
    void Zbuduj();
    void bUrzadClick();
    void eKontoButtonClick();
    void bGotoweClick();

    TwoxPropGrid *sgOsoba = nullptr, *sgAdres = nullptr, *sgSprzedaz = nullptr;
    TwoxEdit* eInneKontoDoWplat = nullptr;
    TwoxMemo* eUwagi = nullptr;
    QLabel* lbUwagi = nullptr;
    QPushButton *bZalaczniki = nullptr, *bFormula = nullptr, *bUrzad = nullptr, *bGotowe = nullptr;

private:
    TDane* dane_ = nullptr;
    TKontrahent* kontrahent_ = nullptr;
};

// Installs the window as the party record's out-of-KSeF editor (program start).
void ZarejestrujDanePozaKSEF();
