#pragma once
// "Zyski i straty": the sales lines of the main filter's period grouped by document, goods,
// group and subgroup with their sales, purchase value, markup and profit, and a chart of the
// purchase figure against the markup or profit of each line.
#include "ui/woxForm.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

class QLabel;
class QSplitter;
class TFaktura;
class TPaletaObject;
class TSChart;
class TSChartPaleta;
class TTowar;
class TWierszZysku;
class TwoxCheckBox;
class TwoxClickableLabel;
class TwoxGrid;

class TeZyskiStraty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZyskiStraty(QWidget* owner = nullptr);
    ~TeZyskiStraty() override;

    Q_INVOKABLE void Oblicz();
    void UstawRodzajWykresu();
    const QList<TWierszZysku*>& Wiersze() const { return wiersze_; }

    TwoxGrid* sgZ = nullptr;
    TwoxCheckBox* cbChronologicznie = nullptr;
    TwoxCheckBox* cbTylkoGUID = nullptr;
    TwoxCheckBox* cbGrupa = nullptr;
    TwoxCheckBox* cbTowar = nullptr;
    TwoxCheckBox* cbWykres = nullptr;
    TwoxCheckBox* cbDokument = nullptr;
    TwoxCheckBox* cbPodgrupa = nullptr;
    QLabel* lbCzas = nullptr;
    // What the figures miss and why; hidden while they are complete.
    QLabel* lbBraki = nullptr;
    QStringList Braki() const { return braki_; }
    QSplitter* splitter = nullptr;
    QWidget* panelWykresu = nullptr;
    TSChart* ch = nullptr;
    // "kolory wykresu": drops down the chart's palette menu
    TwoxClickableLabel* lbKolory = nullptr;
    TPaletaObject* Paleta() const { return paleta_.get(); }
    TwoxCheckBox* cbSlupkowy = nullptr;
    TwoxCheckBox* cbPoziomo = nullptr;
    TwoxCheckBox* cbCenyJednostkowe = nullptr;
    TwoxCheckBox* cbStos = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zapiszUstawienia();
    void zwolnijWiersze();
    bool pokazane_ = false;
    bool czytam_ = false;
    QList<TTowar*> pozycje_;
    QHash<TTowar*, TFaktura*> dokumenty_;
    QList<TWierszZysku*> wiersze_;
    QStringList braki_;
    std::unique_ptr<TSChartPaleta> paletaWykresu_;
    std::unique_ptr<TPaletaObject> paleta_;
};
