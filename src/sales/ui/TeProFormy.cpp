/*
 * Lists the pro-formas of the chosen period and issues classic invoices from them. Refill loads
 * them into lista_, which feeds both the main grid and, through ListaWykresu, the chart; sgClick
 * shows the lines of the current row in the lower grid. Issuing an invoice stores its GUID in the
 * pro-forma and ends its awaiting state, which the status text and the cell colour both follow.
 * The grids refer to objects held through lista_, so they are cleared before that list is deleted.
 */
#include "sales/ui/TeProFormy.h"

#include "core/woxDefs.h"
#include "documents/woxListaFaktur.h"
#include "documents/woxZamowienia.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>

namespace {
const QString pfCrlf = QStringLiteral("\r\n");
}

// lista_ is created together with the window, so ListaWykresu has a list to return, though an
// empty one, even before the first Refill.
TeProFormy::TeProFormy(QWidget* owner)
    : TSprzedazOknoListy(owner, QStringLiteral("TeProFormy"), QStringLiteral("Pro-formy"), 700, 14), lista_(new TwoxTempList())
{
    auto* pasek = PasekPrzyciskow();
    bProForma = PrzyciskRozliczen(this, pasek, QStringLiteral("bProForma"), QStringLiteral("Nowa pro-forma"), [this] { bProFormaClick(); });
    bFakturaDoProformy = PrzyciskRozliczen(this, pasek, QStringLiteral("bFakturaDoProformy"), QStringLiteral("Faktura klasyczna"),
                                       [this] { bFakturaDoProformyClick(); });
    bFakturaKSEF = PrzyciskRozliczen(this, pasek, QStringLiteral("bFakturaKSEF"), QStringLiteral("Faktura KSEF"), [this] { bFakturaKSEFClick(); });
    bJakToDziala = PrzyciskRozliczen(this, pasek, QStringLiteral("bJakToDziala"), QStringLiteral("Jak to działa?"), [] {});
    bJakToDziala->setEnabled(false);
    pasek->addStretch(1);
    lbJakiDok = new QComboBox(this);
    lbJakiDok->setObjectName(QStringLiteral("lbJakiDok"));
    lbJakiDok->addItems({QStringLiteral("wszystkie dokumenty"), QStringLiteral("zamówienia"), QStringLiteral("oferty"),
                         QStringLiteral("pro-formy"), QStringLiteral("zaliczki")});
    pasek->addWidget(lbJakiDok);
    // The headings stand in the order of the kp constants in the class, which Refill and the
    // colouring use as column numbers. A new column needs an entry at the same place in both.
    UlozListe({QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("GTU"), QStringLiteral("numer"),
                      QStringLiteral("data"), QStringLiteral("zamówienie"), QStringLiteral("termin"), QStringLiteral("klient"),
                      QStringLiteral("netto"), QStringLiteral("brutto"), QStringLiteral("Z"), QStringLiteral("zaliczki"),
                      QStringLiteral("do zapłaty"), QStringLiteral("dostawa"), QStringLiteral("waga"), QStringLiteral("status"),
                      QStringLiteral("faktura")});
    sg->SetColWidth(kpKlient, 240);
    sgDolny = SiatkaPozycjiZamowien(pcDolny);
    pcDolny->addTab(sgDolny, QStringLiteral("Szczegóły"));

    pm = new QMenu(this);
    PozycjaListy(this, pm, QStringLiteral("Nowa pro-forma..."), [this] { bProFormaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Faktura klasyczna do tej pro-formy"), [this] { bFakturaDoProformyClick(); });
    PozycjaListy(this, pm, QStringLiteral("Faktura KSEF..."), nullptr);
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Zmień"), [this] {
        EdytujWybrany(sg);
        // Editing may change the document's lines while the selection stays on the same row, so
        // the lower grid is filled again explicitly.
        sgClick();
    });
    PozycjaListy(this, pm, QStringLiteral("Wyślij mailem"), [this] { wybrana()->EnsurePdf(); });
    PozycjaListy(this, pm, QStringLiteral("Drukuj..."), [this] { wybrana()->Drukuj(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Drukuj wykaz..."), [this] { wykazClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    sg->SetMenu(pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* p = dynamic_cast<TProForma*>(obj);
        // Marks the term and status cells of a pro-forma still awaiting completion. A selected row
        // is left out so that it keeps its selection colour.
        if (!sel && p && p->PoleOczekujaca() && (kol == kpTermin || kol == kpStatus))
            tlo = QColor(255, 214, 74);
    };
    connect(lbJakiDok, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

TeProFormy::~TeProFormy()
{
    // Both grids let go of their objects before lista_ is deleted; in the opposite order they
    // would be cleared while their rows refer to a list already gone.
    WyczyscTabele(sgDolny, this);
    WyczyscTabele(sg, this);
    delete lista_;
}

TwoxObjectList& TeProFormy::ListaWykresu() { return *lista_; }

void TeProFormy::Refill()
{
    // Until the window has been shown there is nothing to fill, so an early call costs no database
    // read.
    if (!Pokazane())
        return;
    // The lower grid shows lines of a pro-forma from the previous load, so it is emptied before
    // lista_ is.
    WyczyscTabele(sgDolny, this);
    TDateTime od = 0, do_ = 0;
    OkresListy(od, do_);
    lista_->Oproznij();
    // The two settlement arguments ask for all documents, which leaves the narrowing to the period
    // and the text filter.
    TFaktura::WczytajListe(TProForma::StaticClass(), BazaProForm(), *lista_, QString(), rlWszystkie, plWszystkie, FiltrListy(),
                           od, do_);
    WypelnijTabeleKlasy(&TProForma::StaticClass(), sg, lista_, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* p = dynamic_cast<TProForma*>(obj);
                            if (!p)
                                return;
                            // With an empty DopisekDokumentu the joined text would end in a space;
                            // trimmed removes it.
                            g->PutText(row, kpRodzaj, QString(p->NazwaDokumentu() + u' ' + p->DopisekDokumentu()).trimmed());
                            g->PutText(row, kpNumer, p->Numer());
                            g->PutDate(row, kpData, p->DataWystawienia());
                            g->PutDate(row, kpZamowienie, p->DataZamowienia());
                            g->PutDate(row, kpTermin, p->DataSprzedazy());
                            g->PutObject(row, kpKlient, p->Nabywca());
                            g->PutCurrency(row, kpBrutto, p->Brutto(), pfZlGr);
                            g->PutCurrency(row, kpDoZaplaty, p->DoZaplaty(), pfZlGr);
                            g->PutText(row, kpDostawa, p->FormaDostawy());
                            // The weight is passed as a number like the amounts; pfKilogramy
                            // instead of pfZlGr makes it appear as kilograms.
                            g->PutCurrency(row, kpWaga, p->WagaBrutto(), pfKilogramy);
                            g->PutText(row, kpStatus, p->PoleOczekujaca() ? QStringLiteral("do realizacji") : QStringLiteral("zrealizowane"));
                            g->PutText(row, kpFaktura, p->GUID_Faktury_do_tegoDokumentu());
                        },
                        this);
    // Comes after the load because the chart takes its data from the same lista_.
    OdswiezWykres();
}

// With no current row the cast yields null, and that null is what is passed on as the document to
// show.
void TeProFormy::sgClick() { PokazPozycjeZamowien(sgDolny, dynamic_cast<TProForma*>(sg->CurrentObject()), true, this); }

// The static_cast rests on WybranyWiersz being asked for the TProForma class. Callers dereference
// the result at once, so it must not be null.
TProForma* TeProFormy::wybrana() { return static_cast<TProForma*>(WybranyWiersz(sg, &TProForma::StaticClass())); }

void TeProFormy::bProFormaClick() { DodajIPokaz(sg, BazaProForm(), new TProForma(), false); }

void TeProFormy::bFakturaDoProformyClick()
{
    TProForma* p = wybrana();
    TFaktura* f = p->WystawFakture();
    // The pro-forma is changed only once the invoice exists and has been accepted into BazaFaktur.
    // If either step fails, it stays awaiting and without a link, and can be tried again.
    if (f && DodajDoListy(BazaFaktur(), f, false)) {
        p->SetGUID_Faktury_do_tegoDokumentu(f->sGUID());
        p->SetPoleOczekujaca(false);
        p->Changed();
        // Only a pro-forma that belongs to BazaProForm is written there; for another one the
        // change stays in the object.
        if (BazaProForm()->IndexOf(p) >= 0)
            BazaProForm()->ZapiszObiekt(p);
        MsgInfo(QStringLiteral("Wystawioną fakturę znajdziesz w module Faktury."));
        // Rewrites the row from the changed object: the status turns from "do realizacji" to
        // "zrealizowane" and the highlight goes away.
        sg->RefreshCurrent();
    }
}

void TeProFormy::bFakturaKSEFClick()
{
    // No document is created here; the user is told the way round through a classic invoice.
    MsgInfoJoin({QStringLiteral("Aktualnie nie można z pro-formy przygotować faktury w typie KSEF."), pfCrlf,
                 QStringLiteral("Możesz przygotować fakturę klasyczną, a następnie zamienić ją lub sklonować na typ KSEF. Trzeba "
                                "będzie uzupełnić brakujące dane. Fakturę możesz też wystawić po prostu od zera."),
                 pfCrlf, QStringLiteral("Przeczytaj instrukcję, aby dowiedzieć się więcej.")});
}

void TeProFormy::wykazClick() { DrukujWykazListy(sg, OkresListyTekst()); }
