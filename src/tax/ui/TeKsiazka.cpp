/*
 * Shows one year of the revenue and expense book in four tabs and runs the month operations chosen
 * there. The filter bar gives the year, pcChange() picks the refill for the tab on show, and the
 * refill gathers months into a temporary list, fills the grid through a row function and then
 * keeps the list in a member. Nothing is filled before the first showEvent(). Month operations
 * take the month of the current row, call its own method and refill. Heading lists, row functions
 * and colour handlers share plain column numbers, so they have to change together.
 */
#include "tax/ui/TeKsiazka.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "printing/ui/PanelWykres.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxStronyKsiag.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Colours are kept as the program stores them: blue in the high byte.
QColor ksiazkaKolor(qint32 k) { return QColor(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF); }
// Divides each channel by 1.05 and cuts off the fraction, so white's 255 becomes 242 (255 / 1.05 =
// 242.86). The result is built from red, green and blue alone, so an alpha in the argument is
// lost.
QColor ksiazkaPrzyciemnij(const QColor& c) { return QColor(int(c.red() / 1.05), int(c.green() / 1.05), int(c.blue() / 1.05)); }

// Through ksiazkaKolor() this gives red 255, green 214 and blue 74, since 4904703 = 74 * 65536 +
// 214 * 256 + 255. A constant written in the usual red-first order would come out with red and
// blue swapped.
constexpr qint32 ksiazkaZolty = 4904703;
// Comes out as red 197, green 230, blue 254; the health tab paints closed months with it.
constexpr qint32 ksiazkaZamkniety = 16705221;

// The position in this list is the column number that ksiazkaWiersz() and the colour handler of sg
// write as plain figures: "+Przychód" is 5, "Zapłacona" is 15. A heading inserted in the middle
// moves the captions but not the amounts or the shading.
const QStringList ksiazkaNaglowki{
    QStringLiteral("lp"),           QStringLiteral("okres"),        QStringLiteral("formuła"),   QStringLiteral("status"),
    QStringLiteral("wpisów"),       QStringLiteral("+Przychód"),    QStringLiteral("–Koszty"),   QStringLiteral("w tym: społ."),
    QStringLiteral("zdrow."),       QStringLiteral("=Doch. netto"), QStringLiteral("Narastająco"), QStringLiteral("=Podatek"),
    QStringLiteral("=Zaliczka"),    QStringLiteral("-Wcześniej"),   QStringLiteral("=Należna"),  QStringLiteral("Zapłacona")};

// The book's columns of the running-sums tab: index into the month's column table and caption.
const QList<QPair<int, QString>> ksiazkaKolumnySum{
    {0, QStringLiteral("Sprzedaż tow. i u.")}, {1, QStringLiteral("Pozostałe przych.")}, {2, QStringLiteral("Razem przychód")},
    {3, QStringLiteral("Zakup tow. i mat.")},  {4, QStringLiteral("Koszty ub. zak.")},   {5, QStringLiteral("Wynagr.")},
    {6, QStringLiteral("Pozostałe wyd.")},     {7, QStringLiteral("Razem wydatki")},     {9, QStringLiteral("Koszty B+R")}};

// Four fixed columns and then a pair for each entry of ksiazkaKolumnySum: 4 + 2 * 9 = 22 columns,
// numbered 0 to 21. Captions and cells come from the same table, so an entry added there widens
// both.
QStringList ksiazkaNaglowkiSum()
{
    QStringList h{QStringLiteral("lp"), QStringLiteral("okres"), QStringLiteral("status"), QStringLiteral("wpisy")};
    for (const auto& k : ksiazkaKolumnySum)
        h << k.second << QStringLiteral("suma");
    return h;
}

// The same sixteen headings serve both branches of ksiazkaWierszZdrowotnej(); for years up to 2021
// the cells of columns 8, 9, 10, 12 and 15 stay unwritten.
const QStringList ksiazkaNaglowkiZdrowotnej{
    QStringLiteral("lp"),         QStringLiteral("okres"),          QStringLiteral("formuła"),
    QStringLiteral("Przychód nar."), QStringLiteral("-Koszty nar."), QStringLiteral("-- w tym: społ."),
    QStringLiteral("-- zdrow."),  QStringLiteral("- ZUS nieuj. nar."), QStringLiteral("= Dochód zdrowotny"),
    QStringLiteral("- Za poprzedni miesiąc"), QStringLiteral("= Doch. zdr. za ten miesiąc"), QStringLiteral("Podstawa składki"),
    QStringLiteral("Wg miesiąca"), QStringLiteral("Składka"),        QStringLiteral("Płatna do"),
    QStringLiteral("DRA za")};

// "Na czysto" is column 10, which the colour handler of sgWynik tests by number. A heading put
// before it means moving that test and the calls in ksiazkaWierszWyniku() as well.
const QStringList ksiazkaNaglowkiWyniku{QStringLiteral("lp"),        QStringLiteral("okres"),      QStringLiteral("Przychód"),
                                        QStringLiteral("- Koszty"),  QStringLiteral("Dochód netto"), QStringLiteral("Społeczne"),
                                        QStringLiteral("Zdrowotne"), QStringLiteral("Razem ZUS"),  QStringLiteral("Zaliczka"),
                                        QStringLiteral("= obciążenia"), QStringLiteral("Na czysto")};

// With 3 manual and 12 automatic entries the cell reads "3+12"; without manual ones it is just
// "12". Because of the plus sign the row functions put it as text, not as a number.
QString ksiazkaWpisow(const TMiesiacKsiazka& m)
{
    if (m.WpisowRecznych() == 0)
        return QString::number(m.WpisowAutomatycznych());
    return QString::number(m.WpisowRecznych()) + QLatin1Char('+') + QString::number(m.WpisowAutomatycznych());
}

// Row function of the first tab, handed to WypelnijTabeleKlasy() by RefillKsiazka(). Like the
// other three row functions it starts at column 1 and leaves column 0 alone.
void ksiazkaWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* m = dynamic_cast<TMiesiacKsiazka*>(obj);
    if (!m)
        return;
    g->PutText(row, 1, m->NazwaMiesiaca());
    g->PutText(row, 2, m->FormulaKsiegowania());
    g->PutText(row, 3, m->Status());
    g->PutText(row, 4, ksiazkaWpisow(*m));
    // The year item has its own set of figures: running totals in 5 and 6, income, net income,
    // rounded yearly tax and tax after deductions in 7 to 10, and the computed advance in 14.
    // Columns 11, 12, 13 and 15 stay unwritten. The return matters, as the monthly calls below
    // would overwrite these cells.
    if (m->Roczny()) {
        g->PutCurrency(row, 5, m->PrzychodNarastajaco(), pfKwotaBezWaluty);
        g->PutCurrency(row, 6, m->KosztyNarastajaco(), pfKwotaBezWaluty);
        g->PutCurrency(row, 7, m->DochodNarastajaco(), pfKwotaBezWaluty);
        g->PutCurrency(row, 8, m->DochodNettoNarastajaco(), pfKwotaBezWaluty);
        g->PutCurrency(row, 9, m->PodatekRocznyZaokraglony(), pfKwotaBezWaluty);
        g->PutCurrency(row, 10, m->PodatekRocznyPoOdliczeniach(), pfKwotaBezWaluty);
        g->PutCurrency(row, 14, m->ZaliczkaWyliczona(), pfKwotaBezWaluty);
        return;
    }
    g->PutCurrency(row, 5, m->PrzychodMiesiaca(), pfKwotaBezWaluty);
    g->PutCurrency(row, 6, m->KosztyMiesiaca(), pfKwotaBezWaluty);
    g->PutCurrency(row, 7, m->KosztyZUS_spoleczne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 8, m->KosztyZUS_zdrowotne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 9, m->DochodNettoMiesiaca(), pfKwotaBezWaluty);
    g->PutCurrency(row, 10, m->DochodNettoNarastajaco(), pfKwotaBezWaluty);
    g->PutCurrency(row, 11, m->ZaliczkaWyliczona(), pfKwotaBezWaluty);
    g->PutCurrency(row, 12, m->ZaliczkaPoOdliczeniach(), pfKwotaBezWaluty);
    g->PutCurrency(row, 13, m->ZaliczkiDoZaplatyOdPoczatkuRoku(), pfKwotaBezWaluty);
    g->PutCurrency(row, 14, m->ZaliczkaDoZaplaty(), pfKwotaBezWaluty);
    g->PutCurrency(row, 15, m->ZaliczkaZaplacona(), pfKwotaBezWaluty);
}

void ksiazkaWierszSum(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* m = dynamic_cast<TMiesiacKsiazka*>(obj);
    if (!m)
        return;
    g->PutText(row, 1, m->NazwaMiesiaca());
    g->PutText(row, 2, m->Status());
    g->PutText(row, 3, ksiazkaWpisow(*m));
    // Pair i takes column 4 + 2i for the month and 5 + 2i for the sum since the start of the year:
    // i = 0 gives 4 and 5, i = 8 gives 20 and 21. The book's column is read from the table, not
    // taken from i, because the table skips 8: at i = 8 it is 9.
    for (int i = 0; i < ksiazkaKolumnySum.size(); ++i) {
        g->PutCurrency(row, 4 + 2 * i, m->SumaKolumny(ksiazkaKolumnySum[i].first), pfKwotaBezWaluty);
        g->PutCurrency(row, 5 + 2 * i, m->SumaKolumnyOdPoczatkuRoku(ksiazkaKolumnySum[i].first), pfKwotaBezWaluty);
    }
}

void ksiazkaWierszZdrowotnej(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* m = dynamic_cast<TMiesiacKsiazka*>(obj);
    if (!m)
        return;
    g->PutText(row, 1, m->NazwaMiesiaca());
    g->PutText(row, 2, m->FormulaKsiegowania());
    g->PutCurrency(row, 3, m->PrzychodNarastajaco(), pfKwotaBezWaluty);
    g->PutCurrency(row, 4, m->KosztyNarastajaco(), pfKwotaBezWaluty);
    g->PutCurrency(row, 5, m->KosztyZUS_spoleczne_OdPoczatkuRoku(), pfKwotaBezWaluty);
    g->PutCurrency(row, 6, m->KosztyZUS_zdrowotne_OdPoczatkuRoku(), pfKwotaBezWaluty);
    // the ZUS taken off the income, not booked as costs: with it the row adds up to the health income
    g->PutCurrency(row, 7, m->DochodZUSOdlNarastajaco(), pfKwotaBezWaluty);
    // The year 2021 itself takes the other branch. Later years show the steps from health income
    // to the contribution's base and read the contribution from NoweZdrowotne(); earlier ones show
    // just the base, ZUSzdrowotne() and the due date.
    if (m->RR() > 2021) {
        g->PutCurrency(row, 8, m->DochodTenDlaZdrowotnej(), pfKwotaBezWaluty);
        g->PutCurrency(row, 9, m->DochodPoprzedniDlaZdrowotnej(), pfKwotaBezWaluty);
        g->PutCurrency(row, 10, m->DochodDlaZdrowotnej(), pfKwotaBezWaluty);
        g->PutCurrency(row, 11, m->PodstawaZdrowotnego(), pfKwotaBezWaluty);
        // The year item is not asked for a previous month. It and a month whose PoprzedniMiesiac()
        // is null both show a dash.
        TwoxMiesiacPodatkowy* p = m->Roczny() ? nullptr : m->PoprzedniMiesiac();
        g->PutText(row, 12, p ? p->NazwaMiesiaca() : QStringLiteral("-"));
        g->PutCurrency(row, 13, m->NoweZdrowotne(), pfKwotaBezWaluty);
        g->PutDate(row, 14, m->ZdrowotnePlatneDo());
        g->PutText(row, 15, m->DRAza());
    } else {
        g->PutCurrency(row, 11, m->PodstawaZdrowotnego(), pfKwotaBezWaluty);
        g->PutCurrency(row, 13, m->ZUSzdrowotne(), pfKwotaBezWaluty);
        g->PutDate(row, 14, m->ZdrowotnePlatneDo());
    }
}

void ksiazkaWierszWyniku(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* m = dynamic_cast<TMiesiacKsiazka*>(obj);
    if (!m)
        return;
    g->PutText(row, 1, m->NazwaMiesiaca());
    g->PutCurrency(row, 2, m->PrzychodMiesiaca(), pfKwotaBezWaluty);
    g->PutCurrency(row, 3, m->KosztyMiesiaca(), pfKwotaBezWaluty);
    g->PutCurrency(row, 4, m->DochodNettoMiesiaca(), pfKwotaBezWaluty);
    g->PutCurrency(row, 5, m->ZUSspoleczne(), pfKwotaBezWaluty);
    // Adds the two sources that the health tab shows separately, ZUSzdrowotne() for years up to
    // 2021 and NoweZdrowotne() for later ones, so one column serves both without a test of the
    // year.
    g->PutCurrency(row, 6, m->ZUSzdrowotne() + m->NoweZdrowotne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 7, m->RazemZUSy(), pfKwotaBezWaluty);
    g->PutCurrency(row, 8, m->ZaliczkaPoOdliczeniach(), pfKwotaBezWaluty);
    g->PutCurrency(row, 9, m->Obciazenie(), pfKwotaBezWaluty);
    g->PutCurrency(row, 10, m->NaCzysto(), pfKwotaBezWaluty);
}

// True for months 1, 2, 4, 5, 7, 8, 10 and 11 of a quarterly book: 5 % 3 is 2, while 6 % 3 is 0
// and ends the quarter. The year item is ruled out first, so its MM() is not consulted.
bool ksiazkaNiekoncowyKwartalu(const TMiesiacKsiazka& m) { return !m.Roczny() && m.Kwartalne() && m.MM() % 3 != 0; }

// The column count is taken from the heading list, so the two cannot drift apart. The parent
// widget owns the grid; the caller keeps a plain pointer and must not delete it.
TwoxGrid* ksiazkaGrid(QWidget* rodzic, const char* nazwa, const QStringList& naglowki)
{
    auto* g = new TwoxGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(int(naglowki.size()));
    g->SetColumnHeaders(naglowki);
    g->Loaded();
    return g;
}

} // namespace

// Reverses the column arithmetic of ksiazkaWierszSum(): column 7 gives i = 1 and column 21 gives i
// = 8. Even columns, columns below 5 and columns past the table, such as 23 with i = 9, yield a
// zero amount.
Currency SumaNarastajacoKolumny(TMiesiacKsiazka& m, int kolumna)
{
    const int i = (kolumna - 5) / 2;
    // The test for columns below 5 is needed although i is checked too: column 3 gives i = -1 with
    // remainder 0, passes the other two tests and would index before the start of the table.
    if (kolumna < 5 || (kolumna - 5) % 2 != 0 || i >= ksiazkaKolumnySum.size())
        return Currency();
    return m.SumaKolumnyOdPoczatkuRoku(ksiazkaKolumnySum[i].first);
}

// The quarterly case returns early, so such a month is not compared with its predecessor. Colours
// left at the default are invalid, which the handler of sgN takes as "keep the cell's colour".
TKolorKomorkiKsiazki KolorSumyNarastajaco(TMiesiacKsiazka& m, int kolumna)
{
    TKolorKomorkiKsiazki k;
    if (ksiazkaNiekoncowyKwartalu(m)) {
        k.Kursywa = true;
        k.Pismo = QColor(Qt::gray);
        k.Tlo = QColor(Qt::white);
        return k;
    }
    if (kolumna >= 5 && (kolumna - 5) % 2 == 0) {
        // Null when there is no earlier month in the year, and then nothing is marked. The
        // comparison below is strict: 950.00 after 1000.00 is marked, 1000.00 after 1000.00 is
        // not.
        auto* p = dynamic_cast<TMiesiacKsiazka*>(m.PoprzedniMiesiacRoku());
        if (p && SumaNarastajacoKolumny(m, kolumna) < SumaNarastajacoKolumny(*p, kolumna))
            k.Tlo = ksiazkaKolor(ksiazkaZolty);
    }
    return k;
}

TeKsiazka::TeKsiazka(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKsiazka"));
    setWindowTitle(QStringLiteral("Książka przychodów i rozchodów"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    belkaR = new TWoxBelkaFiltrujaca(this);
    belkaR->setObjectName(QStringLiteral("belkaR"));
    belkaR->SetAllowMiesiac(false);
    belkaR->SetAllowRok(true);
    belkaR->Loaded();
    belkaR->SetTypOkresu(tzRok);
    // Set after the period type, and harmless even if called early: pc is still null here, but
    // pcChange() returns at once until showEvent() has set wypelnione_.
    belkaR->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { pcChange(); }); };
    pasek->addWidget(belkaR);
    PrzyciskPaska(pasek, this, QStringLiteral("Edycja"), b_Zmien, [this] { bEdycjaClick(); }, "bEdycja");
    PrzyciskPaska(pasek, this, QStringLiteral("Zapłata podatku"), b_Money, [this] { bZaplataClick(); }, "bZaplata");
    PrzyciskPaska(pasek, this, QStringLiteral("Eksport JPK"), b_XML, [this] { bJPKClick(); }, "bJPK");
    pasek->addStretch(1);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasek->addWidget(panelGrida);
    uklad->addLayout(pasek);

    // The order of the addTab() calls fixes the indexes that pcChange() switches on: 0 for sg, 1
    // for sgN, 2 for sgZ and 3 for sgWynik. A tab inserted among them shifts the later ones onto
    // the wrong refill.
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);
    auto* tsKsiazka = new QWidget(pc);
    auto* uk = new QVBoxLayout(tsKsiazka);
    uk->setContentsMargins(0, 0, 0, 0);
    sg = ksiazkaGrid(tsKsiazka, "sg", ksiazkaNaglowki);
    uk->addWidget(sg, 3);
    pPodsumowanie = new QWidget(tsKsiazka);
    pPodsumowanie->setObjectName(QStringLiteral("pPodsumowanie"));
    pPodsumowanie->setMinimumHeight(160);
    uk->addWidget(pPodsumowanie, 2);
    pc->addTab(tsKsiazka, QStringLiteral("Książka przychodów i rozchodów"));
    sgN = ksiazkaGrid(pc, "sgN", ksiazkaNaglowkiSum());
    pc->addTab(sgN, QStringLiteral("Sumy narastająco"));
    auto* tsZ = new QWidget(pc);
    auto* uz = new QVBoxLayout(tsZ);
    uz->setContentsMargins(0, 0, 0, 0);
    auto* paskZ = new QHBoxLayout;
    PrzyciskPaska(paskZ, this, QStringLiteral("Wykaz"), b_Drukuj_Wykaz, [this] { bWykazZClick(); }, "bWykazZ");
    // pmZ is created further down. The lambda captures this and reads the member on the click, so
    // the order does not matter here.
    PrzyciskPaska(paskZ, this, QStringLiteral("Więcej"), b_Narzedzia, [this] { pmZ->popup(QCursor::pos()); }, "bWiecejZ");
    paskZ->addStretch(1);
    uz->addLayout(paskZ);
    sgZ = ksiazkaGrid(tsZ, "sgZ", ksiazkaNaglowkiZdrowotnej);
    uz->addWidget(sgZ, 1);
    pc->addTab(tsZ, QStringLiteral("Składka zdrowotna"));
    auto* tsW = new QWidget(pc);
    auto* uw = new QVBoxLayout(tsW);
    uw->setContentsMargins(0, 0, 0, 0);
    auto* paskW = new QHBoxLayout;
    PrzyciskPaska(paskW, this, QStringLiteral("Wydruk"), b_Drukuj, [this] { bDrukujWynikClick(); }, "bDrukujWynik");
    paskW->addStretch(1);
    uw->addLayout(paskW);
    sgWynik = ksiazkaGrid(tsW, "sgWynik", ksiazkaNaglowkiWyniku);
    uw->addWidget(sgWynik, 1);
    pc->addTab(tsW, QStringLiteral("Wynik finansowy"));
    // Connected after the tabs are added, because QTabWidget emits currentChanged already when the
    // first tab goes in.
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });

    // The action is copied into the connected lambda, so it outlives this helper, which is a local
    // of the constructor. The QAction is returned for callers that add a shortcut, as "Edycja..."
    // does.
    auto pozycja = [this](QMenu* menu, const QString& napis, std::function<void()> akcja) {
        QAction* a = menu->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pm = new QMenu(this);
    pozycja(pm, QStringLiteral("Przelicz"), [this] { Przeliczmiesic2Click(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Zamknij miesiąc"), [this] { bZamknijMiesiacClick(); });
    pozycja(pm, QStringLiteral("Otwórz z powrotem"), [this] { Otwrzmiesiczpowrotem1Click(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Podsumowanie miesiąca..."), [this] { Drukujpodsumowanie1Click(); });
    pozycja(pm, QStringLiteral("Drukuj rok"), [this] { Drukujtabelpodsumowania1Click(); });
    pozycja(pm, QStringLiteral("Skrócone podsumowanie roku"), [this] { Drukujpodsumowanieroku1Click(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Edycja..."), [this] { bEdycjaClick(); })->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    QMenu* korekta = pm->addMenu(QStringLiteral("Korekta"));
    pozycja(korekta, QStringLiteral("Przygotuj korektę tego miesiąca"), [this] { Przygotujkorekttegomiesica1Click(); });
    pozycja(pm, QStringLiteral("Eksport do JPK_PKPIR"), [this] { bJPKClick(); });
    sg->PopupMenu = pm;
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->SetBelka(belkaR);
    panelGrida->Loaded();
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bEdycjaClick(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&,
                             QFont& font) {
        auto* m = dynamic_cast<TMiesiacKsiazka*>(obj);
        if (sel || !m)
            return;
        // KoloryWiersza() fills the row's colours and font; a negative colour means "none" and
        // keeps what the grid passed in. Selected rows have already returned, so the selection
        // stays visible.
        TKoloryWiersza k;
        m->KoloryWiersza(k);
        font.setBold(k.Pogrubienie);
        font.setItalic(k.Kursywa);
        if (k.Tlo >= 0)
            brush = ksiazkaKolor(k.Tlo);
        if (k.Pismo >= 0)
            pismo = ksiazkaKolor(k.Pismo);
        // Done after the row's background is set, so that a coloured row is darkened from its own
        // colour. A brush that is still invalid counts as white and gives 242 in each channel.
        if (col == 7 || col == 8 || (col >= 10 && col <= 13))
            brush = ksiazkaPrzyciemnij(brush.isValid() ? brush : QColor(Qt::white));
    };
    sgN->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&,
                              QFont& font) {
        auto* m = dynamic_cast<TMiesiacKsiazka*>(obj);
        if (sel || !m)
            return;
        const TKolorKomorkiKsiazki k = KolorSumyNarastajaco(*m, col);
        if (k.Tlo.isValid())
            brush = k.Tlo;
        if (k.Pismo.isValid())
            pismo = k.Pismo;
        font.setItalic(k.Kursywa);
    };
    pmZ = new QMenu(this);
    pozycja(pmZ, QStringLiteral("Przelicz"), [this] { MenuItem1Click(); });
    pozycja(pmZ, QStringLiteral("Edycja..."), [this] { sgZDblClick(); });
    pozycja(pmZ, QStringLiteral("Drukuj wykaz"), [this] { bWykazZClick(); });
    sgZ->PopupMenu = pmZ;
    sgZ->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sgZDblClick(); }); };
    sgZ->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor& pismo, bool&, QFont& font) {
        auto* m = dynamic_cast<TMiesiacKsiazka*>(obj);
        if (sel || !m)
            return;
        // The order decides between overlapping cases: a closed month that does not end its
        // quarter gets the closed colour, not the grey italics. The year item comes first and is
        // told apart by bold type.
        if (m->Roczny()) {
            font.setBold(true);
            brush = ksiazkaKolor(9887979);
        } else if (m->Zamkniety()) {
            brush = ksiazkaKolor(ksiazkaZamkniety);
        } else if (ksiazkaNiekoncowyKwartalu(*m)) {
            font.setItalic(true);
            pismo = QColor(Qt::gray);
            brush = QColor(Qt::white);
        }
    };
    sgWynik->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sgWynikDblClick(); }); };
    sgWynik->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&,
                                  QFont& font) {
        auto* m = dynamic_cast<TMiesiacKsiazka*>(obj);
        if (sel || !m || col != 10)
            return;
        // A loss is white bold on red 203, green 63, blue 26; a gain gets red 185, green 208, blue
        // 91. Exactly zero matches neither test and keeps the grid's colours.
        if (m->NaCzysto().units() < 0) {
            font.setBold(true);
            pismo = QColor(Qt::white);
            brush = ksiazkaKolor(1720267);
        } else if (m->NaCzysto().units() > 0) {
            brush = ksiazkaKolor(6017209);
        }
    };
}

// Defaulted here and not in the header, where TwoxTempList is just declared: destroying the
// unique_ptr members needs the complete type.
TeKsiazka::~TeKsiazka() = default;

// Fills the window on its first show; later shows keep what is there. The flag has to be set
// before pcChange() runs, because pcChange() does nothing while it is false.
void TeKsiazka::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    wypelnione_ = true;
    RunHandler([this] { pcChange(); });
}

// A start date of 0 means that the bar has none set; the current year is used then.
int TeKsiazka::Rok()
{
    const TDateTime od = belkaR->GetDataOd();
    return od != 0 ? DateTimeToQDate(od).year() : DateTimeToQDate(Date()).year();
}

// Holds at most one item per month number, in calendar order, plus the year item at the end when
// zRokiem is true. A null from either lookup is left out, so the row functions meet no null from
// here.
std::unique_ptr<TwoxTempList> TeKsiazka::miesiaceRoku(bool zRokiem)
{
    auto lista = std::make_unique<TwoxTempList>();
    for (int mm = 1; mm <= 12; ++mm)
        if (TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(Rok(), mm))
            lista->AddItem(m);
    if (zRokiem)
        if (TMiesiacKsiazka* r = TMiesiacKsiazka::Rok(Rok()))
            lista->AddItem(r);
    return lista;
}

void TeKsiazka::pcChange()
{
    if (!wypelnione_)
        return;
    // Qt stacks override cursors, so each set needs its own restore. The catch block does that for
    // a refill that throws and passes the exception on; without it the wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        switch (pc->currentIndex()) {
        case 1: RefillSumy(); break;
        case 2: RefillZdrowotna(); break;
        case 3: RefillWynik(); break;
        default: RefillKsiazka(); break;
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TeKsiazka::RefillKsiazka()
{
    const int rok = Rok();
    // The result is dropped on purpose: the call creates missing months, so that the scan of the
    // base below finds them.
    for (int mm = 1; mm <= 12; ++mm)
        TMiesiacKsiazka::MiesiacRoku(rok, mm);
    // every book month of the year, corrections too, in the common month order; the year last
    QList<TwoxMiesiacPodatkowy*> miesiace;
    TBazaX1* baza = BazaKsiazki();
    // Scans the whole base, because a month may also have corrections, which the lookup by month
    // number would not list. Deleted items and other years are skipped; year items too, as the
    // year is added after the sort.
    for (int i = 0; i < baza->Count(); ++i) {
        auto* m = dynamic_cast<TMiesiacKsiazka*>(baza->GetItem(i));
        if (m && !m->GetUsuniety() && !m->Roczny() && m->RR() == rok)
            miesiace << m;
    }
    std::stable_sort(miesiace.begin(), miesiace.end(),
                     [](TwoxMiesiacPodatkowy* a, TwoxMiesiacPodatkowy* b) { return TwoxMiesiacPodatkowy::PorownajMiesiace(a, b) < 0; });
    auto nowa = std::make_unique<TwoxTempList>();
    for (TwoxMiesiacPodatkowy* m : miesiace)
        nowa->AddItem(m);
    if (TMiesiacKsiazka* r = TMiesiacKsiazka::Rok(rok))
        nowa->AddItem(r);
    // The grid is filled from the new list before lista_ is replaced, so the old list is freed
    // only after the refill. The other three refills keep the same order.
    WypelnijTabeleKlasy(&TMiesiacKsiazka::StaticClass(), sg, nowa.get(), 0, false, ksiazkaWiersz, this);
    lista_ = std::move(nowa);
    TePanelWykres::Przygotuj(pPodsumowanie, belkaR, 5, panel_, QStringLiteral("Książka przychodów i rozchodów"));
    // panel_ is a QPointer and may be null; a hidden panel is not loaded either.
    if (panel_ && !panel_->isHidden())
        panel_->WczytajListe(*lista_, true);
}

void TeKsiazka::RefillSumy()
{
    // Without the year item: the rows compare running sums from month to month. The health tab
    // asks for it with true.
    auto nowa = miesiaceRoku(false);
    WypelnijTabeleKlasy(&TMiesiacKsiazka::StaticClass(), sgN, nowa.get(), 0, false, ksiazkaWierszSum, this);
    listaN_ = std::move(nowa);
}

void TeKsiazka::RefillZdrowotna()
{
    auto nowa = miesiaceRoku(true);
    WypelnijTabeleKlasy(&TMiesiacKsiazka::StaticClass(), sgZ, nowa.get(), 0, false, ksiazkaWierszZdrowotnej, this);
    listaZ_ = std::move(nowa);
}

void TeKsiazka::RefillWynik()
{
    auto nowa = miesiaceRoku(false);
    WypelnijTabeleKlasy(&TMiesiacKsiazka::StaticClass(), sgWynik, nowa.get(), 0, false, ksiazkaWierszWyniku, this);
    listaW_ = std::move(nowa);
}

// Reads sg whichever tab is on show. The year item is a TMiesiacKsiazka as well and is returned
// like a month. Callers use the result without a null test, relying on AbortMsg() not to return.
TMiesiacKsiazka* TeKsiazka::Wybrany()
{
    auto* m = dynamic_cast<TMiesiacKsiazka*>(sg->CurrentObject());
    if (!m)
        AbortMsg();
    return m;
}

void TeKsiazka::Przeliczmiesic2Click()
{
    Wybrany()->Przelicz();
    pcChange();
}

void TeKsiazka::bZamknijMiesiacClick()
{
    Wybrany()->Zamknij();
    pcChange();
}

void TeKsiazka::Otwrzmiesiczpowrotem1Click()
{
    Wybrany()->Otworz();
    pcChange();
}

void TeKsiazka::Drukujpodsumowanie1Click()
{
    // Picked first, so that without a current row nothing is copied or printed. The templates must
    // be in place before DrukujHTML() uses the same "ksiazka" name.
    TMiesiacKsiazka* m = Wybrany();
    KopiujSzablonyStrony(QStringLiteral("ksiazka"));
    m->DrukujHTML(QStringLiteral("ksiazka"), nullptr, false, 0);
    pcChange();
}

void TeKsiazka::Drukujtabelpodsumowania1Click()
{
    DrukujTabele(sg, belkaR->GetOkresTekst(), 0);
    pcChange();
}

void TeKsiazka::Drukujpodsumowanieroku1Click()
{
    Wybrany()->DrukujPodsumowanieRoku();
    pcChange();
}

void TeKsiazka::bEdycjaClick()
{
    // Called just for its cancel when no month is current; EdytujWybrany() takes the row from the
    // grid itself.
    Wybrany();
    EdytujWybrany(sg);
    pcChange();
}

void TeKsiazka::Przygotujkorekttegomiesica1Click()
{
    Wybrany()->Koryguj();
    pcChange();
}

void TeKsiazka::bJPKClick()
{
    // The JPK window opens only when the export reports success; the refill follows in both cases.
    if (Wybrany()->GenerujJPK(false))
        UruchomOkno(QStringLiteral("TeJPK"));
    pcChange();
}

void TeKsiazka::bZaplataClick()
{
    Wybrany()->ZaplataPodatku();
    pcChange();
}

// A double click without a month is ignored quietly. After the edit the first tab is refilled too,
// since it shows the same months.
void TeKsiazka::sgZDblClick()
{
    if (!dynamic_cast<TMiesiacKsiazka*>(sgZ->CurrentObject()))
        return;
    EdytujWybrany(sgZ);
    RefillKsiazka();
    RefillZdrowotna();
}

void TeKsiazka::MenuItem1Click()
{
    // Wybrany() would give the row of the first tab, so the month is read from sgZ here. Refilling
    // this tab is enough, as the others refill when they are switched to.
    auto* m = dynamic_cast<TMiesiacKsiazka*>(sgZ->CurrentObject());
    if (!m)
        AbortMsg();
    m->Przelicz();
    RefillZdrowotna();
}

void TeKsiazka::bWykazZClick() { DrukujTabele(sgZ, belkaR->GetOkresTekst(), 0); }

void TeKsiazka::sgWynikDblClick()
{
    if (!dynamic_cast<TMiesiacKsiazka*>(sgWynik->CurrentObject()))
        return;
    EdytujWybrany(sgWynik);
    RefillKsiazka();
    RefillWynik();
}

void TeKsiazka::bDrukujWynikClick() { DrukujTabele(sgWynik, belkaR->GetOkresTekst(), 0); }
