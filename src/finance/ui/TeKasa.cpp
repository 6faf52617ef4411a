/*
 * Shows the entries of one cash desk in a grid, colours receipts and payments, charts them on a
 * second page and starts new, cloned or edited entries. The state shared by all of this is kasa_,
 * the desk on view: choosing a tab changes it, and Refill collects its entries anew under the main
 * window's period and filter. Refill does nothing until the first show has set pokazane_;
 * PokazKasy then builds the tabs and fills the grid. Commands that change entries end in Refill.
 * The free functions for the tab bar and for initialising a desk serve the window of reports too.
 */
#include "finance/ui/TeKasa.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "finance/woxKasa.h"
#include "finance/woxKasyX1.h"
#include "printing/ui/PanelWykres.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPickDlg.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// The order of these headings fixes the column numbers used in kasaWiersz and in the colouring of
// the grid: kwota is 4, wpłata 6, wypłata 7. A column put in or moved here has to be moved there
// as well. Column 0, lp, is not written by kasaWiersz.
const QStringList kasaNaglowki{QStringLiteral("lp"),      QStringLiteral("data"),    QStringLiteral("numer"),
                               QStringLiteral("treść"),   QStringLiteral("kwota"),   QStringLiteral("waluta"),
                               QStringLiteral("wpłata"),  QStringLiteral("wypłata"), QStringLiteral("konta"),
                               QStringLiteral("raport"),  QStringLiteral("faktura")};

TPutFormat kasaFormat(const TWpisKasowy& w) { return w.Zloty() ? pfZlGr : pfCurrency; }

void kasaWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWpisKasowy*>(obj);
    if (!w)
        return;
    g->PutDate(row, 1, w->Data());
    g->PutText(row, 2, w->Numer());
    g->PutText(row, 3, JoinValues(QStringLiteral(" · "), {w->Tytulem(), SafeDaneText(w->Dane(), 1)}));
    // a payment out is written with its minus, so the column's sum is what the desk gained
    g->PutCurrency(row, 4, w->Is<TKW>() ? -w->Kwota() : w->Kwota(), kasaFormat(*w));
    g->PutText(row, 5, w->KodWaluty());
    // receipts and payments are counted in złoty whatever the entry's currency
    g->PutCurrency(row, 6, w->Wplaty(), pfZlGr);
    g->PutCurrency(row, 7, w->Wyplaty(), pfZlGr);
    g->PutText(row, 8, JoinValues(QStringLiteral(" · "), {w->KontoWn(), w->KontoMa()}));
    g->PutText(row, 9, w->OpisRaportu());
    g->PutText(row, 10, w->OpisFaktury());
}

} // namespace

// Each desk travels in the list as the object beside its name, so the picker gives back the desk
// itself and no lookup by name is needed. The callers take nullptr as "nothing was initialised"
// and keep the desk they had.
TKasaX1* ZainicjujKase()
{
    TWoxStrings puste;
    for (const TPozycjaListyKas& p : ListaKas(kasyTylkoPuste))
        puste.AddObject(p.Nazwa, p.Kasa);
    auto* kasa = dynamic_cast<TKasaX1*>(
        WybierzObiekt(&puste, QStringLiteral("Wybierz kasę"), QStringLiteral("Wybierz kasę, którą mam zainicjować?"), nullptr));
    if (!kasa)
        return nullptr;
    // Asked of the chosen desk once more before anything is added: a desk that already has entries
    // is refused with a message and stays unchanged.
    if (!kasa->JestPusta()) {
        Komunikat({QStringLiteral("Tej kasy nie można zainicjować."), kasa->GetNazwaWyswietlana(),
                   QStringLiteral("Są już wpisy w tej kasie.")});
        return nullptr;
    }
    kasa->AddItem(new TRaportKasowy());
    return kasa;
}

// The lambda holds kasa by reference, so the variable must live as long as the connection, which
// ends with okno; both windows pass their own member kasa_. The desk is set before odswiez runs,
// because Refill reads it from there.
QTabBar* UtworzPasekKas(QWidget* okno, TKasaX1*& kasa, std::function<void()> odswiez)
{
    auto* tabKasy = new QTabBar(okno);
    tabKasy->setObjectName(QStringLiteral("tabKasy"));
    QObject::connect(tabKasy, &QTabBar::currentChanged, okno, [tabKasy, &kasa, odswiez = std::move(odswiez)](int i) {
        // Qt reports index -1 when the last tab is gone; there is no desk to take then, and kasa
        // keeps its value.
        if (i < 0)
            return;
        // The tab stores a void* made from a TKasaX1*, so it must be cast back to exactly that
        // type; going through a base class could give a wrong address.
        kasa = static_cast<TKasaX1*>(tabKasy->tabData(i).value<void*>());
        RunHandler(odswiez);
    });
    return tabKasy;
}

TKasaX1* WypelnijPasekKas(QTabBar* tabKasy, bool archiwalne, TKasaX1* kasa)
{
    // Removing and adding tabs moves the current index, and each move would change the desk and
    // refill the window halfway through. With the signals held back the caller gets the desk as
    // the result and refills once itself.
    const QSignalBlocker blok(tabKasy);
    while (tabKasy->count() > 0)
        tabKasy->removeTab(0);
    int wybrana = 0;
    for (const TPozycjaListyKas& p : ListaKasArch(archiwalne)) {
        const int i = tabKasy->addTab(p.Nazwa);
        tabKasy->setTabData(i, QVariant::fromValue(static_cast<void*>(p.Kasa)));
        // A desk missing from the list leaves wybrana at 0, the first tab. With tabs for desks 1,
        // 3 and 5, asking for desk 3 selects index 1, and asking for desk 4 selects index 0.
        if (p.Kasa == (kasa ? kasa : Kasa(1)))
            wybrana = i;
    }
    tabKasy->setCurrentIndex(wybrana);
    // With no tabs at all tabData gives an empty QVariant and so nullptr, which Refill takes as
    // nothing to show.
    return static_cast<TKasaX1*>(tabKasy->tabData(wybrana).value<void*>());
}

TeKasa::TeKasa(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKasa"));
    setWindowTitle(QStringLiteral("Kasa"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Wpłata KP"), b_Money, [this] { NowyWpis(false); }, "bKP");
    PrzyciskPaska(pasek, this, QStringLiteral("Wypłata KW"), b_Wallet, [this] { NowyWpis(true); }, "bKW");
    auto* bKlon = PrzyciskPaska(pasek, this, QStringLiteral("Sklonuj"), b_Sklonuj, [this] { bSklonujClick(); }, "bSklonuj");
    bKlon->setToolTip(QStringLiteral("Duplikuj"));
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    tabKasy = UtworzPasekKas(this, kasa_, [this] { Refill(); });
    uklad->addWidget(tabKasy);
    pc = new QTabWidget(this);
    uklad->addWidget(pc, 1);
    sg = new TwoxGrid(pc);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(int(kasaNaglowki.size()));
    sg->SetColumnHeaders(kasaNaglowki);
    sg->Loaded();
    pc->addTab(sg, QStringLiteral("Wpisy"));
    pPodsumowanie = new QWidget(pc);
    pPodsumowanie->setObjectName(QStringLiteral("pPodsumowanie"));
    pc->addTab(pPodsumowanie, QStringLiteral("Podsumowanie"));

    pm = new QMenu(this);
    auto pozycja = [this](QMenu* m, const QString& napis, std::function<void()> akcja) {
        QAction* a = m->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pozycja(pm, QStringLiteral("Nowe KP..."), [this] { NowyWpis(false); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    pozycja(pm, QStringLiteral("Nowe KW..."), [this] { NowyWpis(true); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    pozycja(pm, QStringLiteral("Zmień"), [this] { ZmienClick(); })->setShortcut(QKeySequence(Qt::Key_Return));
    pozycja(pm, QStringLiteral("Sklonuj"), [this] { bSklonujClick(); });
    pozycja(pm, QStringLiteral("Drukuj..."), [this] { DrukujClick(); });
    QMenu* zaawansowane = pm->addMenu(QStringLiteral("Zaawansowane"));
    pozycja(zaawansowane, QStringLiteral("Zainicjuj kasę..."), [this] { ZainicjujKaseClick(); });
    // linking is done in the entry's own window; this item has no action of its own
    aPowiazZRaportem = zaawansowane->addAction(QStringLiteral("Powiąż wpis z raportem kasowym..."));
    aPowiazZRaportem->setEnabled(false);
    pozycja(pm, QStringLiteral("Drukuj wykaz"), [this] { DrukujWykazClick(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { ZmienClick(); }); };
    // A selected row keeps the grid's own colours. An entry with receipts of 100.00 gets a green
    // background and bold dark green figures in columns 6 and 7; one with payments only stays
    // white, with those figures in dark red.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&,
                             QFont& font) {
        auto* w = dynamic_cast<TWpisKasowy*>(obj);
        if (sel || !w)
            return;
        brush = w->Wplaty() > Currency() ? QColor(0xD4, 0xE9, 0xD8) : QColor(Qt::white);
        if (col == 6 || col == 7) {
            font.setBold(true);
            if (!w->Wplaty().isZero())
                pismo = QColor(Qt::darkGreen);
            else if (!w->Wyplaty().isZero())
                pismo = QColor(0x80, 0, 0);
        }
        // Comes last because it overrides the row's background: the number cell is white when the
        // entry's parent list is a desk itself, and light blue otherwise.
        if (col == 0)
            brush = dynamic_cast<TKasaX1*>(w->ParentList()) ? QColor(Qt::white) : QColor(0xC5, 0xE6, 0xFE);
    };
    // Connected after both pages are in, since QTabWidget announces the first page it receives as
    // a change.
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

TeKasa::~TeKasa() = default;

void TeKasa::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    // Set before PokazKasy, because Refill returns at once while it is false; the other way round
    // the first show would leave the grid empty.
    pokazane_ = true;
    RunHandler([this] { PokazKasy(); });
}

void TeKasa::PokazKasy()
{
    kasa_ = WypelnijPasekKas(tabKasy, true, kasa_);
    Refill();
}

void TeKasa::Refill()
{
    if (!pokazane_ || !kasa_)
        return;
    TDateTime od = 0, doDnia = 0;
    OkresGlownegoOkna(od, doDnia);
    QString filtr;
    if (TeMain_WOX* glowne = GlowneOkno(); glowne && glowne->eFiltr)
        filtr = glowne->eFiltr->text();
    auto nowa = std::make_unique<TwoxTempList>();
    kasa_->ZbierzWpisy(*nowa, nullptr, filtr, od, doDnia);
    WypelnijTabeleKlasy(&TWpisKasowy::StaticClass(), sg, nowa.get(), 0, false, kasaWiersz, this);
    lista_ = std::move(nowa);
    // Index 1 is the page Podsumowanie. This has to follow the move above: the chart reads
    // *lista_, and nowa is already empty. The panel is tested after Przygotuj, and a null or
    // hidden one is not loaded.
    if (pc->currentIndex() == 1) {
        TWoxBelkaFiltrujaca* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
        TePanelWykres::Przygotuj(pPodsumowanie, belka, 15, panel_, QStringLiteral("Kasa"));
        if (panel_ && !panel_->isHidden())
            panel_->WczytajListe(*lista_, true);
    }
}

void TeKasa::NowyWpis(bool kw)
{
    if (!kasa_)
        return;
    TRaportKasowy* raport = kasa_->BiezacyRaport();
    TWpisKasowy* w = TWpisKasowy::CreateWRaporcie(kw ? TKW::StaticClass() : TKP::StaticClass(), 0, raport, kasa_, nullptr);
    DodajIPokaz(sg, kasa_, w, false);
    Refill();
}

void TeKasa::bSklonujClick()
{
    // Tested before RequireObject, so that a missing selection gets this message. An entry that is
    // neither KP nor KW is passed over silently further down.
    if (!sg->CurrentObject()) {
        MsgInfo(QStringLiteral("Zaznacz w tabeli wpis kasowy, który mam sklonować."));
        return;
    }
    auto* w = dynamic_cast<TWpisKasowy*>(sg->RequireObject(&TWpisKasowy::StaticClass()));
    if (!w || !(w->Is<TKP>() || w->Is<TKW>()))
        return;
    DodajIPokaz(sg, kasa_, TWpisKasowy::CreateKlon(0, *w, nullptr), false);
    Refill();
}

void TeKasa::ZmienClick()
{
    // Refill follows whatever the outcome of the edit; the entries are collected again, so a
    // changed one is also measured again against the period and the filter.
    EdytujWybrany(sg);
    Refill();
}

void TeKasa::DrukujClick() { sg->PrintSelected(); }

void TeKasa::DrukujWykazClick()
{
    if (kasa_)
        sg->SetNazwaTabeli(kasa_->GetNazwaWyswietlana());
    TWoxBelkaFiltrujaca* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
    DrukujTabele(sg, belka ? belka->GetOkresTekst() : QString(), 1);
}

void TeKasa::ZainicjujKaseClick()
{
    if (TKasaX1* k = ZainicjujKase()) {
        // Set before PokazKasy, which passes kasa_ on as the desk whose tab is to be selected.
        kasa_ = k;
        PokazKasy();
    }
}
