/*
 * Shows tax advances for the twelve months, employment and other contracts side by side, and makes
 * the PIT-4R text lines from the same figures. Przelicz takes the period from the bar, stores the
 * result in Miesiace and draws the grid from it; DaneDoPIT4R reads Miesiace without counting
 * again. The first show opens the way for Przelicz, and each change of the bar repeats it.
 */
#include "staff/ui/TeUmowy_PIT4R.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxRun.h"
#include "core/woxStrings.h"
#include "core/woxUtils.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The result is never null: an empty static record replaces a company that is not set or is not a
// TDane, so DaneDoPIT4R can dereference it directly.
const TDane* pit4rFirma()
{
    static TDane pusta;
    const TDane* f = StoreServices().WlasnaFirma ? dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()) : nullptr;
    return f ? f : &pusta;
}
} // namespace

TeUmowy_PIT4R::TeUmowy_PIT4R(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeUmowy_PIT4R"));
    setWindowTitle(QStringLiteral("Informacja do deklaracji rocznej PIT-4R"));
    resize(820, 560);
    auto* uklad = new QVBoxLayout(this);
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->Loaded();
    belka->SetTypOkresu(tzRok);
    // Connected after the first SetTypOkresu, and Przelicz also returns early until wypelnione_ is
    // set, so building the window counts nothing.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Przelicz(); }); };
    uklad->addWidget(belka);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->Loaded();
    uklad->addWidget(sg, 1);
    auto* pasek = new QHBoxLayout;
    bPIT4 = PrzyciskPaska(pasek, this, QStringLiteral("PIT-4R"), b_Tabela, [this] {
        TWoxStrings& s = SharedStrings1();
        s.Clear();
        for (const QString& l : DaneDoPIT4R())
            s.Add(l);
        PokazLinie(&s, QStringLiteral("PIT-4R"), QString(), false);
    }, "bPIT4");
    PrzyciskPaska(pasek, this, QStringLiteral("Deklaracja on-line"), b_WWW, [] { OpenURL(QStringLiteral("https://www.podatki.gov.pl/e-deklaracje/")); }, "bDeklaracja");
    pasek->addStretch(1);
    uklad->addLayout(pasek);
}

void TeUmowy_PIT4R::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    // The flag goes up after this line, so an OnChange raised by it is ignored and the months are
    // counted once, below.
    belka->SetTypOkresu(tzRok);
    wypelnione_ = true;
    RunHandler([this] { Przelicz(); });
}

void TeUmowy_PIT4R::Przelicz()
{
    if (!wypelnione_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must precede the filling of the grid, as the row callback reads Miesiace and not its object
    // argument.
    Miesiace = PrzeliczPIT4R(belka->GetDataOd(), belka->GetDataDo());
    WypelnijTabeleTekstami(sg, 12,
                           {QStringLiteral("miesiąc"), QStringLiteral("ile"), QStringLiteral("umowy o pracę"), QStringLiteral("ile"),
                            QStringLiteral("inne umowy")},
                           false,
                           [this](T_WoxGrid* g, TWoxBaseObject*, int m, TwoxFakeRow* row) {
                               // Months are counted from 0 in the arrays and from 1 on screen: m =
                               // 3 is written as IV. Twelve rows are drawn whatever the length of
                               // the period. The numbers of persons are turned into Currency just
                               // to pass through PutCurrency, and pfInteger formats them.
                               g->PutText(row, 1, IntToRoman(m + 1));
                               g->PutCurrency(row, 2, Currency::fromInt(Miesiace.OsobyPraca[m]), pfInteger);
                               g->PutCurrency(row, 3, Miesiace.Praca[m], pfZlGr);
                               g->PutCurrency(row, 4, Currency::fromInt(Miesiace.OsobyInne[m]), pfInteger);
                               g->PutCurrency(row, 5, Miesiace.Inne[m], pfZlGr);
                           },
                           this);
    bPIT4->setEnabled(belka->TypOkresu() == tzRok);
    QApplication::restoreOverrideCursor();
}

// Uses the months of the last Przelicz together with the bar's present dates, so the two must
// belong to the same period; OnChange keeps them in step.
QStringList TeUmowy_PIT4R::DaneDoPIT4R()
{
    SprawdzOkresDeklaracji(belka->GetDataOd(), belka->GetDataDo());
    return DanePIT4R(*pit4rFirma(), Miesiace, belka->GetDataOd());
}
