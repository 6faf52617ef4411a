/*
 * Shows a year of ZUS contributions with a chart, the DRA declarations made from them, the ZUS
 * portal and the PDF documents of the ZUS folders. Tab and period changes go to pcChange, which
 * refills just the page on view, and nothing is filled before the first show. The commands on a
 * month take it from Wybrany(), change it and refresh the table. The window keeps the lists behind
 * its grids, so they have to live as long as the rows do.
 */
#include "tax/ui/TeZUS.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "platform/Processes.h"
#include "printing/ui/PanelWykres.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "tax/ui/TeZUS_DRA.h"
#include "tax/woxDef_ZUS_DRA.h"
#include "tax/woxSkladkiZUS.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// No slash at the end: pcChange appends a path that begins with one.
QString TeZUS::AdresPUE = QStringLiteral("https://www.zus.pl");

namespace {

// The lowest byte is red, the next green, the third blue. For 11922144 that gives red 224, green
// 234 and blue 181; reading it in the usual RGB order would swap red and blue.
QColor zusKolor(qint32 k) { return QColor(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF); }

// The position in this list is the column number used in WierszSkladek and KolorSkladekZUS, with 0
// for the row number. A header inserted at 3 would shift the titles against the figures and the
// colour marks, so the three must change together.
const QStringList zusNaglowki{
    QStringLiteral("lp"),        QStringLiteral("miesiąc"),    QStringLiteral("status"),      QStringLiteral("podstawa"),
    QStringLiteral("emerytalne"), QStringLiteral("rentowe"),   QStringLiteral("chorobowe"),   QStringLiteral("wypadkowe"),
    QStringLiteral("razem społ."), QStringLiteral("FP"),       QStringLiteral("społ. z FP"),  QStringLiteral("podst. zdr."),
    QStringLiteral("źródło"),    QStringLiteral("zdrowotne"),  QStringLiteral("razem"),       QStringLiteral("DRA"),
    QStringLiteral("termin"),    QStringLiteral("data zapłaty"), QStringLiteral("data odl.")};

// The same tie holds between these headers and the column numbers 1 to 15 in zusWierszDRA.
const QStringList zusNaglowkiDRA{
    QStringLiteral("lp"),        QStringLiteral("Utworzono"), QStringLiteral("Rok Miesiąc"), QStringLiteral("Numer"),
    QStringLiteral("ID"),        QStringLiteral("Status"),    QStringLiteral("Emerytalne"),  QStringLiteral("Rentowe"),
    QStringLiteral("Chorobowe"), QStringLiteral("Wypadkowe"), QStringLiteral("FP FGSP"),     QStringLiteral("Zdrowotne"),
    QStringLiteral("Do zapłaty"), QStringLiteral("Formuła"),  QStringLiteral("Wypełniono"),  QStringLiteral("UPO")};

// the grid numbers its rows itself; these are the columns after the number
const QStringList zusNaglowkiD{QStringLiteral("data"), QStringLiteral("dokument"), QStringLiteral("składki"),
                               QStringLiteral("społeczne"), QStringLiteral("zdrowotne")};

void zusWierszDRA(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* d = dynamic_cast<TZUS_DRA*>(obj);
    if (!d)
        return;
    g->PutText(row, 1, d->dataUtworzenia());
    g->PutText(row, 2, d->Ip2p2_RRRRMM());
    g->PutText(row, 3, d->Ip2p1_NN());
    g->PutText(row, 4, d->idDokumentu());
    g->PutText(row, 5, d->Status());
    g->PutCurrency(row, 6, d->IVp1_Emerytalne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 7, d->IVp2_Rentowe(), pfKwotaBezWaluty);
    g->PutCurrency(row, 8, d->IVp19_Chorobowe(), pfKwotaBezWaluty);
    g->PutCurrency(row, 9, d->IVp20_Wypadkowe(), pfKwotaBezWaluty);
    g->PutCurrency(row, 10, d->VIIp3_FP_FGSP(), pfKwotaBezWaluty);
    g->PutCurrency(row, 11, d->VIp7_Zdrowotne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 12, d->IXp2_DoZaplaty(), pfKwotaBezWaluty);
    g->PutText(row, 13, d->Formula());
    g->PutText(row, 14, d->dataWypelnienia());
    g->PutBool(row, 15, !d->UPO().isEmpty(), pfCheck);
}

// The folder kind is found by its name among kinds 1 to 50. 0 means there is no folder named ZUS,
// and the callers then have nothing to list or open.
quint8 zusRodzajFolderu()
{
    for (quint8 k = 1; k <= 50; ++k)
        if (TWoxFolder::FolderName(k) == QLatin1String("ZUS"))
            return k;
    return 0;
}

QString zusZl(Currency c) { return FormatAmount(c, 2) + QStringLiteral(" zł"); }

} // namespace

// Returns an invalid colour when the cell needs no mark, and writes pismo only together with the
// red background, so a caller can keep its own colours otherwise.
QColor KolorSkladekZUS(const TSkladkiZUS& z, int kolumna, QColor* pismo)
{
    // Closed wins over the other marks: a closed month is coloured in every column, even if
    // something in it is missing.
    if (z.Zamkniety())
        return zusKolor(11922144);
    QColor tlo;
    const TDateTime dzis = Date();
    // A zero social base and an unpaid month are marked whatever the date. The other two wait: the
    // health base until today is past Miesiac(), the DRA date until the deadline has passed. With
    // a deadline on the 20th and no DRA date, column 15 is plain on the 20th and marked on the
    // 21st.
    if ((kolumna == 3 && z.PodstawaSpoleczne().isZero()) ||
        (kolumna == 11 && z.PodstawaZdrowotne().isZero() && dzis > z.Miesiac()) ||
        (kolumna == 15 && dzis > z.TerminZaplaty() && z.DataDRA() == 0) || (kolumna == 16 && !z.Zaplacono()))
        tlo = zusKolor(4904703);
    // A month with neither Ksiazka() nor Ryczalt() has its health base source marked in red (203,
    // 63, 26), and the text turns white to stay readable. pismo may be null.
    if (kolumna == 12 && !z.Ksiazka() && !z.Ryczalt()) {
        tlo = zusKolor(1720267);
        if (pismo)
            *pismo = QColor(Qt::white);
    }
    return tlo;
}

// The month's figures as tabbed plain text, to be read beside the portal page. The total comes
// from z.Suma() and is not added up here.
QString TeZUS::PodsumowaniePUE(const TSkladkiZUS& z)
{
    const QString n = QStringLiteral("\r\n");
    const QString t = QStringLiteral("\t");
    return JoinValues(QStringLiteral(" "),
                      {QStringLiteral("Podsumowanie"), QStringLiteral(" · "), z.Nazwa(), n, n, QStringLiteral("SPOŁECZNE:"), n,
                       QStringLiteral("podstawa:"), t, zusZl(z.PodstawaSpoleczne()), n, QStringLiteral("składki:"), t,
                       zusZl(z.RazemSpoleczneFP()), n,
                       z.JestChorobowe() ? QStringLiteral("w tym chorobowe") : QStringLiteral("bez chorobowego"), n,
                       QStringLiteral("- bez FP:"), t, zusZl(z.RazemSpoleczneBezFP()), n, n, QStringLiteral("ZDROWOTNE:"), n,
                       QStringLiteral("podstawa:"), t, zusZl(z.PodstawaZdrowotne()), n, z.NazwaMiesiacaPodstawyZdrowotnego(), n,
                       QStringLiteral("składka:"), t, zusZl(z.Zdrowotne()), n, n, QStringLiteral("Razem:"), t, zusZl(z.Suma())});
}

QString TeZUS::StronaBezDokumentu()
{
    return TwoxEdge::BuildPage(
        QStringLiteral("Dokumenty ZUS"),
        JoinValues(QStringLiteral(" "),
                   {QStringLiteral("Umieść w folderze ZUS dokumenty PDF odpowiadające deklaracjom DRA, poświadczeniom "
                                   "przedłożenia etc."),
                    QStringLiteral("<p>"),
                    QStringLiteral("Dokumenty zostaną wyświetlone w tabeli. Informacja o kwotach pochodzi ze składek "
                                   "przypisanych dla danego miesiąca.")}),
        QStringLiteral("Dokumenty ZUS"), TwoxEdge::DefaultCSS());
}

TeZUS::TeZUS(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeZUS"));
    setWindowTitle(QStringLiteral("Składki ZUS"));
    resize(1200, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowRok(true);
    belka->SetAllowMiesiac(true);
    belka->Loaded();
    belka->SetTypOkresu(tzRok);
    // Set after the starting period. pcChange also ignores calls made before the first show, so
    // building the window loads no data.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { pcChange(); }); };
    pasek->addWidget(belka);
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // a company that is a legal person is told why nothing here is computed for it
    lbOsobaPrawna = new QLabel(UwagaSkladekOsobyPrawnej(), this);
    lbOsobaPrawna->setObjectName(QStringLiteral("lbOsobaPrawna"));
    lbOsobaPrawna->setWordWrap(true);
    lbOsobaPrawna->setVisible(false);
    uklad->addWidget(lbOsobaPrawna);

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc, 1);
    auto* wew = new QTabWidget(pc);
    sg = new TwoxGrid(wew);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(int(zusNaglowki.size()));
    sg->SetColumnHeaders(zusNaglowki);
    sg->SetNazwaTabeli(QStringLiteral("Wykaz składek ZUS"));
    sg->Loaded();
    wew->addTab(sg, QStringLiteral("Wykaz składek ZUS"));
    pPodsumowanie = new QWidget(wew);
    pPodsumowanie->setObjectName(QStringLiteral("pPodsumowanie"));
    wew->addTab(pPodsumowanie, QStringLiteral("Podsumowanie"));
    connect(wew, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });
    pc->addTab(wew, QStringLiteral("Składki ZUS"));

    sgDRA = new TwoxGrid(pc);
    sgDRA->setObjectName(QStringLiteral("sgDRA"));
    sgDRA->SetColCount(int(zusNaglowkiDRA.size()));
    sgDRA->SetColumnHeaders(zusNaglowkiDRA);
    sgDRA->Loaded();
    sgDRA->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sgDRADblClick(); }); };
    sgDRA->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* d = dynamic_cast<TZUS_DRA*>(obj);
        if (!sel && d && d->Zamknieta())
            brush = zusKolor(11922144);
    };
    pc->addTab(sgDRA, QStringLiteral("Deklaracja DRA"));

    auto* pue = new QSplitter(pc);
    edge = new TwoxEdge(pue);
    edge->setObjectName(QStringLiteral("edge"));
    mInfoDlaPUE = new QPlainTextEdit(pue);
    mInfoDlaPUE->setObjectName(QStringLiteral("mInfoDlaPUE"));
    mInfoDlaPUE->setReadOnly(true);
    pue->setStretchFactor(0, 3);
    pue->setStretchFactor(1, 1);
    pc->addTab(pue, QStringLiteral("PUE ZUS"));

    auto* dok = new QWidget(pc);
    auto* ud = new QVBoxLayout(dok);
    auto* paskD = new QHBoxLayout;
    PrzyciskPaska(paskD, this, QStringLiteral("Folder dokumentów"), b_Folder, [this] { FolderDokumentowClick(); }, "bFolder");
    PrzyciskPaska(paskD, this, QStringLiteral("Odśwież"), b_Powtorz, [] {}, "bOdswiezD");
    paskD->addStretch(1);
    ud->addLayout(paskD);
    auto* podzial = new QSplitter(dok);
    sgD = new TwoxGrid(podzial);
    sgD->setObjectName(QStringLiteral("sgD"));
    sgD->SetColCount(int(zusNaglowkiD.size()));
    sgD->SetColumnHeaders(zusNaglowkiD);
    sgD->Loaded();
    sgD->OnClick = [this](QObject*) { RunHandler([this] { sgDClick(); }); };
    sgD->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sgDDblClick(); }); };
    edgeD = new TwoxEdge(podzial);
    edgeD->setObjectName(QStringLiteral("edgeD"));
    ud->addWidget(podzial, 1);
    pc->addTab(dok, QStringLiteral("Dokumenty"));
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });

    // akcja is captured by value because it runs long after the constructor has returned. The
    // action is handed back so that a shortcut can be added to it.
    auto pozycja = [this](QMenu* menu, const QString& napis, std::function<void()> akcja) {
        QAction* a = menu->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pm = new QMenu(this);
    pm->addAction(QStringLiteral("Edytuj..."))->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    pozycja(pm, QStringLiteral("Zamknij"), [this] { ZamknijClick(); });
    pozycja(pm, QStringLiteral("Zapłata składek"), [this] { ZaplataClick(); });
    QMenu* wiecej = pm->addMenu(QStringLiteral("Więcej"));
    pozycja(wiecej, QStringLiteral("Otwórz z powrotem"), [this] { OtworzClick(); });
    pozycja(wiecej, QStringLiteral("Przelicz ubezpieczenie społeczne"), [this] { PrzeliczSpoleczneClick(); });
    pozycja(wiecej, QStringLiteral("Przelicz ubezpieczenie zdrowotne"), [this] { PrzeliczZdrowotneClick(); });
    pozycja(pm, QStringLiteral("Przygotuj deklarację ZUS DRA"), [this] { PrzygotujDRAClick(); });
    pozycja(pm, QStringLiteral("Drukuj wykaz..."), [this] { DrukujWykazClick(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    sg->PopupMenu = pm;
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&, QFont&) {
        auto* z = dynamic_cast<TSkladkiZUS*>(obj);
        if (sel || !z)
            return;
        const QColor k = KolorSkladekZUS(*z, col, &pismo);
        if (k.isValid())
            brush = k;
    };
}

TeZUS::~TeZUS() = default;

void TeZUS::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    // This may emit currentChanged. wypelnione_ is still false here, so that call of pcChange
    // returns at once and the explicit one below fills the page a single time.
    pc->setCurrentIndex(0);
    wypelnione_ = true;
    lbOsobaPrawna->setVisible(FirmaOsobaPrawna());
    RunHandler([this] { pcChange(); });
}

// A period without a start has GetDataOd() equal to 0, and then the current year is taken.
int TeZUS::Rok()
{
    const TDateTime od = belka->GetDataOd();
    return od != 0 ? DateTimeToQDate(od).year() : DateTimeToQDate(Date()).year();
}

// The common path for the period bar, both tab controls and the first show. The case numbers
// follow the order of the addTab calls on pc in the constructor.
void TeZUS::pcChange()
{
    if (!wypelnione_)
        return;
    switch (pc->currentIndex()) {
    case 1: RefillDRA(); break;
    case 2:
        // Opened only while the browser is not active, so coming back to the tab does not load the
        // portal again.
        if (!edge->Active()) {
            // the portal is a remote page with its own scripts: it gets nothing of the program
            edge->Settings.HostObjectsAllowed = false;
            edge->Settings.WebMessages = false;
            edge->Otworz(AdresPUE + QStringLiteral("/portal/logowanie.npi"), true, true);
        }
        break;
    case 3:
        RefillDokumenty();
        if (!edgeD->Active()) {
            edgeD->AutoExtractHtml = true;
            edgeD->setToolTip(QString());
            edgeD->SetScriptEnabled(false);
            edgeD->Settings.HostObjectsAllowed = false;
            edgeD->Settings.WebMessages = false;
            // pokazDokument does nothing while the browser is inactive, so the first document is
            // shown from OnActive and not straight after Activate().
            edgeD->OnActive = [this](TwoxEdge*) { RunHandler([this] { pokazDokument(); }); };
            edgeD->Activate();
            edgeD->SetActive(true);
        } else {
            pokazDokument();
        }
        break;
    default: RefillSkladki(); break;
    }
}

void TeZUS::WierszSkladek(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* z = dynamic_cast<TSkladkiZUS*>(obj);
    if (!z)
        return;
    g->PutText(row, 1, z->Nazwa());
    g->PutText(row, 2, z->Status());
    g->PutCurrency(row, 3, z->PodstawaSpoleczne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 4, z->Emerytalne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 5, z->Rentowe(), pfKwotaBezWaluty);
    g->PutCurrency(row, 6, z->Chorobowe(), pfKwotaBezWaluty);
    g->PutCurrency(row, 7, z->Wypadkowe(), pfKwotaBezWaluty);
    g->PutCurrency(row, 8, z->RazemSpoleczneBezFP(), pfKwotaBezWaluty);
    g->PutCurrency(row, 9, z->FunduszPracy(), pfKwotaBezWaluty);
    g->PutCurrency(row, 10, z->RazemSpoleczneFP(), pfKwotaBezWaluty);
    g->PutCurrency(row, 11, z->PodstawaZdrowotne(), pfKwotaBezWaluty);
    g->PutText(row, 12, JoinValues(QStringLiteral(" "), {z->NazwaPodstawyZdrowotnego(), z->NazwaMiesiacaPodstawyZdrowotnego()}));
    g->PutCurrency(row, 13, z->Zdrowotne(), pfKwotaBezWaluty);
    g->PutCurrency(row, 14, z->Suma(), pfKwotaBezWaluty);
    g->PutDate(row, 15, z->DataDRA());
    g->PutDate(row, 16, z->TerminZaplaty());
    g->PutDate(row, 17, z->DataZaplaty());
    g->PutDate(row, 18, z->DataOdliczeniaZdrowotnego());
}

void TeZUS::RefillSkladki()
{
    auto nowa = std::make_unique<TwoxTempList>();
    // The table covers the whole year even when the bar is set to one month, because only Rok() is
    // read. Months for which ZaMiesiac gives nothing are left out.
    for (int mm = 1; mm <= 12; ++mm)
        if (TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(Rok(), mm, 1)))
            nowa->AddItem(z);
    WypelnijTabeleKlasy(&TSkladkiZUS::StaticClass(), sg, nowa.get(), 0, false,
                        [this](T_WoxGrid* g, TWoxBaseObject* o, int w, TwoxFakeRow* r) { WierszSkladek(g, o, w, r); }, this);
    // The old list is let go only after the grid has been filled from the new one. Moving the
    // pointer does not move the list, so what the grid was given stays where it is.
    lista_ = std::move(nowa);
    TePanelWykres::Przygotuj(pPodsumowanie, belka, 8, panel_, QStringLiteral("Składki ZUS"));
    if (panel_ && !panel_->isHidden())
        panel_->WczytajListe(*lista_, true);
}

void TeZUS::RefillDRA()
{
    // The year applies in either mode, the month only when the bar is set to a month. With May
    // chosen mm is 5 and declarations of other months are skipped; with a year chosen they stay.
    const bool miesiac = belka->TypOkresu() == tzMiesiac;
    const int mm = DateTimeToQDate(belka->GetDataOd() != 0 ? belka->GetDataOd() : Date()).month();
    auto nowa = std::make_unique<TwoxTempList>();
    TBazaX1* baza = BazaZUS_DRA();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* d = dynamic_cast<TZUS_DRA*>(baza->GetItem(i));
        if (d && !d->GetUsuniety() && d->_Rok() == Rok() && (!miesiac || d->_Miesiac() == mm))
            nowa->AddItem(d);
    }
    WypelnijTabeleKlasy(&TZUS_DRA::StaticClass(), sgDRA, nowa.get(), 0, false, zusWierszDRA, this);
    listaDRA_ = std::move(nowa);
}

void TeZUS::RefillDokumenty()
{
    Dokumenty.clear();
    // The documents follow the period of the main window. This window's own bar is used only when
    // there is no main window or it has no bar.
    TWoxBelkaFiltrujaca* glowna = GlowneOkno() && GlowneOkno()->belka ? GlowneOkno()->belka : belka;
    const TDateTime od = glowna->GetDataOd(), doDnia = glowna->GetDataDo();
    const int rok = DateTimeToQDate(od != 0 ? od : Date()).year();
    const quint8 rodzaj = zusRodzajFolderu();
    // Without a ZUS folder kind rodzaj is 0 and the loop does not start, which leaves an empty
    // table.
    for (int mm = 1; rodzaj && mm <= 12; ++mm) {
        const TDateTime pierwszy = EncodeDateTime(rok, mm, 1);
        // A month is judged by its first day, and a bound of 0 is open. For 1 March to 31 May
        // months 3, 4 and 5 stay. trunc drops the time of day, so a start on 1 March at 8:00 still
        // keeps March.
        if ((od != 0 && pierwszy < std::trunc(od)) || (doDnia != 0 && pierwszy > doDnia))
            continue;
        const QString folder = TWoxFolder::PathOf(rodzaj, pierwszy);
        const QStringList pliki = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        for (const QString& p : pliki)
            Dokumenty.append({QDir(folder).filePath(p), TSkladkiZUS::ZaMiesiac(pierwszy)});
    }
    WypelnijTabeleTekstami(sgD, int(Dokumenty.size()), zusNaglowkiD, false,
                           [this](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
                               // Rows are read from Dokumenty by index, and the list is emptied at
                               // the start of a refill, so the index is checked before use.
                               if (i < 0 || i >= Dokumenty.size())
                                   return;
                               const TWierszDokumentu& d = Dokumenty[i];
                               const QFileInfo fi(d.Plik);
                               g->PutDate(row, 1, QDateTimeToDateTime(fi.lastModified()), pfDataCzas);
                               g->PutText(row, 2, fi.completeBaseName());
                               g->PutText(row, 3, d.Skladki ? d.Skladki->Nazwa() : QStringLiteral("- brak"));
                               if (d.Skladki) {
                                   g->PutCurrency(row, 4, d.Skladki->RazemSpoleczneFP(), pfKwotaBezWaluty);
                                   g->PutCurrency(row, 5, d.Skladki->NoweZdrowotne(), pfKwotaBezWaluty);
                               }
                           },
                           this);
}

void TeZUS::pokazDokument()
{
    if (!edgeD->Active())
        return;
    const int i = sgD->CurrentDataIndex();
    // The file is looked for again at this moment, since it may have gone after the table was
    // filled. Then, or with no row chosen, the help page appears instead.
    if (i >= 0 && i < Dokumenty.size() && QFileInfo::exists(Dokumenty[i].Plik))
        edgeD->SetPDF(Dokumenty[i].Plik);
    else
        edgeD->NavigateToString(StronaBezDokumentu());
}

// Does not return null: without a chosen month EAbort ends the command, so callers can use the
// result directly and the steps after it are not reached.
TSkladkiZUS* TeZUS::Wybrany()
{
    auto* z = dynamic_cast<TSkladkiZUS*>(sg->CurrentObject());
    if (!z)
        throw EAbort();
    return z;
}

void TeZUS::ZamknijClick()
{
    Wybrany()->SetZamkniety(true);
    RefillSkladki();
}

void TeZUS::OtworzClick()
{
    Wybrany()->SetOtwarty(true);
    RefillSkladki();
}

void TeZUS::ZaplataClick()
{
    Wybrany()->Zaplata();
    RefillSkladki();
}

void TeZUS::PrzeliczSpoleczneClick()
{
    Wybrany()->WstawStandardowe(false);
    RefillSkladki();
}

void TeZUS::PrzeliczZdrowotneClick()
{
    Wybrany()->PrzeliczZdrowotna(false);
    RefillSkladki();
}

void TeZUS::PrzygotujDRAClick()
{
    TSkladkiZUS* z = Wybrany();
    // The declaration belongs to this function until the user confirms it. On cancel or on an
    // exception unique_ptr deletes it, and it does not get into the base.
    std::unique_ptr<TZUS_DRA> d(TZUS_DRA::ZeSkladek(z));
    if (!d->EdytujProsto())
        return;
    TZUS_DRA* nowa = d.release();
    // Ownership has been released, so from here the base has to keep the declaration alive; nowa
    // is still read below for its date.
    DodajIPokaz(sgDRA, BazaZUS_DRA(), nowa, true);
    pc->setCurrentWidget(sgDRA);
    z->Lock();
    // The month gets its DRA date only after the declaration has been added, so a cancelled one
    // leaves no date behind. Column 15 and its colour mark depend on it.
    z->SetDataDRA(nowa->_DataWypelnienia());
    z->Unlock();
    sg->InvalidateGrid();
}

void TeZUS::DrukujWykazClick() { DrukujTabele(sg, QString(), 1); }

void TeZUS::sgClick()
{
    auto* z = dynamic_cast<TSkladkiZUS*>(sg->CurrentObject());
    // Keeps the text beside the portal in step with the chosen month; without one the text is
    // cleared.
    mInfoDlaPUE->setPlainText(z ? PodsumowaniePUE(*z) : QString());
}

void TeZUS::sgDClick() { pokazDokument(); }

void TeZUS::sgDDblClick()
{
    // A double click opens the month's contributions, not the PDF, and does nothing for a document
    // without them. A confirmed edit refills the table, because its amounts come from that month.
    const int i = sgD->CurrentDataIndex();
    if (i < 0 || i >= Dokumenty.size() || !Dokumenty[i].Skladki)
        return;
    if (Dokumenty[i].Skladki->EdytujProsto())
        RefillDokumenty();
}

void TeZUS::FolderDokumentowClick()
{
    if (const quint8 rodzaj = zusRodzajFolderu())
        platform::openWithDesktop(TWoxFolder::GetPath(rodzaj));
}

void TeZUS::sgDRADblClick()
{
    if (dynamic_cast<TZUS_DRA*>(sgDRA->CurrentObject()))
        EdytujWybrany(sgDRA);
    // Refilled after the edit because a changed declaration may no longer fit the chosen period.
    RefillDRA();
}

void ZarejestrujOknaZUS()
{
    ZarejestrujZUS_DRA();
    ZarejestrujOkno(QStringLiteral("TeZUS"), FormClassOf<TeZUS>());
    // Through this hook a declaration can be edited in its window by code that does not know
    // TeZUS_DRA.
    ZUS_DRAHooks.Okno = [](TZUS_DRA& d) { return TeZUS_DRA::Pokaz(d); };
}
