/*
 * Edits one bill together with the contract settings that drive its computation, and shows the
 * result as amounts and as pages. Ustaw stores the bill and its contract, then FormShow fills the
 * property grids uu and ww and either computes the bill or shows its stored amounts in oblicz. The
 * grids work on the caller's objects, which the window does not own. The settlement page is built
 * from the bill when its tab is opened, and wypelnione_ holds it back until the filling is
 * complete.
 */
#include "staff/ui/TeWynagrodzenie.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "documents/ui/woxWizualizacjaDokumentu.h"
#include "staff/woxObliczenieWynagrodzenia.h"
#include "staff/woxUmowy.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

TeWynagrodzenie::TeWynagrodzenie(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeWynagrodzenie"));
    setWindowTitle(QStringLiteral("Wynagrodzenie"));
    resize(1100, 680);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);

    tsWynagrodzenie = new QWidget(pc);
    tsWynagrodzenie->setObjectName(QStringLiteral("tsWynagrodzenie"));
    auto* wyn = new QVBoxLayout(tsWynagrodzenie);
    auto* pasek = new QHBoxLayout;
    PrzyciskPaska(pasek, tsWynagrodzenie, QStringLiteral("Przelicz składniki"), b_Calc, [this] { bPrzeliczClick(true); }, "bPrzelicz");
    PrzyciskPaska(pasek, tsWynagrodzenie, QStringLiteral("Drukuj obliczenie"), b_Drukuj, [this] { bDrukujWykazClick(); }, "bDrukujWykaz");
    pasek->addStretch(1);
    auto* bOK = new QPushButton(QStringLiteral("Gotowe"), tsWynagrodzenie);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    // Typed values are taken from all three grids before the window closes. accept() comes last,
    // so an exception from ApplyEdits leaves the dialog unaccepted.
    connect(bOK, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            uu->ApplyEdits();
            ww->ApplyEdits();
            oblicz->ApplyEdits();
            accept();
        });
    });
    pasek->addWidget(bOK);
    wyn->addLayout(pasek);
    auto* siatki = new QHBoxLayout;
    // The pairs hold the addresses of the member pointers, so the loop creates each grid and
    // stores it in its field. The order here is the order from left to right.
    for (auto [g, nazwa] : {std::pair{&uu, "uu"}, std::pair{&ww, "ww"}, std::pair{&oblicz, "oblicz"}}) {
        *g = new TwoxPropGrid(tsWynagrodzenie);
        (*g)->setObjectName(QString::fromLatin1(nazwa));
        siatki->addWidget(*g, 1);
    }
    wyn->addLayout(siatki, 1);
    pc->addTab(tsWynagrodzenie, QStringLiteral("Wynagrodzenie"));

    tsRachunek = new QWidget(pc);
    tsRachunek->setObjectName(QStringLiteral("tsRachunek"));
    auto* r = new QVBoxLayout(tsRachunek);
    r->setContentsMargins(0, 0, 0, 0);
    edgeRachunek = new TwoxEdge(tsRachunek);
    edgeRachunek->setObjectName(QStringLiteral("edgeRachunek"));
    r->addWidget(edgeRachunek);
    pc->addTab(tsRachunek, QStringLiteral("Rachunek"));
    // the bill's visualisation, once the window is filled; its file is the window's temporary one
    PodlaczStroneWizualizacji(
        *this, *pc, *tsRachunek, *edgeRachunek, [this]() -> TWoxCommonObject* { return rachunek_; },
        [this] { return wypelnione_; });

    tsRozliczenie2 = new QWidget(pc);
    tsRozliczenie2->setObjectName(QStringLiteral("tsRozliczenie2"));
    auto* rz = new QVBoxLayout(tsRozliczenie2);
    rz->setContentsMargins(0, 0, 0, 0);
    edgeRozliczenie = new TwoxEdge(tsRozliczenie2);
    edgeRozliczenie->setObjectName(QStringLiteral("edgeRozliczenie"));
    rz->addWidget(edgeRozliczenie);
    pc->addTab(tsRozliczenie2, QStringLiteral("Rozliczenie"));
    edgeRozliczenie->OnActive = [this](TwoxEdge* aktywna) {
        // a read-only page of the settlement: its text kept, no scripts, none of the browser's extras
        aktywna->AutoExtractHtml = true;
        aktywna->SetScriptEnabled(false);
        aktywna->Settings.StatusBar = false;
        aktywna->Settings.DevTools = false;
        aktywna->Settings.DefaultContextMenus = false;
        aktywna->Settings.BuiltInErrorPage = false;
        // Comes after the settings above, so that they are applied before the first page is
        // loaded.
        aktywna->ApplyEngineSettings();
        RunHandler([this] { PokazRozliczenie(); });
    };
    // On the first visit the browser is not active yet: SetActive starts it, and OnActive then
    // shows the page. On later visits the page is built again at once, so amounts recalculated in
    // the meantime appear.
    connect(pc, &QTabWidget::currentChanged, this, [this](int) {
        if (pc->currentWidget() != tsRozliczenie2 || !wypelnione_)
            return;
        RunHandler([this] {
            if (edgeRozliczenie->Active())
                PokazRozliczenie();
            else
                edgeRozliczenie->SetActive(true);
        });
    });
}

// The grids are child widgets and are destroyed only after this body, by the base class. Their
// items refer to the bill and the contract, so they are dropped here, while the window is still
// whole.
TeWynagrodzenie::~TeWynagrodzenie()
{
    uu->ClearItems();
    ww->ClearItems();
    oblicz->ClearItems();
}

// The bill must not be null, since it is read at once, and it must outlive the window. Its
// contract may be null; the other methods check for that.
void TeWynagrodzenie::Ustaw(TWynagrodzenie* rachunek)
{
    rachunek_ = rachunek;
    umowa_ = rachunek->GetUmowa();
    FormShow();
}

void TeWynagrodzenie::FormShow()
{
    // Lowered while the grids are refilled, so that neither browser page is drawn from a
    // half-filled window.
    wypelnione_ = false;
    pc->setCurrentIndex(0);
    TWynagrodzenie* w = rachunek_;
    TUmowa* u = umowa_;
    // A contract with no accident rate receives a default one. It is written into the contract
    // itself, before the rate is shown in uu and before a new bill is computed from it.
    if (u && u->WypadkoweProc().isZero())
        u->SetWypadkoweProc(Currency::fromUnits(16700));
    TwoxPropGrid* g = uu;
    g->ClearItems();
    if (u) {
        // The kind of contract decides which cost rows appear: commuting for employment, the 50%
        // and flat-rate costs for the others.
        const bool praca = u->oPrace();
        // Properties are bound by name as text, so the compiler will not notice a renamed
        // property; the strings here must be changed with it.
        g->AddProp(QStringLiteral("Numer umowy"), u, QStringLiteral("Numer"), pkString, true);
        g->AddProp(QStringLiteral("Zapłata przelewem"), u, QStringLiteral("Przelewem"), pkBoolean, true);
        g->AddProp(QStringLiteral("Składki ZUS"), u, QStringLiteral("LiczZus"), pkBoolean, false);
        g->AddProp(QStringLiteral("Ubezpieczenie chorobowe"), u, QStringLiteral("LiczChorobowe"), pkBoolean, false);
        g->AddProp(QStringLiteral("Ubezpieczenie wypadkowe"), u, QStringLiteral("LiczWypadkowe"), pkBoolean, false);
        g->AddProp(QStringLiteral("- składka wypadkowe %"), u, QStringLiteral("WypadkoweProc"), pkCurrency, false);
        g->AddProp(QStringLiteral("Składka na Fundusz Pracy"), u, QStringLiteral("LiczFP"), pkBoolean, false);
        g->AddProp(QStringLiteral("Składka na FGŚP"), u, QStringLiteral("LiczFGSP"), pkBoolean, false);
        g->AddProp(QStringLiteral("Składka zdrowotna"), u, QStringLiteral("LiczZdrowotne"), pkBoolean, false);
        g->AddProp(QStringLiteral("PPK"), u, QStringLiteral("PPK"), pkBoolean, false);
        g->AddProp(QStringLiteral("- ekstra % PPK pracownik"), u, QStringLiteral("PPK_ekstraPracownikProc"), pkCurrency, false);
        g->AddProp(QStringLiteral("- ekstra % PPK pracodawca"), u, QStringLiteral("PPK_ekstraPracodawcaProc"), pkCurrency, false);
        g->AddProp(QStringLiteral("Koszty uzyskania przychodu"), u, QStringLiteral("LiczKosztyUzyskania"), pkBoolean, false);
        if (praca) {
            g->AddProp(QStringLiteral("Umowa o pracę"), u, QStringLiteral("oPrace"), pkBoolean, true);
            g->AddProp(QStringLiteral("- - z dojazdami"), u, QStringLiteral("KosztyDojazdy"), pkBoolean, false);
        } else {
            g->AddProp(QStringLiteral("- 50% prawa autorskie"), u, QStringLiteral("Koszty50proc"), pkBoolean, false);
            g->AddProp(QStringLiteral("- koszty ryczałowe"), u, QStringLiteral("KosztyRyczaltowo"), pkBoolean, false);
        }
    }
    // This setting belongs to the bill and not to the contract, although it stands among the
    // contract's rows. That is why it is added even when there is no contract.
    g->AddProp(QStringLiteral("Licz jak mała umowa"), w, QStringLiteral("MalaUmowa"), pkBoolean, false);
    if (u) {
        g->AddProp(QStringLiteral("Kwota zmniejsz. podatek"), u, QStringLiteral("LiczKwoteWolna"), pkBoolean, false);
        g->AddProp(QStringLiteral("Ulga dla pracownikow"), u, QStringLiteral("LiczUlgeDlaPracownikow"), pkBoolean, false);
        g->AddProp(QStringLiteral("Zaliczka PIT"), u, QStringLiteral("ZaliczkaNaPodatek"), pkBoolean, false);
        g->AddProp(QStringLiteral("- ryczałtowa 20%"), u, QStringLiteral("PodatekRyczalt20proc"), pkBoolean, false);
    }
    g->Rebuild();

    g = ww;
    g->ClearItems();
    g->AddProp(QStringLiteral("Numer rachunku"), w, QStringLiteral("Numer"), pkString, false);
    g->AddProp(QStringLiteral("Data rachunku"), w, QStringLiteral("DataRachunku"), pkData, false);
    g->AddProp(QStringLiteral("Wypłata brutto"), w, QStringLiteral("Brutto"), pkZlGr, false);
    g->AddProp(QStringLiteral("Termin zapłaty"), w, QStringLiteral("TerminZaplaty"), pkDataTermin, false);
    g->AddProp(QStringLiteral("Data zapłaty"), w, QStringLiteral("DataZaplaty"), pkDataStosunek, false);
    g->AddProp(QStringLiteral("Jaki ład?"), w, QStringLiteral("NazwaLadu"), pkString, true);
    g->AddProp(QStringLiteral("Zapłata przelewem"), w, QStringLiteral("Przelewem"), pkBoolean, false);
    g->AddProp(QStringLiteral("Dopisek na rachunku"), w, QStringLiteral("RachunekTresc"), pkString, false);
    g->AddProp(QStringLiteral("Inna kwota zaliczki"), w, QStringLiteral("Podatek_InnaKwotaZaliczki"), pkZlGr, false);
    g->Rebuild();

    // A bill not yet among its contract's bills has to be computed, and without a question,
    // because the user has not asked for anything. For a stored bill only the display is filled;
    // computing it here would replace the amounts it was saved with.
    if (!w->JestWsrodRachunkowUmowy())
        bPrzeliczClick(false);
    else
        WypelnijObliczenie();
    // Set last: if the computation above throws, the flag stays down and the settlement page is
    // not drawn.
    wypelnione_ = true;
}

// Rebuilds the list of computed amounts from the bill without computing anything. The set of rows
// depends on the contract's PPK and kind and on NowyLad, and some captions contain values, so the
// whole list is made again after each computation.
void TeWynagrodzenie::WypelnijObliczenie()
{
    TWynagrodzenie* w = rachunek_;
    TUmowa* u = umowa_;
    // The captions name the two sides by their roles in the contract, with general words when
    // there is none. For example, R followed by ": Rentowe" labels the contractor's share and F
    // with the same ending the company's.
    const QString R = u ? u->RolaWykonawcy() : QStringLiteral("Wykonawca");
    const QString F = u ? u->RolaFirmy() : QStringLiteral("Firma");
    const bool ppk = u && u->PPK();
    const bool nowy = w->NowyLad();
    TwoxPropGrid* g = oblicz;
    g->ClearItems();
    // Adds one amount of the bill. It takes g by reference and the property name as plain text,
    // which keeps the list below to one line an amount.
    auto kw = [&](const QString& podpis, const char* prop) { g->AddProp(podpis, w, QString::fromLatin1(prop), pkZlGr, true); };
    kw(QStringLiteral("Wynagrodzenie brutto"), "Brutto");
    kw(R + QStringLiteral(": Emerytalne"), "Pracownik_Emerytalne");
    kw(R + QStringLiteral(": Rentowe"), "Pracownik_Rentowe");
    kw(R + QStringLiteral(": Chorobowe"), "Pracownik_Chorobowe");
    kw(R + QStringLiteral(": razem ZUS"), "Pracownik_RazemZUS");
    if (ppk)
        kw(R + QStringLiteral(": PPK"), "Pracownik_PPK");
    kw(QStringLiteral("Podstawa składki zdrowotnej"), "Zdrowotne_Podstawa");
    // The comparison with the 2021 rules has a meaning only for a bill under NowyLad; the switch
    // further down appears on the same condition.
    if (nowy)
        kw(QStringLiteral("Podatek wg zasad 2021"), "PodatekWg2021");
    kw(QStringLiteral("Składka zdrowotna"), "Zdrowotne");
    kw(QStringLiteral("Koszty uzyskania"), "KosztyUzyskania");
    kw(QStringLiteral("Dochód"), "Dochod");
    if (u && u->oPrace())
        kw(QStringLiteral("Ulga dla pracowników"), "UlgaDlaPracownikow");
    kw(QStringLiteral("Podstawa opodatkowania"), "PodstawaOpodatkowania");
    // The rate is read now and becomes part of the caption, so it changes only when the list is
    // rebuilt.
    kw(QStringLiteral("Podatek ") + PercentText(0, false, false, w->StawkaPodatku(), Currency::fromInt(1)), "Podatek");
    kw(QStringLiteral("Kwota zmniejsz. podatek"), "KwotaWolna");
    kw(QStringLiteral("Zdrowotne odliczone od podatku"), "Podatek_OdliczenieZdrowotne");
    // A switch among the amounts, so it is not added through kw. Its edit is taken over when
    // "Gotowe" applies this grid.
    if (nowy)
        g->AddProp(QStringLiteral("Zmniejsz zaliczkę do 2021"), w, QStringLiteral("ZmniejszZaliczkeDoKwoty2021"), pkBoolean, false);
    kw(QStringLiteral("Zaliczka do zapłaty"), "Podatek_Zaliczka");
    kw(QStringLiteral("Do wypłaty netto ") + WrapInParentheses(w->NazwaLadu()), "Netto");
    kw(F + QStringLiteral(": Emerytalne"), "Firma_Emerytalne");
    kw(F + QStringLiteral(": Rentowe"), "Firma_Rentowe");
    kw(F + QStringLiteral(": Wypadkowe"), "Firma_Wypadkowe");
    kw(F + QStringLiteral(": FP"), "Firma_FP");
    kw(F + QStringLiteral(": FGŚP"), "Firma_FGSP");
    kw(F + QStringLiteral(": razem ZUS"), "Firma_RazemZUS");
    if (ppk) {
        kw(F + QStringLiteral(": PPK"), "Firma_PPK");
        kw(QStringLiteral("Razem wpłata na PPK"), "PPK_Razem");
    }
    g->Rebuild();
}

// Edits are applied before the question, so the computation works on the values just typed.
// Answering no keeps those edits and leaves the computed amounts as they were.
void TeWynagrodzenie::bPrzeliczClick(bool zPytaniem)
{
    uu->ApplyEdits();
    ww->ApplyEdits();
    if (zPytaniem && !MsgAskJoin({QStringLiteral("Czy przeliczyć wynagrodzenie?"), QStringLiteral("\r\n"), QStringLiteral("Kwoty zostaną zresetowane.")}))
        return;
    // Works on the bill itself, so its previous amounts are replaced; the list is then rebuilt to
    // show the new ones.
    ObliczWynagrodzenie(*rachunek_);
    WypelnijObliczenie();
}

void TeWynagrodzenie::bDrukujWykazClick()
{
    // The title has two lines: the contract's mark, empty without a contract, and the name of the
    // bill.
    const QString tytul = JoinScalarValues({umowa_ ? umowa_->GetZnacznikText() : QString(), QStringLiteral("<br>"), rachunek_->GetNazwaObiektu()});
    DrukujTabele(oblicz, tytul, 0);
}

void TeWynagrodzenie::PokazRozliczenie()
{
    if (!wypelnione_)
        return;
    // The page can be loaded only into a running browser. When it is not running, the tab handler
    // starts it and OnActive calls this method again.
    if (!edgeRozliczenie->Active())
        return;
    auto r = std::make_unique<TRozliczenieWynagrodzenia>(*rachunek_);
    edgeRozliczenie->NavigateToString(r->HTMLTabeli(QStringLiteral("wynagrodzenie"), nullptr, false, 0));
}

// Runs the window as a modal dialog and returns true only when it was accepted. The edits go
// straight into the given bill and its contract, and a result of false does not undo those already
// applied.
bool TeWynagrodzenie::Pokaz(TWynagrodzenie& rachunek)
{
    TeWynagrodzenie okno(TwoxForm::MainForm);
    okno.Ustaw(&rachunek);
    return okno.exec() == QDialog::Accepted;
}
