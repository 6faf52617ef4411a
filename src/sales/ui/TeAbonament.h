#pragma once
// "Abonament": the editor of one subscription: the customer, the contract's data, the service
// lines with their totals, the next invoice's date and period, the invoicing options and the
// details grid. "Gotowe" checks and writes the window into the record; storing is the caller's.
#include "ui/woxForm.h"

class TAbonament;
class TWoxPanelDane;
class TwoxButton;
class TwoxCalcEdit;
class TwoxCheckBox;
class TwoxDateEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxIntEdit;
class TwoxMemoEdit;
class TwoxPropGrid;

class TeAbonament : public TwoxForm {
    Q_OBJECT
public:
    enum { kLp, kOpis, kCena, kRabat, kNetto, kVAT, kBrutto };
    Q_INVOKABLE explicit TeAbonament(QWidget* owner = nullptr);
    ~TeAbonament() override;

    static bool Edytuj(TAbonament& abonament);
    void Ustaw(TAbonament* abonament);

    void FormShow();
    void OdswiezPozycje();
    // Every control into the record.
    void Zapisz();
    void bGotoweClick();
    void bDodajZBazyClick();
    void bDopiszZRekiClick();
    void bPrzeliczClick();
    void cbCenyBruttoClick();
    void bPokazFaktureClick();
    void bWizualizacjaClick();
    void bXMLClick();

    TWoxPanelDane* frame = nullptr;
    TwoxEdit *eNazwaHandlowa = nullptr, *eNumerUmowy = nullptr, *eNumerZamowienia = nullptr, *ePrzedmiotUmowy = nullptr,
             *eNumerKonta = nullptr, *eStopkaFaktury = nullptr, *eOstatniaFaktura = nullptr;
    TwoxDateEdit *eDataRozpoczecia = nullptr, *eDataZakonczenia = nullptr, *eDataUmowy = nullptr, *eDataZamowienia = nullptr,
                 *eNastepnaFaktura = nullptr, *eNastepnaOd = nullptr, *eNastepnaDo = nullptr;
    TwoxIntEdit *eCoIleMiesiecy = nullptr, *eTerminDni = nullptr;
    TwoxCheckBox *cbAktywna = nullptr, *cbCenyBrutto = nullptr, *cbVATdlaPozycji = nullptr, *cbPrzelewem = nullptr,
                 *cbFakturaTP = nullptr, *cbWymagaKSEF = nullptr;
    TwoxCalcEdit *eRazemNetto = nullptr, *eKwotaVAT = nullptr, *eRazemBrutto = nullptr;
    TwoxMemoEdit* mParametry = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    TwoxButton *bDodajZBazy = nullptr, *bDopiszZReki = nullptr, *bPrzelicz = nullptr, *bPokazFakture = nullptr,
               *bWizualizacja = nullptr, *bXML = nullptr, *bGotowe = nullptr;

private:
    void odswiezSumy();
    TAbonament* ab_ = nullptr;
};
