/*
 * Lists RR invoices by the state of their promotion-fund charges on one page and the booked
 * charges on another. Refidd is the centre: it takes the period from the main bar and the state
 * from the inner tab bar, then refills both grids, whichever page is in front. It runs at the
 * first show, on a change of either tab control and after the actions that settle or charge the
 * current invoice. Before the first show it returns without reading anything.
 */
#include "sales/ui/TeFunduszePromocji.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "sales/woxModulyRR.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

TwoxGrid* tabelaFunduszy(QWidget* parent, const char* nazwa, const QStringList& naglowki)
{
    return TwoxGrid::Utworz(parent, QString::fromLatin1(nazwa), naglowki, 95);
}


// The RR invoice of the current row; anything else ends the action silently.
TFakturaRR* fakturaFunduszy(TwoxGrid* sg)
{
    // The cast gives null for an empty selection and for an object of another class alike, so both
    // end in the message. The throw leaves the calling action before its own Refidd.
    auto* f = dynamic_cast<TFakturaRR*>(sg->CurrentObject());
    if (!f) {
        // an empty choice is told, not passed over in silence
        MsgInfo(QStringLiteral("Najpierw wybierz fakturę RR na liście."));
        throw EAbort();
    }
    return f;
}

} // namespace

// Puts the invoice page together from a tab bar and a grid, adds the charges grid as the second
// page, and connects the signals once the tabs exist, so that adding them does not start reloads.
TeFunduszePromocji::TeFunduszePromocji(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFunduszePromocji"));
    setWindowTitle(QStringLiteral("Fundusze Promocji"));
    resize(1200, 700);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bRozliczenieZaplaty = LinkEdytora(this, QStringLiteral("Rozlicz fakturę"), "bRozliczenieZaplaty");
    bNaliczFundusze = LinkEdytora(this, QStringLiteral("Nalicz fundusze promocji"), "bNaliczFundusze");
    pasek->addWidget(bRozliczenieZaplaty);
    pasek->addWidget(bNaliczFundusze);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    pc = new TwoxPageControl(this);
    pc->setObjectName(QStringLiteral("pc"));
    auto* strona = new QWidget(pc);
    auto* s = new QVBoxLayout(strona);
    tc = new QTabBar(strona);
    tc->setObjectName(QStringLiteral("tc"));
    // Refidd casts the index of the current tab straight to TZakladkaFunduszy, so these captions
    // must follow the order of that enum. They are decoded as UTF-8 because of the Polish letters.
    for (const char* n : {"faktury RR z naliczeniem", "do naliczenia", "bez naliczenia", "z funduszem należnym"})
        tc->addTab(QString::fromUtf8(n));
    s->addWidget(tc);
    // From column 5 on, the headings are the ten funds in the order of their numbers, because
    // Refidd writes fund n into column 4 + n: fund 1 goes under "mleka" in column 5, fund 10 under
    // "r. oleistych" in column 14. Reordering the headings alone would put amounts under the wrong
    // fund.
    sg = tabelaFunduszy(strona, "sg",
                        {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("faktura"), QStringLiteral("należne"),
                         QStringLiteral("naliczone"), QStringLiteral("mleka"), QStringLiteral("m. wieprzowego"), QStringLiteral("m. wołowego"),
                         QStringLiteral("m. końskiego"), QStringLiteral("m. owczego"), QStringLiteral("ziarna zbóz"),
                         QStringLiteral("owoców i warzyw"), QStringLiteral("m. drobiowego"), QStringLiteral("ryb"),
                         QStringLiteral("r. oleistych")});
    s->addWidget(sg, 1);
    pc->addTab(strona, QStringLiteral("Faktury RR"));
    sgNaliczenia = tabelaFunduszy(pc, "sgNaliczenia",
                                  {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("fundusz"), QStringLiteral("naliczenie"),
                                   QStringLiteral("faktura RR")});
    sgNaliczenia->SetColWidth(2, 220);
    pc->addTab(sgNaliczenia, QStringLiteral("Naliczenia"));
    uklad->addWidget(pc, 1);

    auto* pm = new QMenu(this);
    // Adds the action to the menu and to the form, so that its shortcut also works with the menu
    // closed. An empty key sequence leaves the entry without a shortcut.
    auto pozycja = [&](const QString& napis, QKeySequence klawisz, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        if (!klawisz.isEmpty())
            a->setShortcut(klawisz);
        addAction(a);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Rozlicz fakturę"), QKeySequence(), [this] { bRozliczenieZaplatyClick(); });
    pozycja(QStringLiteral("Nalicz fundusze"), QKeySequence(), [this] { bNaliczFunduszeClick(); });
    pozycja(QStringLiteral("Drukuj wykaz naliczeń..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { miDrukujWykazClick(); });
    sg->SetMenu(pm);
    bRozliczenieZaplaty->OnClick = [this](T_woxLabel*) { RunHandler([this] { bRozliczenieZaplatyClick(); }); };
    bNaliczFundusze->OnClick = [this](T_woxLabel*) { RunHandler([this] { bNaliczFunduszeClick(); }); };
    connect(tc, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refidd(); }); });
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { Refidd(); }); });
    for (TwoxGrid* g : {sg, sgNaliczenia})
        g->OnDblClick = [this](TwoxGrid*) {
            RunHandler([this] {
                sg->EditSelected();
                Refidd();
            });
        };
}

// Empties both grids while the form still exists; its child widgets are deleted afterwards by the
// QWidget destructor.
TeFunduszePromocji::~TeFunduszePromocji()
{
    TwoxObjectList pusta;
    for (TwoxGrid* g : {sg, sgNaliczenia})
        WypelnijTabele(g, &pusta, 0, false, nullptr, this);
}

// Only the first show loads the data. The flag goes up before the call because Refidd checks it.
void TeFunduszePromocji::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!pokazany_) {
        pokazany_ = true;
        RunHandler([this] { Refidd(); });
    }
}

void TeFunduszePromocji::Refidd()
{
    // Keeps calls that come before the first show, for instance by name through the meta-object,
    // from loading anything.
    if (!pokazany_)
        return;
    TDateTime od = 0, do_ = 0;
    if (GlownaBelka) {
        od = GlownaBelka->GetDataOd();
        do_ = GlownaBelka->GetDataDo();
    }
    TwoxTempList lista;
    // A tab bar without a current tab reports -1; qMax turns that into 0, so the cast gets the
    // first state instead of a negative value.
    for (TFakturaRR* f : FakturyRRFunduszy(od, do_, TZakladkaFunduszy(qMax(0, tc->currentIndex()))))
        lista.DodajObiekt(f, false);
    WypelnijTabeleKlasy(&TFakturaRR::StaticClass(), sg, &lista, 1, true,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* f = dynamic_cast<TFakturaRR*>(obj);
                            if (!f)
                                return;
                            g->PutDate(row, 1, f->DataWystawienia());
                            g->PutText(row, 2, f->Numer());
                            g->PutCurrency(row, 3, f->SumaNaliczenNaFundusze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 4, f->SumaWplatNaFundusze(), pfKwotaBezWaluty);
                            // The upper limit must agree with the number of fund columns created
                            // in the constructor: 4 + 10 = 14 is the last column of the grid. An
                            // eleventh fund needs a heading there as well as a higher limit here.
                            for (int fundusz = 1; fundusz <= 10; ++fundusz)
                                g->PutCurrency(row, 4 + fundusz, f->WplatyNaFundusz(fundusz), pfKwotaBezWaluty);
                        },
                        this);
    TwoxTempList naliczenia;
    // The call passes neither the period nor the tab, unlike the one for the invoices above, so
    // the selection made there is not applied to this list.
    for (TWplata* w : NaliczeniaFunduszy())
        naliczenia.DodajObiekt(w, false);
    WypelnijTabeleKlasy(&TWplata::StaticClass(), sgNaliczenia, &naliczenia, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* w = dynamic_cast<TWplata*>(obj);
                            if (!w)
                                return;
                            g->PutDate(row, 1, w->Data());
                            g->PutText(row, 2, w->NazwaFunduszu());
                            g->PutCurrency(row, 3, w->Kwota(), pfKwotaBezWaluty);
                            // A charge may have no invoice behind it. It still gets its row, with
                            // "- brak!" in place of the number, so that its amount stays visible.
                            TFaktura* d = w->Dokument();
                            g->PutText(row, 4, d ? d->Numer() : QStringLiteral("- brak!"));
                        },
                        this);
}

// Opens the payments of the current invoice. The reload follows because the booked sums may
// change, and with them the tab on which the invoice belongs.
void TeFunduszePromocji::bRozliczenieZaplatyClick()
{
    fakturaFunduszy(sg)->EdytujWplaty();
    Refidd();
}

// After charging, an invoice may leave the tab being viewed, for example "do naliczenia"; the
// reload shows that at once.
void TeFunduszePromocji::bNaliczFunduszeClick()
{
    fakturaFunduszy(sg)->NaliczFundusze();
    Refidd();
}

void TeFunduszePromocji::miDrukujWykazClick()
{
    // The title is joined from the report name, the caption of the current tab and the period, so
    // a printout tells which selection it holds. Without the main bar the period reads "wszystko".
    sg->DrukujTabele(JoinScalarValues({QStringLiteral("Wykaz naliczeń na fundusze promocji produktów rolno-spożywczych"),
                                       tc->tabText(tc->currentIndex()), QStringLiteral(" · "),
                                       GlownaBelka ? GlownaBelka->GetOkresTekst() : QStringLiteral("wszystko")}),
                     1);
}
