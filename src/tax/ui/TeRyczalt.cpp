/*
 * Builds the lump-sum tax window for one year: a grid of months with revenue per rate, a chart
 * summary, and a second grid with the health contribution view. Events end in pcChange, which
 * refills the grid of the current outer tab; it does nothing until showEvent has set wypelnione_.
 * Commands take the month from the first grid through Wybrany, change it and call pcChange, so the
 * figures are read afresh. The window owns the lists behind the grids and replaces each after its
 * grid is filled.
 */
#include "tax/ui/TeRyczalt.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "printing/ui/PanelWykres.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "tax/woxRyczalt.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Red sits in the lowest byte, then green, then blue, so 255 is pure red.
QColor ryczKolor(qint32 k) { return QColor(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF); }
// Expects a valid colour: an invalid one has zero channels and would come out black, so the caller
// puts in white first.
QColor ryczPrzyciemnij(const QColor& c) { return QColor(int(c.red() / 1.05), int(c.green() / 1.05), int(c.blue() / 1.05)); }

// The grid's rate columns 4..12 and the stored column each shows: 3, 5.5, 8.5, 10, 12, 12.5, 14, 15, 17 %.
const int ryczKolumnyStawek[9] = {0, 1, 2, 5, 6, 7, 8, 9, 3};

// An entry's index is its grid column, 0 to 22. Moving one means changing ryczWiersz, the shaded
// range 4 to 12 and the column numbers hidden by year in RefillRyczalt.
const QStringList ryczNaglowki{
    QStringLiteral("lp"),      QStringLiteral("okres"),   QStringLiteral("status"),         QStringLiteral("wpisy"),
    QStringLiteral("3,0%"),    QStringLiteral("5,5%"),    QStringLiteral("8,5%"),           QStringLiteral("10%"),
    QStringLiteral("12%"),     QStringLiteral("12,5%"),   QStringLiteral("14%"),            QStringLiteral("15%"),
    QStringLiteral("17%"),     QStringLiteral("Przychód"), QStringLiteral("Odliczenia"),    QStringLiteral("Ile"),
    QStringLiteral("Przychód po odl."), QStringLiteral("Podatek"), QStringLiteral("– Odl. zdrowotne"),
    QStringLiteral("Do zapłaty"), QStringLiteral("termin"), QStringLiteral("zapłacono"), QStringLiteral("data zapłaty")};

// Index is again the column, 0 to 16; ryczWierszZ writes by these numbers and the colour handler
// of sgZ singles out 16.
const QStringList ryczNaglowkiZ{
    QStringLiteral("lp"),         QStringLiteral("okres"),      QStringLiteral("status"),         QStringLiteral("wpisy"),
    QStringLiteral("Przychód"),   QStringLiteral("Odliczeń"),   QStringLiteral("społeczne"),      QStringLiteral("zdrowotne"),
    QStringLiteral("Inne"),       QStringLiteral("- odliczenia"), QStringLiteral("= Przychód netto"), QStringLiteral("+ Poprzednie m."),
    QStringLiteral("= Od początku roku"), QStringLiteral("Ryczałt"), QStringLiteral("+ zdrowotna"), QStringLiteral("= RAZEM"),
    QStringLiteral("Na czysto")};

// Row writer for the main grid; objects that are not lump-sum months leave the row untouched.
void ryczWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* m = dynamic_cast<TMiesiacRyczalt*>(obj);
    if (!m)
        return;
    g->PutText(row, 1, m->NazwaMiesiaca());
    g->PutText(row, 2, m->Status());
    g->PutCurrency(row, 3, Currency::fromInt(m->IleWpisow()), pfInteger);
    // The rate table gives the stored column for each shown one: i = 3 fills grid column 7 (10%)
    // from stored column 5, and i = 8 fills column 12 (17%) from stored column 3.
    for (int i = 0; i < 9; ++i)
        g->PutCurrency(row, 4 + i, m->PrzychodKolumny(ryczKolumnyStawek[i]), pfKwotaBezWaluty);
    g->PutCurrency(row, 13, m->RazemPrzychod(), pfKwotaBezWaluty);
    g->PutCurrency(row, 14, m->OdliczonoOdPrzychodu(), pfKwotaBezWaluty);
    g->PutCurrency(row, 15, Currency::fromInt(m->OdliczenBezposrednich()), pfInteger);
    g->PutCurrency(row, 16, m->PrzychodNetto(), pfKwotaBezWaluty);
    g->PutCurrency(row, 17, m->Podatek(), pfKwotaBezWaluty);
    g->PutCurrency(row, 18, m->OdliczZdrowotneOdPodatku(), pfKwotaBezWaluty);
    g->PutCurrency(row, 19, m->PodatekDoZaplaty(), pfKwotaBezWaluty);
    g->PutDate(row, 20, m->TerminPlatnosciPodatku());
    g->PutBool(row, 21, m->PodatekZaplacony(), pfCheck);
    g->PutDate(row, 22, m->DataZaplatyPodatku());
}

// Row writer for the health contribution grid. It reads left to right as a sum: revenue, its
// deductions, net revenue, earlier months, total since January, then tax, contribution and what is
// left.
void ryczWierszZ(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* m = dynamic_cast<TMiesiacRyczalt*>(obj);
    if (!m)
        return;
    g->PutText(row, 1, m->NazwaMiesiaca());
    g->PutText(row, 2, m->Status());
    g->PutCurrency(row, 3, Currency::fromInt(m->IleWpisow()), pfInteger);
    g->PutCurrency(row, 4, m->RazemPrzychod(), pfKwotaBezWaluty);
    g->PutCurrency(row, 5, Currency::fromInt(m->OdliczenBezposrednich()), pfInteger);
    g->PutCurrency(row, 6, m->Odliczenia_ZUS_spoleczne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 7, m->Odliczenia_ZUS_zdrowotne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 8, m->Odliczenia_Inne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 9, m->OdliczonoOdPrzychodu(), pfKwotaBezWaluty);
    g->PutCurrency(row, 10, m->PrzychodNetto(), pfKwotaBezWaluty);
    g->PutCurrency(row, 11, m->PrzychodPoprzednichMiesiecy(), pfKwotaBezWaluty);
    g->PutCurrency(row, 12, m->PrzychodyNarastajacoWroku(), pfKwotaBezWaluty);
    g->PutCurrency(row, 13, m->Podatek(), pfKwotaBezWaluty);
    // The source of the contribution depends on the month's year: 2021 takes Zdrowotne, 2022 and
    // later ZdrowotneWgRyczaltu.
    g->PutCurrency(row, 14, m->RR() < 2022 ? m->Zdrowotne() : m->ZdrowotneWgRyczaltu(), pfKwotaBezWaluty);
    g->PutCurrency(row, 15, m->RyczaltPlusZdrowotne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 16, m->NaCzysto(), pfKwotaBezWaluty);
}

// Creates a grid whose column count follows the header list, so the two cannot drift apart. Loaded
// comes after both are set.
TwoxGrid* ryczGrid(QWidget* rodzic, const char* nazwa, const QStringList& naglowki)
{
    auto* g = new TwoxGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(int(naglowki.size()));
    g->SetColumnHeaders(naglowki);
    g->Loaded();
    return g;
}

} // namespace

// Recalculates the months in calendar order and the year last, after the months it covers. Closed
// months and a closed year are skipped, so their settled figures do not move, and missing ones are
// passed over.
void PrzeliczOtwarteMiesiaceRyczaltu(int rok)
{
    for (int mm = 1; mm <= 12; ++mm)
        if (TMiesiacRyczalt* m = TMiesiacRyczalt::MiesiacNumer(rok, mm); m && !m->Zamkniety())
            m->Przelicz();
    if (TRokRyczalt* r = TRokRyczalt::ZnajdzRok(EncodeDateTime(rok, 1, 1)); r && !r->Zamkniety())
        r->Przelicz();
}

TeRyczalt::TeRyczalt(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeRyczalt"));
    setWindowTitle(QStringLiteral("Ryczałt ewidencjonowany"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    belkaR = new TWoxBelkaFiltrujaca(this);
    belkaR->setObjectName(QStringLiteral("belkaR"));
    belkaR->SetAllowMiesiac(false);
    belkaR->SetAllowRok(true);
    belkaR->Loaded();
    // The period type is set before OnChange is assigned, so this start-up setting triggers no
    // refill.
    belkaR->SetTypOkresu(tzRok);
    belkaR->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { pcChange(); }); };
    pasek->addWidget(belkaR);
    PrzyciskPaska(pasek, this, QStringLiteral("Edytuj miesiąc"), b_Zmien, [this] { EdycjaClick(); }, "bEdytuj");
    PrzyciskPaska(pasek, this, QStringLiteral("Przelicz miesiąc"), b_Calc, [this] { PrzeliczClick(); }, "bPrzelicz");
    // the lump-sum JPK_EWP is not made by this program: shown, not offered
    PrzyciskPaska(pasek, this, QStringLiteral("Eksport JPK"), b_XML, [] {}, "bEksportJPK")->setEnabled(false);
    PrzyciskPaska(pasek, this, QStringLiteral("Import JPK"), b_XML, [] {}, "bImportJPK")->setEnabled(false);
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);
    auto* tsR = new QWidget(pc);
    auto* ur = new QVBoxLayout(tsR);
    ur->setContentsMargins(0, 0, 0, 0);
    auto* wew = new QTabWidget(tsR);
    sg = ryczGrid(wew, "sg", ryczNaglowki);
    wew->addTab(sg, QStringLiteral("Ryczałt ewidencjonowany"));
    pPodsumowanie = new QWidget(wew);
    pPodsumowanie->setObjectName(QStringLiteral("pPodsumowanie"));
    wew->addTab(pPodsumowanie, QStringLiteral("Podsumowanie"));
    // The inner tabs need a refill too, as the summary is prepared in RefillRyczalt. pcChange
    // looks only at the outer tab, so both inner pages lead there. The signal is connected after
    // the pages are added, which keeps their insertion from firing it.
    connect(wew, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });
    ur->addWidget(wew, 1);
    pc->addTab(tsR, QStringLiteral("Ryczałt ewidencjonowany"));
    sgZ = ryczGrid(pc, "sgZ", ryczNaglowkiZ);
    pc->addTab(sgZ, QStringLiteral("Składka zdrowotna"));
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });

    // Copies the action into the connection, because the parameter does not outlive the call, and
    // returns the QAction so that a shortcut can be added to it.
    auto pozycja = [this](QMenu* menu, const QString& napis, std::function<void()> akcja) {
        QAction* a = menu->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pm = new QMenu(this);
    pozycja(pm, QStringLiteral("Przelicz"), [this] { PrzeliczClick(); });
    // Works on the whole year on the bar and needs no selected row, unlike the item above it.
    pozycja(pm, QStringLiteral("Przelicz otwarte miesiące"), [this] { PrzeliczOtwarteClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Zamknij"), [this] { ZamknijClick(); });
    pozycja(pm, QStringLiteral("Otwórz z powrotem"), [this] { OtworzClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Drukuj wykaz"), [this] { DrukujWykazClick(); });
    pozycja(pm, QStringLiteral("Edycja..."), [this] { EdycjaClick(); })->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    QMenu* jpk = pm->addMenu(QStringLiteral("JPK_EWP"));
    jpk->addAction(QStringLiteral("Eksport JPK"))->setEnabled(false);
    jpk->addAction(QStringLiteral("Import JPK"))->setEnabled(false);
    QMenu* kor = pm->addMenu(QStringLiteral("Korekta"));
    pozycja(kor, QStringLiteral("Przygotuj korektę tego miesiąca"), [this] { KorektaClick(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdycjaClick(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont& font) {
        auto* m = dynamic_cast<TMiesiacRyczalt*>(obj);
        if (sel || !m)
            return;
        // The month supplies its own row look. Bold and italic are set both ways, while a negative
        // background keeps the grid's colour.
        TKoloryWiersza k;
        m->KoloryWiersza(k);
        font.setBold(k.Pogrubienie);
        font.setItalic(k.Kursywa);
        if (k.Tlo >= 0)
            brush = ryczKolor(k.Tlo);
        // Comes after the row colour so that the rate columns show a darker shade of it, not a
        // fixed colour of their own.
        if (col >= 4 && col <= 12)
            brush = ryczPrzyciemnij(brush.isValid() ? brush : QColor(Qt::white));
    };
    sgZ->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sgZDblClick(); }); };
    sgZ->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&,
                              QFont& font) {
        auto* m = dynamic_cast<TMiesiacRyczalt*>(obj);
        if (sel || !m)
            return;
        // A closed month gets one background for the whole row, and the early return leaves out
        // the bold coloured result below.
        if (m->Zamkniety()) {
            brush = ryczKolor(16705221);
            return;
        }
        // Only the last column, "Na czysto", is stressed: one text colour for a loss, another for
        // a gain, and none for exactly zero.
        if (col == 16 && m->NaCzysto().units() != 0) {
            font.setBold(true);
            pismo = ryczKolor(m->NaCzysto().units() < 0 ? 1720267 : 37750);
        }
    };
}

TeRyczalt::~TeRyczalt() = default;

void TeRyczalt::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    // Must be set before the call below, since pcChange returns while it is false. Later shows
    // skip the fill and keep what the user had.
    wypelnione_ = true;
    RunHandler([this] { pcChange(); });
}

int TeRyczalt::Rok()
{
    // A start date of 0 means the bar has none; the current year is used then.
    const TDateTime od = belkaR->GetDataOd();
    return od != 0 ? DateTimeToQDate(od).year() : DateTimeToQDate(Date()).year();
}

void TeRyczalt::pcChange()
{
    if (!wypelnione_)
        return;
    // Page 1 is the health contribution grid, by the order of the addTab calls. Only the visible
    // grid is refilled; the other catches up when its tab is chosen.
    if (pc->currentIndex() == 1)
        RefillZdrowotna();
    else
        RefillRyczalt();
}

void TeRyczalt::RefillRyczalt()
{
    const int rok = Rok();
    // The returned months are not used. The calls come before the scan of the store so that a
    // month they bring in is found by it.
    for (int mm = 1; mm <= 12; ++mm)
        TMiesiacRyczalt::MiesiacNumer(rok, mm);
    QList<TwoxMiesiacPodatkowy*> miesiace;
    TBazaX1* baza = BazaRyczaltu();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* m = dynamic_cast<TMiesiacRyczalt*>(baza->GetItem(i));
        // Keeps live monthly records of this year only; yearly records are left out here because
        // the year is added separately at the end.
        if (m && !m->GetUsuniety() && !m->Roczny() && m->RR() == rok)
            miesiace << m;
    }
    // The comparison returns a signed number, as in a three-way compare, hence the test below
    // zero. A stable sort keeps store order for entries that compare equal.
    std::stable_sort(miesiace.begin(), miesiace.end(),
                     [](TwoxMiesiacPodatkowy* a, TwoxMiesiacPodatkowy* b) { return TwoxMiesiacPodatkowy::PorownajMiesiace(a, b) < 0; });
    auto nowa = std::make_unique<TwoxTempList>();
    for (TwoxMiesiacPodatkowy* m : miesiace)
        nowa->AddItem(m);
    // Added after the sort, so the year's total is the last row whatever the comparison would say.
    if (TRokRyczalt* r = TRokRyczalt::ZnajdzRok(EncodeDateTime(rok, 1, 1)))
        nowa->AddItem(r);
    WypelnijTabeleKlasy(&TMiesiacRyczalt::StaticClass(), sg, nowa.get(), 0, false, ryczWiersz, this);
    // 12 % and 14 % exist from 2022; the health deduction from the tax ended with 2021
    sg->ShowColumns(rok > 2021, {8, 10});
    // With the line above, 2021 shows column 18 and hides 8 and 10, and 2022 does the opposite.
    // The numbers are indexes into ryczNaglowki.
    sg->ShowColumns(rok < 2022, {18});
    // The grid has already been filled from the new list, so the old one can go. The chart panel
    // below reads lista_, so this has to come first.
    lista_ = std::move(nowa);
    TePanelWykres::Przygotuj(pPodsumowanie, belkaR, 6, panel_, QStringLiteral("Ryczałt ewidencjonowany"));
    // The panel may not exist or may be hidden; it is loaded only when neither is the case.
    if (panel_ && !panel_->isHidden())
        panel_->WczytajListe(*lista_, true);
}

void TeRyczalt::RefillZdrowotna()
{
    // Without a start date the grid keeps its last content, whereas RefillRyczalt falls back to
    // the current year.
    if (belkaR->GetDataOd() == 0)
        return;
    TRokRyczalt* r = TRokRyczalt::ZnajdzRok(EncodeDateTime(Rok(), 1, 1));
    auto nowa = std::make_unique<TwoxTempList>();
    // The check of r inside the loop condition covers a year with no record: no month is added and
    // the grid is filled from an empty list. Months the year does not have are skipped.
    for (int mm = 1; r && mm <= 12; ++mm)
        if (TMiesiacRyczalt* m = r->Miesiace(mm))
            nowa->AddItem(m);
    WypelnijTabeleKlasy(&TMiesiacRyczalt::StaticClass(), sgZ, nowa.get(), 0, false, ryczWierszZ, this);
    listaZ_ = std::move(nowa);
}

// Gives the month on the current row of sg, not of sgZ. Callers use the result without a null
// check, so they rely on AbortMsg not returning.
TMiesiacRyczalt* TeRyczalt::Wybrany()
{
    auto* m = dynamic_cast<TMiesiacRyczalt*>(sg->CurrentObject());
    if (!m)
        AbortMsg();
    return m;
}

void TeRyczalt::EdycjaClick()
{
    // Called only for its check, to stop when no month is selected.
    Wybrany();
    EdytujWybrany(sg);
    // Refills whether or not the edit was confirmed, because the result of EdytujWybrany is not
    // looked at.
    pcChange();
}

void TeRyczalt::sgZDblClick()
{
    // A double click away from a month is simply ignored here, without the abort that Wybrany
    // would cause.
    if (!dynamic_cast<TMiesiacRyczalt*>(sgZ->CurrentObject()))
        return;
    EdytujWybrany(sgZ);
    pcChange();
}

void TeRyczalt::PrzeliczClick()
{
    Wybrany()->Przelicz();
    pcChange();
}

void TeRyczalt::PrzeliczOtwarteClick()
{
    PrzeliczOtwarteMiesiaceRyczaltu(Rok());
    pcChange();
}

void TeRyczalt::ZamknijClick()
{
    // Once closed, the month is left out by PrzeliczOtwarteMiesiaceRyczaltu until OtworzClick
    // clears the flag.
    Wybrany()->PubSetZamkniety(true);
    pcChange();
}

void TeRyczalt::OtworzClick()
{
    Wybrany()->PubSetZamkniety(false);
    pcChange();
}

void TeRyczalt::KorektaClick()
{
    Wybrany()->Koryguj();
    pcChange();
}

void TeRyczalt::DrukujWykazClick()
{
    // Stays empty when there is no default user or the user has no data; the period is still
    // printed.
    QString firma;
    if (TUzytkownik* u = DomyslnyUzytkownik(); u && u->Dane()) {
        const TDane& d = *u->Dane();
        // The heading is joined with HTML line breaks, so each part is escaped on its own first;
        // an ampersand or angle bracket in a company name would otherwise be read as markup.
        firma = JoinValues(QStringLiteral("<BR>"), {d.Nazwa().toHtmlEscaped(), AdresWLiniach(d, 0).toHtmlEscaped(),
                                                    IdentyfikatoryDanych(d, true, true).toHtmlEscaped()});
    }
    // The period text is escaped here, but firma is not escaped again: that would turn its line
    // breaks into visible text.
    DrukujTabele(sg, JoinValues(QStringLiteral("<BR>"), {belkaR->GetOkresTekst().toHtmlEscaped(), firma}), 1);
}
