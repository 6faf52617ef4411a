/*
 * Keeps a list of rentals in one grid and runs the commands on the selected row. The constructor
 * only builds the buttons, the grid and the menu; the first show raises pokazany_, and from then
 * on Refill rebuilds the rows from the rental base, using the period and the filter text of the
 * main window. Commands on an existing rental get it through wybrane(), which aborts when no row
 * is selected, and commands that can change data end with Refill.
 */
#include "modules/workshop/ui/TeWypozyczenia.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxKwoty.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxWplaty.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Each Put call advances k, so the order of the calls is the order of the columns and has to match
// the grid's headers. With k = 1 and zGrupa true the 16 cells fill columns 1 to 16; with zGrupa
// false the group and car cells drop out and the rest move two columns left, ending at 14.
void WierszWypozyczenia(T_WoxGrid* g, TwoxFakeRow* row, TWypozyczenie& w, int k, bool zGrupa)
{
    g->PutText(row, k++, w.Numer());
    if (zGrupa) {
        g->PutText(row, k++, w.Grupa());
        g->PutText(row, k++, w.OpisSamochodu());
    }
    g->PutText(row, k++, w.OpisZlecenia());
    KomorkaDaty(g, row, k++, w.Wydanie(), DateTimeText(8, w.Wydanie()));
    g->PutBool(row, k++, w.Wydano(), pfCheck);
    g->PutText(row, k++, SafeDaneText(w.Dane(), 1));
    KomorkaDaty(g, row, k++, w.Zwrot(), DateTimeText(8, w.Zwrot()));
    g->PutBool(row, k++, w.Zwrocono(), pfCheck);
    g->PutCurrency(row, k++, Currency::fromInt(w.GetDoby()), pfInteger);
    g->PutText(row, k++, w.Taryfa());
    g->PutCurrency(row, k++, Currency::fromInt(w.GetKilometry()), pfInteger);
    g->PutCurrency(row, k++, w.SumaNaleznosci(), pfKwotaBezWaluty);
    g->PutCurrency(row, k++, w.GetWartoscNetto(), pfKwotaBezWaluty);
    g->PutCurrency(row, k++, w.GetWartoscBrutto(), pfKwotaBezWaluty);
    g->PutText(row, k++, w.OpisFaktury());
}

TeWypozyczenia::TeWypozyczenia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wypożyczenia"));
    resize(1200, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    // The member pointer f is captured by copy, because the slots run long after this loop has
    // ended. The first entry spells out the tuple type so that the list's type can be deduced.
    for (const auto& [napis, nazwa, f] :
         {std::tuple<const char*, const char*, void (TeWypozyczenia::*)()> {"Nowe wypożyczenie", "bNowa", &TeWypozyczenia::bNowaClick},
          {"Sklonuj", "bSklonuj", &TeWypozyczenia::bSklonujClick}}) {
        auto* b = new QPushButton(QString::fromUtf8(napis), this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
        pasek->addWidget(b);
    }
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("gr"), QStringLiteral("samochód"),
                               QStringLiteral("zlecenie"), QStringLiteral("wydanie"), QStringLiteral("OK"),
                               QStringLiteral("klient"), QStringLiteral("zwrot"), QStringLiteral("OK"), QStringLiteral("dni"),
                               QStringLiteral("taryfa"), QStringLiteral("km"), QStringLiteral("należności"),
                               QStringLiteral("razem"), QStringLiteral("brutto"), QStringLiteral("faktura")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    // One width per header, 17 of each: the loop runs to kolumny.size(), so a column added above
    // needs its width here or the loop reads past the array.
    const int szer[] = {32, 90, 40, 200, 120, 110, 30, 180, 110, 30, 40, 80, 50, 80, 80, 80, 160};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    uklad->addWidget(sg, 1);

    pm = new QMenu(this);
    // Returns the action so that the caller can keep it; the three "Pokaż" items are stored and
    // hidden when they do not apply.
    auto pozycja = [this](const QString& napis, const QString& skrot, void (TeWypozyczenia::*f)()) {
        QAction* a = pm->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
        return a;
    };
    pozycja(QStringLiteral("Nowe wypożyczenie"), QStringLiteral("Ctrl+N"), &TeWypozyczenia::bNowaClick);
    QAction* zmien = pm->addAction(QStringLiteral("Zmień"));
    zmien->setShortcut(QKeySequence(QStringLiteral("Alt+Return")));
    connect(zmien, &QAction::triggered, this, [this] {
        RunHandler([this] {
            // Called only for its abort when no row is selected; the edit itself takes the row
            // from the grid.
            wybrane();
            EdytujWybrany(sg);
            Refill();
        });
    });
    pm->addSeparator();
    miSamochod = pozycja(QStringLiteral("Pokaż samochód"), QString(), &TeWypozyczenia::PokazSamochod);
    miZlecenie = pozycja(QStringLiteral("Pokaż zlecenie"), QString(), &TeWypozyczenia::PokazZlecenie);
    miFaktura = pozycja(QStringLiteral("Pokaż fakturę"), QString(), &TeWypozyczenia::PokazFakture);
    pm->addSeparator();
    QAction* druk = pm->addAction(QStringLiteral("Drukuj wykaz"));
    druk->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    connect(druk, &QAction::triggered, this, [this] { RunHandler([this] { DrukujTabele(sg, QStringLiteral("Wykaz wypożyczeń"), 1); }); });
    // Decided anew at each opening, from the row selected at that moment. Without a rental w is
    // null and all three items are hidden.
    connect(pm, &QMenu::aboutToShow, this, [this] {
        auto* w = dynamic_cast<TWypozyczenie*>(sg->CurrentObject());
        miZlecenie->setVisible(w && w->GetZlecenie());
        miSamochod->setVisible(w && w->Samochod());
        miFaktura->setVisible(w && w->GetFaktura());
    });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            wybrane();
            EdytujWybrany(sg);
            Refill();
        });
    };
}

void TeWypozyczenia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Has to be set before Refill, which returns at once while it is false.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

// Does nothing before the first show, so callers may ask for a refresh at any time without loading
// a list that nobody sees yet.
void TeWypozyczenia::Refill()
{
    if (!pokazany_)
        return;
    // Zero in both means no period: without a main window the date test below is skipped and the
    // rentals are limited by the filter text alone.
    TDateTime od = 0, do_ = 0;
    if (GlowneOkno() && GlowneOkno()->belka) {
        od = GlowneOkno()->belka->GetDataOd();
        do_ = GlowneOkno()->belka->GetDataDo();
    }
    const QString filtr = GlownyFiltr ? GlownyFiltr->text() : QString();
    TwoxTempList lista;
    TBazaX1* baza = BazaWypozyczen();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* w = dynamic_cast<TWypozyczenie*>(baza->GetItem(i));
        // The period is tested on the issue date only. A rental issued on 30 January and returned
        // on 2 February counts as January.
        if (!w || ((od || do_) && !DateInRange(false, w->Wydanie(), od, do_)))
            continue;
        // One match is enough: the text may be found in the rental itself or in the renter's data.
        if (!filtr.isEmpty() && !w->PasujeDoFiltra(filtr) && !MatchesDane(filtr, *w->Dane()))
            continue;
        lista.Add(w);
    }
    // Newest issue first: for 45001 against 45000 the result is -1, which puts the later one
    // ahead. The static casts rest on the dynamic_cast in the loop above, which let only rentals
    // into the list.
    lista.Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        const TDateTime da = static_cast<TWypozyczenie*>(a)->Wydanie(), db = static_cast<TWypozyczenie*>(b)->Wydanie();
        return da > db ? -1 : da < db ? 1 : 0;
    });
    WypelnijTabeleKlasy(&TWypozyczenie::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            if (auto* w = dynamic_cast<TWypozyczenie*>(obj))
                                WierszWypozyczenia(g, row, *w, 1, true);
                        },
                        this);
}

// Asks with a message of its own first, because RequireObject alone would not tell the user what
// to select.
TWypozyczenie* TeWypozyczenia::wybrane()
{
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz wypożyczenie."));
    return dynamic_cast<TWypozyczenie*>(sg->RequireObject(&TWypozyczenie::StaticClass()));
}

void TeWypozyczenia::bNowaClick()
{
    TSamochod* s = TSamochod::WybierzSamochod();
    // A cancelled choice of car ends here, before a rental is created.
    if (!s)
        return;
    DodajIPokaz(sg, BazaWypozyczen(), TWypozyczenie::CreateDlaSamochodu(s), false);
    // After the refill the new rental is listed only if it fits the main window's period and
    // filter.
    Refill();
}

void TeWypozyczenia::bSklonujClick()
{
    TWypozyczenie* w = wybrane();
    DodajIPokaz(sg, BazaWypozyczen(), TWypozyczenie::CreateKopia(w), false);
    Refill();
}

void TeWypozyczenia::PokazSamochod()
{
    TSamochod* s = wybrane()->Samochod();
    // The menu hides this item for a rental without a car, but the method is public and checks
    // again. The call below relies on the abort not returning.
    if (!s)
        MsgErrorAbortJoin({QStringLiteral("Tutaj nie ma powiązanego samochodu!")});
    s->PokazObiekt();
}

void TeWypozyczenia::PokazZlecenie()
{
    TWarsztat* z = wybrane()->GetZlecenie();
    if (!z)
        MsgErrorAbortJoin({QStringLiteral("Tutaj nie ma powiązanego zlecenia warsztatowego.")});
    z->PokazObiekt();
}

void TeWypozyczenia::PokazFakture()
{
    TFaktura* f = wybrane()->GetFaktura();
    if (!f)
        MsgErrorAbortJoin({QStringLiteral("Tutaj nie ma powiązanej faktury.")});
    f->PokazObiekt();
}
