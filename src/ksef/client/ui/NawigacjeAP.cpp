/*
 * Lists the log entries of the store in a grid, narrowed by the period bar and the tab, and offers
 * commands for the chosen row. A change of period or tab, the first showing and a deletion all
 * lead to Wypelnij, which does nothing until showEvent has set pokazane_. Wypelnij collects
 * matching entries in Lista, hands them to the grid through a temporary list and lets nawWiersz
 * write the cells. It ends with pmPopup, which fits the enabled commands to the current row. Lista
 * holds bare pointers to entries of the store.
 */
#include "ksef/client/ui/NawigacjeAP.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ui/NawigacjaAP.h"
#include "ksef/client/ui/NawigacjaAP_Wybierz.h"
#include "ksef/client/ui/PlikiFakturKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxStronaGlowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// One width per grid column, in the order of the headers; index 10, the description, is the widest
// at 285. A column added or moved has to be changed here, in the headers, in nawWiersz and in the
// column numbers of the colour handler.
const int nawSzerokosci[20] = {32, 48, 48, 48, 40, 72, 40, 48, 48, 32, 285, 56, 40, 64, 40, 72, 32, 64, 40, 48};
// the colours as a person names them (orange, pale yellow, red, amber), in TColor's
// blue-green-red order
constexpr TColor nawPdf = 0x458ACF;
constexpr TColor nawDokument = 0x96E0EB;
// Read from the left, the bytes are blue 1A, green 3F and red CB, which is RGB 203, 63, 26.
constexpr TColor nawOstrzezenie = 0x1A3FCB;
constexpr TColor nawDuzy = 0x4AD6FF;

// Writes the cells of one entry, from column 1 on. An object of another class leaves its row
// untouched.
void nawWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* n = dynamic_cast<TNawigacjaAP*>(obj);
    if (!n)
        return;
    const TDaneKSEF* d = n->Dane();
    Currency netto, vat, brutto;
    // The three amounts are used only when Sumy returns true; otherwise the money columns stay
    // unwritten instead of showing zeros.
    const bool sumy = d && d->Sumy(netto, vat, brutto);
    // The whole part of DataCzas is the day and the fraction is the time of day: 45000.75 puts
    // 45000 in the date column and 0.75, that is 18:00, in the time column.
    g->PutDate(row, 1, std::trunc(n->DataCzas()), pfData);
    g->PutDate(row, 2, n->DataCzas() - std::trunc(n->DataCzas()), pfSuperCzas);
    g->PutText(row, 3, n->SesjaId());
    g->PutText(row, 4, n->CoToJest());
    g->PutText(row, 5, d ? d->KontekstTekst() : QString());
    // Without parsed data the four counts stay blank, which tells "not parsed" from a parsed entry
    // with a count of 0.
    if (d) {
        g->PutCurrency(row, 6, Currency::fromInt(d->IleNumerowNIP()), pfInteger);
        g->PutCurrency(row, 7, Currency::fromInt(d->IleNumerowPESEL()), pfInteger);
        g->PutCurrency(row, 8, Currency::fromInt(d->IleNumerowKSEF()), pfInteger);
        g->PutCurrency(row, 9, Currency::fromInt(d->IleNumerowFaktur()), pfInteger);
    }
    // An entry without parsed data is still recognisable by its KSEF number.
    g->PutText(row, 10, d ? d->OpisTekst() : n->NumerKSEF());
    if (sumy) {
        g->PutCurrency(row, 11, netto, pfKwotaBezWaluty);
        g->PutCurrency(row, 12, vat, pfKwotaBezWaluty);
        g->PutCurrency(row, 13, brutto, pfKwotaBezWaluty);
    }
    g->PutText(row, 14, n->FileType());
    g->PutInteger(row, 15, n->FileSize());
    g->PutBool(row, 16, n->MaDane(), pfCheck);
    g->PutInteger(row, 17, n->RozmiarWBazie());
    g->PutBool(row, 18, n->ZawieraXML(), pfCheck);
    g->PutBool(row, 19, n->ZawieraJSON(), pfCheck);
}

} // namespace

TePaczkiKSEF::TePaczkiKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePaczkiKSEF"));
    setWindowTitle(QStringLiteral("Paczki danych KSEF"));
    auto* lay = new QVBoxLayout(this);
    auto* gora = new QWidget(this);
    gora->setStyleSheet(QStringLiteral("background:#EFEFEF"));
    auto* lg = new QHBoxLayout(gora);
    belka = new TWoxBelkaFiltrujaca(gora);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowRok(false);
    belka->Loaded();
    // The bar can report a change before the grid below exists; Wypelnij then returns before it
    // touches sg.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Wypelnij(); };
    lg->addWidget(belka);
    lg->addStretch();
    bFolder = new TWoxLabel(gora);
    bFolder->setObjectName(QStringLiteral("bFolder"));
    bFolder->SetAutoSize(true);
    bFolder->SetCaption(QStringLiteral("Folder sesji"));
    bFolder->SetGlyph(b_Folder);
    bFolder->setMinimumWidth(bFolder->fontMetrics().horizontalAdvance(bFolder->Caption()) + 64);
    bFolder->setEnabled(false);   // no action
    lg->addWidget(bFolder);
    lay->addWidget(gora);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    // The position of a tab is the group number that Wypelnij passes to PasujeDoZakladki, with 0
    // for all entries and 2 for "faktury". Reordering the captions alone would change what each
    // tab filters.
    for (const char* t : {"- wszystkie", "metadane", "faktury", "sesje", "uprawnienia", "tokeny", "certyfikaty", "logowanie"})
        tc->addTab(QString::fromUtf8(t));
    // Connected after the tabs are added, because adding the first tab already makes it current
    // and emits the signal.
    connect(tc, &QTabBar::currentChanged, this, [this] { Wypelnij(); });
    lay->addWidget(tc);
    auto* sep = new QSplitter(this);
    sg = new TwoxGrid(sep);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(20);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("godz"), QStringLiteral("sesja"), QStringLiteral("api"),
                          QStringLiteral("kontekst"), QStringLiteral("NIP"), QStringLiteral("PESEL"), QStringLiteral("KSEF"), QStringLiteral("FA"),
                          QStringLiteral("dane"), QStringLiteral("netto"), QStringLiteral("vat"), QStringLiteral("brutto"), QStringLiteral("plik"),
                          QStringLiteral("rozmiar"), QStringLiteral("OK"), QStringLiteral("w bazie"), QStringLiteral("xml"),
                          QStringLiteral("json")});
    sg->Loaded();
    for (int c = 0; c < 20; ++c)
        sg->SetColWidth(c, nawSzerokosci[c]);
    // a document's row is orange (a PDF) or yellow; a warned context and large sizes stand out
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int c, bool sel, QColor& tlo, QColor& pismo, bool&, QFont& styl) {
        // A selected row leaves here at once and keeps the grid's own selection colours.
        auto* n = dynamic_cast<TNawigacjaAP*>(obj);
        if (!n || sel)
            return;
        if (n->Bezposredni())
            tlo = ToQColor(n->FilePath().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? nawPdf : nawDokument);
        if (c == 5 && n->Dane() && n->Dane()->Ostrzezenie) {
            tlo = ToQColor(nawOstrzezenie);
            pismo = Qt::white;
            styl.setBold(true);
        }
        // This test comes last, so its colour wins over the row colour: a PDF with 20000 bytes is
        // orange, but its size cell is amber. The limit is 10 * 1024, and exactly 10240 is not yet
        // marked.
        if ((c == 15 && n->FileSize() > 10240) || (c == 17 && n->RozmiarWBazie() > 10240))
            tlo = ToQColor(nawDuzy);
    };
    pNaw = new QWidget(sep);
    pNaw->setObjectName(QStringLiteral("pNaw"));
    new QVBoxLayout(pNaw);
    pNaw->layout()->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(sep, 1);

    pm = new QMenu(this);
    // The four file commands share this handler, which passes on just the path; pmPopup decides
    // which of them is enabled. When no viewer is hooked in, the command does nothing.
    const auto pokazPlik = [this] {
        if (TNawigacjaAP* n = Wybrany(); n && PlikiKSEFHooks.PokazPlikXML)
            PlikiKSEFHooks.PokazPlikXML(n->FilePath());
    };
    miPlikXML = pm->addAction(QStringLiteral("Pokaż plik XML (dane strukturyzowane)"), this, pokazPlik);
    miPlikPDF = pm->addAction(QStringLiteral("Pokaż plik PDF (wizualizacja)"), this, pokazPlik);
    miPlikJSON = pm->addAction(QStringLiteral("Pokaż plik JSON (dane techniczne)"), this, pokazPlik);
    miPlikZIP = pm->addAction(QStringLiteral("Pokaż plik ZIP (archiwum)"), this, pokazPlik);
    pm->addSeparator();
    miNavPokaz = pm->addAction(QStringLiteral("Pokaż szczegóły techniczne"), this, [this] {
        if (TNawigacjaAP* n = Wybrany())
            TePaczkaKSEF::Pokaz(*n);
    });
    pm->addSeparator();
    Usu1 = pm->addAction(QStringLiteral("Usuń"), this, [this] { RunHandler([this] { Usu1Click(); }); });
    Usu1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(pm, &QMenu::aboutToShow, this, [this] { pmPopup(); });
    // Adding the actions to the form as well lets Ctrl+Del work while the menu is closed.
    addActions(pm->actions());
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { miNavPokaz->trigger(); };
    // The detail panel opens only in DebugMode, and Naw is null until the first showing. The entry
    // is handed over by UstawNawigacje on each click, since show on a panel already visible would
    // not fill it again.
    sg->OnClick = [this](QObject*) {
        pmPopup();
        if (!DebugMode || !Naw)
            return;
        Naw->UstawNawigacje(Wybrany());
        Naw->show();
    };
    resize(1180, 620);
}

void TePaczkiKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // The detail form is built once. Later showings return here, so they neither add a second
    // panel nor reload the list.
    if (pokazane_)
        return;
    Naw = new TePaczkaKSEF(pNaw);
    // As a plain widget the form sits inside pNaw instead of opening as its own window. The
    // explicit hide keeps the layout from showing it before a row is clicked.
    Naw->setWindowFlags(Qt::Widget);
    Naw->hide();
    pNaw->layout()->addWidget(Naw);
    // Has to be set before the call below, or Wypelnij would return without loading anything.
    pokazane_ = true;
    Wypelnij();
}

void TePaczkiKSEF::Wypelnij()
{
    if (!pokazane_)
        return;
    // An index outside 0 to 7, such as -1 for no current tab, falls back to the group of all
    // entries.
    const int grupa = tc->currentIndex() >= 0 && tc->currentIndex() <= 7 ? tc->currentIndex() : 0;
    const TDateTime od = belka->GetDataOd(), do_ = belka->GetDataDo();
    // Both limits at 0 mean no limit on the period.
    const bool wszystko = od == 0 && do_ == 0;
    Lista.clear();
    TBazaX1* b = BazaNawigacjiAP();
    for (int i = 0; i < b->Count(); ++i) {
        auto* n = dynamic_cast<TNawigacjaAP*>(b->GetItem(i));
        // Deleting only marks an entry, so marked ones still sit in the store and have to be
        // skipped here.
        if (!n || n->GetUsuniety() || !n->PasujeDoZakladki(grupa))
            continue;
        // Whole days are compared and both ends belong to the period: with an end of 45001, an
        // entry at 45001.9 counts as day 45001 and is kept.
        const double dzien = std::trunc(n->DataCzas());
        if (!wszystko && (dzien < std::trunc(od) || dzien > std::trunc(do_)))
            continue;
        Lista.push_back(n);
    }
    // The new list is filled beside the old one. The grid still shows the objects of lista_, so
    // that list is let go only after the grid has been refilled.
    auto lista = std::make_unique<TwoxTempList>();
    for (TNawigacjaAP* n : Lista)
        lista->DodajObiekt(n, false);
    sg->BeginUpdate(QStringLiteral("Refill"));
    try {
        WypelnijTabeleKlasy(&TNawigacjaAP::StaticClass(), sg, lista.get(), 0, false, nawWiersz, this);
    } catch (...) {
        // The update has to be closed on failure too, or the grid would be left inside
        // BeginUpdate; the error then goes on to the caller.
        sg->EndUpdate(QStringLiteral("Refill"));
        throw;
    }
    sg->EndUpdate(QStringLiteral("Refill"));
    lista_ = std::move(lista);
    // the commands and their shortcuts follow the chosen row, not only when the menu opens
    pmPopup();
}

// Defined here because the header only declares TwoxTempList, and the unique_ptr needs the
// complete type to delete it.
TePaczkiKSEF::~TePaczkiKSEF() = default;

// Null when the grid has no current object or the object is of another class, so callers have to
// test the result.
TNawigacjaAP* TePaczkiKSEF::Wybrany() const { return dynamic_cast<TNawigacjaAP*>(sg->CurrentObject()); }

void TePaczkiKSEF::pmPopup()
{
    TNawigacjaAP* n = Wybrany();
    const QString p = n ? n->FilePath() : QString();
    // The ending is compared without regard to case, so "FA.PDF" enables only the PDF command
    // among the four. Without an entry the path is empty and all commands are disabled.
    const auto konczy = [&p](const char* e) { return p.endsWith(QString::fromLatin1(e), Qt::CaseInsensitive); };
    miPlikXML->setEnabled(n && konczy(".xml"));
    miPlikPDF->setEnabled(n && konczy(".pdf"));
    miPlikJSON->setEnabled(n && konczy(".json"));
    miPlikZIP->setEnabled(n && konczy(".zip"));
    miNavPokaz->setEnabled(n != nullptr);
    // nothing to delete, and Ctrl+Del then says nothing
    Usu1->setEnabled(n != nullptr);
}

void TePaczkiKSEF::Usu1Click()
{
    // the grid's deletion: its question, then the entry marked deleted in its store
    if (!Wybrany())
        return;
    sg->DeleteSelected(true);
    // The reload drops the entries now marked deleted and adjusts the commands to the row that is
    // current afterwards.
    Wypelnij();
}

void ZarejestrujOknaPaczekKSEF()
{
    ZarejestrujOkno(QStringLiteral("TePaczkiKSEF"), FormClassOf<TePaczkiKSEF>());
    ZarejestrujOkno(QStringLiteral("TePaczkaKSEF"), FormClassOf<TePaczkaKSEF>());
    ZarejestrujOkno(QStringLiteral("TePaczkaKSEF_Wybierz"), FormClassOf<TePaczkaKSEF_Wybierz>());
    // Through this callback the entry's own code can open the detail window without depending on
    // the form classes.
    TNawigacjaAP::EdytujProc = [](TNawigacjaAP& Wpis) { return TePaczkaKSEF::Pokaz(Wpis); };
}
