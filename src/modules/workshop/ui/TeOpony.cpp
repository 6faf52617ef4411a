/*
 * Lists tyre storage orders on three tabs and starts their editing, cloning, deletion and
 * printing. Refill is the centre: it passes the orders through the text filter, the date range and
 * the tab test, collects them in lista_ and hands that list to the grid. It runs on each show, on
 * a tab change and after the actions that add, edit or delete orders, but not before the first
 * show. The row colour is worked out apart from this, when the grid asks for it, by
 * KolorZleceniaOpon.
 */
#include "modules/workshop/ui/TeOpony.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxKwoty.h"
#include "modules/workshop/woxDef_Opony.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QColor>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

// The numbers are the tab positions set in the TeOpony constructor. An order already issued fails
// tab 0, depends on DoWydania() for tab 1 and passes tab 2. Any other index, such as the -1 a tab
// bar without tabs reports, also takes everything.
bool ZlecenieOponNaZakladce(const TZlecenieOpon& z, int zakladka)
{
    switch (zakladka) {
    case 0:
        return !z.Wydano();
    case 1:
        return z.DoWydania();
    default:
        return true;
    }
}

// Issued orders get no colour of their own. The others are compared by whole days, as the fraction
// of a TDateTime is the time of day. With dzis 45000.75, a Termin of 45000.25 floors to the same
// 45000 and already gets the second, beige colour; a Termin of 45001 still gets the green one. A
// Termin of 0 counts as past.
TColor KolorZleceniaOpon(const TZlecenieOpon& z, TDateTime dzis)
{
    if (z.Wydano())
        return clNone;
    return std::floor(dzis) < std::floor(z.Termin()) ? RGBToColor(0xD4, 0xE9, 0xD8) : RGBToColor(0xEA, 0xE6, 0xD3);
}

TeOpony::TeOpony(QWidget* owner) : TwoxForm(owner), lista_(new TwoxTempList())
{
    setWindowTitle(QStringLiteral("Opony"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    // The order of these tabs is the numbering that ZlecenieOponNaZakladce switches on, so the two
    // must change together.
    for (const char* t : {"w przechowaniu", "do wydania", "wszystko"})
        ts->addTab(QString::fromUtf8(t));
    gora->addWidget(ts);
    bNowa = LinkEdytora(this, QStringLiteral("Nowe zlecenie przechowania"), "bNowa");
    bEtykiety = LinkEdytora(this, QStringLiteral("Drukuj etykiety"), "bEtykiety");
    bDuplikuj = LinkEdytora(this, QStringLiteral("Sklonuj"), "bDuplikuj");
    bDuplikuj->setToolTip(QStringLiteral("Duplikuj"));
    for (TwoxClickableLabel* l : {bNowa, bEtykiety, bDuplikuj})
        gora->addWidget(l);
    gora->addStretch(1);
    uklad->addLayout(gora);
    bNowa->OnClick = [this](T_woxLabel*) { RunHandler([this] { bNowaClick(); }); };
    bEtykiety->OnClick = [this](T_woxLabel*) { RunHandler([this] { bEtykietyClick(); }); };
    bDuplikuj->OnClick = [this](T_woxLabel*) { RunHandler([this] { bDuplikujClick(); }); };

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Opony"));
    // Refill addresses the columns by these positions, from 1 "zlecenie" to 13 "lokalizacja"; its
    // callback leaves 0 "lp" alone. The width array below needs an entry for each of the 14
    // headings.
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("zlecenie"), QStringLiteral("data"),
                               QStringLiteral("nr rej."), QStringLiteral("ilość"), QStringLiteral("opony"),
                               QStringLiteral("rozmiary"), QStringLiteral("cechy"), QStringLiteral("termin"),
                               QStringLiteral("za przechow."), QStringLiteral("wydano"), QStringLiteral("za wymianę"),
                               QStringLiteral("klient"), QStringLiteral("lokalizacja")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    const int szer[] = {32, 90, 76, 80, 40, 160, 90, 90, 76, 80, 76, 80, 200, 100};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->SetFixedFooters(1);
    sg->SetColorBands(true);
    sg->Loaded();
    // Called while the grid draws, so the date is taken afresh and the colours follow a change of
    // day without a refill. Selected cells return early and keep the colour the grid gave them.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* z = dynamic_cast<TZlecenieOpon*>(obj);
        if (sel || !z)
            return;
        const TColor k = KolorZleceniaOpon(*z, Date());
        // With clNone the background passed in stays as it is, which lets the colour bands show on
        // issued orders.
        if (k != clNone)
            tlo = ToQColor(k);
    };
    uklad->addWidget(sg, 1);

    pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, const QString& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    pozycja(QStringLiteral("&Dodaj zlecenie"), QStringLiteral("Ctrl+N"), [this] { bNowaClick(); });
    pozycja(QStringLiteral("&Zmień"), QStringLiteral("Alt+Return"), [this] { bEdytujClick(); });
    pozycja(QStringLiteral("&Usuń"), QStringLiteral("Ctrl+Del"), [this] { bUsunClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Sklonuj!"), QString(), [this] { bDuplikujClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("&Drukuj kwit"), QStringLiteral("Ctrl+P"), [this] { bKwitClick(); });
    pozycja(QStringLiteral("Drukuj etykiety"), QStringLiteral("Ctrl+E"), [this] { bEtykietyClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj wykaz"), QString(), [this] { bWykazClick(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
    // Connected after the tabs were added, so the change of index caused by the first addTab does
    // not reach Refill.
    connect(ts, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

// lista_ has no Qt parent to free it, unlike the widgets created with this form as their parent.
TeOpony::~TeOpony() { delete lista_; }

void TeOpony::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeOpony::Refill()
{
    if (!pokazany_)
        return;
    // Zero stands for no limit. If there is no main window or no filter bar, both stay 0 and the
    // date test below is skipped.
    TDateTime od = 0, do_ = 0;
    if (GlowneOkno() && GlowneOkno()->belka) {
        od = GlowneOkno()->belka->GetDataOd();
        do_ = GlowneOkno()->belka->GetDataDo();
    }
    const QString filtr = GlownyFiltr ? GlownyFiltr->text() : QString();
    // The list is a member and still holds the previous result; without emptying it each refill
    // would add the same orders again.
    lista_->Oproznij();
    for (TZlecenieOpon* z : TZlecenieOpon::Wszystkie()) {
        // An order stays if the text fits either the order itself or its customer's data. Dane()
        // may be null, so it is tested before being dereferenced.
        if (!filtr.isEmpty() && !z->PasujeDoFiltra(filtr) && !(z->Dane() && MatchesDane(filtr, *z->Dane())))
            continue;
        // One limit set is enough to switch the test on. It looks at the order's own date, not at
        // its Termin.
        if ((od || do_) && !DateInRange(false, z->Data(), od, do_))
            continue;
        if (!ZlecenieOponNaZakladce(*z, ts->currentIndex()))
            continue;
        lista_->Add(z);
    }
    // The summary is computed from today's date alone and not from lista_, so the chosen tab and
    // the filters do not change it. GetStanModulu reports the same text.
    if (WoxApplication())
        WoxApplication()->ZapiszPodsumowanieModulu(QStringLiteral("TeOpony"), PodsumowanieOpon(Date()));
    WypelnijTabeleKlasy(&TZlecenieOpon::StaticClass(), sg, lista_, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TZlecenieOpon*>(obj);
                            if (!z)
                                return;
                            g->PutText(row, 1, z->Numer());
                            g->PutDate(row, 2, z->Data());
                            g->PutText(row, 3, z->NumerRej());
                            KomorkaLiczby(g, row, 4, z->IleOpon(), QString::number(z->IleOpon()));
                            g->PutText(row, 5, z->Nazwy().trimmed());
                            g->PutText(row, 6, z->Rozmiary().trimmed());
                            g->PutText(row, 7, z->Cechy());
                            g->PutDate(row, 8, z->Termin());
                            g->PutCurrency(row, 9, z->Kwota(), pfKwotaBezWaluty);
                            // The "wydano" column shows the date from Wykonano(), while the tabs
                            // and the row colour test Wydano().
                            g->PutDate(row, 10, z->Wykonano());
                            g->PutCurrency(row, 11, z->CenaWymiany(), pfKwotaBezWaluty);
                            g->PutText(row, 12, SafeDaneText(z->Dane(), 1));
                            g->PutText(row, 13, z->Lokalizacja());
                        },
                        this);
}

void TeOpony::GetStanModulu(TPodsumowanieModulu& rec)
{
    rec.name = windowTitle();
    rec.text = PodsumowanieOpon(Date());
}

void TeOpony::bNowaClick()
{
    DodajIPokaz(sg, BazaOpon(), new TZlecenieOpon(), false);
    Refill();
}

// The static_cast relies on RequireObject giving back only an object of the class passed to it.
TZlecenieOpon* TeOpony::Wybrane() const
{
    // no row chosen: the action cancels without a word, as every list does
    return static_cast<TZlecenieOpon*>(sg->RequireObject(&TZlecenieOpon::StaticClass()));
}

void TeOpony::bEdytujClick()
{
    // Called only to stop the action when no order is selected; EdytujWybrany then works from the
    // grid itself.
    Wybrane();
    EdytujWybrany(sg);
    Refill();
}

void TeOpony::bUsunClick()
{
    UsunZaznaczone(sg, true);
    Refill();
}

// The continuation is a new order built from the selected one. It goes into the same store as a
// new order from bNowaClick, and the refill puts it through the current filters, so it may be
// absent from the tab in view.
void TeOpony::bDuplikujClick()
{
    TZlecenieOpon* z = Wybrane();
    DodajIPokaz(sg, BazaOpon(), TZlecenieOpon::CreateKontynuacja(z), false);
    Refill();
}

void TeOpony::bKwitClick()
{
    Wybrane();
    sg->PrintSelected();
}

// Takes the order from the grid and lets it print its own labels. Like the receipt, this does not
// refill the list.
void TeOpony::bEtykietyClick()
{
    Wybrane();
    if (auto* z = dynamic_cast<TZlecenieOpon*>(sg->RequireObject(&TZlecenieOpon::StaticClass())))
        z->DrukujEtykiety();
}

// The grid is passed as it stands, so the tab, filter text and dates of the last Refill decide
// which orders it holds.
void TeOpony::bWykazClick() { DrukujTabele(sg, QString(), 0); }
