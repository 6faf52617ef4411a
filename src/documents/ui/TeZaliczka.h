#pragma once
// The edit window of the advance invoice: its lines with their per-rate sums and fiscal
// scheme, every document field on side tabs, and for a new advance a payment panel whose
// "zapłacono" records the payment with the document. "Gotowe" checks, numbers a new advance,
// makes sure the number is free and closes with OK; the caller stores it.
#include "documents/woxFaZaliczkowa.h"
#include "ui/woxForm.h"

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class TTowar;
class TWoxPanelDane;
class TwoxButton;
class TwoxCheckBox;
class TwoxClickableLabel;
class TwoxDateEdit;
class TwoxDropListEdit;
class TwoxEdge;
class TwoxEdit;
class TwoxGrid;
class TwoxIntEdit;
class TwoxPageControl;
class TwoxPropGrid;

class TeZaliczka : public TwoxForm {
    Q_OBJECT
public:
    explicit TeZaliczka(QWidget* owner = nullptr);
    ~TeZaliczka() override;

    static bool Pokaz(TFaZaliczkowa& zaliczka);

    void Ustaw(TFaZaliczkowa* zaliczka);
    TFaZaliczkowa* Dokument() const { return dok_; }

    void FormShow();
    void bGotoweClick();
    void bDodajClick();
    void bEdytujPozycjeClick();
    void sgClick();
    void eIleDniChange();
    void eTerminPlatnosciChange();
    void eFormaPlatnosciChange();
    void eKontoChange();
    void cbZaplaconoClick();
    void lbWalutaClick();
    void lbZalacznikiClick();
    void bMegafonClick();
    void bPokazQRClick();
    void pcFChange();
    void OdswiezPozycje();
    void PokazWalute();
    // The printout on the "Wizualizacja" page, the footer edit first written into the invoice.
    void PokazWizualizacje();
    TPlatnoscOkna Platnosc() const;

    TwoxPageControl* pc = nullptr;
    QWidget* tsFaktura = nullptr;
    QWidget* tsWizualizacja = nullptr;
    TwoxClickableLabel* lbFunduszePromocji = nullptr;
    TwoxClickableLabel* bDopiszzReki = nullptr;
    TwoxClickableLabel* lbSuma = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgSumy = nullptr;
    QWidget* pPlatnosc = nullptr;
    TwoxCheckBox* cbZaplacono = nullptr;
    TwoxDateEdit* eDataZaplaty = nullptr;
    TwoxEdit* eFormaPlatnosci = nullptr;
    TwoxIntEdit* eIleDni = nullptr;
    TwoxDateEdit* eTerminPlatnosci = nullptr;
    TwoxDropListEdit* eKonto = nullptr;
    TwoxClickableLabel* lbBank = nullptr;
    TwoxClickableLabel* lbSkorygowanoKwoty = nullptr;
    TwoxEdge* edgeFa = nullptr;
    TwoxClickableLabel* bOdswiez = nullptr;
    TwoxClickableLabel* bMegafon = nullptr;
    TwoxClickableLabel* lbZalaczniki = nullptr;
    TwoxClickableLabel* lbFormulaKsiegowania = nullptr;
    TwoxClickableLabel* bPokazQR = nullptr;
    TwoxButton* bGotowe = nullptr;
    TwoxPageControl* pcF = nullptr;
    QWidget* Podstawy = nullptr;
    QWidget* tsDane = nullptr;
    QWidget* tsUmowa = nullptr;
    QWidget* tsOpcje = nullptr;
    QWidget* tsPlatnosc = nullptr;
    QWidget* tsWaluta = nullptr;
    TwoxClickableLabel* lbWaluta = nullptr;
    TwoxPropGrid* uf = nullptr;
    TwoxPropGrid* umowa = nullptr;
    TwoxPropGrid* opcje = nullptr;
    TwoxPropGrid* platnosc = nullptr;
    TwoxPropGrid* waluta = nullptr;
    QPlainTextEdit* eUwagi = nullptr;
    TWoxPanelDane* pNabywca = nullptr;
    TWoxPanelDane* pSprzedawca = nullptr;
    TWoxPanelDane* pPlatnik = nullptr;
    TWoxPanelDane* pOdbiorca = nullptr;
    QMenu* pm = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zbuduj();
    void zbudujUf();
    void zbudujUmowe();
    void zbudujOpcje();
    void zbudujPlatnosc();
    void zbudujWalute();
    void pNabywcaZmiana();

    TFaZaliczkowa* dok_ = nullptr;
    bool odswiezone_ = false;
    std::unique_ptr<TStanDokumentu> stan_;
};
