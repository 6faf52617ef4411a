#pragma once
// The rental window "Wypożyczenie": the car, the renter, the issue and return on the first
// page, the rates, the tariff and the additional charges with the totals on the second. It
// checks the rental before it closes with OK.
#include "ui/woxForm.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TWoxPanelDane;
class TWypozyczenie;
class TwoxCalcEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxIntEdit;
class TwoxPropGrid;

class TeWypozyczenie : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWypozyczenie(QWidget* owner = nullptr);

    void Wczytaj(TWypozyczenie* wypozyczenie);
    // The rates from the edits into the rental and the net and gross totals.
    void PokazRazem();
    void PokazPojazd();
    void WypelnijNaleznosci();
    void miWybierzPojazdClick();
    void miEdytujPojazdClick();
    void bDodajClick();
    void bTaryfaClick();
    // "Gotowe": the rental's checks, the edits and the renter into it, close with OK.
    void bGotoweClick();
    static bool Edytuj(TWypozyczenie& wypozyczenie);

    QPushButton* lbPojazd = nullptr;
    QMenu* pmPojazd = nullptr;
    TWoxPanelDane* frame = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QTabWidget* pc = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    TwoxEdit* eGrupa = nullptr;
    TwoxCalcEdit* eZaDobe = nullptr;
    TwoxCalcEdit* eZaKm = nullptr;
    TwoxIntEdit* eKmGratis = nullptr;
    TwoxEdit* eTaryfa = nullptr;
    TwoxGrid* sgNaleznosci = nullptr;
    QLabel* lbRazem = nullptr;

private:
    void wezStawki();
    TWypozyczenie* w_ = nullptr;
    bool wczytywanie_ = false;
};
