/*
 * Edits a payment demand or an interest note in one window with three tabs: the document, the
 * interest calculation and its visualisation. TeWezwanieBazowe serves both kinds, and nota_
 * chooses texts, columns and rows. The document must be set before the window is shown, because
 * FormShow binds the property grids to it and sets pokazany_, without which the refreshing methods
 * do nothing. Edits return to the document through ZastosujPanel, called by "Gotowe" and handed to
 * the visualisation tab. Adding an entry or calculating interest changes the document at once and
 * then rebuilds the views.
 */
#include "finance/ui/TeWezwanie.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "documents/ui/woxWizualizacjaDokumentu.h"
#include "documents/woxWplaty.h"
#include "finance/woxWezwania.h"
#include "store/WoxList.h"
#include "store/woxNumerowanie.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxCellGrid.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString wezOknoCrLf = QStringLiteral("\r\n");

// Row callback for a demand: a payment puts its amount in column 5 ("wpłata"), any other entry in
// column 4 ("należność"), so the two kinds stand in separate columns. Column 0 is not written
// here.
void wezWierszWpisu(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<T_WplataNaleznosc*>(obj);
    if (!w)
        return;
    g->PutDate(row, 1, w->Data());
    g->PutText(row, 2, w->NumerDokumentu());
    if (dynamic_cast<TWplata*>(w)) {
        g->PutText(row, 3, JoinScalarValues({w->Nazwa(), w->Tytulem()}));
        g->PutCurrency(row, 5, w->Kwota(), pfZlGr);
    } else {
        g->PutText(row, 3, w->Tytulem());
        g->PutCurrency(row, 4, w->Kwota(), pfZlGr);
    }
}

// A note's rows: each amount under "kwota", and how many days after the due date a payment came.
void wezWierszNoty(T_WoxGrid* g, TWoxBaseObject* obj, TDateTime termin, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<T_WplataNaleznosc*>(obj);
    if (!w)
        return;
    g->PutDate(row, 1, w->Data());
    g->PutText(row, 2, w->NumerDokumentu());
    g->PutCurrency(row, 4, w->Kwota(), pfZlGr);
    if (dynamic_cast<TWplata*>(w)) {
        g->PutText(row, 3, JoinScalarValues({w->Nazwa(), w->Tytulem()}));
        // Whole days between the due date and the payment; floor drops the time of day. With a due
        // date of 45000 and a payment at 45003.6 the result is 45003 - 45000 = 3. A missing date
        // on either side gives 0.
        const qint64 dni = termin == 0 || w->Data() == 0 ? 0 : qint64(std::floor(w->Data())) - qint64(std::floor(termin));
        // the days late sort as a number and add up to nothing
        if (dni > 0) {
            // PutNumber gives the cell its value and SetText then its wording, such as "1 dzień"
            // or "3 dni". A payment made on time or early gives 0 or less and leaves the cell
            // empty.
            g->PutNumber(row, 6, Currency::fromInt(dni));
            row->SetText(6, PluralText(int(dni), QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni")));
        }
    } else {
        g->PutText(row, 3, w->Tytulem());
    }
}

} // namespace

// Builds all three tabs without touching the document, which is not set yet at this point;
// whatever depends on it waits for FormShow.
TeWezwanieBazowe::TeWezwanieBazowe(QWidget* owner, bool nota) : TwoxForm(owner), nota_(nota)
{
    setObjectName(nota ? QStringLiteral("TeNotaOdsetkowa") : QStringLiteral("TeWezwanie"));
    setWindowTitle(nota ? QStringLiteral("Nota odsetkowa") : QStringLiteral("Wezwanie do zapłaty"));
    resize(1001, nota ? 484 : 542);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);

    tsDokument = new QWidget(pc);
    tsDokument->setObjectName(QStringLiteral("tsDokument"));
    auto* ld = new QHBoxLayout(tsDokument);
    szczegoly = new TwoxPropGrid(tsDokument);
    szczegoly->setObjectName(QStringLiteral("szczegoly"));
    ld->addWidget(szczegoly, 2);
    auto* prawa = new QVBoxLayout;
    frame_kontrahent = new TWoxPanelDane(tsDokument);
    frame_kontrahent->setObjectName(QStringLiteral("frame_kontrahent"));
    prawa->addWidget(frame_kontrahent, 1);
    auto* lbWpisy = new QLabel(QStringLiteral("Należności i wpłaty, uwzględnione w tym dokumencie:"), tsDokument);
    lbWpisy->setWordWrap(true);
    prawa->addWidget(lbWpisy);
    sg = new TwoxGrid(tsDokument);
    sg->setObjectName(QStringLiteral("sg"));
    // A note has eight columns and a demand six. The positions must agree with the numbers in
    // wezWierszNoty and wezWierszWpisu; column 4 is "kwota" in one and "należność" in the other.
    const QStringList naglowki = nota ? QStringList{QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"),
                                                    QStringLiteral("tytułem"), QStringLiteral("kwota"), QStringLiteral("%"),
                                                    QStringLiteral("po terminie"), QStringLiteral("odsetki")}
                                      : QStringList{QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"),
                                                    QStringLiteral("tytułem"), QStringLiteral("należność"), QStringLiteral("wpłata")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    sg->Loaded();
    // Tints payments so that they stand out from charges; a selected row keeps its own brush.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (!sel && dynamic_cast<TWplata*>(obj))
            brush = QColor(224, 234, 181);
    };
    prawa->addWidget(sg, 1);
    auto* dol = new QHBoxLayout;
    bDodajWplate = LinkEdytora(tsDokument, QStringLiteral("Dodaj wpłatę"), "bDodajWplate");
    bDodajWplate->OnClick = [this](T_woxLabel*) { RunHandler([this] { bDodajWplateClick(); }); };
    dol->addWidget(bDodajWplate);
    bDodajNaleznosc = LinkEdytora(tsDokument, QStringLiteral("Dodaj należność"), "bDodajNaleznosc");
    bDodajNaleznosc->OnClick = [this](T_woxLabel*) { RunHandler([this] { bDodajNaleznoscClick(); }); };
    dol->addWidget(bDodajNaleznosc);
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), tsDokument);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    dol->addWidget(bGotowe);
    prawa->addLayout(dol);
    ld->addLayout(prawa, 3);
    pc->addTab(tsDokument, nota ? QStringLiteral("Nota odsetkowa") : QStringLiteral("Wezwanie do zapłaty"));

    tsObliczenia = new QWidget(pc);
    tsObliczenia->setObjectName(QStringLiteral("tsObliczenia"));
    auto* lo = new QHBoxLayout(tsObliczenia);
    auto* lewaO = new QVBoxLayout;
    lbObliczOdsetki = LinkEdytora(tsObliczenia, QStringLiteral("Oblicz odsetki za zwłokę"), "lbObliczOdsetki");
    lbObliczOdsetki->OnClick = [this](T_woxLabel*) { RunHandler([this] { lbObliczOdsetkiClick(); }); };
    lewaO->addWidget(lbObliczOdsetki);
    mObliczenia = new QPlainTextEdit(tsObliczenia);
    mObliczenia->setObjectName(QStringLiteral("mObliczenia"));
    mObliczenia->setReadOnly(true);
    lewaO->addWidget(mObliczenia, 1);
    lo->addLayout(lewaO, 3);
    uOdsetki = new TwoxPropGrid(tsObliczenia);
    uOdsetki->setObjectName(QStringLiteral("uOdsetki"));
    lo->addWidget(uOdsetki, 2);
    pc->addTab(tsObliczenia, QStringLiteral("Obliczenie odsetek"));

    tsWizualizacja = new QWidget(pc);
    tsWizualizacja->setObjectName(QStringLiteral("tsWizualizacja"));
    auto* lw = new QVBoxLayout(tsWizualizacja);
    edgeFa = new TwoxEdge(tsWizualizacja);
    edgeFa->setObjectName(QStringLiteral("edgeFa"));
    lw->addWidget(edgeFa, 1);
    pc->addTab(tsWizualizacja, QStringLiteral("Wizualizacja"));

    // Index 1 is the "Obliczenie odsetek" tab, by the order of the addTab calls. The calculation
    // text is fetched when that tab is opened, and not before the window has been shown with a
    // document.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1 && pokazany_)
            RunHandler([this] { OdswiezObliczenia(); });
    });
    // The document and the shown state are passed as functions, not values, because both are still
    // unset while the constructor runs. ZastosujPanel goes along so that pending edits can be put
    // into the document from that tab too.
    PodlaczStroneWizualizacji(*this, *pc, *tsWizualizacja, *edgeFa, [this] { return static_cast<TWoxCommonObject*>(dok_); },
                              [this] { return pokazany_; }, [this] { ZastosujPanel(); });
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

// The rows of both grids were made with the document's pointer, so they are dropped here, while
// the grids still exist; Qt deletes the child widgets only later, in the base destructor.
TeWezwanieBazowe::~TeWezwanieBazowe()
{
    szczegoly->ClearItems();
    uOdsetki->ClearItems();
}

// Loads the document into the widgets. Without a document it returns early, and pokazany_ stays
// false if no earlier show has set it.
void TeWezwanieBazowe::FormShow()
{
    if (!dok_)
        return;
    pc->setCurrentIndex(0);
    frame_kontrahent->SetDane(dok_->Odbiorca());
    BudujSzczegoly();
    // Calculating interest by hand and adding payments are offered only for a document not yet in
    // the store; an issued one must keep its entries.
    const bool nowy = !dok_->IsInX1Store();
    lbObliczOdsetki->setVisible(nowy);
    bDodajWplate->setVisible(nowy);
    // Must come before WypelnijWpisy, which returns at once while this is false.
    pokazany_ = true;
    WypelnijWpisy();
}

// Builds both property grids anew from the current state of the document. The rows are tied to it
// by property name, so the strings must match the names the document knows. It is called again
// after each change made by the buttons, because some rows exist only for certain values.
void TeWezwanieBazowe::BudujSzczegoly()
{
    T_WezwanieBazowe* d = dok_;
    szczegoly->ClearItems();
    szczegoly->AddNaglowek(d->Nazwa());
    szczegoly->AddProp(nota_ ? QStringLiteral("Numer noty") : QStringLiteral("Numer wezwania"), d, QStringLiteral("Numer"), pkString, false);
    szczegoly->AddProp(QStringLiteral("- z dnia"), d, QStringLiteral("Data"), pkData, false);
    // The last argument is true only for a demand issued to an invoice; for a note, or a demand
    // without an invoice, it is false.
    szczegoly->AddProp(QStringLiteral("Tytułem"), d, QStringLiteral("Tytulem"), pkString, !nota_ && d->DoFaktury());
    szczegoly->AddProp(QStringLiteral("Do faktury?"), d, QStringLiteral("DoFaktury"), pkBoolean, true);
    szczegoly->AddProp(QStringLiteral("- numer faktury"), d, QStringLiteral("NumerFaktury"), pkString, true);
    szczegoly->AddProp(QStringLiteral("Termin płatności"), d, QStringLiteral("TerminZobowiazania"), pkDataTermin, false);
    if (nota_) {
        szczegoly->AddProp(QStringLiteral("Odsetki handlowe"), d, QStringLiteral("OdsetkiHandlowe"), pkBoolean, false);
    } else {
        // Rows with a zero amount are left out, so a demand without a main amount or earlier
        // payments has a shorter list.
        if (!d->Kwota().isZero())
            szczegoly->AddProp(QStringLiteral("Należność główna"), d, QStringLiteral("_KwotaGlowna"), pkZlGr, true);
        if (!d->JuzZaplacono().isZero())
            szczegoly->AddProp(QStringLiteral("Już zapłacono"), d, QStringLiteral("_JuzZaplacono"), pkZlGr, true);
    }
    szczegoly->AddNaglowek(QStringLiteral("PARAMETRY"));
    szczegoly->AddProp(QStringLiteral("Odsetki handlowe"), d, QStringLiteral("OdsetkiHandlowe"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("Rekompensata ustawowa"), d, QStringLiteral("Rekompensata"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("Koszty wezwania"), d, QStringLiteral("KosztyWezwania"), pkZlGr, false);
    szczegoly->AddNaglowek(QStringLiteral("KLAUZULE"));
    if (!nota_) {
        szczegoly->AddProp(QStringLiteral("Wezwanie ostateczne"), d, QStringLiteral("Ostateczne"), pkBoolean, false);
        szczegoly->AddProp(QStringLiteral("Rejestr długów"), d, QStringLiteral("KlauzulaoRejestrze"), pkBoolean, false);
    }
    szczegoly->AddProp(QStringLiteral("Teksty dodatkowe"), d, QStringLiteral("Dodatkowe"), pkString, false);
    szczegoly->AddNaglowek(QStringLiteral("ROZLICZENIE"));
    szczegoly->AddProp(nota_ ? QStringLiteral("Rozliczona") : QStringLiteral("Rozliczone"), d, QStringLiteral("Rozliczone"), pkBoolean, false);
    szczegoly->AddProp(QStringLiteral("- data rozliczenia"), d, QStringLiteral("Wykonano"), pkDataStosunek, false);
    szczegoly->Rebuild();

    uOdsetki->ClearItems();
    // The balance of charges and payments belongs to a demand only; a note starts directly with
    // the interest.
    if (!nota_) {
        uOdsetki->AddNaglowek(QStringLiteral("DO ZAPŁATY"));
        uOdsetki->AddProp(QStringLiteral("+ należności"), d, QStringLiteral("SumaNaleznosci"), pkZlGr, true);
        uOdsetki->AddProp(QStringLiteral("- wpłaty"), d, QStringLiteral("SumaWplat"), pkZlGr, true);
        uOdsetki->AddProp(QStringLiteral("= do zapłaty"), d, QStringLiteral("SumaDoZaplaty"), pkZlGr, true);
    }
    uOdsetki->AddNaglowek(QStringLiteral("ODSETKI"));
    uOdsetki->AddProp(QStringLiteral("Kwota odsetek"), d, QStringLiteral("KwotaOdsetek"), pkZlGr, true);
    uOdsetki->AddProp(QStringLiteral("- na dzień"), d, QStringLiteral("DataOdsetek"), pkData, true);
    uOdsetki->AddProp(QStringLiteral("- za każdy kolejny dzień"), d, QStringLiteral("ZaKolejnyDzien"), pkZlGr, true);
    // The condition is read while the rows are built. Ticking the compensation in the other grid
    // adds this section only at the next BudujSzczegoly.
    if (!nota_ && d->Rekompensata()) {
        uOdsetki->AddNaglowek(QStringLiteral("REKOMPENSATA"));
        uOdsetki->AddProp(QStringLiteral("Kwota w EUR"), d, QStringLiteral("RekompensataEUR"), pkCurrency, true);
        uOdsetki->AddProp(QStringLiteral("- wg kursu"), d, QStringLiteral("OpisKursuEUR"), pkString, true);
        uOdsetki->AddProp(QStringLiteral("= Kwota w PLN"), d, QStringLiteral("RekompensataZl"), pkCurrency, true);
    }
    // The plus and equals signs are just labels: the window adds nothing up, and "= RAZEM" shows
    // the document's own Razem. A note leaves out the sum to pay, so its first component is the
    // interest.
    uOdsetki->AddNaglowek(QStringLiteral("PODSUMOWANIE"));
    if (!nota_) {
        uOdsetki->AddProp(QStringLiteral("Suma do zapłaty"), d, QStringLiteral("SumaDoZaplaty"), pkZlGr, true);
        uOdsetki->AddProp(QStringLiteral("+ Kwota odsetek"), d, QStringLiteral("KwotaOdsetek"), pkZlGr, true);
    } else {
        uOdsetki->AddProp(QStringLiteral("Kwota odsetek"), d, QStringLiteral("KwotaOdsetek"), pkZlGr, true);
    }
    uOdsetki->AddProp(QStringLiteral("+ Koszty wezwania"), d, QStringLiteral("KosztyWezwania"), pkZlGr, true);
    uOdsetki->AddProp(QStringLiteral("+ Rekompensata ustawowa"), d, QStringLiteral("RekompensataZl"), pkZlGr, true);
    uOdsetki->AddProp(QStringLiteral("= RAZEM"), d, QStringLiteral("Razem"), pkZlGr, true);
    uOdsetki->Rebuild();
}

// Fills the grid with the document's entries, using the row callback for the kind of document. It
// needs the columns set in the constructor for the same nota_.
void TeWezwanieBazowe::WypelnijWpisy()
{
    if (!pokazany_)
        return;
    if (nota_) {
        // The row callback has no parameter for the due date, so the lambda carries a copy. A due
        // date changed later reaches the "po terminie" column only when the grid is filled again.
        const TDateTime termin = dok_->Termin();
        WypelnijTabeleKlasy(&T_WplataNaleznosc::StaticClass(), sg, dok_->Wpisy(), 0, false,
                            [termin](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) { wezWierszNoty(g, obj, termin, row); },
                            this);
        return;
    }
    WypelnijTabeleKlasy(&T_WplataNaleznosc::StaticClass(), sg, dok_->Wpisy(), 0, false, wezWierszWpisu, this);
}

// Shows the calculation table as text, or clears the field when the document has no calculation
// yet. Checking pokazany_ covers a missing document too, since FormShow sets it only with one.
void TeWezwanieBazowe::OdswiezObliczenia()
{
    if (!pokazany_)
        return;
    mObliczenia->setPlainText(dok_->Obliczenia() ? dok_->Obliczenia()->TabelaObliczen() : QString());
}

// Moves what the user typed from the property grid and the contractor panel into the document. It
// does not close the window or assign a number; bGotoweClick does that after calling it.
void TeWezwanieBazowe::ZastosujPanel()
{
    if (!dok_)
        return;
    // Has to come first: the compensation tick read below may be among the edits still waiting in
    // the grid.
    szczegoly->ApplyEdits();
    // An empty panel leaves the document's present recipient in place.
    if (frame_kontrahent->Dane())
        dok_->SetOdbiorca(frame_kontrahent->Dane());
    // The euro rate is stored for demands only.
    if (nota_)
        return;
    // the compensation keeps the rate of its day once the demand is issued
    if (dok_->Rekompensata()) {
        // Date and rate are both read before either is stored, so storing the date cannot
        // influence the rate saved with it. With no rate date (0) the stored pair stays as it was.
        const TDateTime data = dok_->DataKursuEUR();
        if (data != 0) {
            const Currency kurs = dok_->KursEUR();
            dok_->SetPoleDataKursuEUR(data);
            dok_->SetPoleKursEUR(kurs);
        }
    } else {
        // Without compensation the pair is cleared together, so no rate is left behind from a time
        // when the box was ticked.
        dok_->SetPoleDataKursuEUR(0);
        dok_->SetPoleKursEUR(Currency());
    }
}

// Completes the document and closes the window with acceptance. The lock spans both the edits and
// the numbering, and each way out of the block releases it.
void TeWezwanieBazowe::bGotoweClick()
{
    if (!dok_)
        return;
    dok_->Lock();
    try {
        ZastosujPanel();
        // Runs after ZastosujPanel so that a number typed by the user counts and is kept. The next
        // number is taken only for a document that is not stored and has none; if it has no
        // numbering, the number stays empty.
        if (dok_->Numer().isEmpty() && !dok_->IsInX1Store())
            if (TNumerowanie* n = dok_->GetNumerowanie())
                dok_->SetNumer(n->GetKolejnyNumer());
    } catch (...) {
        // The lock is released before the exception goes on to RunHandler. accept() is not
        // reached, so the window stays open with the user's edits.
        dok_->Unlock();
        throw;
    }
    dok_->Unlock();
    accept();
}

void TeWezwanieBazowe::bDodajWplateClick()
{
    if (!dok_)
        return;
    // Two separate refusals, the stored document first: an issued document is closed to new
    // entries, while one made for an invoice takes its payments from the invoice, so the message
    // names that invoice and the module to use.
    if (dok_->IsInX1Store())
        MsgErrorAbortJoin({nota_ ? QStringLiteral("Nie można dodać elementu w już wystawionej nocie.")
                                 : QStringLiteral("Nie można dodać elementu w już wystawionym wezwaniu.")});
    if (dok_->DoFaktury())
        MsgErrorAbortJoin({nota_ ? QStringLiteral("To jest nota odsetkowa do faktury.")
                                 : QStringLiteral("To jest wezwanie do zapłaty wystawione do faktury."),
                           wezOknoCrLf, dok_->NumerFaktury(), wezOknoCrLf,
                           nota_ ? QStringLiteral("Dodaj wpłatę do faktury w module Faktury, a następnie przygotuj nową notę odsetkową.")
                                 : QStringLiteral("Dodaj wpłatę do faktury w module Faktury, a następnie przygotuj nowe wezwanie do zapłaty.")});
    // The new payment starts with no amount and no date, only with a title made from the
    // document's name and number; the user fills in the rest in the editor opened by DodajIPokaz.
    TWplata* w = TWplata::CreateZDanymi(0, dok_, JoinScalarValues({QStringLiteral("wpłata do:"), dok_->Nazwa(), dok_->Numer()}),
                                        QString(), Currency(), 0, false, false);
    DodajIPokaz(sg, dok_->Wpisy(), w, false);
    // The grid shows the new entry, and the rebuilt property rows show the sums that depend on it.
    WypelnijWpisy();
    BudujSzczegoly();
}

void TeWezwanieBazowe::bDodajNaleznoscClick()
{
    if (!dok_)
        return;
    // Both obstacles share one message here, and the invoice number is added to it in either case.
    if (dok_->IsInX1Store() || dok_->DoFaktury())
        MsgErrorAbortJoin({nota_ ? QStringLiteral("Nie można dodać elementu w już wystawionej nocie, ani w nocie do faktury.")
                                 : QStringLiteral("Nie można dodać elementu w już wystawionym wezwaniu, ani w wezwaniu do faktury."),
                           wezOknoCrLf, dok_->NumerFaktury()});
    // Unlike a new payment, a charge starts with the document's number and today's date; the
    // amount is again zero until the user enters it.
    TNaleznosc* n = TNaleznosc::CreateZDanymi(0, dok_, false, QStringLiteral("Należność"), dok_->Numer(), Currency(), Date(), 0);
    DodajIPokaz(sg, dok_->Wpisy(), n, false);
    WypelnijWpisy();
    BudujSzczegoly();
}

void TeWezwanieBazowe::lbObliczOdsetkiClick()
{
    if (!dok_)
        return;
    // A document with a non-empty ListaDokumentow is refused before anything in it is changed.
    if (!dok_->ListaDokumentow().isEmpty())
        MsgErrorAbort(QStringLiteral("Nie można ręcznie obliczyć odsetek do wezwania zbiorczego starego typu!"));
    // Values still being edited, such as the due date or the kind of interest, must be in the
    // document before the interest is calculated from it.
    szczegoly->ApplyEdits();
    dok_->WstawObliczoneOdsetki(true);
    // The calculation changes both the text table and the amounts, so the text and the property
    // grids are refreshed together. The list of entries is not refilled.
    OdswiezObliczenia();
    BudujSzczegoly();
}

TeWezwanie::TeWezwanie(QWidget* owner) : TeWezwanieBazowe(owner, false) {}

// Opens the window modally over the main form and returns true only when it was accepted with
// "Gotowe". The window works directly on the caller's object, so entries added or interest
// calculated before closing are already in it, and this function undoes nothing when it returns
// false.
bool TeWezwanie::Edytuj(TWezwanieDoZaplaty& wezwanie)
{
    TeWezwanie okno(TwoxForm::MainForm);
    okno.Ustaw(&wezwanie);
    return okno.exec() == QDialog::Accepted;
}
