/*
 * Declares a dialog that edits a lesson held by reference. Pokaz serves a lesson the caller owns
 * and reports whether it was accepted; the constructor taking only an owner widget creates a
 * lesson of its own.
 */
#pragma once
// The window "Zajęcia": one lesson with its date, hour, group, room, teacher and subject, and its
// attendance entries.
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TZajecia;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxIntEdit;
class TwoxTimeEdit;

class TeSzkola_Zajecia : public TwoxForm {
    Q_OBJECT
public:
    explicit TeSzkola_Zajecia(TZajecia& zajecia, QWidget* owner = nullptr);
    Q_INVOKABLE explicit TeSzkola_Zajecia(QWidget* owner = nullptr);
    // Needs a body in the .cpp, where TZajecia is a complete type that wlasne_ can delete and
    // where the grid is emptied first.
    ~TeSzkola_Zajecia() override;
    static bool Pokaz(TZajecia& zajecia);

    void FormShow();
    void WypelnijObecnosci();
    void eDataChange();
    void bWstawZOfertyClick();
    void bDodajObecnoscClick();
    void bGotoweClick();

    TwoxDateEdit* eData = nullptr;
    TwoxTimeEdit* eGodzina = nullptr;
    TwoxIntEdit* eIleLekcji = nullptr;
    TwoxEdit *cbGrupa = nullptr, *cbSala = nullptr, *eProwadzacy = nullptr, *cbJezyk = nullptr, *cbKurs = nullptr,
             *eUwagi = nullptr;
    QCheckBox *cbZrealizowane = nullptr, *cbIndywidualne = nullptr, *cbOdwolane = nullptr;
    QLabel* lbData = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bWstawZOferty = nullptr, *bDodajObecnosc = nullptr, *bGotowe = nullptr;

private:
    // Empty when the caller supplied the lesson; otherwise it owns the object z_ refers to.
    std::unique_ptr<TZajecia> wlasne_;
    TZajecia& z_;
};
