#pragma once
// "Faktury nierozliczone": the sales invoices still waiting for money (unpaid, overdue, paid after
// their due date) of the window's own period and text filter, with payments, card payments,
// demands and interest notes recorded from the list.
#include "ui/woxForm.h"

class QMenu;
class QTabBar;
class TFaktura;
class TWoxBelkaFiltrujaca;
class TwoxClickableLabel;
class TwoxFiltrEdit;
class TwoxGrid;

class TeFaktury_Nierozliczone : public TwoxForm {
    Q_OBJECT
public:
    enum { knLp, knDokument, knData, knNumer, knKontrahent, knTelefon, knKomorka, knBrutto, knTermin, knWplacono,
           knDataZaplaty, knDoZaplaty, knOpoznienie, knOdsetki, knWezwanie, knNota };
    Q_INVOKABLE explicit TeFaktury_Nierozliczone(QWidget* owner = nullptr);
    ~TeFaktury_Nierozliczone() override;

    // Fills the grid for the tab, the period and the text (nothing before the first show).
    void Wypelnij();
    void bWplata2Click();
    void bKarta2Click();
    void bWezwanie2Click();
    void bNota2Click();
    void bRozliczenieZaplatyClick();
    void bWykaz2Click();
    void Oznaczzaznaczonefakturyjakorozliczonewterminie1Click();

    TwoxGrid* nieoplacone = nullptr;
    QTabBar* tsJakie = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    QMenu* pmNieoplacone = nullptr;
    TwoxClickableLabel *bWykaz2 = nullptr, *bWplata2 = nullptr, *bKarta2 = nullptr, *bWezwanie2 = nullptr,
                       *bNota2 = nullptr, *bRozliczenieZaplaty = nullptr, *bWiecej = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFaktura* wybrana();
    bool gotowe_ = false;
};
