#pragma once
// The editor of a sales invoice bound to KSeF: the buyer, dates, currency, lines, payment terms
// and sums on the first page, the FA(3) markings and other parties on "Więcej", the additional
// descriptions and what the FA(3) shows of the parties on "Opisy i dane". Every control writes
// into the document in the apply step; "Zapisz" checks the FA(3), numbers a new invoice and
// closes with OK, and the caller stores it. A document not bound to KSeF opens in the
// traditional mode, without the FA(3) panel.
#include "ui/woxForm.h"

#include <QByteArray>

class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TFaktura;
class TPanelWizualizacjiKSEF;
class TTowar;
class TWoxPanelDane;
class TwoxClickableLabel;
class TwoxCzytnikEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxPageControl;
class TwoxPropGrid;

class TeFaktura : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFaktura(QWidget* owner = nullptr);
    ~TeFaktura() override;

    static bool Edytuj(TFaktura& dokument);

    void Ustaw(TFaktura* dokument);
    TFaktura* Dokument() const { return dok_; }
    bool TrybKSEF() const { return ksef_; }
    bool Wypelniony() const { return wypelniony_; }

    void FormShow();
    // Writes every control into the document (refuses an issue date in the future).
    void Zastosuj();
    void bZapiszClick();
    void OdswiezWizualizacje();
    void PoZmianie();
    void OdswiezPozycje();
    void OdswiezSumy();
    void OdswiezWplaty();
    void lbWplatyClick();
    void lbWalutaClick();
    void lbKursUmownyClick();
    void bFormaPlatnosciClick();
    void PoWyborzeNabywcy();
    // Lines.
    void PozycjaZRekiClick();
    void PozycjaZBazyClick();
    void CzytnikClick();
    void EdytujPozycjeClick();
    void UsunPozycjeClick();
    void PrzesunPozycjeClick(int krok);
    void UsunPowiazanieClick();
    void FormulaPozycjiClick();
    // Additional description.
    void OpisDodajClick();
    void OpisZmienClick();
    void OpisUsunClick();
    void PokazXMLClick();
    void PokazWizualizacjeClick();

    TwoxPageControl* pc = nullptr;
    QWidget *tsFaktura = nullptr, *tsWiecej = nullptr, *tsOpisy = nullptr, *tsPozaKSEF = nullptr;
    TWoxPanelDane *pNabywca = nullptr, *pPlatnik = nullptr, *pOdbiorca = nullptr, *pSprzedawca = nullptr;
    TwoxEdit *eNumer = nullptr, *eMiejsce = nullptr, *eWaluta = nullptr, *eKurs = nullptr, *eFormaPlatnosci = nullptr;
    TwoxDateEdit *eDataWystawienia = nullptr, *eDataSprzedazy = nullptr, *eSprzedazOd = nullptr, *eDataKursu = nullptr,
                 *eTerminPlatnosci = nullptr;
    QLabel *lbWaluta = nullptr, *lbSumaWplat = nullptr, *lbDoZaplaty = nullptr, *lbWizualizacja = nullptr;
    // The live visualisation of the FA(3) the document would produce (KSeF mode).
    TPanelWizualizacjiKSEF* pWiz = nullptr;
    TwoxClickableLabel *lbWybierzWalute = nullptr, *lbKursUmowny = nullptr, *lbPozycjaZBazy = nullptr,
                       *lbPozycjaZReki = nullptr, *lbWplaty = nullptr, *lbPokazXML = nullptr, *lbInstrukcja = nullptr,
                       *lbPokazWizualizacje = nullptr, *lbZalaczniki = nullptr;
    QCheckBox *cbTP = nullptr, *cbFP = nullptr, *cbCenyBrutto = nullptr, *cbVATdlaPozycji = nullptr;
    TwoxCzytnikEdit* eCzytnik = nullptr;
    TwoxGrid* sg = nullptr;
    QPlainTextEdit* mStawki = nullptr;
    // "Więcej"
    QCheckBox *cbP16 = nullptr, *cbP17 = nullptr, *cbP18 = nullptr, *cbP18A = nullptr, *cbP23 = nullptr;
    TwoxEdit *eZwolnienieUstawa = nullptr, *eZwolnienieDyrektywa = nullptr, *eZwolnienieInny = nullptr,
             *eNumerKSEF = nullptr, *eNumerZamowienia = nullptr, *eNumerUmowy = nullptr;
    TwoxDateEdit *eDataNumeruKSEF = nullptr, *eDataZamowienia = nullptr, *eDataUmowy = nullptr;
    QCheckBox *cbMarza2 = nullptr, *cbMarza31 = nullptr, *cbMarza32 = nullptr, *cbMarza33 = nullptr;
    // "Opisy i dane"
    QListWidget* lbOpisy = nullptr;
    TwoxClickableLabel *lbOpisDodaj = nullptr, *lbOpisZmien = nullptr, *lbOpisUsun = nullptr;
    TwoxEdit* eStopka = nullptr;
    QCheckBox *cbUkryjKody = nullptr, *cbWszystkieDane1 = nullptr, *cbUkryjKonto1 = nullptr, *cbUkryjKonto2 = nullptr,
              *cbUkryjKonto3 = nullptr, *cbKontaktowe2 = nullptr, *cbKontaktowe3 = nullptr, *cbUkryjKontoInd = nullptr;
    // "Dane poza KSEF"
    TwoxPropGrid* pozaKSEF = nullptr;
    TwoxEdit *eTekstPrzed = nullptr, *eTekstPo = nullptr;
    QPushButton* bZapisz = nullptr;
    QWidget* pPrawy = nullptr;
    QMenu* pm = nullptr;

protected:
    void reject() override;

private:
    void zbuduj();
    void zbudujPozaKSEF();
    void wypelnijPola();
    // The apply step without its refusal of a future date.
    void zapiszPola();
    void pokazWalute();
    TTowar* wybranaPozycja() const;

    TFaktura* dok_ = nullptr;
    bool ksef_ = false;
    bool nowy_ = false;
    bool wypelniony_ = false;
    // The document as the window showed it, to tell on closing whether the user changed it.
    QByteArray stanPoczatkowy_;
};
