/*
 * Shows the labour lines of the orders in the main window's period, one mechanic at a time. Refill
 * loads the orders into zlecenia_, derives the names for the list on the left and restores the
 * earlier choice; lbClick then picks the current name's lines into linie_ and fills the grid. The
 * lines are found through the orders and not copied, so zlecenia_ has to be loaded before lbClick
 * runs. Showing the window starts this chain, and a change of selection repeats just its last
 * step.
 */
#include "modules/workshop/ui/Warsztat_Mechanicy.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "documents/woxDef_Towary.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "shell/woxAplikacja.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

// Collects names from both levels, because a line may name someone other than its order does. An
// order of "Jan" with lines of "JAN" and "Ewa" gives the empty text, "Ewa" and "Jan".
QStringList MechanicyZlecen(const TwoxObjectList& zlecenia)
{
    // The empty text stands for work with no mechanic. Seeding it means the result has at least
    // one entry, which Refill relies on when it falls back to row 0.
    QStringList wynik {QString()};
    auto dodaj = [&wynik](const QString& m) {
        // The spelling met first is the one kept and shown.
        if (!wynik.contains(m, Qt::CaseInsensitive))
            wynik << m;
    };
    for (int i = 0; i < zlecenia.Count(); ++i) {
        TWoxList* uslugi = nullptr;
        if (auto* z = dynamic_cast<TWarsztat*>(zlecenia.GetItem(i))) {
            dodaj(z->Mechanik());
            uslugi = z->GetUslugi();
        } else if (auto* s = dynamic_cast<TSerwis*>(zlecenia.GetItem(i))) {
            dodaj(s->Mechanik());
            uslugi = s->GetUslugi();
        }
        // An item of neither order kind leaves uslugi null, and the loop is then skipped.
        for (int j = 0; uslugi && j < uslugi->Count(); ++j)
            if (auto* t = dynamic_cast<TTowar*>(uslugi->GetItem(j)))
                dodaj(t->Mechanik());
    }
    // The comparison ignores case just as the duplicate check does, and the empty text sorts ahead
    // of every name.
    std::sort(wynik.begin(), wynik.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return wynik;
}

QList<TTowar*> LinieMechanika(const TwoxObjectList& zlecenia, const QString& mechanik)
{
    QList<TTowar*> wynik;
    for (int i = 0; i < zlecenia.Count(); ++i) {
        // a service order's lines are all its mechanic's
        if (auto* s = dynamic_cast<TSerwis*>(zlecenia.GetItem(i))) {
            TWoxList* uslugi = s->GetUslugi();
            // One test on the order decides for all its lines; a mechanic set on a single line
            // plays no part here.
            if (SameTextEx(s->Mechanik(), mechanik))
                for (int j = 0; uslugi && j < uslugi->Count(); ++j)
                    if (auto* t = dynamic_cast<TTowar*>(uslugi->GetItem(j)))
                        wynik << t;
            continue;
        }
        auto* z = dynamic_cast<TWarsztat*>(zlecenia.GetItem(i));
        if (!z)
            continue;
        TWoxList* uslugi = z->GetUslugi();
        for (int j = 0; j < uslugi->Count(); ++j) {
            auto* t = dynamic_cast<TTowar*>(uslugi->GetItem(j));
            if (!t)
                continue;
            const QString wlasny = t->Mechanik();
            // In an order of "Jan", a line with no mechanic goes to "Jan" and a line of "Ewa" goes
            // to "Ewa" alone, so no line is counted for two people. An empty `mechanik` finds the
            // lines where both the line and its order have none.
            if (wlasny.isEmpty() ? SameTextEx(z->Mechanik(), mechanik) : SameTextEx(wlasny, mechanik))
                wynik << t;
        }
    }
    return wynik;
}

TeMechanicy::TeMechanicy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Mechanicy"));
    resize(1000, 600);
    // Both lists must exist before the selection signal can reach lbClick, which empties and fills
    // them without a null check.
    zlecenia_ = new TwoxTempList();
    linie_ = new TwoxTempList();
    auto* uklad = new QHBoxLayout(this);
    auto* podzial = new QSplitter(this);
    lb = new QListWidget(podzial);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // the grid under its panel (print, list, more) on the right
    auto* prawa = new QWidget(podzial);
    auto* lp = new QVBoxLayout(prawa);
    lp->setContentsMargins(0, 0, 0, 0);
    sg = new TwoxGrid(prawa);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("zlecenie"), QStringLiteral("treść"),
                               QStringLiteral("wartość"), QStringLiteral("pojazd")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    // One width for each entry of `kolumny`, in the same order; the loop below runs over the
    // headers, so a new column needs a width here too.
    const int szer[] = {32, 80, 100, 260, 90, 220};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    panelGrida = new TWoxPanelGrida(prawa);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    panelGrida->SetLabelTypeSet({ltDrukuj, ltWykaz, ltWiecej});
    panelGrida->SetGrid(sg);
    panelGrida->Loaded();
    lp->addWidget(panelGrida, 0, Qt::AlignRight);
    lp->addWidget(sg, 1);
    podzial->setStretchFactor(0, 1);
    podzial->setStretchFactor(1, 4);
    uklad->addWidget(podzial);
    connect(lb, &QListWidget::itemSelectionChanged, this, [this] { RunHandler([this] { lbClick(); }); });
}

TeMechanicy::~TeMechanicy()
{
    // linie_ refers to lines that belong to the orders in zlecenia_, so it goes first.
    delete linie_;
    delete zlecenia_;
}

void TeMechanicy::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Reloading at each show picks up a period changed while the window was hidden.
    RunHandler([this] { Refill(); });
}

void TeMechanicy::Refill()
{
    // Without a main window or its filter bar both dates go to the loader as 0.
    TDateTime od = 0, do_ = 0;
    if (GlowneOkno() && GlowneOkno()->belka) {
        od = GlowneOkno()->belka->GetDataOd();
        do_ = GlowneOkno()->belka->GetDataDo();
    }
    // the service-orders program reports its equipment service orders
    if (BiezacyProgram() == ProgramSerwisowy)
        TSerwis::WczytajZleceniaWgFiltra(zlecenia_, 0, QString(), od, do_, QString(), QString());
    else
        TWarsztat::WczytajZleceniaWarsztatowe(zlecenia_, QString(), false, od, do_, nullptr, false, false);
    const QStringList mechanicy = MechanicyZlecen(*zlecenia_);
    // The name has to be read before clear(), which removes the current item.
    const QString wybrany = lb->currentItem() ? lb->currentItem()->text() : QString();
    {
        // Clearing and refilling would otherwise emit selection changes and run lbClick on a
        // half-built list. The block ends the silence before the explicit call below.
        const QSignalBlocker blokada(lb);
        lb->clear();
        lb->addItems(mechanicy);
        // A name missing from the new list gives -1, which is raised to 0, the row of the empty
        // text.
        const int i = std::max(0, int(mechanicy.indexOf(wybrany)));
        lb->setCurrentRow(i);
    }
    lbClick();
}

void TeMechanicy::lbClick()
{
    const QString mechanik = lb->currentItem() ? lb->currentItem()->text() : QString();
    linie_->Oproznij();
    // The item itself is tested because no current row and the row without a mechanic both read as
    // an empty text, and the first must leave the grid empty.
    if (lb->currentItem())
        for (TTowar* t : LinieMechanika(*zlecenia_, mechanik))
            linie_->Add(t);
    // The callback writes columns 1 to 5. What it can put there depends on the order that owns the
    // line: repair orders describe the vehicle by three values, service orders by two.
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, linie_, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, 3, t->Nazwa());
                            g->PutCurrency(row, 4, t->Wartosc(), pfKwotaBezWaluty);
                            if (auto* z = dynamic_cast<TWarsztat*>(t->Owner())) {
                                g->PutDate(row, 1, z->DataZlecenia());
                                g->PutText(row, 2, z->Numer());
                                g->PutText(row, 5, JoinScalarValues({z->NrRej(), z->Marka(), z->Model()}));
                            } else if (auto* s = dynamic_cast<TSerwis*>(t->Owner())) {
                                g->PutDate(row, 1, s->DataZlecenia());
                                g->PutText(row, 2, s->Numer());
                                g->PutText(row, 5, JoinScalarValues({s->Marka(), s->Model()}));
                            }
                        },
                        this);
}

void TeMechanicy::Drukuj()
{
    const QString okres = GlowneOkno() && GlowneOkno()->belka ? GlowneOkno()->belka->GetOkresTekst() : QString();
    // The heading has two lines, the mechanic and then the period; either is blank when there is
    // nothing to name.
    DrukujTabele(sg, (lb->currentItem() ? lb->currentItem()->text() : QString()) + QStringLiteral("\r\n") + okres, 1);
}
