#pragma once
// "Baza danych": the separate book database files of the identity; makes, opens, describes,
// re-indexes and repairs them, copies the goods of the warehouses into one, and browses those
// goods by warehouse. Shown modally from the "Zaawansowane" menu in debug mode.
#include "store/defBaza.h"
#include "ui/woxForm.h"

#include <QHash>
#include <QVector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class T_woxMemo;
class TWoxBaseObject;
class TwoxGrid;

class TeBaza : public TwoxForm {
    Q_OBJECT
public:
    explicit TeBaza(QWidget* owner = nullptr);
    ~TeBaza() override;

    void PokazStan();
    void OdswiezMenuPlikow();
    void OtworzPlik(const QString& path);
    // "Nowa baza danych" after its input dialog; the dialog is the first step of miBaza_NowaClick.
    void NowaBaza(const QString& name, const QString& description);
    void miBaza_NowaClick();
    void miBaza_ZamknijPlikClick();
    void miBaza_SprawdzIndeksyClick();
    void miBaza_OdswiezClick();
    void miBaza_InformacjeClick();
    void miBaza_ZmienClick();
    // "Skompaktuj i napraw bazę danych..." for a chosen file (the chooser is the first step).
    void Napraw(const QString& path);
    void Naprawbazdanych1Click();
    void WciagnijTowary();
    void FiltrujMagazyn(int warehouse);   // -1: all
    void WypelnijTowary();
    // The goods row under the cursor of the grid; nullptr on an empty grid.
    const TWierszTowaru* WybranyTowar() const;
    void PokazTowar();
    // The navigator over the goods: move, delete the current row after asking, re-read.
    void PrzejdzDoTowaru(int krok);   // -2 first, -1 prior, 1 next, 2 last
    void UsunWybranyTowar();
    void OdswiezTowary();

    QMenuBar* menu = nullptr;
    QMenu* mPlik = nullptr;
    QMenu* mOtworz = nullptr;
    QMenu* mBaza = nullptr;
    QAction* miZamknijPlik = nullptr;
    QTabWidget* pc = nullptr;
    TwoxGrid* dgBaza = nullptr;
    T_woxMemo* mBazaOpis = nullptr;
    TwoxGrid* dgTowary = nullptr;
    QPushButton* bWciagnij = nullptr;
    QPushButton* bMagazyn = nullptr;
    QCheckBox* cbSortuj = nullptr;
    QToolButton* bPierwszy = nullptr;
    QToolButton* bPoprzedni = nullptr;
    QToolButton* bNastepny = nullptr;
    QToolButton* bOstatni = nullptr;
    QToolButton* bUsun = nullptr;
    QToolButton* bAnuluj = nullptr;
    QToolButton* bOdswiez = nullptr;
    T_woxMemo* mTowarOpis = nullptr;
    QPlainTextEdit* mXML = nullptr;
    QPlainTextEdit* mJSON = nullptr;
    QLabel* lbStan = nullptr;
    QLabel* lbLicznik = nullptr;
    QProgressBar* pasekPostepu = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QVector<TWierszBazy> baza_;
    QVector<TWierszTowaru> towary_;
    QVector<int> widoczne_;   // the grid's rows: indexes into towary_
    int magazyn_ = -1;
};
