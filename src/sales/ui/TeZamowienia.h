#pragma once
// "Zamówienia": the classic customer orders and the KSeF orders of the main window's period and
// text filter, with the chosen order's lines and advance invoices, and the pro-forma, advance and
// final invoices issued from a classic order.
#include "sales/ui/woxSprzedazOknoListy.h"

class QAction;
class QMenu;
class QTabBar;
class TZamowienie;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeZamowienia : public TSprzedazOknoListy {
    Q_OBJECT
public:
    enum { kzLp, kzRodzaj, kzNumer, kzData, kzTermin, kzKlient, kzNetto, kzBrutto, kzWal, kzZaliczki, kzDoZaplaty,
           kzDoFaktury, kzStatus, kzFaktura, kzZDnia };
    Q_INVOKABLE explicit TeZamowienia(QWidget* owner = nullptr);
    ~TeZamowienia() override;

    Q_INVOKABLE void Refill() override;
    void sgClick() override;
    void bZamowienieClick();
    void bZamowienieKSEFClick();
    void ZamowienieKSEFNaBazieClick();
    void bFakturaZaliczkowaClick();
    void bFakturaClick();
    void ProFormaClick();
    void WizualizacjaClick(bool zaliczka);
    void wykazClick();

    QTabBar* tsJakie = nullptr;
    TwoxGrid *sgDolny = nullptr, *sgZaliczki = nullptr;
    QMenu* pm = nullptr;
    QAction *miZamowienieKSEF = nullptr, *miKSEFNaBazie = nullptr;
    TwoxClickableLabel *bZamowienie = nullptr, *bZamowienieKSEF = nullptr, *bFakturaZaliczkowa = nullptr, *bFaktura = nullptr,
                       *bFakturaKSEF_VAT = nullptr, *bFakturaKSEF_ZAL = nullptr, *bFakturaKSEF_ROZ = nullptr,
                       *bJakToDziala = nullptr;

protected:
    TwoxObjectList& ListaWykresu() override;
    void PrzedWypelnieniem(bool pierwszy) override;

private:
    // The selected classic order; any other row cancels silently.
    TZamowienie* wybrane();
    TwoxTempList* lista_ = nullptr;
};
