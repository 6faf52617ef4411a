/*
 * Computes profit on the sales lines of a period and shows it as a table and, on request, a
 * two-series chart. The first show restores the saved tick boxes and runs Oblicz; after that a
 * click on a box of the top bar runs it again. Oblicz reads the boxes into one settings object,
 * fetches the lines with their documents, groups them into row objects, and fills the grid and
 * then the chart. The row objects belong to the window and are freed through zwolnijWiersze before
 * new ones replace them.
 */
#include "tax/ui/TeZyskiStraty.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "printing/ui/SChart.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "tax/woxZyskiStraty.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxRAL.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// First of six consecutive option numbers, 111 to 116. The pola arrays in showEvent and
// zapiszUstawienia must keep the same order, since the number is this base plus the index:
// cbTylkoGUID at index 5 is option 116. Reordering one array alone would load one box's state into
// another.
constexpr int zyskPierwszaOpcja = 111;   // wykres, dokument, grupa, podgrupa, towar, tylko GUID

// The position in this list is the grid's column number, counted from 0: "data" is 1 and "zysk" is
// 17. Oblicz writes and hides columns by these bare numbers, so a heading inserted in the middle
// shifts the ones after it and both places there must follow.
const QStringList zyskNaglowki{
    QStringLiteral("lp"),    QStringLiteral("data"),  QStringLiteral("dokument"), QStringLiteral("numer"),
    QStringLiteral("towar"), QStringLiteral("kod"),   QStringLiteral("GUID"),     QStringLiteral("grupa"),
    QStringLiteral("podgrupa"), QStringLiteral("ilość"), QStringLiteral("cena"),  QStringLiteral("rabat"),
    QStringLiteral("wartość"), QStringLiteral("sprzedaż"), QStringLiteral("zakup"), QStringLiteral("narzut"),
    QStringLiteral("marża"), QStringLiteral("zysk")};

struct zyskStanWiersza {
    bool dokument, towar, grupa, podgrupa;
};

// The caption goes in before the automatic size, and the resulting size becomes the minimum, so
// the layout cannot squeeze the text. The starting state is set while no OnClick is attached yet,
// so building the window starts no calculation.
TwoxCheckBox* zyskPole(QWidget* rodzic, QHBoxLayout* pasek, const char* nazwa, const QString& napis, bool zaznaczone)
{
    auto* c = new TwoxCheckBox(rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    c->SetCaption(napis);
    c->SetChecked(zaznaczone);
    c->SetAutoSize(true);
    c->setMinimumSize(c->size());
    pasek->addWidget(c);
    return c;
}

} // namespace

TeZyskiStraty::TeZyskiStraty(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZyskiStraty"));
    setWindowTitle(QStringLiteral("Zyski i straty"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    cbChronologicznie = zyskPole(this, pasek, "cbChronologicznie", QStringLiteral("chronologicznie"), true);
    cbTylkoGUID = zyskPole(this, pasek, "cbTylkoGUID", QStringLiteral("tylko powiązane po GUID"), false);
    cbGrupa = zyskPole(this, pasek, "cbGrupa", QStringLiteral("grupa"), false);
    cbTowar = zyskPole(this, pasek, "cbTowar", QStringLiteral("towar"), false);
    cbWykres = zyskPole(this, pasek, "cbWykres", QStringLiteral("wykres"), false);
    cbDokument = zyskPole(this, pasek, "cbDokument", QStringLiteral("dokument"), false);
    cbPodgrupa = zyskPole(this, pasek, "cbPodgrupa", QStringLiteral("podgrupa"), false);
    pasek->addStretch(1);
    lbCzas = new QLabel(this);
    lbCzas->setObjectName(QStringLiteral("lbCzas"));
    pasek->addWidget(lbCzas);
    uklad->addLayout(pasek);
    lbBraki = new QLabel(this);
    lbBraki->setObjectName(QStringLiteral("lbBraki"));
    lbBraki->setWordWrap(true);
    lbBraki->setStyleSheet(QStringLiteral("color: #B00000;"));
    lbBraki->hide();
    uklad->addWidget(lbBraki);
    for (TwoxCheckBox* c : {cbChronologicznie, cbTylkoGUID, cbGrupa, cbTowar, cbWykres, cbDokument, cbPodgrupa})
        c->OnClick = [this, c](T_WoxCheckBox*) {
            // Nothing is calculated or saved until the first show has restored the boxes;
            // otherwise half-loaded states could overwrite the stored options.
            if (!pokazane_ || czytam_)
                return;
            RunHandler([this, c] {
                // The chronological order is not among the stored options, so this box
                // recalculates without saving and starts ticked in every new window.
                if (c != cbChronologicznie)
                    zapiszUstawienia();
                Oblicz();
            });
        };

    splitter = new QSplitter(Qt::Vertical, this);
    sgZ = new TwoxGrid(splitter);
    sgZ->setObjectName(QStringLiteral("sgZ"));
    sgZ->SetNazwaTabeli(QStringLiteral("Zyski i straty"));
    sgZ->SetColCount(int(zyskNaglowki.size()));
    sgZ->SetColumnHeaders(zyskNaglowki);
    sgZ->Loaded();
    panelWykresu = new QWidget(splitter);
    panelWykresu->setObjectName(QStringLiteral("panelWykresu"));
    auto* uw = new QVBoxLayout(panelWykresu);
    auto* pasekW = new QHBoxLayout;
    lbKolory = new TwoxClickableLabel(panelWykresu);
    lbKolory->setObjectName(QStringLiteral("lbKolory"));
    lbKolory->SetCaption(QStringLiteral("kolory wykresu"));
    lbKolory->setMinimumWidth(lbKolory->fontMetrics().horizontalAdvance(lbKolory->Caption()) + 40);
    pasekW->addWidget(lbKolory);
    cbSlupkowy = zyskPole(panelWykresu, pasekW, "cbSlupkowy", QStringLiteral("wykres słupkowy"), true);
    cbPoziomo = zyskPole(panelWykresu, pasekW, "cbPoziomo", QStringLiteral("w poziomie"), false);
    cbCenyJednostkowe = zyskPole(panelWykresu, pasekW, "cbCenyJednostkowe", QStringLiteral("ceny jednostkowe"), true);
    cbStos = zyskPole(panelWykresu, pasekW, "cbStos", QStringLiteral("stos"), false);
    pasekW->addStretch(1);
    uw->addLayout(pasekW);
    ch = new TSChart(panelWykresu);
    ch->setObjectName(QStringLiteral("ch"));
    ch->setMinimumHeight(200);
    // Just a starting kind; Oblicz sets it from the boxes before the panel is shown.
    ch->SetKind(ckSBar);
    uw->addWidget(ch, 1);
    // The palette object gets a bare pointer to this adapter, so the window keeps both as members
    // and releases the palette first.
    paletaWykresu_ = std::make_unique<TSChartPaleta>(ch);
    paleta_.reset(UtworzPaleteWykresu(paletaWykresu_.get(), lbKolory));
    // These three change how the existing points are drawn, so no recalculation is needed.
    for (TwoxCheckBox* c : {cbSlupkowy, cbPoziomo, cbStos})
        c->OnClick = [this](T_WoxCheckBox*) { UstawRodzajWykresu(); };
    // Unlike the drawing boxes, this one changes the values of the points and the series names, so
    // the whole calculation runs again.
    cbCenyJednostkowe->OnClick = [this](T_WoxCheckBox*) {
        if (pokazane_)
            RunHandler([this] { Oblicz(); });
    };
    panelWykresu->hide();
    uklad->addWidget(splitter, 1);
}

// Runs while the grid still exists: child widgets are deleted later, by the base class destructor,
// so zwolnijWiersze can still clear it.
TeZyskiStraty::~TeZyskiStraty()
{
    zwolnijWiersze();
    // the menu goes before the chart it colours
    paleta_.reset();
}

void TeZyskiStraty::zwolnijWiersze()
{
    // The grid is emptied before the objects its rows were filled from are deleted.
    sgZ->ClearContents();
    qDeleteAll(wiersze_);
    wiersze_.clear();
}

void TeZyskiStraty::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // A window hidden and shown again keeps its boxes and results; the options are read on the
    // first show alone.
    if (pokazane_)
        return;
    czytam_ = true;
    TwoxCheckBox* pola[6] = {cbWykres, cbDokument, cbGrupa, cbPodgrupa, cbTowar, cbTylkoGUID};
    for (int i = 0; i < 6; ++i)
        pola[i]->SetChecked(Ustawienia()->GetBool(zyskPierwszaOpcja + i));
    czytam_ = false;
    // Must be set before the call below, because Oblicz returns at once while it is false.
    pokazane_ = true;
    RunHandler([this] { Oblicz(); });
}

void TeZyskiStraty::zapiszUstawienia()
{
    // All six are written whichever box was clicked, in the order showEvent reads them.
    TwoxCheckBox* pola[6] = {cbWykres, cbDokument, cbGrupa, cbPodgrupa, cbTowar, cbTylkoGUID};
    for (int i = 0; i < 6; ++i)
        Ustawienia()->SetBool(zyskPierwszaOpcja + i, pola[i]->Checked());
}

void TeZyskiStraty::UstawRodzajWykresu()
{
    // Stacking and direction count just for bars: with cbSlupkowy off the result is a line
    // whatever the other two say. Bars with stacking and horizontal give ckSHBar, bars alone give
    // ckBar.
    TCKind k = ckLine;
    if (cbSlupkowy->Checked())
        k = cbStos->Checked() ? (cbPoziomo->Checked() ? ckSHBar : ckSBar) : (cbPoziomo->Checked() ? ckHBar : ckBar);
    ch->SetKind(k);
}

void TeZyskiStraty::Oblicz()
{
    if (!pokazane_)
        return;
    QElapsedTimer czas;
    czas.start();
    lbCzas->setText(QStringLiteral("...obliczam..."));
    // Override cursors form a stack in Qt, so this one must be taken off exactly once on both ways
    // out, the normal end and the exception.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // One snapshot of the boxes serves the fetch, the grouping, the cells and the visible
        // columns, so they cannot disagree within a run.
        TUstawieniaZysku u;
        u.Towar = cbTowar->Checked();
        u.Dokument = cbDokument->Checked();
        u.Grupa = cbGrupa->Checked();
        u.Podgrupa = cbPodgrupa->Checked();
        u.TylkoGUID = cbTylkoGUID->Checked();
        u.Chronologicznie = cbChronologicznie->Checked();
        TDateTime od = 0, doDnia = 0;
        OkresGlownegoOkna(od, doDnia);
        // Without the main window's filter box the filter is empty text.
        const QString filtr = GlownyFiltr ? GlownyFiltr->text().trimmed() : QString();
        // Emptied first, so reasons from the previous run do not stay beside the new figures.
        braki_.clear();
        pozycje_ = PozycjeSprzedazy(od, doDnia, filtr, u, dokumenty_, &braki_);
        // figures that miss something say so, and why, above them
        lbBraki->setText(braki_.isEmpty() ? QString()
                                          : QStringLiteral("Wyniki są niepełne: ") + braki_.join(QStringLiteral("; ")) +
                                                QLatin1Char('.'));
        lbBraki->setVisible(!braki_.isEmpty());
        // Has to come before the assignment below, which would otherwise drop the only pointers to
        // the old rows and leak them.
        zwolnijWiersze();
        wiersze_ = WierszeZysku(pozycje_, dokumenty_, u);
        // A passing list for the fill call; the rows stay owned by wiersze_.
        TwoxTempList lista;
        for (TWierszZysku* w : wiersze_)
            lista.Add(w);
        sgZ->BeginUpdate(QStringLiteral("zyski"));
        WypelnijTabeleKlasy(&TWierszZysku::StaticClass(), sgZ, &lista, 0, false,
                            [u](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                                auto* w = dynamic_cast<TWierszZysku*>(obj);
                                if (!w)
                                    return;
                                if (u.Dokument) {
                                    g->PutDate(row, 1, w->DataDokumentu());
                                    g->PutText(row, 2, w->NazwaDokumentu());
                                    g->PutText(row, 3, w->NumerDokumentu());
                                }
                                if (u.Towar) {
                                    g->PutText(row, 4, w->NazwaTowaru());
                                    g->PutText(row, 5, w->KodTowaru());
                                    g->PutBool(row, 6, w->PowiazanyGUID(), pfCheck);
                                    g->PutCurrency(row, 9, w->Ilosc(), pfCurrency);
                                    g->PutCurrency(row, 10, w->CenaZl(), pfZlGr);
                                    g->PutCurrency(row, 11, w->Rabat(), pfProcent);
                                    g->PutCurrency(row, 12, w->Wartosc(), pfZlGr);
                                }
                                // A subgroup is shown together with its group, so ticking the
                                // subgroup alone also fills and shows column 7.
                                if (u.Grupa || u.Podgrupa)
                                    g->PutText(row, 7, w->GrupaWiersza);
                                if (u.Podgrupa)
                                    g->PutText(row, 8, w->PodgrupaWiersza);
                                g->PutCurrency(row, 13, w->Sprzedaz, pfZlGr);
                                g->PutCurrency(row, 14, w->Zakup, pfZlGr);
                                g->PutCurrency(row, 15, w->Narzut(), pfZlGr);
                                g->PutFloat(row, 16, w->Marza(), pfProcent);
                                g->PutCurrency(row, 17, w->Zysk, pfZlGr);
                            },
                            this);
        sgZ->ShowColumns(u.Dokument, {1, 2, 3});
        sgZ->ShowColumns(u.Towar, {4, 5, 6});
        // Quantity, price, discount and value are filled whenever goods are ticked, but shown just
        // when documents are ticked too. With goods alone, columns 4 to 6 appear and 9 to 12 stay
        // hidden.
        sgZ->ShowColumns(u.Towar && u.Dokument, {9, 10, 11, 12});
        sgZ->ShowColumns(u.Grupa || u.Podgrupa, {7});
        sgZ->ShowColumns(u.Podgrupa, {8});
        sgZ->EndUpdate(QStringLiteral("zyski"));

        // The points are built from the fetched lines, not from the grouped rows of the table. An
        // unticked chart box gives an empty list, which hides the panel below.
        const QList<TPunktWykresuZysku> punkty =
            cbWykres->Checked() ? PunktyWykresuZysku(pozycje_, dokumenty_, cbCenyJednostkowe->Checked())
                                : QList<TPunktWykresuZysku>();
        if (punkty.isEmpty()) {
            panelWykresu->hide();
        } else {
            // The chart takes at most the first 1024 points: 1500 points give n = 1024, and 40
            // give 40.
            const int n = int(std::min<qsizetype>(punkty.size(), 1024));
            ch->BeginUpdate();
            UstawRodzajWykresu();
            ch->SetNSeries(2);
            ch->SetNPoint(n);
            const bool jedn = cbCenyJednostkowe->Checked();
            // the chart counts its series and points from 1
            ch->SetSeriesName(1, jedn ? QStringLiteral("cena zakupu") : QStringLiteral("wartość zakupu"));
            ch->SetSeriesName(2, jedn ? QStringLiteral("narzut") : QStringLiteral("kwota zysku"));
            // The list counts from 0 and the chart from 1, so punkty[0] becomes point 1 in both
            // series.
            for (int i = 0; i < n; ++i) {
                ch->SetPointLabel(i + 1, punkty[i].Etykieta);
                ch->SetValue(1, i + 1, punkty[i].Pierwsza);
                ch->SetValue(2, i + 1, punkty[i].Druga);
            }
            // the palette chosen in the menu behind "kolory wykresu"
            paleta_->ZastosujPalete();
            ch->EndUpdate();
            panelWykresu->show();
            lbKolory->show();
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // TDateTime counts in days and a day has 86400000 ms, so 43200000 ms would be 0.5. The time
    // covers fetching, the table and the chart.
    lbCzas->setText(DurationText(1, TDateTime(double(czas.elapsed()) / 86400000.0)));
}
