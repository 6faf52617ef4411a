#pragma once
// "Książka - Miesiąc": one month of the revenue-and-expense book: its entries with a text
// filter and colour marks, its amounts, the printable book page and the month settlement, and
// the source documents. The window never owns the month; the month and its entries store
// themselves, and the entry operations go through the month's and the entries' own.
#include "ui/woxForm.h"

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TMiesiacKsiazka;
class TWpisKsiazki;
class TwoxClickableLabel;
class TwoxFiltrEdit;
class TwoxGrid;
class TwoxPropGrid;
class TwoxStronaPodatkowa;
class TwoxTempList;

class TeKsiazka_Miesiac : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKsiazka_Miesiac(QWidget* owner = nullptr);
    ~TeKsiazka_Miesiac() override;

    // The month's window, modal; true when closed with OK.
    static bool Pokaz(TMiesiacKsiazka& miesiac);
    void UstawMiesiac(TMiesiacKsiazka* miesiac);
    void FormShow();
    void pcChange();
    void Odswiez();
    // The entry of the grid's current row; a silent cancel without one.
    TWpisKsiazki* WybranyWpis();

    void bNowyWpisClick();
    void Zmie1Click();
    void Wykrel1Click();
    void Pokawpisrdowy1Click();
    void dokolejnegomiesica1Click();
    void Sklonuj1Click();
    void Wystornuj1Click();
    void Wgr1Click();
    void Wd1Click();
    void Przenumerujwpisy1Click();
    void bJPKClick();
    void bZaplataPodatkuClick();
    void Przeliczmiesic1Click();
    void Zassijwpisy1Click();
    void bWeryfikujKsiegowanieClick();
    void bDrukujTabeleClick();
    void bDrukujRozliczenieClick();
    void tsKwotyShow();
    void bZastosujClick();
    void sgDokShow();
    void sgDokDblClick();

    QTabWidget* pc = nullptr;
    TwoxClickableLabel *bZassij = nullptr, *bNowyWpis = nullptr, *bPrzelicz = nullptr, *bWeryfikujKsiegowanie = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgDok = nullptr;
    TwoxPropGrid* kwoty = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    TwoxStronaPodatkowa* ksiega = nullptr;
    TwoxStronaPodatkowa* rozliczenie = nullptr;
    QMenu* pm = nullptr;
    QAction *aNowyWpis = nullptr, *aZmien = nullptr, *aWykresl = nullptr, *aSortuj = nullptr, *aPrzelicz = nullptr;

private:
    TMiesiacKsiazka* miesiac_ = nullptr;
    std::unique_ptr<TwoxTempList> lista_, listaDok_;
};
