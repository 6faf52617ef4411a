/*
 * Shows documents of a chosen kind and period as a grid, a chart or both, summed by group and
 * split into periods. The tick lists, check boxes and date bar feed Odswiez, which sets the
 * periods in Analiza, loads documents into Lista when the kind or range differs from last time,
 * and computes Analiza.Wiersze and Analiza.Etykiety. ZbudujWykres and WypelnijTabele only read
 * those results, so they must run after the computation. Odswiez does nothing until the first
 * showEvent has restored the remembered choices. One chart and one grid exist, and they move
 * between the tabs.
 */
#include "printing/ui/TeWykresy.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxJednostki.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "platform/Registry.h"
#include "printing/ui/SChart.h"
#include "printing/ui/Tabela.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"
#include "ui/woxRAL.h"

#include <QColor>
#include <QFont>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Current-user registry key for the ticked rows. Each value is named after the list's object name,
// so renaming a list loses its remembered choice.
const QString wyKlucz = QStringLiteral("Software\\WOX\\Wykresy");
// Setting numbers for the four check boxes; showEvent reads them and Odswiez writes them back
// under the same numbers.
constexpr int wyIlosciowo = 119, wyBrutto = 120, wyStos = 121, wyOdwrotny = 122;

// Gives false when there is no settings object, so the check boxes then start unticked.
bool wyUstawienie(int o)
{
    TUstawieniaBase* u = Ustawienia();
    return u && u->GetBool(o);
}

// Without a settings object the value is silently dropped.
void wyZapisz(int o, bool v)
{
    if (TUstawieniaBase* u = Ustawienia())
        u->SetBool(o, v);
}

} // namespace

// Builds the controls first and connects the chart and tab signals last. Lista starts as an empty
// list rather than null because Tytul counts it without a check.
TeWykresy::TeWykresy(QWidget* owner) : TwoxForm(owner), Lista(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeWykresy"));
    setWindowTitle(QStringLiteral("Wykresy"));
    setStyleSheet(QStringLiteral("TeWykresy { background: white; }"));
    resize(1100, 680);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 8);
    auto* gora = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowInnaData(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowWszystko(true);
    belka->Loaded();
    // A change reported before the window is shown has no effect, since Odswiez returns while
    // pokazany_ is false.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Odswiez(); }); };
    gora->addWidget(belka);
    lbCzas = new QLabel(this);
    lbCzas->setObjectName(QStringLiteral("lbCzas"));
    lbCzas->setAlignment(Qt::AlignCenter);
    gora->addWidget(lbCzas, 1);
    bOdswiez = new QPushButton(QStringLiteral("Odśwież"), this);
    bOdswiez->setObjectName(QStringLiteral("bOdswiez"));
    connect(bOdswiez, &QPushButton::clicked, this, [this] { RunHandler([this] { Odswiez(); }); });
    gora->addWidget(bOdswiez);
    uklad->addLayout(gora);

    auto* srodek = new QHBoxLayout;
    auto* lewy = new QVBoxLayout;
    auto etykieta = [&](const QString& t) { lewy->addWidget(new QLabel(t, this)); };
    etykieta(QStringLiteral("Dokumenty:"));
    // The name passed here becomes both the object name and the registry value name, and klik and
    // showEvent rely on the two being equal.
    dokumenty_wez = lista(QStringLiteral("dokumenty_wez"), TAnalizaWykresow::Dokumenty());
    lewy->addWidget(dokumenty_wez);
    etykieta(QStringLiteral("Pokaż:"));
    grupa_wez = lista(QStringLiteral("grupa_wez"), TAnalizaWykresow::Grupy());
    lewy->addWidget(grupa_wez, 1);
    etykieta(QStringLiteral("Podziel według:"));
    daty_podziel = lista(QStringLiteral("daty_podziel"), TAnalizaWykresow::Podzialy());
    lewy->addWidget(daty_podziel);
    etykieta(QStringLiteral("Weź datę:"));
    daty_wez = lista(QStringLiteral("daty_wez"), TAnalizaWykresow::Daty());
    lewy->addWidget(daty_wez);
    etykieta(QStringLiteral("Weź wartość:"));
    kwota_wez = lista(QStringLiteral("kwota_wez"), TAnalizaWykresow::Wartosci());
    lewy->addWidget(kwota_wez);
    cbBrutto = new QCheckBox(QStringLiteral("brutto"), this);
    cbBrutto->setObjectName(QStringLiteral("cbBrutto"));
    cbIlosciowo = new QCheckBox(QStringLiteral("ilościowo"), this);
    cbIlosciowo->setObjectName(QStringLiteral("cbIlosciowo"));
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(cbBrutto);
    ticks->addWidget(cbIlosciowo);
    lewy->addLayout(ticks);
    // The signal is clicked, not toggled, so setChecked in showEvent restores the ticks without
    // starting a refresh for each box.
    for (QCheckBox* c : {cbBrutto, cbIlosciowo})
        connect(c, &QCheckBox::clicked, this, [this] { RunHandler([this] { Odswiez(); }); });
    auto* lewyPanel = new QWidget(this);
    lewyPanel->setLayout(lewy);
    lewyPanel->setFixedWidth(230);
    srodek->addWidget(lewyPanel);

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    strRaport_ = new QWidget(pc);
    // Constructing a layout with a widget as parent installs it there; later code fetches it back
    // through layout().
    new QVBoxLayout(strRaport_);
    strWykres_ = new QWidget(pc);
    auto* wUklad = new QVBoxLayout(strWykres_);
    auto* pasek = new QHBoxLayout;
    cbJakiWykres = new QComboBox(strWykres_);
    cbJakiWykres->setObjectName(QStringLiteral("cbJakiWykres"));
    cbJakiWykres->addItems(TAnalizaWykresow::RodzajeWykresu());
    cbStos = new QCheckBox(QStringLiteral("stos"), strWykres_);
    cbStos->setObjectName(QStringLiteral("cbStos"));
    cbWykresOdwrotny = new QCheckBox(QStringLiteral("wykres odwrotny"), strWykres_);
    cbWykresOdwrotny->setObjectName(QStringLiteral("cbWykresOdwrotny"));
    lbPalety = new TwoxClickableLabel(strWykres_);
    lbPalety->setObjectName(QStringLiteral("lbPalety"));
    lbPalety->SetCaption(QStringLiteral("kolory wykresu"));
    lbPalety->SetParentColor(true);
    // as high as the bar's other controls; wide enough for the longest palette's name
    int szerokosc = lbPalety->fontMetrics().horizontalAdvance(lbPalety->Caption());
    for (const TPaleta& p : Palety())
        szerokosc = std::max(szerokosc, lbPalety->fontMetrics().horizontalAdvance(QStringLiteral("paleta kolorów: ") + p.Nazwa));
    lbPalety->setFixedSize(szerokosc + 40, 25);
    pasek->addWidget(cbJakiWykres);
    pasek->addWidget(cbStos);
    pasek->addWidget(cbWykresOdwrotny);
    pasek->addStretch(1);
    pasek->addWidget(lbPalety);
    wUklad->addLayout(pasek);
    // This tab stays empty until it is selected; zakladka then moves the chart and the grid into
    // it. It casts this layout to QBoxLayout, so it has to remain a box layout.
    strOba_ = new QWidget(pc);
    new QHBoxLayout(strOba_);
    pc->addTab(strRaport_, QStringLiteral("Raport"));
    pc->addTab(strWykres_, QStringLiteral("Wykres"));
    pc->addTab(strOba_, QStringLiteral("Raport i wykres"));
    srodek->addWidget(pc, 1);
    uklad->addLayout(srodek, 1);

    sg = new TwoxGrid(strRaport_);
    sg->setObjectName(QStringLiteral("sg"));
    // no grid lines; a header of 27 pixels over rows of 31
    sg->SetGridLineWidth(0);
    sg->SetDefaultRowHeight(31);
    sg->Loaded();
    sg->SetRowHeight(0, 27);
    // the period columns stand out in bold, every third one shaded
    sg->OnGetCellColor3 = [](T_WoxGrid* g, TWoxBaseObject*, int kol, bool, QColor&, QColor&, bool& sciemnij, QFont& styl) {
        // Column 0 is the running number, 1 the name and the last one the sum, so periods run from
        // 2 to ColCount() - 2. With 12 periods there are 15 columns: 2 to 13 are bold, and 4, 7,
        // 10 and 13 are also shaded.
        if (kol >= 2 && kol <= g->ColCount() - 2) {
            styl.setBold(true);
            if (kol % 3 == 1)
                sciemnij = true;
        }
    };
    strRaport_->layout()->addWidget(sg);
    ch = new TSChart(strWykres_);
    ch->SetChart3D(false);
    TLegend l;
    l.Alignment = laBottom;
    l.Frame = false;
    l.Color = QColor(239, 237, 233);
    ch->SetLegend(l);
    QFont tf(QStringLiteral("Segoe UI"));
    tf.setPointSize(9);
    ch->SetTitleFont(tf);
    ch->SetBorderWidth(7);
    ch->SetLineWidth(3);
    ch->SetXAxis(WykresBit(aoLabel) | WykresBit(aoTick));
    ch->SetYAxis(WykresBit(aoLabel) | WykresBit(aoTick) | WykresBit(aoGrid));
    wUklad->addWidget(ch, 1);
    // The adapter must exist before the palette, which is handed its raw pointer; ownership stays
    // with PaletaWykresu.
    PaletaWykresu = std::make_unique<TSChartPaleta>(ch);
    Paleta.reset(UtworzPaleteWykresu(PaletaWykresu.get(), lbPalety));

    // Connected after the combo box and the tabs were filled, because adding the first entries
    // already changes the current index and would call handlers before the chart existed. The kind
    // is set before the rebuild, since ZbudujWykres picks its orientation from it.
    connect(cbJakiWykres, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { UstawRodzajWykresu(); ZbudujWykres(); }); });
    connect(cbStos, &QCheckBox::clicked, this, [this] { RunHandler([this] { UstawRodzajWykresu(); ZbudujWykres(); }); });
    // Only the orientation changes here, so the chart is rebuilt from the computed results without
    // another refresh.
    connect(cbWykresOdwrotny, &QCheckBox::clicked, this, [this] { RunHandler([this] { ZbudujWykres(); }); });
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { zakladka(); }); });

    // Gathers quick clicks in the lists into one refresh, half a second after the first of them.
    timerPokaz = new QTimer(this);
    timerPokaz->setSingleShot(true);
    timerPokaz->setInterval(500);
    connect(timerPokaz, &QTimer::timeout, this, [this] { RunHandler([this] { Odswiez(); }); });

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    connect(pm->addAction(QStringLiteral("Drukuj tabelę")), &QAction::triggered, this,
            [this] { RunHandler([this] { sg->DrukujTabele(QStringLiteral("Raport"), 1); }); });
    connect(pm->addAction(QStringLiteral("Skopiuj do Schowka")), &QAction::triggered, this, [this] { RunHandler([this] { SkopiujDoSchowka(); }); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(mapToGlobal(p)); });
}

// The grid is a child widget, deleted by the QWidget base only after Lista and Analiza are gone.
// Emptying it first, with no rows and no callback, keeps it from resting on destroyed members.
TeWykresy::~TeWykresy()
{
    WypelnijTabeleTekstami(sg, 0, {}, false, nullptr);
}

// Makes a list of unticked items under the given object name. Setting ticks from code does not
// emit itemClicked, so klik can change other items without calling itself again.
QListWidget* TeWykresy::lista(const QString& nazwa, const QStringList& pozycje)
{
    auto* l = new QListWidget(this);
    l->setObjectName(nazwa);
    for (const QString& p : pozycje) {
        auto* it = new QListWidgetItem(p, l);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        it->setCheckState(Qt::Unchecked);
    }
    // Up to six entries fix the height at 20 pixels a row plus 6, so four entries give 86. Longer
    // lists get Qt's largest widget size, which means no limit.
    l->setMaximumHeight(pozycje.size() > 6 ? 16777215 : pozycje.size() * 20 + 6);
    connect(l, &QListWidget::itemClicked, this, [this, l](QListWidgetItem* it) { RunHandler([this, l, it] { klik(l, l->row(it)); }); });
    return l;
}

// Joins the texts of the ticked items with tabs; with nothing ticked the result is an empty
// string.
QString TeWykresy::Zaznaczone(QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            t << l->item(i)->text();
    return t.join(QLatin1Char('\t'));
}

// Ticks one row and unticks the rest. An index outside the list clears every tick and leaves the
// current row as it was.
void TeWykresy::Zaznacz(QListWidget* l, int indeks)
{
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(i == indeks ? Qt::Checked : Qt::Unchecked);
    if (indeks >= 0 && indeks < l->count())
        l->setCurrentRow(indeks);
}

// Makes the list behave like radio buttons when a row gets ticked. Unticking the chosen row is
// allowed: it leaves the list with no choice and the registry value unchanged. Either way the
// button turns yellow to show that the results are out of date, until Odswiez clears it.
void TeWykresy::klik(QListWidget* l, int wiersz)
{
    if (wiersz >= 0 && l->item(wiersz)->checkState() == Qt::Checked) {
        // The row number is stored, not the text, so reordering the entries would make the
        // remembered choice point to another one.
        platform::Registry::currentUser().write(wyKlucz, l->objectName(), platform::Registry::Value::ofInteger(wiersz));
        for (int i = 0; i < l->count(); ++i)
            if (i != wiersz)
                l->item(i)->setCheckState(Qt::Unchecked);
    }
    bOdswiez->setStyleSheet(QStringLiteral("background: rgb(255, 214, 74);"));
    // a further click while the timer runs does not postpone the refresh
    if (!timerPokaz->isActive())
        timerPokaz->start();
}

// Restores the choices and runs the first refresh once; later shows, such as after hiding the
// window, keep the current state.
void TeWykresy::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (pokazany_)
        return;
    // Must be set before the refresh at the end, which would otherwise return at once.
    pokazany_ = true;
    cbIlosciowo->setChecked(wyUstawienie(wyIlosciowo));
    cbBrutto->setChecked(wyUstawienie(wyBrutto));
    cbStos->setChecked(wyUstawienie(wyStos));
    cbWykresOdwrotny->setChecked(wyUstawienie(wyOdwrotny));
    for (QListWidget* l : {dokumenty_wez, grupa_wez, daty_podziel, daty_wez, kwota_wez}) {
        const auto v = platform::Registry::currentUser().read(wyKlucz, l->objectName());
        // A missing value selects the first entry. A number beyond the list leaves it with nothing
        // ticked, as lista created it.
        const int i = v ? v->integer : 0;
        if (i >= 0 && i < l->count())
            Zaznacz(l, i);
    }
    // The chart needs its kind before the refresh, because ZbudujWykres reads it back from the
    // chart.
    UstawRodzajWykresu();
    RunHandler([this] { Odswiez(); });
}

void TeWykresy::UstawRodzajWykresu()
{
    const TCKind k = TAnalizaWykresow::RodzajWykresu(cbJakiWykres->currentText(), cbStos->isChecked());
    ch->SetKind(k);
    // For kinds without a choice of orientation the box is greyed out and ZbudujWykres ignores its
    // tick.
    cbWykresOdwrotny->setEnabled(TAnalizaWykresow::OdwrotnyDostepny(k));
}

// Describes the current result from the document count, the period and the ticked choices. It
// reads Lista and Analiza, so it is right only after both have been brought up to date.
QString TeWykresy::Tytul() const
{
    const int n = Lista->Count();
    const bool ilosciowo = cbIlosciowo->isChecked();
    QStringList t{Zaznaczone(dokumenty_wez) + QLatin1Char(':'),
                  n == 0 ? QStringLiteral("żadnych dokumentów") : PluralText(n, QStringLiteral("dokument"), QStringLiteral("dokumenty"), QStringLiteral("dokumentów")),
                  QStringLiteral("za"), PeriodText(true, Analiza.Od, Analiza.Do), QStringLiteral("·"), QStringLiteral("według:"),
                  Zaznaczone(daty_wez), QStringLiteral("·"), QStringLiteral("pokaż:"), Zaznaczone(grupa_wez), QStringLiteral("·"),
                  ilosciowo ? QStringLiteral("ilości") : QStringLiteral("kwoty"), Zaznaczone(kwota_wez),
                  ilosciowo ? QString() : cbBrutto->isChecked() ? QStringLiteral("brutto") : QStringLiteral("netto"), QStringLiteral("·"),
                  QStringLiteral("według:"), Zaznaczone(daty_podziel)};
    // In quantity mode the net or gross word is an empty string, and a list without a tick gives
    // one too; removing them avoids double spaces in the title.
    t.removeAll(QString());
    return t.join(QLatin1Char(' '));
}

// Recomputes everything the visible tab needs. The status, the wait cursor and the button colour
// are put back on both the normal and the failing path, and an exception goes on to the caller's
// RunHandler.
void TeWykresy::Odswiez()
{
    if (!pokazany_)
        return;
    // A refresh started by hand also covers clicks still waiting on the timer.
    timerPokaz->stop();
    wyZapisz(wyIlosciowo, cbIlosciowo->isChecked());
    wyZapisz(wyBrutto, cbBrutto->isChecked());
    wyZapisz(wyStos, cbStos->isChecked());
    wyZapisz(wyOdwrotny, cbWykresOdwrotny->isChecked());
    lbCzas->setText(QStringLiteral("Przygotowuję"));
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bOdswiez->setStyleSheet(QStringLiteral("background: rgb(255, 214, 74);"));
    try {
        PokazPostepTekst(1, 6, QStringLiteral("Nagłówki"));
        // For the "everything" period the start is passed as 0 instead of the bar's date.
        const TDateTime od = belka->TypOkresu() == tzWszystko ? 0 : belka->GetDataOd();
        Analiza.PrzygotujOkresy(Zaznaczone(daty_podziel), Zaznaczone(kwota_wez), cbBrutto->isChecked(), cbIlosciowo->isChecked(), od,
                                belka->GetDataDo(), Date());
        // Built after PrzygotujOkresy, which settles Od and Do. Only the document kind and the
        // range count: changing the grouping, the date used or the amount recomputes from the
        // loaded list without reading the documents again.
        const QString klucz = Zaznaczone(dokumenty_wez) + QLatin1Char(' ') + QString::number(Analiza.Od) + QLatin1Char(' ')
                              + QString::number(Analiza.Do);
        if (klucz != klucz_) {
            PokazPostepTekst(2, 6, QStringLiteral("Dokumenty"));
            // Loaded into a separate list so that a failed read leaves the old list and its key in
            // place, and the next refresh tries again.
            auto nowa = std::make_unique<TwoxTempList>();
            WczytajDokumentyWykresow(Zaznaczone(dokumenty_wez), Analiza.Od, Analiza.Do, *nowa);
            // The grid is emptied before the assignment below frees the old list.
            WypelnijTabeleTekstami(sg, 0, {}, false, nullptr);
            Lista = std::move(nowa);
            klucz_ = klucz;
        }
        PokazPostepTekst(3, 6, QStringLiteral("Obliczam"));
        Analiza.Oblicz(*Lista, Zaznaczone(grupa_wez), Zaznaczone(daty_wez));
        // Tab 0 is the report, 1 the chart and 2 both, so only what is visible gets built. The
        // skipped part is filled when its tab is opened, because zakladka ends with a refresh.
        if (pc->currentIndex() != 0) {
            PokazPostepTekst(4, 6, QStringLiteral("Wykres"));
            ZbudujWykres();
        }
        if (pc->currentIndex() != 1) {
            PokazPostepTekst(5, 6, QStringLiteral("Tabela"));
            WypelnijTabele();
        }
    } catch (...) {
        UkryjStatus();
        QApplication::restoreOverrideCursor();
        bOdswiez->setStyleSheet(QString());
        throw;
    }
    UkryjStatus();
    QApplication::restoreOverrideCursor();
    bOdswiez->setStyleSheet(QString());
    // Milliseconds are turned into a fraction of a day, the unit of a date-time value: 43200 ms
    // become 0.0005.
    lbCzas->setText(DurationText(1, double(QDateTime::currentMSecsSinceEpoch() - start) / 86400000.0));
}

// Normally each row is a series and each period a point; reversed, they swap. With 3 rows and 12
// periods that is 3 series of 12 points, or 12 series of 3 points. Kinds without a choice of
// orientation always use the reversed form.
void TeWykresy::ZbudujWykres()
{
    const TCKind k = ch->Kind();
    const bool odwrotny = !TAnalizaWykresow::OdwrotnyDostepny(k) || cbWykresOdwrotny->isChecked();
    const bool ilosciowo = cbIlosciowo->isChecked();
    const int S = int(Analiza.Wiersze.size()), P = int(Analiza.Etykiety.size());
    ch->BeginUpdate();
    // At least one series and one point are kept even without data, so the "brak danych" label has
    // a place.
    ch->SetNSeries(std::max(1, odwrotny ? P : S));
    ch->SetNPoint(std::max(1, odwrotny ? S : P));
    for (int s = 0; s < S; ++s)
        for (int p = 0; p < P; ++p) {
            const TWierszWykresu& w = Analiza.Wiersze[s];
            const double v = ilosciowo ? w.Ilosci[p] : w.Wartosci[p].toDouble();
            if (odwrotny)
                ch->SetValue(p + 1, s + 1, v);
            else
                ch->SetValue(s + 1, p + 1, v);
        }
    // Without rows the loop above writes nothing, so zeros replace the values of the previous
    // chart.
    if (S == 0) {
        for (int p = 1; p <= ch->NPoint(); ++p)
            for (int s = 1; s <= ch->NSeries(); ++s)
                ch->SetValue(s, p, 0);
        // nothing to show: the one empty series says so in the legend
        odwrotny ? ch->SetPointLabel(1, QStringLiteral("brak danych")) : ch->SetSeriesName(1, QStringLiteral("brak danych"));
    }
    for (int s = 0; s < S; ++s)
        odwrotny ? ch->SetPointLabel(s + 1, Analiza.Wiersze[s].Nazwa) : ch->SetSeriesName(s + 1, Analiza.Wiersze[s].Nazwa);
    // Labels the opposite axis to the row names, so it does not overwrite "brak danych".
    for (int p = 0; p < P; ++p)
        odwrotny ? ch->SetSeriesName(p + 1, Analiza.Etykiety[p]) : ch->SetPointLabel(p + 1, Analiza.Etykiety[p]);
    ch->SetTitle(Tytul());
    Paleta->ZastosujPalete();
    ch->EndUpdate();
}

// Fills the grid through a callback that writes one row at a time. The layout is name in column 1,
// periods from column 2, then the sum: with 3 periods they take columns 2 to 4 and the sum column
// 5.
void TeWykresy::WypelnijTabele()
{
    // the grid puts its own "Lp" column first
    QStringList naglowki{Zaznaczone(grupa_wez).replace(QLatin1Char('\t'), QStringLiteral(", "))};
    naglowki << Analiza.Etykiety << QStringLiteral("Suma");
    const bool ilosciowo = cbIlosciowo->isChecked();
    const int P = int(Analiza.Etykiety.size());
    WypelnijTabeleTekstami(sg, int(Analiza.Wiersze.size()), naglowki, false, [this, ilosciowo, P](T_WoxGrid* g, TWoxBaseObject*, int w, TwoxFakeRow* row) {
        // The callback reads Analiza itself, not a copy, so a row number past its current rows
        // writes nothing.
        if (w < 0 || w >= Analiza.Wiersze.size())
            return;
        const TWierszWykresu& r = Analiza.Wiersze[w];
        g->PutText(row, 1, r.Nazwa);
        Currency suma;
        for (int p = 0; p < P; ++p) {
            // Quantities are converted to Currency so that both modes share the same summing and
            // output; only the display format differs.
            const Currency v = ilosciowo ? Currency::fromInt(r.Ilosci[p]) : r.Wartosci[p];
            g->PutCurrency(row, 2 + p, v, ilosciowo ? pfCurrency : pfCurr00);
            suma += v;
        }
        g->PutCurrency(row, 2 + P, suma, ilosciowo ? pfCurrency : pfCurr00);
    });
}

// Adding a widget to a layout takes it out of its former one and gives it the new tab as parent,
// so the single chart and grid follow the selected tab.
void TeWykresy::zakladka()
{
    // the chart takes the left half of "Raport i wykres", the grid the right one
    if (pc->currentIndex() == 2) {
        static_cast<QBoxLayout*>(strOba_->layout())->addWidget(ch, 1);
        static_cast<QBoxLayout*>(strOba_->layout())->addWidget(sg, 1);
    } else {
        static_cast<QBoxLayout*>(strWykres_->layout())->addWidget(ch, 1);
        strRaport_->layout()->addWidget(sg);
    }
    Odswiez();
}

// Copies the grid's text export, with Windows line ends between the lines.
void TeWykresy::SkopiujDoSchowka()
{
    const QStringList linie = EksportTabeli(*sg, retTXT);
    const QString tekst = linie.join(QStringLiteral("\r\n"));
    QApplication::clipboard()->setText(tekst);
    // The size is counted in UTF-8 bytes, not characters, so a letter such as "ł" counts as two.
    KomunikatTekst(QStringLiteral("Skopiowano do Schowka.\r\nIlość linii: ") + QString::number(linie.size())
                   + QStringLiteral("\r\nObjętość tekstu: ") + SizeTextShort(qint32(tekst.toUtf8().size())));
}

// Registers the form class under the same text that the constructor uses as object name.
void ZarejestrujOknoWykresow() { ZarejestrujOkno(QStringLiteral("TeWykresy"), FormClassOf<TeWykresy>()); }
