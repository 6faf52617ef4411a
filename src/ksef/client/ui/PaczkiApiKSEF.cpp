/*
 * Shows the logged KSeF API packages in a grid and runs actions on the selected one. The
 * environment tabs, group tabs, period bar and two outcome ticks all lead to Wypelnij, which walks
 * the whole log store, keeps the entries Pasuje accepts and refills the grid. Srodowisko and Grupa
 * hold the chosen tabs, while the period and ticks are read from their widgets at each refill.
 * Nothing is filled until the first showEvent has set the period and raised pokazane_. The click
 * handlers take their package from Wybrana, which abandons the action when no row is current.
 */
#include "ksef/client/ui/PaczkiApiKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ui/TePaczkaApiKSEF.h"
#include "core/woxGly.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Cells are put by these numbers, so their order must match the captions given to
// SetColumnHeaders. pkKolumn stands last and so equals the number of columns, 10.
enum PaczkiKolumna { pkLp, pkData, pkGodz, pkApi, pkStatus, pkWynik, pkPrzetworzona, pkRozmiar, pkPak, pkZysk, pkKolumn };

constexpr TColor paczkiSzary = 0x777777;
constexpr TColor paczkiNiebieski = 0x1A3FCB;
constexpr TColor paczkiZielonyTlo = 0xB5EAE0;

QString paczkiCrlf() { return QStringLiteral("\r\n"); }

QIcon paczkiGlif(TWoxGlyph g) { return QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(g))); }

// Row callback handed to WypelnijTabeleKlasy: writes one package into the cells of its row. The lp
// column is not written here, and an object of another class leaves the row untouched.
void paczkiWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* n = dynamic_cast<TNawigacjaKSEF*>(obj);
    if (!n)
        return;
    // A TDateTime keeps the day in its whole part and the time of day in its fraction, so one
    // moment fills two cells: 46000.75 gives day 46000 and 0.75, which is 18:00.
    g->PutDate(row, pkData, std::trunc(n->DataCzas()), pfData);
    g->PutDate(row, pkGodz, n->DataCzas() - std::trunc(n->DataCzas()), pfSuperCzas);
    g->PutText(row, pkApi, n->OpisAPI());
    g->PutText(row, pkStatus, n->StatusOpis());
    // The cell changes its meaning once the package is processed: before that it tells the call's
    // result and KSeF number, afterwards what the processing did and which errors it gathered.
    g->PutText(row, pkWynik, n->Przetworzoona() ? JoinScalarValues({n->OpisPrzetwarzania(), n->BledyPrzetwarzania()})
                                                : JoinScalarValues({n->Wynik(), n->NumerKSEF()}));
    // A date of 0 means not processed; UstawNieprzetworzonaClick writes it. The cell then stays
    // empty instead of showing day zero.
    if (n->DataPrzetworzenia() != 0)
        g->PutDate(row, pkPrzetworzona, n->DataPrzetworzenia(), pfDataCzas);
    g->PutInteger(row, pkRozmiar, n->Znacznik().Length);
    // Both cells stay empty for a package without expanded texts, so zeros do not clutter the two
    // columns.
    if (n->RozwinietychTekstow() > 0) {
        g->PutCurrency(row, pkPak, Currency::fromInt(n->RozwinietychTekstow()), pfInteger);
        g->PutInteger(row, pkZysk, n->PrzyrostRozwinietych());
    }
}

} // namespace

// Builds the controls first and connects the filter signals near the end, so the setChecked and
// addTab calls made while building reach no handler.
TePaczkiApiKSEF::TePaczkiApiKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePaczkiApiKSEF"));
    setWindowTitle(QStringLiteral("Paczki danych API KSEF"));
    auto* lay = new QVBoxLayout(this);
    tcSrod = new QTabBar(this);
    tcSrod->setObjectName(QStringLiteral("tcSrod"));
    // The tab's position decides the environment: the handler of tcSrod maps index 1 to srDEMO and
    // the rest to srPROD, so the order of these two tabs must not change alone.
    tcSrod->addTab(paczkiGlif(b_PROD), QStringLiteral("środowisko produkcyjne"));
    tcSrod->addTab(paczkiGlif(b_DEMO), QStringLiteral("środowisko demonstracyjne"));
    lay->addWidget(tcSrod);
    auto* pasek = new QHBoxLayout;
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    // The index of a tab becomes Grupa, which Pasuje passes to NalezyDoGrupy. Moving or inserting
    // a caption therefore shifts the group numbers, and the range 1 to 5 in the handler of tc must
    // follow.
    for (const char* t : {"- wszystko", "Logowanie i autoryzacja", "Wysyłanie faktur", "Pobieranie metadanych", "Pobieranie faktur",
                          "Sesje i UPO"})
        tc->addTab(QString::fromUtf8(t));
    pasek->addWidget(tc, 1);
    bKompaktuj = new TWoxLabel(this);
    bKompaktuj->setObjectName(QStringLiteral("bKompaktuj"));
    bKompaktuj->SetAutoSize(true);
    bKompaktuj->SetCaption(QStringLiteral("Kompaktuj bazę danych"));
    bKompaktuj->SetGlyph(b_Uwaga);
    // Reserves the caption's width in the current font plus 64 pixels, so a caption 150 pixels
    // wide gives the button at least 214.
    bKompaktuj->setMinimumWidth(bKompaktuj->fontMetrics().horizontalAdvance(bKompaktuj->Caption()) + 64);
    bKompaktuj->OnClick = [this](T_woxLabel*) { KompaktujClick(); };
    pasek->addWidget(bKompaktuj);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowRok(false);
    belka->Loaded();
    pasek->addWidget(belka);
    cbPoprawne = new QCheckBox(QStringLiteral("OK"), this);
    cbPoprawne->setObjectName(QStringLiteral("cbPoprawne"));
    cbPoprawne->setChecked(true);
    cbBledyOdmowy = new QCheckBox(QStringLiteral("nie OK"), this);
    cbBledyOdmowy->setObjectName(QStringLiteral("cbBledyOdmowy"));
    cbBledyOdmowy->setChecked(true);
    pasek->addWidget(cbPoprawne);
    pasek->addWidget(cbBledyOdmowy);
    bWiecej = new TWoxLabel(this);
    bWiecej->setObjectName(QStringLiteral("bWiecej"));
    bWiecej->SetGlyph(b_Narzedzia);
    pasek->addWidget(bWiecej);
    lay->addLayout(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(pkKolumn);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("godz"), QStringLiteral("api"),
                          QStringLiteral("status"), QStringLiteral("wynik"), QStringLiteral("przetworzona"),
                          QStringLiteral("rozmiar"), QStringLiteral("pak"), QStringLiteral("zysk")});
    sg->Loaded();
    lay->addWidget(sg, 1);

    pm = new QMenu(this);
    // Adds a menu entry that runs a member function of this window. EAbort is how a handler stops
    // after the user has had its message, so it ends the action here without a second one.
    const auto akcja = [this](const QString& t, auto fn) {
        QAction* a = pm->addAction(t);
        connect(a, &QAction::triggered, this, [this, fn] {
            try {
                (this->*fn)();
            } catch (const EAbort&) {
            }
        });
        return a;
    };
    miPokaz = pm->addAction(QStringLiteral("Pokaż zawartość"));
    connect(miPokaz, &QAction::triggered, this, [this] {
        try {
            // Wybrana is asked before the hook is tested, so a missing selection is reported even
            // while PokazWpis is unset. ZarejestrujOknaApiKSEF sets that hook.
            if (TNawigacjaKSEF* n = Wybrana(); n && TGotoKSEF::PokazWpis)
                TGotoKSEF::PokazWpis(*n);
        } catch (const EAbort&) {
        }
    });
    miSzczegoly = pm->addAction(QStringLiteral("Pokaż szczegóły techniczne"));
    connect(miSzczegoly, &QAction::triggered, this, [this] {
        try {
            if (TNawigacjaKSEF* n = Wybrana())
                TePaczkaApiKSEF::Pokaz(*n);
        } catch (const EAbort&) {
        }
    });
    miOdswiez = akcja(QStringLiteral("Odśwież wynik paczki"), &TePaczkiApiKSEF::OdswiezWynikClick);
    miOdswiez->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    pm->addSeparator();
    miPrzetworz = akcja(QStringLiteral("Przetwórz tę paczkę"), &TePaczkiApiKSEF::PrzetworzClick);
    miNieprzetworzona = akcja(QStringLiteral("Ustaw jako nieprzetworzoną"), &TePaczkiApiKSEF::UstawNieprzetworzonaClick);
    pm->addSeparator();
    miUsun = pm->addAction(QStringLiteral("Usuń tę paczkę"));
    miUsun->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    miUsun->setEnabled(false);   // no action in this window
    pm->addSeparator();
    miKompresuj = akcja(QStringLiteral("Kompresuj paczki"), &TePaczkiApiKSEF::KompaktujClick);
    // The window takes the menu's actions as its own, so shortcuts such as Ctrl+R work while the
    // menu is closed.
    addActions(pm->actions());
    sg->PopupMenu = pm;
    bWiecej->OnClick = [this](T_woxLabel*) { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); };
    // Going through the action rather than calling the hook keeps the handling of EAbort in one
    // place.
    sg->OnDblClick = [this](TwoxGrid*) { miPokaz->trigger(); };
    // Colours one cell by the state of its package. A selected row returns early and keeps the
    // grid's own selection colours.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&, QFont& styl) {
        auto* n = dynamic_cast<TNawigacjaKSEF*>(obj);
        if (!n || sel)
            return;
        // Pasuje drops deleted entries at a refill, so the strike appears on an entry deleted
        // while it was already listed.
        styl.setStrikeOut(n->GetUsuniety());
        // An entry that counts as both an error and a problem takes the error colour, since
        // StatusBlad is asked first.
        if (!n->StatusOK() && (n->StatusBlad() || n->StatusProblem()))
            pismo = ToQColor(n->StatusBlad() ? paczkiSzary : paczkiNiebieski);
        // Comes after the choice of the text colour on purpose: in the status column of a package
        // that is not OK, white replaces the colour chosen above.
        if (col == pkStatus) {
            if (n->OK()) {
                brush = ToQColor(paczkiZielonyTlo);
            } else {
                brush = ToQColor(paczkiNiebieski);
                pismo = Qt::white;
            }
        }
    };

    // Needs no test of pokazane_: a choice made before the first show is stored, and Wypelnij
    // itself returns early.
    connect(tcSrod, &QTabBar::currentChanged, this, [this](int i) {
        Srodowisko = i == 1 ? srDEMO : srPROD;
        Wypelnij();
    });
    connect(tc, &QTabBar::currentChanged, this, [this](int i) {
        if (!pokazane_)
            return;
        // An index outside 1 to 5, including the -1 Qt gives when no tab is current, falls back to
        // group 0.
        Grupa = i >= 1 && i <= 5 ? i : 0;
        Wypelnij();
    });
    connect(cbPoprawne, &QCheckBox::toggled, this, [this](bool on) {
        if (!pokazane_)
            return;
        // One of the two ticks stays on, as with both off packages with a plain outcome would
        // vanish. If the other tick was off, setting it fires its own handler, so Wypelnij runs
        // there and once more below.
        if (!on)
            cbBledyOdmowy->setChecked(true);
        Wypelnij();
    });
    connect(cbBledyOdmowy, &QCheckBox::toggled, this, [this](bool on) {
        if (!pokazane_)
            return;
        if (!on)
            cbPoprawne->setChecked(true);
        Wypelnij();
    });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Wypelnij(); };
    resize(1100, 600);
}

TePaczkiApiKSEF::~TePaczkiApiKSEF() = default;

// Does its work at the first show alone. The period is set before pokazane_ is raised, so a change
// reported by the bar at that moment does not fill the grid; the single Wypelnij below does.
void TePaczkiApiKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (pokazane_)
        return;
    belka->UstawOkres(StartOfWeek(Now()), EndOfWeek(Now()));
    pokazane_ = true;
    Wypelnij();
    bKompaktuj->setVisible(BazaNawigacjiKSEF()->ZalecaneZipowanie());
}

bool TePaczkiApiKSEF::Pasuje(const TNawigacjaKSEF& n, int Srodowisko_, int Grupa_, TDateTime Od, TDateTime Do, bool OK, bool NieOK)
{
    if (n.GetUsuniety() || !n.NalezyDoGrupy(Grupa_) || n.Srodowisko() != Srodowisko_)
        return false;
    // Both ends are compared as whole days and included: with Do at 10 March 00:00, a call made on
    // 10 March at 23:59 still passes.
    const double dzien = std::trunc(n.DataCzas());
    if (dzien < std::trunc(Od) || dzien > std::trunc(Do))
        return false;
    // The ticks act on the status kinds they name. An entry that is neither OK, an error nor a
    // problem passes both tests whatever the ticks say.
    if (n.StatusOK() && !OK)
        return false;
    if ((n.StatusBlad() || n.StatusProblem()) && !NieOK)
        return false;
    return true;
}

// Rebuilds Lista and the grid from the store. Lista holds borrowed pointers, so it is cleared and
// collected anew rather than patched.
void TePaczkiApiKSEF::Wypelnij()
{
    if (!pokazane_)
        return;
    Lista.clear();
    TBazaX1* b = BazaNawigacjiKSEF();
    const TDateTime od = belka->GetDataOd(), do_ = belka->GetDataDo();
    for (int i = 0; i < b->Count(); ++i)
        if (auto* n = dynamic_cast<TNawigacjaKSEF*>(b->GetItem(i));
            n && Pasuje(*n, Srodowisko, Grupa, od, do_, cbPoprawne->isChecked(), cbBledyOdmowy->isChecked()))
            Lista.push_back(n);
    auto lista = std::make_unique<TwoxTempList>();
    for (TNawigacjaKSEF* n : Lista)
        lista->DodajObiekt(n, false);
    sg->BeginUpdate(QStringLiteral("Refill"));
    // BeginUpdate must be matched by EndUpdate even when a row callback throws; otherwise the grid
    // would stay in its updating state.
    try {
        WypelnijTabeleKlasy(&TNawigacjaKSEF::StaticClass(), sg, lista.get(), 0, false, paczkiWiersz, this);
    } catch (...) {
        sg->EndUpdate(QStringLiteral("Refill"));
        throw;
    }
    sg->EndUpdate(QStringLiteral("Refill"));
    // The previous list is released here, after the grid has its new rows, so the objects it
    // showed before stay listed throughout the refill.
    lista_ = std::move(lista);
}

// Gives the package of the current row. Without one the user is told to choose and the call is
// abandoned, so a caller's next line runs with a row selected.
TNawigacjaKSEF* TePaczkiApiKSEF::Wybrana() const
{
    if (!sg->CurrentObject())
        MsgErrorAbortJoin({QStringLiteral("Wybierz paczkę z listy.")});
    return dynamic_cast<TNawigacjaKSEF*>(sg->RequireObject(&TNawigacjaKSEF::StaticClass()));
}

void TePaczkiApiKSEF::PrzetworzClick()
{
    TNawigacjaKSEF* n = Wybrana();
    if (n->Przetworzoona())
        MsgErrorAbortJoin({QStringLiteral("Ta paczka już była przetworzona."), paczkiCrlf(), n->opisPaczki()});
    // The hook is called just for an invoice metadata query made for tpSubject1 to tpSubject3. An
    // unset hook gives the same refusal, so the call below never meets an empty function.
    if (n->TypNawigacji() != tkInvoicesQueryMetadata || n->TypPodmiotu() < tpSubject1 || n->TypPodmiotu() > tpSubject3
        || !MetadaneKSEFHooks.PrzetworzPaczke)
        MsgErrorAbortJoin({QStringLiteral("Nie umiem przetworzyć takiej paczki."), paczkiCrlf(), n->opisPaczki()});
    // The entry stays locked while the hook works on it and is unlocked on both ways out, the
    // exception then going on to the menu action.
    n->Lock();
    TWynikPrzetworzeniaPaczki w;
    try {
        w = MetadaneKSEFHooks.PrzetworzPaczke(*n);
    } catch (...) {
        n->Unlock();
        throw;
    }
    n->Unlock();
    sg->RefreshCurrent();
    // Errors of single rows are gathered in the package (its "wynik" cell): the rest was added,
    // so the processing counts as done.
    WoxValues v{QStringLiteral("Przetworzyłem paczkę danych API KSEF"), n->opisPaczki(), paczkiCrlf()};
    if (w.Zrobione)
        v << QStringLiteral("Paczka została przetworzona prawidłowo.") << w.Opis;
    else
        v << QStringLiteral("Nie udało się przetworzyć tej paczki.") << w.Bledy;
    MsgInfoJoin(v);
}

void TePaczkiApiKSEF::UstawNieprzetworzonaClick()
{
    TNawigacjaKSEF* n = Wybrana();
    n->Lock();
    // Flag and date are cleared together: the flag lets PrzetworzClick accept the package again,
    // and the zero date empties its cell.
    n->SetPrzetworzoona(false);
    n->SetDataPrzetworzenia(0);
    n->Unlock();
    Wypelnij();
}

void TePaczkiApiKSEF::OdswiezWynikClick()
{
    TNawigacjaKSEF* n = Wybrana();
    // Recomputes the result from the entry and redraws its row. The filters are not applied again,
    // so a package whose status changes stays listed until the next refill.
    n->PrzetworzWyniki();
    sg->RefreshCurrent();
}

// Serves both the button and the menu entry. The button's visibility is set at the first show
// alone, so once hidden here it stays hidden for the life of the window; the refill takes the
// entries from the store afresh.
void TePaczkiApiKSEF::KompaktujClick()
{
    TNawigacjeKsef::Spakuj();
    bKompaktuj->hide();
    Wypelnij();
}

void ZarejestrujOknoPaczekApiKSEF()
{
    ZarejestrujOkno(QStringLiteral("TePaczkiApiKSEF"), FormClassOf<TePaczkiApiKSEF>());
    // Gives log entries their editor as a callback, so an entry can open the detail window without
    // its own code depending on that window.
    TNawigacjaKSEF::EdytujProc = [](TNawigacjaKSEF& Wpis) { return TePaczkaApiKSEF::Pokaz(Wpis); };
}
