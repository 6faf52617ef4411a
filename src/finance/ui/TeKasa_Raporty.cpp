/*
 * Lists the reports of one cash desk and, below them, the entries of the selected report, and lets
 * the user open, recompute, close, edit and print reports. The tab bar and the initialising of a
 * desk are shared with the cash window, and kasa_ again holds the desk on view. Control runs
 * downwards: PokazKasy fills the tabs and calls Refill, Refill fills the reports and calls
 * PokazWpisy, and that fills the entries. Commands act on the report given by Wybrany or on the
 * selected row, and those that change something end by refilling.
 */
#include "finance/ui/TeKasa_Raporty.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "finance/ui/TeKasa.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The positions are the column numbers used in raportyWiersz and in the colouring, which marks
// numer (1) and status (4). Column 0, lp, is not written by the row function.
const QStringList raportyNaglowki{QStringLiteral("lp"),     QStringLiteral("numer"),     QStringLiteral("nazwa"),
                                  QStringLiteral("otwarty"), QStringLiteral("status"),   QStringLiteral("BO"),
                                  QStringLiteral("KP"),     QStringLiteral("wpłaty"),    QStringLiteral("KW"),
                                  QStringLiteral("wypłaty"), QStringLiteral("saldo"),    QStringLiteral("BZ"),
                                  QStringLiteral("zamknięty")};
const QStringList raportyNaglowkiWpisow{QStringLiteral("lp"),      QStringLiteral("data"),    QStringLiteral("numer"),
                                        QStringLiteral("kontrahent"), QStringLiteral("tytułem"), QStringLiteral("wpłata"),
                                        QStringLiteral("wypłata"), QStringLiteral("waluta")};

void raportyWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* r = dynamic_cast<TRaportKasowy*>(obj);
    if (!r)
        return;
    g->PutText(row, 1, r->Numer());
    g->PutText(row, 2, r->Nazwa());
    g->PutDate(row, 3, r->DataOtwarcia());
    g->PutText(row, 4, r->Status());
    // opening and closing balances are states of one report: they add up to nothing across reports
    g->PutNumber(row, 5, r->StanPoczatkowy(), pfZlGr00);
    // The counts are turned into Currency to go through PutCurrency like the sums beside them.
    // Unlike the balances they can be added across reports: 3 KP in one and 5 in another make 8.
    g->PutCurrency(row, 6, Currency::fromInt(r->IloscKP()), pfInteger);
    g->PutCurrency(row, 7, r->SumaWplat(), pfZlGr);
    g->PutCurrency(row, 8, Currency::fromInt(r->IloscKW()), pfInteger);
    g->PutCurrency(row, 9, r->SumaWyplat(), pfZlGr);
    g->PutCurrency(row, 10, r->Saldo(), pfSaldoZlGr);
    g->PutNumber(row, 11, r->StanKoncowy(), pfZlGr00);
    g->PutDate(row, 12, r->DataZamkniecia());
}

void raportyWierszWpisu(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWpisKasowy*>(obj);
    if (!w)
        return;
    g->PutDate(row, 1, w->Data());
    g->PutText(row, 2, w->Numer());
    g->PutText(row, 3, SafeDaneText(w->Dane(), 1));
    g->PutText(row, 4, w->Tytulem());
    g->PutCurrency(row, 5, w->Wplaty(), pfZlGr);
    g->PutCurrency(row, 6, w->Wyplaty(), pfZlGr);
    g->PutText(row, 7, w->KodWaluty());
}

} // namespace

TeKasa_Raporty::TeKasa_Raporty(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKasa_Raporty"));
    setWindowTitle(QStringLiteral("Raporty kasowe"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Nowy raport kasowy"), b_Nowy, [this] { NowyRaportClick(); }, "bNowyRaport");
    cbArchiwalne = new TwoxCheckBox(this);
    cbArchiwalne->setObjectName(QStringLiteral("cbArchiwalne"));
    cbArchiwalne->SetCaption(QStringLiteral("kasy archiwalne"));
    cbArchiwalne->SetAutoSize(true);
    // Taken after SetAutoSize, so that the size fitted to the caption becomes the least the layout
    // may give the box.
    cbArchiwalne->setMinimumSize(cbArchiwalne->size());
    // A change of the box alters which desks have tabs, so the bar is built again and not only the
    // grids. If the desk on view drops out of the list, the first tab takes its place.
    cbArchiwalne->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { PokazKasy(); }); };
    pasek->addWidget(cbArchiwalne);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // The bar writes the chosen desk straight into kasa_. It has no tabs yet and pokazane_ is
    // still false, so Refill cannot touch the grids before they are made.
    tabKasy = UtworzPasekKas(this, kasa_, [this] { Refill(); });
    uklad->addWidget(tabKasy);
    sgRaporty = new TwoxGrid(this);
    sgRaporty->setObjectName(QStringLiteral("sgRaporty"));
    sgRaporty->SetColCount(int(raportyNaglowki.size()));
    sgRaporty->SetColumnHeaders(raportyNaglowki);
    sgRaporty->Loaded();
    uklad->addWidget(sgRaporty, 2);
    auto* pasekWpisow = new QHBoxLayout;
    PrzyciskPaska(pasekWpisow, this, QStringLiteral("Zamknij ten raport"), b_OK, [this] { ZamknijClick(); }, "bZamknij");
    pasekWpisow->addStretch(1);
    uklad->addLayout(pasekWpisow);
    sgWpisy = new TwoxGrid(this);
    sgWpisy->setObjectName(QStringLiteral("sgWpisy"));
    sgWpisy->SetColCount(int(raportyNaglowkiWpisow.size()));
    sgWpisy->SetColumnHeaders(raportyNaglowkiWpisow);
    sgWpisy->Loaded();
    uklad->addWidget(sgWpisy, 1);

    auto* pm = new QMenu(this);
    auto pozycja = [this, pm](const QString& napis, std::function<void()> akcja) {
        connect(pm->addAction(napis), &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Nowy raport"), [this] { NowyRaportClick(); });
    pozycja(QStringLiteral("Zmień"), [this] { ZmienClick(); });
    pozycja(QStringLiteral("Przelicz ten raport"), [this] { PrzeliczClick(); });
    pozycja(QStringLiteral("Zainicjuj kasę..."), [this] { ZainicjujKaseClick(); });
    pozycja(QStringLiteral("Drukuj raport kasowy"), [this] { DrukujRaportClick(); });
    sgRaporty->PopupMenu = pm;
    // Both grids share one menu, and its commands go by the row selected in sgRaporty. Opened over
    // the entries, "Zmień" therefore edits the report and not the entry under the pointer.
    sgWpisy->PopupMenu = pm;
    sgRaporty->OnClick = [this](QObject*) { RunHandler([this] { PokazWpisy(); }); };
    sgRaporty->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { ZmienClick(); }); };
    sgRaporty->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&,
                                        QFont& font) {
        auto* r = dynamic_cast<TRaportKasowy*>(obj);
        if (sel || !r)
            return;
        // Every report not yet closed is bold, but the green cells go only to the one the desk
        // names as its open report.
        font.setBold(!r->Zamkniety());
        // painting looks only: a desk without an open report gets one when an entry needs it
        if ((col == 1 || col == 4) && kasa_ && r == kasa_->OtwartyRaport())
            brush = QColor(0xB9, 0xD0, 0x5B);
    };
}

TeKasa_Raporty::~TeKasa_Raporty() = default;

void TeKasa_Raporty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // shown again (its tab chosen once more): a report made meanwhile by a cash entry is listed
    if (pokazane_) {
        RunHandler([this] { Refill(); });
        return;
    }
    // Has to be true before PokazKasy, whose Refill would otherwise return without filling
    // anything.
    pokazane_ = true;
    RunHandler([this] { PokazKasy(); });
}

void TeKasa_Raporty::PokazKasy()
{
    kasa_ = WypelnijPasekKas(tabKasy, cbArchiwalne->Checked(), kasa_);
    Refill();
}

void TeKasa_Raporty::Refill()
{
    if (!pokazane_ || !kasa_)
        return;
    auto nowa = std::make_unique<TwoxTempList>();
    const QList<TRaportKasowy*> raporty = kasa_->Raporty();
    // Walks the desk's list backwards, so reports held as 1, 2, 3 are shown as 3, 2, 1. The local
    // copy named raporty keeps both iterators on the same list.
    for (auto it = raporty.crbegin(); it != raporty.crend(); ++it)
        nowa->Add(*it);
    WypelnijTabeleKlasy(&TRaportKasowy::StaticClass(), sgRaporty, nowa.get(), 0, false, raportyWiersz, this);
    // The former list is released only now, after the grid has been filled from the new one.
    raporty_ = std::move(nowa);
    // Filling the grid can change the selected row, so the entries below are brought into line
    // with it.
    PokazWpisy();
}

// Without a selected row the desk's current report stands in, so closing, recomputing and printing
// then act on that one. The result is nullptr only when there is no desk or the desk gives no
// report.
TRaportKasowy* TeKasa_Raporty::Wybrany()
{
    if (auto* r = dynamic_cast<TRaportKasowy*>(sgRaporty->CurrentObject()))
        return r;
    return kasa_ ? kasa_->BiezacyRaport() : nullptr;
}

void TeKasa_Raporty::PokazWpisy()
{
    // Reads the selection directly and not through Wybrany: with no row selected the lower grid is
    // emptied and hidden, and no current report is asked for.
    auto* r = dynamic_cast<TRaportKasowy*>(sgRaporty->CurrentObject());
    auto nowa = std::make_unique<TwoxTempList>();
    if (r)
        r->ZbierzWpisy(*nowa, QString(), 0, 0);
    WypelnijTabeleKlasy(&TWpisKasowy::StaticClass(), sgWpisy, nowa.get(), 0, false, raportyWierszWpisu, this);
    // The count must be read before the move below, which leaves nowa null.
    sgWpisy->setVisible(nowa->Count() > 0);
    wpisy_ = std::move(nowa);
}

void TeKasa_Raporty::NowyRaportClick()
{
    if (kasa_)
        kasa_->NowyRaport();
    Refill();
}

void TeKasa_Raporty::PrzeliczClick()
{
    // Recomputing works on the report itself; the sums on the screen are copies in the grid's rows
    // and change only with the Refill after it.
    if (TRaportKasowy* r = Wybrany())
        r->PrzeliczRaport();
    Refill();
}

void TeKasa_Raporty::ZamknijClick()
{
    if (TRaportKasowy* r = Wybrany())
        r->Zamknij();
    Refill();
}

void TeKasa_Raporty::ZmienClick()
{
    // Takes the selected row alone, without falling back on the current report as Wybrany does.
    // The list is refilled whether or not the edit was accepted.
    EdytujWybrany(sgRaporty);
    Refill();
}

void TeKasa_Raporty::ZainicjujKaseClick()
{
    if (TKasaX1* k = ZainicjujKase()) {
        // Given to the bar through PokazKasy as the desk to select; after a cancelled choice
        // neither the desk nor the tabs change.
        kasa_ = k;
        PokazKasy();
    }
}

void TeKasa_Raporty::DrukujRaportClick()
{
    TRaportKasowy* r = Wybrany();
    if (!r)
        return;
    // the entries shown are those of the selected row: print the report chosen, whichever it is
    auto wpisy = std::make_unique<TwoxTempList>();
    // Passes no filter text and zero dates, just as PokazWpisy does, so the printed entries are
    // gathered in the same way as those on the screen.
    r->ZbierzWpisy(*wpisy, QString(), 0, 0);
    WypelnijTabeleKlasy(&TWpisKasowy::StaticClass(), sgWpisy, wpisy.get(), 0, false, raportyWierszWpisu, this);
    wpisy_ = std::move(wpisy);
    // Title and signatures belong to the grid and are set for the report just collected, so that
    // they match its entries when the table is printed.
    sgWpisy->SetNazwaTabeli(r->TytulWydruku());
    sgWpisy->SetTekstPodTabela(TRaportKasowy::PodpisyWydruku());
    DrukujTabele(sgWpisy, r->OpisWydruku(), 0);
}
