#pragma once
// "Wpis Książki": one book entry column by column, in the numbering of the official book.
// Values go straight into the entry; a closed month's entry cannot be confirmed.
#include "ui/woxForm.h"

class QLabel;
class QPushButton;
class TWpisKsiazki;
class TwoxPropGrid;

class TeKsiazka_Wpis : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKsiazka_Wpis(TWpisKsiazki& wpis, QWidget* owner = nullptr);
    ~TeKsiazka_Wpis() override;

    static bool Pokaz(TWpisKsiazki& wpis);
    void FormShow();
    void bGotoweClick();
    // The entry has no month, or its month is open.
    bool MiesiacOtwarty() const;

    TwoxPropGrid *uWpis = nullptr, *uPrzychody = nullptr, *uKoszty = nullptr, *uDodatki = nullptr;
    QLabel* bUwaga = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TWpisKsiazki& wpis_;
};
