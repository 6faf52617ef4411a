/*
 * Windows for fiscal printing: the printer console, the receipts list with its editor, and the
 * fiscal reports list with its editor. The lists read records from the stores, narrow them by the
 * main window's period and text filter, collect them in a temporary list and fill a grid from it;
 * the chosen row then decides which actions are enabled. The editors hold a reference to one
 * record and copy the typed values into it when an action runs. Actions go through one wrapper
 * that turns exceptions into messages, and the last function registers the windows and hooks.
 */
#include "sales/ui/woxOknaFiskalne.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxVAT.h"
#include "documents/woxDokumentyWybor.h"
#include "printing/ui/PanelWykres.h"
#include "sales/ui/woxKontrolkiEdytora.h"
#include "sales/woxLaczeFiskalne.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxUstawieniaOkna.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxInputBox.h"
#include "shell/woxSlowniki.h"
#include "warehouse/ui/TeRuchy.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QCheckBox>
#include <memory>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

std::function<bool(TDateTime)> TeParagony::WOkresie;
std::function<QString()> TeParagony::TekstFiltru;
std::function<bool(TDateTime)> TeFiskalne::WOkresie;
std::function<QString()> TeFiskalne::TekstFiltru;
// Replaces only the kind of period tested by bAnalizatorFiskalnyClick; the dates of the analysis
// still come from GlownaBelka.
std::function<int()> TeFiskalne::TypOkresu;

namespace {

// Background that draws the eye to a value: a receipt line without a unit, or a report whose GTU
// is not "RO".
const QColor kBursztyn(255, 214, 74);
const QColor kUsluga(224, 234, 181);
const QColor kUslugaParagonu(212, 233, 216);
const QColor kProcedura(32, 114, 174);
const QColor kCiemniejszy(240, 240, 240);

QTableWidget* tabelaFiskalna(QWidget* parent, const QStringList& naglowki)
{
    // Starts with no rows: the caller sets the row count before it writes cells. Editing in the
    // cells is switched off, because the values are changed in the record's own editor.
    auto* t = new QTableWidget(0, int(naglowki.size()), parent);
    t->setHorizontalHeaderLabels(naglowki);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// A list of the program's grid: typed cells sort by value and the footer sums the amounts.
TwoxGrid* siatkaFiskalna(QWidget* parent, const char* nazwa, const QString& tabela, const QStringList& naglowki)
{
    auto* g = TwoxGrid::Utworz(parent, QString::fromLatin1(nazwa), naglowki);
    g->SetNazwaTabeli(tabela);
    return g;
}

// The grid panel over a list: print, PDF, send, list, table and "Więcej" with the list's menu.
TWoxPanelGrida* panelListy(QVBoxLayout* l, QWidget* okno, TwoxGrid* sg, QMenu* pm)
{
    auto* wiersz = new QHBoxLayout();
    wiersz->addStretch(1);
    auto* panel = new TWoxPanelGrida(okno);
    panel->setObjectName(QStringLiteral("panelGrida"));
    wiersz->addWidget(panel);
    // Index 1 puts the panel between the button row and the grid, so the layout must already hold
    // the button row at index 0. Both list constructors therefore call this at their end, when the
    // grid and the menu are complete as well.
    l->insertLayout(1, wiersz);
    panel->SetLabelTypeSet({ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltTabela, ltWiecej});
    panel->SetGrid(sg);
    panel->SetMenu(pm);
    panel->Loaded();
    return panel;
}

void wierszFiskalny(QTableWidget* t, int wiersz, const QStringList& teksty)
{
    // Stops at the shorter of the texts and the columns, so a surplus text is dropped and a
    // missing one leaves the old cell. The row must exist already; the table takes over the new
    // item and deletes the one it replaces.
    for (int k = 0; k < teksty.size() && k < t->columnCount(); ++k)
        t->setItem(wiersz, k, new QTableWidgetItem(teksty[k]));
}

QPushButton* przyciskFiskalny(QLayout* l, QWidget* parent, const QString& tekst)
{
    auto* b = new QPushButton(tekst, parent);
    l->addWidget(b);
    return b;
}

// Zero becomes an empty text, so that columns with few amounts stay readable.
QString kwotaFiskalna(Currency c) { return c.isZero() ? QString() : FormatAmount(c, 2); }
QString dataFiskalna(TDateTime d) { return d == 0 ? QString() : DateTimeToQDate(d).toString(QStringLiteral("yyyy-MM-dd")); }

// The main window's period and text filter, unless a test put its own.
bool wOkresieGlownym(const std::function<bool(TDateTime)>& wlasny, TDateTime d)
{
    if (wlasny)
        return wlasny(d);
    // Without a filter bar nothing is filtered out: each date counts as inside the period.
    return !GlownaBelka || GlownaBelka->WOkresie(d);
}

QString filtrGlowny(const std::function<QString()>& wlasny)
{
    if (wlasny)
        return wlasny();
    // An empty text means no filter; both Refill methods test for it before they ask a record to
    // match.
    return GlownyFiltr ? GlownyFiltr->text() : QString();
}

// Runs a window action; a refusal was shown already and only stops the action.
void akcja(const std::function<void()>& f)
{
    // The buttons and menu entries call this from Qt slots, and an exception must not leave a
    // slot. Exceptions of other types than the two caught here still pass through.
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
}

// The list's table print, titled with the filter bar's period.
int DrukujTabeleOkna(TwoxGrid* sg) { return DrukujTabele(sg, GlownaBelka ? GlownaBelka->GetOkresTekst() : QString(), 1); }

// Reads a typed amount without going through floating point and returns false for an unreadable
// one, leaving wynik as it was. Spaces are dropped and a comma counts as a point. "1 234,5"
// becomes "1234.5", splits into "1234" and "5", and the second part is filled up to "5000", so
// with a Scale of 10000 the result is 12345000 units.
bool czytajKwote(const QString& tekst, Currency& wynik)
{
    QString t = tekst.trimmed();
    t.remove(u' ');
    t.replace(u',', u'.');
    // An empty field is a valid zero. This matches the report editor, which shows a zero amount as
    // an empty field.
    if (t.isEmpty()) {
        wynik = Currency();
        return true;
    }
    bool ok = false;
    // The sign is set aside and put back at the end so that it covers the fraction too: "-1,25" is
    // 10000 + 2500 = 12500 units, then -12500. Parsed with its sign, the -1 would have 0.25 added
    // to it and end as -0.75.
    const bool minus = t.startsWith(u'-');
    const QStringList czesci = t.mid(minus ? 1 : 0).split(u'.');
    // The conversion fills ok, so it must stand before the !ok test. More than one separator is
    // refused, and so is a missing whole part: ",5" has to be typed as "0,5".
    if (czesci.size() > 2 || czesci[0].toLongLong(&ok) < 0 || !ok)
        return false;
    qint64 jednostki = czesci[0].toLongLong() * Currency::Scale;
    if (czesci.size() == 2) {
        // Four places are the finest step stored; a longer fraction is refused, not rounded.
        if (czesci[1].size() > 4)
            return false;
        // Padding on the right gives the digits their place value: "5" becomes 5000 and "05"
        // becomes 0500. A trailing separator, as in "7,", gives "0000" and is accepted.
        jednostki += czesci[1].leftJustified(4, u'0').toLongLong(&ok);
        if (!ok)
            return false;
    }
    wynik = Currency::fromUnits(minus ? -jednostki : jednostki);
    return true;
}

} // namespace

// ---- The printer console ----

TeFiskalizator::TeFiskalizator(QWidget* owner) : TwoxForm(owner), lacze_(new TLaczeFiskalne(this))
{
    setWindowTitle(QStringLiteral("Fiskalizator"));
    auto* l = new QVBoxLayout(this);
    auto* rzad = new QHBoxLayout();
    l->addLayout(rzad);
    bPolacz = przyciskFiskalny(rzad, this, QStringLiteral("Połącz"));
    bRozlacz = przyciskFiskalny(rzad, this, QStringLiteral("Rozłącz"));
    bWyczysc = przyciskFiskalny(rzad, this, QStringLiteral("Wyczyść"));
    portState = new QLabel(this);
    rzad->addWidget(portState, 1);
    auto* zapytania = new QHBoxLayout();
    l->addLayout(zapytania);
    bCzytajStawki = przyciskFiskalny(zapytania, this, QStringLiteral("Odczytaj stawki"));
    posnetLogujKasjera = przyciskFiskalny(zapytania, this, QStringLiteral("Loguj kasjera"));
    posnetStatusDrukarki = przyciskFiskalny(zapytania, this, QStringLiteral("Status drukarki"));
    bInformacjeKasowe = przyciskFiskalny(zapytania, this, QStringLiteral("Informacje kasowe"));
    novitusInfo = przyciskFiskalny(zapytania, this, QStringLiteral("Info ogólne"));
    novitusBateria = przyciskFiskalny(zapytania, this, QStringLiteral("Bateria i zasilanie"));
    auto* wartosci = new QGridLayout();
    l->addLayout(wartosci);
    // Seven labels in grid columns 0 to 6, one for each letter from A to G. PokazDaneDrukarki
    // fills them by the same index, so both loops must keep the same count; the receipts label
    // follows in column 7.
    for (int i = 0; i < 7; ++i) {
        auto* lb = new QLabel(this);
        lbStawki << lb;
        wartosci->addWidget(lb, 0, i);
    }
    lbIloscParagonow = new QLabel(this);
    wartosci->addWidget(lbIloscParagonow, 0, 7);
    auto* pamieci = new QHBoxLayout();
    l->addLayout(pamieci, 1);
    mStatus = new QPlainTextEdit(this);
    mStatus->setReadOnly(true);
    mSockData = new QPlainTextEdit(this);
    mSockData->setReadOnly(true);
    pamieci->addWidget(mStatus, 2);
    pamieci->addWidget(mSockData, 1);
    resize(900, 520);

    // The buttons only start a command on the link. What the printer answers reaches the window
    // through this signal, which redraws everything from the collected data and the log.
    connect(lacze_, &TLaczeFiskalne::Zmiana, this, [this] { PokazDaneDrukarki(); });
    connect(bPolacz, &QPushButton::clicked, this, [this] { akcja([this] { lacze_->Polacz(); }); });
    connect(bRozlacz, &QPushButton::clicked, this, [this] { akcja([this] { lacze_->Rozlacz(); }); });
    connect(bWyczysc, &QPushButton::clicked, this, [this] {
        lacze_->WyczyscWszystko();
        // the status line confirms it: the emptied memos alone look like nothing happened
        if (StoreServices().PokazStatus)
            StoreServices().PokazStatus(QStringLiteral("Wyczyszczono dziennik i dane drukarki fiskalnej"));
    });
    connect(bCzytajStawki, &QPushButton::clicked, this, [this] { akcja([this] { lacze_->CzytajStawki(); }); });
    connect(posnetLogujKasjera, &QPushButton::clicked, this, [this] { akcja([this] { lacze_->LogujKasjera(); }); });
    connect(posnetStatusDrukarki, &QPushButton::clicked, this, [this] { akcja([this] { lacze_->StatusDrukarki(); }); });
    connect(bInformacjeKasowe, &QPushButton::clicked, this, [this] { akcja([this] { lacze_->InformacjeKasowe(); }); });
    connect(novitusInfo, &QPushButton::clicked, this, [this] { akcja([this] { lacze_->InfoOgolne(); }); });
    connect(novitusBateria, &QPushButton::clicked, this, [this] { akcja([this] { lacze_->BateriaIZasilanie(); }); });
}

TeFiskalizator::~TeFiskalizator() = default;

void TeFiskalizator::showEvent(QShowEvent* e)
{
    // The settings are read at each show, so a changed printer type takes effect the next time the
    // window appears. Buttons of a printer that is not set up are hidden, and the data is drawn
    // before the base class handles the event.
    const TUstawieniaLacza u = TUstawieniaLacza::Czytaj();
    posnetStatusDrukarki->setVisible(u.Posnet);
    bInformacjeKasowe->setVisible(u.Novitus);
    novitusInfo->setVisible(u.Novitus);
    novitusBateria->setVisible(u.Novitus);
    PokazDaneDrukarki();
    TwoxForm::showEvent(e);
}

void TeFiskalizator::PokazDaneDrukarki()
{
    // The whole view is rebuilt from the printer's key and value pairs and the link's log, so it
    // can be called at any moment and in any state of the connection.
    const TDaneDrukarki& d = DaneDrukarkiFiskalnej();
    QStringList linie;
    for (auto it = d.Wszystkie().cbegin(); it != d.Wszystkie().cend(); ++it)
        linie << it.key() + u'=' + it.value();
    mSockData->setPlainText(linie.join(u'\n'));
    mStatus->setPlainText(lacze_->Log().join(u'\n'));
    for (int i = 0; i < 7; ++i) {
        // The index becomes the letter that ends the keys: i = 1 gives B and reads "stawka_B" and
        // "suma_B".
        const QChar litera(u'A' + i);
        // The two values go in with a single arg call, so a percent sign followed by a digit in
        // the first is not taken for the place of the second.
        lbStawki[i]->setText(QStringLiteral("stawka %1:\n%2\n%3")
                                 .arg(litera)
                                 .arg(d.Wartosc(QStringLiteral("stawka_") + litera), d.Wartosc(QStringLiteral("suma_") + litera)));
    }
    lbIloscParagonow->setText(QStringLiteral("ilość paragonów: %1\ngotówka w kasie: %2")
                                  .arg(d.Wartosc(QStringLiteral("ilosc_paragonow")), d.Wartosc(QStringLiteral("gotowka"))));
    const QString stan = lacze_->StanPolaczenia();
    portState->setText(stan);
    // Connect and disconnect exclude each other. Clearing is offered as long as there is either
    // printer data or a log to clear.
    const bool polaczony = lacze_->Polaczone();
    bPolacz->setEnabled(!polaczony);
    bRozlacz->setEnabled(polaczony);
    bWyczysc->setEnabled(!d.Wszystkie().isEmpty() || !lacze_->Log().isEmpty());
}

// ---- Receipts ----

TeParagony::TeParagony(QWidget* owner) : TwoxForm(owner), lista_(std::make_shared<TwoxTempList>())
{
    setWindowTitle(QStringLiteral("Paragony"));
    auto* l = new QVBoxLayout(this);
    auto* rzad = new QHBoxLayout();
    l->addLayout(rzad);
    bParagon = przyciskFiskalny(rzad, this, QStringLiteral("Paragon fiskalny"));
    bParagon_zNIP = przyciskFiskalny(rzad, this, QStringLiteral("Paragon z NIP"));
    bSklonuj = przyciskFiskalny(rzad, this, QStringLiteral("Faktura do paragonu"));
    bSklonuj->setToolTip(QStringLiteral("Duplikuj"));
    bKorekta = przyciskFiskalny(rzad, this, QStringLiteral("Korekta faktury uproszczonej"));
    cbTylkoFiskalne = new QCheckBox(QStringLiteral("tylko fiskalne"), this);
    cbRuchy = new QCheckBox(QStringLiteral("Ruchy"), this);
    rzad->addStretch();
    rzad->addWidget(cbTylkoFiskalne);
    rzad->addWidget(cbRuchy);
    // The header order fixes the column numbers used in Refill: 7 to 17 are the amounts, 18 the
    // payment form and 19 the stock movements. A column inserted here shifts all numbers after it,
    // including those in the colour rule and in SetColumnVisible.
    sg = siatkaFiskalna(this, "sg", QStringLiteral("Paragony"),
                        {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("numer"), QStringLiteral("fiskalizacja"),
                         QStringLiteral("schemat"), QStringLiteral("NIP"), QStringLiteral("faktura"), QStringLiteral("23%"),
                         QStringLiteral("VAT"), QStringLiteral("8%"), QStringLiteral("VAT"), QStringLiteral("5%"),
                         QStringLiteral("VAT"), QStringLiteral("0%"), QStringLiteral("zw"), QStringLiteral("np"),
                         QStringLiteral("VAT"), QStringLiteral("brutto"), QStringLiteral("płatność"), QStringLiteral("ruchy")});
    sg->SetColWidth(4, 160);
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject*, int kol, bool, QColor&, QColor&, bool& sciemnij, QFont&) {
        if (kol == 19)
            sciemnij = true;
    };
    l->addWidget(sg, 3);
    pcDolny = new QTabWidget(this);
    pcDolny->setObjectName(QStringLiteral("pcDolny"));
    pWykres = new QWidget(pcDolny);
    pWykres->setObjectName(QStringLiteral("Wykres"));
    pcDolny->addTab(pWykres, QStringLiteral("Podsumowanie"));
    // Column numbers for PokazPozycje: 4 to 6 are the stock columns shown with "Ruchy", 7 is the
    // unit, 8 the gross value and 11 the VAT amount.
    sgDolny = siatkaFiskalna(pcDolny, "sgDolny", QStringLiteral("Pozycje paragonu"),
                             {QStringLiteral("lp"), QStringLiteral("mag"), QStringLiteral("nazwa"), QStringLiteral("ilość"),
                              QStringLiteral("ruchy"), QStringLiteral("braki"), QStringLiteral("OK"), QStringLiteral("jm"),
                              QStringLiteral("wartość brutto"), QStringLiteral("litera"), QStringLiteral("stawka"),
                              QStringLiteral("kwota VAT")});
    sgDolny->SetColWidth(2, 200);
    // quantities of different units add up to nothing
    BezSumyWStopce(sgDolny, {3, 4, 5});
    sgDolny->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor& pisak, bool& sciemnij,
                                  QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        // A service gets its own background, and a selected row keeps the selection colour. For
        // goods, the warehouse column and the three stock columns are darkened instead.
        if (t->Usluga()) {
            if (!sel)
                tlo = kUsluga;
        } else if (kol == 1 || (kol >= 4 && kol <= 6)) {
            sciemnij = true;
        }
        // a line of a costed procedure is written in blue
        if (!t->GUID_Procedury().isEmpty())
            pisak = kProcedura;
        // Stands after the service colour on purpose: a service without a unit has a green row but
        // an amber unit cell.
        if (kol == 7 && t->jm().isEmpty() && !sel)
            tlo = kBursztyn;
    };
    pcDolny->addTab(sgDolny, QStringLiteral("Szczegóły"));
    l->addWidget(pcDolny, 2);
    resize(1100, 640);
    // Both boxes need a full refill: the first changes which receipts are collected, the second
    // which columns are computed.
    connect(cbTylkoFiskalne, &QCheckBox::toggled, this, [this] { Refill(); });
    connect(cbRuchy, &QCheckBox::toggled, this, [this] { Refill(); });
    sg->OnClick = [this](QObject*) { PokazPozycje(); };
    sg->OnDblClick = [this](TwoxGrid*) {
        akcja([this] {
            // edited locked: the changes are one version of the receipt, in its own store
            if (TParagon* p = Wybrany(); p && p->Edytuj()) {
                // the stock update follows the stored lines (when the warehouse is there)
                if (WspolneUslugi().AktualizujStany)
                    p->AktualizujStany();
                Refill();
            }
        });
    };
    connect(bParagon, &QPushButton::clicked, this, [this] { NowyParagon(false); });
    connect(bParagon_zNIP, &QPushButton::clicked, this, [this] { NowyParagon(true); });
    connect(bSklonuj, &QPushButton::clicked, this, [this] { FakturaDoParagonu(); });
    connect(bKorekta, &QPushButton::clicked, this, [this] { KorektaFakturyUproszczonej(); });

    pm = new QMenu(this);
    // Adds a menu entry. One with a key is also added to the window itself, so that the key works
    // while the menu is closed. The action is returned so that the caller can keep it in
    // naWybranym_.
    auto pozycja = [this](const QString& tekst, QKeySequence klawisz, const std::function<void()>& f) {
        QAction* a = pm->addAction(tekst);
        if (!klawisz.isEmpty()) {
            a->setShortcut(klawisz);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    pozycja(QStringLiteral("Nowy paragon z NIP"), {}, [this] { NowyParagon(true); });
    // Entries kept in naWybranym_ make sense only for a chosen receipt; PokazPozycje switches them
    // together with the buttons.
    naWybranym_ << pozycja(QStringLiteral("Faktura do tego paragonu"), {}, [this] { FakturaDoParagonu(); })
                << pozycja(QStringLiteral("Korekta faktury uproszczonej"), {}, [this] { KorektaFakturyUproszczonej(); });
    pm->addSeparator();
    naWybranym_ << pozycja(QStringLiteral("Ruchy magazynowe..."), {}, [this] { akcja([this] { Ruchymagazynowe1Click(); }); });
    pozycja(QStringLiteral("Drukuj wykaz"), {}, [this] { akcja([this] { wykazfaktur1Click(); }); });
    // a fiscal receipt is issued with "Paragon fiskalny"; the entry stays without an action
    QAction* nowyFiskalny = pm->addAction(QStringLiteral("Nowy paragon fiskalny..."));
    nowyFiskalny->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    nowyFiskalny->setEnabled(false);
    sg->PopupMenu = pm;
    panelGrida = panelListy(l, this, sg, pm);
}

TeParagony::~TeParagony() = default;

void TeParagony::wykazfaktur1Click() { DrukujTabeleOkna(sg); }

void TeParagony::Ruchymagazynowe1Click()
{
    if (TParagon* p = Wybrany())
        PokazRuchyDokumentu(p->sGUID());
}

void TeParagony::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // The flag must be set before Refill, which returns at once while pokazany_ is false. On the
    // first show the chart is prepared after Refill, so it is loaded here from the list Refill has
    // just made; on later shows Refill loads it.
    const bool pierwszy = !pokazany_;
    pokazany_ = true;
    Refill();
    if (pierwszy) {
        TePanelWykres::Przygotuj(pWykres, GlownaBelka, 0, Wykres);
        if (Wykres && !Wykres->isHidden())
            Wykres->WczytajListe(*lista_, true);
    }
}

// Null when no row is chosen or the row's object is no receipt; callers must test it.
TParagon* TeParagony::Wybrany() const { return dynamic_cast<TParagon*>(sg->CurrentObject()); }

void TeParagony::Refill()
{
    // Before the first show there is nothing to fill; showEvent makes the first real call.
    if (!pokazany_)
        return;
    paragony_.clear();
    const QString filtr = filtrGlowny(TekstFiltru);
    const bool tylkoFiskalne = cbTylkoFiskalne->isChecked();
    // Adds the matching receipts of one store to paragony_, going from the last stored to the
    // first. A null store adds nothing, and records that are deleted or are no receipts are
    // skipped.
    auto zbierz = [&](TBazaX1* baza) {
        if (!baza)
            return;
        for (int i = baza->Count() - 1; i >= 0; --i) {
            auto* p = dynamic_cast<TParagon*>(baza->GetItem(i));
            if (!p || p->GetUsuniety() || (tylkoFiskalne && !dynamic_cast<TParFiskalny*>(p)))
                continue;
            if (!wOkresieGlownym(WOkresie, p->DataWystawienia()) || (!filtr.isEmpty() && !p->PasujeDoFiltra(filtr)))
                continue;
            paragony_ << p;
        }
    };
    zbierz(BazaParagonow());
    // The invoice store can also hold TParagon objects, and the cast in zbierz picks them out from
    // the other invoices. It is not searched at all when only fiscal receipts are wanted.
    if (!tylkoFiskalne)
        zbierz(BazaFaktur());
    // The grid does not read paragony_ directly: the receipts are put into a temporary list first,
    // and lista_ keeps that list alive for the grid and the chart after this method returns.
    auto lista = std::make_shared<TwoxTempList>(int(paragony_.size()));
    for (TParagon* p : std::as_const(paragony_))
        lista->DodajObiekt(p, false);
    lista_ = lista;
    const bool ruchy = cbRuchy->isChecked();
    WypelnijTabele(sg, lista_.get(), 0, false, [ruchy](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* p = dynamic_cast<TParagon*>(obj);
        if (!p)
            return;
        const TPodsumowanieFiskalne s(*p);
        const bool fiskalny = dynamic_cast<TParFiskalny*>(p) != nullptr;
        g->PutDate(row, 1, p->DataWystawienia());
        g->PutText(row, 2, p->Numer());
        // Three states in one column: a tick for a fiscalised receipt, an empty cell for a fiscal
        // one still waiting, and "niefiskalny" for a receipt that is no TParFiskalny.
        g->PutText(row, 3, fiskalny ? (p->Zafiskalizowana() ? QStringLiteral("✓") : QString()) : QStringLiteral("niefiskalny"));
        g->PutText(row, 4, OpisSchematu(SchematFiskalny(*p)));
        g->PutText(row, 5, p->NIPnabywcy());
        g->PutText(row, 6, p->WystawionoFaktureDoTegoParagonu() ? p->DoDokumentu() : QString());
        // Must follow the header order: net and VAT for A, B and C, net alone for D, E and F, then
        // total VAT and gross. Entry k goes to column 7 + k, so the net of A lands in column 7 and
        // the gross, k = 10, in column 17.
        const Currency kwoty[] = {s.Litera(u'A').Netto, s.Litera(u'A').VAT, s.Litera(u'B').Netto, s.Litera(u'B').VAT,
                                  s.Litera(u'C').Netto, s.Litera(u'C').VAT, s.Litera(u'D').Netto, s.Litera(u'E').Netto,
                                  s.Litera(u'F').Netto, p->VAT(),           p->Brutto()};
        for (int k = 0; k < 11; ++k)
            g->PutCurrency(row, 7 + k, kwoty[k], pfCurr00);
        g->PutText(row, 18, p->FormaPlatnosci());
        // The stock state is worked out for each receipt only on demand; without "Ruchy" column 19
        // is hidden and the work would be wasted.
        if (ruchy) {
            TStanyDokumentu st;
            p->GetStanyDokumentu(st);
            g->PutText(row, 19, st.Kompletne ? QStringLiteral("✓") : st.Opis);
        }
    });
    sg->SetColumnVisible(19, ruchy);
    // The refill may have changed the chosen row, so the lower grid and the enabled actions are
    // brought into line with it.
    PokazPozycje();
    if (Wykres && !Wykres->isHidden())
        Wykres->WczytajListe(*lista_, true);
}

void TeParagony::PokazPozycje()
{
    // Follows the chosen receipt: switches the actions that need one and refills the lower grid
    // with its lines. Without a receipt the loop below adds nothing and the grid is emptied.
    TParagon* p = Wybrany();
    // the actions on a receipt wait for one to be chosen
    bSklonuj->setEnabled(p != nullptr);
    bKorekta->setEnabled(p != nullptr);
    for (QAction* a : naWybranym_)
        a->setEnabled(p != nullptr);
    const bool ruchy = cbRuchy->isChecked();
    // The new list is built beside pozycje_ and replaces it only after the grid has been refilled,
    // so the list shown until now is not freed while the grid may still refer to it.
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; p && i < p->IlePozycji(); ++i)
        if (TTowar* t = p->Pozycja(i))
            nowa->DodajObiekt(t, false);
    WypelnijTabele(sgDolny, nowa.get(), 0, false, [ruchy](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        QString litera;
        // A VAT rate without a fiscal letter raises an exception; "?" marks that line, and the
        // remaining lines are still shown.
        try {
            litera = QString(FiscalVatLetter(true, t->StawkaVAT()));
        } catch (const Exception&) {
            litera = QStringLiteral("?");
        }
        g->PutText(row, 1, t->MagazynTowaruMagazynu());
        g->PutText(row, 2, t->Nazwa());
        KomorkaKwoty(g, row, 3, t->Ilosc(), QtyText(t->Ilosc()));
        // with "Ruchy" ticked: what the line moved, what is missing and whether it is complete
        if (ruchy) {
            const TStanyTowaru st = StanTowaru(*t);
            KomorkaKwoty(g, row, 4, st.Zapisane, QtyText(st.Zapisane));
            // A difference of zero has an empty text, so that the column draws attention to real
            // shortages; the number itself is still given to the cell.
            KomorkaKwoty(g, row, 5, st.Roznica, st.Roznica.isZero() ? QString() : QtyText(st.Roznica));
            g->PutText(row, 6, st.Zgodny ? QStringLiteral("✓") : st.OpisStanu);
        }
        g->PutText(row, 7, t->jm());
        // The line's value is computed from the price after the discount and rounded for each
        // line: 3 pieces at 1.99 give 5.97.
        g->PutCurrency(row, 8, RoundMoney(t->Ilosc() * t->CenaPoRabacie()), pfCurrZero);
        g->PutText(row, 9, litera);
        g->PutText(row, 10, VatRateText(t->StawkaVAT()));
        g->PutCurrency(row, 11, t->VATnaFakturze(), pfCurrZero);
    });
    pozycje_ = std::move(nowa);
    // Hides what was left unwritten above: without "Ruchy" no row has values in these three
    // columns.
    for (int k : {4, 5, 6})
        sgDolny->SetColumnVisible(k, ruchy);
}

void TeParagony::NowyParagon(bool zNIP)
{
    akcja([this, zNIP] {
        QString nip;
        // The number is asked for before anything is created, so cancelling the box leaves no
        // receipt behind.
        if (zNIP) {
            TwoxFlexInputBoxArgs a;
            a.Caption = QStringLiteral("Podaj NIP nabywcy");
            a.Label1 = QStringLiteral("NIP");
            TwoxFlexInputBoxResult r;
            woxFlexInputBox(a, r);
            if (!r.ok)
                return;
            nip = r.text1.trimmed();
        }
        // A null pointer stands for a receipt without a NIP. With zNIP the pointer is passed even
        // when the typed text is empty, so the two cases stay distinct.
        if (WystawNowyParagon(zNIP ? &nip : nullptr))
            Refill();
    });
}

void TeParagony::FakturaDoParagonu()
{
    akcja([this] {
        TParagon* p = Wybrany();
        if (!p)
            return;
        // The list is read again only after an invoice was made, since the receipt's "faktura"
        // cell may have changed then.
        if (p->WystawFaktureDoParagonu())
            Refill();
    });
}

void TeParagony::KorektaFakturyUproszczonej()
{
    akcja([this] {
        if (TParagon* p = Wybrany())
            p->KorektaFakturyUproszczonej();
    });
}

// Keeps a reference to the receipt, which must therefore outlive the window. The controls are a
// copy of its header: Wypelnij loads them from the record and zapiszPola writes them back.
TeParagon::TeParagon(TParagon& paragon, QWidget* owner) : TwoxForm(owner), paragon_(paragon)
{
    setWindowTitle(JoinScalarValues({paragon.NazwaDokumentu(), paragon.Numer()}));
    auto* l = new QVBoxLayout(this);
    auto* pola = new QFormLayout();
    l->addLayout(pola);
    cbZafiskalizowano = new QCheckBox(this);
    eNrParagonu = new QLineEdit(this);
    eNumer = new QLineEdit(this);
    // the payment form and the category are picked from their dictionaries
    auto* forma = new TwoxEdit(this);
    // The dictionary is looked up by this name, so the text has to match the name of the
    // dictionary exactly.
    forma->SetSlownik(SlownikWgNazwy(QStringLiteral("Formy platnosci")));
    eFormaPlatnosci = forma;
    eNIP = new QLineEdit(this);
    // Shown for information; zapiszPola does not write it back.
    eNIP->setReadOnly(true);
    auto* kategoria = new TwoxEdit(this);
    kategoria->SetSlownik(SlownikWgNazwy(QStringLiteral("Faktury-Kategorie")));
    eKategoria = kategoria;
    pola->addRow(QStringLiteral("Zafiskalizowano"), cbZafiskalizowano);
    pola->addRow(QStringLiteral("Nr paragonu fiskalnego"), eNrParagonu);
    pola->addRow(QStringLiteral("Numer"), eNumer);
    eDataWystawienia = new QDateEdit(this);
    eDataWystawienia->setCalendarPopup(true);
    eDataWystawienia->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    pola->addRow(QStringLiteral("Data wystawienia"), eDataWystawienia);
    cbFaktura = new QCheckBox(this);
    cbFaktura->setEnabled(false);
    pola->addRow(QStringLiteral("Wystawiono fakturę FP"), cbFaktura);
    pola->addRow(QStringLiteral("Forma płatności"), eFormaPlatnosci);
    pola->addRow(QStringLiteral("NIP nabywcy"), eNIP);
    pola->addRow(QStringLiteral("Kategoria"), eKategoria);
    auto* rzad = new QHBoxLayout();
    l->addLayout(rzad);
    bDopiszzReki = przyciskFiskalny(rzad, this, QStringLiteral("Dopisz z ręki Ins"));
    bMagazyn = przyciskFiskalny(rzad, this, QStringLiteral("Dodaj z magazynu F3"));
    eCzytnik = new TwoxCzytnikEdit(this);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    rzad->addWidget(eCzytnik);
    bOdswiez = przyciskFiskalny(rzad, this, QStringLiteral("Odśwież"));
    rzad->addStretch();
    bMegafon = przyciskFiskalny(rzad, this, QStringLiteral("Czytaj"));
    bMegafon->setToolTip(QStringLiteral("Czytaj paragon na głos"));
    bRuchy = przyciskFiskalny(rzad, this, QStringLiteral("Ruchy magazynowe"));
    // The five columns must match the list of texts built in Wypelnij. Row numbers are the
    // positions of the lines in the receipt, which WybranaPozycja relies on.
    sg = tabelaFiskalna(this, {QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("cena"), QStringLiteral("litera"),
                               QStringLiteral("wartość")});
    l->addWidget(sg, 1);
    auto* dol = new QHBoxLayout();
    l->addLayout(dol);
    lbSuma = new QLabel(this);
    lbSchemat = new QLabel(this);
    dol->addWidget(lbSuma);
    dol->addWidget(lbSchemat, 1);
    bGotowe = przyciskFiskalny(dol, this, QStringLiteral("Wystaw i fiskalizuj"));
    // Makes Enter in the window issue the receipt; eventFilter lifts this while the barcode field
    // has the focus.
    bGotowe->setDefault(true);
    resize(760, 520);

    pm = new QMenu(this);
    // Adds a menu entry for a member function, run through akcja. The list of keys allows several
    // for one entry, as F4 and Insert for a line typed by hand, and adding the action to the
    // window makes them work while the menu is closed.
    auto pozycja = [this](const QString& tekst, QList<QKeySequence> klawisze, void (TeParagon::*handler)()) {
        QAction* a = pm->addAction(tekst);
        if (!klawisze.isEmpty()) {
            a->setShortcuts(klawisze);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        if (handler)
            connect(a, &QAction::triggered, this, [this, handler] { akcja([this, handler] { (this->*handler)(); }); });
        return a;
    };
    pozycja(QStringLiteral("Dodaj pozycję z ręki"), {QKeySequence(Qt::Key_F4), QKeySequence(Qt::Key_Insert)}, &TeParagon::bDodajClick);
    pozycja(QStringLiteral("Dodaj towar z magazynu"), {QKeySequence(Qt::Key_F3)}, &TeParagon::bDodajzMagazynuClick);
    pozycja(QStringLiteral("Dodaj usługę"), {QKeySequence(Qt::CTRL | Qt::Key_U)}, &TeParagon::Dodajusug1Click);
    // procedures are not part of a receipt yet: the entry is shown without an action
    pm->addAction(QStringLiteral("Dodaj procedurę"))->setEnabled(false);
    pozycja(QStringLiteral("Zmień"), {}, &TeParagon::bEdytujClick);
    pm->addSeparator();
    pozycja(QStringLiteral("Wstaw do faktury"), {}, &TeParagon::eCzytnikButtonClick);
    sg->setContextMenuPolicy(Qt::CustomContextMenu);
    // A table reports the click in the coordinates of its viewport, so the position is converted
    // from the viewport and not from the table.
    connect(sg, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(sg->viewport()->mapToGlobal(p)); });

    connect(bDopiszzReki, &QPushButton::clicked, this, [this] { akcja([this] { bDodajClick(); }); });
    connect(bMagazyn, &QPushButton::clicked, this, [this] { akcja([this] { bDodajzMagazynuClick(); }); });
    connect(bOdswiez, &QPushButton::clicked, this, [this] { Wypelnij(); });
    OdswiezPoWyjsciu(sg, [this] { Wypelnij(); });
    connect(bRuchy, &QPushButton::clicked, this, [this] { akcja([this] { bRuchyClick(); }); });
    connect(bMegafon, &QPushButton::clicked, this, [this] { akcja([this] { paragon_.CzytajNaGlos(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { akcja([this] { bGotoweClick(); }); });
    connect(sg, &QTableWidget::cellDoubleClicked, this, [this] { akcja([this] { bEdytujClick(); }); });
    // Moving through the lines refreshes the total and the fiscal scheme straight from the
    // receipt, without a full Wypelnij.
    connect(sg, &QTableWidget::currentCellChanged, this, [this] {
        lbSuma->setText(ZlotyText(false, paragon_.Brutto()));
        lbSchemat->setText(OpisSchematu(SchematFiskalny(paragon_)));
    });
    // The field's button, its accepted event and Enter all lead to one handler, which also covers
    // the empty field.
    eCzytnik->OnButtonClick = [this](T_woxEdit*) { akcja([this] { eCzytnikButtonClick(); }); };
    eCzytnik->OnAccepted = [this](T_woxEdit*) { akcja([this] { eCzytnikButtonClick(); }); };
    connect(eCzytnik, &QLineEdit::returnPressed, this, [this] { akcja([this] { eCzytnikButtonClick(); }); });
    // Enter of a scanner belongs to the barcode, not to "Wystaw i fiskalizuj"
    eCzytnik->installEventFilter(this);
    // a stored receipt takes no new lines by barcode
    eCzytnik->setVisible(!paragon.IsInRegisteredStore());
    // Comes last because it touches all the controls, the table and the menu made above.
    Wypelnij();
}

bool TeParagon::eventFilter(QObject* o, QEvent* e)
{
    // When the field gains the focus the button stops being the default one, and when it loses the
    // focus the button becomes it again. The event is only watched: it goes on to the base class.
    if (o == eCzytnik && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        bGotowe->setDefault(e->type() == QEvent::FocusOut);
    return TwoxForm::eventFilter(o, e);
}

void TeParagon::Wypelnij()
{
    // Loads all controls from the receipt, so header values typed but not yet stored are
    // overwritten. For this reason the methods that change lines call zapiszPola before they get
    // here.
    cbZafiskalizowano->setChecked(paragon_.Zafiskalizowana());
    eNrParagonu->setText(paragon_.NrParagonuFiskalnego());
    eNumer->setText(paragon_.Numer());
    // A receipt without a date shows today. zapiszPola then finds the shown date different from
    // the stored one and writes it, so the receipt gets a date with the first action that stores
    // the fields.
    eDataWystawienia->setDate(DateTimeToQDate(paragon_.DataWystawienia() == 0 ? Date() : paragon_.DataWystawienia()));
    cbFaktura->setChecked(paragon_.WystawionoFaktureDoTegoParagonu());
    eFormaPlatnosci->setText(paragon_.FormaPlatnosci());
    eNIP->setText(paragon_.NIPnabywcy());
    eKategoria->setText(paragon_.Kategoria());
    // The row count is set first, because wierszFiskalny writes into existing rows. A null line
    // leaves its row as it is but keeps its place, so the later rows still match their positions
    // in the receipt.
    sg->setRowCount(paragon_.IlePozycji());
    for (int i = 0; i < paragon_.IlePozycji(); ++i) {
        TTowar* t = paragon_.Pozycja(i);
        if (!t)
            continue;
        QString litera;
        try {
            litera = QString(FiscalVatLetter(true, t->StawkaVAT()));
        } catch (const Exception&) {
            litera = QStringLiteral("?");
        }
        wierszFiskalny(sg, i,
                       {t->Nazwa(), JoinScalarValues({QtyText(t->Ilosc()), t->jm()}), FormatAmount(t->CenaPoRabacie(), 2), litera,
                        FormatAmount(RoundMoney(t->Ilosc() * t->CenaPoRabacie()), 2)});
        // The colour belongs to single cells in this table, so it is set on each cell after the
        // row has been written; new items would otherwise come without it.
        if (t->Usluga())
            for (int k = 0; k < sg->columnCount(); ++k)
                if (QTableWidgetItem* it = sg->item(i, k))
                    it->setBackground(kUslugaParagonu);
    }
    lbSuma->setText(ZlotyText(false, paragon_.Brutto()));
    lbSchemat->setText(OpisSchematu(SchematFiskalny(paragon_)));
    // a fiscalised receipt cannot change
    const bool zmienny = !paragon_.Zafiskalizowana();
    // The disabled table blocks editing by double click as well. The handlers test
    // Zafiskalizowana() themselves, because they can also be reached by other ways than these
    // controls.
    sg->setEnabled(zmienny);
    bDopiszzReki->setEnabled(zmienny);
    bMagazyn->setEnabled(zmienny);
    eCzytnik->setEnabled(zmienny);
    for (QAction* a : pm->actions())
        a->setEnabled(zmienny);
}

void TeParagon::zapiszPola()
{
    // Copies the header controls into the receipt. The NIP and the invoice mark are left out
    // because the user cannot change them here; texts are trimmed so that stray spaces are not
    // stored.
    paragon_.SetZafiskalizowana(cbZafiskalizowano->isChecked());
    paragon_.SetNrParagonuFiskalnego(eNrParagonu->text().trimmed());
    paragon_.SetNumer(eNumer->text().trimmed());
    // written back only when changed, so that a stored time of day is kept
    if (eDataWystawienia->date() != DateTimeToQDate(paragon_.DataWystawienia()))
        paragon_.SetDataWystawienia(QDateToDateTime(eDataWystawienia->date()));
    paragon_.SetFormaPlatnosci(eFormaPlatnosci->text().trimmed());
    paragon_.SetKategoria(eKategoria->text().trimmed());
}

TTowar* TeParagon::WybranaPozycja() const
{
    // currentRow() is -1 when nothing is chosen. The upper limit protects against a row that no
    // longer has a line in the receipt.
    const int r = sg->currentRow();
    return r >= 0 && r < paragon_.IlePozycji() ? paragon_.Pozycja(r) : nullptr;
}

void TeParagon::bDodajClick()
{
    // Adds a line typed by hand. The line joins the receipt before its editor opens, so each way
    // out other than acceptance has to take it back.
    if (paragon_.Zafiskalizowana())
        return;
    zapiszPola();
    auto* t = new TTowar(0, &paragon_);
    paragon_.DodajPozycje(t);
    bool ok = false;
    try {
        ok = t->Edytuj();
    } catch (...) {
        // Taken out of the receipt before it is deleted, so that the receipt keeps no pointer to
        // freed memory. The exception is then passed on to akcja, which shows the message.
        paragon_.Pozycje()->RemoveItem(t);
        delete t;
        Wypelnij();
        throw;
    }
    // a cancelled editor takes the new line back out
    if (!ok) {
        paragon_.Pozycje()->RemoveItem(t);
        delete t;
    }
    Wypelnij();
}

void TeParagon::dodajZWyboru(int tryb)
{
    // the shortcuts reach here even when the buttons are off
    if (paragon_.Zafiskalizowana())
        return;
    // The header is stored first, since the Wypelnij calls below would replace what was typed
    // there.
    zapiszPola();
    // The mode changes the prompt as well as the choice: services get their own name label and no
    // service tick.
    const bool uslugi = tryb == twUslugi;
    bool wybrano = false;
    const QVector<TTowar*> towary = WybierzTowary(&paragon_, tryb, wybrano);
    for (TTowar* towar : towary) {
        // One prompt for each chosen item, filled with its name, its unit, its price for this
        // receipt and a quantity of 1. Cancelling skips that item and goes on to the next, so
        // three chosen items with the second cancelled add two lines.
        TwoxFlexInputBoxArgs a;
        a.Caption = QStringLiteral("Dodaj pozycję paragonu");
        a.Label1 = uslugi ? QStringLiteral("Nazwa usługi") : QStringLiteral("Nazwa");
        a.Text1 = towar->Nazwa();
        a.AmountLabel1 = QStringLiteral("Cena");
        a.Amount1 = towar->CenaWgTypuCeny(&paragon_);
        a.AmountLabel2 = QStringLiteral("#Ilość");
        a.Amount2 = Currency::fromInt(1);
        a.Label2 = QStringLiteral("Jednostka miary");
        a.Text2 = towar->jm();
        if (!uslugi) {
            a.CheckLabel1 = QStringLiteral("usługa (nie wpływa na stany magazynowe)");
            a.Check1 = towar->Usluga();
        }
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        if (!r.ok)
            continue;
        TWpisPozycjiParagonu wpis;
        wpis.Nazwa = r.text1.trimmed();
        wpis.Jm = r.text2.trimmed();
        wpis.Cena = r.amount1;
        wpis.Ilosc = r.amount2;
        // In the services mode the tick is not offered and stays false here; DodajPozycjeZWyboru
        // learns of the mode through its last argument.
        wpis.Usluga = !uslugi && r.check1;
        DodajPozycjeZWyboru(paragon_, *towar, wpis, uslugi);
        // Refreshed after each added line, so the table is up to date behind the next prompt. The
        // call after the loop covers the case in which nothing was added.
        Wypelnij();
    }
    Wypelnij();
}

void TeParagon::bDodajzMagazynuClick() { dodajZWyboru(twWszystko); }

void TeParagon::Dodajusug1Click() { dodajZWyboru(twUslugi); }

void TeParagon::eCzytnikButtonClick()
{
    // Repeats the test of the disabled field, because the menu entry leads here as well.
    if (paragon_.Zafiskalizowana())
        return;
    const QString ean = eCzytnik->text().trimmed();
    // An empty field is a request to choose from the warehouse, not an error.
    if (ean.isEmpty())
        return bDodajzMagazynuClick();
    TTowar* towar = ZnajdzTowarPoEAN(ean);
    // Cleared before the result is tested, so the next scan starts with an empty field also when
    // the code was not found. An unknown code then falls back to the warehouse choice.
    eCzytnik->clear();
    if (!towar)
        return bDodajzMagazynuClick();
    zapiszPola();
    TwoxInputKwotyResult r;
    woxInputKwoty(JoinScalarValues({towar->EAN(), towar->Nazwa()}), QStringLiteral("Cena"), QStringLiteral("#Ilość"),
                  towar->CenaWgTypuCeny(&paragon_), Currency::fromInt(1), r);
    // Cancelling the price and quantity box adds no line; the header fields have been stored in
    // the receipt by then.
    if (!r.ok)
        return;
    DodajPozycjeZEAN(paragon_, *towar, r.amount1, r.amount2);
    Wypelnij();
}

void TeParagon::bEdytujClick()
{
    TTowar* t = WybranaPozycja();
    // A double click can arrive without a chosen line, and a fiscalised receipt takes no edits.
    if (!t || paragon_.Zafiskalizowana())
        return;
    zapiszPola();
    // The receipt is told of a change only when the line's editor was accepted, as the line and
    // not the receipt was edited.
    if (t->Edytuj())
        paragon_.Changed();
    Wypelnij();
}

void TeParagon::bRuchyClick() { PokazRuchyDokumentu(paragon_.sGUID()); }

void TeParagon::bGotoweClick()
{
    // The typed header has to be in the receipt before it is issued, because WystawIFiskalizuj
    // gets the receipt alone and not the controls.
    zapiszPola();
    if (WystawIFiskalizuj(paragon_))
        accept();
    // After a failure the window stays open and shows the state the receipt was left in, including
    // a lock if it did get fiscalised.
    Wypelnij();
}

// ---- Fiscal reports ----

TeFiskalne::TeFiskalne(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Raporty fiskalne"));
    auto* l = new QVBoxLayout(this);
    auto* rzad = new QHBoxLayout();
    l->addLayout(rzad);
    bNowy = przyciskFiskalny(rzad, this, QStringLiteral("Nowy raport"));
    bZmien = przyciskFiskalny(rzad, this, QStringLiteral("Zmień..."));
    bUsun = przyciskFiskalny(rzad, this, QStringLiteral("Usuń..."));
    bAnalizatorFiskalny = przyciskFiskalny(rzad, this, QStringLiteral("Analiza fiskalna"));
    rzad->addStretch();
    // Column numbers for Refill and the colour rule: 2 is the GTU, 5 to 13 the amounts by rate, 14
    // and 15 the totals.
    sg = siatkaFiskalna(this, "sg", QStringLiteral("Raporty fiskalne"),
                        {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("GTU"), QStringLiteral("numer raportu"),
                         QStringLiteral("opis"), QStringLiteral("netto 23"), QStringLiteral("VAT 23"), QStringLiteral("netto 8"),
                         QStringLiteral("VAT 8"), QStringLiteral("netto 5"), QStringLiteral("VAT 5"), QStringLiteral("netto 0"),
                         QStringLiteral("netto zw"), QStringLiteral("netto np"), QStringLiteral("netto razem"),
                         QStringLiteral("VAT razem")});
    sg->SetColWidth(4, 180);
    // a report whose GTU is not "RO" is marked, unless selected
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* r = dynamic_cast<TRaportFiskalny*>(obj);
        if (r && kol == 2 && !sel && r->GTU() != QLatin1String("RO"))
            tlo = kBursztyn;
    };
    l->addWidget(sg, 1);
    resize(1100, 560);
    // One action shared by the button, the double click and the menu entry. It captures only the
    // window, so each of them can hold its own copy.
    auto zmien = [this] {
        akcja([this] {
            // edited locked: the changes are one version of the report, in its own store
            if (TRaportFiskalny* r = Wybrany(); r && r->Edytuj()) {
                Refill();
            }
        });
    };
    connect(bNowy, &QPushButton::clicked, this, [this] { akcja([this] { bNowyClick(); }); });
    connect(bZmien, &QPushButton::clicked, this, zmien);
    sg->OnDblClick = [zmien](TwoxGrid*) { zmien(); };
    connect(bUsun, &QPushButton::clicked, this, [this] {
        akcja([this] {
            TRaportFiskalny* r = Wybrany();
            // Without a chosen report the condition ends before the question is asked. The report
            // is not used after its removal; Refill builds the list anew.
            if (!r || !MsgAskJoin({QStringLiteral("Czy usunąć raport"), r->Oznaczenie(), QStringLiteral("?")}, true))
                return;
            BazaRaportowFiskalnych()->UsunObiekt(r, true);
            Refill();
        });
    });
    connect(bAnalizatorFiskalny, &QPushButton::clicked, this, [this] { akcja([this] { bAnalizatorFiskalnyClick(); }); });
    sg->OnClick = [this](QObject*) { pokazWybor(); };
    pm = new QMenu(this);
    auto pozycjaRaportu = [this](const QString& tekst, const QKeySequence& klawisz, const std::function<void()>& f) {
        QAction* a = pm->addAction(tekst);
        if (!klawisz.isEmpty()) {
            a->setShortcut(klawisz);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    pozycjaRaportu(QStringLiteral("Nowy..."), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { akcja([this] { bNowyClick(); }); });
    QAction* zmienPozycja = pozycjaRaportu(QStringLiteral("Zmień..."), QKeySequence(Qt::ALT | Qt::Key_Return), zmien);
    // Clicks the button instead of repeating its code, so the same question is asked; a disabled
    // button ignores the click.
    QAction* usunPozycja = pozycjaRaportu(QStringLiteral("Usuń..."), QKeySequence(), [this] { bUsun->click(); });
    // as the buttons (and their keys): nothing to change or delete without a chosen report
    for (QAction* a : {zmienPozycja, usunPozycja})
        a->setProperty("wymagaWyboru", true);
    pm->addSeparator();
    // Printing the list needs no chosen report, so this entry does not get the "wymagaWyboru"
    // property and pokazWybor leaves it alone.
    QAction* wykaz = pm->addAction(QStringLiteral("Drukuj wykaz..."));
    wykaz->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    wykaz->setShortcutContext(Qt::WindowShortcut);
    addAction(wykaz);
    connect(wykaz, &QAction::triggered, this, [this] { akcja([this] { wykazfaktur1Click(); }); });
    sg->PopupMenu = pm;
    panelGrida = panelListy(l, this, sg, pm);
    // This list is filled on construction, unlike the receipts list, which waits for its first
    // show. It must follow the creation of the menu, whose entries pokazWybor switches.
    Refill();
}

TeFiskalne::~TeFiskalne() = default;

void TeFiskalne::wykazfaktur1Click() { DrukujTabeleOkna(sg); }

TRaportFiskalny* TeFiskalne::Wybrany() const { return dynamic_cast<TRaportFiskalny*>(sg->CurrentObject()); }

void TeFiskalne::Refill()
{
    // Built separately and moved into raporty_ at the end, so the list behind the grid stays alive
    // until the grid has been filled from the new one.
    auto raporty = std::make_unique<TwoxTempList>();
    TBazaX1* baza = BazaRaportowFiskalnych();
    const QString filtr = filtrGlowny(TekstFiltru);
    for (int i = 0; i < baza->Count(); ++i) {
        auto* r = dynamic_cast<TRaportFiskalny*>(baza->GetItem(i));
        if (!r || r->GetUsuniety())
            continue;
        // a return date only belongs to a report of a return
        if (!r->Zwrot() && r->NumerOryginalny().isEmpty() && r->NumerProtokolu().isEmpty() && r->DataZwrotu() != 0)
            r->SetDataZwrotu(0);
        // The same filter as for the receipts: the period by the report's date, then the text if
        // there is one.
        if (!wOkresieGlownym(WOkresie, r->Data()) || (!filtr.isEmpty() && !r->PasujeDoFiltra(filtr)))
            continue;
        raporty->DodajObiekt(r, false);
    }
    WypelnijTabeleKlasy(&TRaportFiskalny::StaticClass(), sg, raporty.get(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* r = dynamic_cast<TRaportFiskalny*>(obj);
                            if (!r)
                                return;
                            g->PutDate(row, 1, r->Data());
                            g->PutText(row, 2, r->GTU());
                            g->PutText(row, 3, r->Oznaczenie());
                            g->PutText(row, 4, r->NazwaObiektu());
                            // Follows the header order, net and VAT by rate and then the totals.
                            // Entry k goes to column 5 + k: the net of 23% to column 5 and the
                            // total VAT, k = 10, to column 15.
                            const Currency kwoty[] = {r->Netto22_23(), r->VAT22_23(), r->Netto7_8(), r->VAT7_8(),
                                                      r->Netto3_5(),   r->VAT3_5(),   r->Netto0(),   r->NettoZW(),
                                                      r->NettoNP(),    r->RazemNetto(), r->RazemVAT()};
                            for (int k = 0; k < 11; ++k)
                                g->PutCurrency(row, 5 + k, kwoty[k], pfCurr00);
                        });
    raporty_ = std::move(raporty);
    // Comes after the refill because the chosen row may now be another one or none.
    pokazWybor();
}

void TeFiskalne::pokazWybor()
{
    // Switches the change and delete buttons and the menu entries that carry the "wymagaWyboru"
    // property. Disabling an entry also turns its key off, and a new entry that needs a report
    // only has to set the property.
    const bool jest = Wybrany() != nullptr;
    bZmien->setEnabled(jest);
    bUsun->setEnabled(jest);
    if (pm)
        for (QAction* a : pm->actions())
            if (a->property("wymagaWyboru").toBool())
                a->setEnabled(jest);
}

void TeFiskalne::bNowyClick()
{
    auto* r = new TRaportFiskalny();
    // The new report opens in its editor as part of being added; the list is read again only when
    // the store reports success.
    if (BazaRaportowFiskalnych()->AddEdited(r, false))
        Refill();
}

void TeFiskalne::bAnalizatorFiskalnyClick()
{
    // The comparison relies on the order of the period kinds: each one placed after tzMiesiac is
    // refused. The static TypOkresu comes first, then the filter bar, and without either the kind
    // is tzWszystko.
    const int typ = TypOkresu ? TypOkresu() : GlownaBelka ? int(GlownaBelka->TypOkresu()) : int(tzWszystko);
    if (typ > int(tzMiesiac))
        MsgErrorAbort(QStringLiteral("Analiza fiskalna dostępna jest wyłącznie za pełne miesiące!"));
    // Without a filter bar both ends of the period are today.
    const TDateTime od = GlownaBelka ? GlownaBelka->GetDataOd() : Date();
    const TDateTime do_ = GlownaBelka ? GlownaBelka->GetDataDo() : Date();
    // The analysis window belongs to the tax registers; it is opened by its registered name.
    const TFormClass analiza = FormaKlasy(QStringLiteral("TeFiskalne_Analiza"));
    if (!analiza)
        MsgErrorAbort(QStringLiteral("Analiza fiskalna nie jest dostępna w tej wersji programu."));
    // The window has this one as its parent, but the pointer deletes it when the method ends;
    // otherwise each analysis would stay in memory until the reports window itself is gone.
    std::unique_ptr<TwoxForm> okno(analiza.create(this));
    // The class is known here only by its name, so the period is handed over as properties. They
    // have to be set before exec(), which returns only after the window is closed.
    okno->setProperty("DataOd", od);
    okno->setProperty("DataDo", do_);
    okno->exec();
}

// Edits a report through a reference, so the report must outlive the window. The controls are
// filled once, here, and nothing is written back before bOKClick; closing the window in another
// way leaves the report as it was.
TeFiskalny::TeFiskalny(TRaportFiskalny& raport, QWidget* owner) : TwoxForm(owner), raport_(raport)
{
    setWindowTitle(QStringLiteral("Raport fiskalny RO"));
    auto* l = new QHBoxLayout(this);
    auto* pola = new QFormLayout();
    l->addLayout(pola);
    // Makes a labelled text field with a starting value. Fields are added in the order of the
    // calls, which is also the order on the form.
    auto pole = [this, pola](const QString& etykieta, const QString& wartosc) {
        auto* e = new QLineEdit(wartosc, this);
        pola->addRow(etykieta, e);
        return e;
    };
    pola->addRow(new QLabel(QStringLiteral("RAPORT"), this));
    eNumer = pole(QStringLiteral("Numer?"), raport.Numer());
    eData = pole(QStringLiteral("Raport z dnia"), dataFiskalna(raport.Data()));
    eData->setPlaceholderText(QStringLiteral("rrrr-mm-dd"));
    cbMiesieczny = new QCheckBox(this);
    cbMiesieczny->setChecked(raport.Miesieczny());
    pola->addRow(QStringLiteral("- miesięczny?"), cbMiesieczny);
    auto* gtu = new TwoxEdit(this);
    gtu->SetSlownik(SlownikGTU());
    gtu->setText(raport.GTU());
    pola->addRow(QStringLiteral("GTU"), gtu);
    eGTU = gtu;
    pola->addRow(new QLabel(QStringLiteral("ZWROT"), this));
    cbZwrot = new QCheckBox(this);
    cbZwrot->setChecked(raport.Zwrot());
    pola->addRow(QStringLiteral("Zwrot?"), cbZwrot);
    eDataZwrotu = pole(QStringLiteral("- data zwrotu"), dataFiskalna(raport.DataZwrotu()));
    eDataZwrotu->setPlaceholderText(QStringLiteral("rrrr-mm-dd"));
    eNumerOryginalny = pole(QStringLiteral("- numer paragonu"), raport.NumerOryginalny());
    eNumerProtokolu = pole(QStringLiteral("- numer protokołu"), raport.NumerProtokolu());
    eNazwaTowaru = pole(QStringLiteral("Nazwa towaru"), raport.NazwaTowaru());
    eOpisTowaru = pole(QStringLiteral("- opis"), raport.OpisTowaru());
    eUwagi = pole(QStringLiteral("Uwagi"), raport.Uwagi());
    auto* kw = new QFormLayout();
    l->addLayout(kw);
    // The order here is a contract with bOKClick, which reads the amounts back by index: 0 to 5
    // are the net amounts of A to F, 6 to 8 the VAT of A to C.
    const QList<std::pair<QString, Currency>> wartosci = {
        {QStringLiteral("A: netto 23%:"), raport.Netto22_23()}, {QStringLiteral("B: netto 8%:"), raport.Netto7_8()},
        {QStringLiteral("C: netto 5%:"), raport.Netto3_5()},    {QStringLiteral("D: netto 0%:"), raport.Netto0()},
        {QStringLiteral("E: netto - zwolniony:"), raport.NettoZW()}, {QStringLiteral("F: netto - nie podlega:"), raport.NettoNP()},
        {QStringLiteral("A: VAT 23%:"), raport.VAT22_23()},     {QStringLiteral("B: VAT 8%:"), raport.VAT7_8()},
        {QStringLiteral("C: VAT 5%:"), raport.VAT3_5()}};
    for (const auto& [etykieta, kwota] : wartosci) {
        // A zero is shown as an empty field, and czytajKwote turns an empty field back into zero,
        // so an untouched field returns the same value.
        auto* e = new QLineEdit(kwota.isZero() ? QString() : FormatAmount(kwota, 2, false), this);
        kw->addRow(etykieta, e);
        kwoty << e;
    }
    auto* bOK = new QPushButton(QStringLiteral("Gotowe"), this);
    bOK->setDefault(true);
    kw->addRow(bOK);
    connect(bOK, &QPushButton::clicked, this, [this] { akcja([this] { bOKClick(); }); });
}

// A date of the report as typed ("rrrr-mm-dd"); empty is no date, anything else unreadable is refused.
TDateTime TeFiskalny::dataRaportu(QLineEdit* e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return 0;
    // The text must be a real calendar day in the ISO form; the 30th of February is refused just
    // like a word. The focus goes to the field first, so that the user returns to the wrong value
    // after the message.
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        e->setFocus();
        MsgErrorAbort(QStringLiteral("Nieprawidłowa data: ") + t);
    }
    return QDateToDateTime(d);
}

void TeFiskalny::bOKClick()
{
    // All amounts and both dates are read before the first setter runs, so a refused value leaves
    // the report untouched. This counts on MsgErrorAbort not returning: otherwise the loop would
    // go on and append a value that was not read.
    QList<Currency> c;
    for (QLineEdit* e : kwoty) {
        Currency v;
        if (!czytajKwote(e->text(), v)) {
            e->setFocus();
            MsgErrorAbort(QStringLiteral("Nieprawidłowa kwota: ") + e->text());
        }
        c << v;
    }
    // Both dates are read here, ahead of the setters, for the same reason as the amounts. An empty
    // field gives 0, which means no date.
    const TDateTime data = dataRaportu(eData), dataZwrotu = dataRaportu(eDataZwrotu);
    raport_.SetNumer(eNumer->text().trimmed());
    raport_.SetData(data);
    raport_.SetDataZwrotu(dataZwrotu);
    raport_.SetMiesieczny(cbMiesieczny->isChecked());
    raport_.SetGTU(eGTU->text().trimmed());
    raport_.SetZwrot(cbZwrot->isChecked());
    raport_.SetNumerOryginalny(eNumerOryginalny->text().trimmed());
    raport_.SetNumerProtokolu(eNumerProtokolu->text().trimmed());
    raport_.SetNazwaTowaru(eNazwaTowaru->text().trimmed());
    raport_.SetOpisTowaru(eOpisTowaru->text().trimmed());
    raport_.SetUwagi(eUwagi->text().trimmed());
    // The indexes follow the list of fields in the constructor: c[0] is the net of A and c[6] its
    // VAT. Reordering that list without these lines would store amounts under the wrong rate.
    raport_.SetNetto22_23(c[0]);
    raport_.SetNetto7_8(c[1]);
    raport_.SetNetto3_5(c[2]);
    raport_.SetNetto0(c[3]);
    raport_.SetNettoZW(c[4]);
    raport_.SetNettoNP(c[5]);
    raport_.SetVAT22_23(c[6]);
    raport_.SetVAT7_8(c[7]);
    raport_.SetVAT3_5(c[8]);
    accept();
}

// ---- Registration ----

void ZarejestrujOknaFiskalne()
{
    // The editor lives on the stack and exec() blocks until it is closed, so the reference to the
    // receipt stays valid for as long as the window uses it. True means that the receipt was
    // issued and the window accepted.
    ParagonyHooks.OknoParagonu = [](TParagon& p) {
        TeParagon okno(p);
        return okno.exec() == QDialog::Accepted;
    };
    ParagonyHooks.OknoRaportu = [](TRaportFiskalny& r) {
        TeFiskalny okno(r);
        return okno.exec() == QDialog::Accepted;
    };
    UstawieniaOknaHooks.OknoFiskalizatora = [] {
        TeFiskalizator okno;
        return okno.exec() == QDialog::Accepted;
    };
    // Opens the console beside the running work: show() does not block, and the caller gets both
    // the window and, through the reference parameter, its printer link. The console has no owner
    // here, so its lifetime is up to the caller.
    OknoFiskalizacjiHook = [](TLaczeFiskalne*& lacze) -> QObject* {
        auto* okno = new TeFiskalizator();
        // Closing the console must not delete it, because the link handed out below belongs to it
        // and would be destroyed as well.
        okno->setAttribute(Qt::WA_DeleteOnClose, false);
        lacze = &okno->Lacze();
        okno->show();
        return okno;
    };
    // Registered by name are the windows that can be made with an owner alone. TeParagon and
    // TeFiskalny need a record in their constructors and are opened through the hooks above.
    ZarejestrujOkno(QStringLiteral("TeFiskalizator"), FormClassOf<TeFiskalizator>());
    ZarejestrujOkno(QStringLiteral("TeParagony"), FormClassOf<TeParagony>());
    ZarejestrujOkno(QStringLiteral("TeFiskalne"), FormClassOf<TeFiskalne>());
}
