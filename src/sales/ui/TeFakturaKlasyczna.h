#pragma once
// The editor of every sales document outside KSeF (classic invoices, corrections, drafts,
// pro-formas): the document's fields in property grids on side pages, the lines with their
// per-rate sums below, and for a new document the payment panel. "Gotowe" checks, numbers a new
// document (a draft keeps neither number nor date) and closes with OK; the caller stores it.
#include "ui/woxForm.h"

#include <QByteArray>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TFaktura;
class TKsiegiFaktury;
class TTowar;
class TWoxPanelDane;
class TWoxPanelObiektu;
class TWoxPanelPlatnosci;
class TwoxClickableLabel;
class TwoxCzytnikEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxPageControl;
class TwoxPropGrid;

class TeFakturaKlasyczna : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFakturaKlasyczna(QWidget* owner = nullptr);
    ~TeFakturaKlasyczna() override;

    static bool Edytuj(TFaktura& dokument);

    void Ustaw(TFaktura* dokument);
    TFaktura* Dokument() const { return dok_; }
    void FormShow();
    void OdswiezPozycje();
    void OdswiezSumy();
    void PokazWalute();
    void bGotoweClick();
    void bWystawZBrudnopisuClick();
    void lbNumerClick();
    void DodajZRekiClick();
    void DodajZMagazynuClick(bool uslugi);
    void CzytnikClick();
    void PrzesunClick(int krok);
    void WalutaClick();
    // The line editor for the current line, then the grid refilled.
    void ZmienPozycjeClick();
    // The grid's deletion question for the selected lines, then the grid refilled.
    void UsunPozycjeClick();
    void KursRecznyClick();
    void QRClick();
    // Writes the panels and the three texts into the document.
    void ZapiszPola();

    TwoxPageControl* pcF = nullptr;
    QWidget *tsFaktura = nullptr, *tsKOR = nullptr, *tsDane = nullptr, *tsOpisy = nullptr, *tsUmowa = nullptr, *tsOpcje = nullptr,
            *tsPlatnosc = nullptr, *tsKsiegi = nullptr;
    TwoxClickableLabel* lbNumer = nullptr;
    TWoxPanelDane *pNabywca = nullptr, *pSprzedawca = nullptr, *pOdbiorca = nullptr, *pPlatnik = nullptr;
    TwoxPropGrid *uf = nullptr, *kor = nullptr, *umowa = nullptr, *opcje = nullptr, *platnosc = nullptr, *ksiegi = nullptr;
    TwoxEdit *eTekstPrzed = nullptr, *eTekstPo = nullptr, *eStopka = nullptr;
    QLabel *lbBaner = nullptr, *lbSuma = nullptr, *lbSchemat = nullptr;
    // the currency panel of the page "Opcje"
    TwoxEdit *eWaluta = nullptr, *eNazwaWaluty = nullptr, *eDataKursu = nullptr, *eKurs = nullptr, *eTabela = nullptr,
             *eJednostki = nullptr;
    // "add" and "change" of the lines
    TWoxPanelObiektu* pObiekt = nullptr;
    TwoxClickableLabel *lbWybierzWalute = nullptr, *lbKursZReki = nullptr, *lbZalaczniki = nullptr, *lbFormula = nullptr,
                       *bTowar = nullptr, *bUsluga = nullptr, *bProcedura = nullptr, *lbQR = nullptr, *lbPrzelicz = nullptr,
                       *lbWaluta2 = nullptr, *lbRuchy = nullptr;
    TwoxCzytnikEdit* eCzytnik = nullptr;
    QCheckBox* cbRuchy = nullptr;
    TwoxGrid *sg = nullptr, *sgSumy = nullptr, *sgSumyKorekty = nullptr;
    TWoxPanelPlatnosci* pPlatnosc = nullptr;
    QPushButton *bGotowe = nullptr, *bWystawZBrudnopisu = nullptr;

protected:
    void reject() override;

private:
    void zbuduj();
    void zbudujUf();
    void zbudujUmowe();
    void zbudujOpcje();
    void zbudujPlatnosc();
    void zbudujKsiegi();
    void zbudujKorekte();
    void pokazNumer();
    TTowar* wybrana() const;

    TFaktura* dok_ = nullptr;
    // what the page "Księgi" shows of the document's booking
    std::unique_ptr<TKsiegiFaktury> ksiegiDokumentu_;
    bool nowy_ = false;
    bool wypelniony_ = false;
    // The document as the window showed it, to tell on closing whether the user changed it.
    QByteArray stanPoczatkowy_;
};
