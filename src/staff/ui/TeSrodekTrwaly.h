#pragma once
// "Środek trwały": one fixed asset over its life, page by page: data, purchase, acceptance,
// depreciation with the plan, the monthly vouchers and their booking, the deductible value in
// case of sale, sale, liquidation and the financial result. The grids write straight into the
// asset; "Gotowe" checks the entries and lets the user go on after a question.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <memory>

class TwoxPodgladPdf;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TSrodekTrwaly;
class TWoxBelkaFiltrujaca;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPropGrid;

class TeSrodekTrwaly : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSrodekTrwaly(QWidget* owner = nullptr);
    ~TeSrodekTrwaly() override;

    void Ustaw(TSrodekTrwaly* srodek);
    static bool Edytuj(TSrodekTrwaly& srodek);

    // The page's grids built again from the asset.
    void PokazStrone(int strona);
    void WypelnijPlan();
    void WypelnijKsiegowanie();
    void WypelnijKUPSprzedazy();
    // The purchase and sale documents' PDF views: shown only while the file is there.
    void PokazPdfZakupu();
    void PokazPdfSprzedazy();
    void PrzeliczClick();
    void ArchiwalnaClick();
    void DowodClick();
    void ZassijClick();
    void PowiazZakupClick();
    void UsunZakupClick();
    void PowiazSprzedazClick();
    void UsunSprzedazClick();
    // The linked purchase or sale document in its own editor.
    void FakturaZakupuClick();
    void FakturaSprzedazyClick();
    // A page's report: its property grid printed as a table under the asset's numbers and name.
    void DrukujRaport(TwoxPropGrid* siatka);
    void bGotoweClick();
    // The month of the booking grid's selected row (1 to 12; 0 without a row).
    int WybranyMiesiac() const;

    QTabWidget* pcStrony = nullptr;
    TwoxPropGrid* pgSrodek = nullptr;
    TwoxPropGrid* pgZakup = nullptr;
    TwoxPropGrid* pgPrzyjecie = nullptr;
    TwoxPropGrid* pgAmortyzacja = nullptr;
    TwoxPropGrid* pgSprzedaz = nullptr;
    TwoxPropGrid* pgLikwidacja = nullptr;
    TwoxPropGrid* pgWynik = nullptr;
    TwoxGrid* sgPlan = nullptr;
    TwoxGrid* sgKsiegowanie = nullptr;
    TwoxGrid* sgKUP = nullptr;
    TWoxBelkaFiltrujaca* belkaKsiegowania = nullptr;
    TWoxBelkaFiltrujaca* belkaKUP = nullptr;
    TwoxPodgladPdf* pdfZakupu = nullptr;
    TwoxPodgladPdf* pdfSprzedazy = nullptr;
    QPlainTextEdit* mOpis = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    TwoxClickableLabel* lbArchiwalna = nullptr;
    QMenu* pmKsiegowanie = nullptr;   // "Więcej" of the booking page, also the booking grid's menu
    QMenu* pmZakup = nullptr;         // "Faktura nabycia"
    QMenu* pmSprzedaz = nullptr;      // "Faktura sprzedaży"

private:
    void budujSiatki();
    // The annual rate follows the KST chosen (the rate of the class shown is the rate saved).
    void uzupelnijStawke();
    static void pokazPdf(TwoxPodgladPdf* widok, const QString& plik);
    TSrodekTrwaly* srodek_ = nullptr;
    Currency stawkaKST_;
};
