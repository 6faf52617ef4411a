/*
 * Shows the cars in an upper grid and the rentals of the chosen one in a lower grid. Refiff loads
 * the cars by the main window's text filter, rebuilds the upper rows and ends in sgClick, which
 * fills the lower grid or hides it when no car is current. Adding, editing and renting end in
 * Refiff, so both grids follow each change. The row fillers address cells by number, so the
 * heading lists, the widths and the fillers must keep the same order.
 */
#include "modules/workshop/ui/TeWypozyczalnia.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "modules/workshop/ui/TeWypozyczenia.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxRAL.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

namespace {
// The fleet grid paints each car's RAL colour along the "kolor" cell's right and bottom edges.
class TSiatkaFloty : public TwoxGrid {
public:
    using TwoxGrid::TwoxGrid;
    // The column is found by its heading and not by number, so it may move but must not be
    // renamed. A row that holds no car yields an empty code and gets no bars.
    void DrawCellLines(QPainter& painter, int ACol, int ARow, const QRect& rect) override
    {
        // The base draws its lines first, so the bars lie over them.
        TwoxGrid::DrawCellLines(painter, ACol, ARow, rect);
        // value() gives an empty string for an index outside the headings, which simply does not
        // match.
        if (ColumnHeaders().value(ACol) != QLatin1String("kolor"))
            return;
        auto* s = dynamic_cast<TSamochod*>(GetObject(ARow));
        // Only the first word counts, so "9005 czarny" is looked up as "9005".
        const QString kod = s ? s->Kolor().trimmed().section(QLatin1Char(' '), 0, 0) : QString();
        // An empty code skips the lookup. This relies on a default TRAL having an empty
        // NumerTekst, the same sign as a number that was not found.
        const TRAL r = kod.isEmpty() ? TRAL() : ZnajdzRALWgNumeru(kod, false);
        if (r.NumerTekst.isEmpty())
            return;
        const QColor kolor = ToQColor(r.Kolor);
        // The bars take the last 12 pixels of the width and the last 4 of the height, and overlap
        // in the corner.
        painter.fillRect(QRect(rect.right() - 11, rect.top(), 12, rect.height()), kolor);
        painter.fillRect(QRect(rect.left(), rect.bottom() - 3, rect.width(), 4), kolor);
    }
};
} // namespace

TeWypozyczalnia::TeWypozyczalnia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wypożyczalnia"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    // The captions are narrow literals with Polish letters, hence fromUtf8; the object names are
    // plain ASCII. Each button carries a pointer to the method it runs.
    for (const auto& [napis, nazwa, f] :
         {std::tuple<const char*, const char*, void (TeWypozyczalnia::*)()> {"Nowy samochód", "bNowa", &TeWypozyczalnia::bNowaClick},
          {"Wypożycz teraz", "bWypozyczTeraz", &TeWypozyczalnia::bWypozyczTerazClick}}) {
        auto* b = new QPushButton(QString::fromUtf8(napis), this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setFlat(true);
        // f is copied into the handler, because the temporary list it comes from is gone after the
        // loop.
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
        pasek->addWidget(b);
    }
    pasek->addStretch(1);
    uklad->addLayout(pasek);

    auto* podzial = new QSplitter(Qt::Vertical, this);
    // Created before sgDolny, which puts it on top in the splitter; the stretch factors below, 3
    // to 2, go by that order.
    sg = new TSiatkaFloty(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("nr rej."), QStringLiteral("grupa"), QStringLiteral("doba"),
                               QStringLiteral("km"), QStringLiteral("ile"), QStringLiteral("wypożyczony do"),
                               QStringLiteral("kolejne od"), QStringLiteral("dni"), QStringLiteral("pojazd"),
                               QStringLiteral("poj."), QStringLiteral("paliwo"), QStringLiteral("skrzynia"),
                               QStringLiteral("kolor"), QStringLiteral("badanie do "), QStringLiteral("przegląd do"),
                               QStringLiteral("ubezp. do"), QStringLiteral("rodzaj"), QStringLiteral("osób"),
                               QStringLiteral("wyposażenie")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    // 20 widths for 20 headings. The loop counts headings, so a column added above needs a width
    // here as well.
    const int szer[] = {32, 80, 60, 70, 60, 36, 110, 110, 36, 220, 70, 80, 90, 70, 80, 80, 80, 80, 40, 240};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    // rates, the next rental's days, engine sizes and seats describe one car each: no sums
    BezSumyWStopce(sg, {3, 4, 8, 10, 18});
    sgDolny = new TwoxGrid(podzial);
    sgDolny->setObjectName(QStringLiteral("sgDolny"));
    // The order has to fit the cells WierszWypozyczenia writes in sgClick. Two columns are both
    // called "OK", so a heading does not identify a column here.
    const QStringList dolne {QStringLiteral("lp"), QStringLiteral("numer"), QStringLiteral("zlecenie"), QStringLiteral("wydanie"),
                             QStringLiteral("OK"), QStringLiteral("klient"), QStringLiteral("zwrot"), QStringLiteral("OK"),
                             QStringLiteral("dni"), QStringLiteral("taryfa"), QStringLiteral("km"),
                             QStringLiteral("należności"), QStringLiteral("razem"), QStringLiteral("brutto"),
                             QStringLiteral("faktura")};
    sgDolny->SetColCount(dolne.size());
    sgDolny->SetColumnHeaders(dolne);
    const int szerD[] = {32, 90, 120, 110, 30, 180, 110, 30, 40, 80, 50, 80, 80, 80, 160};
    for (int i = 0; i < dolne.size(); ++i)
        sgDolny->SetColWidth(i, szerD[i]);
    sgDolny->Loaded();
    // Stays hidden until sgClick finds a current car.
    sgDolny->hide();
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);
    uklad->addWidget(podzial, 1);

    pm = new QMenu(this);
    // An entry with an empty shortcut text gets no key, as with the rental entry.
    auto pozycja = [this](const QString& napis, const QString& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [this, f] { RunHandler(f); });
    };
    pozycja(QStringLiteral("Nowy pojazd..."), QStringLiteral("Ctrl+N"), [this] { bNowaClick(); });
    pozycja(QStringLiteral("Wypożycz teraz"), QString(), [this] { bWypozyczTerazClick(); });
    pm->addSeparator();
    // The edit may change what the row shows or whether it still passes the filter, so the list is
    // loaded again; the double click does the same.
    pozycja(QStringLiteral("Zmień"), QStringLiteral("Alt+Return"), [this] {
        EdytujWybrany(sg);
        Refiff();
    });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj wykaz"), QStringLiteral("Ctrl+P"), [this] { DrukujTabele(sg, QStringLiteral("Wykaz samochodów"), 1); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sg);
            Refiff();
        });
    };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
}

void TeWypozyczalnia::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Runs on every showing and not just the first, so changes made in other windows appear on
    // return.
    RunHandler([this] { Refiff(); });
}

void TeWypozyczalnia::Refiff()
{
    TwoxTempList lista;
    // Without a main window filter the cars are asked for with an empty text.
    TSamochod::LoadSamochody(&lista, GlownyFiltr ? GlownyFiltr->text() : QString(), false);
    WypelnijTabeleKlasy(&TSamochod::StaticClass(), sg, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* s = dynamic_cast<TSamochod*>(obj);
                            if (!s)
                                return;
                            // A zero date means none and leaves the cell blank instead of showing
                            // the calendar's day zero.
                            auto data = [](TDateTime d) { return d ? DateTimeText(8, d) : QString(); };
                            g->PutText(row, 1, s->NumerRej());
                            g->PutText(row, 2, s->Grupa());
                            g->PutCurrency(row, 3, s->StawkaZaDobe(), pfKwotaBezWaluty);
                            g->PutCurrency(row, 4, s->StawkaZaKm(), pfKwotaBezWaluty);
                            KomorkaLiczby(g, row, 5, s->IleWypozyczen(), QString::number(s->IleWypozyczen()));
                            // The date itself is passed beside its text, so the cell receives both
                            // the value and its display form.
                            KomorkaDaty(g, row, 6, s->WypozyczonyDo(), data(s->WypozyczonyDo()));
                            KomorkaDaty(g, row, 7, s->KolejneOd(), data(s->KolejneOd()));
                            g->PutCurrency(row, 8, Currency::fromInt(s->KolejneDni()), pfInteger);
                            g->PutText(row, 9, JoinScalarValues({LogoMarkiPojazdu(s->Marka()), s->OpisSamochodu()}));
                            // 1598 reads "1598 ccm"; a capacity of 0 counts as not given and
                            // leaves the text empty.
                            KomorkaLiczby(g, row, 10, s->PojemnoscSilnika(), s->PojemnoscSilnika() ? QString::number(s->PojemnoscSilnika()) + QStringLiteral(" ccm") : QString());
                            g->PutText(row, 11, s->Paliwo());
                            g->PutText(row, 12, s->Skrzynia());
                            g->PutText(row, 13, s->Kolor().section(QLatin1Char(' '), 0, 0));
                            g->PutDate(row, 14, s->BadanieTechdo());
                            g->PutDate(row, 15, s->PrzegladDo());
                            g->PutDate(row, 16, s->UbezpieczenieDo());
                            g->PutText(row, 17, s->Rodzaj());
                            g->PutCurrency(row, 18, Currency::fromInt(s->IleOsob()), pfInteger);
                            // The equipment is kept one item per line and shown in a single row:
                            // "ABS\r\n\r\nGPS" becomes "ABS, GPS". Either line ending is accepted
                            // and empty lines are dropped.
                            g->PutText(row, 19, s->Wyposazenie().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts).join(QStringLiteral(", ")));
                        },
                        this);
    // Rebuilding the rows can change which car is current or leave none, so the rentals below are
    // brought in line at once.
    sgClick();
}

void TeWypozyczalnia::sgClick()
{
    // Null for an empty grid as well as for an object that is not a car; the lower grid is then
    // hidden, so no other car's rentals stay in view.
    auto* s = dynamic_cast<TSamochod*>(sg->CurrentObject());
    sgDolny->setVisible(s != nullptr);
    if (!s)
        return;
    // The list belongs to the caller. The pointer frees it at the end of the method, also when
    // filling the grid throws.
    std::unique_ptr<TwoxTempList> lista(s->ListaWypozyczen());
    WypelnijTabeleKlasy(&TWypozyczenie::StaticClass(), sgDolny, lista.get(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            if (auto* w = dynamic_cast<TWypozyczenie*>(obj))
                                WierszWypozyczenia(g, row, *w, 1, false);
                        },
                        this);
}

// The refill comes after the new car has been offered for editing, so the grid shows the values as
// they stand afterwards.
void TeWypozyczalnia::bNowaClick()
{
    DodajIPokaz(sg, BazaSamochodow(), new TSamochod(), false);
    Refiff();
}

// RequireObject is asked for the TSamochod class, and the static_cast depends on that check.
void TeWypozyczalnia::bWypozyczTerazClick()
{
    // no row chosen: the action cancels without a word, as every list does
    auto* s = static_cast<TSamochod*>(sg->RequireObject(&TSamochod::StaticClass()));
    // Tested before a rental is created, so a car that is out gets no second one. The message
    // names the car and the rental that holds it, and the abort must not return, or the lines
    // below would run.
    if (TWypozyczenie* w = s->AktualneWypozyczenie())
        MsgErrorAbortJoin({QStringLiteral("Ten samochód jest aktualnie wypożyczony!"), QStringLiteral("\r\n"), s->NumerRej(),
                           s->Marka(), s->Model(), QStringLiteral("\r\n"), w->GetZnacznikText()});
    // The refill afterwards renews the rental columns above and, through sgClick, the list below.
    DodajDoListy(BazaWypozyczen(), TWypozyczenie::CreateDlaSamochodu(s), false);
    Refiff();
}
