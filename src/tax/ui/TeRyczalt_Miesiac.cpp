/*
 * Shows one month of the lump-sum record in a modal window and lets the user change it in place.
 * Pokaz hands the month over through UstawMiesiac, then FormShow builds the pages and sets
 * wypelnione_, which opens the way for Odswiez and the tab-change handler. The click handlers act
 * on the month or on the entry in the current row of sg, then call Odswiez to refill the entries
 * grid and the sums grid from the month. Checks end a handler by aborting, so what follows a check
 * runs on success alone. ZamknijMiesiacRyczaltu stands outside the class and holds the closing
 * rules.
 */
#include "tax/ui/TeRyczalt_Miesiac.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "tax/ui/TeVAT_Miesiac.h"
#include "tax/ui/woxStronaPodatkowa.h"
#include "tax/woxRyczalt.h"
#include "tax/woxStronyKsiag.h"
#include "tax/woxZasysanieKsiazki.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The position in this list is the column number that rmWiersz writes to: 0 is Lp, 7 is 17%, 15 is
// 3% and 19 is the description. The cell colouring also relies on 5 being the document number, so
// a column added or moved here has to be moved in both places.
const QStringList rmNaglowki{
    QStringLiteral("Lp"),        QStringLiteral("Numer"),      QStringLiteral("Status"),     QStringLiteral("Data wpisu"),
    QStringLiteral("Data przychodu"), QStringLiteral("Nr dowodu"), QStringLiteral("Numer KSEF"), QStringLiteral("17%"),
    QStringLiteral("15%"),       QStringLiteral("14%"),        QStringLiteral("12,5%"),      QStringLiteral("12%"),
    QStringLiteral("10%"),       QStringLiteral("8,5%"),       QStringLiteral("5,5%"),       QStringLiteral("3%"),
    QStringLiteral("Ogółem"),    QStringLiteral("Odliczenia"), QStringLiteral("Rodzaj"),     QStringLiteral("Opis zdarzenia gosp.")};

// the grid numbers its rows itself; these are the columns after the number
const QStringList rmNaglowkiSum{QStringLiteral("-"),     QStringLiteral("17%"),  QStringLiteral("15%"),
                                QStringLiteral("14%"), QStringLiteral("12,5%"), QStringLiteral("12%"),  QStringLiteral("10%"),
                                QStringLiteral("8,5%"), QStringLiteral("5,5%"), QStringLiteral("3%"),   QStringLiteral("razem")};

// The stored columns in the grids' order: 17, 15, 14, 12.5, 12, 10, 8.5, 5.5, 3 %.
const int rmKolumny[9] = {3, 9, 8, 7, 6, 5, 2, 1, 0};
// Their captions in the amounts' groups, in the order the groups list them.
const QList<QPair<QString, QString>> rmGrupy{
    {QStringLiteral("30"), QStringLiteral("w stawce 3,0%")},   {QStringLiteral("55"), QStringLiteral("w stawce 5,5%")},
    {QStringLiteral("85"), QStringLiteral("w stawce 8,5%")},   {QStringLiteral("17"), QStringLiteral("w stawce 17%")},
    {QStringLiteral("20"), QStringLiteral("w stawce 20%")},    {QStringLiteral("10"), QStringLiteral("w stawce 10%")},
    {QStringLiteral("120"), QStringLiteral("w stawce 12,0%")}, {QStringLiteral("125"), QStringLiteral("w stawce 12,5%")},
    {QStringLiteral("14"), QStringLiteral("w stawce 14%")},    {QStringLiteral("15"), QStringLiteral("w stawce 15%")}};

// Fills one row of the entries grid. An object that is not a TWpisRyczalt leaves its row without
// values. Column 0 is not written here, because the grid numbers its rows itself.
void rmWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWpisRyczalt*>(obj);
    if (!w)
        return;
    // the entry's position in the record: a number to sort by, not to add
    g->PutNumber(row, 1, Currency::fromInt(w->NumerWpisu()), pfInteger);
    g->PutText(row, 2, w->Status());
    g->PutDate(row, 3, w->DataWpisu());
    g->PutDate(row, 4, w->DataPrzychodu());
    g->PutText(row, 5, w->NumerDokumentu());
    g->PutText(row, 6, w->NumerFakturyKSEF());
    // The stored order differs from the shown one, so the column goes through rmKolumny: i = 0
    // puts stored column 3 into grid column 7 (17%), and i = 8 puts stored column 0 into grid
    // column 15 (3%).
    for (int i = 0; i < 9; ++i)
        g->PutCurrency(row, 7 + i, w->PrzychodNettoKolumny(rmKolumny[i]), pfKwotaBezWaluty);
    g->PutCurrency(row, 16, w->RazemPrzychodNetto(), pfKwotaBezWaluty);
    g->PutCurrency(row, 17, w->OdliczeniaBezposrednie(), pfKwotaBezWaluty);
    g->PutText(row, 18, w->Rodzaj());
    g->PutText(row, 19, w->OpisZdarzenia());
}

QColor rmRgb(int r, int g, int b) { return QColor(r, g, b); }

} // namespace

// Both refusals abort before the flag is touched, so a refused month keeps its state.
void ZamknijMiesiacRyczaltu(TMiesiacRyczalt& miesiac)
{
    if (miesiac.Zamkniety())
        MsgErrorAbort(QStringLiteral("Miesiąc jest już zamknięty!"));
    // Walks back from the month just before this one, so the message names the nearest open month.
    // Closing month 4 looks at 3, 2 and 1; for month 1 the loop does not run. Earlier years are
    // not looked at, and a month that comes back as null does not block the closing.
    for (int mm = miesiac.MM() - 1; mm >= 1; --mm) {
        TMiesiacRyczalt* wczesniejszy = TMiesiacRyczalt::MiesiacNumer(miesiac.RR(), mm);
        if (wczesniejszy && !wczesniejszy->Zamkniety())
            MsgErrorAbortJoin({QStringLiteral("Nie mogę zamknąć miesiąca"), miesiac.NazwaMiesiaca(), QStringLiteral("\r\n"),
                               QStringLiteral("ponieważ jest nie zamknięty miesiąc"), wczesniejszy->NazwaMiesiaca()});
    }
    miesiac.PubSetZamkniety(true);
}

// Builds the tabs, the context menu and the grid callbacks without touching the month: miesiac_ is
// still null here and is set later by UstawMiesiac. The lambdas therefore capture this and read
// miesiac_ when they run.
TeRyczalt_Miesiac::TeRyczalt_Miesiac(QWidget* owner) : TwoxForm(owner)
{
    pc = RamaOknaMiesiaca(*this, QStringLiteral("TeRyczalt_Miesiac"), QStringLiteral("Ryczałt - Miesiąc"));

    auto* tsWpisy = new QWidget(pc);
    auto* wpisy = new QVBoxLayout(tsWpisy);
    auto* pasek = new QHBoxLayout;
    // This button and the next are kept in members because UstawMiesiac shows or hides them by the
    // month's state; the other two need no later access.
    bZassij = PrzyciskPaska(pasek, this, QStringLiteral("Zassij dane"), b_Dodaj, [this] { ZassijClick(); }, "bZassij");
    bNowyWpis = PrzyciskPaska(pasek, this, QStringLiteral("Nowy wpis"), b_Nowy, [this] { NowyWpisClick(); }, "bNowyWpis");
    PrzyciskPaska(pasek, this, QStringLiteral("Przelicz miesiąc"), b_Calc, [this] { PrzeliczClick(); }, "bPrzelicz");
    PrzyciskPaska(pasek, this, QStringLiteral("Weryfikuj księgowanie"), b_OK, [this] { WeryfikujClick(); }, "bWeryfikujKsiegowanie");
    pasek->addStretch(1);
    wpisy->addLayout(pasek);
    sg = new TwoxGrid(tsWpisy);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(int(rmNaglowki.size()));
    sg->SetColumnHeaders(rmNaglowki);
    sg->Loaded();
    wpisy->addWidget(sg, 3);
    sgSumy = new TwoxGrid(tsWpisy);
    sgSumy->setObjectName(QStringLiteral("sgSumy"));
    sgSumy->SetColCount(int(rmNaglowkiSum.size()));
    sgSumy->SetColumnHeaders(rmNaglowkiSum);
    sgSumy->Loaded();
    sgSumy->setMinimumHeight(200);
    wpisy->addWidget(sgSumy, 1);
    pUwagi = new QWidget(tsWpisy);
    pUwagi->setObjectName(QStringLiteral("pUwagi"));
    auto* uu = new QVBoxLayout(pUwagi);
    uu->setContentsMargins(0, 0, 0, 0);
    uu->addWidget(new QLabel(QStringLiteral("Mam uwagi do księgowania:"), pUwagi));
    mUwagi = new QPlainTextEdit(pUwagi);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    mUwagi->setReadOnly(true);
    mUwagi->setMaximumHeight(100);
    uu->addWidget(mUwagi);
    // Stays hidden until WeryfikujClick finds the posting incorrect.
    pUwagi->hide();
    wpisy->addWidget(pUwagi);
    pc->addTab(tsWpisy, QStringLiteral("Wpisy"));

    auto* tsKwoty = new QSplitter(pc);
    kwoty = new TwoxPropGrid(tsKwoty);
    kwoty->setObjectName(QStringLiteral("kwoty"));
    udzialy = new TwoxPropGrid(tsKwoty);
    udzialy->setObjectName(QStringLiteral("udzialy"));
    // This has to stay the second tab: the tab-change handler recognises it by index 1, since the
    // splitter is not kept in a member.
    pc->addTab(tsKwoty, QStringLiteral("Kwoty"));

    ksiega = new TwoxStronaPodatkowa(pc, true);
    ksiega->setObjectName(QStringLiteral("ksiega"));
    ksiega->Poziomo = true;
    // Called when the page needs its file, so it works on the month that is set at that moment.
    // The month must be set before this page or the settlement page is activated.
    ksiega->PlikStrony = [this](bool zRozliczeniem) { return ZapiszStroneRejestruRyczaltu(*miesiac_, zRozliczeniem); };
    ksiega->PlikPdf = [this] { return miesiac_->GetPdfFileName(); };
    pc->addTab(ksiega, QStringLiteral("Księga"));
    rozliczenie = new TwoxStronaPodatkowa(pc, false);
    rozliczenie->setObjectName(QStringLiteral("rozliczenie"));
    rozliczenie->Poziomo = true;
    rozliczenie->TekstStrony = [this] {
        // The templates are copied before the document is made under the same name, "ryczalt".
        KopiujSzablonyStrony(QStringLiteral("ryczalt"));
        return miesiac_->HTMLDokumentu(QStringLiteral("ryczalt"), true);
    };
    rozliczenie->PlikPdf = [this] { return miesiac_->PlikRozliczenia(); };
    pc->addTab(rozliczenie, QStringLiteral("Rozliczenie miesiąca"));
    // Connected after the tabs were added, so adding them triggers nothing. Each page is brought
    // up to date when it is selected, which lets handlers on the first tab leave the others alone.
    connect(pc, &QTabWidget::currentChanged, this, [this] {
        // Until FormShow has run there may be no month to show.
        if (!wypelnione_)
            return;
        RunHandler([this] {
            QWidget* w = pc->currentWidget();
            if (w == ksiega)
                ksiega->Aktywuj();
            else if (w == rozliczenie)
                rozliczenie->Aktywuj();
            else if (pc->currentIndex() == 1)
                BudujKwoty();
            else
                Odswiez();
        });
    });

    pm = new QMenu(this);
    // Adds a menu entry whose action is run by RunHandler, like the tab change and the double
    // clicks, because the handlers may end by aborting. The action is copied into the connection
    // and so outlives this local helper. The QAction is returned for the entries that UstawMiesiac
    // later enables or disables.
    auto pozycja = [this](QMenu* menu, const QString& napis, std::function<void()> akcja) {
        QAction* a = menu->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    aNowyWpis = pozycja(pm, QStringLiteral("Nowy wpis"), [this] { NowyWpisClick(); });
    aNowyWpis->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    aEdycja = pozycja(pm, QStringLiteral("Edycja"), [this] { EdycjaClick(); });
    aEdycja->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    pozycja(pm, QStringLiteral("Zassij dane..."), [this] { ZassijClick(); });
    aPrzelicz = pozycja(pm, QStringLiteral("Przelicz miesiąc"), [this] { PrzeliczClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Drukuj rejestr"), [this] { DrukujRejestrClick(); });
    pozycja(pm, QStringLiteral("Zamknij miesiąc..."), [this] { ZamknijClick(); });
    pozycja(pm, QStringLiteral("Otwórz miesiąc z powrotem"), [this] { OtworzClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Sortuj wg daty i numeru"), [this] { SortujClick(); });
    QMenu* przesun = pm->addMenu(QStringLiteral("Przesuń"));
    pozycja(przesun, QStringLiteral("w górę"), [this] { WGoreClick(); });
    pozycja(przesun, QStringLiteral("w dół"), [this] { WDolClick(); });
    QMenu* kor = pm->addMenu(QStringLiteral("Korekta"));
    pozycja(kor, QStringLiteral("Sklonuj"), [this] { SklonujClick(); });
    pozycja(kor, QStringLiteral("Wystornuj"), [this] { WystornujClick(); });
    sg->PopupMenu = pm;
    // The sums grid shares the menu, but its rows are not entries: the commands that need an entry
    // take it from the current row of sg, wherever the menu was opened. The double click on sgSumy
    // below works the same way.
    sgSumy->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdycjaClick(); }); };
    sgSumy->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdycjaClick(); }); };
    // Colours a cell by its entry; a selected cell keeps the grid's own colours. The tests run in
    // order and a later one overrides an earlier one, so a deduction whose automatic document
    // matches the class below ends up with that class's colour.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* w = dynamic_cast<TWpisRyczalt*>(obj);
        if (sel || !w)
            return;
        if (w->Odliczenie())
            brush = rmRgb(197, 228, 254);
        // A manual entry gets a null document here, which skips the class test and, through the
        // Automatyczny check further down, the missing-document colour as well.
        TWoxCommonObject* dok = w->Automatyczny() ? w->GetDokument() : nullptr;
        if (dok && JestKlasyONazwieTax(dok, TwoxMiesiacPodatkowy::NazwaKlasyRodzaju(8)))
            brush = rmRgb(224, 234, 181);
        else if (col == 5 && w->Automatyczny() && !dok)
            brush = rmRgb(255, 214, 74);
    };
}

// The property items refer to the month, which this window does not own. They are dropped here
// while both grids still exist, since Qt deletes child widgets later, in the base class
// destructor.
TeRyczalt_Miesiac::~TeRyczalt_Miesiac()
{
    kwoty->ClearItems();
    udzialy->ClearItems();
}

// The month must be set before FormShow, which reads it. Changes go straight into the month, so a
// false result does not mean that they were undone. The caller keeps ownership, and the month has
// to live until exec returns.
bool TeRyczalt_Miesiac::Pokaz(TMiesiacRyczalt& miesiac)
{
    TeRyczalt_Miesiac okno;
    okno.AdjustBounds();
    okno.UstawMiesiac(&miesiac);
    okno.FormShow();
    return okno.exec() == QDialog::Accepted;
}

// Takes the month and derives the title, the visible buttons and the enabled actions from its
// state. ZamknijClick and OtworzClick call it again with the same month, because closing or
// reopening changes the status and what may be edited.
void TeRyczalt_Miesiac::UstawMiesiac(TMiesiacRyczalt* miesiac)
{
    miesiac_ = miesiac;
    setWindowTitle(JoinValues(QStringLiteral(" · "), {QStringLiteral("Ryczałt"), miesiac_->NazwaMiesiaca(), miesiac_->Status()}));
    bZassij->setVisible(miesiac_->ZasysanieMozliwe());
    const bool edycja = miesiac_->EdycjaMozliwa();
    bNowyWpis->setVisible(edycja);
    aNowyWpis->setEnabled(edycja);
    aEdycja->setEnabled(edycja);
    aPrzelicz->setEnabled(edycja);
}

void TeRyczalt_Miesiac::FormShow()
{
    pc->setCurrentIndex(0);
    BudujKwoty();
    sg->SetNazwaTabeli(QStringLiteral("Ryczałt ") + miesiac_->NazwaMiesiaca());
    // Must be set before Odswiez, which returns at once while it is false.
    wypelnione_ = true;
    Odswiez();
}

// Rebuilds both grids of the first tab from the month's present entries and amounts. It does
// nothing before FormShow or without a month, so it can be called early.
void TeRyczalt_Miesiac::Odswiez()
{
    if (!wypelnione_ || !miesiac_)
        return;
    // The new list is filled and shown before it replaces lista_, so the list behind the previous
    // rows stays alive until the grid has been refilled.
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < miesiac_->Wpisy()->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisRyczalt*>(miesiac_->Wpisy()->GetItem(i)))
            nowa->AddItem(w);
    WypelnijTabeleKlasy(&TWpisRyczalt::StaticClass(), sg, nowa.get(), 0, false, rmWiersz, this);
    lista_ = std::move(nowa);
    TMiesiacRyczalt* m = miesiac_;
    // Fills five rows, with i choosing the amount and k the rate. For i = 2 and k = 0 the stored
    // column is 3, so grid column 2 (17%) gets PrzychodOdliczony(3), and column 11 of that row
    // gets RazemPrzychodOdliczony. The last branch of both chains is the tax row, i = 4, so a
    // sixth row would need a new branch in each chain as well as a title.
    WypelnijTabeleTekstami(sgSumy, 5, rmNaglowkiSum, false, [m](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
        static const QStringList tytuly{QStringLiteral("Suma przychodu"), QStringLiteral("Odliczenia bezpośrednie"),
                                        QStringLiteral("Przychód o podliczeniach"), QStringLiteral("Podstawa opodatkowania"),
                                        QStringLiteral("Podatek")};
        g->PutText(row, 1, tytuly.value(i));
        for (int k = 0; k < 9; ++k) {
            const int c = rmKolumny[k];
            const Currency v = i == 0 ? m->PrzychodKolumny(c)
                               : i == 1 ? m->OdliczeniaBezposrednie(c)
                               : i == 2 ? m->PrzychodOdliczony(c)
                               : i == 3 ? m->Podstawa(c)
                                        : m->PodatekKolumny(c);
            g->PutCurrency(row, 2 + k, v, pfKwotaBezWaluty);
        }
        const Currency razem = i == 0 ? m->RazemPrzychod()
                               : i == 1 ? m->RazemOdliczeniaBezposrednie()
                               : i == 2 ? m->RazemPrzychodOdliczony()
                               : i == 3 ? m->RazemPodstawa()
                                        : m->Podatek();
        g->PutCurrency(row, 11, razem, pfKwotaBezWaluty);
    }, this);
}

// Rebuilds the two property lists of the amounts tab. They are cleared before the month is tested,
// so without a month they end up empty instead of showing old items. Properties are named by text,
// so renaming one in the month class is not caught by the compiler here.
void TeRyczalt_Miesiac::BudujKwoty()
{
    kwoty->ClearItems();
    udzialy->ClearItems();
    if (!miesiac_)
        return;
    TMiesiacRyczalt* m = miesiac_;
    kwoty->AddProp(QStringLiteral("Nazwa"), m, QStringLiteral("NazwaMiesiaca"), pkString, true);
    kwoty->AddProp(QStringLiteral("Status"), m, QStringLiteral("Status"), pkString, true);
    kwoty->AddProp(QStringLiteral("Składki na ubezpieczenie społeczne:"), m, QStringLiteral("ZUSspoleczne"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Odliczenie składki zdrowotnej:"), m, QStringLiteral("OdliczenieZdrowotne"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Inne odliczenia od przychodu:"), m, QStringLiteral("InneOdliczeniaOdPrzychodu"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Razem odliczenia od przychodu:"), m, QStringLiteral("OdliczeniaOdPrzychodu"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Przychód razem:"), m, QStringLiteral("RazemPrzychod"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Faktycznie odliczono:"), m, QStringLiteral("OdliczonoOdPrzychodu"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Składka zdrowotna"), m, QStringLiteral("Zdrowotne"), pkZlGr, false);
    kwoty->AddProp(QStringLiteral("Podatek do zapłaty"), m, QStringLiteral("PodatekDoZaplaty"), pkZlGr, false);
    kwoty->AddProp(QStringLiteral("Podatek zapłacono"), m, QStringLiteral("PodatekZaplacony"), pkBoolean, false);
    kwoty->AddProp(QStringLiteral("Data zapłaty podatku"), m, QStringLiteral("DataZaplatyPodatku"), pkDataStosunek, false);
    kwoty->AddProp(QStringLiteral("Przychód narastająco w roku"), m, QStringLiteral("PrzychodyNarastajacoWroku"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Nowa składka zdrowotna"), m, QStringLiteral("ZdrowotneWgRyczaltu"), pkZlGr, true);
    kwoty->AddProp(QStringLiteral("Ryczałt plus zdrowotne"), m, QStringLiteral("RyczaltPlusZdrowotne"), pkZlGr, true);
    kwoty->Rebuild();

    udzialy->AddNaglowek(QStringLiteral("UDZIAŁY PROCENTOWE"));
    static const QStringList udzialyKolejnosc{QStringLiteral("20"), QStringLiteral("17"),  QStringLiteral("15"), QStringLiteral("14"),
                                              QStringLiteral("125"), QStringLiteral("120"), QStringLiteral("10"), QStringLiteral("85"),
                                              QStringLiteral("55"), QStringLiteral("30")};
    static const QStringList udzialyPodpisy{QStringLiteral("ryczałt 20%"),   QStringLiteral("ryczałt 17%"),   QStringLiteral("ryczałt 15%"),
                                            QStringLiteral("ryczałt 14%"),   QStringLiteral("ryczałt 12,5%"), QStringLiteral("ryczałt 12,0%"),
                                            QStringLiteral("ryczałt 10%"),   QStringLiteral("ryczałt 8,5%"),  QStringLiteral("ryczałt 5,5%"),
                                            QStringLiteral("ryczałt 3,0%")};
    // The codes and captions are parallel lists matched by index: i = 4 joins "Proporcja_Ryczalt"
    // and "125" into Proporcja_Ryczalt125 under the caption "ryczałt 12,5%". Both lists must keep
    // the same order and length.
    for (int i = 0; i < udzialyKolejnosc.size(); ++i)
        udzialy->AddPropIfSet(udzialyPodpisy[i], m, QStringLiteral("Proporcja_Ryczalt") + udzialyKolejnosc[i], pkProcent);
    const QList<QPair<QString, QString>> grupy{{QStringLiteral("PRZYCHODY W STAWKACH"), QStringLiteral("Podstawa")},
                                              {QStringLiteral("ODLICZENIA BEZPOŚREDNIE"), QStringLiteral("OdliczeniaBezposrednie")},
                                              {QStringLiteral("PRZYCHÓD PO ODLICZENIACH"), QStringLiteral("PrzychodOdliczony")}};
    // The property name is the group's prefix plus the rate code, so the second group with code 85
    // asks for OdliczeniaBezposrednie85. The heading is added before its rates are tried and does
    // not depend on them.
    for (const auto& grupa : grupy) {
        udzialy->AddNaglowek(grupa.first);
        for (const auto& k : rmGrupy)
            udzialy->AddPropIfSet(k.second, m, grupa.second + k.first, pkZlGr);
    }
    udzialy->Rebuild();
}

// AbortMsg does not return, so callers can use the result without a null test, as the move, clone
// and reversal handlers do.
TWpisRyczalt* TeRyczalt_Miesiac::WybranyWpis()
{
    auto* w = dynamic_cast<TWpisRyczalt*>(sg->CurrentObject());
    if (!w)
        AbortMsg();
    return w;
}

// The check comes before Create, so a month that refuses editing gets no new entry.
void TeRyczalt_Miesiac::NowyWpisClick()
{
    miesiac_->SprawdzEdycje();
    DodajIPokaz(sg, miesiac_->Wpisy(), TWpisRyczalt::Create(miesiac_), false);
    Odswiez();
}

// A double click comes here directly, past the disabled menu action, so the month's editability
// has to be checked again. With no current row it ends quietly.
void TeRyczalt_Miesiac::EdycjaClick()
{
    miesiac_->SprawdzEdycje();
    if (!sg->CurrentObject())
        return;
    EdytujWybrany(sg);
    Odswiez();
}

// Remarks from an earlier verification are hidden first because they describe the old entries.
// After the pull-in both the amounts and the grids are rebuilt, and the verification comes last so
// that it judges the new data.
void TeRyczalt_Miesiac::ZassijClick()
{
    pUwagi->hide();
    OtworzZasysanieRyczaltu(*miesiac_);
    BudujKwoty();
    Odswiez();
    WeryfikujClick();
}

// Refreshes the first tab alone; the amounts tab is rebuilt when the user switches to it.
void TeRyczalt_Miesiac::PrzeliczClick()
{
    miesiac_->SprawdzEdycje();
    miesiac_->Przelicz();
    Odswiez();
}

// The message is shown for either result. The remarks are also copied each time, but their panel
// appears when the posting is not correct and disappears again after a correct one.
void TeRyczalt_Miesiac::WeryfikujClick()
{
    TPoprawnoscKsiegowania w;
    miesiac_->WeryfikujKsiegowanie(w);
    MsgInfo(TwoxMiesiacPodatkowy::OpisWeryfikacji(w, *miesiac_));
    mUwagi->setPlainText(w.Uwagi);
    pUwagi->setVisible(!w.Poprawne);
}

// Prints the entries grid as it stands. The heading is the default user's short data, or the
// month's name when there is no such user or the user has no data.
void TeRyczalt_Miesiac::DrukujRejestrClick()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    DrukujTabele(sg, u && u->Dane() ? DaneKrotkoHtml(u->Dane()) : miesiac_->NazwaMiesiaca(), 1);
}

// A refusal aborts in the first call, so the title, buttons and grids are refreshed only after a
// real closing. The print question comes last, so the register is printed from the refreshed grid.
void TeRyczalt_Miesiac::ZamknijClick()
{
    ZamknijMiesiacRyczaltu(*miesiac_);
    UstawMiesiac(miesiac_);
    Odswiez();
    if (MsgAsk(QStringLiteral("Czy wydrukować rejestr?")))
        DrukujRejestrClick();
}

// The state is checked before the question, so the user is not asked about a month that is already
// open. Answering no leaves everything unchanged.
void TeRyczalt_Miesiac::OtworzClick()
{
    if (!miesiac_->Zamkniety())
        MsgErrorAbort(QStringLiteral("Ten miesiąc nie jest jeszcze zamknięty!"));
    if (!MsgAskJoin({QStringLiteral("Czy otworzyć ten miesiąc?"), QStringLiteral("\r\n"),
                     QStringLiteral("Pamiętaj, że po otwarciu miesiąc zostanie ponownie przeliczony, co może spowodować "
                                    "nieprawidłowość rozliczeń.")}))
        return;
    miesiac_->PubSetZamkniety(false);
    UstawMiesiac(miesiac_);
    Odswiez();
}

void TeRyczalt_Miesiac::SortujClick()
{
    miesiac_->SprawdzEdycje();
    if (miesiac_->Korekta())
        MsgErrorAbort(QStringLiteral("Sortowanie wpisów dla miesiąca będącego korektą nie jest możliwe."));
    // the pull-in's order: latest first, by the entry date and then the document number
    miesiac_->Lock();
    miesiac_->Sortuj();
    // The sort changes the order of the entries rather than their values, so the month is marked
    // as modified explicitly, inside the same Lock and Unlock pair.
    miesiac_->SetModified(true);
    miesiac_->Unlock();
    Odswiez();
}

// The entry moves itself within the month. Odswiez then reads the entries again in their new
// order, which is what moves the row on the screen.
void TeRyczalt_Miesiac::WGoreClick()
{
    WybranyWpis()->PrzesunWyzej();
    Odswiez();
}

void TeRyczalt_Miesiac::WDolClick()
{
    WybranyWpis()->PrzesunNizej();
    Odswiez();
}

void TeRyczalt_Miesiac::SklonujClick()
{
    WybranyWpis()->KlonujDoNastepnego(false);
    Odswiez();
}

void TeRyczalt_Miesiac::WystornujClick()
{
    WybranyWpis()->Wystornuj();
    Odswiez();
}
