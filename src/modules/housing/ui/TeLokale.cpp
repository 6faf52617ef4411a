/*
 * Shows the premises of one community in a grid, with pages below for the charges, payments and
 * rates of the chosen row. The community comes from the current tab, the premises from the current
 * grid row; neither is kept in a field. Refill rebuilds the grid and ends in sgClick, which hands
 * the premises to the embedded charges window and fills the page in view. Three temporary lists
 * owned by the window feed the three grids and are refilled at each load. Actions check the
 * selection first, and those that change shown data then refill the grid concerned. Nothing is
 * loaded before the first show.
 */
#include "modules/housing/ui/TeLokale.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxIni.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxProperties.h"
#include "core/woxStrings.h"
#include "documents/woxWplaty.h"
#include "finance/woxWezwania.h"
#include "modules/housing/ui/TeLokal_Naliczenia.h"
#include "modules/housing/ui/woxWspolnotyOkna.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/housing/woxImportLokali.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMultiSelCheckBox.h"
#include "ui/woxPickDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString crlf = QStringLiteral("\r\n");

// A clickable label of a bar, its action run through the program's handler.
void lokLink(QBoxLayout* pasek, QWidget* okno, const QString& napis, const char* nazwa, std::function<void()> akcja)
{
    TwoxClickableLabel* l = LinkEdytora(okno, napis, nazwa);
    // The action is captured by value, because the label runs it long after lokLink and its
    // arguments are gone.
    l->OnClick = [akcja](T_woxLabel*) { RunHandler(akcja); };
    pasek->addWidget(l);
}

void lokCzerwoneSaldo(Currency saldo, bool sel, QColor& pismo, QFont& font)
{
    // Only a balance below zero is marked: -0.01 turns red and bold, 0.00 does not. A selected row
    // keeps its own colours, so the text stays readable on the selection background.
    if (!sel && saldo < Currency()) {
        pismo = QColor(203, 63, 26);
        font.setBold(true);
    }
}

// A premises still kept inside its community's record by earlier versions.
bool lokStaryFormat(const TLokal& l, const TWspolnota* w)
{
    // No community, or a community without an old list, means the premises is not in the old
    // format.
    TWoxList* stare = w ? w->StareLokale() : nullptr;
    if (!stare)
        return false;
    // The match is by GUID, not by pointer, so a separate object with the same identity also
    // counts. The cast is needed because sGUID() cannot be called on a const object. Refill calls
    // this for each row, so the list is walked once per premises.
    const QString guid = const_cast<TLokal&>(l).sGUID();
    for (int i = 0; i < stare->Count(); ++i)
        if (auto* s = dynamic_cast<TLokal*>(stare->GetItem(i)); s && s->sGUID() == guid)
            return true;
    return false;
}

} // namespace

// Widgets are built first and the signals that start a fill are connected late, because the fill
// methods write to grids and lists that must exist by then. No data is read here; showEvent does
// that.
TeLokale::TeLokale(QWidget* owner)
    : TwoxForm(owner), lista_(new TwoxTempList()), wplaty_(new TwoxTempList()), oplaty_(new TwoxTempList())
{
    setWindowTitle(QStringLiteral("Lokale"));
    resize(1200, 700);
    auto* uklad = new QVBoxLayout(this);
    tcWspolnota = new QTabBar(this);
    tcWspolnota->setObjectName(QStringLiteral("tcWspolnota"));
    tcWspolnota->setExpanding(false);
    uklad->addWidget(tcWspolnota);
    auto* gora = new QHBoxLayout;
    lokLink(gora, this, QStringLiteral("Nowy lokal"), "lNowyLokal", [this] { NowyLokal(); });
    lokLink(gora, this, QStringLiteral("Dokument dla lokalu"), "lDokument", [this] { DokumentDlaLokalu(); });
    lokLink(gora, this, QStringLiteral("Karta opłat"), "lKartaOplat", [this] { KartaOplat(); });
    lokLink(gora, this, QStringLiteral("Zmień"), "lZmien", [this] { Zmien(); });
    lokLink(gora, this, QStringLiteral("Naliczenia lokalu"), "lNaliczenia", [this] { NaliczeniaLokalu(); });
    gora->addStretch(1);
    uklad->addLayout(gora);

    auto* podzial = new QSplitter(Qt::Vertical, this);
    uklad->addWidget(podzial, 1);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    // The position of a name here is the column number used in Refill and in the colour callback:
    // "lokator" is 5, "saldo" 19, "online" 20. A column inserted in the middle shifts the numbers
    // in both places and needs its own width in the second list.
    WspKolumny(sg,
               {QStringLiteral("lp"), QStringLiteral("bud"), QStringLiteral("kl"), QStringLiteral("piętro"), QStringLiteral("numer"),
                QStringLiteral("lokator"), QStringLiteral("osób"), QStringLiteral("m2"), QStringLiteral("udział"), QStringLiteral("MP"),
                QStringLiteral("aktywny"), QStringLiteral("nal"), QStringLiteral("naliczenia"), QStringLiteral("ostatnie"),
                QStringLiteral("kwota"), QStringLiteral("wpł"), QStringLiteral("wpłaty"), QStringLiteral("dnia"),
                QStringLiteral("ostatnia"), QStringLiteral("saldo"), QStringLiteral("online")},
               {32, 40, 35, 55, 50, 220, 40, 60, 55, 35, 50, 35, 80, 65, 75, 35, 80, 75, 75, 80, 45});
    podzial->addWidget(sg);
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { Zmien(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor& pismo, bool&, QFont& font) {
        // Columns 1 to 3 (building, staircase, floor) and 6 to 9 (persons, area, share, MP) get a
        // slightly darker shade. It is worked out from the background passed in, so a colour set
        // for the row earlier is darkened and not replaced.
        if ((kol >= 1 && kol <= 3) || (kol >= 6 && kol <= 9))
            tlo = tlo.darker(108);
        if (auto* l = dynamic_cast<TLokal*>(obj); l && kol == 19)
            lokCzerwoneSaldo(l->Saldo(), sel, pismo, font);
    };

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    WspPozycja(pm, this, QStringLiteral("&Nowy lokal"), [this] { NowyLokal(); }, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    WspPozycja(pm, this, QStringLiteral("Edytuj"), [this] { Zmien(); }, QKeySequence(Qt::ALT | Qt::Key_Return));
    pm->addSeparator();
    QMenu* zaaw = pm->addMenu(QStringLiteral("Zaawansowane"));
    WspPozycja(zaaw, this, QStringLiteral("Import lokali z pliku CSV..."), [this] { ImportCSV(); });
    WspPozycja(zaaw, this, QStringLiteral("Odłącz lokal od wspólnoty"), [this] { OdlaczLokal(); });
    WspPozycja(zaaw, this, QStringLiteral("Dołącz do tej wspólnoty lokal..."), [this] { DolaczLokal(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Drukuj kartę danych"), [this] { DrukujKarteDanych(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    WspPozycja(pm, this, QStringLiteral("Drukuj kartę opłat"), [this] { KartaOplat(); });
    pm->addSeparator();
    WspPozycja(pm, this, QStringLiteral("Wezwanie do zapłaty"), [this] { WezwanieDoZaplaty(); });
    sg->PopupMenu = pm;

    pcL = new QTabWidget(podzial);
    pcL->setObjectName(QStringLiteral("pcL"));
    podzial->addWidget(pcL);
    tsNaliczenia = new QWidget(pcL);
    tsNaliczenia->setObjectName(QStringLiteral("tsNaliczenia"));
    // The layout installs itself on the page, which is why layout() can be used at once. The page
    // stays empty until sgClick embeds the charges window in it.
    new QVBoxLayout(tsNaliczenia);
    tsNaliczenia->layout()->setContentsMargins(0, 0, 0, 0);
    // The order in which pages are added fixes their indexes: charges 0, payments 1, rates 2.
    // WypelnijDolnaZakladke tests for 1 and 2, so a page put before them must be matched there.
    pcL->addTab(tsNaliczenia, QStringLiteral("Naliczenia"));

    auto* tsWplaty = new QWidget(pcL);
    auto* lw = new QVBoxLayout(tsWplaty);
    auto* pw = new QHBoxLayout;
    belkaWplaty = WspBelkaOkresu(tsWplaty);
    belkaWplaty->setObjectName(QStringLiteral("belkaWplaty"));
    pw->addWidget(belkaWplaty);
    lokLink(pw, this, QStringLiteral("Nowa wpłata"), "lNowaWplata", [this] { NowaWplata(); });
    lokLink(pw, this, QStringLiteral("Zmień"), "lZmienWplate", [this] { ZmienWplate(); });
    lokLink(pw, this, QStringLiteral("Wezwanie do zapłaty"), "lWezwanie", [this] { WezwanieDoZaplaty(); });
    pw->addStretch(1);
    lw->addLayout(pw);
    sgWplaty = new TwoxGrid(tsWplaty);
    sgWplaty->setObjectName(QStringLiteral("sgWplaty"));
    WspKolumny(sgWplaty, {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("dokument"), QStringLiteral("numer"),
                          QStringLiteral("tytułem"), QStringLiteral("wpłata"), QStringLiteral("saldo")},
               {32, 80, 120, 100, 300, 90, 90});
    // the balance after each payment runs on: it is not added
    BezSumyWStopce(sgWplaty, {6});
    lw->addWidget(sgWplaty, 1);
    sgWplaty->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { ZmienWplate(); }); };
    sgWplaty->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor&, QColor& pismo, bool&, QFont& font) {
        if (auto* w = dynamic_cast<TLokatorWplata*>(obj); w && kol == 6)
            lokCzerwoneSaldo(w->SaldoPo, sel, pismo, font);
    };
    pmWplaty = new QMenu(this);
    pmWplaty->setObjectName(QStringLiteral("pmWplaty"));
    WspPozycja(pmWplaty, this, QStringLiteral("Nowa wpłata..."), [this] { NowaWplata(); });
    WspPozycja(pmWplaty, this, QStringLiteral("Zmień"), [this] { ZmienWplate(); });
    pmWplaty->addSeparator();
    WspPozycja(pmWplaty, this, QStringLiteral("Drukuj wykaz wpłat"), [this] { DrukujWykazWplat(); });
    sgWplaty->PopupMenu = pmWplaty;
    // Set after sgWplaty is created, since a change of period refills that grid.
    belkaWplaty->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { WypelnijWplaty(); }); };
    pcL->addTab(tsWplaty, QStringLiteral("Wpłaty"));

    auto* tsOplaty = new QWidget(pcL);
    auto* lo = new QVBoxLayout(tsOplaty);
    auto* po = new QHBoxLayout;
    lokLink(po, this, QStringLiteral("Nowa opłata dla tego lokalu"), "lNowaOplataLokalu", [this] { NowaOplata(false); });
    lokLink(po, this, QStringLiteral("Nowa opłata dla całej wspólnoty"), "lNowaOplataWspolnoty", [this] { NowaOplata(true); });
    lokLink(po, this, QStringLiteral("Zmień"), "lZmienOplate", [this] { ZmienOplate(); });
    cbTylkoAktywne = new QCheckBox(QStringLiteral("tylko aktywne"), tsOplaty);
    cbTylkoAktywne->setObjectName(QStringLiteral("cbTylkoAktywne"));
    cbTylkoAktywne->setChecked(true);
    po->addWidget(cbTylkoAktywne);
    po->addStretch(1);
    lo->addLayout(po);
    sgO = new TwoxGrid(tsOplaty);
    sgO->setObjectName(QStringLiteral("sgO"));
    WspKolumny(sgO, {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("tytułem"), QStringLiteral("stawka"),
                     QStringLiteral("naliczanie"), QStringLiteral("mnożnik"), QStringLiteral("ilość"), QStringLiteral("razem"),
                     QStringLiteral("włączona"), QStringLiteral("ważna od"), QStringLiteral("ważna do"), QStringLiteral("aktywna")},
               {32, 110, 220, 75, 140, 120, 60, 80, 60, 80, 80, 55});
    // rates and their quantities (m², persons, …) do not add up; the amounts do
    BezSumyWStopce(sgO, {3, 6});
    lo->addWidget(sgO, 1);
    sgO->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { ZmienOplate(); }); };
    sgO->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject*, int kol, bool, QColor& tlo, QColor&, bool&, QFont&) {
        // Multiplier, quantity and total are shaded as one group.
        if (kol >= 5 && kol <= 7)
            tlo = tlo.darker(108);
    };
    pmOplaty = new QMenu(this);
    pmOplaty->setObjectName(QStringLiteral("pmOplaty"));
    WspPozycja(pmOplaty, this, QStringLiteral("Nowa opłata dla lokalu"), [this] { NowaOplata(false); });
    WspPozycja(pmOplaty, this, QStringLiteral("Nowa opłata dla całej wspólnoty"), [this] { NowaOplata(true); });
    WspPozycja(pmOplaty, this, QStringLiteral("Zmień"), [this] { ZmienOplate(); });
    pmOplaty->addSeparator();
    WspPozycja(pmOplaty, this, QStringLiteral("Drukuj wykaz opłat"), [this] { DrukujWykazOplat(); });
    sgO->PopupMenu = pmOplaty;
    // Connected after the box was ticked above, so that first setChecked does not start a fill
    // while the window is still being built.
    connect(cbTylkoAktywne, &QCheckBox::toggled, this, [this](bool) { RunHandler([this] { WypelnijOplaty(); }); });
    pcL->addTab(tsOplaty, QStringLiteral("Opłaty"));
    // Hidden until a premises is chosen; sgClick shows or hides the pages with each change of row.
    pcL->setVisible(false);
    // When the window grows, the extra height is shared three parts to the premises grid and two
    // to the pages.
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);

    // Connected only after all three pages are in, because adding the first page already makes it
    // current and would emit this signal.
    connect(pcL, &QTabWidget::currentChanged, this, [this](int) { RunHandler([this] { WypelnijDolnaZakladke(); }); });
    connect(tcWspolnota, &QTabBar::currentChanged, this, [this](int) {
        // Before the first show a change of tab is ignored, as showEvent loads everything then.
        // Afterwards each change of community rebuilds the grid.
        if (pokazany_)
            RunHandler([this] { Refill(); });
    });
}

TeLokale::~TeLokale()
{
    // The lists are plain objects without a Qt parent, so they are freed by hand; the widgets go
    // later with the base class.
    delete lista_;
    delete wplaty_;
    delete oplaty_;
}

void TeLokale::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    // Qt sends a show event each time the window is shown again, but the data is loaded once. The
    // flag is set before the load, so a load that fails is not repeated at the next show.
    pokazany_ = true;
    RunHandler([this] {
        // The tabs must come first, since Refill takes its community from the current tab.
        WypelnijZakladki();
        Refill();
    });
}

void TeLokale::WypelnijZakladki()
{
    TWoxStrings nazwy;
    TWspolnota::ListaNazw(nazwy);
    // The current community is remembered by its name, and this must be read before the tabs are
    // removed.
    const QString byla = tcWspolnota->currentIndex() >= 0 ? tcWspolnota->tabText(tcWspolnota->currentIndex()) : QString();
    // Removing and adding tabs changes the current index several times, and each change would run
    // Refill. With the signals blocked nothing is refilled here, so the caller has to call Refill
    // afterwards.
    const bool blokada = tcWspolnota->blockSignals(true);
    while (tcWspolnota->count() > 0)
        tcWspolnota->removeTab(0);
    for (int i = 0; i < nazwy.Count(); ++i) {
        const int t = tcWspolnota->addTab(nazwy.Strings(i));
        // The tab carries a bare pointer that Wspolnota() casts back without a runtime check, so
        // only community objects may be stored here. The tab does not own the community.
        tcWspolnota->setTabData(t, QVariant::fromValue<void*>(nazwy.Objects(i)));
        // If the remembered name is no longer listed, no tab matches and the first one, which Qt
        // made current when it was added, stays chosen.
        if (nazwy.Strings(i) == byla)
            tcWspolnota->setCurrentIndex(t);
    }
    tcWspolnota->blockSignals(blokada);
}

TWspolnota* TeLokale::Wspolnota() const
{
    // An index of -1 means there are no tabs. Callers get nullptr then and must test for it.
    const int i = tcWspolnota->currentIndex();
    return i < 0 ? nullptr : static_cast<TWspolnota*>(tcWspolnota->tabData(i).value<void*>());
}

TLokal* TeLokale::Lokal() const { return dynamic_cast<TLokal*>(sg->CurrentObject()); }

TLokal* TeLokale::WybranyLokal() const
{
    TLokal* l = Lokal();
    // Callers use the result without testing it for null, so they depend on this call not
    // returning when no premises is chosen.
    WspWymagajWiersza(l != nullptr, QStringLiteral("lokal"));
    return l;
}

void TeLokale::Refill()
{
    TWspolnota* w = Wspolnota();
    // Taken before the list is rebuilt, and afterwards used only as a key to find its row again.
    TWoxBaseObject* byl = sg->CurrentObject();
    if (w)
        w->WypelnijListeLokali(*lista_, GlownyFiltr ? GlownyFiltr->text() : QString());
    else
        lista_->Oproznij();
    WypelnijTabele(sg, lista_, 0, false,
                   [w](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* l = dynamic_cast<TLokal*>(obj);
                       if (!l)
                           return;
                       const TPodsumowanieLokatora& p = l->Podsumowanie();
                       g->PutText(row, 1, l->Budynek());
                       g->PutText(row, 2, l->Klatka());
                       g->PutText(row, 3, l->NazwaPietra());
                       g->PutText(row, 4, l->NrLokalu());
                       const QString lokator = l->Dane() ? l->Dane()->OpisJednoliniowy(0) : QString();
                       // The community is captured for this check alone: a premises also found in
                       // the community's old list is marked in front of the tenant's name. The
                       // name is empty when the premises has no personal data.
                       g->PutText(row, 5, lokStaryFormat(*l, w) ? QStringLiteral("stary format! ") + lokator : lokator);
                       g->PutVariant(row, 6, l->IloscOsob());
                       g->PutCurrency(row, 7, l->PowierzchniaLokalu(), pfMetrKwadrat);
                       g->PutCurrency(row, 8, l->UdzialProc(), pfProc00);
                       g->PutVariant(row, 9, l->IleMiejscPostojowych());
                       g->PutBool(row, 10, l->Aktywny(), pfCheck);
                       g->PutVariant(row, 11, p.IleNaliczen);
                       g->PutCurrency(row, 12, p.SumaNaliczen, pfKwotaBezWaluty);
                       // Without a charge, columns 13 and 14 are left unwritten, so no month or
                       // amount appears there, while the count and sum before them are still
                       // written. Columns 17 and 18 follow the same rule for the last payment.
                       if (p.JestNaliczenie) {
                           WspPutMiesiac(g, row, 13, p.NaliczenieZa);
                           g->PutCurrency(row, 14, p.KwotaNaliczenia, pfKwotaBezWaluty);
                       }
                       g->PutVariant(row, 15, p.IleWplat);
                       g->PutCurrency(row, 16, p.SumaWplat, pfKwotaBezWaluty);
                       if (p.JestWplata) {
                           g->PutDate(row, 17, p.DataWplaty);
                           g->PutCurrency(row, 18, p.KwotaWplaty, pfKwotaBezWaluty);
                       }
                       g->PutCurrency(row, 19, p.Saldo, pfKwotaBezWaluty);
                       g->PutBool(row, 20, l->Online(), pfCheck);
                   },
                   this);
    // the premises chosen before stays chosen
    if (byl)
        if (const int r = sg->RowOfObject(byl); r > 0)
            sg->SetRow(r);
    // Called directly, because the lower pages must follow even when the same row stays current:
    // its data or the whole community may have changed.
    sgClick();
}

void TeLokale::sgClick()
{
    TLokal* l = Lokal();
    pcL->setVisible(l != nullptr);
    if (!l)
        return;
    // the charges of one premises, embedded without a border once and given each chosen premises
    if (!naliczenia)
        naliczenia = TwoxForm::CreateEmbedded<TeLokal_Naliczenia>(tsNaliczenia, 0, 0);
    // The charges window gets each chosen premises at once, whichever page is in view. The
    // payments and rates wait until their page is current.
    naliczenia->Ustaw(l);
    sgWplaty->SetNazwaTabeli(QStringLiteral("Wpłaty ") + l->BudynekKlatkaNumer());
    WypelnijDolnaZakladke();
}

void TeLokale::WypelnijDolnaZakladke()
{
    if (!Lokal())
        return;
    // Page 0 needs nothing here, as sgClick has already passed the premises to the embedded
    // window.
    if (pcL->currentIndex() == 1)
        WypelnijWplaty();
    else if (pcL->currentIndex() == 2)
        WypelnijOplaty();
}

void TeLokale::WypelnijWplaty()
{
    TLokal* l = Lokal();
    // Emptied before the test, so without a premises the grid is filled from an empty list and
    // keeps no old rows.
    wplaty_->Oproznij();
    if (l) {
        // the statement writes each payment's running balance
        delete l->Kartoteka(0, 0);
        l->Wplaty(*wplaty_, belkaWplaty->GetDataOd(), belkaWplaty->GetDataDo());
        // Newest first: with a on 1 March and b on 3 March the result is 1, which puts b ahead.
        // Payments of the same day compare as equal. The casts are unchecked, so the list may hold
        // only TLokatorWplata objects.
        wplaty_->Sort([](T_WoxBaseObject* a, T_WoxBaseObject* b) {
            const TDateTime da = static_cast<TLokatorWplata*>(a)->Data(), db = static_cast<TLokatorWplata*>(b)->Data();
            return da > db ? -1 : da < db ? 1 : 0;
        });
    }
    WypelnijTabele(sgWplaty, wplaty_, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* w = dynamic_cast<TLokatorWplata*>(obj);
                       if (!w)
                           return;
                       g->PutDate(row, 1, w->Data());
                       g->PutText(row, 2, w->NazwaDokumentu());
                       g->PutText(row, 3, w->Numer());
                       g->PutText(row, 4, w->Tytulem());
                       g->PutCurrency(row, 5, w->Kwota(), pfKwotaBezWaluty);
                       g->PutCurrency(row, 6, w->SaldoPo, pfKwotaBezWaluty);
                   },
                   this);
}

void TeLokale::WypelnijOplaty()
{
    TLokal* l = Lokal();
    TWspolnota* w = Wspolnota();
    oplaty_->Oproznij();
    // The rates are kept by the community and filtered for the premises, so both are needed;
    // otherwise the grid comes out empty.
    if (l && w) {
        TwoxTempList* stawki = w->StaleOplaty();
        const bool tylkoAktywne = cbTylkoAktywne->isChecked();
        for (int i = 0; i < stawki->Count(); ++i) {
            auto* s = dynamic_cast<TStawkaOplat*>(stawki->GetItem(i));
            // Deleted rates are dropped whatever the box says, inactive ones only while it is
            // ticked. The box goes by Aktywna(), shown in column 11, and not by Wlaczona(), shown
            // in column 8.
            if (!s || s->GetUsuniety() || (tylkoAktywne && !s->Aktywna()))
                continue;
            // another premises' own rate never shows here
            if (s->Indywidualna() && s->LokalIndywidualny() != l)
                continue;
            oplaty_->Add(s);
        }
    }
    WypelnijTabele(sgO, oplaty_, 0, false,
                   [l](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* s = dynamic_cast<TStawkaOplat*>(obj);
                       if (!s)
                           return;
                       g->PutText(row, 1, s->Rodzaj());
                       g->PutText(row, 2, s->Tytulem());
                       g->PutCurrency(row, 3, s->Stawka(), pfKwotaBezWaluty);
                       g->PutText(row, 4, s->OpisNaliczania());
                       g->PutText(row, 5, s->OpisMnoznika());
                       if (l) {
                           TTaOplata wynik;
                           s->NaliczDlaLokalu(l, wynik);
                           // A rate that does not apply to this premises stays in the grid, but
                           // its quantity and total are left unwritten.
                           if (wynik.Nalicza) {
                               g->PutCurrency(row, 6, wynik.Ilosc, pfCurrency);
                               g->PutCurrency(row, 7, wynik.Wartosc, pfKwotaBezWaluty);
                           }
                       }
                       g->PutText(row, 8, s->Wlaczona() ? QStringLiteral("TAK") : QStringLiteral("nie"));
                       g->PutDate(row, 9, s->WaznaOd());
                       g->PutDate(row, 10, s->WaznaDo());
                       g->PutText(row, 11, s->Aktywna() ? QStringLiteral("TAK") : QStringLiteral("nie"));
                   },
                   this);
}

void TeLokale::NowyLokal()
{
    TWspolnota* w = Wspolnota();
    if (!w)
        return;
    // The premises is created already tied to the community of the current tab, so Refill can list
    // it there.
    DodajIPokaz(sg, BazaLokali(), TLokal::CreateWeWspolnocie(w), false);
    Refill();
}

void TeLokale::Zmien()
{
    // Called only for its check; EdytujWybrany takes the current object from the grid itself.
    WybranyLokal();
    EdytujWybrany(sg);
    Refill();
}

void TeLokale::DrukujKarteDanych()
{
    WybranyLokal()->Drukuj();
}

void TeLokale::KartaOplat()
{
    TLokal* l = WybranyLokal();
    // The charge serves only as the source of the printout: it is added to no store here and is
    // destroyed when the method returns.
    std::unique_ptr<TNaliczenie> n(l->NoweNaliczenie());
    n->Drukuj();
}

void TeLokale::DokumentDlaLokalu()
{
    TLokal* l = WybranyLokal();
    // There is no grid of documents in this window, hence the nullptr. The community is taken from
    // the premises and not from the tab.
    DodajIPokaz(nullptr, BazaDokumentowWspolnot(), TDokument::CreateDlaLokalu(0, nullptr, l->GetWspolnota(), l), false);
}

void TeLokale::NaliczeniaLokalu()
{
    TLokal* l = WybranyLokal();
    TeLokal_Naliczenia::Pokaz(*l);
    // Runs whether the window was closed with OK or not, since the charge columns and the balance
    // depend on what was done in it.
    Refill();
}

void TeLokale::WezwanieDoZaplaty()
{
    TLokal* l = WybranyLokal();
    // A balance of zero is refused as well as a positive one: 0.00 stops here, -10.00 goes on.
    if (!(l->Saldo() < Currency()))
        MsgErrorAbort(QStringLiteral("Ten lokal nie ma ujemnego salda."));
    // the charges become receivables and the payments payments, copied into the demand
    std::vector<std::unique_ptr<T_WoxBaseObject>> pozycje;
    // The local naliczenia hides the member of the same name, which is the embedded charges
    // window.
    TwoxTempList lista, naliczenia, wplaty;
    l->Naliczenia(naliczenia, 0, 0);
    for (int i = 0; i < naliczenia.Count(); ++i)
        if (auto* n = dynamic_cast<TNaliczenie*>(naliczenia.GetItem(i)); n && !n->GetUsuniety())
            pozycje.emplace_back(TNaleznosc::CreateZDanymi(0, nullptr, false, n->OpisNaliczenia(), n->Numer(), n->Suma(),
                                                          n->Data(), n->TerminPlatnosci()));
    l->Wplaty(wplaty, 0, 0);
    for (int i = 0; i < wplaty.Count(); ++i)
        // a cancelled payment was never received
        if (auto* w = dynamic_cast<TLokatorWplata*>(wplaty.GetItem(i)); w && !w->GetUsuniety() && !w->Anulowane())
            pozycje.emplace_back(TWplata::CreateZDanymi(0, nullptr, w->Tytulem(), w->Numer(), w->Kwota(), w->Data(), false,
                                                       w->Przelew()));
    // Oldest first. The sort is stable and the charges were added before the payments, so a charge
    // and a payment both dated 10 May stay in that order.
    std::stable_sort(pozycje.begin(), pozycje.end(), [](const auto& a, const auto& b) {
        return static_cast<T_WplataNaleznosc*>(a.get())->Data() < static_cast<T_WplataNaleznosc*>(b.get())->Data();
    });
    // Filled only after sorting, as this list sets the order in which the demand receives the
    // entries. It holds bare pointers; pozycje owns the objects and frees them on return, also
    // when something here raises an exception.
    for (const auto& p : pozycje)
        lista.Add(p.get());
    T_WezwanieBazowe* wezwanie = T_WezwanieBazowe::CreateZbiorcze(TWezwanieDoZaplaty::StaticClass(), 0, nullptr, l->Dane(), &lista,
                                                                  odCywilne, QString(), true);
    lista.Oproznij();
    DodajIPokaz(nullptr, BazaWezwan(), wezwanie, false);
}

void TeLokale::OdlaczLokal()
{
    TLokal* l = WybranyLokal();
    if (!l->GetWspolnota())
        MsgErrorAbort(QStringLiteral("Ten lokal nie jest przyporządkowany do żadnej wspólnoty!"));
    if (!MsgAsk(QStringLiteral("Czy odłączyć lokal od wspólnoty?")))
        return;
    // The premises is not deleted, it only loses its community. It can be joined again through
    // DolaczLokal, which offers premises in exactly this state.
    l->SetWspolnota(nullptr);
    Refill();
}

void TeLokale::DolaczLokal()
{
    TWspolnota* w = Wspolnota();
    if (!w)
        return;
    TWoxStrings wolne;
    TBazaX1* b = BazaLokali();
    for (int i = 0; i < b->Count(); ++i) {
        auto* l = dynamic_cast<TLokal*>(b->GetItem(i));
        // The whole store is searched, but a premises that belongs to another community is never
        // offered; it has to be detached there first.
        if (l && !l->GetUsuniety() && !l->GetWspolnota())
            wolne.AddObject(l->GetZnacznikText(), l);
    }
    if (wolne.Count() == 0) {
        MsgInfo(QStringLiteral("Nie ma lokali, które nie są przyporządkowane do żadnej ze wspólnot."));
        Refill();
        return;
    }
    auto* l = dynamic_cast<TLokal*>(WybierzObiekt(
        &wolne, QStringLiteral("Lokale nieprzyporządkowane"),
        QStringLiteral("Wybierz lokal, który chcesz przyporządkować do wspólnoty") + crlf + w->Nazwa(), nullptr));
    // A dialog closed without a choice gives nullptr, and then nothing is assigned.
    if (l)
        l->SetWspolnota(w);
    Refill();
}

void TeLokale::ImportCSV()
{
    TWspolnota* w = Wspolnota();
    if (!w)
        return;
    // The import only adds premises and does not compare them here with existing ones.
    // ImportujPlik does not repeat this test, so another caller has to make it.
    if (w->IleLokali() > 0)
        MsgErrorAbort(QStringLiteral("Import jest możliwy wyłącznie dla wspólnoty, w której nie ma jeszcze lokali! "));
    QString plik;
    OpenFileDialog(QStringLiteral("Plik CSV z listą lokali · ") + w->Nazwa(), CurrentIdentityFolder() + QStringLiteral("lokale*.csv"),
                   QStringLiteral("Pliki CSV separowane przecinkiem|*.csv"), plik);
    // The path stays empty when no file was chosen.
    if (plik.isEmpty())
        return;
    ImportujPlik(w, plik);
}

void TeLokale::ImportujPlik(TWspolnota* w, const QString& plik)
{
    // Owns the premises read from the file until the store takes them. Those not ticked in the
    // dialog are freed with it on return.
    TOdczytLokali odczyt;
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        odczyt.Blad = QStringLiteral("Nie mogę odczytać pliku.") + crlf + f.errorString();
    } else if (f.size() > MaksRozmiarPlikuLokali) {
        // refused before its bytes are read
        odczyt.Blad = KomunikatZaDuzegoPlikuLokali(f.size());
    } else {
        CzytajLokaleCSV(f.readAll(), w, odczyt);
    }
    if (!odczyt.Blad.isEmpty()) {
        MsgBox(odczyt.Blad, mkError);
        MsgErrorJoin({QStringLiteral("Import nie udał się."), crlf, odczyt.Blad, crlf, plik});
    }
    TWoxStrings opisy;
    for (const auto& l : odczyt.Lokale)
        opisy.AddObject(PropsTextOf(*l, QString()).replace(QStringLiteral("\r\n"), QStringLiteral("; ")).replace(QLatin1Char('\n'), QStringLiteral("; ")),
                        l.get());
    opisy.Sort();
    int dodane = 0;
    QStringList niezapisane;
    if (opisy.Count() > 0) {
        TwoxMultiSelResult wybor;
        TeWoxMultiSelCheckBox::WybierzObiekty(&opisy, QStringLiteral("Które lokale zaimportować?"), wybor, false, 0, false,
                                             QStringLiteral("Wybierz lokale, które mają być zaimportowane. Dokładnie sprawdź poprawność danych!"));
        if (wybor.ok && wybor.list) {
            for (int i = 0; i < wybor.list->Count(); ++i) {
                // Found by address and not by position, because the descriptions were sorted and
                // the user may have ticked only some of them.
                auto it = std::find_if(odczyt.Lokale.begin(), odczyt.Lokale.end(),
                                       [o = wybor.list->Objects(i)](const auto& l) { return l.get() == o; });
                if (it == odczyt.Lokale.end())
                    continue;
                // counted only once its file took it; one the file refused stays out of the community
                if (BazaLokali()->DodajZapisany(it->get())) {
                    // The store owns the premises from here on, so the pointer gives it up before
                    // erase; otherwise the erase would destroy an object the store holds.
                    it->release();
                    ++dodane;
                } else {
                    // The number and name are taken now, since the erase below destroys a refused
                    // premises.
                    niezapisane << JoinScalarValues({(*it)->BudynekKlatkaNumer(), (*it)->NazwaLokatora()});
                }
                odczyt.Lokale.erase(it);
            }
        }
    }
    // A negative count from the reader is shown as 0. With 10 entries in the file, 5 ticked and 4
    // saved, the message gives 10 and 4, and the one refused is named in the next message.
    MsgInfoJoin({QStringLiteral("Wynik importu:"), crlf, QStringLiteral("Było pozycji w pliku:"), std::max(0, odczyt.PozycjiWPliku), crlf,
                 QStringLiteral("Dodanych lokali:"), dodane, crlf, QStringLiteral("Sprawdź szczegóły.")});
    if (!niezapisane.isEmpty())
        MsgErrorJoin({QStringLiteral("Nie udało się zapisać lokali:"), crlf, niezapisane.join(crlf)});
    Refill();
}

void TeLokale::NowaWplata()
{
    TLokal* l = WybranyLokal();
    TPodsumowanieLokatora p;
    // The summary is calculated anew for today, so the proposed amount does not rest on the
    // figures shown in the grid.
    l->ObliczPodsumowanie(p, Date());
    // The question comes only when nothing is due. With 120.00 to pay the first test fails, no
    // question is asked and the payment starts at 120.00; with 0.00 the user must confirm an
    // overpayment.
    if (p.DoZaplaty <= Currency()
        && !MsgAskJoin({QStringLiteral("Za ten lokal nie ma należności do zapłaty. Czy chcesz wykonać nadpłatę?"), crlf,
                        QStringLiteral("Do zapłaty:"), MoneyText(true, p.DoZaplaty), crlf, QStringLiteral("Nadpłata:"),
                        MoneyText(true, p.Nadplata), crlf, l->BudynekKlatkaNumer(), QStringLiteral("·"), l->NazwaLokatora()}))
        return;
    try {
        DodajIPokaz(sgWplaty, BazaWplat(), TLokatorWplata::CreateDlaLokalu(l, Date(), p.DoZaplaty), false);
    } catch (...) {
        // The grid was handed to DodajIPokaz, so it is rebuilt from the premises' payments on
        // failure too. The bare throw passes the same exception on to the handler.
        WypelnijWplaty();
        throw;
    }
    WypelnijWplaty();
}

void TeLokale::ZmienWplate()
{
    WybranyLokal();
    // Two rows are needed: a premises above and a payment below.
    WspWymagajWiersza(dynamic_cast<TLokatorWplata*>(sgWplaty->CurrentObject()) != nullptr, QStringLiteral("wpłatę"));
    EdytujWybrany(sgWplaty);
    WypelnijWplaty();
}

void TeLokale::DrukujWykazWplat()
{
    TLokal* l = WybranyLokal();
    // The list is printed from the grid as it stands, so it covers the period set on the bar.
    sgWplaty->SetNazwaTabeli(QStringLiteral("Wpłaty ") + l->BudynekKlatkaNumer());
    DrukujTabele(sgWplaty, QStringLiteral("Wpłaty dla lokalu ") + l->BudynekKlatkaNumer(), 0);
}

void TeLokale::NowaOplata(bool dlaWspolnoty)
{
    TWspolnota* w = Wspolnota();
    if (!w)
        return;
    // A premises must be chosen in both cases, although only an individual rate is created from
    // it; the refill afterwards also shows the rates as they apply to that premises.
    TLokal* l = WybranyLokal();
    try {
        DodajIPokaz(sgO, BazaStawekOplat(), dlaWspolnoty ? TStawkaOplat::CreateDlaWspolnoty(w) : TStawkaOplat::CreateDlaLokalu(l),
                    false);
    } catch (...) {
        // As in NowaWplata, the grid is rebuilt on both ways out and the exception goes on
        // unchanged.
        WypelnijOplaty();
        throw;
    }
    WypelnijOplaty();
}

void TeLokale::ZmienOplate()
{
    WybranyLokal();
    WspWymagajWiersza(dynamic_cast<TStawkaOplat*>(sgO->CurrentObject()) != nullptr, QStringLiteral("opłatę"));
    EdytujWybrany(sgO);
    WypelnijOplaty();
}

void TeLokale::DrukujWykazOplat()
{
    TWspolnota* w = Wspolnota();
    if (!w)
        return;
    TLokal* l = WybranyLokal();
    // The name of this grid is set only here, unlike that of the payments grid, which sgClick also
    // renames with each chosen premises.
    sgO->SetNazwaTabeli(QStringLiteral("Opłaty dla lokalu ") + l->BudynekKlatkaNumer());
    const TDane* d = l->Dane();
    DrukujTabele(sgO,
                 JoinScalarValues({w->Nazwa(), QStringLiteral("·"), w->Konto(), QStringLiteral("<BR>"), d->Nazwa(),
                                   QStringLiteral("·"), d->AdresKodMiasto()},
                                  QStringLiteral(" ")),
                 0);
}
