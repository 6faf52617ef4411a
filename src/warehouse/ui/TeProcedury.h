#pragma once
// The procedure windows: the module "Procedury" (every procedure with its prices, cost and
// profitability, the lines of the selected one below) and the editor "Procedura" (its lines and
// three property pages that show the costing as the lines change).
#include "ui/woxForm.h"
#include "warehouse/ui/TeListaOkresu.h"
#include "warehouse/woxDef_Procedury.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TwoxEdit;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;

class TeProcedury : public TeListaOkresu {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeProcedury(QWidget* owner = nullptr);
    ~TeProcedury() override;

    void bNowaClick();
    void sgClick();

    QCheckBox* cbDostepnosc = nullptr;
    TwoxGrid* sgDolny = nullptr;

protected:
    const TwoxClass& KlasaListy() const override;
    void Wczytaj(TDateTime od, TDateTime do_, const QString& filtr, TwoxTempList& lista) override;
    void WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row) override;

private:
    std::unique_ptr<TwoxTempList> dolne_;
};

class TeProcedura : public TwoxForm {
    Q_OBJECT
public:
    explicit TeProcedura(TProcedura& procedura, QWidget* owner = nullptr);
    ~TeProcedura() override;
    static bool Pokaz(TProcedura& procedura);

    void FormShow();
    void WypelnijPozycje();
    // Del and "Usuń": the selected lines out of the procedure, after the grid's question.
    void UsunLinie();
    // The active page's costing rebuilt after the lines changed.
    void OdswiezZakladke();
    void DodajZMagazynu(bool uslugi);
    void TowarZRekiClick();
    void eCzytnikButtonClick();

    QTabWidget* pc = nullptr;
    TwoxPropGrid *ogolne = nullptr, *szczegoly = nullptr, *wycena = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bMagazyn = nullptr, *bTowarZreki = nullptr, *bUsluga = nullptr, *bZalaczniki = nullptr, *bOK = nullptr;
    // the barcode: Enter, its button or "Wstaw" of its popup adds the item
    TwoxEdit* eCzytnik = nullptr;
    QMenu *pm = nullptr, *pmCzytnik = nullptr;

private:
    void zbudujZakladke(int indeks);
    TProcedura& proc_;
    bool wypelnione_ = false;
    std::unique_ptr<TwoxTempList> linie_;
};

void ZarejestrujOknaProcedur();
