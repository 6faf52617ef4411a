/*
 * Shows internal vouchers in a tabbed grid and lets the user add, clone or edit one. The first
 * showing of the window fills the grid; afterwards a tab change or a successful add, clone or edit
 * calls Refill. Refill reads the period, the text filter and the deleted-records switch afresh,
 * lets DowodyWewnetrzneZakladki pick and sort the vouchers, and has dowodyWiersz write the rows.
 * The vouchers come from the shared voucher base, while the window owns just the list object
 * behind the rows and swaps it at the end of a refill.
 */
#include "staff/ui/TeDowodyWewnetrzne.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxKwoty.h"
#include "shell/ui/strona_glowna.h"
#include "staff/woxDowodWewnetrzny.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The position in this list is the column number that dowodyWiersz writes to, counted from 0;
// column 0, "lp", gets nothing from there. Moving a heading means changing dowodyWiersz,
// dowodyKolumnySrodka and the column test in the colour handler as well.
const QStringList dowodyNaglowki{
    QStringLiteral("lp"),           QStringLiteral("data wystawienia"), QStringLiteral("nazwa"),
    QStringLiteral("numer"),        QStringLiteral("rodzaj"),           QStringLiteral("opis zdarzenia gospodarczego"),
    QStringLiteral("data zdarzenia"), QStringLiteral("kwota"),          QStringLiteral("wystawił"),
    QStringLiteral("kategoria"),    QStringLiteral("data do PIT"),      QStringLiteral("zaksięgowany"),
    QStringLiteral("kwota księgowania"), QStringLiteral("kolumna księgi"), QStringLiteral("środek trwały"),
    QStringLiteral("KST"),          QStringLiteral("numer inw.")};

// Asset name, KST and inventory number, by their index in dowodyNaglowki. Refill shows them on the
// write-offs tab and hides them on the other three.
const QSet<int> dowodyKolumnySrodka{14, 15, 16};

void dowodyWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    // An object of another class leaves its row blank instead of being read as a voucher.
    auto* d = dynamic_cast<TDowodWewnetrzny*>(obj);
    if (!d)
        return;
    g->PutDate(row, 1, d->DataWystawienia());
    g->PutText(row, 2, d->Nazwa());
    g->PutText(row, 3, d->Numer());
    g->PutText(row, 4, d->Rodzaj());
    g->PutText(row, 5, d->Tytul());
    g->PutDate(row, 6, d->DataZdarzenia());
    g->PutCurrency(row, 7, d->Kwota(), pfZlGr);
    g->PutText(row, 8, d->ImieNazwiskoWystawcy());
    g->PutText(row, 9, d->Kategoria());
    g->PutDate(row, 10, d->DataDoPIT());
    g->PutDate(row, 11, d->DataKsiegowania());
    g->PutCurrency(row, 12, d->KwotaKsiegowania(), pfZlGr);
    g->PutText(row, 13, d->OpisKsiegowania());
    g->PutText(row, 14, d->NazwaSrodkaTrwalego());
    g->PutText(row, 15, d->KST());
    g->PutText(row, 16, d->NumerInwentarzowy());
}

// The one-voucher actions: an empty choice is told, not passed over in silence.
void dowodyWymaganyWybor(TwoxGrid* sg)
{
    // The message comes before the throw because EAbort itself carries no text here. The throw
    // ends the calling action, so code after this check can count on a current object.
    if (!sg->CurrentObject()) {
        MsgInfo(QStringLiteral("Najpierw wybierz dowód wewnętrzny na liście."));
        throw EAbort();
    }
}

// The service is a hook that may be unset. Testing it first makes an unset hook count as "no"
// instead of being called.
bool dowodyUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

} // namespace

// Makes one pass over the base, dropping vouchers test by test, then sorts what is left. The
// result holds bare pointers to the base's vouchers, so the caller must not delete them.
QList<TDowodWewnetrzny*> DowodyWewnetrzneZakladki(int zakladka, TDateTime od, TDateTime doDnia, const QString& filtr,
                                                  bool usuniete)
{
    QList<TDowodWewnetrzny*> wynik;
    TBazaX1* b = BazaDowodowWewnetrznych();
    // The test of b sits in the loop condition, so a missing base gives an empty list.
    for (int i = 0; b && i < b->Count(); ++i) {
        auto* d = dynamic_cast<TDowodWewnetrzny*>(b->GetItem(i));
        // deleted vouchers stay out unless the user asked to see deleted records, as in every list
        if (!d || (d->GetUsuniety() && !usuniete))
            continue;
        // Dropping the time of day makes both ends of the period inclusive: a voucher at 45000.75
        // with doDnia 45000 becomes 45000, which is not greater, and stays. A bound of 0 leaves
        // that end open.
        const double dzien = std::floor(d->DataWystawienia());
        if ((od != 0 && dzien < std::floor(od)) || (doDnia != 0 && dzien > std::floor(doDnia)))
            continue;
        if (!filtr.isEmpty() && !d->PasujeDoFiltra(filtr))
            continue;
        // Tabs 1 and 2 split the vouchers by DowodKsiegowy, while tab 3 looks at the type alone.
        // Tab 0 meets none of these conditions and keeps them all.
        if ((zakladka == 1 && d->DowodKsiegowy()) || (zakladka == 2 && !d->DowodKsiegowy()) ||
            (zakladka == 3 && d->Typ() != tdOdpisyAmortyzacji))
            continue;
        wynik << d;
    }
    // Vouchers with equal date and number keep the base's order, so rows do not swap places
    // between refills.
    std::stable_sort(wynik.begin(), wynik.end(), [](TDowodWewnetrzny* a, TDowodWewnetrzny* b) {
        if (a->DataWystawienia() != b->DataWystawienia())
            return a->DataWystawienia() < b->DataWystawienia();
        return a->Numer() < b->Numer();
    });
    return wynik;
}

TeDowodyWewnetrzne::TeDowodyWewnetrzne(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDowodyWewnetrzne"));
    setWindowTitle(QStringLiteral("Dowody wewnętrzne"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Nowy dowód wewnętrzny"), b_Nowy, [this] { NowyClick(); }, "bNowy");
    PrzyciskPaska(pasek, this, QStringLiteral("Edytuj"), b_Notka, [this] { EdytujClick(); }, "bEdytuj");
    PrzyciskPaska(pasek, this, QStringLiteral("Sklonuj"), b_Dodaj_Dok, [this] { SklonujClick(); }, "bSklonuj");
    pasek->addStretch(1);
    // the list's print, PDF, mail and table actions, at the bar's right
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasek->addWidget(panelGrida);
    uklad->addLayout(pasek);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    for (const QString& t : {QStringLiteral("wszystkie"), QStringLiteral("dowody wewnętrzne"), QStringLiteral("dowody księgowe"),
                             QStringLiteral("odpisy amortyzacyjne")})
        tc->addTab(t);
    tc->setExpanding(false);
    tc->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 136px; }"));
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged, and sg does not exist yet at this point.
    connect(tc, &QTabBar::currentChanged, this, [this](int) { RunHandler([this] { Refill(); }); });
    uklad->addWidget(tc);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Dowody wewnętrzne"));
    sg->SetColCount(int(dowodyNaglowki.size()));
    sg->SetColumnHeaders(dowodyNaglowki);
    sg->Loaded();
    uklad->addWidget(sg, 1);
    pm = new QMenu(this);
    connect(pm->addAction(QStringLiteral("Nowy dowód wewnętrzny")), &QAction::triggered, this,
            [this] { RunHandler([this] { NowyClick(); }); });
    // the list panel's "Więcej" offers this menu too: its "Sklonuj" clones like the button
    connect(pm->addAction(QStringLiteral("Sklonuj")), &QAction::triggered, this, [this] { RunHandler([this] { SklonujClick(); }); });
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("Edytuj")), &QAction::triggered, this, [this] { RunHandler([this] { EdytujClick(); }); });
    sg->PopupMenu = pm;
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    // Marks the kind cell (column 4) in yellow while the voucher's type is undetermined. Selected
    // rows are left alone so that the selection stays readable.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* d = dynamic_cast<TDowodWewnetrzny*>(obj);
        if (!sel && d && kol == 4 && d->Typ() == tdNieokreslony)
            brush = QColor(255, 214, 74);
    };
}

// Defined here and not in the header, where TwoxTempList is just declared: unique_ptr needs the
// complete type to delete it.
TeDowodyWewnetrzne::~TeDowodyWewnetrzne() = default;

// Qt sends this event at each showing; the flag limits the automatic fill to the first one.
void TeDowodyWewnetrzne::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    // Set before the tab is touched, since Refill returns at once without it. The explicit Refill
    // below is needed because setCurrentIndex(0) emits nothing when tab 0 is already current.
    wypelnione_ = true;
    tc->setCurrentIndex(0);
    RunHandler([this] { Refill(); });
}

void TeDowodyWewnetrzne::Refill()
{
    if (!wypelnione_)
        return;
    TDateTime od = 0, doDnia = 0;
    OkresGlownegoOkna(od, doDnia);
    const QString filtr = GlownyFiltr ? GlownyFiltr->text().trimmed() : QString();
    const bool usuniete = dowodyUsuniete();
    // The new list is built aside. The old one in lista_ must live until the grid has been filled
    // from the new one, so the move comes last.
    auto nowa = std::make_unique<TwoxTempList>();
    for (TDowodWewnetrzny* d : DowodyWewnetrzneZakladki(tc->currentIndex(), od, doDnia, filtr, usuniete))
        nowa->Add(d);
    sg->BeginUpdate(QStringLiteral("dowody"));
    sg->SetPokazujUsuniete(usuniete);
    WypelnijTabeleKlasy(&TDowodWewnetrzny::StaticClass(), sg, nowa.get(), 0, false, dowodyWiersz, this);
    sg->ShowColumns(tc->currentIndex() == 3, dowodyKolumnySrodka);
    sg->EndUpdate(QStringLiteral("dowody"));
    lista_ = std::move(nowa);
}

void TeDowodyWewnetrzne::NowyClick()
{
    if (DodajIPokaz(sg, BazaDowodowWewnetrznych(), new TDowodWewnetrzny(), false))
        Refill();
}

void TeDowodyWewnetrzne::SklonujClick()
{
    // Tells the user about an empty choice first; RequireObject then checks the class of the
    // chosen object.
    dowodyWymaganyWybor(sg);
    auto* d = dynamic_cast<TDowodWewnetrzny*>(sg->RequireObject(&TDowodWewnetrzny::StaticClass()));
    if (!d)
        AbortMsg();
    if (DodajIPokaz(sg, BazaDowodowWewnetrznych(), TDowodWewnetrzny::CreateKopia(*d), false))
        Refill();
}

void TeDowodyWewnetrzne::EdytujClick()
{
    dowodyWymaganyWybor(sg);
    if (EdytujWybrany(sg))
        Refill();
}
