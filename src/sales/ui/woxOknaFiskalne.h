#pragma once
// The windows of fiscal sales: the printer console "Fiskalizator", the receipt list "Paragony"
// with its receipt window, the fiscal report list "Raporty fiskalne" with the report window, and
// the fiscal analysis of a period.
#include "sales/woxAnalizaFiskalna.h"
#include "sales/woxParagony.h"
#include "ui/woxForm.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TLaczeFiskalne;
class TePanelWykres;
class TwoxTempList;
class TTowar;
class TwoxCzytnikEdit;
class TwoxGrid;
class TWoxPanelGrida;

class TeFiskalizator : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFiskalizator(QWidget* owner = nullptr);
    ~TeFiskalizator() override;
    TLaczeFiskalne& Lacze() { return *lacze_; }
    // Shows the log, the reported values and the connection state.
    void PokazDaneDrukarki();

    QPushButton *bPolacz = nullptr, *bRozlacz = nullptr, *bWyczysc = nullptr, *bCzytajStawki = nullptr,
                *posnetLogujKasjera = nullptr, *posnetStatusDrukarki = nullptr, *bInformacjeKasowe = nullptr,
                *novitusInfo = nullptr, *novitusBateria = nullptr;
    QPlainTextEdit *mStatus = nullptr, *mSockData = nullptr;
    QLabel* portState = nullptr;
    QList<QLabel*> lbStawki;   // A..G
    QLabel* lbIloscParagonow = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TLaczeFiskalne* lacze_ = nullptr;
};

class TeParagony : public TwoxForm {
    Q_OBJECT
public:
    explicit TeParagony(QWidget* owner = nullptr);
    ~TeParagony() override;
    Q_INVOKABLE void Refill();
    TParagon* Wybrany() const;
    void PokazPozycje();
    void NowyParagon(bool zNIP);
    void FakturaDoParagonu();
    void KorektaFakturyUproszczonej();
    // "Drukuj wykaz": the grid's table print titled with the filter bar's period.
    void wykazfaktur1Click();
    void Ruchymagazynowe1Click();

    // Seams of the tests: the period and the text filter instead of the main window's.
    static std::function<bool(TDateTime)> WOkresie;
    static std::function<QString()> TekstFiltru;

    QCheckBox *cbTylkoFiskalne = nullptr, *cbRuchy = nullptr;
    TwoxGrid *sg = nullptr, *sgDolny = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    QPushButton *bParagon = nullptr, *bParagon_zNIP = nullptr, *bSklonuj = nullptr, *bKorekta = nullptr;
    QMenu* pm = nullptr;
    // the lower tabs: "Podsumowanie" with the chart panel of the listed receipts, "Szczegóły"
    QTabWidget* pcDolny = nullptr;
    QWidget* pWykres = nullptr;
    QPointer<TePanelWykres> Wykres;
    const TwoxTempList& Lista() const { return *lista_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QList<TParagon*> paragony_;
    std::shared_ptr<TwoxTempList> lista_;
    std::unique_ptr<TwoxTempList> pozycje_;   // the lines of the chosen receipt in sgDolny
    QList<QAction*> naWybranym_;   // the menu items that act on the chosen receipt
    bool pokazany_ = false;
};

class TeParagon : public TwoxForm {
    Q_OBJECT
public:
    explicit TeParagon(TParagon& paragon, QWidget* owner = nullptr);
    void Wypelnij();
    void bGotoweClick();
    void bDodajClick();
    // Goods (tryb 0) or services (tryb 3) from the goods picker, each confirmed in the entry box.
    void bDodajzMagazynuClick();
    void Dodajusug1Click();
    void eCzytnikButtonClick();
    void bEdytujClick();
    void bRuchyClick();
    TTowar* WybranaPozycja() const;

    QTableWidget* sg = nullptr;
    QCheckBox *cbZafiskalizowano = nullptr, *cbFaktura = nullptr;
    QDateEdit* eDataWystawienia = nullptr;
    QLineEdit *eNrParagonu = nullptr, *eNumer = nullptr, *eFormaPlatnosci = nullptr, *eNIP = nullptr, *eKategoria = nullptr;
    QLabel *lbSuma = nullptr, *lbSchemat = nullptr;
    QPushButton *bDopiszzReki = nullptr, *bMagazyn = nullptr, *bOdswiez = nullptr, *bMegafon = nullptr, *bRuchy = nullptr,
                *bGotowe = nullptr;
    TwoxCzytnikEdit* eCzytnik = nullptr;
    QMenu* pm = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void zapiszPola();
    void dodajZWyboru(int tryb);
    TParagon& paragon_;
};

class TeFiskalne : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFiskalne(QWidget* owner = nullptr);
    ~TeFiskalne() override;
    Q_INVOKABLE void Refill();
    TRaportFiskalny* Wybrany() const;
    void bNowyClick();
    void bAnalizatorFiskalnyClick();

    static std::function<bool(TDateTime)> WOkresie;
    static std::function<QString()> TekstFiltru;
    // The filter bar's period: kind and dates (the main window's bar when not set).
    static std::function<int()> TypOkresu;

    TwoxGrid* sg = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    QPushButton *bNowy = nullptr, *bZmien = nullptr, *bUsun = nullptr, *bAnalizatorFiskalny = nullptr;
    QMenu* pm = nullptr;
    void wykazfaktur1Click();

private:
    void pokazWybor();
    std::unique_ptr<TwoxTempList> raporty_;
};

class TeFiskalny : public TwoxForm {
    Q_OBJECT
public:
    explicit TeFiskalny(TRaportFiskalny& raport, QWidget* owner = nullptr);
    void bOKClick();

    QLineEdit *eNumer = nullptr, *eGTU = nullptr, *eNumerOryginalny = nullptr, *eNumerProtokolu = nullptr,
              *eNazwaTowaru = nullptr, *eOpisTowaru = nullptr, *eUwagi = nullptr, *eData = nullptr, *eDataZwrotu = nullptr;
    QCheckBox *cbMiesieczny = nullptr, *cbZwrot = nullptr;
    QList<QLineEdit*> kwoty;   // the nine amounts in the report's order

private:
    static TDateTime dataRaportu(QLineEdit* e);
    TRaportFiskalny& raport_;
};

// Fills the fiscal windows' hooks and registers the module windows (program start).
void ZarejestrujOknaFiskalne();
