#pragma once
// "Zamówienie KSEF": the KSeF order with its buyer and lines, and the buttons that show its VAT
// and ZAL invoice projects as a visualisation or as XML. "Gotowe" checks and writes the window
// into the order; storing is the caller's.
#include "ui/woxForm.h"

class TWoxPanelDane;
class TZamowienie;
class TZamowienieKSEF;
class TwoxButton;
class TwoxCalcEdit;
class TwoxCheckBox;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxMemoEdit;

class TeZamowienieKSEF : public TwoxForm {
    Q_OBJECT
public:
    enum { kLp, kNazwa, kIlosc, kJm, kVAT, kCena, kNetto, kVat, kBrutto };
    Q_INVOKABLE explicit TeZamowienieKSEF(QWidget* owner = nullptr);
    ~TeZamowienieKSEF() override;

    static bool Edytuj(TZamowienieKSEF& zamowienie);
    void Ustaw(TZamowienieKSEF* zamowienie);
    TZamowienieKSEF* Zamowienie() const { return zam_; }

    void FormShow();
    void Zapisz();
    void OdswiezWiersze();
    void bGotoweClick();
    void bDodajClick();
    void bZmienClick();
    void bUsunClick();
    void bPrzeliczClick();
    void cbCenyBruttoClick();
    void eNumerZamowieniaDblClick();
    void eWalutaISOButtonClick();
    void bWizFaVATClick();
    void bWizFaZALClick();
    void bXmlVATClick();
    void bXmlZalClick();
    void bInstrukcjaClick();
    void bJakToDzialaClick();

    TwoxEdit *eNumerZamowienia = nullptr, *eWalutaISO = nullptr;
    TwoxDateEdit *eDataZamowienia = nullptr, *eRealizacjaOd = nullptr, *eTermin = nullptr;
    TwoxCheckBox *cbZarealizowano = nullptr, *cbCenyBrutto = nullptr, *cbWszystkieDanePodmiot1 = nullptr,
                 *cbDaneKontaktowePodmiot2 = nullptr;
    TWoxPanelDane* pNabywca = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxButton *bDodaj = nullptr, *bZmien = nullptr, *bUsun = nullptr, *bPrzelicz = nullptr, *bWizFaVAT = nullptr,
               *bXmlVAT = nullptr, *bWizFaZAL = nullptr, *bXmlZal = nullptr, *bInstrukcja = nullptr, *bJakToDziala = nullptr,
               *bGotowe = nullptr;
    TwoxMemoEdit* eStopka = nullptr;
    TwoxCalcEdit *eWartoscNetto = nullptr, *eWartoscBrutto = nullptr;

private:
    // The project shown, a builder's refusal said in its own words.
    void pokazProjekt(bool zal, bool xml);
    TZamowienieKSEF* zam_ = nullptr;
};

// "Zamówienie KSEF" from a classic order: a new KSeF order made from it, edited, and stored on
// "Gotowe"; the stored order, or nullptr when the window was cancelled.
TZamowienieKSEF* ZamowienieKSEFZKlasycznego(TZamowienie& zamowienie);
// The project texts of the VAT and ZAL buttons: the builders' refusal is raised with its text
// (as an error the user sees), never as a silent cancel.
QByteArray XmlProjektuZamowieniaKSEF(TZamowienieKSEF& zamowienie, bool zal);
