/*
 * Runs the vehicle list on two tabs, one with general data and owner, the other with inspection
 * and test dates. Actions work on the grid of the visible tab, which AktywnaTabela picks, and
 * those that can change data finish with Refiff. Refiff loads only the visible tab, so the other
 * one is brought up to date when the user switches to it. The filter text comes from GlownyFiltr,
 * which lies outside this window, and tyre changing is reached through the WymianaOpon callback,
 * which has to be set from elsewhere.
 */
#include "modules/workshop/ui/TePojazdy.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "registers/algoKraje.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Empty until some other code assigns it; bOponyClick tests it before the call.
std::function<void(TPojazd&)> TePojazdy::WymianaOpon;

// True for text that is not an ISO country code. Spaces around it do not count: " PL " is looked
// up as "PL".
bool KrajWyrozniony(const QString& kraj) { return !JestKodemKrajuISO(kraj.trimmed()); }

namespace {
// Creates a grid whose captions and widths are matched by index. Both tabs use it, so their grids
// are set up in the same order.
TwoxGrid* pjTabela(QWidget* parent, const char* nazwa, const QStringList& kolumny, const QList<int>& szer)
{
    auto* g = new TwoxGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(kolumny.size());
    g->SetColumnHeaders(kolumny);
    // Stops at the shorter list: with 16 captions and 14 widths the last two columns would keep
    // their default width.
    for (int i = 0; i < kolumny.size() && i < szer.size(); ++i)
        g->SetColWidth(i, szer.at(i));
    // Called last, when the columns, captions and widths are already in place.
    g->Loaded();
    return g;
}
} // namespace

TePojazdy::TePojazdy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Pojazdy"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    tsPojazdy = new QWidget(pc);
    tsPojazdy->setObjectName(QStringLiteral("tsPojazdy"));
    auto* lp = new QVBoxLayout(tsPojazdy);
    auto* pasek = new QHBoxLayout;
    // Each entry gives the caption, the object name and the method to run. A new button needs only
    // a new entry here, plus its method.
    for (const auto& [napis, nazwa, f] :
         {std::tuple<const char*, const char*, void (TePojazdy::*)()> {"Nowy pojazd", "bNowy", &TePojazdy::bNowyClick},
          {"Naprawa", "bNaprawa", &TePojazdy::bNaprawaClick},
          {"Historia", "bHistoria", &TePojazdy::bHistoriaClick},
          {"Wymiana opon", "bOpony", &TePojazdy::bOponyClick},
          {"Sklonuj", "bSklonuj", &TePojazdy::bSklonujClick}}) {
        auto* b = new QPushButton(QString::fromUtf8(napis), tsPojazdy);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setFlat(true);
        if (f == &TePojazdy::bSklonujClick)
            b->setToolTip(QStringLiteral("Duplikuj"));
        // f is copied into the handler, because the loop variable does not outlive its pass.
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
        pasek->addWidget(b);
    }
    pasek->addStretch(1);
    cbArchiwalneTez = new QCheckBox(QStringLiteral("pokaż archiwalne"), tsPojazdy);
    cbArchiwalneTez->setObjectName(QStringLiteral("cbArchiwalneTez"));
    pasek->addWidget(cbArchiwalneTez);
    lp->addLayout(pasek);
    // the grid panel's labels take a row of their own: beside the buttons they would not fit
    panelGrida = TWoxPanelGrida::WeWlasnymWierszu(tsPojazdy, lp);
    // The position in this list is the column number used in Refiff and in BezSumyWStopce, such as
    // 7 for "poj" and 11 for "rok". Column 0, "lp", is not written by the row callback there.
    sgPojazdy = pjTabela(tsPojazdy, "sgPojazdy",
                         {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("nr rej"), QStringLiteral("marka"),
                          QStringLiteral("model"), QStringLiteral("właściciel"), QStringLiteral("kraj"), QStringLiteral("poj"),
                          QStringLiteral("moc"), QStringLiteral("paliwo"), QStringLiteral("skrzynia"), QStringLiteral("rok"),
                          QStringLiteral("VIN"), QStringLiteral("kolor"), QStringLiteral("zleceń"), QStringLiteral("ostatnie")},
                         {32, 80, 80, 90, 90, 220, 40, 70, 60, 80, 90, 44, 150, 60, 50, 80});
    sgPojazdy->SetNazwaTabeli(QStringLiteral("Pojazdy"));
    // engine sizes, powers and years are compared, not added
    BezSumyWStopce(sgPojazdy, {7, 8, 11});
    lp->addWidget(sgPojazdy, 1);
    pc->addTab(tsPojazdy, QStringLiteral("Pojazdy"));

    tsPrzeglady = new QWidget(pc);
    tsPrzeglady->setObjectName(QStringLiteral("tsPrzeglady"));
    auto* lz = new QVBoxLayout(tsPrzeglady);
    sgPrzeglady = pjTabela(tsPrzeglady, "sgPrzeglady",
                           {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("nr rej"), QStringLiteral("VIN"),
                            QStringLiteral("marka model"), QStringLiteral("poj"), QStringLiteral("moc"), QStringLiteral("paliwo"),
                            QStringLiteral("skrzynia"), QStringLiteral("rok prod."), QStringLiteral("data I rej."),
                            QStringLiteral("przegląd do"), QStringLiteral("badanie do"), QStringLiteral("TDT do")},
                           {32, 80, 80, 150, 200, 70, 60, 80, 90, 60, 80, 80, 80, 80});
    // The same kinds of value as on the first tab, at other positions: 5 is "poj", 6 is "moc" and
    // 9 is "rok prod.".
    BezSumyWStopce(sgPrzeglady, {5, 6, 9});
    lz->addWidget(sgPrzeglady, 1);
    pc->addTab(tsPrzeglady, QStringLiteral("Przeglądy i badania techniczne"));

    // Paints the background of the country cell when KrajWyrozniony is true for the owner's
    // country. The column is recognised by its caption, not its number, so renaming the "kraj"
    // header means changing the text compared here too. Selected cells keep their own colours.
    sgPojazdy->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* p = dynamic_cast<TPojazd*>(obj);
        if (sel || !p || sgPojazdy->ColumnHeaders().value(kol) != QLatin1String("kraj"))
            return;
        // A vehicle without owner data is judged by an empty country text.
        if (KrajWyrozniony(p->Dane() ? p->Dane()->Kraj() : QString()))
            tlo = QColor(0xFF, 0xD6, 0x4A);
    };

    pm = new QMenu(this);
    // Adds a menu item that runs f through RunHandler, as the buttons do. An empty shortcut text
    // leaves the action without a key.
    auto pozycja = [this](const QString& napis, const QString& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [this, f] { RunHandler(f); });
    };
    pozycja(QStringLiteral("Nowy pojazd..."), QStringLiteral("Ctrl+N"), [this] { bNowyClick(); });
    pozycja(QStringLiteral("Sklonuj"), QString(), [this] { bSklonujClick(); });
    pm->addSeparator();
    // The items ask AktywnaTabela at the moment of the click, so they follow the visible tab and
    // not the one shown when the menu was built.
    pozycja(QStringLiteral("Zmień"), QStringLiteral("Alt+Return"), [this] {
        // Unlike the actions that go through wybrany(), this one tells the user that a row is
        // missing. MsgErrorAbort has to leave the handler, or the editor would be opened on no
        // vehicle.
        if (!AktywnaTabela()->CurrentObject())
            MsgErrorAbort(QStringLiteral("Zaznacz pojazd w tabeli."));
        EdytujWybrany(AktywnaTabela());
        Refiff();
    });
    pm->addSeparator();
    pozycja(QStringLiteral("Usuń"), QStringLiteral("Ctrl+Del"), [this] {
        UsunZaznaczone(AktywnaTabela(), true);
        Refiff();
    });
    pm->addSeparator();
    pozycja(QStringLiteral("Wymiana opon..."), QStringLiteral("Ctrl+O"), [this] { bOponyClick(); });
    pozycja(QStringLiteral("Zlecenie naprawy..."), QStringLiteral("Ctrl+Z"), [this] { bNaprawaClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Historia napraw"), QStringLiteral("Ctrl+R"), [this] { bHistoriaClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj wykaz"), QStringLiteral("Ctrl+P"), [this] { DrukujTabele(AktywnaTabela(), QString(), 1); });
    sgPojazdy->PopupMenu = pm;
    // The panel gets its grid and menu first and Loaded() afterwards; pm must be filled by then.
    panelGrida->SetGrid(sgPojazdy);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    pmP = new QMenu(this);
    sgPrzeglady->PopupMenu = pmP;
    // Names its grid directly, since a double click here can come only from this tab.
    sgPrzeglady->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sgPrzeglady);
            Refiff();
        });
    };
    // Connected after both tabs are added: adding the first page to an empty QTabWidget already
    // emits currentChanged, which would start a load in the middle of construction.
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { Refiff(); }); });
    // clicked comes from the user's action and not from setChecked, so code that sets the box
    // itself has to call Refiff.
    connect(cbArchiwalneTez, &QCheckBox::clicked, this, [this] { RunHandler([this] { Refiff(); }); });
}

void TePojazdy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Each showing starts on the first tab. If that tab is already current, Qt sends no
    // currentChanged, hence the explicit Refiff that follows.
    pc->setCurrentWidget(tsPojazdy);
    RunHandler([this] { Refiff(); });
}

// Whatever is current other than the inspections page falls back to sgPojazdy, so the result is
// never null once the window is built.
TwoxGrid* TePojazdy::AktywnaTabela() const { return pc->currentWidget() == tsPrzeglady ? sgPrzeglady : sgPojazdy; }

// Loads the vehicles for the visible tab and writes them into its grid. The numbers in the row
// callbacks are positions in the caption lists of the constructor and must change together with
// them.
void TePojazdy::Refiff()
{
    // GlownyFiltr may be null, in which case the filter is empty.
    const QString filtr = GlownyFiltr ? GlownyFiltr->text() : QString();
    TwoxTempList lista;
    if (pc->currentWidget() == tsPrzeglady) {
        // The archive flag is fixed to false: the checkbox sits on the other tab and has no effect
        // here.
        TPojazd::LoadPojazdy(&lista, filtr, QString(), false, false);
        WypelnijTabeleKlasy(&TPojazd::StaticClass(), sgPrzeglady, &lista, 0, false,
                            [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                                auto* p = dynamic_cast<TPojazd*>(obj);
                                if (!p)
                                    return;
                                g->PutText(row, 1, p->Rodzaj());
                                g->PutText(row, 2, p->NumerRej());
                                g->PutText(row, 3, p->VIN());
                                g->PutText(row, 4, JoinScalarValues({p->LogoMarki(), p->Marka(), p->Model()}));
                                // The cell gets both the number and its readable text, here and
                                // for the power below.
                                KomorkaLiczby(g, row, 5, p->PojemnoscSilnika(), p->OpisPojemnosciSilnika());
                                KomorkaLiczby(g, row, 6, p->MocSilnikaKW(), p->OpisMocySilnika());
                                g->PutText(row, 7, p->Paliwo());
                                g->PutText(row, 8, p->Skrzynia());
                                g->PutCurrency(row, 9, Currency::fromInt(p->RokProdukcji()), pfInteger);
                                g->PutDate(row, 10, p->DataRejestracji());
                                g->PutDate(row, 11, p->PrzegladDo());
                                g->PutDate(row, 12, p->BadanieTechdo());
                                g->PutDate(row, 13, p->TDTdo());
                            },
                            this);
        // The general list below is for the first tab only; lista already holds this tab's
        // vehicles.
        return;
    }
    TPojazd::LoadPojazdy(&lista, filtr, QString(), false, cbArchiwalneTez->isChecked());
    WypelnijTabeleKlasy(&TPojazd::StaticClass(), sgPojazdy, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* p = dynamic_cast<TPojazd*>(obj);
                            if (!p)
                                return;
                            // The owner can be missing; the owner and country cells are then
                            // written as empty text.
                            const TDane* d = p->Dane();
                            g->PutText(row, 1, p->Rodzaj());
                            g->PutText(row, 2, p->NumerRej());
                            g->PutText(row, 3, p->Marka());
                            g->PutText(row, 4, p->Model());
                            g->PutText(row, 5, d ? d->OpisKrotki() : QString());
                            g->PutText(row, 6, d ? d->Kraj() : QString());
                            // An engine size of 1998 is given the text "1998 ccm", while 0 is
                            // given an empty text instead of "0 ccm".
                            KomorkaLiczby(g, row, 7, p->PojemnoscSilnika(), p->PojemnoscSilnika() ? QString::number(p->PojemnoscSilnika()) + QStringLiteral(" ccm") : QString());
                            KomorkaLiczby(g, row, 8, p->MocSilnikaKW(), p->OpisMocySilnika());
                            g->PutText(row, 9, p->Paliwo());
                            g->PutText(row, 10, p->Skrzynia());
                            g->PutCurrency(row, 11, Currency::fromInt(p->RokProdukcji()), pfInteger);
                            g->PutText(row, 12, p->VIN());
                            g->PutText(row, 13, p->OpisKoloru());
                            g->PutCurrency(row, 14, Currency::fromInt(p->IleZlecen()), pfInteger);
                            g->PutDate(row, 15, p->DataOstatniegoZlecenia());
                        },
                        this);
}

// The static_cast depends on RequireObject accepting only objects of the class passed to it.
// Callers use the result without a null test, so this must not return null.
TPojazd* TePojazdy::wybrany() const
{
    // no row chosen: the action cancels without a word, as every list does
    return static_cast<TPojazd*>(AktywnaTabela()->RequireObject(&TPojazd::StaticClass()));
}

void TePojazdy::bNowyClick()
{
    // A vehicle can be added from either tab; the new object goes to BazaPojazdow() and the
    // visible grid is passed along.
    DodajIPokaz(AktywnaTabela(), BazaPojazdow(), new TPojazd(), false);
    Refiff();
}

void TePojazdy::bSklonujClick()
{
    // Taken first, so that a missing selection ends the action before a copy is created.
    TPojazd* p = wybrany();
    DodajIPokaz(AktywnaTabela(), BazaPojazdow(), TPojazd::CreateKopia(p), false);
    Refiff();
}

// Creates a repair order for the selected vehicle and puts it into the store of workshop orders,
// not that of vehicles. The reload matters because the first tab shows the number of orders and
// the date of the last one.
void TePojazdy::bNaprawaClick()
{
    TPojazd* p = wybrany();
    DodajDoListy(BazaZlecenWarsztatowych(), TWarsztat::CreateDlaPojazdu(p), false);
    Refiff();
}

void TePojazdy::bOponyClick()
{
    TPojazd* p = wybrany();
    // The selection is tested before this, so without a row the user gets no message about the
    // function. FunkcjaNiedostepna must not return, because calling an empty std::function throws
    // std::bad_function_call.
    if (!WymianaOpon)
        FunkcjaNiedostepna(QStringLiteral("Wymiana opon"));
    WymianaOpon(*p);
    Refiff();
}

// The one button action here without a Refiff after it: the grid stays as it was when the history
// closes.
void TePojazdy::bHistoriaClick() { wybrany()->PokazHistorie(); }
