/*
 * Fills one grid with equipment and ties buttons, menu and double click to the actions on it.
 * Refill is the single path that rebuilds the rows: showing the form, a click on a column option,
 * and adding, editing, deleting or ordering end in it. The text comes from the main window's
 * filter and the two check boxes decide which columns are shown and filled. Actions on a chosen
 * row get it through Wybrany, which aborts when there is none, so their later steps count on a
 * real object. Column numbers are plain indexes into the heading list, shared by the widths, the
 * visibility loops and the row filler.
 */
#include "modules/workshop/ui/TeSprzety.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "modules/workshop/ui/TeSprzet_Historia.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxRAL.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The colour column is a constructor argument, so lists with different column layouts can share
// the class.
class TSiatkaSprzetu : public TwoxGrid {
public:
    TSiatkaSprzetu(QWidget* parent, int kolumna) : TwoxGrid(parent), kolumna_(kolumna) {}

protected:
    void DrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state) override
    {
        // The base paints the background and text first; drawn before it, the bars would be
        // covered.
        TwoxGrid::DrawCell(painter, col, row, rect, state);
        // Heading rows hold no equipment, so they are left as the base drew them.
        if (col != kolumna_ || row < FixedRows())
            return;
        auto* s = dynamic_cast<TSprzet*>(GetObject(row));
        // Only the first word is looked up: "3020 czerwony" gives "3020". A blank colour, or a row
        // without equipment, gives an empty code and no swatch.
        const QString kod = s ? s->Kolor().trimmed().section(QLatin1Char(' '), 0, 0) : QString();
        if (kod.isEmpty())
            return;
        const TRAL r = ZnajdzRALWgNumeru(kod, false);
        // An empty NumerTekst means the code matched no RAL colour.
        if (r.NumerTekst.isEmpty())
            return;
        const QColor kolor = ToQColor(r.Kolor);
        // QRect::right() is the last pixel inside the cell, so starting at right - 11 with a width
        // of 12 ends exactly on the edge; the bottom bar does the same with 3 and 4.
        painter.fillRect(QRect(rect.right() - 11, rect.top(), 12, rect.height()), kolor);
        painter.fillRect(QRect(rect.left(), rect.bottom() - 3, rect.width(), 4), kolor);
    }

private:
    int kolumna_;
};

// Keys of the two check boxes in the settings. The constructor reads them and cbKolumnyClick
// writes them, so a changed number would lose the user's stored choice.
constexpr int opcjaSzczegoly = 100;
constexpr int opcjaGwarancja = 101;
} // namespace

// The class stays in the unnamed namespace; other lists get it from here as a plain TwoxGrid.
TwoxGrid* UtworzSiatkeSprzetu(QWidget* parent, int kolumnaKoloru) { return new TSiatkaSprzetu(parent, kolumnaKoloru); }

TeSprzety::TeSprzety(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Sprzęt"));
    resize(1200, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    // The click handler keeps its own copy of f, because the parameter is gone long before the
    // button is pressed.
    auto przycisk = [&](const QString& napis, const char* nazwa, std::function<void()> f) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        connect(b, &QPushButton::clicked, this, [f] { RunHandler(f); });
        pasek->addWidget(b);
    };
    przycisk(QStringLiteral("Nowy sprzęt"), "bNowy", [this] { bNowyClick(); });
    przycisk(QStringLiteral("Wystaw zlecenie"), "bZlecenie", [this] { bZlecenieClick(); });
    przycisk(QStringLiteral("Historia"), "bHistoria", [this] { bHistoriaClick(); });
    cbSzczegoly = new QCheckBox(QStringLiteral("szczegóły"), this);
    cbSzczegoly->setObjectName(QStringLiteral("cbSzczegoly"));
    cbGwarancja = new QCheckBox(QStringLiteral("gwarancja"), this);
    cbGwarancja->setObjectName(QStringLiteral("cbGwarancja"));
    // Without settings both boxes stay unchecked, and the form opens with the shorter set of
    // columns.
    if (Ustawienia()) {
        cbSzczegoly->setChecked(Ustawienia()->GetBool(opcjaSzczegoly));
        cbGwarancja->setChecked(Ustawienia()->GetBool(opcjaGwarancja));
    }
    pasek->addWidget(cbSzczegoly);
    pasek->addWidget(cbGwarancja);
    pasek->addStretch(1);
    przycisk(QStringLiteral("Wykaz"), "bWykaz", [this] { DrukujTabele(sg, QStringLiteral("Sprzęt"), 1); });
    uklad->addLayout(pasek);
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("numer ew."), QStringLiteral("nr seryjny"),
                               QStringLiteral("typ"), QStringLiteral("nazwa"), QStringLiteral("marka"), QStringLiteral("model"),
                               QStringLiteral("producent"), QStringLiteral("rok prod."), QStringLiteral("przebieg"),
                               QStringLiteral("właściciel"), QStringLiteral("lokalizacja"), QStringLiteral("gwarant"),
                               QStringLiteral("gwarancja"), QStringLiteral("serwisant"), QStringLiteral("kolor"),
                               QStringLiteral("zleceń"), QStringLiteral("ostatnie")};
    // 15 is the index of "kolor" in the list above; moving that column means changing this number
    // too.
    sg = UtworzSiatkeSprzetu(this, 15);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    // One width per heading, 18 of each. The loop runs to the number of headings, so a new column
    // without a width would read past the array.
    const int szer[] = {32, 80, 100, 80, 160, 90, 90, 100, 60, 70, 200, 100, 100, 90, 90, 90, 50, 80};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    // a year and a run, each in the equipment's own unit, are not added
    BezSumyWStopce(sg, {8, 9});
    uklad->addWidget(sg, 1);
    auto* pm = new QMenu(this);
    auto pozycja = [&](const QString& napis, const QString& skrot, std::function<void()> f) {
        QAction* a = pm->addAction(napis);
        if (!skrot.isEmpty())
            a->setShortcut(QKeySequence(skrot));
        connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
    };
    pozycja(QStringLiteral("Nowy"), QStringLiteral("Ctrl+N"), [this] { bNowyClick(); });
    pozycja(QStringLiteral("Nowe zlecenie dla wybranego sprzętu..."), QStringLiteral("Ins"), [this] { bZlecenieClick(); });
    pozycja(QStringLiteral("Historia napraw"), QStringLiteral("Ctrl+D"), [this] { bHistoriaClick(); });
    pm->addSeparator();
    // Wybrany is called only for its abort: with no equipment selected, neither the edit nor the
    // refill is reached.
    pozycja(QStringLiteral("&Edycja"), QStringLiteral("Alt+Return"), [this] { Wybrany(); EdytujWybrany(sg); Refill(); });
    pozycja(QStringLiteral("Usuń"), QStringLiteral("Ctrl+Del"), [this] { UsunZaznaczone(sg, true); Refill(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Wybrany(); EdytujWybrany(sg); Refill(); }); };
    // The clicked signal comes from the user's click and not from setChecked, so restoring the
    // stored state neither writes it back nor refills.
    connect(cbSzczegoly, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbKolumnyClick(); }); });
    connect(cbGwarancja, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbKolumnyClick(); }); });
}

void TeSprzety::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Has to be set before Refill, which returns at once while it is false. Later showings refill
    // as well, picking up changes made elsewhere.
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeSprzety::cbKolumnyClick()
{
    if (Ustawienia()) {
        Ustawienia()->SetBool(opcjaSzczegoly, cbSzczegoly->isChecked());
        Ustawienia()->SetBool(opcjaGwarancja, cbGwarancja->isChecked());
    }
    Refill();
}

void TeSprzety::Refill()
{
    // Before the first showing there is nothing to see, so the list is not loaded yet.
    if (!pokazany_)
        return;
    const bool szczegoly = cbSzczegoly->isChecked();
    const bool gwarancja = cbGwarancja->isChecked();
    // Numbers, producer and location belong to the details option; the guarantor and the guarantee
    // date below belong to the other one.
    for (int k : {1, 2, 7, 11})
        sg->SetColumnVisible(k, szczegoly);
    for (int k : {12, 13})
        sg->SetColumnVisible(k, gwarancja);
    TwoxTempList lista;
    // The main window's filter may not exist; the list is then asked for with an empty text.
    WypelnijListeSprzetu(&lista, GlownyFiltr ? GlownyFiltr->text() : QString());
    WypelnijTabeleKlasy(&TSprzet::StaticClass(), sg, &lista, 0, false,
                        [szczegoly, gwarancja](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* s = dynamic_cast<TSprzet*>(obj);
                            if (!s)
                                return;
                            // Cells of hidden columns are not filled, so switching an option on
                            // needs a whole Refill and not just a visible column.
                            if (szczegoly) {
                                g->PutText(row, 1, s->NumerEwidencyjny());
                                g->PutText(row, 2, s->NumerSeryjny());
                                g->PutText(row, 7, s->Producent());
                                g->PutText(row, 11, s->Lokalizacja());
                            }
                            g->PutText(row, 3, s->Typ());
                            g->PutText(row, 4, s->Nazwa());
                            g->PutText(row, 5, s->Marka());
                            g->PutText(row, 6, s->Model());
                            // the year and the run the equipment records
                            g->PutCurrency(row, 8, Currency::fromInt(s->RokProdukcji()), pfInteger);
                            g->PutCurrency(row, 9, Currency::fromInt(s->Przebieg()), pfInteger);
                            g->PutText(row, 10, s->OpisWlasciciela());
                            if (gwarancja) {
                                g->PutText(row, 12, s->Gwarant());
                                // The date is passed beside its formatted text; equipment without
                                // a guarantee date gets an empty text.
                                KomorkaDaty(g, row, 13, s->GwarancjaDo(), s->GwarancjaDo() ? DueDateHtml(14, false, s->GwarancjaDo()) : QString());
                            }
                            g->PutText(row, 14, s->Mechanik());
                            // Takes the same first word as the swatch. DrawCell reads the colour
                            // from the object and not from this text.
                            g->PutText(row, 15, s->Kolor().trimmed().section(QLatin1Char(' '), 0, 0));
                            g->PutCurrency(row, 16, Currency::fromInt(s->IleZlecen()), pfInteger);
                            g->PutDate(row, 17, s->DataOstatniegoZlecenia());
                        },
                        this);
}

TSprzet* TeSprzety::Wybrany() const
{
    // The cast gives null both for no current row and for an object of another class, so both end
    // in the same message.
    auto* s = dynamic_cast<TSprzet*>(sg->CurrentObject());
    if (!s)
        MsgErrorAbort(QStringLiteral("Zaznacz sprzęt w tabeli."));
    return s;
}

void TeSprzety::bNowyClick()
{
    DodajIPokaz(sg, BazaSprzetow(), new TSprzet(), false);
    Refill();
}

void TeSprzety::bZlecenieClick()
{
    TSprzet* s = Wybrany();
    DodajDoListy(BazaZlecenSerwisowych(), TSerwis::CreateDlaSprzetu(s), false);
    // The statistics are renewed after the order is added and before Refill, which reads the order
    // count and last order date for columns 16 and 17.
    s->OdswiezStatystyki();
    Refill();
}

void TeSprzety::bHistoriaClick() { HistoriaSprzetu(Wybrany()); }
