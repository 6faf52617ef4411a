/*
 * Shows the fixed asset register as a grid with a year-by-year depreciation table below it for the
 * selected asset. Refill is the common path: it picks assets by tab, the active-only box and the
 * main filter's text, hands them to the grid with srodkiWiersz as the row writer, applies the
 * column boxes and ends in PokazPlan. Changing a tab or box, adding, editing and deleting all come
 * back to it. It does nothing until showEvent has run for the first time, when the saved column
 * choices are read.
 */
#include "staff/ui/TeSrodkiTrwale.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "shell/ui/strona_glowna.h"
#include "ui/woxEdit.h"
#include "shell/woxAplikacja.h"
#include "staff/woxSrodekTrwaly.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxCheckBox.h"
#include "ui/woxCellGrid.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The position in this list is the grid's column number, counted from 0 for "lp", so "nazwa" is
// column 9. srodkiWiersz, the column groups and the colouring use these numbers as literals, so
// inserting a header in the middle means renumbering all of them.
const QStringList srodkiNaglowki{
    QStringLiteral("lp"), QStringLiteral("nabycie"), QStringLiteral("netto"), QStringLiteral("VAT odl."),
    QStringLiteral("VAT nieodl."), QStringLiteral("dokument"), QStringLiteral("numer"), QStringLiteral("przyjęcie"),
    QStringLiteral("nr inwent."), QStringLiteral("nazwa"), QStringLiteral("rodzaj"), QStringLiteral("KŚT"),
    QStringLiteral("status"), QStringLiteral("wartość początk."), QStringLiteral("data ulepszenia"), QStringLiteral("ulepszenia"),
    QStringLiteral("zakt. wartość początk."), QStringLiteral("stawka"), QStringLiteral("amortyzacja"),
    QStringLiteral("odpisy rocznie"), QStringLiteral("zakt. kwota odpisów"), QStringLiteral("odpisy narastająco"),
    QStringLiteral("KUP"), QStringLiteral("wartość księgowa"), QStringLiteral("data zbycia"), QStringLiteral("numer faktury"),
    QStringLiteral("wartość netto"), QStringLiteral("KUP"), QStringLiteral("dochód"), QStringLiteral("kwota VAT"),
    QStringLiteral("korekta VAT"), QStringLiteral("data likwidacji"), QStringLiteral("powód likwidacji")};

// The index ties together the caption, the column set below, the box in cbKolumny and the saved
// setting. Liquidation (4) comes before sale (5) here although its columns, 31 and 32, lie after
// the sale's 24 to 30.
const char* const srodkiGrupy[6] = {"nabycie", "zakup", "ulepszenia", "amortyzacja", "likwidacja", "sprzedaż"};
// The sets don't overlap, so two boxes can't fight over one column. A column in none of them, such
// as 9 (name) or 12 (status), isn't switched by the boxes.
const QSet<int> srodkiKolumnyGrup[6] = {{1, 5, 7}, {2, 3, 4, 6}, {14, 15, 16}, {17, 18, 19, 21, 22}, {31, 32},
                                         {24, 25, 26, 27, 28, 29, 30}};
// Group i is stored under setting 105 + i, so the six groups take 105 to 110. Reordering the
// groups would attach users' saved choices to different columns.
constexpr int srodkiPierwszaOpcja = 105;

// Writes one asset into its grid row. Column 0 isn't filled here, and an object that isn't a fixed
// asset leaves the row untouched.
void srodkiWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* s = dynamic_cast<TSrodekTrwaly*>(obj);
    if (!s)
        return;
    g->PutDate(row, 1, s->DataNabycia());
    g->PutCurrency(row, 2, s->ZakupNetto(), pfZlGr);
    g->PutCurrency(row, 3, s->VATodliczony(), pfZlGr);
    g->PutCurrency(row, 4, s->VATnieodliczony(), pfZlGr);
    g->PutText(row, 5, s->RodzajDokumentuZakupu());
    g->PutText(row, 6, s->NumerFakturyZakupy());
    g->PutDate(row, 7, s->DataPrzyjecia());
    g->PutText(row, 8, s->NumerInwentarzowy());
    g->PutText(row, 9, s->Nazwa());
    g->PutText(row, 10, s->Rodzaj());
    g->PutText(row, 11, s->NumerKST());
    g->PutText(row, 12, s->Status());
    g->PutCurrency(row, 13, s->WartoscPoczatkowa(), pfZlGr);
    g->PutDate(row, 14, s->DataUlepszenia());
    g->PutCurrency(row, 15, s->WartoscUlepszenia(), pfZlGr);
    g->PutCurrency(row, 16, s->ZaktualizowanaWartoscPoczatkowa(), pfZlGr);
    g->PutText(row, 17, PercentValueText(s->StawkaRoczna().toDouble()));
    g->PutText(row, 18, s->FormulaAmortyzacji());
    g->PutCurrency(row, 19, s->RoczneOdpisyAmortyzacyjne(), pfZlGr);
    g->PutCurrency(row, 20, s->ZaktualizowanaKwotaOdpisow(), pfZlGr);
    g->PutCurrency(row, 21, s->Umorzenie(), pfZlGr);
    g->PutCurrency(row, 22, s->SumaKUP(), pfZlGr);
    g->PutCurrency(row, 23, s->WartoscKsiegowa(), pfZlGr);
    g->PutDate(row, 24, s->DataSprzedazy());
    g->PutText(row, 25, s->NumerFakturySprzedazy());
    g->PutCurrency(row, 26, s->SprzedazNetto(), pfZlGr);
    g->PutCurrency(row, 27, s->SprzedazKUP(), pfZlGr);
    g->PutCurrency(row, 28, s->SprzedazDochod(), pfZlGr);
    g->PutCurrency(row, 29, s->SprzedazVAT(), pfZlGr);
    g->PutCurrency(row, 30, s->KorektaVAT(), pfZlGr);
    g->PutDate(row, 31, s->DataLikwidacji());
    g->PutText(row, 32, s->PrzyczynaLikwidacji());
}

} // namespace

TeSrodkiTrwale::TeSrodkiTrwale(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeSrodkiTrwale"));
    setWindowTitle(QStringLiteral("Środki trwałe"));
    resize(1100, 620);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Nowy środek trwały"), b_Nowy, [this] { NowyClick(); }, "lbNowy");
    TwoxClickableLabel* eksport = PrzyciskPaska(pasek, this, QStringLiteral("Eksport JPK"), b_Otworz, [] {}, "lbEksportJPK");
    TwoxClickableLabel* import = PrzyciskPaska(pasek, this, QStringLiteral("Import JPK"), b_Otworz, [] {}, "lbImportJPK");
    eksport->setEnabled(false);
    import->setEnabled(false);
    cbTylkoAktywne = new TwoxCheckBox(this);
    cbTylkoAktywne->setObjectName(QStringLiteral("cbTylkoAktywne"));
    cbTylkoAktywne->SetCaption(QStringLiteral("tylko aktywne"));
    cbTylkoAktywne->SetAutoSize(true);
    cbTylkoAktywne->setMinimumSize(cbTylkoAktywne->size());
    cbTylkoAktywne->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { Refill(); }); };
    pasek->addWidget(cbTylkoAktywne);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    tabRodzaje = new QTabBar(this);
    tabRodzaje->setObjectName(QStringLiteral("tabRodzaje"));
    for (const QString& t : {QStringLiteral("wszystko"), QStringLiteral("Środki trwałe"), QStringLiteral("- samochody osobowe"),
                             QStringLiteral("Wartości niematerialne i prawne")})
        tabRodzaje->addTab(t);
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged, and sgSrodki, which Refill fills, is created further down.
    connect(tabRodzaje, &QTabBar::currentChanged, this, [this](int) { RunHandler([this] { Refill(); }); });
    uklad->addWidget(tabRodzaje);
    auto* uwaga = new QLabel(QStringLiteral("Moduł jest w trakcje aktywacji funkcji związanych z KSEF. Pobierz kolejną aktualizację."), this);
    uwaga->setObjectName(QStringLiteral("lbUwagaKSEF"));
    uwaga->setWordWrap(true);
    uklad->addWidget(uwaga);
    sgSrodki = new TwoxGrid(this);
    sgSrodki->setObjectName(QStringLiteral("sgSrodki"));
    sgSrodki->SetNazwaTabeli(QStringLiteral("Ewidencja środków trwałych"));
    sgSrodki->SetColCount(int(srodkiNaglowki.size()));
    sgSrodki->SetColumnHeaders(srodkiNaglowki);
    sgSrodki->Loaded();
    uklad->addWidget(sgSrodki, 3);
    auto* kolumny = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        // Box i stands for group i in srodkiGrupy, srodkiKolumnyGrup and the settings.
        auto* c = new TwoxCheckBox(this);
        c->setObjectName(QStringLiteral("cbKolumny%1").arg(i));
        c->SetCaption(QString::fromUtf8(srodkiGrupy[i]));
        c->SetAutoSize(true);
        c->setMinimumSize(c->size());
        c->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { KolumnyClick(); }); };
        cbKolumny[i] = c;
        kolumny->addWidget(c);
    }
    kolumny->addStretch(1);
    uklad->addLayout(kolumny);
    sgPlan = new TwoxGrid(this);
    sgPlan->setObjectName(QStringLiteral("sgPlan"));
    sgPlan->Loaded();
    sgPlan->setVisible(false);
    uklad->addWidget(sgPlan, 1);

    auto* pm = new QMenu(this);
    // The action is captured by value because the connection outlives this constructor, while the
    // parameter does not.
    auto pozycja = [this, pm](const QString& napis, std::function<void()> akcja) {
        connect(pm->addAction(napis), &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("&Nowy środek trwały..."), [this] { NowyClick(); });
    pozycja(QStringLiteral("Edytuj"), [this] { EdytujClick(); });
    pozycja(QStringLiteral("Usuń"), [this] { UsunClick(); });
    pozycja(QStringLiteral("Drukuj kartę środka trwałego"), [this] { sgSrodki->PrintSelected(); });
    pozycja(QStringLiteral("Drukuj wykaz"), [this] { DrukujTabele(sgSrodki, tabRodzaje->tabText(tabRodzaje->currentIndex()), 1); });
    pozycja(QStringLiteral("Dowody wewnętrzne »"), [] { UruchomOkno(QStringLiteral("TeDowodyWewnetrzne")); });
    sgSrodki->PopupMenu = pm;
    sgSrodki->OnClick = [this](QObject*) { RunHandler([this] { PokazPlan(); }); };
    sgSrodki->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    sgSrodki->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont& font) {
        auto* s = dynamic_cast<TSrodekTrwaly*>(obj);
        // A selected row keeps the grid's own colours.
        if (sel || !s)
            return;
        // The mismatch mark depends on the "zakup" box being ticked. Columns 2 to 4 are hidden
        // with that group anyway, but column 13 stays visible and loses its mark when the box is
        // off.
        if ((col == 2 || col == 3 || col == 4 || col == 13) && cbKolumny[1]->Checked() && s->ZakupNiezgodny())
            brush = QColor(255, 214, 74);
        if (col == 12) {
            // The end of the asset's life is tested first, so one that was accepted, depreciated
            // and then sold turns grey, not green. Bold is left for an asset that is neither
            // finished nor both accepted and depreciated.
            if (s->Sprzedany() || s->Zlikwidowany())
                brush = QColor(239, 239, 239);
            else if (s->Przyjety() && s->Amortyzowany())
                brush = QColor(185, 208, 91);
            else
                font.setBold(true);
        }
    };
}

TeSrodkiTrwale::~TeSrodkiTrwale() = default;

// The settings are read and the list filled on the first show alone; later shows keep the list as
// it was.
void TeSrodkiTrwale::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    pokazane_ = true;
    RunHandler([this] {
        // ticking a box in code runs its click, which would write the boxes not yet read
        czytamKolumny_ = true;
        for (int i = 0; i < 6; ++i)
            cbKolumny[i]->SetChecked(Ustawienia()->GetBool(srodkiPierwszaOpcja + i));
        czytamKolumny_ = false;
        Refill();
    });
}

void TeSrodkiTrwale::Refill()
{
    if (!pokazane_)
        return;
    auto nowa = std::make_unique<TwoxTempList>();
    // Without a main filter, or with one holding just spaces, the text is empty and every asset
    // passes this test.
    const QString filtr = GlownyFiltr ? GlownyFiltr->text().trimmed() : QString();
    // Without a base the list stays empty but still goes to the grid, so old rows don't linger.
    // Objects marked as deleted may still be in the base and are skipped.
    if (TBazaX1* b = BazaSrodkowTrwalych())
        for (int i = 0; i < b->Count(); ++i)
            if (auto* s = dynamic_cast<TSrodekTrwaly*>(b->GetItem(i));
                s && !s->GetUsuniety() && s->NaLiscie(tabRodzaje->currentIndex(), cbTylkoAktywne->Checked()) &&
                (filtr.isEmpty() || s->PasujeDoFiltra(filtr)))
                nowa->Add(s);
    WypelnijTabeleKlasy(&TSrodekTrwaly::StaticClass(), sgSrodki, nowa.get(), 0, false, srodkiWiersz, this);
    // The previous list is released here, after the grid has been refilled, and the new one is
    // kept alive beyond this method.
    lista_ = std::move(nowa);
    for (int i = 0; i < 6; ++i)
        sgSrodki->ShowColumns(cbKolumny[i]->Checked(), srodkiKolumnyGrup[i]);
    // The selected asset may have changed or dropped out of the list, so the plan is rebuilt or
    // hidden.
    PokazPlan();
}

// Gives null both when there is no current object and when it isn't a fixed asset; callers must
// check.
TSrodekTrwaly* TeSrodkiTrwale::Wybrany() const { return dynamic_cast<TSrodekTrwaly*>(sgSrodki->CurrentObject()); }

void TeSrodkiTrwale::PokazPlan()
{
    TSrodekTrwaly* s = Wybrany();
    sgPlan->setVisible(s != nullptr);
    if (!s)
        return;
    // The caption column is 1, so year i lands in column i + 2: with a first year of 2020 and
    // three years, 2020 to 2022 take columns 2 to 4.
    QStringList naglowki{QStringLiteral("wartość")};
    for (int i = 0; i < s->IleLatOdpisow(); ++i)
        naglowki << QString::number(s->PierwszyRokOdpisow() + i);
    // The row number w also indexes the amounts in SumyRoku, so this order must match the order
    // there.
    static const char* const wiersze[] = {"wart. na pocz. roku", "ulepszenia", "odpisy w roku", "odpisy narastająco", "pozostaje", "KUP"};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WypelnijTabeleTekstami(sgPlan, 6, naglowki, false, [s](T_WoxGrid* g, TWoxBaseObject*, int w, TwoxFakeRow* row) {
        g->PutText(row, 1, QString::fromUtf8(wiersze[w]));
        for (int i = 0; i < s->IleLatOdpisow(); ++i) {
            const int rok = s->PierwszyRokOdpisow() + i;
            // Both ends of the year are first days of months, to compare with the end date cut to
            // its month. A sale on 15 December gives 1 December, which still counts as falling in
            // that year.
            const TDateTime styczen = EncodeDateTime(rok, 1, 1), grudzien = EncodeDateTime(rok, 12, 1);
            TDateTime koniec = 0;
            QString slowo;
            // A sale takes precedence over a liquidation. An end without a date leaves koniec at
            // 0, and the years show their ordinary amounts.
            if (s->Sprzedany() && s->DataSprzedazy() != 0) {
                koniec = StartOfMonth(s->DataSprzedazy());
                slowo = QStringLiteral("sprzedany");
            } else if (s->Zlikwidowany() && s->DataLikwidacji() != 0) {
                koniec = StartOfMonth(s->DataLikwidacji());
                slowo = QStringLiteral("zlikwidowany");
            }
            // after the sale or liquidation a year's cell says so, still a cell of the year's amounts
            const bool poKoncu = koniec != 0 && styczen >= koniec;
            // With a sale on 15 May 2022, koniec is 1 May 2022: 2021 is ordinary, 2022 is the year
            // of the end and 2023 lies after it. A January sale puts its own year after the end,
            // since 1 January already equals koniec. In the year of the end, rows 0 and 1 keep
            // their real amounts.
            const bool rokKonca = !poKoncu && koniec != 0 && grudzien >= koniec && w >= 2;
            // The amount is put first and the text replaces it below; the other order would
            // overwrite the word. In the example, 2022 shows "…" in rows 2 and 3 and "sprzedany"
            // in row 4, while 2023 has the word in row 0.
            g->PutCurrency(row, i + 2, poKoncu || rokKonca ? Currency() : s->SumyRoku()[i][w], pfKwotaBezWaluty);
            if (poKoncu && w == 0)
                row->SetText(i + 2, slowo);
            else if (rokKonca && w != 5)
                row->SetText(i + 2, w == 4 ? slowo : QStringLiteral("…"));
        }
    }, this);
    // Qt stacks override cursors, so each set needs its own restore or the wait cursor stays.
    QApplication::restoreOverrideCursor();
}

void TeSrodkiTrwale::KolumnyClick()
{
    // While showEvent ticks box 0, this would otherwise store boxes 1 to 5, still unread, over
    // settings 106 to 110.
    if (czytamKolumny_)
        return;
    for (int i = 0; i < 6; ++i)
        Ustawienia()->SetBool(srodkiPierwszaOpcja + i, cbKolumny[i]->Checked());
    Refill();
}

void TeSrodkiTrwale::NowyClick()
{
    DodajIPokaz(sgSrodki, BazaSrodkowTrwalych(), new TSrodekTrwaly(), false);
    // The new asset appears in the list only if it passes the current tab, box and filter.
    Refill();
}

void TeSrodkiTrwale::EdytujClick()
{
    EdytujWybrany(sgSrodki);
    // An edit can change the status, the amounts or whether the asset still fits the filters, so
    // both list and plan are rebuilt.
    Refill();
}

void TeSrodkiTrwale::UsunClick()
{
    TSrodekTrwaly* s = Wybrany();
    if (!s)
        return;
    // The question names the asset; a refusal leaves everything as it was.
    if (!MsgAskJoin({QStringLiteral("Czy na pewno usunąć? Powinieneś raczej sprzedać środek trwały."), QStringLiteral("\r\n"),
                     s->GetZnacznikText()},
                    true))
        return;
    if (TBazaX1* b = BazaSrodkowTrwalych())
        b->UsunObiekt(s, true);
    Refill();
}
