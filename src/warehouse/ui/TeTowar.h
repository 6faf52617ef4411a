#pragma once
// The goods item window "Dane towaru handlowego" (data, classifications, purchase, sale and
// stock figures, and report pages for its movements, sales and dossier), the service window
// "Usługa", and the two dossiers they embed: "Dossier towaru" (every purchase and sale line)
// and "Dossier" (the lines folded per contractor).
#include "ui/woxForm.h"
#include "warehouse/woxDossier.h"

#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class TwoxClickableLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TTowar;
class TTowarBazowy;
class TWoxBelkaFiltrujaca;
class TwoxCalcEdit;
class T_woxEdit;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;

// What the dossiers need of later areas: their chart, drawn in the chart panel.
struct TDossierHooks {
    std::function<void(QWidget* panel, const TWykresDossier& wykres)> Wykres;
};
extern TDossierHooks DossierHooks;

// A window embedded into a panel: borderless, filling it, shown; the panel keeps the first
// window embedded in it and a second one is freed at once. True when this one was embedded.
bool OsadzOkno(QWidget* panel, QWidget* okno);

class TeTowar_Dossier : public TwoxForm {
    Q_OBJECT
public:
    TeTowar_Dossier(TTowarBazowy* towar, QWidget* owner);
    ~TeTowar_Dossier() override;
    void Odswiez();

    QCheckBox *cbZakupy = nullptr, *cbSprzedaz = nullptr, *cbSzczegolowo = nullptr, *cbZysk = nullptr, *cbSlupkowy = nullptr,
              *cbPoziomo = nullptr, *cbStos = nullptr, *cbCenyJednostkowe = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sgZ = nullptr;
    QWidget* pnlWykres = nullptr;
    QLabel* lbWykres = nullptr;
    // "kolory wykresu": the chart's palette
    TwoxClickableLabel* lbKolory = nullptr;
    TLinieDossier Linie;

private:
    TTowarBazowy* towar_;
    std::unique_ptr<TwoxTempList> wiersze_;
};

class TeDossier : public TwoxForm {
    Q_OBJECT
public:
    // The module over every item's lines; the item window's page over one item.
    Q_INVOKABLE explicit TeDossier(QWidget* owner = nullptr);
    TeDossier(TTowarBazowy* towar, QWidget* owner);
    ~TeDossier() override;
    void Odswiez();

    QCheckBox *cbWykres = nullptr, *cbTylkoGUID = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    QLabel* lbCzas = nullptr;
    QWidget* pnlWykres = nullptr;
    QLabel* lbWykres = nullptr;
    // "kolory wykresu": the chart's palette
    TwoxClickableLabel* lbKolory = nullptr;
    QList<TWierszDossier*> Wiersze;

private:
    void zwolnijWiersze();
    TTowarBazowy* towar_;
    bool pokazany_ = false;
};

class TeTowar : public TwoxForm {
    Q_OBJECT
public:
    // usluga: the smaller service window "Usługa".
    TeTowar(TTowar& towar, bool usluga, QWidget* owner = nullptr);
    ~TeTowar() override;
    static bool Edytuj(TTowar& towar);

    void SprawdzTeksty();
    void SprawdzEAN();
    // "Gotowe": refused (after the question) while the name or description is not one line.
    void bGotoweClick();
    void PokazRaport(int strona);

    QTabWidget* pc = nullptr;
    QTabWidget* pcRaporty = nullptr;
    QLineEdit *eNazwa = nullptr, *eJm = nullptr, *eOpis = nullptr, *eUwagi = nullptr, *eEAN = nullptr, *eIndeks = nullptr;
    T_woxEdit* eVAT = nullptr;
    TwoxCalcEdit* eCena = nullptr;
    QLabel* lbGUID = nullptr;
    TwoxPropGrid *szczegoly = nullptr, *sgZakup = nullptr, *sgSprzedaz = nullptr, *magazyn = nullptr;
    QTableWidget* sgRuchy = nullptr;
    QWidget *pnlSprzedaz = nullptr, *pnlDossier = nullptr;
    QPushButton *bGotowe = nullptr, *bFormula = nullptr, *bZdjecia = nullptr, *bDopiszRuch = nullptr;

private:
    TTowar& towar_;
    bool usluga_;
};

