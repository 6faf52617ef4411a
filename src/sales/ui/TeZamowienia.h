#pragma once
// "Zamówienia": the classic customer orders and the KSeF orders of the main window's period and
// text filter, with the chosen order's lines and advance invoices, and the pro-forma, advance and
// final invoices issued from a classic order.
#include "ui/woxForm.h"

#include <QPointer>

class QAction;
class QMenu;
class QTabBar;
class QTabWidget;
class TZamowienie;
class TePanelWykres;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeZamowienia : public TwoxForm {
    Q_OBJECT
public:
    enum { kzLp, kzRodzaj, kzNumer, kzData, kzTermin, kzKlient, kzNetto, kzBrutto, kzWal, kzZaliczki, kzDoZaplaty,
           kzDoFaktury, kzStatus, kzFaktura, kzZDnia };
    Q_INVOKABLE explicit TeZamowienia(QWidget* owner = nullptr);
    ~TeZamowienia() override;

    Q_INVOKABLE void Refill();
    void sgClick();
    void bZamowienieClick();
    void bZamowienieKSEFClick();
    void ZamowienieKSEFNaBazieClick();
    void bFakturaZaliczkowaClick();
    void bFakturaClick();
    void ProFormaClick();
    void WizualizacjaClick(bool zaliczka);
    void wykazClick();

    QTabBar* tsJakie = nullptr;
    TwoxGrid *sg = nullptr, *sgDolny = nullptr, *sgZaliczki = nullptr;
    QTabWidget* pcDolny = nullptr;
    QWidget* pWykres = nullptr;
    QPointer<TePanelWykres> Wykres;
    QMenu* pm = nullptr;
    QAction *miZamowienieKSEF = nullptr, *miKSEFNaBazie = nullptr;
    TwoxClickableLabel *bZamowienie = nullptr, *bZamowienieKSEF = nullptr, *bFakturaZaliczkowa = nullptr, *bFaktura = nullptr,
                       *bFakturaKSEF_VAT = nullptr, *bFakturaKSEF_ZAL = nullptr, *bFakturaKSEF_ROZ = nullptr,
                       *bJakToDziala = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The selected classic order; any other row cancels silently.
    TZamowienie* wybrane();
    TwoxTempList* lista_ = nullptr;
    bool gotowe_ = false;
};
