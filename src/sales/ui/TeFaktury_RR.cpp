/*
 * Builds the RR invoice window: a list on top and, for its current row, the goods lines and fund
 * payments below. Refill takes the period and search text from the main window, reloads the upper
 * list and ends in sgClick, which refills both lower grids. Nothing is read until the first show
 * sets pokazany_. The actions on one invoice first ask wymaganaRR for the current row, then change
 * or print it; those that can alter amounts reload the list afterwards. The last function
 * registers this and related windows by name at program start.
 */
#include "sales/ui/TeFaktury_RR.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "sales/ui/TeDostawy.h"
#include "sales/ui/TeFunduszePromocji.h"
#include "sales/ui/TeKarty.h"
#include "sales/ui/TeOpakowania.h"
#include "sales/ui/TeSkup.h"
#include "sales/ui/TeSzkola_Platnosci.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// Background for the charged-funds cell when the sum booked differs from the sum due; the colour
// callback of sg applies it.
const QColor kolorFPRR(255, 214, 74);

// One way to create the three grids, so that they share the same settings. The name is read as
// Latin-1, so keep it plain ASCII; Polish letters in a UTF-8 source would come out garbled.
TwoxGrid* tabelaRR(QWidget* parent, const char* nazwa, const QStringList& naglowki)
{
    return TwoxGrid::Utworz(parent, QString::fromLatin1(nazwa), naglowki, 90);
}


// Gives null both for no current row and for an object of another class. sgClick relies on this to
// clear the lower grids without a message, unlike wymaganaRR below.
TFakturaRR* wybranaRR(TwoxGrid* sg) { return dynamic_cast<TFakturaRR*>(sg->CurrentObject()); }

// The one-invoice actions: an empty choice is told, not passed over in silence.
TFakturaRR* wymaganaRR(TwoxGrid* sg)
{
    // This test stands before RequireObject so that the user is told to pick an invoice. The throw
    // then leaves the calling action before it touches an invoice or reloads the list.
    if (!sg->CurrentObject()) {
        MsgInfo(QStringLiteral("Najpierw wybierz fakturę RR na liście."));
        throw EAbort();
    }
    return dynamic_cast<TFakturaRR*>(sg->RequireObject(&TFakturaRR::StaticClass()));
}

} // namespace

// Creates the widgets first and connects them last. The order matters for the tab bar: adding its
// first tab already changes the current index, and with the signal not yet connected no reload
// starts from a half-built window.
TeFaktury_RR::TeFaktury_RR(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFaktury_RR"));
    setWindowTitle(QStringLiteral("Faktury RR"));
    resize(1200, 700);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bNowa = LinkEdytora(this, QStringLiteral("Wystaw klasyczną fakturę RR"), "bNowa");
    bRozliczenieZaplaty = LinkEdytora(this, QStringLiteral("Rozlicz"), "bRozliczenieZaplaty");
    bNaliczFundusze = LinkEdytora(this, QStringLiteral("Nalicz fundusze promocji"), "bNaliczFundusze");
    for (QWidget* w : std::initializer_list<QWidget*>{bNowa, bRozliczenieZaplaty, bNaliczFundusze})
        pasek->addWidget(w);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    auto* zakladki = new QHBoxLayout;
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    // The order of the tabs is a contract with Refill, which treats index 1 as the unsettled list.
    // A tab inserted before it would silently move that filter to another caption.
    tc->addTab(QStringLiteral("wszystkie"));
    tc->addTab(QStringLiteral("nierozliczone"));
    zakladki->addWidget(tc);
    auto* uwaga = new QLabel(QStringLiteral("Faktury RR w KSEF są opcjonalne. Wymagają innej struktury i szczególnych uprawnień "
                                            "(samofakturowanie). Na obecnym etapie nie będą obsługiwane w programie."),
                             this);
    uwaga->setObjectName(QStringLiteral("lbKSEF"));
    uwaga->setWordWrap(true);
    zakladki->addWidget(uwaga, 1);
    uklad->addLayout(zakladki);
    auto* podzial = new QSplitter(Qt::Vertical, this);
    // The 18 headings must stay in the order of the fr... enum, because rows are written by those
    // constants: frNumer is 1 and so lands under "numer", frTresc is 17 and lands under "treść".
    // Add a column in both places.
    sg = tabelaRR(podzial, "sg",
                  {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("rolnik"), QStringLiteral("PESEL"),
                   QStringLiteral("dowód os."), QStringLiteral("ZZP"), QStringLiteral("brutto"), QStringLiteral("FP należne"),
                   QStringLiteral("FP naliczone"), QStringLiteral("po potrąceniu"), QStringLiteral("do zapłaty"),
                   QStringLiteral("płatność"), QStringLiteral("termin"), QStringLiteral("dostawa"), QStringLiteral("dnia"),
                   QStringLiteral("waga"), QStringLiteral("treść")});
    sg->SetColWidth(frRolnik, 200);
    sg->SetColWidth(frTresc, 240);
    auto* dol = new QSplitter(Qt::Horizontal, podzial);
    // This grid and sgFundusze have no enum; sgClick writes their cells by bare column numbers.
    // Column 3 here is the goods name, hence the wider setting, and moving a heading means
    // renumbering the calls in sgClick.
    sgDolny = tabelaRR(dol, "sgDolny",
                       {QStringLiteral("lp"), QStringLiteral("PKWiU"), QStringLiteral("CN"), QStringLiteral("nazwa"), QStringLiteral("ilość"),
                        QStringLiteral("jm"), QStringLiteral("cena"), QStringLiteral("brutto"), QStringLiteral("netto"),
                        QStringLiteral("fundusz"), QStringLiteral("wpłata")});
    sgDolny->SetColWidth(3, 200);
    sgFundusze = tabelaRR(dol, "sgFundusze", {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("fundusz"), QStringLiteral("kwota")});
    sgFundusze->SetColWidth(2, 180);
    // When the window grows, the invoice list takes three parts of the extra height and the lower
    // pair two.
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);
    uklad->addWidget(podzial, 1);

    auto* pm = new QMenu(this);
    // Makes one menu entry and adds the same action to the form as well. The second step is what
    // lets the shortcut work while the popup menu is closed, since Qt needs the action on a widget
    // of the active window.
    auto pozycja = [&](const QString& napis, QKeySequence klawisz, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        if (!klawisz.isEmpty())
            a->setShortcut(klawisz);
        addAction(a);
        // The slot keeps its own copy of akcja, because it runs long after the locals of this
        // constructor are gone.
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Nowa faktura RR"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { bNowaClick(); });
    pozycja(QStringLiteral("Zapłata"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { bRozliczenieZaplatyClick(); });
    pozycja(QStringLiteral("Drukuj"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { miDrukujClick(); });
    pozycja(QStringLiteral("Korekta..."), QKeySequence(Qt::CTRL | Qt::Key_K), [this] { miKorektaClick(); });
    pozycja(QStringLiteral("Edytuj"), QKeySequence(Qt::ALT | Qt::Key_Return), [this] { miEdytujClick(); });
    pozycja(QStringLiteral("Drukuj wykaz faktur..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] { miDrukujWykazClick(); });
    sg->SetMenu(pm);

    auto klik = [](T_woxLabel* lb, std::function<void()> h) { lb->OnClick = [h](T_woxLabel*) { RunHandler(h); }; };
    klik(bNowa, [this] { bNowaClick(); });
    klik(bRozliczenieZaplaty, [this] { bRozliczenieZaplatyClick(); });
    klik(bNaliczFundusze, [this] { bNaliczFunduszeClick(); });
    connect(tc, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { miEdytujClick(); }); };
    // Marks a mismatch in the charged-funds column and leaves other cells as they came. With 12.50
    // due and 0.00 booked the cell turns bold black on yellow; with 12.50 booked the function
    // returns early. A selected row keeps its selection background but still gets the bold black
    // font.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool zaznaczony, QColor& brush, QColor& font, bool& bold,
                                 QFont&) {
        auto* f = dynamic_cast<TFakturaRR*>(obj);
        if (!f || kol != frFPNaliczone || f->SumaWplatNaFundusze() == f->SumaNaliczenNaFundusze())
            return;
        font = Qt::black;
        bold = true;
        if (!zaznaczony)
            brush = kolorFPRR;
    };
}

// Fills the grids with an empty list while the form is still whole. The child widgets themselves
// are deleted later, by the QWidget destructor, when the members of this class no longer exist.
TeFaktury_RR::~TeFaktury_RR()
{
    TwoxObjectList pusta;
    for (TwoxGrid* g : {sg, sgDolny, sgFundusze})
        WypelnijTabele(g, &pusta, 0, false, nullptr, this);
}

// Loads the data at the first show only. The flag must be set before the call, because Refill
// returns at once while it is false; later shows keep the rows already there.
void TeFaktury_RR::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!pokazany_) {
        pokazany_ = true;
        RunHandler([this] { Refill(); });
    }
}

void TeFaktury_RR::Refill()
{
    // Refill can also be invoked by name through Qt's meta-object system, so a call may come
    // before the window has been shown; such a call does nothing.
    if (!pokazany_)
        return;
    // Both dates stay 0 when there is no main bar. The underscore in do_ is there because "do" is
    // a C++ keyword.
    TDateTime od = 0, do_ = 0;
    if (GlownaBelka) {
        od = GlownaBelka->GetDataOd();
        do_ = GlownaBelka->GetDataDo();
    }
    const QString szukaj = GlownyFiltr ? GlownyFiltr->text() : QString();
    TwoxTempList lista;
    // The tab becomes a 0/1 switch: index 1 gives 1, while index 0, or -1 for no current tab,
    // gives 0.
    TFaktura::WczytajListe(TFakturaRR::StaticClass(), BazaFakturRR(), lista, QString(), 0, tc->currentIndex() == 1 ? 1 : 0, szukaj, od,
                           do_);
    WypelnijTabeleKlasy(&TFakturaRR::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* f = dynamic_cast<TFakturaRR*>(obj);
                            if (!f)
                                return;
                            // The farmer's name, PESEL and identity document are all taken from
                            // Nabywca().
                            const TDane* r = f->Nabywca();
                            g->PutText(row, frNumer, f->Numer());
                            g->PutDate(row, frData, f->DataWystawienia());
                            g->PutText(row, frRolnik, SafeDaneText(r, 1));
                            g->PutText(row, frPESEL, r->PESEL());
                            g->PutText(row, frDowod, r->Dowod());
                            // The column headed ZZP shows the invoice's VAT() amount.
                            g->PutCurrency(row, frZZP, f->VAT(), pfKwotaBezWaluty);
                            g->PutCurrency(row, frBrutto, f->Brutto(), pfKwotaBezWaluty);
                            // Mind the names here: SumaNaliczenNaFundusze fills the "due" column
                            // and SumaWplatNaFundusze the "charged" one. The colour callback
                            // compares the same two sums, so swapping them in one place would make
                            // the marking disagree with the figures.
                            g->PutCurrency(row, frFPNalezne, f->SumaNaliczenNaFundusze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, frFPNaliczone, f->SumaWplatNaFundusze(), pfKwotaBezWaluty);
                            // Subtracts what has been booked, not what is due. With gross 1000.00,
                            // 1.00 due and nothing booked it shows 1000.00; once the charge is
                            // booked it shows 999.00.
                            g->PutCurrency(row, frPoPotraceniu, f->Brutto() - f->SumaWplatNaFundusze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, frDoZaplaty, f->DoZaplaty(), pfKwotaBezWaluty);
                            g->PutText(row, frPlatnosc, f->FormaPlatnosci());
                            g->PutDate(row, frTermin, f->TerminPlatnosci());
                            g->PutText(row, frDostawa, f->FormaDostawy());
                            g->PutDate(row, frDnia, f->DataWysylkiWZ_PrzyjeciaPZ());
                            g->PutCurrency(row, frWaga, f->WagaBrutto(), pfKilogramy);
                            // Puts the list of lines into a single table row. The CR LF pairs must
                            // go first: replacing the lone LF first would turn "a\r\nb" into "a\r,
                            // b" and leave a stray carriage return.
                            g->PutText(row, frTresc, f->ListaPozycji().replace(QStringLiteral("\r\n"), QStringLiteral(", ")).replace(u'\n', QStringLiteral(", ")));
                        },
                        this);
    // The reload may have changed the current row or left none, so the lower grids are brought
    // into step here.
    sgClick();
}

// Shows the details of the current invoice. Besides the click it is called after a reload, a new
// invoice and an edit; without an invoice both lower grids are emptied, so that they don't keep
// the lines of the previous one.
void TeFaktury_RR::sgClick()
{
    TFakturaRR* f = wybranaRR(sg);
    TwoxObjectList pusta;
    if (!f) {
        WypelnijTabele(sgDolny, &pusta, 0, false, nullptr, this);
        WypelnijTabele(sgFundusze, &pusta, 0, false, nullptr, this);
        return;
    }
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sgDolny, f->Pozycje(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, 1, t->PKWiU());
                            g->PutText(row, 2, t->CN());
                            g->PutText(row, 3, t->Nazwa());
                            g->PutCurrency(row, 4, t->Ilosc(), pfCurrency);
                            g->PutText(row, 5, t->jm());
                            g->PutCurrency(row, 6, t->Cena(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 7, t->BruttoNaFakturze(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 8, t->NettoNaFakturze(), pfKwotaBezWaluty);
                            g->PutText(row, 9, t->KrotkaNazwaFunduszuPromocji());
                            g->PutCurrency(row, 10, t->NaliczenieNaFundusz(), pfKwotaBezWaluty);
                        },
                        this);
    // The collected list belongs to this function and is deleted on return. A null result is
    // replaced by the empty list, so the grid is still refilled and drops the payments of the
    // invoice shown before.
    std::unique_ptr<TwoxTempList> wplaty(f->ZbierzWplatyFunduszy());
    WypelnijTabeleKlasy(&TWplata::StaticClass(), sgFundusze, wplaty ? wplaty.get() : &pusta, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* w = dynamic_cast<TWplata*>(obj);
                            if (!w)
                                return;
                            g->PutDate(row, 1, w->Data());
                            g->PutText(row, 2, w->NazwaFunduszu());
                            g->PutCurrency(row, 3, w->Kwota(), pfKwotaBezWaluty);
                        },
                        this);
}

// Hands a fresh invoice to DodajIPokaz together with the store and the grid. Only the lower grids
// are refreshed afterwards; the register is not reread here.
void TeFaktury_RR::bNowaClick()
{
    DodajIPokaz(sg, BazaFakturRR(), new TFakturaRR(), false);
    sgClick();
}

void TeFaktury_RR::bRozliczenieZaplatyClick()
{
    auto* f = wymaganaRR(sg);
    f->EdytujWplaty();
    // Payments can change the amount to pay and whether the invoice still belongs on the unsettled
    // tab, so the whole list is reloaded.
    Refill();
}

void TeFaktury_RR::bNaliczFunduszeClick()
{
    auto* f = wymaganaRR(sg);
    f->NaliczFundusze();
    // The booked sum feeds the charged column, the amount after deduction and the yellow marking,
    // so the row has to be drawn again.
    Refill();
}

void TeFaktury_RR::miDrukujClick()
{
    auto* f = wymaganaRR(sg);
    f->Drukuj();
}

void TeFaktury_RR::miKorektaClick()
{
    auto* f = wymaganaRR(sg);
    // A null correction adds nothing to the store; the list is reloaded in either case.
    if (TFaktura* k = f->UtworzKorekte(QString(), false))
        DodajIPokaz(sg, BazaFakturRR(), k, false);
    Refill();
}

void TeFaktury_RR::miEdytujClick()
{
    // Called just for its check: without a selection it shows the message and throws, so the
    // editor below is not reached. EdytujWybrany then finds the row through the grid itself.
    wymaganaRR(sg);
    EdytujWybrany(sg);
    sgClick();
}

void TeFaktury_RR::miDrukujWykazClick()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    // Heads the printout with the one-line description of the default user, or with a general
    // title when there is no such user.
    sg->DrukujTabele(u ? u->OpisJednowierszowy() : QStringLiteral("Wykaz faktur RR"), 1);
}

// Each window is registered under the name of its class, as text. When renaming a class, change
// the string too, since the compiler does not compare the two.
void ZarejestrujOknoFakturRR()
{
    ZarejestrujOkno(QStringLiteral("TeFaktury_RR"), FormClassOf<TeFaktury_RR>());
    ZarejestrujOkno(QStringLiteral("TeFunduszePromocji"), FormClassOf<TeFunduszePromocji>());
    ZarejestrujOkno(QStringLiteral("TeSkup"), FormClassOf<TeSkup>());
    ZarejestrujOkno(QStringLiteral("TeKarty"), FormClassOf<TeKarty>());
    ZarejestrujOkno(QStringLiteral("TeDostawy"), FormClassOf<TeDostawy>());
    ZarejestrujOkno(QStringLiteral("TeOpakowania"), FormClassOf<TeOpakowania>());
    ZarejestrujOkno(QStringLiteral("TeSzkola_Platnosci"), FormClassOf<TeSzkola_Platnosci>());
}
