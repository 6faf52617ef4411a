/*
 * Spreads the tax advance of each bill over month columns by its payment date and makes the
 * PIT-8AR text lines for the year. Przelicz gets the sums and the bills together in Miesiace, from
 * the bar's period and the small-contracts box, and fills the grid with those bills. DaneDoPIT8AR
 * works from the same Miesiace, so the grid and the lines rest on one count. Changing the bar or
 * the box, or editing a bill by double click, runs Przelicz again, but nothing is counted before
 * the first show.
 */
#include "staff/ui/TeUmowy_PIT8AR.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxRun.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "staff/woxUmowy.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QStringList pit8arNaglowki{QStringLiteral("lp"), QStringLiteral("rachunek"), QStringLiteral("PESEL"), QStringLiteral("imię i nazwisko"),
                                 QStringLiteral("data zapłaty"), QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                                 QStringLiteral("IV"), QStringLiteral("V"), QStringLiteral("VI"), QStringLiteral("VII"),
                                 QStringLiteral("VIII"), QStringLiteral("IX"), QStringLiteral("X"), QStringLiteral("XI"),
                                 QStringLiteral("XII"), QStringLiteral("Razem")};

void pit8arWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TWynagrodzenie*>(obj);
    if (!w)
        return;
    const TUmowa* u = w->GetUmowa();
    // A bill without a contract, or a contract without a contractor, still gets its row; the PESEL
    // and the name stay empty.
    const TDane* o = u ? u->Wykonawca() : nullptr;
    g->PutText(row, 1, w->Numer());
    g->PutText(row, 2, o ? o->PESEL() : QString());
    g->PutText(row, 3, o ? ImieNazwiskoDanych(*o) : QString());
    g->PutDate(row, 4, w->DataZaplaty());
    // A date of 0 means no payment day, so there is no month to choose and the month cells are
    // left alone, while the total in column 17 is written anyway. For a bill paid in March the
    // index is 4 + 3 = 7, the column "III".
    if (w->DataZaplaty() != 0)
        g->PutCurrency(row, 4 + MonthOfDate(w->DataZaplaty()), w->Podatek_Zaliczka(), pfZlGr);
    g->PutCurrency(row, 17, w->Podatek_Zaliczka(), pfZlGr);
}

// Gives an empty static record instead of null when the company is not set or is not a TDane,
// which lets DaneDoPIT8AR dereference the result without a test.
const TDane* pit8arFirma()
{
    static TDane pusta;
    const TDane* f = StoreServices().WlasnaFirma ? dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()) : nullptr;
    return f ? f : &pusta;
}

} // namespace

TeUmowy_PIT8AR::TeUmowy_PIT8AR(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeUmowy_PIT8AR"));
    setWindowTitle(QStringLiteral("PIT-8AR"));
    resize(1100, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    bGotowe = PrzyciskPaska(pasek, this, QStringLiteral("PIT-8AR"), b_Tabela, [this] {
        TWoxStrings& s = SharedStrings1();
        s.Clear();
        // The lines are added to a buffer shared with other windows, hence the Clear before the
        // loop.
        for (const QString& l : DaneDoPIT8AR())
            s.Add(l);
        PokazLinie(&s, QStringLiteral("PIT-8AR"), QString(), false);
    }, "bGotowe");
    PrzyciskPaska(pasek, this, QStringLiteral("Deklaracja on-line"), b_WWW, [] { OpenURL(QStringLiteral("https://www.podatki.gov.pl/e-deklaracje/")); }, "bDeklaracja");
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->Loaded();
    belka->SetTypOkresu(tzRok);
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Przelicz(); }); };
    pasek->addWidget(belka, 1);
    cbTYlkoMaleUmowy = new TwoxCheckBox(this);
    cbTYlkoMaleUmowy->setObjectName(QStringLiteral("cbTYlkoMaleUmowy"));
    cbTYlkoMaleUmowy->SetCaption(QStringLiteral("tylko małe umowy"));
    cbTYlkoMaleUmowy->SetAutoSize(true);
    cbTYlkoMaleUmowy->setMinimumSize(cbTYlkoMaleUmowy->size());
    // Ticked before OnClick is connected, so the starting state does not set off a count. The box
    // must stay ticked for the PIT-8AR button to be enabled.
    cbTYlkoMaleUmowy->SetChecked(true);
    cbTYlkoMaleUmowy->OnClick = [this](T_WoxCheckBox*) { RunHandler([this] { Przelicz(); }); };
    pasek->addWidget(cbTYlkoMaleUmowy);
    panelGrida = new TWoxPanelGrida(this);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    pasek->addWidget(panelGrida);
    uklad->addLayout(pasek);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(int(pit8arNaglowki.size()));
    sg->SetColumnHeaders(pit8arNaglowki);
    sg->Loaded();
    // An edit may change the payment date or the advance, and with them the month column and the
    // sums, so everything is counted again and not just the row redrawn.
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            Przelicz();
        });
    };
    uklad->addWidget(sg, 1);
    // the printed list's heading names the period of the window's own bar
    panelGrida->SetBelka(belka);
    // the bills' grid has no menu of its own to drop down under "Więcej"
    panelGrida->SetLabelTypeSet({ltDrukuj, ltPDF, ltWyslij, ltWykaz});
    panelGrida->SetGrid(sg);
    panelGrida->Loaded();
}

TeUmowy_PIT8AR::~TeUmowy_PIT8AR() = default;

void TeUmowy_PIT8AR::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    // Comes before the flag, so that an OnChange from the bar does not count the bills a second
    // time. Later shows skip this and keep the chosen period.
    belka->SetTypOkresu(tzRok);
    wypelnione_ = true;
    RunHandler([this] { Przelicz(); });
}

// Returns early until the first show, since the bar and the box may call it while the window is
// being built.
void TeUmowy_PIT8AR::Przelicz()
{
    if (!wypelnione_)
        return;
    Miesiace = PrzeliczPIT8AR(belka->GetDataOd(), belka->GetDataDo(), cbTYlkoMaleUmowy->Checked());
    auto nowa = std::make_unique<TwoxTempList>();
    for (TWynagrodzenie* w : Miesiace.Rachunki)
        nowa->Add(w);
    WypelnijTabeleKlasy(&TWynagrodzenie::StaticClass(), sg, nowa.get(), 0, false, pit8arWiersz, this);
    // Frees the previous list, and so waits until the grid has been filled from the new one.
    lista_ = std::move(nowa);
    // The declaration covers a whole year of small contracts, so any other choice can be viewed in
    // the grid but turns the button off.
    bGotowe->setEnabled(cbTYlkoMaleUmowy->Checked() && belka->TypOkresu() == tzRok);
}

// The period is checked before the lines are made from the Miesiace of the last Przelicz; no bills
// are read here.
QStringList TeUmowy_PIT8AR::DaneDoPIT8AR()
{
    SprawdzOkresDeklaracji(belka->GetDataOd(), belka->GetDataDo());
    return DanePIT8AR(*pit8arFirma(), Miesiace);
}
