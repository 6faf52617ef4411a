#pragma once
// "Analiza fiskalna sprzedaży": how a period's sales documents split by fiscal scheme (whether
// a scheme needs a fiscal receipt, an invoice or a JPK entry, how many documents, and what goes
// to VAT, to the income tax book and to neither), for comparing with the VAT register. Every
// change of the bar's period builds the analysis anew. Callers set the period and show it
// modally; the window is registered by name, so areas below it open it as "TeFiskalne_Analiza"
// with the properties DataOd and DataDo.
#include "ui/woxForm.h"

#include "core/woxTypes.h"

#include <QList>
#include <functional>

class QLabel;
class TwoxClickableLabel;
class TwoxGrid;
class TWoxBelkaFiltrujaca;

// One fiscal scheme of the analysis.
struct TElementAnalizyFiskalnej {
    QString Litera, Opis;
    bool JestRO = false, JestFP = false, JestJPK = false;
    int Ilosc = 0, Ile_RO = 0, Ile_FP = 0, Ile_JPK = 0;
    Currency DoVAT, DoPIT, DoNK;
};

// The analysis of the sales area (TAnalizaFiskalna), filled at start; empty: no rows.
struct TAnalizaFiskalnaHooks {
    std::function<QList<TElementAnalizyFiskalnej>(TDateTime od, TDateTime do_)> Analiza;
};
extern TAnalizaFiskalnaHooks AnalizaFiskalnaHooks;

class TeFiskalne_Analiza : public TwoxForm {
    Q_OBJECT
    Q_PROPERTY(double DataOd READ DataOd WRITE SetDataOd)
    Q_PROPERTY(double DataDo READ DataDo WRITE SetDataDo)
public:
    explicit TeFiskalne_Analiza(QWidget* owner = nullptr);

    TDateTime DataOd() const { return od_; }
    TDateTime DataDo() const { return do_; }
    void SetDataOd(TDateTime data);
    void SetDataDo(TDateTime data);
    // The shown analysis; built for the stored period when there is none.
    const QList<TElementAnalizyFiskalnej>& GetAnaliza();
    void SetAnaliza(QList<TElementAnalizyFiskalnej> analiza);
    // Shows the window modally for the period (the VAT month window and the sales lists).
    static void Pokaz(TDateTime od, TDateTime do_, QWidget* owner = nullptr);

    void FormShow();
    // The bar's change: the period text, a new analysis, the grid.
    void belkaChange();
    int bDrukujWykazClick();

    QLabel* lbOpis = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel* bDrukujWykaz = nullptr;
    QLabel* lbOkres = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;

private:
    void showEvent(QShowEvent* event) override;
    TDateTime od_ = 0, do_ = 0;
    QList<TElementAnalizyFiskalnej> analiza_;
    bool maAnalize_ = false;
    bool pokazane_ = false;
};

// Registers the window by name (program start).
void ZarejestrujAnalizeFiskalna();
