/*
 * Lists the lines of RR invoices in a grid, one row per line, and hands the same lines to a chart
 * on a second tab. Refill is the one path for data: it loads the invoices for the main bar's
 * period and filter, takes their lines and rebuilds both views. It does nothing until the first
 * showEvent, which also prepares the chart panel. Editing a row or adding an invoice ends in
 * another Refill, so the views are rebuilt from the store and not patched row by row.
 */
#include "sales/ui/TeSkup.h"

#include "core/woxDaneTeksty.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "printing/ui/PanelWykres.h"
#include "sales/woxModulyRR.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

TeSkup::TeSkup(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeSkup"));
    setWindowTitle(QStringLiteral("Skup"));
    resize(1200, 700);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bNowa = new TwoxClickableLabel(this);
    bNowa->setObjectName(QStringLiteral("bNowa"));
    bNowa->SetCaption(QStringLiteral("Nowa faktura RR"));
    bNowa->setMinimumWidth(bNowa->fontMetrics().horizontalAdvance(QStringLiteral("Nowa faktura RR")) + 12);
    pasek->addWidget(bNowa);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    pc = new TwoxPageControl(this);
    pc->setObjectName(QStringLiteral("pc"));
    sg = new TwoxGrid(pc);
    sg->setObjectName(QStringLiteral("sg"));
    // The headers stand in the order of the sk enum, from skLp = 0 to skDataUboju = 14. Refill
    // writes cells by those numbers, so a new column has to be put at the same place in both.
    const QStringList naglowki{QStringLiteral("lp"),     QStringLiteral("faktura"), QStringLiteral("data"),  QStringLiteral("rolnik"),
                               QStringLiteral("płody rolne"), QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("cena"),
                               QStringLiteral("wartość"), QStringLiteral("fundusz"), QStringLiteral("z potrąceniem"), QStringLiteral("CN"),
                               QStringLiteral("PKWiU"),  QStringLiteral("kolczyk"), QStringLiteral("data uboju")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == skLp ? 32 : i == skRolnik || i == skPlody ? 200 : 85);
    sg->Loaded();
    pc->addTab(sg, QStringLiteral("Raport ze skupu"));
    tsPodsumowanie = new QWidget(pc);
    tsPodsumowanie->setObjectName(QStringLiteral("tsPodsumowanie"));
    // A layout built with a parent widget installs itself there and belongs to it, so the pointer
    // need not be kept. The page stays empty until showEvent prepares the chart panel in it.
    new QVBoxLayout(tsPodsumowanie);
    pc->addTab(tsPodsumowanie, QStringLiteral("Podsumowanie"));
    uklad->addWidget(pc, 1);
    bNowa->OnClick = [this](T_woxLabel*) { RunHandler([this] { bNowaClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            sg->EditSelected();
            Refill();
        });
    };
}

// The grid is a child widget, destroyed only after this body has run. Filling it with an empty
// list first drops its rows while the window is still whole.
TeSkup::~TeSkup()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
}

void TeSkup::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Qt sends a show event each time the window is shown; the chart panel and the first load are
    // needed just once.
    if (pokazany_)
        return;
    // Must be set before the handler runs, because Refill returns at once while the flag is false.
    pokazany_ = true;
    // The first Refill runs with Wykres still null, so it fills the grid alone. Once Przygotuj has
    // been given Wykres, the second Refill can pass the lines to the chart.
    RunHandler([this] {
        Refill();
        TePanelWykres::Przygotuj(tsPodsumowanie, GlownaBelka, 16, Wykres, QStringLiteral("Skup"));
        Refill();
    });
}

void TeSkup::Refill()
{
    if (!pokazany_)
        return;
    TDateTime od = 0, do_ = 0;
    // Without the main bar both dates go on as 0, and without the filter box the filter text is
    // empty.
    if (GlownaBelka) {
        od = GlownaBelka->GetDataOd();
        do_ = GlownaBelka->GetDataDo();
    }
    // This list and pozycje both live to the end of the method, so they are in place while the
    // grid and the chart read the lines.
    TwoxTempList faktury;
    TFaktura::WczytajListe(TFakturaRR::StaticClass(), BazaFakturRR(), faktury, QString(), 0, 0, GlownyFiltr ? GlownyFiltr->text() : QString(),
                           od, do_);
    // Entries that are not TFakturaRR are dropped here, so PozycjeSkupu gets a list without nulls.
    QList<TFakturaRR*> rr;
    for (int i = 0; i < faktury.Count(); ++i)
        if (auto* f = dynamic_cast<TFakturaRR*>(faktury.GetItem(i)))
            rr << f;
    TwoxTempList pozycje;
    for (TTowar* t : PozycjeSkupu(rr))
        pozycje.DodajObiekt(t, false);
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, &pozycje, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            if (!t)
                                return;
                            // A line without an invoice leaves number, date and farmer blank but
                            // still shows its goods and amounts.
                            if (TFaktura* f = t->DokumentFaktura()) {
                                g->PutText(row, skFaktura, f->Numer());
                                g->PutDate(row, skData, f->DataWystawienia());
                                g->PutText(row, skRolnik, SafeDaneText(f->Nabywca(), 1));
                            }
                            g->PutText(row, skPlody, t->Nazwa());
                            g->PutCurrency(row, skIlosc, t->Ilosc(), pfCurrency);
                            g->PutText(row, skJm, t->jm());
                            g->PutCurrency(row, skCena, t->Cena(), pfKwotaBezWaluty);
                            g->PutCurrency(row, skWartosc, t->Wartosc(), pfKwotaBezWaluty);
                            g->PutCurrency(row, skFundusz, t->NaliczenieNaFundusz(), pfKwotaBezWaluty);
                            g->PutCurrency(row, skZPotraceniem, t->WartosczPotraceniem(), pfKwotaBezWaluty);
                            g->PutText(row, skCN, t->CN());
                            g->PutText(row, skPKWiU, t->PKWiU());
                            // Read by property name, so the compiler will not catch a change of
                            // that name.
                            g->PutText(row, skKolczyk, t->PropValue(QStringLiteral("Kolczyk")).toString());
                            g->PutDate(row, skDataUboju, t->DataUboju());
                        },
                        this);
    // Wykres is a QPointer: it is null before the panel is set and again after the panel is
    // destroyed, and the chart is then skipped.
    if (Wykres)
        Wykres->WczytajListe(pozycje, true);
}

// The grid has a row for each line, not for each invoice, so the new invoice's lines come in
// through Refill.
void TeSkup::bNowaClick()
{
    DodajIPokaz(sg, BazaFakturRR(), new TFakturaRR(), false);
    Refill();
}
