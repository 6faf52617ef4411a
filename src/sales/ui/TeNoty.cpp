/*
 * Lists debit notes and accounting notes together in one grid, and lets the user add, edit, print
 * or send them. Refill walks both databases, keeps the notes that match the current period and
 * text filter, and writes a row for each according to its class. It does nothing until the window
 * is first shown, and each later show fills the grid again. Buttons, menu and double click lead to
 * the same handlers, which work on the grid's selected row or add a new note.
 */
#include "sales/ui/TeNoty.h"

#include "core/woxFilters.h"
#include "core/woxJoin.h"
#include "documents/woxNotyKsiegowe.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

TeNoty::TeNoty(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeNoty"));
    setWindowTitle(QStringLiteral("Noty"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bNotaObciazeniowa = PrzyciskRozliczen(this, pasek, QStringLiteral("bNotaObciazeniowa"), QStringLiteral("Nota obciążeniowa"),
                                      [this] { bNotaObciazeniowaClick(); });
    bNotaKsiegowa = PrzyciskRozliczen(this, pasek, QStringLiteral("bNotaKsiegowa"), QStringLiteral("Nota księgowa"), [this] { bNotaKsiegowaClick(); });
    bEdytuj = PrzyciskRozliczen(this, pasek, QStringLiteral("bEdytuj"), QStringLiteral("Edytuj"), [this] { bEdytujClick(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // The captions must stay in the order of the kn constants, which are used as column numbers:
    // knKontrahent is 6 and "kontrahent" is the seventh caption. The last, empty caption has no
    // constant.
    sg = SiatkaRozliczen(this, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("typ"), QStringLiteral("numer"), QStringLiteral("data"),
                      QStringLiteral("za okres od"), QStringLiteral("za okres do"), QStringLiteral("kontrahent"),
                      QStringLiteral("tytułem"), QStringLiteral("kwota"), QStringLiteral("termin"), QStringLiteral("zapłacona"),
                      QStringLiteral("dnia"), QStringLiteral("razem"), QString()});
    sg->SetColWidth(knKontrahent, 240);
    sg->SetColWidth(knTytulem, 200);
    uklad->addWidget(sg, 1);
    pm = new QMenu(this);
    PozycjaListy(this, pm, QStringLiteral("Nota obciążeniowa"), [this] { bNotaObciazeniowaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Nota księgowa"), [this] { bNotaKsiegowaClick(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Edycja..."), [this] { bEdytujClick(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    PozycjaListy(this, pm, QStringLiteral("Drukuj"), [this] { WybranyWiersz(sg)->Drukuj(); });
    PozycjaListy(this, pm, QStringLiteral("Wyślij mailem w PDF..."), [this] { WybranyWiersz(sg)->EnsurePdf(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Drukuj wykaz"), [this] { wykazClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    sg->SetMenu(pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdytujClick(); }); };
}

// The grid is a child widget, deleted by Qt only after this body, so it still exists while its
// rows are cleared.
TeNoty::~TeNoty() { WyczyscTabele(sg, this); }

void TeNoty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Set before Refill, which would otherwise return at once. Qt also sends a show event when a
    // minimised window is restored, so the list is refreshed then too.
    gotowe_ = true;
    RunHandler([this] { Refill(); });
}

// Gathers the matching notes in a temporary list first and fills the grid from it in one pass. The
// list starts with the debit notes, because their database comes first in the loop.
void TeNoty::Refill()
{
    if (!gotowe_)
        return;
    TDateTime od = 0, do_ = 0;
    OkresListy(od, do_);
    const QString filtr = FiltrListy();
    TwoxTempList lista;
    for (TBazaX1* baza : {BazaNotObciazeniowych(), BazaNotKsiegowych()}) {
        // Must come before Count(), so that the loop runs over the loaded entries.
        baza->WczytajJesliTrzeba();
        for (int i = 0; i < baza->Count(); ++i) {
            auto* o = dynamic_cast<TWoxCommonObject*>(baza->GetItem(i));
            if (!o || o->GetUsuniety())
                continue;
            // Data() is called on the concrete class, so the date is fetched separately for each
            // kind of note. An object of neither class is skipped.
            TDateTime data = 0;
            if (auto* n = dynamic_cast<TNotaObciazeniowa*>(o))
                data = n->Data();
            else if (auto* k = dynamic_cast<TNotaKsiegowa*>(o))
                data = k->Data();
            else
                continue;
            // The date is tested first, and an empty filter accepts every note in the period
            // without calling PasujeDoFiltra.
            if (DateInRange(false, data, od, do_) && (filtr.isEmpty() || o->PasujeDoFiltra(filtr)))
                lista.DodajObiekt(o, false);
        }
    }
    // Each row is written by the note's class. An accounting note sets no period, due date or
    // payment cells, so those columns get values from debit notes only.
    WypelnijTabele(sg, &lista, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       if (auto* n = dynamic_cast<TNotaObciazeniowa*>(obj)) {
                           g->PutText(row, knTyp, QStringLiteral("nota obciążeniowa"));
                           g->PutText(row, knNumer, n->Numer());
                           g->PutDate(row, knData, n->Data());
                           g->PutDate(row, knOd, n->ZaOkresOd());
                           g->PutDate(row, knDo, n->ZaOkresDo());
                           g->PutObject(row, knKontrahent, n->Odbiorca());
                           g->PutText(row, knTytulem, n->Tytulem());
                           g->PutCurrency(row, knKwota, n->Kwota(), pfZlGr);
                           g->PutDate(row, knTermin, n->Termin());
                           g->PutBool(row, knZaplacona, n->Zalatwione(), pfCheck);
                           g->PutDate(row, knDnia, n->DataZaplaty());
                           g->PutCurrency(row, knRazem, n->Kwota(), pfZlGr);
                       } else if (auto* k = dynamic_cast<TNotaKsiegowa*>(obj)) {
                           g->PutText(row, knTyp, QStringLiteral("nota księgowa"));
                           g->PutText(row, knNumer, k->Numer());
                           g->PutDate(row, knData, k->Data());
                           g->PutObject(row, knKontrahent, k->Odbiorca());
                           g->PutText(row, knTytulem, k->Tytulem());
                           g->PutCurrency(row, knKwota, k->Kwota(), pfZlGr);
                           g->PutCurrency(row, knRazem, k->Kwota(), pfZlGr);
                       }
                   },
                   this);
}

// The new note is handed over to DodajIPokaz together with its database; this window keeps no
// pointer to it. The two kinds must go to their own databases, as Refill reads both.
void TeNoty::bNotaObciazeniowaClick() { DodajIPokaz(sg, BazaNotObciazeniowych(), new TNotaObciazeniowa(), false); }

void TeNoty::bNotaKsiegowaClick() { DodajIPokaz(sg, BazaNotKsiegowych(), new TNotaKsiegowa(), false); }

void TeNoty::bEdytujClick()
{
    // The returned row is not used; the edit below is reached only if this call returns normally.
    WybranyWiersz(sg);
    EdytujWybrany(sg);
}

// Passes on the same two criteria by which Refill chose the rows, the filter text first and then
// the period.
void TeNoty::wykazClick() { DrukujWykazListy(sg, JoinValues(QStringLiteral(" · "), {FiltrListy(), OkresListyTekst()})); }
