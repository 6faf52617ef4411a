#pragma once
// "Rejestr VAT - Miesiąc": the entries of one VAT month (simple entries and full rows) in three
// views with a text filter and colour marks for what needs attention, the month's work (pull
// in, a new row, recalculating the declaration fields, verifying the postings, the JPK window,
// the fiscal analysis, printing) and the entry operations; a second tab holds the correction
// data. The window never owns the month; the month and its entries store themselves.
#include "ui/woxForm.h"

#include <QString>
#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;
class TMiesiacVAT;
class TWoxPanelGrida;
class TwoxClickableLabel;
class TwoxFiltrEdit;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;
class TwoxWpisPodatkowy;

// The frame the VAT, book and lump-sum month windows share: the window's name and title, as wide
// as the main window (900 at least, 1100 without one), and its page control filling it.
QTabWidget* RamaOknaMiesiaca(TwoxForm& okno, const QString& klasa, const QString& tytul);

class TeVAT_Miesiac : public TwoxForm {
    Q_OBJECT
public:
    explicit TeVAT_Miesiac(QWidget* owner = nullptr);
    ~TeVAT_Miesiac() override;

    // The month's window, modal; true when closed with OK.
    static bool Pokaz(TMiesiacVAT& miesiac);
    void UstawMiesiac(TMiesiacVAT* miesiac);
    void FormShow();
    void Odswiez();
    void PokazUwagi();
    // The entry of the grid's current row; a silent cancel without one.
    TwoxWpisPodatkowy* WybranyWpis();
    int Widok() const;

    void bZassijClick();
    void bNowyWierszClick();
    void bPrzeliczClick();
    void bWeryfikujClick();
    void bJPKClick();
    void EdycjaClick();
    void DrukujClick();
    void SortujClick();
    void WGoreClick();
    void WDolClick();
    void SklonujClick();
    void WystornujClick();
    void SklonujJakoWierszClick();
    void FakturaZrodlowaClick();
    void FakturaKSEFClick();
    void AnalizaFiskalnaClick();

    QTabWidget* pc = nullptr;
    TwoxClickableLabel *bZassij = nullptr, *bNowyWiersz = nullptr, *bPrzelicz = nullptr, *bWeryfikujKsiegowanie = nullptr,
                       *bJPK = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    QTabBar* tc = nullptr;
    TwoxGrid* sg = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QPlainTextEdit* mKorektaJPK = nullptr;
    TwoxPropGrid* korekta = nullptr;
    QMenu* pm = nullptr;
    QAction *aZassij = nullptr, *aNowyWiersz = nullptr, *aEdycja = nullptr, *aSortuj = nullptr;

private:
    void budujKorekte();
    TMiesiacVAT* miesiac_ = nullptr;
    std::unique_ptr<TwoxTempList> lista_;
};
