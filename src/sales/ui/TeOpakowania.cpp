/*
 * Shows the TOpakowanie cases of one state in a grid; the tab bar picks the state. Showing the
 * window or changing the tab runs Odswiez, which asks OpakowaniaZakladki for that tab's cases and
 * writes their cells. The links at the top and the context menu, which the grid shares with its
 * panel, lead to the same click methods. New cases go into BazaOpakowan through DodajIPokaz, while
 * a deposit note is issued by the selected case itself, after which its row is refreshed.
 */
#include "sales/ui/TeOpakowania.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "sales/woxListyModulow.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"
#include "warehouse/woxDef_Opakowania.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

TeOpakowania::TeOpakowania(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeOpakowania"));
    setWindowTitle(QStringLiteral("Opakowania"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bNowezReki = LinkEdytora(this, QStringLiteral("Nowe rozliczenie opakowań"), "bNowezReki");
    bNoweDoFaktury = LinkEdytora(this, QStringLiteral("Nowe do faktury"), "bNoweDoFaktury");
    bPobierzKaucje = LinkEdytora(this, QStringLiteral("Pobierz kaucję i wystaw notę"), "bPobierzKaucje");
    bZwrocKaucje = LinkEdytora(this, QStringLiteral("Zwróć kaucję i wystaw notę"), "bZwrocKaucje");
    for (QWidget* w : std::initializer_list<QWidget*>{bNowezReki, bNoweDoFaktury, bPobierzKaucje, bZwrocKaucje})
        pasek->addWidget(w);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // the grid panel on a row of its own: beside the four actions it would not fit a module tab
    auto* pasekGrida = new QHBoxLayout;
    pasekGrida->addStretch(1);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasekGrida->addWidget(panelGrida);
    uklad->addLayout(pasekGrida);
    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    // The position of a tab is the number Odswiez passes to OpakowaniaZakladki, so the order of
    // these captions has to match the states that function expects.
    for (const char* n : {"Wszystkie", "Obciążono (kaucje pobrane)", "Uznano (kaucje zwrócone)", "Rozliczono (wystawiono fakturę)"})
        ts->addTab(QString::fromUtf8(n));
    uklad->addWidget(ts);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    // The position in this list is the column number the fill function in Odswiez writes to, for
    // example 5 for "nabywca" and 9 for "termin". Inserting a heading shifts the numbers after it
    // there, and the wide column 5 in the loop below.
    const QStringList naglowki{QStringLiteral("lp"),      QStringLiteral("status"), QStringLiteral("faktura"),    QStringLiteral("data"),
                               QStringLiteral("kwota"),   QStringLiteral("nabywca"), QStringLiteral("obciążenie"), QStringLiteral("kwota"),
                               QStringLiteral("data"),    QStringLiteral("termin"), QStringLiteral("uznanie"),    QStringLiteral("kwota"),
                               QStringLiteral("data"),    QStringLiteral("fakturowano"), QStringLiteral("kwota"), QStringLiteral("data")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, i == 0 ? 32 : i == 5 ? 200 : 85);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    auto* pm = new QMenu(this);
    // Captures the constructor's locals by reference, which is fine only because it is called
    // within the constructor. The connected inner lambda outlives it and therefore holds its own
    // copy of akcja.
    auto pozycja = [&](const QString& napis, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Nowe rozliczenie"), [this] { bNowezRekiClick(); });
    pozycja(QStringLiteral("Nowe do faktury"), [this] { bNoweDoFakturyClick(); });
    pozycja(QStringLiteral("Pobierz kaucję i wystaw notę obciązeniową"), [this] { bPobierzKaucjeClick(); });
    pozycja(QStringLiteral("Zwróć kaucję i wystaw notę uznaniową"), [this] { bZwrocKaucjeClick(); });
    sg->SetMenu(pm);
    // print, PDF, send and list of the grid's cases, and its menu
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    auto klik = [](T_woxLabel* lb, std::function<void()> h) { lb->OnClick = [h](T_woxLabel*) { RunHandler(h); }; };
    klik(bNowezReki, [this] { bNowezRekiClick(); });
    klik(bNoweDoFaktury, [this] { bNoweDoFakturyClick(); });
    klik(bPobierzKaucje, [this] { bPobierzKaucjeClick(); });
    klik(bZwrocKaucje, [this] { bZwrocKaucjeClick(); });
    // Connected after the tabs were added: the first addTab changes the current index and emits
    // currentChanged, which would run Odswiez before sg exists.
    connect(ts, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Odswiez(); }); });
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); }); };
}

TeOpakowania::~TeOpakowania()
{
    // Child widgets are destroyed only after this body, so the grid is still alive here; filling
    // it from an empty list makes it drop its cases while the window is still whole.
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr, this);
}

void TeOpakowania::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The cases are read again at each show, so changes made elsewhere while the window was hidden
    // appear without a separate refresh.
    RunHandler([this] { Odswiez(); });
}

void TeOpakowania::Odswiez()
{
    TwoxTempList lista;
    // QTabBar gives -1 when no tab is current; qMax turns that into 0, the "Wszystkie" tab.
    for (TOpakowanie* o : OpakowaniaZakladki(qMax(0, ts->currentIndex())))
        lista.DodajObiekt(o, false);
    WypelnijTabeleKlasy(&TOpakowanie::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* o = dynamic_cast<TOpakowanie*>(obj);
                            // A row whose object is not a TOpakowanie gets no cells instead of a
                            // null dereference.
                            if (!o)
                                return;
                            g->PutText(row, 1, o->StatusTekst());
                            g->PutText(row, 2, o->NumerFaktury());
                            g->PutDate(row, 3, o->DataFaktury());
                            g->PutCurrency(row, 4, o->KwotaFaktury(), pfZlGr);
                            g->PutObject(row, 5, dynamic_cast<const TDane*>(o->GetOdbiorca()));
                            g->PutText(row, 6, o->NumerObciazenia());
                            g->PutCurrency(row, 7, o->KwotaObciazenia(), pfZlGr);
                            g->PutDate(row, 8, o->DataObciazenia());
                            g->PutDate(row, 9, o->TerminRozliczenia());
                            g->PutText(row, 10, o->NumerUznania());
                            g->PutCurrency(row, 11, o->KwotaUznania(), pfZlGr);
                            g->PutDate(row, 12, o->DataUznania());
                            g->PutText(row, 13, o->NumerRozliczenia());
                            g->PutCurrency(row, 14, o->KwotaRozliczenia(), pfZlGr);
                            g->PutDate(row, 15, o->DataRozliczenia());
                        },
                        this);
}

void TeOpakowania::bNowezRekiClick() { DodajIPokaz(sg, BazaOpakowan(), new TOpakowanie(), false); }

void TeOpakowania::bNoweDoFakturyClick()
{
    // The choice covers invoices from 365 days back up to today. A null result means none was
    // chosen, and the method ends without creating a case.
    TFaktura* f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), Date() - 365, Date());
    if (!f)
        return;
    DodajIPokaz(sg, BazaOpakowan(), OpakowanieDoFaktury(*f), false);
}

void TeOpakowania::bPobierzKaucjeClick()
{
    // Tested before RequireObject so that the user gets this message for an empty selection. The
    // EAbort then leaves the method, so o is not used without a case.
    if (!sg->CurrentObject()) {
        // an empty choice is told, not passed over in silence
        MsgInfo(QStringLiteral("Najpierw wybierz pozycję na liście."));
        throw EAbort();
    }
    auto* o = dynamic_cast<TOpakowanie*>(sg->RequireObject(&TOpakowanie::StaticClass()));
    // The case issues the note and the row is then rewritten to show its number, amount and date.
    // The tab's list is not read again here; that happens in Odswiez.
    o->WystawObciazenie();
    sg->RefreshCurrent();
}

void TeOpakowania::bZwrocKaucjeClick()
{
    if (!sg->CurrentObject()) {
        // an empty choice is told, not passed over in silence
        MsgInfo(QStringLiteral("Najpierw wybierz pozycję na liście."));
        throw EAbort();
    }
    // RequireObject is asked for the TOpakowanie class, which is what lets the cast result be used
    // without a test of its own.
    auto* o = dynamic_cast<TOpakowanie*>(sg->RequireObject(&TOpakowanie::StaticClass()));
    o->WystawUznanie();
    sg->RefreshCurrent();
}
