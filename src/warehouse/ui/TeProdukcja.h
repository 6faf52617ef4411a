#pragma once
// The production windows: the module "Produkcja" (every product with its price, cost, markup
// and what stock allows; new products, editing, printing and production) and one product
// "Produkt" (its sales data, pricing rules, recipe lines with their stock and the link to the
// goods item that stocks it).
#include "ui/woxForm.h"
#include "warehouse/ui/TeListaOkresu.h"
#include "warehouse/wox_dm_Produkcja.h"

#include <memory>

class QAction;
class QCheckBox;
class QFormLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class T_woxLabel;
class T_woxEdit;
class TwoxCalcEdit;
class TwoxEdit;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;

class TeProdukcja : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeProdukcja(QWidget* owner = nullptr);
    ~TeProdukcja() override;

    void NowyProduktClick();
    void WyprodukujClick();
    // The production commands follow the selected row.
    void sgClick();

    QCheckBox* cbDostepnosc = nullptr;
    QPushButton* bWyprodukuj = nullptr;
    QAction* miWyprodukuj = nullptr;
    QMenu* pm = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;
};

class TeProdukt : public TwoxForm {
    Q_OBJECT
public:
    explicit TeProdukt(TProdukt& produkt, QWidget* owner = nullptr);
    ~TeProdukt() override;
    static bool Edytuj(TProdukt& produkt);

    void FormShow();
    void WypelnijReceptura();
    void PrzeliczBrutto();
    void UstawWidocznosc();
    void PokazPowiazanie();
    void lbGUID_magazynClick();
    void DodajZMagazynu(bool uslugi);
    void TowarZRekiClick();
    // Writes the fields back into the product ("Gotowe" without closing).
    void Zapisz();
    void bOKClick();

    QLineEdit *eNazwa = nullptr, *eEAN = nullptr, *eOpis = nullptr, *ePKWiU = nullptr, *eCenaBrutto = nullptr;
    // chosen from the unit, packaging and GTU dictionaries and the CN classification
    TwoxEdit *eJm = nullptr, *eOpakowanie = nullptr, *eCN = nullptr, *eGTU = nullptr;
    // a rate from the VAT rates' list (exempt codes too)
    T_woxEdit* eStawkaVAT = nullptr;
    TwoxCalcEdit *eStalaCena = nullptr, *eKGO = nullptr;
    QCheckBox *cbUsluga = nullptr, *cbMimoBrakow = nullptr, *cbKoszty = nullptr;
    TwoxPropGrid* uf = nullptr;
    T_woxLabel* lbGUID_magazyn = nullptr;
    QLineEdit* lbMozliwe = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bMagazyn = nullptr, *bUsluga = nullptr, *bTowarZreki = nullptr, *bZalaczniki = nullptr, *bOK = nullptr,
                *bWiecej = nullptr, *bOdswiez = nullptr;

private:
    QFormLayout* pola_ = nullptr;
    TProdukt& produkt_;
    bool pokazany_ = false;
    std::unique_ptr<TwoxTempList> linie_;
};

void ZarejestrujOknaProdukcji();
