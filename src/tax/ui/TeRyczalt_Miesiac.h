#pragma once
// "Ryczałt - Miesiąc": one month of the lump-sum record: its entries with the sums per rate,
// its amounts, the printed register (landscape) and the month settlement. The window edits
// the month in place; the module window that opened it stores it.
#include "ui/woxForm.h"

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TMiesiacRyczalt;
class TWpisRyczalt;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPropGrid;
class TwoxStronaPodatkowa;
class TwoxTempList;

class TeRyczalt_Miesiac : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRyczalt_Miesiac(QWidget* owner = nullptr);
    ~TeRyczalt_Miesiac() override;

    static bool Pokaz(TMiesiacRyczalt& miesiac);
    void UstawMiesiac(TMiesiacRyczalt* miesiac);
    void FormShow();
    void Odswiez();
    void BudujKwoty();
    // The entry of the entries grid's current row; a silent cancel without one.
    TWpisRyczalt* WybranyWpis();

    void NowyWpisClick();
    void EdycjaClick();
    void ZassijClick();
    void PrzeliczClick();
    void WeryfikujClick();
    void DrukujRejestrClick();
    void ZamknijClick();
    void OtworzClick();
    void SortujClick();
    void WGoreClick();
    void WDolClick();
    void SklonujClick();
    void WystornujClick();

    QTabWidget* pc = nullptr;
    TwoxClickableLabel *bZassij = nullptr, *bNowyWpis = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgSumy = nullptr;
    TwoxPropGrid* kwoty = nullptr;
    TwoxPropGrid* udzialy = nullptr;
    QWidget* pUwagi = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    TwoxStronaPodatkowa* ksiega = nullptr;
    TwoxStronaPodatkowa* rozliczenie = nullptr;
    QMenu* pm = nullptr;
    QAction *aNowyWpis = nullptr, *aEdycja = nullptr, *aPrzelicz = nullptr;

private:
    TMiesiacRyczalt* miesiac_ = nullptr;
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> lista_;
};

// "Zamknij miesiąc..." of the window: an already closed month, or an open earlier month of
// the same year (each found or created), is refused with its message; otherwise the month is
// closed by its own rules.
void ZamknijMiesiacRyczaltu(TMiesiacRyczalt& miesiac);
