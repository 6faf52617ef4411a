#pragma once
// The goods and services picker "Wybierz towary i usługi": warehouse tabs, kind tabs, letter
// tabs and a filter narrow the goods; a double click collects an item into the check list and
// "Wybierz!" hands the ticked items (still owned by their stores) to the caller.
#include "ui/woxForm.h"
#include "warehouse/woxWybierzTowary.h"

#include <QVector>
#include <memory>

class QLabel;
class TwoxFiltrEdit;
class TWoxCheckListBox;
class QPlainTextEdit;
class QPushButton;
class QMenu;
class QTabBar;
class TBazaX1;
class TWoxBaseObject;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeTowary_Wybierz : public TwoxForm {
    Q_OBJECT
public:
    explicit TeTowary_Wybierz(QWidget* owner = nullptr);
    ~TeTowary_Wybierz() override;
    void Ustaw(TWoxBaseObject* dokument, int tryb, bool pojedynczy);

    Q_INVOKABLE void Refiff();
    void FormShow();
    // A double click on the row (its place in the list, from 0): the item joins the check list ticked.
    void DodajWiersz(int wiersz);
    void PoliczZaznaczone();
    void bGotoweClick();
    QVector<TTowar*> Zaznaczone() const;
    // "Nowy towar..." and "Nowa usługa...": a new item through its editor into the current tab's
    // store, then shown in the grid.
    void NowaPozycja(bool usluga);
    TTowar* TowarWiersza(int wiersz) const;
    // How many goods the grid lists.
    int IleWierszy() const;

    QTabBar* ts = nullptr;
    // "Kolumny": the grid's column chooser
    TwoxClickableLabel* bKolumny = nullptr;
    TwoxFiltrEdit* eFiltr = nullptr;
    QTabBar* tcCo = nullptr;
    QTabBar* tsLitery = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    TWoxCheckListBox* lista = nullptr;
    QLabel* lbWybrano = nullptr;
    QPushButton* bGotowe = nullptr;
    QPlainTextEdit* mProps = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TBazaX1* biezacyMagazyn() const;

    TWoxBaseObject* dokument_ = nullptr;
    int tryb_ = 0;
    bool pojedynczy_ = false;
    bool pokazany_ = false;
    bool wypelniam_ = false;
    QString poprzedniFiltr_;
    QVector<TBazaX1*> magazyny_;
    // what the grid lists (the goods stay their stores')
    std::unique_ptr<TwoxTempList> wiersze_;
};

// The picked goods in list order; an empty vector when confirmed with nothing, and ok false
// when cancelled.
QVector<TTowar*> WybierzTowary(TWoxBaseObject* dokument, int tryb, bool& ok);
// The picking into an array: emptied first; on OK one slot per entry of the check list, the
// ticked goods from the start (the rest empty); with single choice a double click closes the
// window and only the first ticked item is taken. True on OK.
bool WybierzTowaryTablica(TWoxBaseObject* dokument, int tryb, bool pojedynczy, QVector<TTowar*>& tablica);
void ZarejestrujOknoWyboruTowarow();
