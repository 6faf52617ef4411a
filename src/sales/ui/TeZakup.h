#pragma once
// "Zakup towarów handlowych": the purchase invoice of trade goods edited in place. "Gotowe"
// checks the required fields and the document, numbers a new one in the purchase series and
// offers the stock update; storing is the caller's.
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TFaZakupowa;
class TTowar;
class TWoxPanelDane;
class TwoxClickableLabel;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;

class TeZakup : public TwoxForm {
    Q_OBJECT
public:
    // Grid columns.
    enum { kzLp, kzMag, kzIndeks, kzNazwa, kzIlosc, kzJm, kzCenaJedn, kzRabat, kzNetto, kzBrutto, kzZakup, kzKsiazka, kzVAT };

    explicit TeZakup(QWidget* owner = nullptr);
    ~TeZakup() override;

    static bool Edytuj(TFaZakupowa& dokument);

    void Ustaw(TFaZakupowa* dokument);
    TFaZakupowa* Dokument() const { return dok_; }
    void FormShow();
    void OdswiezPozycje();
    void ZapiszPola();
    void bGotoweClick();
    // Closing with the window's × or Escape asks first when something was entered.
    void reject() override;
    void bMagazynClick();
    void bDodajClick();
    void bZmienClick();
    void bUsunClick();
    void WalutaClick();
    // The currency and its rate typed, for a purchase entered without the NBP table.
    void KursZRekiClick();
    void NumerKSEFClick();
    void CenyClick();

    TWoxPanelDane* frame = nullptr;
    TwoxEdit *eNumer = nullptr, *eNumerDokumentu = nullptr, *eNumerKSEF = nullptr, *eFormaPlatnosci = nullptr,
             *eNumerUmowy = nullptr, *eNumerZam = nullptr, *eKategoria = nullptr, *eUwagi = nullptr;
    TwoxDateEdit *eData = nullptr, *eDataDok = nullptr, *eDataKSEF = nullptr, *eDataWplywu = nullptr,
                 *eDataSprzedazy = nullptr, *eTerminPlatnosci = nullptr, *eDataZaplaty = nullptr, *eDataUmowy = nullptr,
                 *eDataZam = nullptr;
    QCheckBox *cbMPP = nullptr, *cbMK = nullptr, *cbTP = nullptr, *cbBFK = nullptr, *cbOFF = nullptr, *cbDI = nullptr,
              *cbBrutto = nullptr, *cbVATdlaPozycji = nullptr;
    TwoxClickableLabel *lbWaluta = nullptr, *lbKursZReki = nullptr, *lbPanelObrazkow = nullptr, *bRuchy = nullptr, *bFormulaKsiegowania = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bMagazyn = nullptr, *bDodaj = nullptr, *bZmien = nullptr, *bUsun = nullptr, *bOdswiez = nullptr,
                *bGotowe = nullptr;

private:
    void pokazWalute();
    TTowar* wybrana() const;
    QByteArray stanOkna() const;

    TFaZakupowa* dok_ = nullptr;
    bool nowy_ = false;
    bool pokazany_ = false;
    QByteArray stanPoczatkowy_;
};

// Installs the purchase editor as the purchase document's own edit (program start).
void ZarejestrujEdytorZakupu();
