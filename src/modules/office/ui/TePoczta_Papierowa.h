#pragma once
// The paper post: the module window "Poczta" (the registered-mail books of the period, rolls of
// R numbers, labels and prints), the book window "Zbiorówka" and the item window "Pozycja
// zbiorówki" (fee lookup, a number from the pool), with the pool's and couriers' dialogs.
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TPozycjaZbiorowki;
class TWoxPanelDane;
class TZbiorowka;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPropGrid;

class TePoczta_Papierowa : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePoczta_Papierowa(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    TZbiorowka* Wybrana() const;
    void bNowyClick();
    void bEdytujClick();
    void bEtykietaClick();
    void bDrukujClick();
    void bWykazClick();

    TwoxGrid* sg = nullptr;
    QCheckBox* cbTylkoNieWyslane = nullptr;
    QLabel* lbPulaNumerow = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};

class TeZbiorowka : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZbiorowka(QWidget* owner = nullptr);

    void Wczytaj(TZbiorowka* z);
    void Odswiez();
    // The grid's current item; without one the user is told to pick it.
    TPozycjaZbiorowki* Wybrana() const;
    void bNowaPozycjaClick();
    void bWstawFaktureClick();
    void bEtykietaClick();
    void bStatusPPClick();
    void bGotoweClick();
    static bool Edytuj(TZbiorowka& z);

    TwoxPropGrid* szczegoly = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;

private:
    TZbiorowka* zbiorowka_ = nullptr;
};

class TeZbiorowka_Pozycja : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZbiorowka_Pozycja(QWidget* owner = nullptr);

    void Wczytaj(TPozycjaZbiorowki* p);
    void bWyliczOplateClick();
    void bWstawNumerClick();
    void bGotoweClick();
    static bool Edytuj(TPozycjaZbiorowki& p);

    TWoxPanelDane* frame = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    QLabel* lbWolneNumery = nullptr;

private:
    void budujSiatke();
    TPozycjaZbiorowki* pozycja_ = nullptr;
};

// The pool's dialogs: a roll entered, a free number given (empty when declined).
void NowaPulaNumerow();
QString WybierzNumerZPuli(int Rodzaj);
// The post's windows, dialogs and prints joined to the records.
void ZarejestrujOknaPoczty();
