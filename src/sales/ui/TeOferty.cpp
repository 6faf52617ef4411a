/*
 * Shows the offers of the chosen period with the lines of the current one below, and turns an
 * offer into a copy, a pro-forma or a classic order. Refill collects the offers into lista_, which
 * feeds both the grid and the chart, so the chart is refreshed last. The two check boxes narrow
 * that list, and their state is kept in the settings between openings. Commands that need an offer
 * take it from wybrana(), which reports an error when none is selected.
 */
#include "sales/ui/TeOferty.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "documents/woxZamowienia.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxRozliczenia.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>

namespace {
const QString ofCrlf = QStringLiteral("\r\n");
// These numbers are the keys under which the check boxes are stored. PrzedWypelnieniem reads them
// and cbWazneClick writes them, so changing one would lose the user's saved choice.
constexpr int ofOpcjaTylkoWazne = 124;
constexpr int ofOpcjaTylkoOczekujace = 125;
}

TeOferty::TeOferty(QWidget* owner)
    : TSprzedazOknoListy(owner, QStringLiteral("TeOferty"), QStringLiteral("Oferty"), 700, 13), lista_(new TwoxTempList())
{
    auto* pasek = PasekPrzyciskow();
    bOferta = PrzyciskRozliczen(this, pasek, QStringLiteral("bOferta"), QStringLiteral("Nowa oferta"), [this] { bOfertaClick(); });
    bSklonuj = PrzyciskRozliczen(this, pasek, QStringLiteral("bSklonuj"), QStringLiteral("Sklonuj"), [this] { bSklonujClick(); });
    bSklonuj->setToolTip(QStringLiteral("Duplikuj"));
    bProFormaDoOferty = PrzyciskRozliczen(this, pasek, QStringLiteral("bProFormaDoOferty"), QStringLiteral("Pro-forma do oferty"),
                                      [this] { bProFormaDoOfertyClick(); });
    bZamowienieDoOferty = PrzyciskRozliczen(this, pasek, QStringLiteral("bZamowienieDoOferty"), QStringLiteral("Klasyczne zamówienie"),
                                        [this] { bZamowienieDoOfertyClick(); });
    bZamowienie = PrzyciskRozliczen(this, pasek, QStringLiteral("bZamowienie"), QStringLiteral("Zamówienie KSEF"), [this] { bZamowienieClick(); });
    bJakToDziala = PrzyciskRozliczen(this, pasek, QStringLiteral("bJakToDziala"), QStringLiteral("Jak to działa?"), [] { PokazPomocZamowienKSEF(); });
    pasek->addStretch(1);
    cbWazne = new QCheckBox(QStringLiteral("ważne"), this);
    cbWazne->setObjectName(QStringLiteral("cbWazne"));
    cbOczekuje = new QCheckBox(QStringLiteral("oczekujące"), this);
    cbOczekuje->setObjectName(QStringLiteral("cbOczekuje"));
    pasek->addWidget(cbWazne);
    pasek->addWidget(cbOczekuje);
    UlozListe({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"), QStringLiteral("status"),
                      QStringLiteral("klient"), QStringLiteral("termin"), QStringLiteral("ważna"), QStringLiteral("netto"),
                      QStringLiteral("brutto"), QStringLiteral("zamówienie"), QStringLiteral("faktura")});
    sg->SetColWidth(koKlient, 260);
    sgDolny = SiatkaPozycjiZamowien(pcDolny);
    pcDolny->addTab(sgDolny, QStringLiteral("Szczegóły"));

    pm = new QMenu(this);
    PozycjaListy(this, pm, QStringLiteral("Nowa oferta..."), [this] { bOfertaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Sklonuj ofertę"), [this] { bSklonujClick(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Pro-forma do oferty"), [this] { bProFormaDoOfertyClick(); });
    PozycjaListy(this, pm, QStringLiteral("Klasyczne zamówienie do oferty"), [this] { bZamowienieDoOfertyClick(); });
    PozycjaListy(this, pm, QStringLiteral("Zamówienie KSEF"), nullptr);
    pm->addSeparator();
    // The lines below are reloaded after the edit, since the offer's items may have changed while
    // the current row stayed the same.
    PozycjaListy(this, pm, QStringLiteral("Zmień"), [this] {
        EdytujWybrany(sg);
        sgClick();
    });
    PozycjaListy(this, pm, QStringLiteral("Drukuj..."), [this] { wybrana()->Drukuj(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    PozycjaListy(this, pm, QStringLiteral("Podgląd wydruku"), [this] { wybrana()->DrukujRoboczy(); });
    PozycjaListy(this, pm, QStringLiteral("Wyślij mailem"), [this] { wybrana()->EnsurePdf(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Drukuj wykaz..."), [this] { wykazClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    sg->SetMenu(pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); }); };
    // Tints only the status and due date cells of a pending offer. A selected row is left alone so
    // that its highlight stays visible.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* o = dynamic_cast<TOferta*>(obj);
        if (!sel && o && o->PoleOczekujaca() && (kol == koStatus || kol == koTermin))
            tlo = QColor(242, 241, 191);
    };
    // clicked is emitted only for the user's action, not for setChecked(). Restoring the saved
    // state in PrzedWypelnieniem therefore neither writes the settings again nor starts another
    // Refill.
    connect(cbWazne, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbWazneClick(); }); });
    connect(cbOczekuje, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbWazneClick(); }); });
}

// Both grids are cleared before lista_ is deleted, because sg was filled from that list. The list
// is a plain pointer owned by this window.
TeOferty::~TeOferty()
{
    WyczyscTabele(sgDolny, this);
    WyczyscTabele(sg, this);
    delete lista_;
}

// The chart works on the very list shown in the grid, so it follows the same period, filter and
// check boxes. The reference is valid only as long as this window exists.
TwoxObjectList& TeOferty::ListaWykresu() { return *lista_; }

void TeOferty::PrzedWypelnieniem(bool pierwszy)
{
    // The saved state is loaded only the first time; after that the check boxes themselves hold
    // the current choice.
    if (pierwszy) {
        cbWazne->setChecked(OpcjaFlaga(ofOpcjaTylkoWazne));
        cbOczekuje->setChecked(OpcjaFlaga(ofOpcjaTylkoOczekujace));
    }
}

// Rebuilds the list and both views of it, provided the window has been shown.
void TeOferty::Refill()
{
    if (!Pokazane())
        return;
    // The lower grid still holds lines of the offer that was current before, so it is emptied
    // before the list changes.
    WyczyscTabele(sgDolny, this);
    TDateTime od = 0, do_ = 0;
    OkresListy(od, do_);
    ListaOfert(*lista_, cbWazne->isChecked(), cbOczekuje->isChecked(), od, do_, FiltrListy());
    WypelnijTabeleKlasy(&TOferta::StaticClass(), sg, lista_, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* o = dynamic_cast<TOferta*>(obj);
                            if (!o)
                                return;
                            g->PutDate(row, koData, o->DataWystawienia());
                            g->PutText(row, koNumer, o->Numer());
                            g->PutText(row, koStatus, o->Status());
                            g->PutObject(row, koKlient, o->Nabywca());
                            // The "termin" column is taken from DataSprzedazy(), the sale date
                            // field of the document.
                            g->PutDate(row, koTermin, o->DataSprzedazy());
                            g->PutBool(row, koWazna, o->Wazna(), pfCheck);
                            g->PutCurrency(row, koNetto, o->Netto(), pfZlGr);
                            g->PutCurrency(row, koBrutto, o->Brutto(), pfZlGr);
                            // An offer without an order gives null here, and its order cell is
                            // left unset.
                            if (TFaktura* z = o->Zamowienie())
                                g->PutText(row, koZamowienie, z->Numer());
                            g->PutText(row, koFaktura, o->NumerFaktury());
                        },
                        this);
    OdswiezWykres();
}

// With no current row, or a row that is not an offer, the cast gives null and that is what is
// passed on.
void TeOferty::sgClick() { PokazPozycjeZamowien(sgDolny, dynamic_cast<TOferta*>(sg->CurrentObject()), false, this); }

// Callers dereference the result without testing it, so they rely on MsgErrorAbortJoin not
// returning. Any new command can do the same, as long as it runs inside a handler that deals with
// the abort.
TOferta* TeOferty::wybrana()
{
    auto* o = dynamic_cast<TOferta*>(sg->CurrentObject());
    if (!o)
        MsgErrorAbortJoin({QStringLiteral("Nie zeznaczono żadnej oferty!"), ofCrlf,
                           QStringLiteral("Wybrana funkcja jest dostępna tylko wtedy, gdy na ekranie zaznaczono ofertę.")});
    return o;
}

void TeOferty::bOfertaClick() { DodajIPokaz(sg, BazaOfert(), new TOferta(), false); }

void TeOferty::bSklonujClick()
{
    // Sklonuj may return null, in which case nothing is added and the list stays as it was.
    if (TOferta* kopia = TOferta::Sklonuj(*wybrana()))
        DodajIPokaz(sg, BazaOfert(), kopia, false);
}

void TeOferty::bProFormaDoOfertyClick()
{
    TOferta* o = wybrana();
    TProForma* p = TProForma::CreateZOferty(*o);
    // The pro-forma goes to its own database and not to this grid, hence DodajDoListy in place of
    // DodajIPokaz. The message and the row refresh follow only when a document was created and
    // adding it succeeded.
    if (p && DodajDoListy(BazaProForm(), p, false)) {
        MsgInfo(QStringLiteral("Wystawioną pro-formę znajdziesz w module Pro-formy."));
        sg->RefreshCurrent();
    }
}

void TeOferty::bZamowienieDoOfertyClick()
{
    if (ZamowienieDoOferty(*wybrana())) {
        MsgInfo(QStringLiteral("Wystawione zamówienie znajdziesz w module Zamówienia."));
        // Rewrites the current row, where the order's number has its own column.
        sg->RefreshCurrent();
    }
}

void TeOferty::bZamowienieClick()
{
    // Creates no document and needs no selected offer; it only explains the route through a
    // classic order.
    MsgInfoJoin({QStringLiteral("Nie można z oferty bezpośrednio przygotować zamówienia w typie KSEF."), ofCrlf,
                 QStringLiteral("Możesz z oferty przygotować zamówienie klasyczne, a na jego podstawie - zamówienie KSEF."), ofCrlf,
                 QStringLiteral("Lepszym rozwiązaniem będzie przygotowanie zamówienia typu KSEF od zera, uwzględniając pola "
                                "wymagane przez KSEF."),
                 ofCrlf, QStringLiteral("Przeczytaj instrukcję, aby dowiedzieć się więcej.")});
}

// Serves both check boxes and saves both states, whichever was clicked. Refill then reads the
// boxes directly, not the stored settings.
void TeOferty::cbWazneClick()
{
    Ustawienia()->SetBool(ofOpcjaTylkoWazne, cbWazne->isChecked());
    Ustawienia()->SetBool(ofOpcjaTylkoOczekujace, cbOczekuje->isChecked());
    Refill();
}

void TeOferty::wykazClick() { DrukujWykazListy(sg, DzisiajSlownie()); }
