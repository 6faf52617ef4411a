/*
 * Shows one invoice's payments in a modal window, lets the user add, edit and delete them, and
 * works out late interest and the demands sent for it. Edytuj locks the document, hands it over
 * through Ustaw and runs the window; showing it calls FormShow, which fills the payments page. The
 * interest and collection pages are refreshed when the user switches to them. The methods share
 * one document pointer, and a changed payment goes to its store first, then the document is
 * refreshed and the grid refilled from it. Gotowe applies the edited fields, settles the invoice
 * and closes.
 */
#include "sales/ui/TeFaktura_Wplaty.h"
#include "sales/ui/woxKontrolkiEdytora.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "finance/woxKalkulatorOdsetkowy.h"
#include "finance/woxPlatnosciKarta.h"
#include "finance/woxWezwania.h"
#include "registers/algo.h"
#include "sales/woxAkcjeFaktur.h"
#include "sales/woxEdytorFaktury.h"
#include "shell/woxSlowniki.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "store/WoxList.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPageControl.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Background for a payment row whose object does not sit in a registered store; the cell colour
// handler below applies it.
const QColor kolorOczekujacejWplaty(255, 214, 74);


} // namespace

// Builds the pages and wires the handlers without touching a document. The lambdas read dok_ when
// they run, so Ustaw may be called after construction, but it has to come before the window is
// shown.
TeFaktura_Wplaty::TeFaktura_Wplaty(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFaktura_Wplaty"));
    setWindowTitle(QStringLiteral("Wpłaty do faktury"));
    setMinimumSize(900, 560);
    auto* u = new QVBoxLayout(this);
    pc = new TwoxPageControl(this);
    pc->setObjectName(QStringLiteral("pc"));
    u->addWidget(pc, 1);

    tsPlatnosci = new QWidget(pc);
    auto* p = new QHBoxLayout(tsPlatnosci);
    szczegoly = new TwoxPropGrid(tsPlatnosci);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    szczegoly->setMinimumWidth(320);
    // Stretch 2 here against 3 for the right column shares the width roughly 40 to 60, while the
    // minimum of 320 keeps the property names readable in a narrow window.
    p->addWidget(szczegoly, 2);
    auto* prawa = new QVBoxLayout;
    auto* linki = new QHBoxLayout;
    lbDodaj = LinkEdytora(tsPlatnosci, QStringLiteral("Dodaj nową wpłatę"), "lbDodaj");
    lbKarta = LinkEdytora(tsPlatnosci, QStringLiteral("Płatność kartą"), "lbKarta");
    lbOdswiez = LinkEdytora(tsPlatnosci, QStringLiteral("Odśwież"), "lbOdswiez");
    lbFundusze = LinkEdytora(tsPlatnosci, QStringLiteral("Nalicz fundusze promocji"), "lbFundusze");
    for (QWidget* l : std::initializer_list<QWidget*>{lbDodaj, lbKarta, lbOdswiez, lbFundusze})
        linki->addWidget(l);
    linki->addStretch(1);
    prawa->addLayout(linki);
    sg = new TwoxGrid(tsPlatnosci);
    sg->setObjectName(QStringLiteral("sg"));
    // The order is a contract with WypelnijWplaty, which writes by index: date is 1, number 2,
    // amount 4, days overdue 7. Moving or inserting a heading means changing the indexes in both
    // of its branches.
    const QStringList naglowki{QStringLiteral("lp"),    QStringLiteral("data"), QStringLiteral("numer"),
                               QStringLiteral("tytułem"), QStringLiteral("kwota"), QStringLiteral("forma"),
                               QStringLiteral("%"),     QStringLiteral("po terminie"), QStringLiteral("konto")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    sg->Loaded();
    prawa->addWidget(sg, 1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), tsPlatnosci);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    // As the dialog's default button it also answers Enter, so Enter can settle the invoice and
    // close the window.
    bGotowe->setDefault(true);
    prawa->addWidget(bGotowe, 0, Qt::AlignRight);
    p->addLayout(prawa, 3);
    pc->addTab(tsPlatnosci, QStringLiteral("Płatności"));

    tsOdsetki = new QWidget(pc);
    auto* o = new QVBoxLayout(tsOdsetki);
    lbOblicz = LinkEdytora(tsOdsetki, QStringLiteral("Oblicz odsetki"), "lbOblicz");
    o->addWidget(lbOblicz);
    odsetki = new TwoxPropGrid(tsOdsetki);
    odsetki->setObjectName(QStringLiteral("odsetki"));
    o->addWidget(odsetki, 1);
    mOdsetki = new QPlainTextEdit(tsOdsetki);
    mOdsetki->setObjectName(QStringLiteral("mOdsetki"));
    // The text is output only: ObliczOdsetkiClick replaces it whole on each calculation.
    mOdsetki->setReadOnly(true);
    o->addWidget(mOdsetki, 1);
    pc->addTab(tsOdsetki, QStringLiteral("Odsetki za zwłokę"));

    tsWindykacja = new QWidget(pc);
    auto* w = new QVBoxLayout(tsWindykacja);
    windykacja = new TwoxPropGrid(tsWindykacja);
    windykacja->setObjectName(QStringLiteral("windykacja"));
    w->addWidget(windykacja, 1);
    auto* lw = new QHBoxLayout;
    lbWezwanie = LinkEdytora(tsWindykacja, QStringLiteral("Wezwanie do zapłaty"), "lbWezwanie");
    lbNota = LinkEdytora(tsWindykacja, QStringLiteral("Nota odsetkowa"), "lbNota");
    lw->addWidget(lbWezwanie);
    lw->addWidget(lbNota);
    lw->addStretch(1);
    w->addLayout(lw);
    w->addWidget(new QLabel(QStringLiteral("Wezwania do zapłaty i noty odsetkowe związane z tą fakturą:"), tsWindykacja));
    sgWezwania = new TwoxGrid(tsWindykacja);
    sgWezwania->setObjectName(QStringLiteral("sgWezwania"));
    // WypelnijWezwania writes these columns by index, from date at 1 to the total at 7, so
    // headings and indexes have to change together.
    const QStringList wezwania{QStringLiteral("lp"),     QStringLiteral("data"),    QStringLiteral("numer"),
                               QStringLiteral("tytułem"), QStringLiteral("kwota"),   QStringLiteral("odsetki"),
                               QStringLiteral("koszty"),  QStringLiteral("razem")};
    sgWezwania->SetColCount(int(wezwania.size()));
    sgWezwania->SetColumnHeaders(wezwania);
    sgWezwania->Loaded();
    w->addWidget(sgWezwania, 1);
    pc->addTab(tsWindykacja, QStringLiteral("Windykacja"));

    // Gives every link the same route through RunHandler. The handler is captured by value because
    // it has to outlive this local lambda and the constructor.
    auto klik = [](T_woxLabel* l, std::function<void()> handler) {
        l->OnClick = [handler](T_woxLabel*) { RunHandler(handler); };
    };
    klik(lbDodaj, [this] { DodajWplateClick(); });
    klik(lbKarta, [this] { PlatnoscKartaClick(); });
    // Demands and interest notes are records of the cash and receivables area, reached through the list's action.
    klik(lbWezwanie, [this] {
        // The second argument picks the document: false for a demand, true for an interest note in
        // the handler below. The views are redrawn only when the call reports success.
        if (dok_ && PrzygotujWezwanie(*dok_, false)) {
            ZbudujSzczegoly();
            WypelnijWezwania();
        }
    });
    klik(lbNota, [this] {
        if (dok_ && PrzygotujWezwanie(*dok_, true)) {
            ZbudujSzczegoly();
            WypelnijWezwania();
        }
    });
    klik(lbOdswiez, [this] { ZbudujSzczegoly(); });
    klik(lbFundusze, [this] {
        // The cast gives null for other invoice kinds and for a missing document, so the click
        // then does nothing, even though FormShow already hides the link for those invoices.
        if (auto* rr = dynamic_cast<TFakturaRR*>(dok_)) {
            rr->NaliczFundusze();
            ZbudujSzczegoly();
        }
    });
    klik(lbOblicz, [this] { ObliczOdsetkiClick(); });
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { ZmienClick(); }); };
    // An action has no widget of its own, so it must be added to the window for Ctrl+N to work
    // whichever child has the focus. It runs the same method as the link.
    auto* dodaj = new QAction(this);
    dodaj->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(dodaj, &QAction::triggered, this, [this] { RunHandler([this] { DodajWplateClick(); }); });
    addAction(dodaj);
    auto* usun = new QAction(this);
    usun->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(usun, &QAction::triggered, this, [this] { RunHandler([this] { UsunClick(); }); });
    addAction(usun);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(pc, &QTabWidget::currentChanged, this, [this](int) {
        RunHandler([this] {
            // FormShow selects the first page before the data is ready, and the builders use dok_
            // without checking it. Until wypelniony_ is set, a page change is therefore ignored.
            if (!wypelniony_)
                return;
            // Both pages are worked out again on every visit, so payments added on the first page
            // in the meantime are taken into account.
            if (pc->currentWidget() == tsOdsetki)
                ObliczOdsetkiClick();
            else if (pc->currentWidget() == tsWindykacja) {
                ZbudujWindykacje();
                WypelnijWezwania();
            }
        });
    });
    // Only the brush of unregistered payments is changed; for other rows, and for a row without an
    // object, the grid's own colours stay.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int, bool, QColor& brush, QColor&, bool&, QFont&) {
        if (obj && !obj->IsInRegisteredStore())
            brush = kolorOczekujacejWplaty;
    };
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// Empties both grids while they still exist: the child widgets are destroyed later, in the base
// class destructor. The class and the owner passed match those used for filling, and with an empty
// list no row writer is needed.
TeFaktura_Wplaty::~TeFaktura_Wplaty()
{
    TwoxObjectList pusta;
    WypelnijTabeleKlasy(&TWplata::StaticClass(), sg, &pusta, 0, false, nullptr, this);
    WypelnijTabeleKlasy(&T_WezwanieBazowe::StaticClass(), sgWezwania, &pusta, 0, false, nullptr, this);
}

// Returns true only when the window was closed with Gotowe. False does not mean nothing changed:
// payments added in the window went to their store at once and are not taken back here.
bool TeFaktura_Wplaty::Edytuj(TFaktura& dokument)
{
    // Each Lock is matched by one Unlock on both ways out. The window lives inside the try block,
    // so it is destroyed before the document is unlocked, and an exception is passed on after
    // unlocking.
    dokument.Lock();
    bool ok = false;
    try {
        TeFaktura_Wplaty okno;
        okno.Ustaw(&dokument);
        // exec shows the window, which triggers FormShow, and returns only when it closes; the
        // document must already be set by then.
        ok = okno.exec() == QDialog::Accepted;
    } catch (...) {
        dokument.Unlock();
        throw;
    }
    dokument.Unlock();
    return ok;
}

// Keeps the pointer only: the window does not own or delete the document, which has to outlive it,
// and nothing is redrawn until FormShow runs.
void TeFaktura_Wplaty::Ustaw(TFaktura* dokument) { dok_ = dokument; }

// Without a document the window stays empty and wypelniony_ stays false, which also keeps the page
// change handler from using a null pointer.
void TeFaktura_Wplaty::FormShow()
{
    if (!dok_)
        return;
    lbFundusze->setVisible(dok_->JestKlasy("TFakturaRR"));
    pc->setCurrentIndex(0);
    ZbudujSzczegoly();
    ZbudujOdsetki();
    // Set after the page is selected and both property grids are built, since from here on
    // switching pages starts calculations.
    wypelniony_ = true;
    WypelnijWplaty();
}

// Needs a document; FormShow has checked for one. Rows are tied to the document by property name,
// so renaming a property there must be repeated in these strings. The old items are cleared first
// because this runs again after each added payment.
void TeFaktura_Wplaty::ZbudujSzczegoly()
{
    TFaktura* d = dok_;
    // The payments are refreshed before any row is added, so the amount paid and the settled state
    // shown below come from the current payments.
    d->OdswiezWplaty();
    szczegoly->ClearItems();
    szczegoly->AddNaglowek(QStringLiteral("FAKTURA"));
    szczegoly->AddProp(QStringLiteral("- Numer faktury"), d, QStringLiteral("Numer"), pkString, true);
    szczegoly->AddProp(QStringLiteral("- data wystawienia"), d, QStringLiteral("DataWystawienia"), pkData, true);
    szczegoly->AddPropIfSet(QStringLiteral("Kontrahent"), d, QStringLiteral("NazwaNabywcy"), pkString);
    szczegoly->AddPropIfSet(QStringLiteral("- NIP"), d, QStringLiteral("NIPnabywcy"), pkString);
    szczegoly->AddNaglowek(QStringLiteral("PŁATNOŚĆ"));
    szczegoly->AddSlownik(QStringLiteral("Forma płatności"), d, QStringLiteral("FormaPlatnosci"),
                          SlownikWgNazwy(QStringLiteral("Formy platnosci")), false);
    szczegoly->AddPropKind(QStringLiteral("- rachunek bankowy"), d, QStringLiteral("KontoSprzedawcy"), pkString, algoIBAN, true);
    szczegoly->AddProp(QStringLiteral("- bank"), d, QStringLiteral("BankSprzedawcy"), pkString, true);
    szczegoly->AddProp(QStringLiteral("- termin"), d, QStringLiteral("TerminPlatnosci"), pkDataTermin, false);
    szczegoly->AddProp(QStringLiteral("- dni:"), d, QStringLiteral("TerminDni"), pkInteger, true);
    szczegoly->AddProp(QStringLiteral("Już zapłacono"), d, QStringLiteral("JuzZaplacono"), pkZlGr, true);
    szczegoly->AddNaglowek(QStringLiteral("ZAPŁATA"));
    szczegoly->AddProp(QStringLiteral("Faktura rozliczona"), d, QStringLiteral("Rozliczona"), pkBoolean, true);
    szczegoly->AddProp(QStringLiteral("- data zapłaty"), d, QStringLiteral("DataZaplaty"), pkDataStosunek, false);
    WierszJesliTak(szczegoly, QStringLiteral("- opłacona po terminie"), d, QStringLiteral("OplaconaPoTerminie"));
    szczegoly->Rebuild();
}

// Does not refresh the payments itself: in FormShow it follows ZbudujSzczegoly, which does. The
// two interest switches edited here are written by bGotoweClick through ApplyEdits.
void TeFaktura_Wplaty::ZbudujOdsetki()
{
    TFaktura* d = dok_;
    odsetki->ClearItems();
    odsetki->AddNaglowek(QStringLiteral("FAKTURA"));
    odsetki->AddProp(QStringLiteral("- Numer faktury"), d, QStringLiteral("Numer"), pkString, true);
    odsetki->AddProp(QStringLiteral("- data wystawienia"), d, QStringLiteral("DataWystawienia"), pkData, true);
    odsetki->AddNaglowek(QStringLiteral("PŁATNOŚĆ"));
    odsetki->AddProp(QStringLiteral("- termin"), d, QStringLiteral("TerminPlatnosci"), pkDataTermin, true);
    odsetki->AddProp(QStringLiteral("Już zapłacono"), d, QStringLiteral("JuzZaplacono"), pkZlGr, true);
    odsetki->AddProp(QStringLiteral("Pozostaje do zapłaty"), d, QStringLiteral("DoZaplaty"), pkZlGr, true);
    odsetki->AddNaglowek(QStringLiteral("ODSETKI"));
    odsetki->AddProp(QStringLiteral("- cywilne zamiast handlowych"), d, QStringLiteral("OdsetkiCywilne"), pkBoolean, false);
    odsetki->AddProp(QStringLiteral("- nie naliczaj odsetek"), d, QStringLiteral("NieNaliczajOdsetekZaZwloke"), pkBoolean, false);
    odsetki->AddProp(QStringLiteral("Odsetki za zwłokę"), d, QStringLiteral("OdsetkiZaZwloke"), pkZlGr, true);
    odsetki->Rebuild();
}

// Not part of FormShow: it runs when the collection page is opened, so its amounts are those of
// that moment.
void TeFaktura_Wplaty::ZbudujWindykacje()
{
    TFaktura* d = dok_;
    windykacja->ClearItems();
    windykacja->AddNaglowek(QStringLiteral("WINDYKACJA"));
    windykacja->AddProp(QStringLiteral("Przeterminowana"), d, QStringLiteral("Przeterminowana"), pkBoolean, true);
    WierszJesliTak(windykacja, QStringLiteral("- rozliczona"), d, QStringLiteral("Rozliczona"));
    windykacja->AddProp(QStringLiteral("Data zapłaty"), d, QStringLiteral("DataZaplaty"), pkDataStosunek, true);
    windykacja->AddProp(QStringLiteral("- opłacona po terminie"), d, QStringLiteral("OplaconaPoTerminie"), pkBoolean, true);
    windykacja->AddProp(QStringLiteral("Pozostaje do zapłaty"), d, QStringLiteral("DoZaplaty"), pkZlGr, true);
    windykacja->AddProp(QStringLiteral("+ Odsetki za zwłokę"), d, QStringLiteral("OdsetkiZaZwloke"), pkZlGr, true);
    windykacja->AddProp(QStringLiteral("= Razem do zapłaty"), d, QStringLiteral("RazemDoZaplaty"), pkZlGr, true);
    // the demand and the note sent for the invoice, read as text
    windykacja->AddNaglowek(QStringLiteral("WEZWANIE DO ZAPŁATY"));
    windykacja->AddProp(QStringLiteral("Wezwanie do zapłaty"), d, QStringLiteral("OpisWezwaniaDoZaplaty"), pkString, true);
    windykacja->AddProp(QStringLiteral("- z dnia"), d, QStringLiteral("DataWezwaniaDoZaplaty"), pkString, true);
    windykacja->AddProp(QStringLiteral("- na kwotę"), d, QStringLiteral("SumaWezwaniaDoZaplaty"), pkString, true);
    windykacja->AddNaglowek(QStringLiteral("NOTA ODSETKOWA"));
    windykacja->AddProp(QStringLiteral("Nota odsetkowa"), d, QStringLiteral("OpisNotyOdsetkowej"), pkString, true);
    windykacja->AddProp(QStringLiteral("- z dnia"), d, QStringLiteral("DataNotyOdsetkowej"), pkString, true);
    windykacja->AddProp(QStringLiteral("- na kwotę"), d, QStringLiteral("SumaNotyOdsetkowej"), pkString, true);
    windykacja->Rebuild();
}

// Walks the whole store of demands and notes and keeps those of this invoice, so the cost grows
// with the store and not with the invoice.
void TeFaktura_Wplaty::WypelnijWezwania()
{
    TKlepsydra klepsydra;
    TBazaX1* baza = BazaWezwan();
    // The store loads on demand; counting before this could miss records not yet read.
    baza->WczytajJesliTrzeba();
    const QString guid = dok_->sGUID();
    const QString numer = dok_->Numer();
    // one naming an invoice belongs by its GUID; one naming none by "Wezw/" or "Nota/" and the number
    TwoxTempList lista;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* w = dynamic_cast<T_WezwanieBazowe*>(baza->GetItem(i));
        // Objects of other types and records marked as deleted are passed over.
        if (!w || w->GetUsuniety())
            continue;
        // For invoice FV/15, a record without a GUID matches as "Wezw/FV/15" or "Nota/FV/15". A
        // record with another invoice's GUID is refused even if its number fits. An invoice
        // without a number matches by GUID only, otherwise a bare "Wezw/" would count as its own.
        const bool nasze = !w->GUID_Faktury().isEmpty()
                               ? w->GUID_Faktury() == guid
                               : !numer.isEmpty() && (w->Numer() == QStringLiteral("Wezw/") + numer || w->Numer() == QStringLiteral("Nota/") + numer);
        if (nasze)
            lista.Add(w);
    }
    WypelnijTabeleKlasy(&T_WezwanieBazowe::StaticClass(), sgWezwania, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // The grid hands rows over as the base type, so the type is checked
                            // again before the columns are written.
                            auto* w = dynamic_cast<T_WezwanieBazowe*>(obj);
                            if (!w)
                                return;
                            g->PutDate(row, 1, w->Data());
                            g->PutText(row, 2, w->Numer());
                            g->PutText(row, 3, w->Tytul());
                            g->PutCurrency(row, 4, w->SumaDoZaplaty(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 5, w->KwotaOdsetek(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 6, w->KosztyWezwania(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 7, w->Razem(), pfKwotaBezWaluty);
                        },
                        this);
}

// The list returned by ZbierzWplaty belongs to the caller; the unique_ptr frees it even if filling
// the grid throws.
void TeFaktura_Wplaty::WypelnijWplaty()
{
    std::unique_ptr<TwoxTempList> wplaty(dok_->ZbierzWplaty(false));
    WypelnijTabeleKlasy(&TWplata::StaticClass(), sg, wplaty.get(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // a card payment counts as paid too, so it shows its own row
                            if (auto* k = dynamic_cast<TPlatnoscKarta*>(obj)) {
                                // Card payments and ordinary ones share the columns but name their
                                // data differently: DataOperacji, Opis and Typ stand where the
                                // branch below uses Data, Tytulem and Forma. A new column needs a
                                // line in both.
                                g->PutDate(row, 1, k->DataOperacji());
                                g->PutText(row, 2, k->Numer());
                                g->PutText(row, 3, k->Opis());
                                g->PutCurrency(row, 4, k->Kwota(), pfKwotaBezWaluty);
                                g->PutText(row, 5, k->Typ());
                                g->PutCurrency(row, 6, k->ProcentFaktury(), pfProcent);
                                // PutCurrency takes a Currency, so the day count is wrapped: 5
                                // days become the value 5, and pfInteger picks the whole number
                                // format.
                                g->PutCurrency(row, 7, Currency::fromInt(k->DniPoTerminie()), pfInteger);
                                return;
                            }
                            auto* w = dynamic_cast<TWplata*>(obj);
                            if (!w)
                                return;
                            g->PutDate(row, 1, w->Data());
                            g->PutText(row, 2, w->NumerDokumentu());
                            g->PutText(row, 3, w->Tytulem());
                            g->PutCurrency(row, 4, w->Kwota(), pfKwotaBezWaluty);
                            g->PutText(row, 5, w->Forma());
                            g->PutCurrency(row, 6, w->ProcentFaktury(), pfProcent);
                            g->PutCurrency(row, 7, Currency::fromInt(w->DniPoTerminie()), pfInteger);
                        },
                        this);
}

// The new payment is created for this document and goes into the settlements store only if its
// editor accepts it; otherwise the method leaves before any redraw.
void TeFaktura_Wplaty::DodajWplateClick()
{
    auto* w = TWplata::CreateDoDokumentu(0, nullptr, dok_);
    // a payment refused in its editor is dropped
    if (!BazaRozliczen()->AddEdited(w, false))
        return;
    // The document is refreshed first, because the grid and the details are both drawn from it.
    dok_->OdswiezWplaty();
    WypelnijWplaty();
    ZbudujSzczegoly();
}

// Works like DodajWplateClick but with the store of electronic payments. The result appears in the
// same grid, through the card branch of WypelnijWplaty.
void TeFaktura_Wplaty::PlatnoscKartaClick()
{
    auto* p = TPlatnoscKarta::CreateDlaDokumentu(0, dok_, nullptr);
    // a payment refused in its window is dropped
    if (!BazaPlatnosciElektronicznych()->AddEdited(p, false))
        return;
    dok_->OdswiezWplaty();
    WypelnijWplaty();
    ZbudujSzczegoly();
}

// Runs on a double click in the payments grid. The refresh follows whether or not the edit was
// accepted, since the result is not looked at.
void TeFaktura_Wplaty::ZmienClick()
{
    EdytujWybrany(sg);
    dok_->OdswiezWplaty();
    WypelnijWplaty();
}

// Reached by Ctrl+Delete. The document and grid are refreshed unconditionally, so the rows shown
// match the payments that remain after the deletion.
void TeFaktura_Wplaty::UsunClick()
{
    UsunZaznaczone(sg, true);
    dok_->OdswiezWplaty();
    WypelnijWplaty();
}

void TeFaktura_Wplaty::ObliczOdsetkiClick()
{
    // the page shows what the buyer owes under the law, day by day, whatever the invoice's own
    // interest flags say; the grid's row keeps the invoice's own figure
    std::unique_ptr<TObliczeniaOdsetek> o(TKalkulatorOdsetkowy::ObliczDlaFaktury(nullptr, odHandlowe, dok_, true));
    // When the calculation fails, its description takes the place of the table, so the user reads
    // the reason and not the figures of an earlier run.
    mOdsetki->setPlainText(o->OK() ? o->TabelaObliczen() : o->Opis());
    ZbudujOdsetki();
}

// The order matters: edits from both grids reach the document first, so settling works on the new
// values, such as a changed payment term. accept comes last and makes Edytuj return true; if an
// earlier step throws, it is not reached.
void TeFaktura_Wplaty::bGotoweClick()
{
    szczegoly->ApplyEdits();
    odsetki->ApplyEdits();
    RozliczPoWplatach(*dok_);
    accept();
}
