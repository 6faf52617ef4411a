#pragma once
// "Dane osoby": the natural person of a contract: names, PESEL, birth date and identity card,
// the home address as PIT-11 asks it, the tax office for PIT, contacts and the bank account.
// Rows write into the party record as they are edited; "Gotowe" requires the names, makes the
// name and the one-line address every print reads, and asks before keeping a wrong PESEL, an
// incomplete address or no tax office.
#include "ui/woxForm.h"

class QPushButton;
class TDane;
class TwoxPropGrid;

class TeDaneOsoby : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeDaneOsoby(QWidget* owner = nullptr);
    ~TeDaneOsoby() override;

    // Locks the record, shows the window modally, unlocks it; true when closed with OK.
    static bool EdytujOsobe(TDane& dane);

    void Ustaw(TDane* dane);
    void Zbuduj();
    void bUrzadClick();
    void bGotoweClick();

    TwoxPropGrid *sgOsoba = nullptr, *sgAdres = nullptr;
    QPushButton *bUrzad = nullptr, *bGotowe = nullptr;

private:
    TDane* dane_ = nullptr;
};
