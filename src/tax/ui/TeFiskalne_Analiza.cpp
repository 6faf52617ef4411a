/*
 * Shows a fiscal analysis of sales for a period chosen on a filter bar. The dates may be set
 * before showing; the first showing hands them to the bar, and from then on the bar's change
 * drives the work: belkaChange reads the period back, drops the stored analysis, gets a new one
 * through GetAnaliza and fills the grid. The figures come from AnalizaFiskalnaHooks, which has to
 * be set beforehand for any rows to appear.
 */
#include "tax/ui/TeFiskalne_Analiza.h"

#include "core/woxDaty.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TAnalizaFiskalnaHooks AnalizaFiskalnaHooks;

TeFiskalne_Analiza::TeFiskalne_Analiza(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFiskalne_Analiza"));
    setWindowTitle(QStringLiteral("Analiza fiskalna sprzedaży"));
    auto* uklad = new QVBoxLayout(this);
    auto* panel = new QHBoxLayout();
    bDrukujWykaz = new TwoxClickableLabel(this);
    bDrukujWykaz->setObjectName(QStringLiteral("bDrukujWykaz"));
    bDrukujWykaz->SetCaption(QStringLiteral("Drukuj"));
    // The width follows the caption in the current font, with 40 pixels to spare.
    bDrukujWykaz->setMinimumSize(bDrukujWykaz->fontMetrics().horizontalAdvance(QStringLiteral("Drukuj")) + 40, 25);
    bDrukujWykaz->OnClick = [this](T_woxLabel*) { RunHandler([this] { bDrukujWykazClick(); }); };
    panel->addWidget(bDrukujWykaz);
    lbOkres = new QLabel(QStringLiteral("(Okres)"), this);
    lbOkres->setObjectName(QStringLiteral("lbOkres"));
    panel->addWidget(lbOkres, 1);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowInnaData(true);
    belka->Loaded();
    panel->addWidget(belka);
    uklad->addLayout(panel);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(windowTitle());
    uklad->addWidget(sg, 1);
    lbOpis = new QLabel(QStringLiteral("To jest analiza sprzedaży. Upewnij się, że dane zaksięgowane w module VAT pokrywają "
                                       "się z tymi wskazanymi wyżej."),
                        this);
    lbOpis->setObjectName(QStringLiteral("lbOpis"));
    lbOpis->setWordWrap(true);
    uklad->addWidget(lbOpis);
    resize(1207, 564);
}

void TeFiskalne_Analiza::SetDataOd(TDateTime data)
{
    // Before the first showing the date is only stored. Afterwards it goes to the bar, so that the
    // bar, the label and the grid stay on one period.
    od_ = data;
    if (pokazane_)
        belka->UstawOkres(od_, do_);
}

void TeFiskalne_Analiza::SetDataDo(TDateTime data)
{
    do_ = data;
    if (pokazane_)
        belka->UstawOkres(od_, do_);
}

const QList<TElementAnalizyFiskalnej>& TeFiskalne_Analiza::GetAnaliza()
{
    // The result is kept, an empty one too: maAnalize_ and not the list's size tells whether it
    // was built, so a period without sales is not analysed on each call.
    if (!maAnalize_)
        SetAnaliza(AnalizaFiskalnaHooks.Analiza ? AnalizaFiskalnaHooks.Analiza(od_, do_) : QList<TElementAnalizyFiskalnej>());
    return analiza_;
}

void TeFiskalne_Analiza::SetAnaliza(QList<TElementAnalizyFiskalnej> analiza)
{
    // A list given from outside is returned by GetAnaliza until the bar next changes, when
    // belkaChange drops it.
    analiza_ = std::move(analiza);
    maAnalize_ = true;
}

void TeFiskalne_Analiza::Pokaz(TDateTime od, TDateTime do_, QWidget* owner)
{
    TeFiskalne_Analiza okno(owner);
    // Both dates are set before exec, so the first analysis already gets the full period.
    okno.SetDataOd(od);
    okno.SetDataDo(do_);
    okno.exec();
}

void TeFiskalne_Analiza::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!pokazane_)
        FormShow();
}

void TeFiskalne_Analiza::FormShow()
{
    // From here on the date setters pass their values to the bar, and showEvent does not call this
    // method again.
    pokazane_ = true;
    // The whole period at once: its start alone is never analysed.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { belkaChange(); }); };
    // The first analysis depends on this call raising OnChange, so the handler has to be assigned
    // first.
    belka->UstawOkres(od_, do_);
}

void TeFiskalne_Analiza::belkaChange()
{
    od_ = belka->GetDataOd();
    do_ = belka->GetDataDo();
    lbOkres->setText(PeriodText(true, od_, do_));
    // Without this GetAnaliza would return the previous period's list.
    maAnalize_ = false;
    const QList<TElementAnalizyFiskalnej> elementy = GetAnaliza();
    // These 13 headings belong to columns 1 to 13, one more than their index here: "schemat" is 0
    // in the list and column 1 in the rows. RO, FP and JPK appear twice, first as ticks for the
    // scheme, then as document counts.
    const QStringList naglowki {QStringLiteral("schemat"), QStringLiteral("RO"),     QStringLiteral("FP"),
                                QStringLiteral("FP/RO"),   QStringLiteral("JPK"),    QStringLiteral("nazwa"),
                                QStringLiteral("ilość"),   QStringLiteral("RO"),     QStringLiteral("FP"),
                                QStringLiteral("JPK"),     QStringLiteral("do VAT"), QStringLiteral("do PIT"),
                                QStringLiteral("NK")};
    WypelnijTabeleTekstami(sg, int(elementy.size()), naglowki, true,
                           [elementy](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
                               if (i < 0 || i >= elementy.size())
                                   return;
                               const TElementAnalizyFiskalnej& e = elementy[i];
                               g->PutText(row, 1, e.Litera);
                               g->PutBool(row, 2, e.JestRO, pfCheck);
                               g->PutBool(row, 3, e.JestFP, pfCheck);
                               g->PutText(row, 4, QString());
                               g->PutBool(row, 5, e.JestJPK, pfCheck);
                               g->PutText(row, 6, e.Opis);
                               g->PutCurrency(row, 7, Currency::fromInt(e.Ilosc), pfInteger);
                               g->PutCurrency(row, 8, Currency::fromInt(e.Ile_RO), pfInteger);
                               g->PutCurrency(row, 9, Currency::fromInt(e.Ile_FP), pfInteger);
                               g->PutCurrency(row, 10, Currency::fromInt(e.Ile_JPK), pfInteger);
                               g->PutCurrency(row, 11, e.DoVAT, pfZlGr);
                               g->PutCurrency(row, 12, e.DoPIT, pfZlGr);
                               g->PutCurrency(row, 13, e.DoNK, pfZlGr);
                           });
}

// The period label goes with the printout, so the paper shows the same period as the grid.
int TeFiskalne_Analiza::bDrukujWykazClick() { return DrukujTabele(sg, lbOkres->text(), 1); }

// The name must match the one callers use to open the window.
void ZarejestrujAnalizeFiskalna() { ZarejestrujOkno(QStringLiteral("TeFiskalne_Analiza"), FormClassOf<TeFiskalne_Analiza>()); }
