#pragma once
// "Wykresy": the period's sales invoices, receipts, purchase invoices or warehouse documents
// summed by a grouping and split into periods, shown as a table, a chart or both.
#include "printing/woxWykresy.h"
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class TPaletaObject;
class TSChart;
class TSChartPaleta;
class TWoxBelkaFiltrujaca;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeWykresy : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWykresy(QWidget* owner = nullptr);
    ~TeWykresy() override;

    void Odswiez();
    void UstawRodzajWykresu();
    void ZbudujWykres();
    void WypelnijTabele();
    void SkopiujDoSchowka();
    // The ticked text of a single-choice list.
    static QString Zaznaczone(QListWidget* lista);
    void Zaznacz(QListWidget* lista, int indeks);
    QString Tytul() const;

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLabel* lbCzas = nullptr;
    QPushButton* bOdswiez = nullptr;
    QListWidget *dokumenty_wez = nullptr, *grupa_wez = nullptr, *daty_podziel = nullptr, *daty_wez = nullptr, *kwota_wez = nullptr;
    QCheckBox *cbBrutto = nullptr, *cbIlosciowo = nullptr, *cbStos = nullptr, *cbWykresOdwrotny = nullptr;
    QComboBox* cbJakiWykres = nullptr;
    TwoxClickableLabel* lbPalety = nullptr;
    QTabWidget* pc = nullptr;
    TwoxGrid* sg = nullptr;
    TSChart* ch = nullptr;
    QTimer* timerPokaz = nullptr;
    QMenu* pm = nullptr;
    TAnalizaWykresow Analiza;
    // the palette chosen under "kolory wykresu", kept for the window's life
    std::unique_ptr<TSChartPaleta> PaletaWykresu;
    std::unique_ptr<TPaletaObject> Paleta;
    std::unique_ptr<TwoxTempList> Lista;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QListWidget* lista(const QString& nazwa, const QStringList& pozycje);
    void klik(QListWidget* l, int wiersz);
    void zakladka();
    QString klucz_;
    bool pokazany_ = false;
    QWidget *strWykres_ = nullptr, *strRaport_ = nullptr, *strOba_ = nullptr;
};

void ZarejestrujOknoWykresow();
