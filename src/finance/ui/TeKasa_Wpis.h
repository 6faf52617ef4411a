#pragma once
// "Kasa - Wpis kasowy": one cash entry with up to five title and amount rows, their total in
// words, the currency and rate, the party, the entry's details and its links to a report or
// an invoice. "Gotowe" writes the edits back and numbers a new entry.
#include "ui/woxForm.h"

class TwoxClickableLabel;

class QLabel;
class QPushButton;
class QToolButton;
class TWoxPanelDane;
class TWpisKasowy;
class TwoxCalcEdit;
class T_woxEdit;
class TwoxPropGrid;

class TeKasa_Wpis : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKasa_Wpis(QWidget* owner = nullptr);
    ~TeKasa_Wpis() override;

    void Ustaw(TWpisKasowy* wpis);
    void FormShow();
    // Rows shown by the amounts and titles typed so far; the total and its words.
    void PokazWiersze();
    void bZmienWaluteClick();
    void bSlownikClick();
    void PowiazZRaportemClick();
    void PowiazZFakturaClick();
    void bGotoweClick();

    static bool Edytuj(TWpisKasowy& wpis);

    // The first title is several lines; the further ones are single-line rows.
    T_woxEdit* eTytulem[5] = {};
    TwoxCalcEdit* eKwota[5] = {};
    QLabel* lbRazem = nullptr;
    QLabel* lbSlownie = nullptr;
    TwoxClickableLabel* lbWaluta = nullptr;   // the rate text with the currency's flag
    TWoxPanelDane* pDane = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    QToolButton* bNarzedzia = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    void pokazWalute();
    void zapiszEdycje();
    void zapiszKwotyITytuly();
    TWpisKasowy* wpis_ = nullptr;
};
