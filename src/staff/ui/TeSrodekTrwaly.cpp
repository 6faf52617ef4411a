/*
 * Edits one fixed asset in a window of nine tabs, from its purchase to its sale or liquidation and
 * the financial result. Edytuj runs it modally and calls Ustaw, which must come before any handler
 * works, because they read the asset through srodek_. Ustaw binds seven property grids to the
 * asset by property name, and PokazStrone refreshes them at each tab change and fills the table or
 * invoice preview of the chosen tab. Button handlers change the asset or its vouchers directly and
 * then redraw what they touched. bGotoweClick writes the pending edits and notes, checks the data,
 * brings the plan up to date and accepts the window.
 */
#include "staff/ui/TeSrodekTrwaly.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDokumentyWybor.h"
#include "registers/algo.h"
#include "shell/woxSlowniki.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxSrodekTrwaly.h"
#include "staff/woxTabeleKST.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/woxZakupyWybor.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCellGrid.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"
#include "ui/web/woxPodgladPdf.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The KST classes as a pick list ("number=description"); made again when the table changed.
TKlasyfikacja* stKlasyfikacjaKST()
{
    // Both statics live as long as the program. The function keeps ownership of the list, and a
    // rebuild replaces the object, so the returned pointer is good until the table's content
    // changes and this is called again.
    static std::unique_ptr<TKlasyfikacja> lista;
    static QList<QPair<QString, QString>> zrodlo;
    const TTabelaKST& kst = KlasyfikacjaKST();
    // The whole content is compared, numbers and descriptions alike, so a corrected description
    // rebuilds the list just as a new class does.
    if (!lista || zrodlo != kst.Linie()) {
        zrodlo = kst.Linie();
        lista = std::make_unique<TKlasyfikacja>(2, nullptr);
        TListaSlownik* l = lista->ListaSlownika();
        l->SetBezPliku(true);
        // Number "491" with description "Zespoły komputerowe" becomes the line "491=Zespoły
        // komputerowe".
        for (const auto& [numer, opis] : zrodlo)
            l->Add(numer + QLatin1Char('=') + opis);
    }
    return lista.get();
}

// Passed as a separate element among the parts of a joined message to break the line there.
const QString stLinia = QStringLiteral("\r\n");

// The plan grid's rows below the months.
const char* const stOknoWierszeRoku[] = {"wart. na pocz. roku", "ulepszenia", "odpisy w roku", "odpisy narastająco", "pozostaje", "KUP"};

// The Qt parent deletes the grid. It starts without rows, because those are bound to an asset and
// budujSiatki adds them once there is one.
TwoxPropGrid* stOknoSiatka(QWidget* rodzic, const char* nazwa)
{
    auto* g = new TwoxPropGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    return g;
}

// Adds a row that offers the values of a named dictionary. When no such dictionary is found the
// property still gets a plain text row, so the field does not vanish from the window.
void stOknoSlownik(TwoxPropGrid* g, const QString& podpis, TSrodekTrwaly* s, const QString& prop, const QString& slownik)
{
    if (TSlownik* sl = SlownikWgNazwy(slownik))
        g->AddSlownik(podpis, s, prop, sl, false);
    else
        g->AddProp(podpis, s, prop, pkString, false);
}

// The word a month cell shows once the asset is sold or liquidated before it; empty otherwise.
QString stOknoKoniec(const TSrodekTrwaly& s, int rok, int miesiac)
{
    const TDateTime d = EncodeDateTime(rok, miesiac, 1);
    // The flag and the date must both be set: a ticked "sold" without a date does not end the
    // plan. The sale is tested before the liquidation, so its word wins when both apply.
    if (s.Sprzedany() && s.DataSprzedazy() != 0 && StartOfMonth(s.DataSprzedazy()) <= d)
        return QStringLiteral("sprzedany");
    if (s.Zlikwidowany() && s.DataLikwidacji() != 0 && StartOfMonth(s.DataLikwidacji()) <= d)
        return QStringLiteral("zlikwidowany");
    return {};
}

// A filter bar of whole years, on the current one.
TWoxBelkaFiltrujaca* stOknoBelkaRoku(QWidget* rodzic, const char* nazwa)
{
    auto* b = new TWoxBelkaFiltrujaca(rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    // The tables under these bars have the twelve months of one year as their rows, and the fills
    // read just GetRok, so choosing a single month would have no effect.
    b->SetAllowMiesiac(false);
    b->SetAllowRok(true);
    b->Loaded();
    return b;
}

// The preview starts hidden, which leaves the splitter's full width to the grid beside it.
// pokazPdf shows it once a file has really been opened.
TwoxPodgladPdf* stOknoPdf(QWidget* rodzic, const char* nazwa)
{
    auto* v = new TwoxPodgladPdf(rodzic);
    v->setObjectName(QString::fromLatin1(nazwa));
    v->setMinimumWidth(260);
    v->hide();
    return v;
}

// A menu whose entries run through the window's handler guard.
QMenu* stOknoMenu(QWidget* okno, const char* nazwa, const std::vector<std::pair<QString, std::function<void()>>>& pozycje)
{
    auto* m = new QMenu(okno);
    m->setObjectName(QString::fromLatin1(nazwa));
    // The action is captured by copy because the list of entries is a temporary that is gone when
    // this function returns, long before a click. With the window as context object, the
    // connection ends together with the window.
    for (const auto& [napis, akcja] : pozycje)
        QObject::connect(m->addAction(napis), &QAction::triggered, okno, [akcja] { RunHandler(akcja); });
    return m;
}

// A link of the bar that drops the menu down under itself.
void stOknoLinkMenu(QBoxLayout* pasek, QWidget* okno, const QString& napis, TWoxGlyph glif, QMenu* menu, const char* nazwa)
{
    // The empty handler is deliberate: a click has nothing to do but open the menu.
    PrzyciskPaska(pasek, okno, napis, glif, {}, nazwa)->SetDropDownMenu(menu);
}

} // namespace

// Builds the nine pages, empty, in the order the user sees them. No asset is known yet, so the
// lambdas capture this and read srodek_ and the grids at the click.
TeSrodekTrwaly::TeSrodekTrwaly(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeSrodekTrwaly"));
    setWindowTitle(QStringLiteral("Środek trwały"));
    resize(920, 700);
    auto* uklad = new QVBoxLayout(this);
    pcStrony = new QTabWidget(this);
    pcStrony->setObjectName(QStringLiteral("pcStrony"));
    uklad->addWidget(pcStrony, 1);

    // Appends a page and returns its layout. The order of the calls fixes the page indexes, 0 for
    // "Środek trwały" to 8 for "Wynik finansowy", and the switch in PokazStrone relies on them: a
    // page put in between shifts those after it.
    auto strona = [this](const QString& tytul) {
        auto* w = new QWidget(pcStrony);
        auto* l = new QVBoxLayout(w);
        pcStrony->addTab(w, tytul);
        return l;
    };
    {
        QVBoxLayout* l = strona(QStringLiteral("Środek trwały"));
        // Created with the window as parent, but adding it to the page's layout moves it to the
        // page, so it hides and shows with its tab.
        pgSrodek = stOknoSiatka(this, "pgSrodek");
        // Stretch 5 against 1 and 1 for the two note fields: the grid takes about five sevenths of
        // the height that can be shared out.
        l->addWidget(pgSrodek, 5);
        l->addWidget(new QLabel(QStringLiteral("Opis:"), this));
        mOpis = new QPlainTextEdit(this);
        mOpis->setObjectName(QStringLiteral("mOpis"));
        l->addWidget(mOpis, 1);
        l->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
        mUwagi = new QPlainTextEdit(this);
        mUwagi->setObjectName(QStringLiteral("mUwagi"));
        l->addWidget(mUwagi, 1);
    }
    {
        QVBoxLayout* l = strona(QStringLiteral("Zakup"));
        auto* pasek = new QHBoxLayout;
        // Two of the entries repeat the bar's link and unlink buttons; opening the linked invoice
        // is offered in this menu alone.
        pmZakup = stOknoMenu(this, "pmZakup",
                             {{QStringLiteral("Powiąż z fakturą kosztową"), [this] { PowiazZakupClick(); }},
                              {QStringLiteral("Faktura kosztowa..."), [this] { FakturaZakupuClick(); }},
                              {QStringLiteral("Usuń powiązanie"), [this] { UsunZakupClick(); }}});
        stOknoLinkMenu(pasek, this, QStringLiteral("Faktura nabycia"), b_Doc, pmZakup, "lbFakturaNabycia");
        PrzyciskPaska(pasek, this, QStringLiteral("Powiąż z fakturą kosztową"), b_Nowy, [this] { PowiazZakupClick(); }, "lbPowiazZakup");
        PrzyciskPaska(pasek, this, QStringLiteral("Usuń powiązanie"), b_Usun, [this] { UsunZakupClick(); }, "lbUsunZakup");
        pasek->addStretch(1);
        // pgZakup is still null here, as the grid is made a few lines below. The lambda captures
        // this and reads the member at the click, so the order does no harm; capturing the
        // pointer's value would.
        PrzyciskPaska(pasek, this, QStringLiteral("Raport nabycia środka trwałego"), b_Drukuj, [this] { DrukujRaport(pgZakup); }, "lbRaportZakupu", 200);
        l->addLayout(pasek);
        auto* dzielnik = new QSplitter(this);
        // The splitter is the parent from the start, and the user can move the border between the
        // grid and the invoice preview when the preview is visible.
        pgZakup = stOknoSiatka(dzielnik, "pgZakup");
        pdfZakupu = stOknoPdf(dzielnik, "pdfZakupu");
        dzielnik->addWidget(pgZakup);
        dzielnik->addWidget(pdfZakupu);
        l->addWidget(dzielnik, 1);
    }
    {
        QVBoxLayout* l = strona(QStringLiteral("Przyjęcie"));
        auto* pasek = new QHBoxLayout;
        pasek->addStretch(1);
        PrzyciskPaska(pasek, this, QStringLiteral("Raport przyjęcia środka trwałego"), b_Drukuj, [this] { DrukujRaport(pgPrzyjecie); },
                      "lbRaportPrzyjecia", 200);
        l->addLayout(pasek);
        pgPrzyjecie = stOknoSiatka(this, "pgPrzyjecie");
        l->addWidget(pgPrzyjecie, 1);
    }
    {
        QVBoxLayout* l = strona(QStringLiteral("Amortyzacja"));
        auto* pasek = new QHBoxLayout;
        // Kept in a member because Ustaw and ArchiwalnaClick show or hide it, depending on whether
        // the asset has an archived table.
        lbArchiwalna = PrzyciskPaska(pasek, this, QStringLiteral("Wstaw z archiwalnej tabeli amortyzacji"), b_Otworz,
                                     [this] { ArchiwalnaClick(); }, "lbArchiwalna");
        PrzyciskPaska(pasek, this, QStringLiteral("Przelicz"), b_OK, [this] { PrzeliczClick(); }, "lbPrzelicz");
        PrzyciskPaska(pasek, this, QStringLiteral("Drukuj"), b_Drukuj, [this] { srodek_->Drukuj(); }, "lbDrukuj");
        pasek->addStretch(1);
        PrzyciskPaska(pasek, this, QStringLiteral("Raport amortyzacji środka trwałego"), b_Drukuj, [this] { DrukujRaport(pgAmortyzacja); },
                      "lbRaportAmortyzacji", 200);
        l->addLayout(pasek);
        sgPlan = new TwoxGrid(this);
        sgPlan->setObjectName(QStringLiteral("sgPlan"));
        sgPlan->Loaded();
        l->addWidget(sgPlan, 1);
        pgAmortyzacja = stOknoSiatka(this, "pgAmortyzacja");
        l->addWidget(pgAmortyzacja, 1);
    }
    {
        QVBoxLayout* l = strona(QStringLiteral("Księgowanie"));
        auto* pasek = new QHBoxLayout;
        belkaKsiegowania = stOknoBelkaRoku(this, "belkaKsiegowania");
        // Set after the bar has been made and loaded, so nothing raised during its setup reaches
        // the fill, which needs both sgKsiegowanie and an asset.
        belkaKsiegowania->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { WypelnijKsiegowanie(); }); };
        pasek->addWidget(belkaKsiegowania);
        PrzyciskPaska(pasek, this, QStringLiteral("Dowód wewnętrzny"), b_Nowy, [this] { DowodClick(); }, "lbDowod");
        PrzyciskPaska(pasek, this, QStringLiteral("Zassij do Książki"), b_OK, [this] { ZassijClick(); }, "lbZassij");
        // Shared by the "Wykaz" button and the menu entry. The year's text and the asset's name
        // are read when it runs, so the printed title matches the table as it stands then.
        const auto wykaz = [this] {
            DrukujTabele(sgKsiegowanie, JoinValues(QStringLiteral(" "), {belkaKsiegowania->GetOkresTekst(), srodek_->NumerInwentarzowy(), srodek_->Nazwa()}), 1);
        };
        PrzyciskPaska(pasek, this, QStringLiteral("Wykaz"), b_Drukuj_Wykaz, wykaz, "lbWykaz");
        pmKsiegowanie = stOknoMenu(this, "pmKsiegowanie",
                                   {{QStringLiteral("Przygotuj dowód wewnętrzny"), [this] { DowodClick(); }},
                                    {QStringLiteral("Zassij do Książki"), [this] { ZassijClick(); }},
                                    {QStringLiteral("Drukuj wykaz odpisów"), wykaz}});
        stOknoLinkMenu(pasek, this, QStringLiteral("Więcej"), b_Dalej, pmKsiegowanie, "lbWiecejKsiegowania");
        pasek->addStretch(1);
        l->addLayout(pasek);
        sgKsiegowanie = new TwoxGrid(this);
        sgKsiegowanie->setObjectName(QStringLiteral("sgKsiegowanie"));
        sgKsiegowanie->SetNazwaTabeli(QStringLiteral("Odpisy amortyzacyjne"));
        sgKsiegowanie->Loaded();
        sgKsiegowanie->PopupMenu = pmKsiegowanie;
        // Opens the write-off voucher of the chosen month, if there is one. The table is filled
        // again either way, since editing may have changed the number, dates or amounts shown in
        // the row.
        sgKsiegowanie->OnDblClick = [this](TwoxGrid*) {
            RunHandler([this] {
                if (TDowodWewnetrzny* d = TDowodWewnetrzny::ZnajdzDowodOdpisu(srodek_, belkaKsiegowania->GetRok(), WybranyMiesiac()))
                    d->Edytuj();
                WypelnijKsiegowanie();
            });
        };
        l->addWidget(sgKsiegowanie, 1);
    }
    {
        QVBoxLayout* l = strona(QStringLiteral("KUP sprzedaży"));
        auto* pasek = new QHBoxLayout;
        belkaKUP = stOknoBelkaRoku(this, "belkaKUP");
        // Same arrangement as on the booking page, but with a bar of its own: the years chosen on
        // the two pages are independent of each other.
        belkaKUP->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { WypelnijKUPSprzedazy(); }); };
        pasek->addWidget(belkaKUP);
        PrzyciskPaska(pasek, this, QStringLiteral("Wykaz"), b_Drukuj_Wykaz, [this] {
            DrukujTabele(sgKUP, JoinValues(QStringLiteral(" "), {belkaKUP->GetOkresTekst(), srodek_->NumerInwentarzowy(), srodek_->Nazwa()}), 1);
        }, "lbWykazKUP");
        pasek->addStretch(1);
        l->addLayout(pasek);
        l->addWidget(new QLabel(QStringLiteral("Wartości orientacyjne. Nie uwzględniono korekty VAT."), this));
        sgKUP = new TwoxGrid(this);
        sgKUP->setObjectName(QStringLiteral("sgKUP"));
        sgKUP->SetNazwaTabeli(QStringLiteral("Koszty uzyskania przychodu przy sprzedaży środka trwałego"));
        sgKUP->Loaded();
        l->addWidget(sgKUP, 1);
    }
    {
        QVBoxLayout* l = strona(QStringLiteral("Sprzedaż"));
        auto* pasek = new QHBoxLayout;
        // The counterpart of the purchase menu. The handlers come in pairs that differ in the
        // invoice, the grid and the preview they touch, so a change to one side usually belongs on
        // the other too.
        pmSprzedaz = stOknoMenu(this, "pmSprzedaz",
                                {{QStringLiteral("Powiąż z fakturą sprzedaży"), [this] { PowiazSprzedazClick(); }},
                                 {QStringLiteral("Faktura sprzedaży..."), [this] { FakturaSprzedazyClick(); }},
                                 {QStringLiteral("Usuń powiązanie"), [this] { UsunSprzedazClick(); }}});
        stOknoLinkMenu(pasek, this, QStringLiteral("Faktura sprzedaży"), b_Doc, pmSprzedaz, "lbFakturaSprzedazy");
        PrzyciskPaska(pasek, this, QStringLiteral("Powiąż z fakturą sprzedaży"), b_Nowy, [this] { PowiazSprzedazClick(); }, "lbPowiazSprzedaz");
        PrzyciskPaska(pasek, this, QStringLiteral("Usuń powiązanie"), b_Usun, [this] { UsunSprzedazClick(); }, "lbUsunSprzedaz");
        pasek->addStretch(1);
        PrzyciskPaska(pasek, this, QStringLiteral("Raport sprzedaży środka trwałego"), b_Drukuj, [this] { DrukujRaport(pgSprzedaz); },
                      "lbRaportSprzedazy", 200);
        l->addLayout(pasek);
        auto* dzielnik = new QSplitter(this);
        pgSprzedaz = stOknoSiatka(dzielnik, "pgSprzedaz");
        pdfSprzedazy = stOknoPdf(dzielnik, "pdfSprzedazy");
        dzielnik->addWidget(pgSprzedaz);
        dzielnik->addWidget(pdfSprzedazy);
        l->addWidget(dzielnik, 1);
    }
    {
        QVBoxLayout* l = strona(QStringLiteral("Likwidacja"));
        auto* pasek = new QHBoxLayout;
        pasek->addStretch(1);
        // the liquidation page reports the depreciation, as the write-offs end with it
        PrzyciskPaska(pasek, this, QStringLiteral("Raport amortyzacji środka trwałego"), b_Drukuj, [this] { DrukujRaport(pgAmortyzacja); },
                      "lbRaportLikwidacji", 200);
        l->addLayout(pasek);
        pgLikwidacja = stOknoSiatka(this, "pgLikwidacja");
        l->addWidget(pgLikwidacja, 1);
    }
    {
        QVBoxLayout* l = strona(QStringLiteral("Wynik finansowy"));
        auto* pasek = new QHBoxLayout;
        pasek->addStretch(1);
        PrzyciskPaska(pasek, this, QStringLiteral("Raport wyniku finansowego"), b_Drukuj, [this] { DrukujRaport(pgWynik); }, "lbRaportWyniku", 200);
        l->addLayout(pasek);
        pgWynik = stOknoSiatka(this, "pgWynik");
        l->addWidget(pgWynik, 1);
    }
    // Connected after the last page is added, because adding the first tab emits currentChanged
    // while most of the widgets do not exist yet.
    connect(pcStrony, &QTabWidget::currentChanged, this, [this](int i) { RunHandler([this, i] { PokazStrone(i); }); });

    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    // Enter presses this button when no other button of the dialog takes the key.
    bGotowe->setDefault(true);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
}

// The rows refer to the asset, which belongs to the caller. They are dropped here, before the base
// class destructor deletes the grids as child widgets.
TeSrodekTrwaly::~TeSrodekTrwaly()
{
    for (TwoxPropGrid* g : {pgSrodek, pgZakup, pgPrzyjecie, pgAmortyzacja, pgSprzedaz, pgLikwidacja, pgWynik})
        g->ClearItems();
}

// Binds the window to an asset it does not own; the asset must outlive the window. The order
// matters: the rate is brought up to date before the grids are built, and the grids must have
// their rows before PokazStrone refreshes them.
void TeSrodekTrwaly::Ustaw(TSrodekTrwaly* srodek)
{
    srodek_ = srodek;
    setWindowTitle(JoinValues(QStringLiteral(" "), {QStringLiteral("Środek trwały"), srodek->NumerKST(), srodek->NumerInwentarzowy()}));
    mOpis->setPlainText(srodek->Opis());
    mUwagi->setPlainText(srodek->Uwagi());
    lbArchiwalna->setVisible(srodek->JestArchiwalnaTabela());
    // Forgets the rate remembered for a previously set asset, so that it is not handed to the new
    // one as its earlier rate.
    stawkaKST_ = Currency();
    uzupelnijStawke();
    budujSiatki();
    pcStrony->setCurrentIndex(0);
    // Called explicitly, since setCurrentIndex(0) emits no signal when the first page is already
    // current, as it is in a new window.
    PokazStrone(0);
}

// Hands the asset the KST rate remembered at the last call and then remembers the present one.
// Reading the rate first would pass the asset its own current value, and the earlier one would be
// lost. It runs when an asset is set, at a tab change, before a recomputation and on "Gotowe".
void TeSrodekTrwaly::uzupelnijStawke()
{
    if (!srodek_)
        return;
    srodek_->UzupelnijStawkeWgKST(stawkaKST_);
    stawkaKST_ = srodek_->StawkaKST();
}

// Rebuilds the seven grids, each by clearing it, adding rows and calling Rebuild. Properties are
// named by strings, so the compiler does not notice when one is renamed in the asset: the names
// here must be changed by hand. Several properties appear on more than one grid, which is why
// PokazStrone refreshes them together.
void TeSrodekTrwaly::budujSiatki()
{
    TSrodekTrwaly* s = srodek_;
    TwoxPropGrid* g = pgSrodek;
    g->ClearItems();
    stOknoSlownik(g, QStringLiteral("Nazwa środka trwałego"), s, QStringLiteral("Nazwa"), QStringLiteral("SrodkiTrwale-Nazwy"));
    g->AddProp(QStringLiteral("Status"), s, QStringLiteral("Status"), pkString, true);
    // A change of this number is followed up by uzupelnijStawke when the user next changes the
    // tab, recomputes the plan or presses "Gotowe".
    g->AddKlasyfikacja(QStringLiteral("Numer KST"), s, QStringLiteral("NumerKST"), stKlasyfikacjaKST(), false);
    stOknoSlownik(g, QStringLiteral("Grupa"), s, QStringLiteral("Grupa"), QStringLiteral("SrodkiTrwale-Grupy"));
    g->AddProp(QStringLiteral("Opis klasyfikacji"), s, QStringLiteral("OpisKST"), pkString, true);
    g->AddProp(QStringLiteral("Rodzaj"), s, QStringLiteral("Rodzaj"), pkString, true);
    g->AddProp(QStringLiteral("- samochód osobowy"), s, QStringLiteral("SamochodOsobowy"), pkBoolean, false);
    g->AddProp(QStringLiteral("- limit kosztu uzysk. przych."), s, QStringLiteral("LimitKUP"), pkCurrency, false);
    g->AddProp(QStringLiteral("Wartość niematerialna/prawna"), s, QStringLiteral("WartoscNiematerialna"), pkBoolean, false);
    g->AddProp(QStringLiteral("- licencja na programy komp."), s, QStringLiteral("WNiP_LicencjeNaProgramy"), pkBoolean, false);
    g->AddProp(QStringLiteral("- prawa autorskie"), s, QStringLiteral("WNiP_PrawaAutorskie"), pkBoolean, false);
    g->AddProp(QStringLiteral("- zakończone prace rozw."), s, QStringLiteral("WNiP_KosztyZakPracRozw"), pkBoolean, false);
    g->AddProp(QStringLiteral("Numer seryjny"), s, QStringLiteral("NumerSeryjny"), pkString, false);
    g->AddProp(QStringLiteral("Wartość początkowa"), s, QStringLiteral("WartoscPoczatkowa"), pkCurrency, true);
    stOknoSlownik(g, QStringLiteral("Lokalizacja"), s, QStringLiteral("Lokalizacja"), QStringLiteral("SrodkiTrwale-Lokalizacje"));
    stOknoSlownik(g, QStringLiteral("Osoba odpowiedzialna"), s, QStringLiteral("OsobaOdpowiedzialna"), QStringLiteral("SrodkiTrwale-OsobyOdpowiedzialne"));
    g->AddProp(QStringLiteral("Numer inwentarzowy"), s, QStringLiteral("NumerInwentarzowy"), pkString, false);
    g->AddProp(QStringLiteral("Stawka roczna amortyzacji"), s, QStringLiteral("StawkaRoczna"), pkCurrency, true);
    g->AddProp(QStringLiteral("Zaktual. wartość początkowa:"), s, QStringLiteral("ZaktualizowanaWartoscPoczatkowa"), pkCurrency, true);
    g->AddProp(QStringLiteral("Już umorzono:"), s, QStringLiteral("Umorzenie"), pkCurrency, true);
    g->AddProp(QStringLiteral("Wartość księgowa:"), s, QStringLiteral("WartoscKsiegowa"), pkCurrency, true);
    g->Rebuild();

    g = pgZakup;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("Raport nabycia środka trwałego"));
    g->AddProp(QStringLiteral("Dokument nabycia"), s, QStringLiteral("RodzajDokumentuZakupu"), pkString, false);
    g->AddProp(QStringLiteral("Numer faktury"), s, QStringLiteral("NumerFakturyZakupy"), pkString, false);
    g->AddProp(QStringLiteral("- netto"), s, QStringLiteral("ZakupNetto"), pkZlGr, false);
    g->AddProp(QStringLiteral("- VAT odliczony"), s, QStringLiteral("VATodliczony"), pkZlGr, false);
    g->AddProp(QStringLiteral("- VAT nieodliczony"), s, QStringLiteral("VATnieodliczony"), pkZlGr, false);
    g->AddProp(QStringLiteral("Data nabycia"), s, QStringLiteral("DataNabycia"), pkData, false);
    // AddPropKind adds a validation kind to the text row, here the one for KSeF invoice numbers;
    // the sale page does the same for its own invoice.
    g->AddPropKind(QStringLiteral("Numer faktury KSEF"), s, QStringLiteral("NumerFakturyZakupuKSEF"), pkString, algoFakturaKSEF, false);
    g->AddProp(QStringLiteral("Wartość początkowa"), s, QStringLiteral("WartoscPoczatkowa"), pkZlGr, true);
    g->Rebuild();

    g = pgPrzyjecie;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("Raport przyjęcia środka trwałego"));
    g->AddProp(QStringLiteral("Przyjęty do użytkowania"), s, QStringLiteral("Przyjety"), pkBoolean, false);
    g->AddProp(QStringLiteral("Data przyjęcia"), s, QStringLiteral("DataPrzyjecia"), pkData, false);
    // The initial value stands on five grids. This is the one row of the five that passes false as
    // the last argument, as the entry rows around it do; the other four pass true, like the rows
    // for derived figures.
    g->AddProp(QStringLiteral("Wartość początkowa"), s, QStringLiteral("WartoscPoczatkowa"), pkZlGr, false);
    g->AddProp(QStringLiteral("Przyjęty jako używany"), s, QStringLiteral("Uzywany"), pkBoolean, false);
    g->AddProp(QStringLiteral("Ulepszony:"), s, QStringLiteral("Ulepszony"), pkBoolean, false);
    g->AddProp(QStringLiteral("Data ulepszenia:"), s, QStringLiteral("DataUlepszenia"), pkData, false);
    g->AddProp(QStringLiteral("Wartość ulepszenia:"), s, QStringLiteral("WartoscUlepszenia"), pkZlGr, false);
    g->AddProp(QStringLiteral("Zaktual. wartość początkowa:"), s, QStringLiteral("ZaktualizowanaWartoscPoczatkowa"), pkZlGr, true);
    g->Rebuild();

    g = pgAmortyzacja;
    g->ClearItems();
    // This grid is printed from two pages: its own, and the liquidation page, whose report button
    // passes pgAmortyzacja too. A change to its rows shows in both printouts.
    g->AddNaglowek(QStringLiteral("Raport amortyzacji środka trwałego"));
    g->AddProp(QStringLiteral("Amortyzowany"), s, QStringLiteral("Amortyzowany"), pkBoolean, false);
    g->AddProp(QStringLiteral("- jednorazowo"), s, QStringLiteral("Jednorazowa"), pkBoolean, false);
    g->AddProp(QStringLiteral("- - pomoc de minimis"), s, QStringLiteral("PomocDeMinimis"), pkBoolean, false);
    g->AddProp(QStringLiteral("- degresywnie"), s, QStringLiteral("Degresywna"), pkBoolean, false);
    g->AddProp(QStringLiteral("Formuła amortyzacji"), s, QStringLiteral("FormulaAmortyzacji"), pkString, true);
    g->AddProp(QStringLiteral("Stawka % według KST"), s, QStringLiteral("StawkaKST"), pkCurrency, true);
    g->AddProp(QStringLiteral("Opis stawki według KST"), s, QStringLiteral("OpisStawkiKST"), pkString, true);
    g->AddProp(QStringLiteral("Współczynnik"), s, QStringLiteral("Wspolczynnik"), pkCurrency, false);
    g->AddProp(QStringLiteral("Stawka roczna % zgodnie z KST"), s, QStringLiteral("StawkaRocznaWgKST"), pkCurrency, false);
    g->AddProp(QStringLiteral("Stawka indywidualna"), s, QStringLiteral("StawkaIndywidualna"), pkCurrency, false);
    g->AddProp(QStringLiteral("Początek amortyzacji"), s, QStringLiteral("PoczatekAmortyzacji"), pkData, true);
    g->AddProp(QStringLiteral("Pierwszy rok odpisów"), s, QStringLiteral("PierwszyRokOdpisow"), pkInteger, true);
    g->AddProp(QStringLiteral("Ilość lat odpisów"), s, QStringLiteral("IleLatOdpisow"), pkInteger, true);
    g->AddProp(QStringLiteral("- miesięcy"), s, QStringLiteral("IleMiesiecyOdpisow"), pkInteger, true);
    g->AddProp(QStringLiteral("Wartość początkowa"), s, QStringLiteral("WartoscPoczatkowa"), pkZlGr, true);
    g->AddProp(QStringLiteral("Wartość ulepszenia"), s, QStringLiteral("WartoscUlepszenia"), pkZlGr, true);
    g->AddProp(QStringLiteral("Zaktual. wartość początkowa"), s, QStringLiteral("ZaktualizowanaWartoscPoczatkowa"), pkCurrency, true);
    g->AddProp(QStringLiteral("Odpis w pierwszym miesiącu"), s, QStringLiteral("PierwszyOdpisMiesieczny"), pkZlGr, true);
    g->AddProp(QStringLiteral("Suma odpisów"), s, QStringLiteral("SumaOdpisow"), pkZlGr, true);
    g->AddProp(QStringLiteral("Współczynnik KUP"), s, QStringLiteral("WspolczynnikKUPProc"), pkProcent, true);
    g->AddProp(QStringLiteral("Odpis miesięczny KUP"), s, QStringLiteral("OdpisMiesiecznyKUP"), pkZlGr, true);
    g->Rebuild();

    g = pgSprzedaz;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("Raport sprzedaży środka trwałego"));
    g->AddProp(QStringLiteral("Sprzedano"), s, QStringLiteral("Sprzedany"), pkBoolean, false);
    g->AddProp(QStringLiteral("Data sprzedaży"), s, QStringLiteral("DataSprzedazy"), pkData, false);
    g->AddProp(QStringLiteral("Dokument sprzedaży"), s, QStringLiteral("RodzajDokumentuSprzedazy"), pkString, false);
    g->AddProp(QStringLiteral("Numer faktury"), s, QStringLiteral("NumerFakturySprzedazy"), pkString, false);
    g->AddProp(QStringLiteral("- netto"), s, QStringLiteral("SprzedazNetto"), pkZlGr, true);
    g->AddProp(QStringLiteral("- kwota VAT"), s, QStringLiteral("SprzedazVAT"), pkZlGr, true);
    g->AddProp(QStringLiteral("- brutto"), s, QStringLiteral("SprzedazBrutto"), pkZlGr, true);
    g->AddPropKind(QStringLiteral("Numer faktury KSEF"), s, QStringLiteral("NumerFaSprzedazyKSEF"), pkString, algoFakturaKSEF, false);
    g->AddProp(QStringLiteral("Zaktual. wartość początkowa"), s, QStringLiteral("ZaktualizowanaWartoscPoczatkowa"), pkCurrency, true);
    // With the two rows below it this one reads as a subtraction: limited value, minus write-offs
    // in KUP, equals KUP. The window calculates nothing here, as the three figures are separate
    // properties of the asset; the captions hold just while the rows keep this order.
    g->AddProp(QStringLiteral("...z uwzgl. limitu KUP"), s, QStringLiteral("ZaktualizowanaWartoscPoczLimit"), pkCurrency, true);
    g->AddProp(QStringLiteral("- suma odpisów w KUP"), s, QStringLiteral("SprzedazOdpisyDoKUP"), pkCurrency, true);
    g->AddProp(QStringLiteral("= KUP"), s, QStringLiteral("SprzedazKUP"), pkZlGr, true);
    g->AddProp(QStringLiteral("Dochód ze sprzedaży"), s, QStringLiteral("SprzedazDochod"), pkZlGr, true);
    g->AddProp(QStringLiteral("Data dla przychodu w Książce"), s, QStringLiteral("DataDlaPrzychoduPIT"), pkData, false);
    g->AddProp(QStringLiteral("Wartość początkowa"), s, QStringLiteral("WartoscPoczatkowa"), pkZlGr, true);
    g->AddProp(QStringLiteral("VAT nieodliczony"), s, QStringLiteral("VATnieodliczony"), pkZlGr, true);
    g->AddProp(QStringLiteral("- ilość miesięcy odpisów"), s, QStringLiteral("IleMiesiecyOdpisow"), pkInteger, true);
    g->AddProp(QStringLiteral("- ilość miesięcy korekty VAT"), s, QStringLiteral("IleMiesiecyKorektyVAT"), pkInteger, true);
    g->AddProp(QStringLiteral("- korekta VAT"), s, QStringLiteral("KorektaVAT"), pkZlGr, true);
    g->AddProp(QStringLiteral("Data dla korekty VAT"), s, QStringLiteral("DataDlaKorektyVAT"), pkData, false);
    g->AddProp(QStringLiteral("VAT nieodliczony do limitu"), s, QStringLiteral("VATnieodliczonyDoLimitu"), pkZlGr, true);
    g->AddProp(QStringLiteral("- współczynnik VAT w KUP"), s, QStringLiteral("WspolczynnikVATwKUPProc"), pkProcent, true);
    g->AddProp(QStringLiteral("- korekta VAT jako przychód"), s, QStringLiteral("KorektaVATjakoPrzychod"), pkZlGr, true);
    g->Rebuild();

    g = pgLikwidacja;
    g->ClearItems();
    // Neither this grid nor pgSrodek gets a heading row; the five that do are the ones handed to
    // DrukujRaport.
    g->AddProp(QStringLiteral("Zlikwidowano"), s, QStringLiteral("Zlikwidowany"), pkBoolean, false);
    g->AddProp(QStringLiteral("Data likwidacji"), s, QStringLiteral("DataLikwidacji"), pkData, false);
    stOknoSlownik(g, QStringLiteral("Przyczyna likwidacji"), s, QStringLiteral("PrzyczynaLikwidacji"), QStringLiteral("SrodkiTrwale-PrzyczynyLikwidacji"));
    g->AddProp(QStringLiteral("- ilość miesięcy odpisów"), s, QStringLiteral("IleMiesiecyOdpisow"), pkInteger, true);
    g->AddProp(QStringLiteral("- ilość miesięcy korekty VAT"), s, QStringLiteral("IleMiesiecyKorektyVAT"), pkInteger, true);
    g->AddProp(QStringLiteral("- korekta VAT"), s, QStringLiteral("KorektaVAT"), pkZlGr, true);
    g->Rebuild();

    g = pgWynik;
    g->ClearItems();
    g->AddNaglowek(QStringLiteral("Raport wyniku finansowego"));
    // Caption and property for each row, in printing order. VATodliczony, KorektaVAT and
    // KosztZakupuNetto come twice on purpose, because the report spells out several sums one after
    // another and a figure is repeated where a later sum needs it.
    const std::pair<const char*, const char*> wynik[] = {
        {"Nazwa środka trwałego", "Nazwa"}, {"Data nabycia", "DataNabycia"}, {"Faktura zakupu brutto", "ZakupBrutto"},
        {"- VAT odliczony", "VATodliczony"}, {"- korekta VAT", "KorektaVAT"}, {"= Koszt zakupu netto", "KosztZakupuNetto"},
        {"Faktura zakupu netto", "ZakupNetto"}, {"= Strata na zakupie netto", "ZakupStrataNetto"}, {"Sprzedano", "Sprzedany"},
        {"Data sprzedaży", "DataSprzedazy"}, {"VAT przy sprzedaży", "SprzedazVAT"}, {"- VAT odliczony", "VATodliczony"},
        {"- korekta VAT", "KorektaVAT"}, {"= Strata na VAT", "SprzedazStrataVAT"}, {"= Zysk na VAT", "SprzedazZyskVAT"},
        {"Wynik netto na sprzedaży", "SprzedazWynikNetto"}, {"- dochód podatkowy ze sprzedaży", "SprzedazDochod"},
        {"Faktura sprzedaży netto", "SprzedazNetto"}, {"+ suma odpisów w KUP", "SprzedazOdpisyDoKUP"},
        {"- koszt zakupu netto", "KosztZakupuNetto"}, {"= Strata netto na sprzedaży", "SprzedazStrataNetto"},
        {"= Zysk netto na sprzedaży", "SprzedazZyskNetto"}, {"= Różnica podatkowa", "SprzedazRoznicaPodatkowa"},
        {"Korekta VAT jako przychód", "KorektaVATjakoPrzychod"},
        {"Wynik brutto na sprzedaży (wynik netto + różnica podatkowa wynik VAT - korekta VAT jako przychód)", "SprzedazWynikBrutto"},
        {"= Zysk brutto na sprzedaży", "SprzedazZyskBrutto"}, {"= Strata brutto na sprzedaży", "SprzedazStrataBrutto"},
    };
    for (const auto& [podpis, prop] : wynik) {
        // Property names are plain ASCII, so Latin-1 will do; the captions contain Polish letters
        // and have to go through fromUtf8 below.
        const QString p = QString::fromLatin1(prop);
        // The kind of row follows from the property's name: "Nazwa" is text, a name starting with
        // "Data" is a date, "Sprzedany" is a yes/no field, and the rest are amounts. So
        // "DataNabycia" gives pkData and "SprzedazVAT" gives pkZlGr. A new row of another kind
        // needs a case of its own, or it is shown as money.
        const TwoxPropKind rodzaj = p == QStringLiteral("Nazwa") ? pkString
                                    : p.startsWith(QStringLiteral("Data")) ? pkData
                                    : p == QStringLiteral("Sprzedany") ? pkBoolean
                                                                      : pkZlGr;
        // The last argument is false for the sale date alone; the remaining rows of the result get
        // true.
        g->AddProp(QString::fromUtf8(podpis), s, p, rodzaj, p != QStringLiteral("DataSprzedazy"));
    }
    g->Rebuild();
}

// Brings the chosen page up to date. Without an asset it does nothing, which covers a signal that
// comes before Ustaw.
void TeSrodekTrwaly::PokazStrone(int strona)
{
    if (!srodek_)
        return;
    // Runs before the texts are refreshed, so the grids show the rate after the update and not the
    // one before it.
    uzupelnijStawke();
    // The grids of hidden pages are refreshed too, because a value entered on one page feeds
    // figures on others.
    for (TwoxPropGrid* g : {pgSrodek, pgZakup, pgPrzyjecie, pgAmortyzacja, pgSprzedaz, pgLikwidacja, pgWynik})
        g->RefreshTexts();
    // The case numbers are tab positions from the constructor: 1 purchase, 3 depreciation, 4
    // booking, 5 KUP on sale, 6 sale. The other four pages hold property grids and notes, with no
    // table or preview to fill, so the refresh above is enough for them.
    switch (strona) {
    case 1: PokazPdfZakupu(); break;
    case 3: WypelnijPlan(); break;
    case 4: WypelnijKsiegowanie(); break;
    case 5: WypelnijKUPSprzedazy(); break;
    case 6: PokazPdfSprzedazy(); break;
    default: break;
    }
}

// Opens the file in the viewer, or clears and hides the viewer. The tests run from left to right,
// so Otworz is tried just for a path that is not empty and names an existing file.
void TeSrodekTrwaly::pokazPdf(TwoxPodgladPdf* widok, const QString& plik)
{
    // Qt Pdf draws the page itself: no script of the file runs.
    const bool jest = !plik.isEmpty() && QFileInfo(plik).isFile() && widok->Otworz(plik);
    // Covers an empty path, a missing file and a failed opening alike. Without it the viewer would
    // keep the previous invoice after an unlink.
    if (!jest)
        widok->Zamknij();
    widok->setVisible(jest);
}

// Without an asset the path is empty, and the viewer is hidden.
void TeSrodekTrwaly::PokazPdfZakupu() { pokazPdf(pdfZakupu, srodek_ ? srodek_->PlikFakturyZakupu() : QString()); }

void TeSrodekTrwaly::PokazPdfSprzedazy() { pokazPdf(pdfSprzedazy, srodek_ ? srodek_->PlikFakturySprzedazy() : QString()); }

// Draws the plan with years as columns and 18 rows: twelve months and the six yearly figures named
// in stOknoWierszeRoku.
void TeSrodekTrwaly::WypelnijPlan()
{
    TSrodekTrwaly* s = srodek_;
    // The first heading belongs to column 1, so year i stands in column i + 2. An asset with no
    // years of write-offs gets the month column alone.
    QStringList naglowki{QStringLiteral("miesiąc")};
    for (int i = 0; i < s->IleLatOdpisow(); ++i)
        naglowki << QString::number(s->PierwszyRokOdpisow() + i);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WypelnijTabeleTekstami(sgPlan, 18, naglowki, false, [s](T_WoxGrid* g, TWoxBaseObject*, int w, TwoxFakeRow* row) {
        // Row w = 0 is "I" and w = 11 is "XII"; w = 12 takes the first yearly caption, "wart. na
        // pocz. roku", and w = 17 the last, "KUP". The count of 18 above and that array must
        // change together.
        g->PutText(row, 1, w < 12 ? IntToRoman(w + 1) : QString::fromUtf8(stOknoWierszeRoku[w - 12]));
        for (int i = 0; i < s->IleLatOdpisow(); ++i) {
            // With a first year of 2022, i = 1 is 2023 in column 3. There w = 3 reads
            // OdpisyMiesieczne()[1][3], the write-off for April, and w = 14 reads
            // SumyRoku()[1][2], the row "odpisy w roku".
            const int rok = s->PierwszyRokOdpisow() + i;
            // Yearly rows ask for no closing word, so their figures stay visible for the year of
            // the sale as well.
            const QString koniec = w < 12 ? stOknoKoniec(*s, rok, w + 1) : QString();
            // A closed month first gets an empty amount in the currency format and then its word.
            // The order counts, as the amount written second would replace the word.
            g->PutCurrency(row, i + 2, koniec.isEmpty() ? (w < 12 ? s->OdpisyMiesieczne()[i][w] : s->SumyRoku()[i][w - 12]) : Currency(),
                           pfKwotaBezWaluty);
            // a month after the sale or liquidation says so, in a cell of the year's amounts
            if (!koniec.isEmpty())
                row->SetText(i + 2, koniec);
        }
    }, this);
    QApplication::restoreOverrideCursor();
}

// Fills one row per month of the year set on the bar. Columns 2 and 3 come from the asset's plan,
// columns 4 to 10 from the voucher issued for that month. The m-th row must stay month m, because
// WybranyMiesiac turns the row number straight into a month.
void TeSrodekTrwaly::WypelnijKsiegowanie()
{
    TSrodekTrwaly* s = srodek_;
    const int rok = belkaKsiegowania->GetRok();
    const QStringList naglowki{QStringLiteral("Miesiąc"), QStringLiteral("Kwota odpisu"),
                               QStringLiteral("Kwota KUP"), QStringLiteral("Dowód wew."), QStringLiteral("Data"),
                               QStringLiteral("Kwota"), QStringLiteral("Data do PIT"), QStringLiteral("Zaksięgowany"),
                               QStringLiteral("Kwota"), QStringLiteral("Kolumna")};
    WypelnijTabeleTekstami(sgKsiegowanie, 12, naglowki, false, [s, rok](T_WoxGrid* g, TWoxBaseObject*, int w, TwoxFakeRow* row) {
        const int m = w + 1;
        g->PutText(row, 1, IntToRoman(m));
        g->PutCurrency(row, 2, s->OdpisMiesiaca(rok, m), pfKwotaBezWaluty);
        g->PutCurrency(row, 3, s->OdpisKUPMiesiaca(rok, m), pfKwotaBezWaluty);
        // A month without a voucher keeps columns 4 to 10 blank, which shows the user where one
        // has not been issued.
        if (TDowodWewnetrzny* d = TDowodWewnetrzny::ZnajdzDowodOdpisu(s, rok, m)) {
            g->PutText(row, 4, d->Numer());
            g->PutDate(row, 5, d->DataWystawienia());
            g->PutCurrency(row, 6, d->Kwota(), pfKwotaBezWaluty);
            g->PutDate(row, 7, d->DataDoPIT());
            g->PutDate(row, 8, d->DataKsiegowania());
            g->PutCurrency(row, 9, d->KwotaKsiegowania(), pfKwotaBezWaluty);
            // The last column names the book's column, unless the voucher was issued after the
            // sale or the liquidation; then that word takes its place. The sale is tested first
            // and wins if both hold.
            g->PutText(row, 10, d->WystawionyPoSprzedazy()     ? QStringLiteral("sprzedany")
                                : d->WystawionyPoLikwidacji() ? QStringLiteral("zlikwidowany")
                                                              : d->OpisKsiegowania());
        }
    }, this);
}

// Shows, for each month of the chosen year, what the asset's cost would be if it were sold then.
// The figures are worked out from the asset on the spot and nothing is stored.
void TeSrodekTrwaly::WypelnijKUPSprzedazy()
{
    TSrodekTrwaly* s = srodek_;
    const int rok = belkaKUP->GetRok();
    const QStringList naglowki{QStringLiteral("Miesiąc"), QStringLiteral("Wartość początkowa"), QStringLiteral("Limit KUP"),
                               QStringLiteral("Wartość z limitem"), QStringLiteral("Odpis miesięczny"), QStringLiteral("Odpis KUP"),
                               QStringLiteral("Suma odpisów "), QStringLiteral("Suma KUP"), QStringLiteral("Wartość kosztu"),
                               QStringLiteral("Koszty utracone")};
    WypelnijTabeleTekstami(sgKUP, 12, naglowki, false, [s, rok](T_WoxGrid* g, TWoxBaseObject*, int w, TwoxFakeRow* row) {
        const int m = w + 1;
        // The running sums are taken as of the end of the month: for row w = 2 of 2024 the date
        // starts as 1 March and EndOfMonth moves it to 31 March.
        const TDateTime d = EndOfMonth(EncodeDateTime(rok, m, 1));
        const Currency odpisy = s->UmorzenieNaDzien(d), kup = s->KUPNaDzien(d);
        g->PutText(row, 1, MonthYearText(d));
        // The order matches the headings from "Wartość początkowa" on. The eighth amount, "Wartość
        // kosztu", is the limited value less the KUP written off so far: with a limited value of
        // 150000 and a KUP sum of 30000 it comes to 120000.
        const Currency kwoty[] = {s->ZaktualizowanaWartoscPoczatkowa(), s->LimitKUP(), s->ZaktualizowanaWartoscPoczLimit(),
                                  s->OdpisMiesiaca(rok, m), s->OdpisKUPMiesiaca(rok, m), odpisy, kup,
                                  s->ZaktualizowanaWartoscPoczLimit() - kup,
                                  s->ZaktualizowanaWartoscPoczatkowa() - s->ZaktualizowanaWartoscPoczLimit() + odpisy - kup};
        // Amount k goes to column k + 2, as column 1 holds the month; k = 7, "Wartość kosztu",
        // lands in column 9. The bound 9 is the length of kwoty and has to follow it.
        for (int k = 0; k < 9; ++k)
            g->PutCurrency(row, 2 + k, kwoty[k], pfKwotaBezWaluty);
    }, this);
}

// Gives the month of the selected row on the booking page, relying on WypelnijKsiegowanie to put
// month m in row m. A row outside 1 to 12 gives 0, meaning that no month is chosen.
int TeSrodekTrwaly::WybranyMiesiac() const
{
    const int r = sgKsiegowanie->Row();
    return r >= 1 && r <= 12 ? r : 0;
}

void TeSrodekTrwaly::PrzeliczClick()
{
    // The question is asked just when the present plan was taken from the archived table, because
    // recomputing replaces it. A plan calculated here can be worked out again, so it needs no
    // warning.
    if (srodek_->ImportStarejTabeli() &&
        !MsgAskJoin({QStringLiteral("Czy przeliczyć dane na nowo?"), stLinia, QStringLiteral("Archiwalna tabela amortyzacji zostanie usunięta.")}))
        return;
    // The rate comes first, as the plan is calculated from the asset's data; the table and the
    // grid are redrawn last, from the new plan.
    uzupelnijStawke();
    srodek_->PrzeliczPlan();
    WypelnijPlan();
    pgAmortyzacja->RefreshTexts();
}

void TeSrodekTrwaly::ArchiwalnaClick()
{
    if (!MsgAskJoin({QStringLiteral("Czy wstawić dane z archiwalnej tabeli amortyzacji?"), stLinia,
                     QStringLiteral("Archiwalna tabela amortyzacji opracowana była na bazie wcześniej obowiązujących przepisów i "
                                    "może nie być zgodna z aktualnymi wymogami."),
                     stLinia,
                     QStringLiteral("Rekomendujemy przeliczenie amortyzacji zgodnie z aktualnymi przepisami. Naciśnięcie przycisku "
                                    "Przelicz usunie dane archiwalne.")},
                    true))
        return;
    // From here on bGotoweClick leaves the plan alone for as long as ImportStarejTabeli reports
    // true; otherwise it would recalculate the plan on closing.
    srodek_->WstawZArchiwalnejTabeli();
    // Asked again because taking the table over may change whether there is still one to offer.
    lbArchiwalna->setVisible(srodek_->JestArchiwalnaTabela());
    WypelnijPlan();
}

void TeSrodekTrwaly::DowodClick()
{
    const int m = WybranyMiesiac();
    // Creates the voucher for the year on the bar and the selected month. The unique_ptr holds it
    // until release passes the bare pointer to DodajDoListy; after that this method no longer
    // deletes it.
    std::unique_ptr<TDowodWewnetrzny> d(TDowodWewnetrzny::CreateOdpis(*srodek_, belkaKsiegowania->GetRok(), m));
    DodajDoListy(BazaDowodowWewnetrznych(), d.release(), false);
    WypelnijKsiegowanie();
}

void TeSrodekTrwaly::ZassijClick()
{
    // Booking needs an existing voucher for the selected month; this handler does not create one,
    // that is the job of DowodClick.
    TDowodWewnetrzny* d = TDowodWewnetrzny::ZnajdzDowodOdpisu(srodek_, belkaKsiegowania->GetRok(), WybranyMiesiac());
    if (!d)
        MsgErrorAbortJoin({QStringLiteral("Nie ma dowodu wewnętrznego za ten miesiąc.")});
    // The date, amount and column in the message are read after Zaksieguj has returned true, so
    // they describe the booking just made. A refusal is reported as information, and the table is
    // filled again in both cases.
    if (d->Zaksieguj())
        MsgInfoJoin({QStringLiteral("Dowód wewnętrzny został pomyślnie zaksięgowany."), stLinia, QStringLiteral("Data księgowania:"),
                     WoxValue::Date(d->DataKsiegowania()), stLinia, QStringLiteral("Kwota:"), MoneyText(true, d->KwotaKsiegowania()),
                     stLinia, QStringLiteral("Kolumna księgi:"), d->OpisKsiegowania()});
    else
        MsgInfoJoin({QStringLiteral("Dowód wewnętrzny nie został zaksięgowany.")});
    WypelnijKsiegowanie();
}

void TeSrodekTrwaly::PowiazZakupClick()
{
    // Asks before an existing link is replaced. Declining leaves both the link and the display as
    // they were.
    if (srodek_->GetFakturaZakupu() &&
        !MsgAskJoin({QStringLiteral("Czy usunąć obecne powiązanie środka trwałego z fakturą zakupową?")}, true))
        return;
    // Cancelling the choice raises EAbort. It is caught here and not left to the caller, so that
    // the refresh after the block still runs.
    try {
        srodek_->PowiazZFakturaZakupu(WybierzFaktureZakupowa(wfzZKosztami));
    } catch (const EAbort&) {
        // a cancelled pick still shows the purchase as it is
    }
    pgZakup->RefreshTexts();
    PokazPdfZakupu();
}

void TeSrodekTrwaly::UsunZakupClick()
{
    // nothing to unlink: say so rather than leave the click without an answer
    if (srodek_->GUID_FakturyZakupu().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Środek trwały nie jest powiązany z fakturą zakupową.")});
    // The question is put when the linked invoice can be found. If the asset holds an identifier
    // but its invoice is not there, the link is removed without asking.
    if (srodek_->GetFakturaZakupu() && !MsgAskJoin({QStringLiteral("Czy usunąć powiązanie środka trwałego z fakturą zakupową?")}, true))
        return;
    // A null invoice is how the asset is told to drop the link.
    srodek_->PowiazZFakturaZakupu(nullptr);
    pgZakup->RefreshTexts();
    PokazPdfZakupu();
}

void TeSrodekTrwaly::PowiazSprzedazClick()
{
    if (srodek_->GetFakturaSprzedazy() &&
        !MsgAskJoin({QStringLiteral("Czy usunąć obecne powiązanie środka trwałego z fakturą sprzedaży?")}, true))
        return;
    try {
        // Offers invoices from the last 1825 days, that is 5 × 365, up to today. When nothing is
        // returned the present link stays, as a null passed on would remove it.
        if (TFaktura* f = WybierzFakture(0, 0, QStringLiteral("Wybierz fakturę"), Date() - 1825, Date()))
            srodek_->PowiazZFakturaSprzedazy(f);
    } catch (const EAbort&) {
    }
    // Reached after a choice, an empty choice and a cancelled one alike, so the grid and the
    // preview agree with the asset in each case.
    pgSprzedaz->RefreshTexts();
    PokazPdfSprzedazy();
}

void TeSrodekTrwaly::UsunSprzedazClick()
{
    // An empty identifier means there is no link at all and ends the handler with a message. An
    // identifier whose invoice cannot be found passes this test and is cleared below without a
    // question.
    if (srodek_->GUID_FakturySprzedazy().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Środek trwały nie jest powiązany z fakturą sprzedaży.")});
    if (srodek_->GetFakturaSprzedazy() &&
        !MsgAskJoin({QStringLiteral("Czy usunąć powiązanie środka trwałego z fakturą sprzedaży?")}, true))
        return;
    srodek_->PowiazZFakturaSprzedazy(nullptr);
    pgSprzedaz->RefreshTexts();
    PokazPdfSprzedazy();
}

void TeSrodekTrwaly::FakturaZakupuClick()
{
    TFaktura* f = srodek_->GetFakturaZakupu();
    // MsgErrorAbortJoin has to leave the handler, since f is used right after it.
    if (!f)
        MsgErrorAbortJoin({QStringLiteral("Nie ma faktury zakupowej.")});
    f->Edytuj();
    // The invoice may have been changed in its own window, so the rows and the preview are read
    // again whatever the outcome there.
    pgZakup->RefreshTexts();
    PokazPdfZakupu();
}

void TeSrodekTrwaly::FakturaSprzedazyClick()
{
    TFaktura* f = srodek_->GetFakturaSprzedazy();
    if (!f)
        MsgErrorAbortJoin({QStringLiteral("Nie ma faktury sprzedaży.")});
    // The sale figures on the page are read through the asset, so an edit of the invoice shows up
    // after the refresh that follows.
    f->Edytuj();
    pgSprzedaz->RefreshTexts();
    PokazPdfSprzedazy();
}

// Prints one property grid under a title made of the inventory number, the KST number and the
// name. The refresh comes first because the grid may belong to a page other than the visible one,
// as with the liquidation page's report.
void TeSrodekTrwaly::DrukujRaport(TwoxPropGrid* siatka)
{
    siatka->RefreshTexts();
    DrukujTabele(siatka, JoinValues(QStringLiteral(" · "), {srodek_->NumerInwentarzowy(), srodek_->NumerKST(), srodek_->Nazwa()}), 0);
}

// Closes the window with the edits taken over. The steps depend on each other: pending edits and
// notes go into the asset, the rate follows the KST number, the check sees the final values, and
// the plan is calculated from them.
void TeSrodekTrwaly::bGotoweClick()
{
    // Edits still open in a cell reach the asset here. The grids of hidden pages are included,
    // since an edit may have been left on another tab.
    for (TwoxPropGrid* g : {pgSrodek, pgZakup, pgPrzyjecie, pgAmortyzacja, pgSprzedaz, pgLikwidacja, pgWynik})
        g->ApplyEdits();
    srodek_->SetOpis(mOpis->toPlainText());
    srodek_->SetUwagi(mUwagi->toPlainText());
    uzupelnijStawke();
    const QString blad = srodek_->BladDanych();
    // Invalid data is a warning and not a barrier: the user may go on in spite of it. Declining
    // keeps the window open for corrections. By then the values are already in the asset, so the
    // answer decides just about the plan and the closing.
    if (!blad.isEmpty()) {
        MsgErrorJoin({blad});
        if (!MsgAskJoin({QStringLiteral("Dane nie są prawidłowe. Czy chcesz mimo wszystko kontynuować?"), stLinia, blad}, true))
            return;
    }
    // The plan follows the data saved with it: a plan left from other dates, rates or values
    // would give the vouchers and the book wrong write-offs, or none. A plan taken from the
    // legacy table stays until the user recomputes it.
    if (!srodek_->ImportStarejTabeli())
        srodek_->PrzeliczPlan();
    // Makes exec return Accepted, which Edytuj reports to its caller as true.
    accept();
}

// Runs the window modally on the stack, so it is gone before the asset's reference can end. The
// result is true after "Gotowe" went through and false when the window was closed in another way.
bool TeSrodekTrwaly::Edytuj(TSrodekTrwaly& srodek)
{
    TeSrodekTrwaly okno(TwoxForm::MainForm);
    okno.Ustaw(&srodek);
    return okno.exec() == QDialog::Accepted;
}
