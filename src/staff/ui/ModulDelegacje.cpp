/*
 * Shows business trips as a table and passes commands on to the chosen TDelegacja. Refill drives
 * the display: it takes the period and the text filter of the main window, lets DelegacjeDoListy
 * pick the trips from the store, and has WierszDelegacji write one row for each. Commands on a
 * single trip go through WybranaDelegacja first, and those that add, edit, clone or settle a trip
 * lead back to Refill. Refill has no effect until the window has been shown once. On the way to
 * the table trips travel as plain pointers into the store, not as copies.
 */
#include "staff/ui/ModulDelegacje.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxGly.h"
#include "shell/ui/strona_glowna.h"
#include "staff/wox_dm_Delegacje.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// The position in this list is the column number used by WierszDelegacji and by
// delegacjeKolumnyRozliczen: "lp" is 0, "zaliczka" 10, "rachunki" 19. A heading inserted in the
// middle means renumbering both.
const QStringList delegacjeNaglowki{
    QStringLiteral("lp"),        QStringLiteral("numer"),      QStringLiteral("rozl."),      QStringLiteral("data"),
    QStringLiteral("cel wyjazdu"), QStringLiteral("od"),       QStringLiteral("do"),         QStringLiteral("dni"),
    QStringLiteral("pracownik"), QStringLiteral("miejscowość"), QStringLiteral("zaliczka"),  QStringLiteral("diety"),
    QStringLiteral("noclegi"),   QStringLiteral("przejazdy"),  QStringLiteral("ogółem"),     QStringLiteral("do wypłaty"),
    QStringLiteral("do zwrotu"), QStringLiteral("data rozliczenia"), QStringLiteral("data wypłaty"), QStringLiteral("rachunki")};

// Columns "zaliczka" to "do zwrotu", shown or hidden together by the "rozliczenia" box. The two
// dates of settlement and payment and the count of accounts (17 to 19) are outside the set.
const QSet<int> delegacjeKolumnyRozliczen{10, 11, 12, 13, 14, 15, 16};

// Writes columns 1 to 19; column 0, "lp", is not written here. An object that is not a TDelegacja
// leaves its row as it came.
void WierszDelegacji(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* d = dynamic_cast<TDelegacja*>(obj);
    if (!d)
        return;
    g->PutText(row, 1, d->Numer());
    g->PutBool(row, 2, d->Rozliczona(), pfBoolean);
    g->PutDate(row, 3, d->DataWystawienia());
    g->PutText(row, 4, d->CelDelegowania());
    g->PutDate(row, 5, d->TerminOd());
    g->PutDate(row, 6, d->TerminDo());
    g->PutCurrency(row, 7, Currency::fromInt(d->IleDni()), pfInteger);
    g->PutText(row, 8, SafeDaneText(d->Pracownik(), 1));
    g->PutText(row, 9, d->MiejsceDelegowania());
    g->PutCurrency(row, 10, d->ZaliczkaUdzielona(), pfZlGr);
    g->PutCurrency(row, 11, d->Diety(), pfZlGr);
    // One column made of two amounts: 200 by accounts and 45 as a lump sum show as 245.
    g->PutCurrency(row, 12, d->NoclegiWgRachunkow() + d->NoclegiRYczalt(), pfZlGr);
    // the commuting lump sum is already inside the total of journeys
    g->PutCurrency(row, 13, d->PrzejazdyDojazdy(), pfZlGr);
    g->PutCurrency(row, 14, d->OgolemWYdatki(), pfZlGr);
    g->PutCurrency(row, 15, d->DoWyplaty(), pfZlGr);
    g->PutCurrency(row, 16, d->DoZwrotu(), pfZlGr);
    g->PutDate(row, 17, d->DAtaRozliczenia());
    g->PutDate(row, 18, d->DAtaWyplaty());
    g->PutCurrency(row, 19, Currency::fromInt(d->IleRachunkow()), pfInteger);
}

} // namespace

// Walks the store once and drops a trip at the first test it fails. Removed trips are skipped
// whatever the filters say, and a missing store gives an empty list, because the loop condition
// tests b first.
QList<TDelegacja*> DelegacjeDoListy(TDateTime od, TDateTime doDnia, const QString& filtr, bool tylkoNierozliczone)
{
    QList<TDelegacja*> wynik;
    TBazaX1* b = BazaDelegacji();
    for (int i = 0; b && i < b->Count(); ++i) {
        auto* d = dynamic_cast<TDelegacja*>(b->GetItem(i));
        if (!d || d->GetUsuniety())
            continue;
        if (tylkoNierozliczone && d->Rozliczona())
            continue;
        // The day of issue is tested, not the days of the journey. The test is skipped only when
        // both bounds are 0; with one bound set, DateInRange receives the other as 0.
        if ((od != 0 || doDnia != 0) && !DateInRange(false, d->DataWystawienia(), od, doDnia))
            continue;
        // The employee is looked at only when the trip itself does not match, and the pointer is
        // tested before it is dereferenced, as a trip may have no party.
        if (!filtr.isEmpty() && !d->PasujeDoFiltra(filtr) && !(d->OdbiorcaIfAny() && MatchesDane(filtr, *d->OdbiorcaIfAny())))
            continue;
        wynik << d;
    }
    return wynik;
}

TeDelegacje::TeDelegacje(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDelegacje"));
    setWindowTitle(QStringLiteral("Delegacje"));
    resize(1100, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    pasek->setContentsMargins(0, 0, 0, 0);
    PrzyciskPaska(pasek, this, QStringLiteral("Nowa delegacja"), b_Nowy, [this] { bNowaClick(); }, "bNowa");
    PrzyciskPaska(pasek, this, QStringLiteral("Rozlicz"), b_Notka, [this] { bRozliczClick(); }, "bRozlicz");
    pmDokumenty = new QMenu(this);
    auto dokument = [&](const QString& napis, void (TeDelegacje::*m)()) {
        // The connected lambda copies this and m, since it runs long after the constructor and its
        // locals are gone.
        connect(pmDokumenty->addAction(napis), &QAction::triggered, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
    };
    dokument(QStringLiteral("KW na zaliczkę"), &TeDelegacje::bkwnazaliczkeclick);
    dokument(QStringLiteral("KP na zwrot zaliczki"), &TeDelegacje::bKPnazwrotzaliczkiClick);
    dokument(QStringLiteral("KW na zwrot kosztów"), &TeDelegacje::bKWnazwrotkosztowClick);
    // The click handler is empty on purpose of the menu attached next, which holds the three cash
    // entries.
    TwoxClickableLabel* bDokumenty = PrzyciskPaska(pasek, this, QStringLiteral("Dokumenty"), b_Dodaj_Dok, [] {}, "bDokumenty");
    bDokumenty->SetDropDownMenu(pmDokumenty);
    PrzyciskPaska(pasek, this, QStringLiteral("Sklonuj"), b_Dodaj_Dok, [this] { bSklonujClick(); }, "bSklonuj");
    pasek->addStretch(1);
    PrzyciskPaska(pasek, this, QStringLiteral("Rozliczenie"), b_Notka, [this] { bdrukujrozliczenieClick(); }, "bRozliczenie");
    uklad->addLayout(pasek);

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Wykaz delegacji"));
    sg->SetColCount(int(delegacjeNaglowki.size()));
    sg->SetColumnHeaders(delegacjeNaglowki);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    auto* dol = new QHBoxLayout;
    cbNierozliczone = new QCheckBox(QStringLiteral("tylko nie rozliczone"), this);
    cbNierozliczone->setObjectName(QStringLiteral("cbNierozliczone"));
    cbRozliczenia = new QCheckBox(QStringLiteral("rozliczenia"), this);
    cbRozliczenia->setObjectName(QStringLiteral("cbRozliczenia"));
    cbRozliczenia->setChecked(true);
    dol->addWidget(cbNierozliczone);
    dol->addWidget(cbRozliczenia);
    dol->addStretch(1);
    // the panel's "Więcej" drops the list's popup menu; below the list, where the bar of
    // buttons leaves it room
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    panelGrida->setMinimumWidth(360);
    dol->addWidget(panelGrida);
    uklad->addLayout(dol);
    // Connected after cbRozliczenia has been checked, so setting that default does not call
    // Refill.
    for (QCheckBox* c : {cbNierozliczone, cbRozliczenia})
        connect(c, &QCheckBox::toggled, this, [this] { RunHandler([this] { Refill(); }); });

    pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, const QKeySequence& klawisz, void (TeDelegacje::*m)()) {
        QAction* a = pm->addAction(napis);
        if (!klawisz.isEmpty())
            a->setShortcut(klawisz);
        connect(a, &QAction::triggered, this, [this, m] { RunHandler([this, m] { (this->*m)(); }); });
    };
    pozycja(QStringLiteral("Nowa delegacja"), QKeySequence(Qt::CTRL | Qt::Key_Insert), &TeDelegacje::bNowaClick);
    pozycja(QStringLiteral("Zmień..."), QKeySequence(Qt::ALT | Qt::Key_Return), &TeDelegacje::bEdycjaClick);
    pozycja(QStringLiteral("Sklonuj"), {}, &TeDelegacje::bSklonujClick);
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj delegację..."), QKeySequence(Qt::CTRL | Qt::Key_D), &TeDelegacje::bDrukujClick);
    pozycja(QStringLiteral("Drukuj wykaz delegacji"), QKeySequence(Qt::CTRL | Qt::Key_P), &TeDelegacje::bDrukujWykazClick);
    pm->addSeparator();
    pozycja(QStringLiteral("Rozlicz delegację..."), {}, &TeDelegacje::bRozliczClick);
    pozycja(QStringLiteral("Drukuj rozliczenie"), {}, &TeDelegacje::bdrukujrozliczenieClick);
    pm->addSeparator();
    pozycja(QStringLiteral("KW na zaliczkę"), {}, &TeDelegacje::bkwnazaliczkeclick);
    pozycja(QStringLiteral("KP na zwrot zaliczki"), {}, &TeDelegacje::bKPnazwrotzaliczkiClick);
    pozycja(QStringLiteral("KW na zwrot kosztów"), {}, &TeDelegacje::bKWnazwrotkosztowClick);
    // The window gets the actions too, so that their shortcuts work while the popup menu is
    // closed.
    addActions(pm->actions());
    sg->PopupMenu = pm;
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdycjaClick(); }); };
}

TeDelegacje::~TeDelegacje() = default;

void TeDelegacje::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    // Set before the call, because Refill returns at once while the flag is false. Later showings
    // stop at the test above and keep the table as it is.
    wypelnione_ = true;
    RunHandler([this] { Refill(); });
}

void TeDelegacje::Refill()
{
    if (!wypelnione_)
        return;
    TDateTime od = 0, doDnia = 0;
    OkresGlownegoOkna(od, doDnia);
    const QString filtr = GlownyFiltr ? GlownyFiltr->text().trimmed() : QString();
    // Given the count of the whole store, the most the filters can let through.
    auto nowa = std::make_unique<TwoxTempList>(BazaDelegacji() ? BazaDelegacji()->Count() : 0);
    for (TDelegacja* d : DelegacjeDoListy(od, doDnia, filtr, cbNierozliczone->isChecked()))
        nowa->Add(d);
    sg->BeginUpdate(QStringLiteral("delegacje"));
    WypelnijTabeleKlasy(&TDelegacja::StaticClass(), sg, nowa.get(), 0, false, WierszDelegacji, this);
    sg->ShowColumns(cbRozliczenia->isChecked(), delegacjeKolumnyRozliczen);
    sg->EndUpdate(QStringLiteral("delegacje"));
    // Swapped in last: the previous list lives until the table has been refilled from the new one,
    // which then lives as long as its rows are shown.
    lista_ = std::move(nowa);
}

// Callers dereference the result without a null test, so they depend on MsgErrorAbort not
// returning here.
TDelegacja* TeDelegacje::WybranaDelegacja()
{
    auto* d = dynamic_cast<TDelegacja*>(ObiektWiersza(sg, -1));
    // an action without a chosen trip is told, not passed over in silence
    if (!d)
        MsgErrorAbort(QStringLiteral("Zaznacz delegację w tabeli."));
    return d;
}

void TeDelegacje::bNowaClick()
{
    // The new trip is handed over at once and no pointer to it is kept here.
    if (DodajIPokaz(sg, BazaDelegacji(), new TDelegacja(), false))
        Refill();
}

void TeDelegacje::bEdycjaClick()
{
    // Called only for its check of the choice; EdytujWybrany then takes the row from the grid by
    // itself.
    WybranaDelegacja();
    if (EdytujWybrany(sg))
        Refill();
}

void TeDelegacje::bSklonujClick()
{
    TDelegacja* d = WybranaDelegacja();
    if (DodajIPokaz(sg, BazaDelegacji(), TDelegacja::CreateKopia(*d), false))
        Refill();
}

void TeDelegacje::bDrukujClick() { WybranaDelegacja()->Drukuj(); }

void TeDelegacje::bDrukujWykazClick()
{
    // The table is printed as a whole, so no chosen trip is needed. Without a main window or its
    // bar the period text is empty.
    TWoxBelkaFiltrujaca* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
    DrukujTabele(sg, belka ? belka->GetOkresTekst() : QString(), 0);
}

void TeDelegacje::bRozliczClick()
{
    WybranaDelegacja()->Rozlicz();
    // With "tylko nie rozliczone" checked, a trip that has just become settled has to leave the
    // list.
    Refill();
}

void TeDelegacje::bdrukujrozliczenieClick() { WybranaDelegacja()->DrukujRozliczenie(); }
void TeDelegacje::bkwnazaliczkeclick() { WybranaDelegacja()->KWNaZaliczke(); }
void TeDelegacje::bKPnazwrotzaliczkiClick() { WybranaDelegacja()->KPNaZwrotZaliczki(); }
void TeDelegacje::bKWnazwrotkosztowClick() { WybranaDelegacja()->KWNaZwrotKosztow(); }
