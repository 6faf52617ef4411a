#pragma once
// The edit window of the customer order, the pro-forma and the supplier order (and, through
// TeOferta, of the offer): the lines, the parties, the payment terms and the descriptive
// fields. "Gotowe" checks the document, numbers a new one and closes with OK; the window never
// stores the document, and cancelling writes nothing of the panel into it.
#include "documents/woxZamowienia.h"
#include "ui/woxForm.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class T_woxLabel;
class TTowar;
class TWoxPanelDane;
class TwoxButton;
class TwoxCheckBox;
class TwoxClickableLabel;
class TwoxCzytnikEdit;
class TwoxDateEdit;
class TwoxDropListEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxIntEdit;
class QPlainTextEdit;
class TwoxPageControl;
class TwoxPropGrid;

class TeZamowienie : public TwoxForm {
    Q_OBJECT
public:
    explicit TeZamowienie(QWidget* owner = nullptr);
    ~TeZamowienie() override;

    // Shows the window over the document modally; True when it closed with OK.
    static bool Pokaz(TFaZamowieniowa& dokument);

    void Ustaw(TFaZamowieniowa* dokument);
    TFaZamowieniowa* Dokument() const { return dok_; }

    virtual void FormShow();
    void bGotoweClick();
    void bDodajClick();
    void bDodajzMagazynuClick();
    void bUslugaClick();
    // "Procedura": a costed procedure the user picks, inserted into the lines.
    void bDodajProcedureClick();
    void bEdytujClick();
    void eCzytnikButtonClick();
    void eIleDniChange();
    void eTerminPlatnosciChange();
    void eFormaPlatnosciChange();
    void eKontoChange();
    void cbVATdlaPozycjiClick();
    void cbCenyBruttoClick();
    void lbWalutaClick();
    void lbPanelObrazkowClick();
    void Wgr1Click();
    void Wd1Click();
    void OdswiezPozycje();
    void PokazWalute();
    // What the payment panel holds now.
    TPlatnoscOkna Platnosc() const;

    TwoxClickableLabel* lbBaner = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel* bDopiszzReki = nullptr;
    TwoxClickableLabel* bMagazyn = nullptr;
    TwoxClickableLabel* bUsluga = nullptr;
    TwoxClickableLabel* bDodajProcedure = nullptr;
    TwoxCzytnikEdit* eCzytnik = nullptr;
    TwoxClickableLabel* lbPanelObrazkow = nullptr;
    TwoxClickableLabel* bOdswiez = nullptr;
    TwoxClickableLabel* lbWaluta = nullptr;
    TwoxClickableLabel* lbSuma = nullptr;
    TwoxButton* bGotowe = nullptr;
    TwoxCheckBox* cbVATdlaPozycji = nullptr;
    TwoxCheckBox* cbCenyBrutto = nullptr;
    QWidget* pPlatnosc = nullptr;
    TwoxEdit* eFormaPlatnosci = nullptr;
    TwoxIntEdit* eIleDni = nullptr;
    TwoxDateEdit* eTerminPlatnosci = nullptr;
    TwoxDropListEdit* eKonto = nullptr;
    TwoxClickableLabel* lbBank = nullptr;
    TwoxPageControl* pc = nullptr;
    QWidget* tsZamowienie = nullptr;
    QWidget* tsDane = nullptr;
    TwoxClickableLabel* lbPrzewidywanyNumer = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TwoxPropGrid* uf = nullptr;
    TWoxPanelDane* pNabywca = nullptr;
    TWoxPanelDane* pSprzedawca = nullptr;
    TWoxPanelDane* pPlatnik = nullptr;
    TWoxPanelDane* pOdbiorca = nullptr;
    QMenu* pm = nullptr;
    QAction* miPrzesun = nullptr;

protected:
    // The offer window is this window with its own differences.
    TeZamowienie(QWidget* owner, bool oferta);
    // Leaving the line grid refills it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void zbudujWlasciwosci();
    void odswiezSume();
    void pNabywcaZmiana();

    TFaZamowieniowa* dok_ = nullptr;
    bool oferta_ = false;
    std::unique_ptr<TStanDokumentu> stan_;

private:
    void zbuduj();
    void dodajLinie(TTowar* linia);
    void przesun(int krok);
    QList<TTowar*> kopiaListyPozycji() const;
    QStringList konta_;
    bool wypelnianie_ = false;
};
