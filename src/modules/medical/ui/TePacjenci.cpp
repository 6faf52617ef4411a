/*
 * Lists the patients that match the main window's filter and the chosen letter tab, and starts the
 * actions on the selected one. Refiff does the loading: it builds a new temporary list, fills the
 * grid from it and only then replaces the former list. It runs when the window is shown, when the
 * tab changes and after a patient is added or edited. The actions for one patient get him from
 * Wybrany, which ends the action when no row is selected. Links and the context menu lead to the
 * same methods.
 */
#include "modules/medical/ui/TePacjenci.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "modules/medical/ui/woxGabinetOkna.h"
#include "modules/medical/ui/woxGabinetWspolne.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "printing/ui/Obrazek.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// Background of the surname and PESEL columns.
const QColor tpKolumnaWyrozniona(255, 240, 194);
// Positions in the heading list of the constructor, counted from 0: nazwisko is 5 and PESEL is 12.
// Moving a column means changing these, the widths and the PutText numbers in Refiff together.
constexpr int tpKolNazwisko = 5;
constexpr int tpKolPesel = 12;
} // namespace

// Appends to lista without clearing it, so the caller passes an empty list when it wants the
// matching patients alone.
void WczytajPacjentow(TwoxTempList& lista, const QString& filtr, const QString& litera)
{
    QList<TPacjent*> l;
    ListaPacjentow(l, filtr, litera);
    for (TPacjent* p : l)
        lista.AddItem(p);
}

// Builds the links, letter tabs, grid and context menu. Nothing is read from the store until the
// window is shown.
TePacjenci::TePacjenci(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TePacjenci"));
    setWindowTitle(QStringLiteral("Pacjenci"));
    resize(1200, 620);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    woxClickableLabel5 = LinkGabinetu(this, QStringLiteral("Historia choroby"), QStringLiteral("woxClickableLabel5"), [this] { HistoriaClick(); });
    bNowyPacjent = LinkGabinetu(this, QStringLiteral("Nowy pacjent"), QStringLiteral("bNowyPacjent"), [this] { bNowyPacjentClick(); });
    bUmowWziyte = LinkGabinetu(this, QStringLiteral("Umów wizytę"), QStringLiteral("bUmowWziyte"), [this] { bUmowWizyteClick(); });
    NowaWizytaLekarska = LinkGabinetu(this, QStringLiteral("Wizyta"), QStringLiteral("NowaWizytaLekarska"), [this] { NowaWizytaClick(); });
    bNowyZabieg = LinkGabinetu(this, QStringLiteral("Zabieg"), QStringLiteral("bNowyZabieg"), [this] { bNowyZabiegClick(); });
    for (QPushButton* b : {bNowyPacjent, bUmowWziyte, NowaWizytaLekarska, bNowyZabieg, woxClickableLabel5})
        gora->addWidget(b);
    gora->addStretch(1);
    uklad->addLayout(gora);
    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    // The tabs are filled before currentChanged is connected, so filling them starts no reload.
    ZakladkiLiterPacjentow(ts);
    uklad->addWidget(ts);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Pacjenci"));
    const QStringList naglowki{QStringLiteral("lp"), QStringLiteral("ID"), QStringLiteral("płeć"), QStringLiteral("wiek"),
                               QStringLiteral("imię"), QStringLiteral("nazwisko"), QStringLiteral("adres"), QStringLiteral("kod"),
                               QStringLiteral("miasto"), QStringLiteral("telefon"), QStringLiteral("komórka"),
                               QStringLiteral("e-mail"), QStringLiteral("PESEL"), QStringLiteral("ubezp."), QStringLiteral("firma")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    // Fifteen widths for fifteen headings; the loop takes its length from the headings, so the
    // array must not be shorter.
    const int szerokosci[] = {32, 50, 50, 45, 90, 120, 150, 55, 100, 90, 90, 150, 95, 100, 150};
    for (int i = 0; i < naglowki.size(); ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    // Column 3 holds the age, a number whose total would tell nothing.
    BezSumyWStopce(sg, {3});
    uklad->addWidget(sg, 1);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdycjaClick(); }); };
    // Highlights the two columns in rows that have an object; selected rows keep the selection
    // colour.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (obj && !sel && (kol == tpKolNazwisko || kol == tpKolPesel))
            brush = tpKolumnaWyrozniona;
    };
    connect(ts, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refiff(); }); });

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    // Shortens the calls below by supplying the window and the menu to DodajAkcjeMenu; an empty
    // QKeySequence means an item without a shortcut.
    auto akcja = [this](const QString& napis, const QKeySequence& skrot, std::function<void()> f) {
        DodajAkcjeMenu(this, pm, napis, skrot, std::move(f));
    };
    akcja(QStringLiteral("&Nowy pacjent"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { bNowyPacjentClick(); });
    akcja(QStringLiteral("Edycja"), QKeySequence(Qt::Key_Return), [this] { EdycjaClick(); });
    pm->addSeparator();
    akcja(QStringLiteral("Pokaż zdjęcia pacjenta"), QKeySequence(), [this] { ZdjeciaClick(); });
    akcja(QStringLiteral("Drukuj kartę pacjenta"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { DrukujKarteClick(); });
    akcja(QStringLiteral("Drukuj wykaz pacjentów"), QKeySequence(), nullptr);
    pm->addSeparator();
    akcja(QStringLiteral("Umów wizytę"), QKeySequence(Qt::CTRL | Qt::Key_T), [this] { bUmowWizyteClick(); });
    akcja(QStringLiteral("Nowa wizyta teraz..."), QKeySequence(), [this] { NowaWizytaClick(); });
    akcja(QStringLiteral("Nowy zabieg medyczny..."), QKeySequence(), [this] { bNowyZabiegClick(); });
    pm->addSeparator();
    // Has to remain the last item added, because miZamknij is taken from the end of the action
    // list right after it.
    akcja(QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), [this] { close(); });
    // In a tab of the main window the tab's own menu closes the list; the item is for the list
    // shown as a window of its own.
    miZamknij = pm->actions().last();
    // Checked at each opening, since the same widget can be a window of its own or sit inside
    // another one.
    connect(pm, &QMenu::aboutToShow, this, [this] { miZamknij->setVisible(isWindow()); });
    sg->PopupMenu = pm;
    // Comes last because it is given the finished layout, grid and menu.
    panelGrida = TWoxPanelGrida::NadListe(this, uklad, sg, pm);
}

// The child grid lives longer than lista_, which goes with this class's members. Emptying it first
// removes the rows that show objects from the list.
TePacjenci::~TePacjenci()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

// The visibility of the closing item is set here as well as in aboutToShow, since Esc can be
// pressed without the menu having been opened.
void TePacjenci::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // in a tab Esc and the item would close nothing: the tab's own menu closes it
    miZamknij->setVisible(isWindow());
    pokazany_ = true;
    RunHandler([this] { Refiff(); });
}

// Does nothing before the first showing, when the list would be loaded for nobody to see.
void TePacjenci::Refiff()
{
    if (!pokazany_)
        return;
    auto nowa = std::make_unique<TwoxTempList>();
    // GlownyFiltr may be null, and then the filter is empty and just the letter tab narrows the
    // list.
    WczytajPacjentow(*nowa, GlownyFiltr ? GlownyFiltr->text() : QString(), LiteraZakladki(ts));
    WypelnijTabeleKlasy(&TPacjent::StaticClass(), sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* p = dynamic_cast<TPacjent*>(obj);
        if (!p)
            return;
        const TDane* d = p->Odbiorca();
        g->PutText(row, 1, d->ID());
        // The sex column shows K for a woman and M otherwise, after the tag that DaneGridGlyphTag
        // gives for the personal data.
        g->PutText(row, 2, DaneGridGlyphTag(d) + (p->Kobieta() ? QStringLiteral("K") : QStringLiteral("M")));
        // The cell gets both the age as a number and the text to display for it.
        KomorkaLiczby(g, row, 3, p->Wiek(), WiekTekst(p));
        g->PutText(row, 4, d->Imie());
        g->PutText(row, 5, d->Nazwisko());
        g->PutText(row, 6, d->Adres());
        g->PutText(row, 7, d->Kod());
        g->PutText(row, 8, d->Miasto());
        g->PutText(row, 9, d->telefon());
        g->PutText(row, 10, d->komorka());
        g->PutText(row, 11, EmailHtmlLink(d->email()));
        g->PutText(row, 12, d->PESEL());
        g->PutText(row, 13, JoinTwo(p->NumerUbezp(), p->NFZ(), QStringLiteral(", ")));
        // The employer is asked for only when the patient has one; otherwise the cell is empty.
        g->PutText(row, 14, p->JestPracodawca() ? SafeDaneNazwa(p->Pracodawca()) : QString());
    });
    // The old list is destroyed by this assignment, so it must come after the grid has taken the
    // new rows.
    lista_ = std::move(nowa);
}

// The cast relies on RequireObject being asked for the TPacjent class. The callers use the result
// without testing it, so keep the quiet cancel if this is changed.
TPacjent* TePacjenci::Wybrany()
{
    // no row chosen: the action cancels without a word, as every list does
    return static_cast<TPacjent*>(sg->RequireObject(&TPacjent::StaticClass()));
}

// The list is reloaded whatever DodajIPokaz returns, so a patient who was added appears if he fits
// the current filter and letter.
void TePacjenci::bNowyPacjentClick()
{
    DodajIPokaz(sg, BazaPacjentow(), new TPacjent(), false);
    Refiff();
}

void TePacjenci::EdycjaClick()
{
    // Called for its check alone: without a selected patient the action ends here, before
    // EdytujWybrany.
    Wybrany();
    EdytujWybrany(sg);
    Refiff();
}

// These actions work on the selected patient and, unlike adding and editing, do not reload the
// list.
void TePacjenci::bUmowWizyteClick() { UmowWizyte(Wybrany(), true); }
void TePacjenci::NowaWizytaClick() { NowaWizyta(Wybrany()); }
void TePacjenci::bNowyZabiegClick() { NowyZabieg(Wybrany()); }
void TePacjenci::HistoriaClick() { Wybrany()->DrukujHistorie(); }
void TePacjenci::DrukujKarteClick() { Wybrany()->WybierzWzorzecWydruku(); }

void TePacjenci::ZdjeciaClick()
{
    QStringList obrazki;
    // Gathers the pictures before the viewer is called, so without a selected patient no viewer
    // opens.
    Wybrany()->ZbierzObrazki(obrazki);
    PokazObrazek(nullptr, &obrazki, this, 0);
}
