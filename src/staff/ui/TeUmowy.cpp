/*
 * Shows the contracts in an upper grid and the bills of the selected one in a lower grid, with
 * commands to add, clone, edit, print and settle them. Data runs one way: Refill picks the
 * contracts by tab, period and filter text, then calls sgClick, which loads the bills and ends in
 * StanPrzyciskow, which enables the buttons. The grids show objects held in the lists umowy_ and
 * rachunki_, which are replaced only after a grid has been filled anew. Refill does nothing until
 * the first showEvent, and most commands that change data finish by calling it.
 */
#include "staff/ui/TeUmowy.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxDaty.h"
#include "core/woxFilters.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "printing/ui/PanelWykres.h"
#include "printing/woxPolaWzorca.h"
#include "shell/ui/strona_glowna.h"
#include "staff/ui/TeUmowy_PIT11.h"
#include "staff/ui/TeUmowy_PIT4R.h"
#include "staff/ui/TeUmowy_PIT8AR.h"
#include "staff/woxUmowy.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmOkna.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxZapisRazem.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

// The position in this list is the column number used elsewhere: umowyWiersz writes by it, and the
// colouring in the constructor expects "PESEL" at 6. Inserting a heading in the middle means
// renumbering both.
const QStringList umowyNaglowki{QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"), QStringLiteral("rodzaj"),
                                QStringLiteral("nazwa"), QStringLiteral("nazwisko"), QStringLiteral("PESEL"), QStringLiteral("praca"),
                                QStringLiteral("od"), QStringLiteral("do"), QStringLiteral("aktywna"), QStringLiteral("brutto"),
                                QStringLiteral("wypłat"), QStringLiteral("urząd"), QStringLiteral("PPK")};
// Columns 1 to 5 are written by umowyWierszRachunku and 6 to 20 by WierszKwotRachunku. sgClick
// also hides columns by number: "PPK" is 17, and "ZUS firma", "koszt razem" and "%" are 18 to 20.
const QStringList umowyNaglowkiRachunkow{
    QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("data rachunku"), QStringLiteral("data zapłaty"),
    QStringLiteral("brutto"), QStringLiteral("ład"), QStringLiteral("emerytalne"), QStringLiteral("rentowe"),
    QStringLiteral("chorob."), QStringLiteral("wypadk."), QStringLiteral("zdrowotne"), QStringLiteral("koszty"),
    QStringLiteral("dochód"), QStringLiteral("kw.wolna"), QStringLiteral("ulga dla prac."), QStringLiteral("zaliczka"),
    QStringLiteral("netto"), QStringLiteral("PPK"), QStringLiteral("ZUS firma"), QStringLiteral("koszt razem"), QStringLiteral("%")};

// Fills one row of the contract grid and leaves it untouched for an object of another class.
// Column 0, the ordinal number, is not written here. A contract may have no person; its name,
// PESEL and tax office cells then stay empty.
void umowyWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* u = dynamic_cast<TUmowa*>(obj);
    if (!u)
        return;
    const TDane* w = u->Wykonawca();
    g->PutDate(row, 1, u->DataSporzadzenia());
    g->PutText(row, 2, u->Numer());
    g->PutText(row, 3, u->Rodzaj());
    g->PutText(row, 4, u->Nazwa());
    g->PutText(row, 5, w ? w->NazwiskoImie() : QString());
    g->PutText(row, 6, w ? w->PESEL() : QString());
    g->PutText(row, 7, JoinScalarValues({u->StanowiskoSluzbowe(), u->MiejscePracy(), u->WymiarCzasuPracy()}));
    g->PutDate(row, 8, u->TerminOd());
    g->PutDate(row, 9, u->TerminDo());
    g->PutBool(row, 10, u->Aktywna(), pfCheck);
    g->PutCurrency(row, 11, u->UmowaBrutto(), pfZlGr);
    // The number of bills is a plain count, turned into Currency only because the cell takes that
    // type; the integer format keeps it from looking like an amount.
    g->PutCurrency(row, 12, Currency::fromInt(u->IleRachunkow()), pfInteger);
    g->PutText(row, 13, w ? w->KodUrzedu_PIT() : QString());
}

} // namespace

// Shared with the pay cards: the bill's amounts from column `od` on.
void WierszKwotRachunku(T_WoxGrid* g, TWynagrodzenie& w, TwoxFakeRow* row, int od)
{
    // Pension and disability contributions are shown as the sum of the worker's and the firm's
    // shares, while sickness below is the worker's alone and accident the firm's alone. The block
    // takes fifteen columns: with od = 6 it fills 6 to 20, so a calling grid needs headings for
    // all of them in this order.
    g->PutCurrency(row, od, w.Pracownik_Emerytalne() + w.Firma_Emerytalne(), pfZlGr);
    g->PutCurrency(row, od + 1, w.Pracownik_Rentowe() + w.Firma_Rentowe(), pfZlGr);
    g->PutCurrency(row, od + 2, w.Pracownik_Chorobowe(), pfZlGr);
    g->PutCurrency(row, od + 3, w.Firma_Wypadkowe(), pfZlGr);
    g->PutCurrency(row, od + 4, w.Zdrowotne(), pfZlGr);
    g->PutCurrency(row, od + 5, w.KosztyUzyskania(), pfZlGr);
    g->PutCurrency(row, od + 6, w.Dochod(), pfZlGr);
    g->PutCurrency(row, od + 7, w.KwotaWolna(), pfZlGr);
    g->PutCurrency(row, od + 8, w.UlgaDlaPracownikow(), pfZlGr);
    g->PutCurrency(row, od + 9, w.Podatek_Zaliczka(), pfZlGr);
    g->PutCurrency(row, od + 10, w.Netto(), pfZlGr);
    g->PutCurrency(row, od + 11, w.PPK_Razem(), pfZlGr);
    g->PutCurrency(row, od + 12, w.Firma_RazemZUS(), pfZlGr);
    g->PutCurrency(row, od + 13, w.KosztRazem(), pfZlGr);
    g->PutText(row, od + 14, PercentText(0, false, false, w.ObciazenieProc(), Currency::fromInt(100)));
}

namespace {

// The first five columns identify the bill, the amounts follow from column 6. The start passed on
// has to match the place of "emerytalne" in the headings.
void umowyWierszRachunku(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWynagrodzenie*>(obj);
    if (!w)
        return;
    g->PutText(row, 1, w->Numer());
    g->PutDate(row, 2, w->DataRachunku());
    g->PutDate(row, 3, w->DataZaplaty());
    g->PutCurrency(row, 4, w->Brutto(), pfZlGr);
    g->PutText(row, 5, w->NazwaLadu());
    WierszKwotRachunku(g, *w, row, 6);
}

// Takes the column count from the headings, so the two cannot differ. The columns are set before
// Loaded is called.
TwoxGrid* umowySiatka(QWidget* rodzic, const char* nazwa, const QStringList& naglowki)
{
    auto* g = new TwoxGrid(rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(int(naglowki.size()));
    g->SetColumnHeaders(naglowki);
    g->Loaded();
    return g;
}

} // namespace

// Builds the window and its menus without reading any contract; the first load waits for
// showEvent. Several button lambdas use sgW and pmWynagrodzenia, which are created further down;
// that works because they run only on a click.
TeUmowy::TeUmowy(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeUmowy"));
    setWindowTitle(QStringLiteral("Umowy"));
    resize(1150, 680);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, this, QStringLiteral("Zlecenie"), b_Nowy, [this] { NowaUmowa(UmowaZlecenie); }, "bNowa_Zlecenie");
    bSklonuj = PrzyciskPaska(pasek, this, QStringLiteral("Sklonuj"), b_Sklonuj, [this] { SklonujClick(); }, "bSklonuj");
    bSklonuj->setToolTip(QStringLiteral("Duplikuj"));
    PrzyciskPaska(pasek, this, QStringLiteral("Umowa o pracę "), b_Nowy, [this] { NowaUmowa(UmowaoPrace); }, "bNowa_oPrace");
    PrzyciskPaska(pasek, this, QStringLiteral("O dzieło"), b_Nowy, [this] { NowaUmowa(UmowaoDzielo); }, "bNowa_oDzielo");
    pasek->addStretch(1);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasek->addWidget(panelGrida);
    uklad->addLayout(pasek);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    // Refill tests the tabs by index, so this order is fixed: 0 all, 1 "o dzieło", 2 "zlecenia", 3
    // "o pracę".
    for (const QString& t : {QStringLiteral("wszystkie"), QStringLiteral("o dzieło"), QStringLiteral("zlecenia"), QStringLiteral("o pracę")})
        tc->addTab(t);
    connect(tc, &QTabBar::currentChanged, this, [this](int) { RunHandler([this] { Refill(); }); });
    uklad->addWidget(tc);
    sg = umowySiatka(this, "sg", umowyNaglowki);
    sg->SetNazwaTabeli(QStringLiteral("Umowy"));
    uklad->addWidget(sg, 3);

    pcDol = new QTabWidget(this);
    pcDol->setObjectName(QStringLiteral("pcDol"));
    pPodsumowanie = new QWidget(pcDol);
    pPodsumowanie->setObjectName(QStringLiteral("pPodsumowanie"));
    auto* szczegoly = new QWidget(pcDol);
    szczegoly->setObjectName(QStringLiteral("tsSzczegoly"));
    auto* sz = new QVBoxLayout(szczegoly);
    auto* pasekW = new QHBoxLayout;
    bDrukujRachunek = PrzyciskPaska(pasekW, szczegoly, QStringLiteral("Rachunek"), b_Drukuj, [this] { sgW->PrintSelected(); }, "bDrukujRachunek");
    bWynagrodzenie = PrzyciskPaska(pasekW, szczegoly, QStringLiteral("Wynagrodzenie"), b_Dodaj, [this] { DodajWynagrodzenie(); }, "bWynagrodzenie");
    PrzyciskPaska(pasekW, szczegoly, QStringLiteral("Więcej"), b_Strzalka, [this] { pmWynagrodzenia->popup(QCursor::pos()); }, "b_wiecej");
    bDrukujRozliczenie = PrzyciskPaska(pasekW, szczegoly, QStringLiteral("Rozliczenie"), b_Raport, [this] { DrukujRozliczenieRachunku(); }, "bDrukujRozliczenie");
    bZlecenieWyplaty = PrzyciskPaska(pasekW, szczegoly, QStringLiteral("Zlecenie wypłaty"), b_Money, [this] {
        if (TWynagrodzenie* w = WybranyRachunek()) {
            TDrukzeWzorca wynik;
            w->DrukujZlecenieWyplaty(false, wynik);
        }
    }, "bZlecenieWyplaty");
    // Goes through the addresses of the two members, so each new check box lands in cbPPK or
    // cbKoszt. The captions are read as UTF-8 and the object names as Latin-1.
    for (auto [cb, napis, nazwa] : {std::tuple{&cbPPK, "PPK", "cbPPK"}, std::tuple{&cbKoszt, "koszt razem", "cbKoszt"}}) {
        *cb = new TwoxCheckBox(szczegoly);
        (*cb)->setObjectName(QString::fromLatin1(nazwa));
        (*cb)->SetCaption(QString::fromUtf8(napis));
        (*cb)->SetAutoSize(true);
        (*cb)->setMinimumSize((*cb)->size());
        (*cb)->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { KolumnyClick(); }); };
        pasekW->addWidget(*cb);
    }
    pasekW->addStretch(1);
    sz->addLayout(pasekW);
    sgW = umowySiatka(szczegoly, "sgW", umowyNaglowkiRachunkow);
    sgW->SetNazwaTabeli(QStringLiteral("Rachunki do umowy"));
    sz->addWidget(sgW, 1);
    pcDol->addTab(pPodsumowanie, QStringLiteral("Podsumowanie"));
    pcDol->addTab(szczegoly, QStringLiteral("Szczegóły"));
    pcDol->setCurrentWidget(szczegoly);
    uklad->addWidget(pcDol, 2);

    // Adds a menu item that runs its action through RunHandler; an empty action gives a greyed
    // item instead. The action is copied into the connection because this helper and its arguments
    // are gone when the item is chosen.
    auto pozycja = [this](QMenu* m, const QString& napis, std::function<void()> akcja) {
        QAction* a = m->addAction(napis);
        if (akcja)
            connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        else
            a->setEnabled(false);
        return a;
    };
    pm = new QMenu(this);
    pozycja(pm, QStringLiteral("Nowa umowa o pracę..."), [this] { NowaUmowa(UmowaoPrace); });
    pozycja(pm, QStringLiteral("Nowa umowa zlecenie..."), [this] { NowaUmowa(UmowaZlecenie); });
    pozycja(pm, QStringLiteral("Nowa umowa o dzieło..."), [this] { NowaUmowa(UmowaoDzielo); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Sklonuj umowę"), [this] { SklonujClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Edycja..."), [this] {
        // Called for its check alone: without a selected contract the user gets the message and
        // the command ends here.
        WybranaUmowa(true);
        EdytujWybrany(sg);
        Refill();
    });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Drukuj umowę..."), [this] {
        WybranaUmowa(true);
        sg->PrintSelected();
    });
    pozycja(pm, QStringLiteral("Drukuj rozliczenie umowy..."), [this] { WybranaUmowa(true)->DrukujRozliczenie(); });
    // The title is put together when the item is chosen, so it carries the current day and the
    // name of the tab whose contracts are listed.
    pozycja(pm, QStringLiteral("Drukuj wykaz umów..."), [this] {
        DrukujTabele(sg, JoinScalarValues({QStringLiteral("Wykaz umów na"), LongDateText(Date()), tc->tabText(tc->currentIndex())}), 1);
    });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("PIT-8AR..."), [this] {
        PokazOkno<TeUmowy_PIT8AR>();
        Refill();
    });
    pozycja(pm, QStringLiteral("PIT-11..."), [] { PokazOkno<TeUmowy_PIT11>(); });
    pozycja(pm, QStringLiteral("PIT-4R..."), [] { PokazOkno<TeUmowy_PIT4R>(); });
    sg->PopupMenu = pm;
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();

    pmWynagrodzenia = new QMenu(this);
    pozycja(pmWynagrodzenia, QStringLiteral("Dodaj wynagrodzenie"), [this] { DodajWynagrodzenie(); });
    // An edited bill reloads only the lower grid. Deleting below goes through Refill, which also
    // renews the number of bills shown beside the contract.
    pozycja(pmWynagrodzenia, QStringLiteral("Edytuj"), [this] {
        EdytujWybrany(sgW);
        sgClick();
    });
    pozycja(pmWynagrodzenia, QStringLiteral("Usuń"), [this] {
        UsunZaznaczone(sgW, true);
        Refill();
    });
    pmWynagrodzenia->addSeparator();
    pozycja(pmWynagrodzenia, QStringLiteral("Drukuj rachunek"), [this] { sgW->PrintSelected(); });
    // the payment order prints through "Zlecenie wypłaty"; these items have no action of their own
    pozycja(pmWynagrodzenia, QStringLiteral("Drukuj zlecenie wypłaty"), nullptr);
    pozycja(pmWynagrodzenia, QStringLiteral("Drukuj rachunek i zlecenie wypłaty razem"), [this] {
        if (TWynagrodzenie* w = WybranyRachunek()) {
            TDrukzeWzorca wynik;
            w->DrukujZlecenieWyplaty(true, wynik);
        }
    });
    pmWynagrodzenia->addSeparator();
    pozycja(pmWynagrodzenia, QStringLiteral("KW"), [this] {
        if (TWynagrodzenie* w = WybranyRachunek())
            w->WystawKW();
    });
    pozycja(pmWynagrodzenia, QStringLiteral("Przelew"), nullptr);
    pmWynagrodzenia->addSeparator();
    pozycja(pmWynagrodzenia, QStringLiteral("Drukuj rozliczenie"), [this] { DrukujRozliczenieRachunku(); });
    pmWynagrodzenia->addSeparator();
    pozycja(pmWynagrodzenia, QStringLiteral("Drukuj wykaz"), [this] { DrukujTabele(sgW, WybranaUmowa(true)->GetZnacznikText(), 1); });
    pmWynagrodzenia->addSeparator();
    pozycja(pmWynagrodzenia, QStringLiteral("Wybierz kolumny"), nullptr);
    sgW->PopupMenu = pmWynagrodzenia;

    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            Refill();
        });
    };
    // Choosing a bill changes neither list, so only the buttons are brought up to date.
    sgW->OnClick = [this](QObject*) { RunHandler([this] { StanPrzyciskow(); }); };
    sgW->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sgW);
            sgClick();
        });
    };
    // Selected cells and the ordinal column keep their own colours. The order of the two tests
    // matters: an inactive contract is grey all along the row, but if its person has no PESEL,
    // column 6 is painted yellow over the grey.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* u = dynamic_cast<TUmowa*>(obj);
        if (sel || !u || col < 1)
            return;
        if (!u->Aktywna())
            brush = QColor(249, 249, 249);
        if (col == 6 && (!u->Wykonawca() || u->Wykonawca()->PESEL().isEmpty()))
            brush = QColor(255, 214, 74);
    };
}

// Defined here, where the list class held by umowy_ and rachunki_ is fully known, as their
// destruction requires.
TeUmowy::~TeUmowy() = default;

// The first showing loads options and data; later ones, such as after minimising, do no more than
// the base class.
void TeUmowy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazane_)
        return;
    // Set before the work below, since Refill returns at once while it is false.
    pokazane_ = true;
    RunHandler([this] {
        // Setting a check box from code may call its click handler. The flag makes KolumnyClick
        // ignore that, so options being read are not written back half loaded.
        czytamUstawienia_ = true;
        cbPPK->SetChecked(Ustawienia()->GetBool(103));
        cbKoszt->SetChecked(Ustawienia()->GetBool(104));
        czytamUstawienia_ = false;
        Refill();
        TWoxBelkaFiltrujaca* belka = GlowneOkno() ? GlowneOkno()->belka : nullptr;
        TePanelWykres::Przygotuj(pPodsumowanie, belka, 17, panel_, QStringLiteral("Umowy"));
        // The first Refill filled the grids while the chart panel did not exist yet; this one,
        // after Przygotuj, also hands the panel its bills.
        Refill();
    });
}

// Rebuilds the contract list from the database and everything that depends on it. A contract has
// to pass all the tests below; if the database is not available the list stays empty and the grid
// is cleared.
void TeUmowy::Refill()
{
    if (!pokazane_)
        return;
    TDateTime od = 0, doDnia = 0;
    // Either end of the period may stay 0, which means no limit on that side.
    OkresGlownegoOkna(od, doDnia);
    const QString filtr = GlownyFiltr ? GlownyFiltr->text().trimmed() : QString();
    auto nowa = std::make_unique<TwoxTempList>();
    const int zakladka = tc->currentIndex();
    if (TBazaX1* b = BazaUmow())
        for (int i = 0; i < b->Count(); ++i) {
            auto* u = dynamic_cast<TUmowa*>(b->GetItem(i));
            if (!u || u->GetUsuniety())
                continue;
            if ((zakladka == 1 && u->Typ() != UmowaoDzielo) || (zakladka == 2 && u->Typ() != UmowaZlecenie) ||
                (zakladka == 3 && u->Typ() != UmowaoPrace))
                continue;
            // The text may match the contract itself or its person, so typing a surname finds
            // contracts that do not contain it themselves. An empty filter lets everything
            // through.
            if (!filtr.isEmpty() && !u->PasujeDoFiltra(filtr) && !(u->Wykonawca() && MatchesDane(filtr, *u->Wykonawca())))
                continue;
            // Dates are compared by whole days, with both ends included. A contract dated 45000.75
            // with a period ending at 45000 gives 45000 > 45000, which is false, so it stays in
            // the list.
            const double dzien = std::floor(u->DataSporzadzenia());
            if ((od != 0 && dzien < std::floor(od)) || (doDnia != 0 && dzien > std::floor(doDnia)))
                continue;
            nowa->Add(u);
        }
    sg->BeginUpdate(QStringLiteral("Refill"));
    WypelnijTabeleKlasy(&TUmowa::StaticClass(), sg, nowa.get(), 0, false, umowyWiersz, this);
    sg->EndUpdate(QStringLiteral("Refill"));
    // The old list is released only now, when the grid already shows the new one; replacing it
    // earlier would leave the grid with a list that is gone.
    umowy_ = std::move(nowa);
    // The chart gets the bills paid in the period, whatever the tab or filter text, so its sums
    // need not agree with the contracts listed above. A hidden panel is not fed.
    if (panel_ && !panel_->isHidden()) {
        TwoxTempList wszystkie;
        for (TWynagrodzenie* w : RachunkiZaplaconeWOkresie(od, doDnia))
            wszystkie.Add(w);
        panel_->WczytajListe(wszystkie, true);
    }
    // The selection may have changed with the rows, so the bills and buttons are loaded again for
    // the contract now current.
    sgClick();
}

// Returns null for an empty selection only when wymagana is false. Callers that pass true use the
// result without a test, so they rely on MsgErrorAbort not coming back here.
TUmowa* TeUmowy::WybranaUmowa(bool wymagana) const
{
    auto* u = dynamic_cast<TUmowa*>(ObiektWiersza(sg, sg->Row()));
    // a command of the contract says what it needs rather than doing nothing
    if (!u && wymagana)
        MsgErrorAbort(QStringLiteral("Zaznacz umowę w tabeli."));
    return u;
}

// The cast may still give null, and callers test the result before using it.
TWynagrodzenie* TeUmowy::WybranyRachunek() const { return dynamic_cast<TWynagrodzenie*>(sgW->RequireObject(&TWynagrodzenie::StaticClass())); }

// Loads the bills of the current contract. Having none selected is normal here, for instance after
// a filter that matches nothing, so no message is shown and the lower grid is emptied.
void TeUmowy::sgClick()
{
    auto nowa = std::make_unique<TwoxTempList>();
    if (TUmowa* u = WybranaUmowa(false)) {
        // ListaRachunkow hands over a list that has to be deleted here; its items are passed to
        // the new list first, and that one stays alive in rachunki_ for the grid.
        std::unique_ptr<TwoxTempList> l(u->ListaRachunkow());
        for (int i = 0; i < l->Count(); ++i)
            nowa->Add(l->GetItem(i));
    }
    WypelnijTabeleKlasy(&TWynagrodzenie::StaticClass(), sgW, nowa.get(), 0, false, umowyWierszRachunku, this);
    rachunki_ = std::move(nowa);
    // Applied after each fill, so the columns always follow the check boxes. The numbers are
    // positions in umowyNaglowkiRachunkow.
    sgW->ShowColumns(cbPPK->Checked(), {17});
    sgW->ShowColumns(cbKoszt->Checked(), {18, 19, 20});
    StanPrzyciskow();
}

// Cloning and adding a bill need a contract, the three printing buttons need a bill. Runs after
// every change of selection, so it asks without raising messages.
void TeUmowy::StanPrzyciskow()
{
    const bool umowa = WybranaUmowa(false) != nullptr;
    const bool rachunek = dynamic_cast<TWynagrodzenie*>(sgW->CurrentObject()) != nullptr;
    bSklonuj->setEnabled(umowa);
    bWynagrodzenie->setEnabled(umowa);
    for (QWidget* b : {bDrukujRachunek, bDrukujRozliczenie, bZlecenieWyplaty})
        b->setEnabled(rachunek);
}

// The kind comes as an int and must be a value of TTypUmowy. The list is reloaded whether or not
// the new contract was kept.
void TeUmowy::NowaUmowa(int typ)
{
    TUmowa* u = TUmowa::CreateWariant(TTypUmowy(typ));
    DodajIPokaz(sg, BazaUmow(), u, false);
    Refill();
}

void TeUmowy::SklonujClick()
{
    // Gives the readable message when nothing is selected, before the stricter request to the grid
    // below.
    WybranaUmowa(true);
    auto* zrodlo = dynamic_cast<TUmowa*>(sg->RequireObject(&TUmowa::StaticClass()));
    if (!zrodlo)
        AbortMsg();
    // The copy takes the same path as a new contract, so it is opened for editing before the list
    // is reloaded.
    DodajIPokaz(sg, BazaUmow(), TUmowa::CreateKlon(*zrodlo), false);
    Refill();
}

// Adds a bill to the selected contract. Until the bill is handed to the database it belongs to the
// local unique_ptr, so giving up or an exception frees it.
void TeUmowy::DodajWynagrodzenie()
{
    TUmowa* u = WybranaUmowa(true);
    std::unique_ptr<TWynagrodzenie> w(TWynagrodzenie::CreateDoUmowy(u));
    // The bill is edited first, the contract held meanwhile (the bill's editor fills in what the
    // contract lacks); then the bill and the contract's new version are stored as one unit: a
    // file that refuses either keeps neither, and the bill can be added again.
    TZapisRazem razem(*w);
    // From here every way out has to unlock the contract: an exception in the editor, a cancelled
    // edit, a failed save and the normal end each do it themselves.
    u->Lock();
    bool zaakceptowany = false;
    try {
        zaakceptowany = w->Edytuj();
    } catch (...) {
        u->Unlock();
        throw;
    }
    if (!zaakceptowany) {
        u->Unlock();
        return;
    }
    // Kept because w gives up the bill once the database has taken it over, while the code below
    // still needs it.
    TWynagrodzenie* rachunek = w.get();
    {
        // The inner block limits the life of the transaction. An exception leaves it without
        // reaching Zatwierdz, so nothing is confirmed.
        TTransakcjaBaz zapis;
        try {
            if (BazaWynagrodzen()->DodajZapisany(rachunek))
                w.release();
            razem.Zapisz();
            // A contract whose gross was left out takes its first bill's: the list shows what the
            // contract pays, not 0,00.
            if (u->UmowaBrutto().isZero() && !rachunek->Brutto().isZero())
                u->SetUmowaBrutto(rachunek->Brutto());
        } catch (...) {
            u->Unlock();
            throw;
        }
        // Comes after the gross may have been set and before Zatwierdz, so the contract's change
        // falls within the same transaction as the bill.
        u->Unlock();
        // A refused commit stops here: the bill is not put into the grid, and the reload shows the
        // data as it stands.
        if (!zapis.Zatwierdz()) {
            Refill();
            return;
        }
    }
    sgW->AddObjectFirst(rachunek);
    sgW->SaveCurrentSummary(rachunek);
    Refill();
}

// Saves the column choice and applies it through Refill. Clicks caused by loading the options, or
// coming before the first showing, are ignored; otherwise they would overwrite the stored values.
void TeUmowy::KolumnyClick()
{
    if (czytamUstawienia_ || !pokazane_)
        return;
    // The same option numbers are read in showEvent, so both places have to change together.
    Ustawienia()->SetBool(103, cbPPK->Checked());
    Ustawienia()->SetBool(104, cbKoszt->Checked());
    Refill();
}

void TeUmowy::DrukujRozliczenieRachunku()
{
    TWynagrodzenie* w = WybranyRachunek();
    if (!w)
        return;
    // The settlement is a temporary object built from the bill for this one printout and freed
    // when the method returns.
    auto r = std::make_unique<TRozliczenieWynagrodzenia>(*w);
    r->Drukuj();
}
