/*
 * Shows the bills paid in the main window's period, either for one person picked from a list or
 * for everyone together. Refill reads the chosen tab: the first builds the person list from the
 * contracts and waits for a click, the second loads the whole period into sgW at once. Both ways
 * end in wypelnijRachunki, which fills the grid, applies the column boxes and sets the print
 * buttons. Nothing is filled until the first showEvent has set pokazane_, and czytamUstawienia_
 * keeps the boxes from saving while their stored state is read.
 */
#include "staff/ui/TeWynagrodzenia.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "shell/ui/strona_glowna.h"
#include "staff/ui/TeUmowy.h"
#include "staff/woxUmowy.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The position in this list is the column number used in kartyWiersz and in the ShowColumns calls
// of wypelnijRachunki: "lp" is 0, "brutto" 7, "PPK" 19 and "US" 24. Inserting or moving a heading
// means changing those numbers too.
const QStringList kartyNaglowki{
    QStringLiteral("lp"), QStringLiteral("PESEL"), QStringLiteral("Nazwisko"), QStringLiteral("umowa"), QStringLiteral("rodzaj"),
    QStringLiteral("rozliczenie"), QStringLiteral("data wypłaty"), QStringLiteral("brutto"), QStringLiteral("emerytalne"),
    QStringLiteral("rentowe"), QStringLiteral("chorob."), QStringLiteral("wypadk."), QStringLiteral("zdrowotne"),
    QStringLiteral("koszty"), QStringLiteral("dochód"), QStringLiteral("kw.wolna"), QStringLiteral("ulga dla prac."),
    QStringLiteral("zaliczka"), QStringLiteral("netto"), QStringLiteral("PPK"), QStringLiteral("ZUS firma"),
    QStringLiteral("koszt razem"), QStringLiteral("%"), QStringLiteral("konto"), QStringLiteral("US")};
// Stands in the PESEL column for contractors who have none. They share this one key, and
// osobyClick turns it back into an empty PESEL before asking for the bills.
const QString kartyBrak = QStringLiteral("- brak");

void kartyWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    // An object of another type leaves its row without these texts instead of failing.
    auto* w = dynamic_cast<TWynagrodzenie*>(obj);
    if (!w)
        return;
    g->PutText(row, 1, w->Wykonawca_PESEL());
    g->PutText(row, 2, JoinScalarValues({w->Wykonawca_Nazwisko(), w->Wykonawca_Imie()}));
    g->PutText(row, 3, w->NumerUmowy());
    g->PutText(row, 4, w->RodzajUmowy());
    g->PutText(row, 5, w->Numer());
    g->PutDate(row, 6, w->DataZaplaty());
    g->PutCurrency(row, 7, w->Brutto(), pfZlGr);
    // This function writes nothing itself between column 7 and column 23; the amounts that begin
    // at column 8 are left to WierszKwotRachunku, so the headings there must follow its order.
    WierszKwotRachunku(g, *w, row, 8);
    g->PutText(row, 23, w->Wykonawca_Konto());
    g->PutText(row, 24, w->Wykonawca_US());
}

} // namespace

TeWynagrodzenia::TeWynagrodzenia(QWidget* owner) : TwoxForm(owner), listaOsob_(new TWoxStrings())
{
    setObjectName(QStringLiteral("TeWynagrodzenia"));
    setWindowTitle(QStringLiteral("Karty wynagrodzeń"));
    resize(1150, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Karta wynagrodzeń"), b_Tabela, [this] { DrukujKarte(); }, "bKartaWynagrodzen");
    bRachunek = PrzyciskPaska(pasek, this, QStringLiteral("Rachunek"), b_Drukuj, [this] { sgW->PrintSelected(); }, "bRachunek");
    bRozliczenie = PrzyciskPaska(pasek, this, QStringLiteral("Rozliczenie"), b_Raport, [this] { DrukujRozliczenie(); }, "bRozliczenie");
    // The tuples hold the addresses of the member pointers, so each pass creates a box and stores
    // it in its own field. The three boxes share one handler.
    for (auto [cb, napis, nazwa] : {std::tuple{&cbPPK, "PPK", "cbPPK"}, std::tuple{&cbKoszt, "koszt razem", "cbKoszt"},
                                    std::tuple{&cbSzczegoly, "szczegóły", "cbSzczegoly"}}) {
        *cb = new TwoxCheckBox(this);
        (*cb)->setObjectName(QString::fromLatin1(nazwa));
        (*cb)->SetCaption(QString::fromUtf8(napis));
        (*cb)->SetAutoSize(true);
        (*cb)->setMinimumSize((*cb)->size());
        (*cb)->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { UstawieniaClick(); }); };
        pasek->addWidget(*cb);
    }
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    tc->addTab(QStringLiteral("wynagrodzenia indywidualne"));
    tc->addTab(QStringLiteral("lista zbiorcza"));
    // Connected after both tabs are added, so adding them does not call Refill while the grids do
    // not exist yet.
    connect(tc, &QTabBar::currentChanged, this, [this](int) { RunHandler([this] { Refill(); }); });
    uklad->addWidget(tc);
    auto* podzial = new QSplitter(this);
    podzial->setObjectName(QStringLiteral("splitter"));
    osoby = new TwoxGrid(podzial);
    osoby->setObjectName(QStringLiteral("osoby"));
    osoby->SetColCount(3);
    osoby->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("PESEL"), QStringLiteral("Nazwisko")});
    osoby->Loaded();
    sgW = new TwoxGrid(podzial);
    sgW->setObjectName(QStringLiteral("sgW"));
    sgW->SetColCount(int(kartyNaglowki.size()));
    sgW->SetColumnHeaders(kartyNaglowki);
    sgW->SetNazwaTabeli(QStringLiteral("Karta wynagrodzeń"));
    sgW->Loaded();
    podzial->addWidget(osoby);
    podzial->addWidget(sgW);
    podzial->setStretchFactor(1, 3);
    uklad->addWidget(podzial, 1);
    auto* dol = new QHBoxLayout;
    // the card prints from the panel above; this label keeps its place without an action
    TwoxClickableLabel* wykaz = PrzyciskPaska(dol, this, QStringLiteral("Karta wynagrodzeń"), b_Tabela, [] {}, "bWykaz");
    wykaz->setEnabled(false);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    dol->addWidget(panelGrida);
    dol->addStretch(1);
    uklad->addLayout(dol);

    auto* pm = new QMenu(this);
    auto pozycja = [this, pm](const QString& napis, std::function<void()> akcja) {
        connect(pm->addAction(napis), &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    // the bill's commands say what they need rather than doing nothing
    const auto rachunek = [this] {
        // Used by the menu commands that need a bill; the pay card command goes without it because
        // it prints the whole table.
        if (!dynamic_cast<TWynagrodzenie*>(sgW->CurrentObject()))
            MsgErrorAbort(QStringLiteral("Zaznacz rachunek w tabeli."));
    };
    pozycja(QStringLiteral("Szczegóły"), [this, rachunek] {
        rachunek();
        EdytujWybrany(sgW);
    });
    pm->addSeparator();
    pozycja(QStringLiteral("Rozliczenie"), [this, rachunek] {
        rachunek();
        DrukujRozliczenie();
    });
    pozycja(QStringLiteral("Rachunek"), [this, rachunek] {
        rachunek();
        sgW->PrintSelected();
    });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj kartę wynagrodzeń"), [this] { DrukujKarte(); });
    sgW->PopupMenu = pm;
    panelGrida->SetGrid(sgW);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    sgW->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sgW); }); };
    sgW->OnClick = [this](QObject*) { RunHandler([this] { StanPrzyciskow(); }); };
    osoby->OnClick = [this](QObject*) { RunHandler([this] { osobyClick(); }); };
}

// Defined here and not in the header because the unique_ptr members point to types the header only
// declares, and deleting them needs the full types.
TeWynagrodzenia::~TeWynagrodzenia() = default;

void TeWynagrodzenia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // A window can be shown many times; the settings are read and the first fill is made only
    // once.
    if (pokazane_)
        return;
    // Must be set before Refill is called below, since Refill returns at once while it is false.
    pokazane_ = true;
    RunHandler([this] {
        // SetChecked may fire the box's click handler. With this flag up UstawieniaClick returns,
        // so reading the setting neither writes it back nor starts a refill of its own.
        czytamUstawienia_ = true;
        tc->setCurrentIndex(0);
        cbPPK->SetChecked(Ustawienia()->GetBool(103));
        czytamUstawienia_ = false;
        Refill();
    });
}

void TeWynagrodzenia::Refill()
{
    if (!pokazane_)
        return;
    const bool indywidualne = tc->currentIndex() == 0;
    osoby->setVisible(indywidualne);
    if (!indywidualne) {
        sgW->SetMaxCol(2);
        wypelnijRachunki(WszystkieRachunkiWOkresie());
        return;
    }
    // From here on only the person list is rebuilt; the bills reach sgW through osobyClick.
    StanPrzyciskow();
    const QString filtr = GlownyFiltr ? GlownyFiltr->text().trimmed() : QString();
    listaOsob_->Clear();
    if (TBazaX1* b = BazaUmow())
        for (int i = 0; i < b->Count(); ++i) {
            auto* u = dynamic_cast<TUmowa*>(b->GetItem(i));
            const TDane* w = u ? u->Wykonawca() : nullptr;
            if (!w || u->GetUsuniety())
                continue;
            // An empty filter lets everyone through. Otherwise the words are looked for in
            // surname, first name and PESEL joined, so a surname and a part of the PESEL can be
            // typed together.
            if (!filtr.isEmpty() && !MatchesAllWords(filtr, JoinScalarValues({w->Nazwisko(), w->Imie(), w->PESEL()})))
                continue;
            if (!u->MaRachunkiWOkresie())
                continue;
            // Lines are keyed by PESEL, not by contract, with the person's name as the value.
            // WybranyPESEL and WybranaOsoba read the two halves back.
            if (w->PESEL().isEmpty())
                listaOsob_->SetLine(kartyBrak, QStringLiteral("-"));
            else
                listaOsob_->SetLine(w->PESEL(), ImieNazwiskoDanych(*w));
        }
    // Sorting has to come before the grid is filled: later lookups go by row position, so grid and
    // list must keep the same order.
    listaOsob_->Sort();
    WypelnijTabeleTekstami(osoby, listaOsob_->Count(), {QStringLiteral("PESEL"), QStringLiteral("Nazwisko")}, false,
                           [this](T_WoxGrid* g, TWoxBaseObject*, int w, TwoxFakeRow* row) {
                               g->PutText(row, 1, listaOsob_->Names(w));
                               g->PutText(row, 2, listaOsob_->ValueFromIndex(w));
                           },
                           this);
}

QString TeWynagrodzenia::WybranyPESEL() const
{
    const int w = osoby->Row() - 1;
    return w >= 0 && w < listaOsob_->Count() ? listaOsob_->Names(w) : QString();
}

QString TeWynagrodzenia::WybranaOsoba() const
{
    const int w = osoby->Row() - 1;
    return w >= 0 && w < listaOsob_->Count() ? listaOsob_->ValueFromIndex(w) : QString();
}

void TeWynagrodzenia::osobyClick()
{
    // Empty means that no person is selected. A person without a PESEL arrives as kartyBrak
    // instead, which keeps the two cases apart.
    const QString pesel = WybranyPESEL();
    if (pesel.isEmpty())
        return;
    wypelnijRachunki(RachunkiOsobyWOkresie(pesel == kartyBrak ? QString() : pesel));
}

void TeWynagrodzenia::wypelnijRachunki(const QList<TWynagrodzenie*>& lista)
{
    // The new list is filled and given to the grid while rachunki_ still holds the old one. The
    // old list is released only after EndUpdate, so it outlives the refill, and the member keeps
    // the new one alive afterwards.
    auto nowa = std::make_unique<TwoxTempList>();
    for (TWynagrodzenie* w : lista)
        nowa->Add(w);
    sgW->BeginUpdate(QStringLiteral("Refill"));
    WypelnijTabeleKlasy(&TWynagrodzenie::StaticClass(), sgW, nowa.get(), 0, false, kartyWiersz, this);
    sgW->EndUpdate(QStringLiteral("Refill"));
    rachunki_ = std::move(nowa);
    // Column 19 is PPK; 20 to 22 are the company's ZUS, the whole cost and the percentage; 3 to 5
    // with 23 and 24 are the contract, its kind, the settlement, the account and the tax office.
    sgW->ShowColumns(cbPPK->Checked(), {19});
    sgW->ShowColumns(cbKoszt->Checked(), {20, 21, 22});
    sgW->ShowColumns(cbSzczegoly->Checked(), {3, 4, 5, 23, 24});
    StanPrzyciskow();
}

void TeWynagrodzenia::StanPrzyciskow()
{
    const bool rachunek = dynamic_cast<TWynagrodzenie*>(sgW->CurrentObject()) != nullptr;
    bRachunek->setEnabled(rachunek);
    bRozliczenie->setEnabled(rachunek);
}

void TeWynagrodzenia::UstawieniaClick()
{
    // Ignores clicks made by the program while settings are read, and any made before the window
    // is shown.
    if (czytamUstawienia_ || !pokazane_)
        return;
    Ustawienia()->SetBool(103, cbPPK->Checked());
    Ustawienia()->SetBool(104, cbKoszt->Checked());
    Refill();
}

void TeWynagrodzenia::DrukujKarte()
{
    // Without a main window the title is printed with no period text.
    TWoxBelkaFiltrujaca* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
    // A single card is titled with the PESEL and name of the selected row, the collective list
    // with a fixed word.
    const QString kto = tc->currentIndex() == 0 ? JoinScalarValues({WybranyPESEL(), WybranaOsoba()}) : QStringLiteral("zbiorcze");
    DrukujTabele(sgW, JoinScalarValues({kto, QStringLiteral(" · "), QStringLiteral("za okres:"), belka ? belka->GetOkresTekst() : QString()}), 1);
}

void TeWynagrodzenia::DrukujRozliczenie()
{
    auto* w = dynamic_cast<TWynagrodzenie*>(sgW->RequireObject(&TWynagrodzenie::StaticClass()));
    if (!w)
        return;
    auto r = std::make_unique<TRozliczenieWynagrodzenia>(*w);
    r->Drukuj();
}
