/*
 * Builds the service order window and carries one TSerwis through editing. The constructor lays
 * out the tabs for header, priced lines and further data, and wires the buttons; Wczytaj then
 * binds an order to the grids and editors. Line handlers act on the order at once and end in
 * WypelnijPozycje, which redraws the lines, the optional columns, the invoice rates and the sums.
 * Header texts, client and the KSEF box wait for bGotoweClick, which flushes the grids before it
 * writes them. KolorPozycjiSerwisu, at the end, decides a line's colour for the grid.
 */
#include "modules/workshop/ui/TeSerwis.h"

#include "modules/workshop/ui/woxOknaWspolne.h"
#include "modules/workshop/ui/woxPozycjeZleceniaOkno.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/Slownik.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxEnter.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/ui/TeTowary_Wybierz.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {
QPlainTextEdit* tsMemo(QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    // Tab moves to the next field instead of inserting a tab character, so the form can be walked
    // through by keyboard.
    m->setTabChangesFocus(true);
    EnterPrzechodziDalej(m);
    m->setMaximumHeight(64);
    return m;
}

TwoxPropGrid* tsSiatka(QWidget* parent, const char* nazwa)
{
    auto* g = new TwoxPropGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    return g;
}

// The first of the dictionaries that exists (the service program names its own first).
TSlownik* tsSlownik(std::initializer_list<const char*> nazwy)
{
    // The order of names is the priority. For {"Serwis-Mechanicy", "Warsztat-Mechanicy"} the
    // second is looked up only when the first does not exist; the two are never merged.
    for (const char* n : nazwy)
        if (TSlownik* s = SlownikWgNazwy(QString::fromUtf8(n)))
            return s;
    // Null is a normal result here: tsWiersz answers it with a plain row instead of a dictionary
    // row.
    return nullptr;
}

// Adds one row bound to the property pole of o. With a dictionary the row goes to AddSlownik and
// rodzaj is not used; it counts only as the fallback when slownik is null. That is why dictionary
// rows such as "Serwisant" still state pkString.
void tsWiersz(TwoxPropGrid* g, const char* tytul, TObject* o, const char* pole, TwoxPropKind rodzaj, bool ro = false,
              TSlownik* slownik = nullptr)
{
    if (slownik)
        g->AddSlownik(QString::fromUtf8(tytul), o, QString::fromLatin1(pole), slownik, ro);
    else
        g->AddProp(QString::fromUtf8(tytul), o, QString::fromLatin1(pole), rodzaj, ro);
}

TwoxClickableLabel* tsEtykieta(QWidget* parent, const QString& napis, const char* nazwa)
{
    auto* b = new TwoxClickableLabel(parent);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->SetCaption(napis);
    // Has to follow SetCaption, because the size hint depends on the text. A caption with a hint
    // of 40 pixels gets a minimum width of 56, which leaves a margin to click on.
    b->setMinimumSize(b->sizeHint().width() + 16, 22);
    return b;
}
} // namespace

// No order is known yet. The handlers below capture this and read zlecenie_ when they run, so they
// work on whatever order Wczytaj bound last.
TeSerwis::TeSerwis(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Zlecenie serwisowe"));
    resize(1100, 660);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    // " Zlecenie ": the header, the texts and the client, the equipment
    tsZlecenie = new QWidget(pc);
    tsZlecenie->setObjectName(QStringLiteral("tsZlecenie"));
    auto* lz = new QHBoxLayout(tsZlecenie);
    naglowek = tsSiatka(tsZlecenie, "naglowek");
    lz->addWidget(naglowek, 3);
    auto* srodek = new QVBoxLayout;
    // Adds one captioned memo to the middle column. m is taken by reference, so the new widget
    // lands in the member named by the caller. A null wstaw leaves out the "Wstaw" label, as for
    // the remarks, and awaria then has no effect.
    auto memo = [&](const QString& etykieta, QPlainTextEdit*& m, const char* wstaw, bool awaria) {
        auto* wiersz = new QHBoxLayout;
        wiersz->addWidget(new QLabel(etykieta, tsZlecenie));
        wiersz->addStretch(1);
        if (wstaw) {
            auto* b = tsEtykieta(tsZlecenie, QStringLiteral("Wstaw"), wstaw);
            // awaria is captured by value because the click comes long after this local lambda has
            // returned.
            b->OnClick = [this, awaria](T_woxLabel*) { RunHandler([this, awaria] { bWstawClick(awaria); }); };
            wiersz->addWidget(b);
        }
        srodek->addLayout(wiersz);
        m = tsMemo(tsZlecenie);
        srodek->addWidget(m);
    };
    memo(QStringLiteral("Treść zlecenia:"), eAwaria, "bWstawAwarie", true);
    memo(QStringLiteral("Do wykonania: "), eCzynnosci, "bWstawCzynnosci", false);
    memo(QStringLiteral("Uwagi:"), eUwagi, nullptr, false);
    // the panel heads itself "Dane kontrahenta:"
    frame_kontrahent = new TWoxPanelDane(tsZlecenie);
    frame_kontrahent->setObjectName(QStringLiteral("frame_kontrahent"));
    frame_kontrahent->SetWyszukuj(true);
    frame_kontrahent->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneNIP, danePESEL, daneTelef, daneEmail}));
    frame_kontrahent->setMinimumHeight(110);
    srodek->addWidget(frame_kontrahent, 1);
    lz->addLayout(srodek, 3);
    sprzet = tsSiatka(tsZlecenie, "sprzet");
    lz->addWidget(sprzet, 3);
    pc->addTab(tsZlecenie, QStringLiteral(" Zlecenie "));

    // "Wycena": the lines and their sums
    tsWycena = new QWidget(pc);
    tsWycena->setObjectName(QStringLiteral("tsWycena"));
    auto* lw = new QVBoxLayout(tsWycena);
    auto* pasek = new QHBoxLayout;
    auto* bDodajCzesci = new QPushButton(QStringLiteral("Pozycja z magazynu lub cennika"), tsWycena);
    bDodajCzesci->setObjectName(QStringLiteral("bDodajCzesci"));
    connect(bDodajCzesci, &QPushButton::clicked, this, [this] { RunHandler([this] { bDodajCzesciClick(); }); });
    pasek->addWidget(bDodajCzesci);
    auto* bDopiszTowar = new QPushButton(QStringLiteral("Pozycja z ręki"), tsWycena);
    bDopiszTowar->setObjectName(QStringLiteral("bDopiszTowar"));
    connect(bDopiszTowar, &QPushButton::clicked, this, [this] { RunHandler([this] { bDopiszTowarClick(); }); });
    pasek->addWidget(bDopiszTowar);
    eCzytnik = new QLineEdit(tsWycena);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    eCzytnik->setMaximumWidth(160);
    // the edit's own popup; Enter in the edit does the same
    eCzytnik->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The part after the tab is only displayed in the menu's shortcut column and registers no key.
    // Enter itself is handled by PodlaczCzytnik below.
    auto* wstawDoFaktury = new QAction(QStringLiteral("Wstaw do faktury\tEnter"), eCzytnik);
    eCzytnik->addAction(wstawDoFaktury);
    connect(wstawDoFaktury, &QAction::triggered, this, [this] { RunHandler([this] { eCzytnikEnter(); }); });
    // Enter, the popup entry and the "Szukaj kodu" button all end in eCzytnikEnter, so they behave
    // the same.
    PodlaczCzytnik(eCzytnik, [this] { eCzytnikEnter(); });
    pasek->addWidget(eCzytnik);
    auto* bCzytnik = new QPushButton(QStringLiteral("Szukaj kodu"), tsWycena);
    bCzytnik->setObjectName(QStringLiteral("bCzytnik"));
    connect(bCzytnik, &QPushButton::clicked, this, [this] { RunHandler([this] { eCzytnikEnter(); }); });
    pasek->addWidget(bCzytnik);
    auto* bUsun = tsEtykieta(tsWycena, QStringLiteral("Usuń"), "bUsun");
    bUsun->OnClick = [this](T_woxLabel*) { RunHandler([this] { bUsunClick(); }); };
    pasek->addWidget(bUsun);
    auto* bZmien = tsEtykieta(tsWycena, QStringLiteral("Zmień"), "bZmien");
    bZmien->OnClick = [this](T_woxLabel*) { RunHandler([this] { bZmienClick(); }); };
    pasek->addWidget(bZmien);
    pasek->addStretch(1);
    auto* bOdswiez = tsEtykieta(tsWycena, QStringLiteral("Odśwież"), "bOdswiez");
    bOdswiez->OnClick = [this](T_woxLabel*) { RunHandler([this] { WypelnijPozycje(); }); };
    pasek->addWidget(bOdswiez);
    auto* bMegafon = tsEtykieta(tsWycena, QStringLiteral("Czytaj"), "bMegafon");
    bMegafon->OnClick = [this](T_woxLabel*) { RunHandler([this] { zlecenie_->CzytajNaGlos(); }); };
    pasek->addWidget(bMegafon);
    lw->addLayout(pasek);
    sg = new TwoxGrid(tsWycena);
    sg->setObjectName(QStringLiteral("sg"));
    // The positions in this list are used as bare numbers elsewhere: the widths and footer rules
    // below, the quantity test in the colouring, and the cell writes and column hiding in
    // WypelnijPozycje. Inserting a column in the middle means renumbering all of them.
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("magazyn"), QStringLiteral("kod"), QStringLiteral("GTU"),
                               QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("cena zł"),
                               QStringLiteral("rabat %"), QStringLiteral("po rab."), QStringLiteral("netto"),
                               QStringLiteral("brutto")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    // One width for each of the 12 columns. The loop runs to the number of headers, so a new
    // header without a width here would read past the end of the array.
    const int szer[] = {32, 80, 90, 50, 260, 60, 40, 80, 60, 80, 80, 80};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    // Columns 7 and 9 are unit prices, before and after the discount; adding them up over
    // different goods would give a meaningless figure.
    BezSumyWStopce(sg, {7, 9});
    // 5 is the quantity and 6 its unit: pieces and litres cannot share one total.
    IloscWStopceJednejJm(sg, 5, 6);
    sg->setToolTip(QStringLiteral("Naciśnij INS aby dodać pozycję do tabeli.\r\nNaciśnij DEL aby usunąć.\r\nKliknij dwukrotnie, aby edytować."));
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bZmienClick(); }); };
    KolorujPozycje(sg, [this](const TTowar& t, int kol) {
        // The grid may ask for colours before Wczytaj has bound an order; it then gets the default
        // result. Column 5 is the quantity, which is coloured by its own rule.
        return zlecenie_ ? KolorPozycjiSerwisu(*zlecenie_, t, kol == 5, nowe_) : TKolorPozycjiSerwisu();
    });
    lw->addWidget(sg, 1);
    auto* sumy = new QHBoxLayout;
    lbSuma = new QLabel(tsWycena);
    lbSuma->setObjectName(QStringLiteral("lbSuma"));
    sumy->addWidget(lbSuma, 1);
    cbCenyBrutto = new QCheckBox(QStringLiteral("Ceny brutto"), tsWycena);
    cbCenyBrutto->setObjectName(QStringLiteral("cbCenyBrutto"));
    sumy->addWidget(cbCenyBrutto);
    lw->addLayout(sumy);
    mStawkiKSEF = new QPlainTextEdit(tsWycena);
    mStawkiKSEF->setObjectName(QStringLiteral("mStawkiKSEF"));
    mStawkiKSEF->setReadOnly(true);
    mStawkiKSEF->setMaximumHeight(80);
    lw->addWidget(mStawkiKSEF);
    pc->addTab(tsWycena, QStringLiteral("Wycena"));

    // "Więcej": estimate, invoicing and payment; reaction and warranty
    tsWiecej = new QWidget(pc);
    tsWiecej->setObjectName(QStringLiteral("tsWiecej"));
    auto* lm = new QHBoxLayout(tsWiecej);
    rozliczenie = tsSiatka(tsWiecej, "rozliczenie");
    uWiecej = tsSiatka(tsWiecej, "uWiecej");
    lm->addWidget(rozliczenie, 1);
    lm->addWidget(uWiecej, 1);
    pc->addTab(tsWiecej, QStringLiteral("Więcej"));

    auto* dol = new QHBoxLayout;
    auto* bZalaczniki = tsEtykieta(this, QStringLiteral("Załączniki"), "bZalaczniki");
    bZalaczniki->OnClick = [this](T_woxLabel*) { RunHandler([this] { zlecenie_->PokazZalaczniki(); }); };
    dol->addWidget(bZalaczniki);
    // the order's stock movements, as the repair order shows its own
    auto* bRuchy = tsEtykieta(this, QStringLiteral("Ruchy magazynowe"), "bRuchy");
    bRuchy->OnClick = [this](T_woxLabel*) { RunHandler([this] { PokazRuchyDokumentu(zlecenie_->sGUID()); }); };
    dol->addWidget(bRuchy);
    dol->addStretch(1);
    cbMaBycKSEF = new QCheckBox(QStringLiteral("faktura KSEF"), this);
    cbMaBycKSEF->setObjectName(QStringLiteral("cbMaBycKSEF"));
    dol->addWidget(cbMaBycKSEF);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
    // a scanner ends its code with Enter: it must not close the window through a default button
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Unlike the other header fields, a change of price mode is applied immediately, because the
    // amounts shown in the lines depend on it.
    connect(cbCenyBrutto, &QCheckBox::toggled, this, [this](bool b) {
        // setChecked in Wczytaj raises this signal too. Example: the box is off and a gross-priced
        // order is loaded; toggled(true) arrives, CenyBrutto() is already true, and nothing runs.
        // Only a click that makes the box differ from the order changes the mode and refills the
        // lines.
        if (zlecenie_ && zlecenie_->CenyBrutto() != b)
            RunHandler([this, b] { zlecenie_->SetCenyBrutto(b); WypelnijPozycje(); });
    });
}

// Binds the window to z, which must not be null and must stay alive while the window works on it.
// All four grids are cleared and rebuilt, so another order can be loaded into the same window.
void TeSerwis::Wczytaj(TSerwis* z)
{
    // Set before the widgets are filled: setChecked further down raises toggled, whose handler
    // compares the box with zlecenie_ and has to see the new order, not the previous one.
    zlecenie_ = z;
    // An order that belongs to no list yet counts as new. The answer is kept from the moment of
    // loading and is used later for the line colours and for giving a number in bGotoweClick.
    nowe_ = z->ParentList() == nullptr;
    TSlownik* mechanicy = tsSlownik({"Serwis-Mechanicy", "Warsztat-Mechanicy"});
    naglowek->ClearItems();
    naglowek->AddNaglowek(QStringLiteral("ZLECENIE"));
    tsWiersz(naglowek, "Numer zlecenia", z, "Numer", pkString);
    tsWiersz(naglowek, "- z dnia", z, "DataZlecenia", pkData);
    tsWiersz(naglowek, "Rodzaj", z, "Rodzaj", pkString);
    tsWiersz(naglowek, "Własny status", z, "Status", pkString);
    tsWiersz(naglowek, "Czeka na części", z, "CzekaNaCzesci", pkBoolean);
    tsWiersz(naglowek, "Zakończone", z, "Zakonczone", pkBoolean);
    naglowek->AddNaglowek(QStringLiteral("SPRZĘT"));
    // The same property is shown read-only again at the top of the sprzet grid, where the single
    // equipment fields are editable.
    tsWiersz(naglowek, "Sprzęt", z, "OpisSprzetu", pkString, true);
    naglowek->AddNaglowek(QStringLiteral("WYKONANIE"));
    tsWiersz(naglowek, "Termin wykonania", z, "TerminWykonania", pkDataCzas);
    tsWiersz(naglowek, "Serwisant", z, "Mechanik", pkString, false, mechanicy);
    tsWiersz(naglowek, "Data wykonania", z, "DataWykonania", pkDataStosunek);
    tsWiersz(naglowek, "Informacje wewnętrzne", z, "InfoWewnetrzne", pkString);
    tsWiersz(naglowek, "Kod rodzaju", z, "KodRodzaju", pkString);
    naglowek->Rebuild();

    sprzet->ClearItems();
    sprzet->AddNaglowek(QStringLiteral("SPRZĘT"));
    tsWiersz(sprzet, "Sprzęt", z, "OpisSprzetu", pkString, true);
    tsWiersz(sprzet, "Nazwa", z, "NazwaSprzetu", pkString);
    tsWiersz(sprzet, "- typ", z, "TypSprzetu", pkString);
    // If the dictionary does not exist, the make can still be typed as plain text; the same holds
    // for the model, location and guarantor rows.
    tsWiersz(sprzet, "- marka", z, "Marka", pkString, false, tsSlownik({"Serwis-Sprzet-Marki"}));
    tsWiersz(sprzet, "- model", z, "Model", pkString, false, tsSlownik({"Serwis-Sprzet-Modele"}));
    sprzet->AddNaglowek(QStringLiteral("METRYCZKA"));
    tsWiersz(sprzet, "Numer seryjny", z, "NumerSeryjny", pkString);
    tsWiersz(sprzet, "- rok produkcji", z, "RokProdukcji", pkInteger);
    tsWiersz(sprzet, "- przebieg", z, "Przebieg", pkInteger);
    tsWiersz(sprzet, "- wartość", z, "WartoscSprzetu", pkCurrency);
    sprzet->AddNaglowek(QStringLiteral("STAN"));
    tsWiersz(sprzet, "Lokalizacja", z, "Lokalizacja", pkString, false, tsSlownik({"Warsztat-Lokalizacje"}));
    tsWiersz(sprzet, "Uszkodzony", z, "Uszkodzony", pkBoolean);
    tsWiersz(sprzet, "- Uszkodzenia", z, "OpisUszkodzen", pkString);
    sprzet->AddNaglowek(QStringLiteral("ZASTĘPCZY"));
    tsWiersz(sprzet, "Jest zastępczy?", z, "JestSprzetZastepczy", pkBoolean);
    tsWiersz(sprzet, "- sprzęt zastępczy", z, "SprzetZastepczy", pkString);
    sprzet->Rebuild();

    // the invoice rows show what the linked invoice says: read-only
    rozliczenie->ClearItems();
    rozliczenie->AddNaglowek(QStringLiteral("KOSZTORYS"));
    tsWiersz(rozliczenie, "Czas trwania", z, "CzasTrwania", pkTime);
    tsWiersz(rozliczenie, "- koszt szacunkowy", z, "SzacunkowaCena", pkCurrency);
    tsWiersz(rozliczenie, "- koszt maksymalny", z, "MaksymalnaCena", pkCurrency);
    tsWiersz(rozliczenie, "Wykonać nie zgłoszone", z, "MoznaWykonacNieZgloszone", pkBoolean);
    rozliczenie->AddNaglowek(QStringLiteral("FAKTUROWANIE"));
    tsWiersz(rozliczenie, "Fakturuj jako usługę", z, "Fakturuj1poz", pkBoolean);
    tsWiersz(rozliczenie, "- nazwa usługi", z, "Faktura1poz", pkString);
    tsWiersz(rozliczenie, "GTU", z, "GTU", pkString, false, SlownikGTU());
    tsWiersz(rozliczenie, "Wystawiono fakturę", z, "WystawionoFakture", pkBoolean);
    rozliczenie->AddNaglowek(QStringLiteral("FAKTURA"));
    // This row appears only if the order has an invoice at loading time. The number and date rows
    // below are added either way, and the set of rows does not change until the next Wczytaj.
    if (z->JestFaktura())
        tsWiersz(rozliczenie, "Jest faktura", z, "JestFaktura", pkBoolean, true);
    tsWiersz(rozliczenie, "- numer", z, "NumerFaktury", pkString, true);
    tsWiersz(rozliczenie, "- z dnia", z, "DataFaktury", pkDataStosunek, true);
    tsWiersz(rozliczenie, "Płatność przelewem", z, "Przelewem", pkBoolean);
    rozliczenie->AddNaglowek(QStringLiteral("ZAPŁATA"));
    tsWiersz(rozliczenie, "Termin płatności", z, "TerminZaplaty", pkDataTermin, true);
    tsWiersz(rozliczenie, "- zapłacono", z, "Zaplacone", pkBoolean, true);
    tsWiersz(rozliczenie, "- data zapłaty", z, "DataZaplaty", pkDataStosunek, true);
    rozliczenie->Rebuild();

    uWiecej->ClearItems();
    uWiecej->AddNaglowek(QStringLiteral("REAKCJA"));
    tsWiersz(uWiecej, "Data zgłoszenia", z, "DataGodzinaZgloszenia", pkDataCzas);
    tsWiersz(uWiecej, "- Numer obcy", z, "NumerObcy", pkString);
    tsWiersz(uWiecej, "Data reakcji", z, "DataGodzinaReakcji", pkDataCzas);
    uWiecej->AddNaglowek(QStringLiteral("GWARANCJA"));
    tsWiersz(uWiecej, "Gwarant", z, "Gwarant", pkString, false, tsSlownik({"Serwis-Gwaranci"}));
    tsWiersz(uWiecej, "- nr karty", z, "NrKartyGwarancyjnej", pkString);
    tsWiersz(uWiecej, "- gwarancja do", z, "GwarancjaDo", pkDataTermin);
    tsWiersz(uWiecej, "Naprawa gwarancyjna", z, "Gwarancyjna", pkBoolean);
    tsWiersz(uWiecej, "Udzielono gwarancji", z, "UdzielonoGwarancji", pkBoolean);
    uWiecej->Rebuild();

    frame_kontrahent->SetDane(z->Klient());
    eAwaria->setPlainText(z->Awaria());
    eUwagi->setPlainText(z->Uwagi());
    eCzynnosci->setPlainText(z->DoWykonania());
    cbCenyBrutto->setChecked(z->CenyBrutto());
    cbMaBycKSEF->setChecked(z->MaBycKSEF());
    // Called explicitly, since the toggled handler does nothing when the box merely takes over the
    // order's own setting.
    WypelnijPozycje();
    pc->setCurrentIndex(0);
}

// The common refresh after any change to the lines: it refills the grid from the order, then
// adjusts the optional columns, the invoice rates and the sums. Nothing is read back from the
// grid, so it may be called at any time once an order is bound.
void TeSerwis::WypelnijPozycje()
{
    TSerwis* z = zlecenie_;
    // The helper gets the line count, a way to fetch line i and a callback that writes one row.
    // The callback leaves out column 0, "lp". z is a local copy of the pointer, so the callbacks
    // do not need this.
    WypelnijTabelePozycji(sg, z->IlePozycji(), [z](int i) { return z->Pozycja(i); },
                          [z](T_WoxGrid* g, TTowar& t, TwoxFakeRow* row) {
                              g->PutText(row, 1, t.NazwaMagazynu());
                              g->PutText(row, 2, t.EANstr());
                              g->PutText(row, 3, t.GTU());
                              g->PutText(row, 4, t.Nazwa());
                              g->PutCurrency(row, 5, t.Ilosc(), pfCurrency);
                              g->PutText(row, 6, t.jm());
                              g->PutCurrency(row, 7, t.Cena(), pfKwotaBezWaluty);
                              g->PutText(row, 8, t.RabatStr());
                              g->PutCurrency(row, 9, t.CenaPoRabacie(), pfKwotaBezWaluty);
                              // Net and gross values are asked of the order rather than of the
                              // line, unlike the other cells; that is what the callback needs z
                              // for.
                              g->PutCurrency(row, 10, z->NettoPozycji(t), pfKwotaBezWaluty);
                              g->PutCurrency(row, 11, z->BruttoPozycji(t), pfKwotaBezWaluty);
                          },
                          this);
    // The discount and the price after it are shown together or not at all. This is decided afresh
    // on each refill, because removing the last discounted line has to hide them again.
    const bool rabat = z->MaPozycjezRabatem();
    sg->SetColumnVisible(8, rabat);
    sg->SetColumnVisible(9, rabat);
    // The GTU column likewise takes up room only while some line has a code.
    sg->SetColumnVisible(3, z->MaPozycjezGTU());
    // the per-rate sums of the future invoice
    PokazStawkiFaktury(mStawkiKSEF, [z] { return z->UtworzFakture(true); });
    // Last step, so the label under the grid reflects the same lines that were just drawn.
    PokazSumy();
}

void TeSerwis::PokazSumy()
{
    // Four amounts in a fixed order and without captions: parts, services, net, gross.
    lbSuma->setText(JoinValues(QStringLiteral(" · "),
                               {MoneyText(false, zlecenie_->SumaCzesci()), MoneyText(false, zlecenie_->SumaUslug()),
                                MoneyText(false, zlecenie_->SumaNetto()), MoneyText(false, zlecenie_->SumaBrutto())}));
}

// One flag picks both the dictionary and the memo, so the two cannot get out of step: true is the
// fault text in eAwaria, false the work to do in eCzynnosci. The service dictionary goes first,
// and the workshop one serves when it does not exist.
void TeSerwis::bWstawClick(bool awaria)
{
    TSlownik* sl = awaria ? tsSlownik({"Serwis-Awarie", "Warsztat-Awarie"}) : tsSlownik({"Serwis-Czynności", "Warsztat-Czynności"});
    DopiszZeSlownika(awaria ? eAwaria : eCzynnosci, sl,
                     awaria ? QStringLiteral("Wybierz rodzaj awarii") : QStringLiteral("Wybierz czynności do wykonania"));
}

// Adds one catalogue item in the order's current price mode, with DodajLinie as the place where
// the finished line goes. It does not refill the grid; its caller bDodajCzesciClick does.
void TeSerwis::dodajZCennika(TTowar& towar)
{
    DodajZCennika(towar, zlecenie_, zlecenie_->CenyBrutto(), sg, [this](TTowar* t) { zlecenie_->DodajLinie(t); });
}

void TeSerwis::bDodajCzesciClick()
{
    // The picker calls back into dodajZCennika for the chosen goods. The refill stands after it,
    // so the sums are worked out once, when the picker has returned, and also when nothing was
    // chosen.
    DodajZMagazynu(zlecenie_, [this](TTowar& towar) { dodajZCennika(towar); });
    WypelnijPozycje();
}

// Adds a line typed by hand. The new item belongs to this method until DodajLinie takes it: a
// cancelled editor means it is deleted here and the order stays untouched, and after DodajLinie it
// must not be freed here any more.
void TeSerwis::bDopiszTowarClick()
{
    auto* t = new TTowar(0, zlecenie_);
    if (!t->Edytuj()) {
        delete t;
        return;
    }
    zlecenie_->DodajLinie(t);
    WypelnijPozycje();
}

// Adds a line from a scanned or typed bar code. A known code asks for price and quantity and
// becomes a part line; an empty or unknown code opens the goods picker instead of reporting an
// error, so plain Enter in an empty field works as a shortcut to it.
void TeSerwis::eCzytnikEnter()
{
    const QString kod = eCzytnik->text().trimmed();
    // Cleared before the lookup, so that the field is ready for the next scan whichever way this
    // method ends. The code itself is already saved in kod.
    eCzytnik->clear();
    TTowar* towar = kod.isEmpty() ? nullptr : ZnajdzTowarPoEAN(kod);
    if (!towar) {
        bDodajCzesciClick();
        return;
    }
    // The input box starts with the catalogue price, net or gross to match the order, and a
    // quantity of 1. It returns the price in amount1 and the quantity in amount2; cancelling
    // leaves the order unchanged.
    TwoxInputKwotyResult r;
    woxInputKwoty(JoinScalarValues({towar->EANstr(), towar->Nazwa()}), QStringLiteral("Cena"), QStringLiteral("#Ilość"),
                  towar->CenaNettoBrutto(zlecenie_->CenyBrutto()), Currency::fromInt(1), r);
    if (!r.ok)
        return;
    // The line starts as a copy of the catalogue data; the price and quantity from the input box
    // then replace its own. With a catalogue price of 100 and 90 typed, the line costs 90 and the
    // catalogue item is not written to here.
    TTowar* t = TTowar::CreateZCennika(zlecenie_->CenyBrutto(), *towar, zlecenie_);
    t->SetCena(r.amount1);
    t->SetIlosc(r.amount2);
    // A scanned line goes directly into the list of parts, whereas lines typed by hand pass
    // through DodajLinie.
    zlecenie_->GetCzesci()->Add(t);
    WypelnijPozycje();
}

// Removal works on the rows marked in the grid. The refill follows even if nothing was removed,
// which brings the sums and the optional columns in line with the lines that remain.
void TeSerwis::bUsunClick()
{
    UsunZaznaczone(sg, true);
    WypelnijPozycje();
}

void TeSerwis::bZmienClick()
{
    // Also reached by a double click on the grid, where there may be no line under the cursor, as
    // in an empty order.
    if (!sg->CurrentObject())
        return;
    // The edit may change price, discount or GTU, so the refresh has to cover more than the one
    // row.
    EdytujWybrany(sg);
    WypelnijPozycje();
}

// "Gotowe": the order of steps matters. Cells still being edited go first, then the editors are
// written between Lock and Unlock, then come the steps that work from the completed order, and the
// window closes last.
void TeSerwis::bGotoweClick()
{
    // Covers every grid of the window, including those on pages not in view, so no half-typed cell
    // is lost.
    for (TwoxPropGrid* g : {naglowek, sprzet, rozliczenie, uWiecej})
        g->ApplyEdits();
    TSerwis* z = zlecenie_;
    z->Lock();
    // If the panel holds no client data, the client already in the order is kept.
    if (frame_kontrahent->Dane())
        z->Klient()->CopyFrom(frame_kontrahent->Dane());
    // Normally a repeat of what the toggled handler has already stored; it makes sure that the
    // order ends up with the state of the box.
    z->SetCenyBrutto(cbCenyBrutto->isChecked());
    z->SetAwaria(eAwaria->toPlainText());
    z->SetUwagi(eUwagi->toPlainText());
    z->SetDoWykonania(eCzynnosci->toPlainText());
    z->SetMaBycKSEF(cbMaBycKSEF->isChecked());
    z->Unlock();
    // Depends on ApplyEdits above: the mileage is typed in the sprzet grid and is in the order
    // only after that.
    z->PrzeniesPrzebiegDoSprzetu();
    // A number is given only to a new order whose number was left blank. A number typed by the
    // user is kept, and an older order with an empty number stays without one.
    if (nowe_ && z->Numer().isEmpty())
        z->SetNumer(z->NastepnyNumer());
    // Called once the lines, client and number are all in place, and still before the window
    // reports success.
    z->AktualizujStany();
    accept();
}

bool TeSerwis::Edytuj(TSerwis& zlecenie) { return EdytujWOknie<TeSerwis>(zlecenie); }

// Kept outside the class and fed only through its arguments, so the colour of a line can be worked
// out without a window. It settles whether the line is a service and leaves the choice of colours
// to KolorPozycji.
TKolorPozycjiSerwisu KolorPozycjiSerwisu(const TSerwis& zlecenie, const TTowar& linia, bool kolumnaIlosci, bool noweZlecenie)
{
    // A line counts as a service by its own flag or by standing in the order's list of services.
    // An unflagged line at index 0 of that list passes the >= 0 test, while one that is not found
    // gives a negative index and fails it. The const_cast only satisfies IndexOf, which takes a
    // non-const pointer; the line is not changed here.
    const bool usluga = linia.Usluga() || zlecenie.GetUslugi()->IndexOf(const_cast<TTowar*>(&linia)) >= 0;
    return KolorPozycji(linia, usluga, kolumnaIlosci, noweZlecenie, linia.Ilosc());
}
