/*
 * Builds the taxes window: a tab with twelve month rows above the documents of the month that was
 * clicked, and a tab with the task check-list for a chosen period. The constructor only wires
 * widgets to handlers; showEvent sets wypelnione_ and does the first fill, and both main fill
 * methods return at once before that. A click in the month grid leads to PokazDokumenty, a change
 * of period or tab to a refill. The lists behind the document and task grids belong to the window
 * and are swapped only after the grid has been filled from the new one. ZarejestrujOknaPodatkowe
 * must run before the windows can be opened by name or tasks can show their dialog.
 */
#include "tax/ui/TePodatki.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxIndeks.h"
#include "core/woxUtils.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "tax/ui/TeZyskiStraty.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxPodsumowaniePodatkow.h"
#include "tax/woxRyczalt.h"
#include "tax/woxZadanie.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxdef_Podatki.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Unpacks a colour number with red in the lowest byte, then green, then blue. For example 255
// gives pure red and 65280 (255 * 256) pure green, the reverse of the usual RRGGBB reading.
QColor podatkiKolor(qint32 tkolor) { return QColor(tkolor & 0xFF, (tkolor >> 8) & 0xFF, (tkolor >> 16) & 0xFF); }

// Divides each channel by 1.05 and cuts off the fraction, so 255 becomes 242. Cells without a
// brush of their own arrive with an invalid colour and are treated as white; without that they
// would turn black.
QColor podatkiPrzyciemnij(const QColor& c)
{
    const QColor b = c.isValid() ? c : QColor(Qt::white);
    return QColor(int(b.red() / 1.05), int(b.green() / 1.05), int(b.blue() / 1.05));
}

// These headers start at grid column 1, as column 0 is not in the list: entry 0 is column 1 and
// entry 9, the lump-sum status, is column 10. The row writer in WypelnijMiesiace and the column
// ranges in the double-click and colour handlers depend on this order.
const QStringList podatkiNaglowkiMiesiecy{
    QStringLiteral("Rok"),     QStringLiteral("M"),        QStringLiteral("miesiąc"),   QStringLiteral("Książka"),
    QStringLiteral("przychód"), QStringLiteral("koszty"),   QStringLiteral("dochód"),    QStringLiteral("podatek"),
    QStringLiteral("OK"),      QStringLiteral("Ryczałt"),  QStringLiteral("przychód"),  QStringLiteral("dochód"),
    QStringLiteral("podatek"), QStringLiteral("OK"),       QStringLiteral("VAT"),       QStringLiteral("należny"),
    QStringLiteral("naliczony"), QStringLiteral("podatek"), QStringLiteral("OK")};

// Here the list starts with column 0, so an entry's index is its grid column. The list length also
// sets the column count; podatkiWierszDokumentu writes to columns 1 to 17 of these 18.
const QStringList podatkiNaglowkiDokumentow{
    QStringLiteral("lp"),         QStringLiteral("dokument"),   QStringLiteral("z bazy"),    QStringLiteral("numer"),
    QStringLiteral("data"),       QStringLiteral("kontrahent"), QStringLiteral("netto"),     QStringLiteral("vat"),
    QStringLiteral("brutto"),     QStringLiteral("książka"),    QStringLiteral("K przychód"), QStringLiteral("K koszty"),
    QStringLiteral("ryczałt"),    QStringLiteral("R przychód"), QStringLiteral("R odliczono"), QStringLiteral("VAT"),
    QStringLiteral("należny"),    QStringLiteral("naliczony")};

// Index equals grid column here too, and podatkiWierszZadania fills 1 to 12. A header added in the
// middle shifts the numbers used there.
const QStringList podatkiNaglowkiZadan{
    QStringLiteral("lp"),        QStringLiteral("termin"),     QStringLiteral("moduł"),      QStringLiteral("zadanie"),
    QStringLiteral("czynność"),  QStringLiteral("za miesiąc"), QStringLiteral("jest"),       QStringLiteral("ile"),
    QStringLiteral("suma"),      QStringLiteral("wykonano"),   QStringLiteral("data wykonania"), QStringLiteral("kwota"),
    QStringLiteral("uwagi")};

// The service is a hook that may not be set; an unset hook counts as "do not show deleted".
bool podatkiUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

// Row writer for sgDok. An object that is not a TWoxCommonObject leaves the row as it was, and a
// document without an index, store or recipient gets blank cells or a zero date instead of being
// dropped.
void podatkiWierszDokumentu(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* d = dynamic_cast<TWoxCommonObject*>(obj);
    if (!d)
        return;
    TIndeks* ix = d->GetIndeks();
    // The class name doubles as the document type shown to the user, without its leading T: a
    // class TAbc would read "Abc". A name that starts with another letter is shown whole.
    QString klasa = d->ClassName();
    if (klasa.startsWith(QLatin1Char('T')))
        klasa.remove(0, 1);
    g->PutText(row, 1, klasa);
    g->PutText(row, 2, d->GetStore() ? d->GetStore()->ClassName() : QString());
    g->PutText(row, 3, ix ? ix->Numer : QString());
    g->PutDate(row, 4, ix ? ix->Data : 0);
    auto* klient = dynamic_cast<TDane*>(d->OdbiorcaIfAny());
    g->PutText(row, 5, klient ? klient->OpisKrotki() : QString());
    TSumy s;
    d->Sumy(s);
    g->PutCurrency(row, 6, s.Netto, pfZlGr);
    g->PutCurrency(row, 7, s.Vat, pfZlGr);
    g->PutCurrency(row, 8, s.Brutto, pfZlGr);
    // Looks up where the document is posted in the three registers at once; the same call feeds
    // the cell colours of sgDok, so text and highlight rest on the same data.
    TKsiegowaniaDokumentu k;
    TwoxMiesiacPodatkowy::OpisyKsiegowan(d, k);
    // Writes one register's block of three cells: month name at kol, then the two amounts at kol +
    // 1 and kol + 2. With kol = 12 that is columns 12, 13 and 14. A register with no posting for
    // the document leaves its block untouched, which sets it apart from a posting of zero.
    auto czesc = [&](const TKsiegowanieDokumentu& p, int kol, Currency a, Currency b) {
        if (!p.Znaleziony)
            return;
        g->PutText(row, kol, p.MiesiacWpisu ? p.MiesiacWpisu->NazwaMiesiaca() : QString());
        g->PutCurrency(row, kol + 1, a, pfZlGr);
        g->PutCurrency(row, kol + 2, b, pfZlGr);
    };
    czesc(k.WKsiazce, 9, k.WKsiazce.Przychod, k.WKsiazce.Koszty);
    // For the lump sum the Koszty field lands under the "R odliczono" header, so it is read as a
    // deduction, not as a cost.
    czesc(k.WRyczalcie, 12, k.WRyczalcie.Przychod, k.WRyczalcie.Koszty);
    czesc(k.WRejestrzeVAT, 15, k.WRejestrzeVAT.VATNalezny, k.WRejestrzeVAT.VATNaliczony);
}

// Row writer for sgCheckLista; objects that are not tasks are passed over.
void podatkiWierszZadania(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* z = dynamic_cast<TZadanie*>(obj);
    if (!z)
        return;
    g->PutDate(row, 1, z->Termin());
    g->PutText(row, 2, z->Modul());
    g->PutText(row, 3, z->Nazwa());
    g->PutText(row, 4, z->Opis());
    g->PutText(row, 5, z->NazwaMiesiaca());
    // Columns 6 to 8 show the Auto values of the task, while 9 to 11 show its own done flag, date
    // and amount. The two groups may differ, for instance when a task is ticked by hand and
    // AutoWykonano is still false.
    g->PutBool(row, 6, z->AutoWykonano(), pfCheck);
    g->PutCurrency(row, 7, Currency::fromInt(z->AutoIle()), pfInteger);
    g->PutCurrency(row, 8, z->AutoKwota(), pfZlGr);
    g->PutText(row, 9, z->Wykonane() ? QStringLiteral("TAK") : QStringLiteral("nie"));
    g->PutDate(row, 10, z->DataWykonania());
    g->PutCurrency(row, 11, z->Kwota(), pfZlGr);
    g->PutText(row, 12, z->Uwagi());
}

// Makes a period bar that offers years, months or both. Loaded comes last, after the name and the
// allowed periods are set; the caller then picks the period type and hooks OnChange.
TWoxBelkaFiltrujaca* podatkiBelka(QWidget* okno, const char* nazwa, bool rok, bool miesiac)
{
    auto* b = new TWoxBelkaFiltrujaca(okno);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->SetAllowRok(rok);
    b->SetAllowMiesiac(miesiac);
    b->Loaded();
    return b;
}

} // namespace

TePodatki::TePodatki(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePodatki"));
    setWindowTitle(QStringLiteral("Podatki"));
    resize(1150, 650);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);

    // ---- "Podatki" ----
    auto* strona = new QWidget(pc);
    auto* ukladP = new QVBoxLayout(strona);
    auto* pasekP = new QHBoxLayout;
    belkaPodatki = podatkiBelka(strona, "belkaPodatki", true, false);
    belkaPodatki->SetTypOkresu(tzRok);
    belkaPodatki->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { WypelnijMiesiace(); }); };
    pasekP->addWidget(belkaPodatki);
    pasekP->addStretch(1);
    ukladP->addLayout(pasekP);
    splitter = new QSplitter(Qt::Vertical, strona);
    // No column count or headers are set for this grid here: WypelnijMiesiace hands over the
    // header list on each fill. The other two grids get theirs once, in this constructor.
    sgPodatki = new TwoxGrid(splitter);
    sgPodatki->setObjectName(QStringLiteral("sgPodatki"));
    sgPodatki->SetNazwaTabeli(QStringLiteral("Podatki"));
    sgPodatki->Loaded();
    sgDok = new TwoxGrid(splitter);
    sgDok->setObjectName(QStringLiteral("sgDok"));
    sgDok->SetNazwaTabeli(QStringLiteral("Dokumenty miesiąca"));
    sgDok->SetColCount(int(podatkiNaglowkiDokumentow.size()));
    sgDok->SetColumnHeaders(podatkiNaglowkiDokumentow);
    sgDok->setMinimumHeight(200);
    sgDok->Loaded();
    ukladP->addWidget(splitter, 1);
    pc->addTab(strona, QStringLiteral("Podatki"));

    // ---- "Check-lista" ----
    auto* stronaC = new QWidget(pc);
    auto* ukladC = new QVBoxLayout(stronaC);
    auto* pasekC = new QHBoxLayout;
    belkaCheckLista = podatkiBelka(stronaC, "belkaCheckLista", false, true);
    belkaCheckLista->SetTypOkresu(tzMiesiac);
    belkaCheckLista->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { WypelnijCheckListe(); }); };
    pasekC->addWidget(belkaCheckLista);
    cbPominiete = new TwoxCheckBox(stronaC);
    cbPominiete->setObjectName(QStringLiteral("cbPominiete"));
    cbPominiete->SetCaption(QStringLiteral("pokaż pominięte"));
    cbPominiete->SetAutoSize(true);
    // The minimum is taken after the caption and auto-size are set, so the layout cannot squeeze
    // the box below the width of its text.
    cbPominiete->setMinimumSize(cbPominiete->size());
    cbPominiete->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { WypelnijCheckListe(); }); };
    pasekC->addWidget(cbPominiete);
    PrzyciskPaska(pasekC, this, QStringLiteral("Edytuj"), b_Notka, [this] { EdytujClick(); }, "lbEdytuj");
    PrzyciskPaska(pasekC, this, QStringLiteral("Własne zadanie"), b_Nowy, [this] { WlasneZadanieClick(); }, "lbWlasne");
    PrzyciskPaska(pasekC, this, QStringLiteral("Drukuj wykaz"), b_Drukuj_Wykaz, [this] { DrukujWykazClick(); },
                  "lbDrukujWykaz");
    pasekC->addStretch(1);
    ukladC->addLayout(pasekC);
    sgCheckLista = new TwoxGrid(stronaC);
    sgCheckLista->setObjectName(QStringLiteral("sgCheckLista"));
    sgCheckLista->SetNazwaTabeli(QStringLiteral("Check-lista"));
    sgCheckLista->SetColCount(int(podatkiNaglowkiZadan.size()));
    sgCheckLista->SetColumnHeaders(podatkiNaglowkiZadan);
    sgCheckLista->Loaded();
    ukladC->addWidget(sgCheckLista, 1);
    pc->addTab(stronaC, QStringLiteral("Check-lista"));
    // Connected after both tabs are added, because QTabWidget reports a change of current tab when
    // the first page goes in. Index 0 is the month tab; the order of the addTab calls decides
    // this.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        RunHandler([this, i] {
            if (i == 0)
                WypelnijMiesiace();
            else
                WypelnijCheckListe();
        });
    });

    pm = new QMenu(this);
    // The action is copied into the connected lambda, as the parameter itself is gone once the
    // constructor has finished. The QAction is returned so that a caller can keep it, as aWykonane
    // does.
    auto pozycja = [&](const QString& napis, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    aWykonane = pozycja(QStringLiteral("Wykonane"), [this] { WykonaneClick(); });
    aWykonane->setCheckable(true);
    pozycja(QStringLiteral("Pominięte"), [this] { PominieteClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Edytuj..."), [this] { EdytujClick(); });
    pozycja(QStringLiteral("Nowe zadanie własne..."), [this] { WlasneZadanieClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj wykaz"), [this] { DrukujWykazClick(); });
    // The state of the item is taken from the selected task each time the menu opens. Qt flips a
    // checkable action by itself on a click, so the tick is not a source of truth; the task is.
    connect(pm, &QMenu::aboutToShow, this, [this] {
        TZadanie* z = WybraneZadanie();
        aWykonane->setEnabled(z != nullptr);
        aWykonane->setChecked(z && z->Wykonane());
    });
    sgCheckLista->PopupMenu = pm;
    sgDok->PopupMenu = pm;

    sgPodatki->OnClick = [this](QObject*) { RunHandler([this] { PokazDokumenty(); }); };
    // Opens the register month under the clicked cell. Data row 2 is March (mm = 3), and column 11
    // falls in the block 10 to 14, so the lump-sum month of March is edited.
    sgPodatki->OnDblCellClick = [this](TwoxGrid*, int kol, int wiersz, TWoxBaseObject*, bool& done) {
        RunHandler([this, kol, wiersz] {
            const int mm = sgPodatki->DataIndex(wiersz) + 1;
            // Rows outside the twelve months, such as a header, give a number outside 1 to 12 and
            // are ignored.
            if (mm < 1 || mm > 12)
                return;
            const TMiesiacePodatkow m = MiesiacePodatkow(Rok(), mm);
            if (kol >= 4 && kol <= 9 && m.Ksiazka)
                m.Ksiazka->Edytuj();
            else if (kol >= 10 && kol <= 14 && m.Ryczalt)
                m.Ryczalt->Edytuj();
            else if (kol >= 15 && kol <= 19 && m.VAT)
                m.VAT->Edytuj();
            else
                return;
            // Reached only after one of the editors was called; a click on columns 1 to 3, or on a
            // register that has no month, returns before it and saves the refill.
            WypelnijMiesiace();
        });
        // Set even when nothing was opened: the returns above leave only the inner lambda.
        done = true;
    };
    // Shades the lump-sum block so that it stands apart from the book block on its left and the
    // VAT block on its right.
    sgPodatki->OnGetCellColor2 = [](T_WoxGrid*, int, int kol, unsigned, QColor& brush, QColor&, QFont&) {
        if (kol >= 10 && kol <= 14)
            brush = podatkiPrzyciemnij(brush);
    };
    // Marks cells of documents that need attention, judged against the year on the bar and the
    // month last loaded by PokazDokumenty. Postings are looked up again for each cell drawn, so
    // this must stay cheap. Selected rows keep the grid's own colours.
    sgDok->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor&, bool&,
                                    QFont&) {
        auto* d = dynamic_cast<TWoxCommonObject*>(obj);
        if (sel || !d)
            return;
        TKsiegowaniaDokumentu k;
        TwoxMiesiacPodatkowy::OpisyKsiegowan(d, k);
        if (DokumentWymagaUwagi(*d, k, kol, Rok(), miesiacDokumentow_))
            brush = podatkiKolor(4904703);
        // Runs after the highlight on purpose of order: an amount cell that is also marked gets
        // the highlight colour slightly darkened, not replaced.
        if (kol >= 6 && kol <= 8)
            brush = podatkiPrzyciemnij(brush);
    };
    sgCheckLista->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    sgCheckLista->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& brush, QColor& pismo,
                                       bool&, QFont& font) {
        auto* z = dynamic_cast<TZadanie*>(obj);
        if (sel || !z)
            return;
        // Today's date goes in, so the look of a task can change from one day to the next without
        // the task changing. A negative background or text colour means "keep what the grid has".
        const TWygladZadania w = WygladZadania(*z, kol, Date());
        if (w.Tlo >= 0)
            brush = podatkiKolor(w.Tlo);
        if (w.Pismo >= 0)
            pismo = podatkiKolor(w.Pismo);
        if (w.Pogrubienie)
            font.setBold(true);
    };
}

// Defined here and not in the header, where TwoxTempList is only declared: unique_ptr needs the
// full type to delete the lists.
TePodatki::~TePodatki() = default;

void TePodatki::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // A window can be shown many times; the start-up settings apply only to the first, so the
    // user's tab, period and splitter position survive hiding.
    if (wypelnione_)
        return;
    pc->setCurrentIndex(0);
    belkaCheckLista->SetTypOkresu(tzMiesiac);
    belkaPodatki->SetTypOkresu(tzRok);
    // The document grid gets 40 % of the height, rounded, but at least 200 pixels, and the month
    // grid the rest, at least 100. A height of 650 gives 260 and 390; a height of 400 would give
    // 160, raised to 200.
    const int dol = std::max(200, int(std::floor(height() * 0.4 + 0.5)));
    splitter->setSizes({std::max(100, height() - dol), dol});
    // Set only after the tab and periods are in place, so change handlers fired by the lines above
    // do nothing and the grid is filled once, by the call below.
    wypelnione_ = true;
    RunHandler([this] { WypelnijMiesiace(); });
}

// Year of the period bar's start date; a start of 0 means no date is set and gives the current
// year.
int TePodatki::Rok()
{
    const TDateTime od = belkaPodatki->GetDataOd();
    return od != 0 ? YearOfDate(od) : YearOfDate(Date());
}

void TePodatki::WypelnijMiesiace()
{
    if (!wypelnione_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read once and captured by value, so all twelve rows belong to the same year.
    const int rok = Rok();
    try {
        // Rows have no object behind them: the writer works out everything from the row number, w
        // = 0 being January. A register without that month leaves its block of cells blank.
        WypelnijTabeleTekstami(sgPodatki, 12, podatkiNaglowkiMiesiecy, false,
                               [rok](T_WoxGrid* g, TWoxBaseObject*, int w, TwoxFakeRow* row) {
                                   const int mm = w + 1;
                                   const TMiesiacePodatkow m = MiesiacePodatkow(rok, mm);
                                   g->PutCurrency(row, 1, Currency::fromInt(rok), pfInteger);
                                   g->PutCurrency(row, 2, Currency::fromInt(mm), pfInteger);
                                   g->PutText(row, 3, MonthYearText(EncodeDateTime(rok, mm, 1)));
                                   if (TMiesiacKsiazka* k = m.Ksiazka) {
                                       g->PutText(row, 4, k->Status());
                                       g->PutCurrency(row, 5, k->RazemPrzychod(), pfKwotaBezWaluty);
                                       // Costs and deductions from income share this column.
                                       g->PutCurrency(row, 6, k->RazemKoszty() + k->OdliczeniaOdDochodu(), pfKwotaBezWaluty);
                                       g->PutCurrency(row, 7, k->DochodNettoMiesiaca(), pfKwotaBezWaluty);
                                       g->PutCurrency(row, 8, k->ZaliczkaDoZaplaty(), pfKwotaBezWaluty);
                                       // The OK tick needs both conditions, a closed month and
                                       // paid tax; the same rule holds for the other two registers
                                       // below.
                                       g->PutBool(row, 9, k->Zamkniety() && k->PodatekZaplacony(), pfCheck);
                                   }
                                   if (TMiesiacRyczalt* r = m.Ryczalt) {
                                       g->PutText(row, 10, r->Status());
                                       g->PutCurrency(row, 11, r->RazemPrzychod(), pfKwotaBezWaluty);
                                       g->PutCurrency(row, 12, r->PrzychodNetto(), pfKwotaBezWaluty);
                                       g->PutCurrency(row, 13, r->PodatekDoZaplaty(), pfKwotaBezWaluty);
                                       g->PutBool(row, 14, r->Zamkniety() && r->PodatekZaplacony(), pfCheck);
                                   }
                                   if (TMiesiacVAT* v = m.VAT) {
                                       g->PutText(row, 15, v->Status());
                                       g->PutCurrency(row, 16, v->k38_RazemPodatekNalezny(), pfKwotaBezWaluty);
                                       g->PutCurrency(row, 17, v->k48_RazemPodatekNaliczony(), pfKwotaBezWaluty);
                                       g->PutCurrency(row, 18, v->k51_DoZaplaty(), pfKwotaBezWaluty);
                                       g->PutBool(row, 19, v->Zamkniety() && v->PodatekZaplacony(), pfCheck);
                                   }
                               },
                               this);
    } catch (...) {
        // Qt stacks override cursors, so each set needs its own restore. Without this one, an
        // error during the fill would leave the wait cursor on for the whole application.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TePodatki::PokazDokumenty()
{
    // The grid row is turned into a data index first, and only then into a month number from 1.
    const int mm = sgPodatki->DataIndex(sgPodatki->Row()) + 1;
    QList<TWoxCommonObject*> lista;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool jest = DokumentyMiesiacaPodatkow(Rok(), mm, lista);
    QApplication::restoreOverrideCursor();
    // On refusal the grid, its list and miesiacDokumentow_ all stay as they were and still match
    // each other.
    if (!jest)
        return;
    // Set before the fill, since the colour handler of sgDok compares postings with this month.
    miesiacDokumentow_ = mm;
    auto nowa = std::make_unique<TwoxTempList>();
    for (TWoxCommonObject* d : lista)
        nowa->Add(d);
    WypelnijTabele(sgDok, nowa.get(), 0, false, podatkiWierszDokumentu, this);
    // The old list is released here, after the grid has been given the new one. Swapping earlier
    // would destroy the list while the grid was still filled from it.
    dokumenty_ = std::move(nowa);
}

void TePodatki::WypelnijCheckListe()
{
    if (!wypelnione_)
        return;
    TDateTime od = belkaCheckLista->GetDataOd();
    TDateTime doDnia = belkaCheckLista->GetDataDo();
    const TDateTime od0 = od, do0 = doDnia;
    // May move both ends of the period, which are passed by reference. The bar is written back
    // only where a date really changed, so that it shows the period in use.
    OkresCheckListy(od, doDnia, Date());
    if (od != od0)
        belkaCheckLista->SetDataOd(od);
    if (doDnia != do0)
        belkaCheckLista->SetDataDo(doDnia);
    auto nowa = std::make_unique<TwoxTempList>();
    // The deleted flag is used twice, to choose the tasks and to tell the grid whether to display
    // deleted ones; both must agree or chosen rows would not match what is shown.
    for (TZadanie* z : ZadaniaCheckListy(od, doDnia, cbPominiete->Checked(), podatkiUsuniete()))
        nowa->Add(z);
    sgCheckLista->SetPokazujUsuniete(podatkiUsuniete());
    WypelnijTabeleKlasy(&TZadanie::StaticClass(), sgCheckLista, nowa.get(), 0, false, podatkiWierszZadania, this);
    zadania_ = std::move(nowa);
}

TZadanie* TePodatki::WybraneZadanie() const { return dynamic_cast<TZadanie*>(sgCheckLista->CurrentObject()); }

void TePodatki::WlasneZadanieClick()
{
    // A new task starts from the beginning of the period on the bar, or from today when the bar
    // has no start date.
    TDateTime od = belkaCheckLista->GetDataOd();
    if (od == 0)
        od = Date();
    if (DodajIPokaz(sgCheckLista, BazaZadan(), TZadanie::Create(zad_Wlasne, od), false))
        WypelnijCheckListe();
}

void TePodatki::EdytujClick()
{
    // Only a repaint: the list is not chosen again, so an edited task keeps its place until the
    // next WypelnijCheckListe.
    if (EdytujWybrany(sgCheckLista))
        sgCheckLista->InvalidateGrid();
}

void TePodatki::WykonaneClick()
{
    auto* z = dynamic_cast<TZadanie*>(sgCheckLista->RequireObject(&TZadanie::StaticClass()));
    // The code below dereferences z, so it relies on AbortMsg not returning.
    if (!z)
        AbortMsg();
    z->SetWykonane(!z->Wykonane());
    sgCheckLista->InvalidateGrid();
}

void TePodatki::PominieteClick()
{
    auto* z = dynamic_cast<TZadanie*>(sgCheckLista->RequireObject(&TZadanie::StaticClass()));
    if (!z)
        AbortMsg();
    // The row stays in the grid after being skipped, even with "pokaż pominięte" off, because the
    // filter is applied only by WypelnijCheckListe. That lets the user undo a wrong click at once.
    z->SetPominiete(!z->Pominiete());
    sgCheckLista->InvalidateGrid();
}

void TePodatki::DrukujWykazClick() { DrukujTabele(sgCheckLista, belkaCheckLista->GetOkresTekst(), 1); }

// ---- Start ----

void ZarejestrujOknaPodatkowe()
{
    ZarejestrujZadania();
    ZarejestrujOkno(QStringLiteral("TePodatki"), FormClassOf<TePodatki>());
    ZarejestrujOkno(QStringLiteral("TeZyskiStraty"), FormClassOf<TeZyskiStraty>());
    // Gives the task code a dialog without making it depend on widgets: the task's fields are
    // copied into a general input box and back. It returns false on cancel, before any field of o
    // is written, so the caller's data is unchanged.
    ZadaniaHooks.Okno = [](TOknoZadania& o) {
        TwoxFlexInputBoxArgs a;
        a.Caption = o.Tytul;
        a.Label1 = o.EtykietaNazwy;
        a.Text1 = o.Nazwa;
        a.Label2 = o.EtykietaModulu;
        a.Text2 = o.Modul;
        a.Label3 = o.EtykietaUwag;
        a.Text3 = o.Uwagi;
        a.AmountLabel1 = o.EtykietaKwoty;
        a.Amount1 = o.Kwota;
        a.DateLabel1 = o.EtykietaDatyWykonania;
        a.Date1 = o.DataWykonania;
        a.DateLabel2 = o.EtykietaTerminu;
        a.Date2 = o.Termin;
        a.CheckLabel1 = o.EtykietaWykonane;
        a.Check1 = o.Wykonane;
        a.CheckLabel2 = o.EtykietaPominiete;
        a.Check2 = o.Pominiete;
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        if (!r.ok)
            return false;
        // Results come back by slot number, so each must match the slot filled above: Date1 is the
        // date done and Date2 the deadline, Check1 is done and Check2 skipped. Mixing up a pair
        // would compile and silently swap the values.
        o.Nazwa = r.text1;
        o.Modul = r.text2;
        o.Uwagi = r.text3;
        o.Kwota = r.amount1;
        o.DataWykonania = r.date1;
        o.Termin = r.date2;
        o.Wykonane = r.check1;
        o.Pominiete = r.check2;
        return true;
    };
}
