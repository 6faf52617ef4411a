#pragma once
// "Faktura RR": the VAT RR invoice a buyer of farm produce issues for a flat-rate farmer. The own
// company is the issuer, the farmer the other party; lines go at the ZZP rate of 7 %, produce can
// be picked by CN code, a new invoice can be a draft or paid at issue. "Gotowe" checks the farmer,
// numbers the invoice (a draft keeps neither number nor date) and records the payment.
#include "sales/woxEdytorFakturyRR.h"
#include "ui/woxForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TFakturaRR;
class TTowar;
class TWoxPanelDane;
class TwoxEdge;
class TwoxClickableLabel;
class TwoxCzytnikEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxPageControl;
class TwoxPropGrid;

class TeFaktura_RR : public TwoxForm {
    Q_OBJECT
public:
    enum { krLp, krGTU, krCN, krNazwa, krIlosc, krJm, krCena, krZZP, krRabatProc, krCenaJedn, krRabat, krNetto, krBrutto, krFundusz };

    explicit TeFaktura_RR(QWidget* owner = nullptr);
    ~TeFaktura_RR() override;

    static bool EdytujFaktureRR(TFakturaRR& dokument);

    void Ustaw(TFakturaRR* dokument);
    TFakturaRR* Dokument() const { return dok_; }
    void FormShow();
    void OdswiezPozycje();
    void OdswiezSume();
    void PokazWalute();
    void PokazPlatnosc();
    void bDopiszzRekiClick();
    void bMagazynClick();
    void bPlodyWgCNClick();
    void CzytnikClick();
    void PrzesunClick(int krok);
    void lbPrzewidywanyNumerClick();
    void cbBrudnopisClick();
    void eIleDniChange();
    void eTerminPlatnosciChange();
    void cbZaplaconoClick();
    void bGotoweClick();
    // The printout visualisation into the browser; the file made is the window's temporary file.
    void PokazWizualizacje();
    // The payment panel as the user left it.
    TPlatnoscRR Platnosc() const;

    TwoxPageControl *pc = nullptr, *pcF = nullptr;
    QWidget *tsFaktura = nullptr, *tsWizualizacja = nullptr, *Podstawy = nullptr, *tsOpcje = nullptr, *tsPlatnosc = nullptr;
    QLabel *lbUwaga = nullptr, *lbSuma = nullptr, *lbBank = nullptr;
    TwoxEdge* edgeFa = nullptr;
    TwoxClickableLabel *lbPrzewidywanyNumer = nullptr, *bDaneDodatkowe = nullptr, *lbWaluta = nullptr, *bDopiszzReki = nullptr,
                       *bMagazyn = nullptr, *bPlodyWgCN = nullptr, *lbOdswiez = nullptr, *lbCzytaj = nullptr,
                       *lbZalaczniki = nullptr;
    QWidget *pGTUBruttoVAT = nullptr, *pPlatnosc = nullptr;
    QCheckBox *cbVATdlaPozycji = nullptr, *cbCenyBrutto = nullptr, *cbZaplacono = nullptr, *cbBrudnopis = nullptr;
    TWoxPanelDane *pNabywca = nullptr, *pSprzedawca = nullptr;
    TwoxCzytnikEdit* eCzytnik = nullptr;
    TwoxDateEdit *eDataZaplaty = nullptr, *eTerminPlatnosci = nullptr;
    TwoxEdit *eFormaPlatnosci = nullptr, *eUwagi = nullptr;
    QSpinBox* eIleDni = nullptr;
    QComboBox* eKonto = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxPropGrid *uFaktura = nullptr, *opcje = nullptr, *platnosc = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    void zbudujSiatki();
    void logikaZaplacono();
    TTowar* wybrana() const;

    TFakturaRR* dok_ = nullptr;
    bool nowy_ = false;
    bool pokazany_ = false;
    bool ustawiam_ = false;
};

// Installs the RR invoice editor as the RR invoice's own edit (program start).
void ZarejestrujEdytorFakturyRR();
