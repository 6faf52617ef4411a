/*
 * Lists the invoices the company received through KSeF and runs the work on them from buttons and
 * a context menu. On the first show the list is filled and painted, then PrzetworzPaczki scans the
 * metadata packages and makes records from them. Refill asks for the records that match the
 * filters, writes the rows and status panels, and ends in sgClick, which sets the buttons and
 * preview for the current row. Actions on one invoice start from WybranaFaktura, and those that
 * may change the record finish by refreshing its row. FRefilled holds back filter signals that
 * arrive before the first show.
 */
#include "ksef/exchange/ui/FakturyKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxStatus.h"
#include "core/WoxFiles.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefModulyKSEF.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/exchange/ui/FakturaKSEF_AnalizaXML.h"
#include "ksef/exchange/ui/FakturaKSEF_ImportXML.h"
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"
#include "ksef/exchange/ui/WeryfikacjaFakturyKSEF.h"
#include "ksef/exchange/ui/WizualizacjaFakturyKsefXML.h"
#include "ksef/exchange/ui/XML.h"
#include "ksef/exchange/ui/ksefOknaWymiany.h"
#include "ksef/exchange/ui/ksefWierszeKSEF.h"
#include "registers/algoKSEF.h"
#include "registers/algoPodatkowe.h"
#include "shell/woxAplikacja.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString fkCrlf = QStringLiteral("\r\n");

// Fills one grid row from a record. The numbers are column positions in the header list of the
// constructor, so a column added there must be added here too. Column 0, the ordinal, is not
// written here, and an object of another type leaves the row as it is.
void fkWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* f = dynamic_cast<TFakturaKSEF*>(obj);
    if (!f)
        return;
    g->PutText(row, 1, f->NumerFaktury());
    g->PutDate(row, 2, f->DataWystawienia(), pfData);
    g->PutBool(row, 3, f->JestXML(), pfCheck);
    g->PutText(row, 4, TNumerKSEF::KrotkiNumer(f->NumerKSEF()));
    g->PutText(row, 5, f->NIPkontrahenta());
    g->PutText(row, 6, f->NazwaKontrahenta());
    g->PutCurrency(row, 7, f->Netto(), pfCurr00);
    g->PutCurrency(row, 8, f->Brutto(), pfCurr00);
    g->PutText(row, 9, f->kodWaluty());
    g->PutText(row, 10, f->OpisDekretacji());
    QString dok;
    // The document cell stays empty for an ignored invoice, since no document is expected.
    // Otherwise direct posting is tested first, then a linked document, and "- brak" is left for
    // an invoice that has neither.
    if (!f->IGNOR()) {
        if (f->KsiegujBezposrednio())
            dok = QStringLiteral("bezpośrednio");
        else if (TFaktura* l = f->GetDokumentPowiazany())
            dok = l->Numer();
        else
            dok = QStringLiteral("- brak");
    }
    g->PutText(row, 11, dok);
}

} // namespace

// Colours in two passes: first the whole row by its decree, then single cells that need attention,
// which override the row colour. In a selected row the first pass is skipped, so the selection
// colour stays but the cell warnings still show.
void KolorWierszaKSEF(TFakturaKSEF* f, int col, bool sel, QColor& brush, QColor& pismo, int kolXML, int kolNIP, int kolNetto,
                      int kolBrutto)
{
    if (!f)
        return;
    if (!sel) {
        switch (f->Dekretacja()) {
        case tdSprzedaz: brush = QColor(0xE0, 0xEA, 0xB5); break;
        case tdZakup: brush = QColor(0xDB, 0xDF, 0xE2); break;
        case tdKoszt: brush = QColor(0xF0, 0xE8, 0xF8); break;
        case tdIgnoruj:
            pismo = QColor(0x77, 0x77, 0x77);
            brush = QColor(0xF9, 0xF9, 0xF9);
            // Returning here skips the cell checks as well, so an unselected ignored row carries
            // no warnings.
            return;
        default:
            // Rows without one of the decrees above keep the grid's own colour, unless the invoice
            // is the company's own, which is shown grey.
            if (f->ToMojaFaktura())
                brush = QColor(0xEF, 0xEF, 0xEF);
            break;
        }
    }
    // Red marks data that is missing, amber data that is present but doubtful, and also an empty
    // number or a zero amount.
    const QColor bursztyn(0xFF, 0xD6, 0x4A), czerwony(0xCB, 0x3F, 0x1A);
    // The invoice number is expected in column 1 by every list that uses this function; the other
    // checked columns are passed in.
    if (col == 1 && f->NumerFaktury().isEmpty())
        brush = bursztyn;
    if (col == kolXML) {
        if (!f->JestXML())
            brush = czerwony;
        else if (f->XmlBledny())
            brush = bursztyn;
    }
    // Both parties are tested although the cell shows one number. With one identifier empty the
    // cell is red; with both filled and one failing SprawdzNIP it is amber.
    if (col == kolNIP) {
        if (f->Podmiot1nip().isEmpty() || f->Podmiot2id().isEmpty())
            brush = czerwony;
        else if (!SprawdzNIP(f->Podmiot1nip()) || !SprawdzNIP(f->Podmiot2id()))
            brush = bursztyn;
    }
    if ((col == kolNetto && f->Netto().isZero()) || (col == kolBrutto && f->Brutto().isZero()))
        brush = bursztyn;
}

TeFakturyKSEF::TeFakturyKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeFakturyKSEF"));
    setWindowTitle(QStringLiteral("Faktury KSEF"));
    resize(1280, 680);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    // Makes a button, names it and appends it to the top row at once, so the order of the calls is
    // the order on screen. Clicks go through RunHandler.
    const auto przycisk = [this, gora](const QString& napis, const char* nazwa, std::function<void()> akcja) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        connect(b, &QPushButton::clicked, this, [akcja] { RunHandler(akcja); });
        gora->addWidget(b);
        return b;
    };
    // The menu pm is created further down. That works because the lambda reads pm and bWiecej only
    // when clicked; the point passed opens the menu at the button's lower left corner.
    bWiecej = przycisk(QStringLiteral("Więcej"), "bWiecej", [this] { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
    bMojeFakturyKSEF = przycisk(QStringLiteral("Moje faktury KSEF"), "bMojeFakturyKSEF", [this] { bMojeFakturyKSEFClick(); });
    bJakToDziala = przycisk(QStringLiteral("Jak to działa?"), "bJakToDziala", [this] { bJakToDzialaClick(); });
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    // KSeF invoices exist from the start of 2026 on
    belka->SetDataMin(EncodeDateTime(2026, 1, 1));
    belka->Loaded();
    belka->UstawOkresBiezacy(1);
    gora->addWidget(belka);
    eFiltr = new QLineEdit(this);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->setPlaceholderText(QStringLiteral("NIP podmiotu lub numer KSEF"));
    eFiltr->setMinimumWidth(200);
    gora->addWidget(eFiltr);
    filtrDekretacja = new QComboBox(this);
    filtrDekretacja->setObjectName(QStringLiteral("filtrDekretacja"));
    filtrDekretacja->setToolTip(QStringLiteral("według dekretacji"));
    gora->addWidget(filtrDekretacja);
    filtrZrodlo = new QComboBox(this);
    filtrZrodlo->setObjectName(QStringLiteral("filtrZrodlo"));
    filtrZrodlo->setToolTip(QStringLiteral("według źródła"));
    gora->addWidget(filtrZrodlo);
    gora->addStretch(1);
    bPobierzXMLzApiKSEF = przycisk(QStringLiteral("Pobierz XML"), "bPobierzXMLzApiKSEF", [this] { bPobierzXMLzApiKSEFClick(); });
    bDekretacja = przycisk(QStringLiteral("Akceptacja i dekretacja"), "bDekretacja", [this] { bDekretacjaClick(); });
    bKompaktuj = przycisk(QStringLiteral("Kompaktuj bazę danych"), "bKompaktuj", [this] { bKompaktujClick(); });
    // All three start hidden. sgClick shows the download and decree buttons according to the
    // current row, and showEvent decides about compaction.
    bKompaktuj->hide();
    bPobierzXMLzApiKSEF->hide();
    bDekretacja->hide();
    uklad->addLayout(gora);

    auto* sep = new QSplitter(this);
    sg = new TwoxGrid(sep);
    sg->setObjectName(QStringLiteral("sg"));
    // The order is fixed by other code: fkWiersz writes by these positions, and the colour handler
    // below is given 3, 5, 7 and 8 for XML, NIP, net and gross.
    const QStringList naglowki{QStringLiteral("lp"),        QStringLiteral("Numer faktury"), QStringLiteral("z dnia"),
                               QStringLiteral("XML"),       QStringLiteral("numer KSEF"),    QStringLiteral("NIP"),
                               QStringLiteral("Kontrahent"), QStringLiteral("netto"),        QStringLiteral("brutto"),
                               QStringLiteral("wal"),       QStringLiteral("dekretacja"),    QStringLiteral("dokument")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    sg->Loaded();
    pWizualizacja = new QWidget(sep);
    pWizualizacja->setObjectName(QStringLiteral("pWizualizacja"));
    auto* lw = new QVBoxLayout(pWizualizacja);
    lw->setContentsMargins(0, 0, 0, 0);
    Wizualizacja = WizualizacjaWPanelu(pWizualizacja);
    lw->addWidget(Wizualizacja);
    // Hidden until sgClick meets a row that has XML.
    pWizualizacja->hide();
    sep->setStretchFactor(0, 2);
    sep->setStretchFactor(1, 1);
    uklad->addWidget(sep, 1);

    auto* dol = new QHBoxLayout;
    bPROD_PobierzPodmiot2 = new QPushButton(QStringLiteral("Pobierz nowe dane z KSEF"), this);
    bPROD_PobierzPodmiot2->setObjectName(QStringLiteral("bPROD_PobierzPodmiot2"));
    connect(bPROD_PobierzPodmiot2, &QPushButton::clicked, this, [this] { RunHandler([this] { bPROD_PobierzPodmiot2Click(); }); });
    dol->addWidget(bPROD_PobierzPodmiot2);
    // Six status panels named sb1 to sb6. The fourth, at index 3, gets double stretch, so it takes
    // twice the share of the free width. Refill writes into them by index.
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("sb%1").arg(i + 1));
        sb << l;
        dol->addWidget(l, i == 3 ? 2 : 1);
    }
    uklad->addLayout(dol);

    pm = new QMenu(this);
    // Adds a menu entry whose action goes through RunHandler, as the buttons do, so the same
    // method behaves alike from either place.
    const auto pozycja = [this](QMenu* m, const QString& napis, std::function<void()> akcja) {
        QAction* a = m->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pozycja(pm, QStringLiteral("API KSEF: Sprawdź ostatnie 250 faktur"), [this] { bPROD_PobierzPodmiot2Click(); });
    pozycja(pm, QStringLiteral("Pobierz brakujący XML z API KSEF"), [this] { bPobierzXMLzApiKSEFClick(); });
    miSynchronizacja = pm->addAction(QStringLiteral("Synchronizacja przyrostowa"));
    miSynchronizacja->setEnabled(false);
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Pokaż wizualizację PDF"), [this] {
        if (TFakturaKSEF* f = WybranaFaktura())
            f->PokazWizualizacje();
    });
    pozycja(pm, QStringLiteral("Pokaż fakturę XML"), [this] {
        if (TFakturaKSEF* f = WybranaFaktura())
            f->PokazXML();
    });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Sprawdź, czy faktura jest w KSEF"), [this] { SprawdczyfakturajestwKSEF1Click(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Akceptacja i dekretacja"), [this] { bDekretacjaClick(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Analiza"), [this] { bAnalizaClick(); });
    pm->addSeparator();
    QMenu* zaaw = pm->addMenu(QStringLiteral("Zaawansowane"));
    QMenu* fa = zaaw->addMenu(QStringLiteral("Faktura właściwa - Pokaż element FA"));
    pozycja(fa, QStringLiteral("otrzymany"), [this] { bXmlFaOtrzymanyClick(); });
    pozycja(fa, QStringLiteral("odtworzony"), [this] { bXmlFaOdtworzonyClick(); });
    pozycja(fa, QStringLiteral("powiązany"), [this] { bXmlFaPowiazanyClick(); });
    pozycja(zaaw, QStringLiteral("Wprowadź fakturę ręcznie z pliku XML"), [this] { WprowadfakturrczniezplikuXML1Click(); });
    // Kept in a member because sgClick enables it only for a row that has XML.
    miUsunXML = pozycja(zaaw, QStringLiteral("Usuń XML"), [this] { UsuXML1Click(); });
    pozycja(zaaw, QStringLiteral("Usuń powiązania"), [this] { Usupowizania1Click(); });
    pozycja(zaaw, QStringLiteral("Usuń powiązanie ORAZ dokument powiązany"), [this] { UsupowizaniaORAZdokumentpowizany1Click(); });
    pm->addSeparator();
    pozycja(pm, QStringLiteral("Archiwalna wersja modułu Faktury KSEF »"), [this] { Archiwalnawersjamoduu1Click(); });
    pozycja(pm, QStringLiteral("Powiązania faktur KSEF »"), [this] { PowizaniafakturKSEF1Click(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { bDekretacjaClick(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&, QFont&) {
        KolorWierszaKSEF(dynamic_cast<TFakturaKSEF*>(obj), col, sel, brush, pismo, 3, 5, 7, 8);
    };

    // The filter handlers are attached after the period and the fields have been set up, so that
    // setup does not start a refill.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
    // the list follows the text as it is typed
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { RunHandler([this] { Refill(); }); });
    connect(filtrDekretacja, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { Refill(); }); });
    connect(filtrZrodlo, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

TeFakturyKSEF::~TeFakturyKSEF() = default;

void TeFakturyKSEF::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Showing the window again after the first time skips all of the set-up below, so the filter
    // entries are not added twice.
    if (FRefilled)
        return;
    {
        // Adding the first entry to an empty combo box makes it current and would emit
        // currentIndexChanged. The inner block ends the silence as soon as the entries are in.
        const QSignalBlocker b1(filtrDekretacja), b2(filtrZrodlo);
        // The position counts, not the text: Refill passes the current index on as the decree
        // filter, where 0 is the heading entry.
        filtrDekretacja->addItems({QStringLiteral("- dekretacja"), QStringLiteral("koszt"), QStringLiteral("zakupy"), QStringLiteral("pomijane")});
        filtrZrodlo->addItems({QStringLiteral("- źródła"), QStringLiteral("Aplikacja"), QStringLiteral("API KSEF"), QStringLiteral("inne")});
    }
    for (int i = 0; i < BazaFakturKSEF()->Count(); ++i)
        if (auto* f = dynamic_cast<TFakturaKSEF*>(BazaFakturKSEF()->GetItem(i)))
            f->ZwolnijFakture();
    // Must be set before Refill runs, since Refill returns at once while it is false.
    FRefilled = true;
    RunHandler([this] {
        Refill();
        // Lets the window paint the filled list before the package scan takes over the thread.
        QApplication::processEvents();
        PrzetworzPaczki();
    });
    // long answers logged before their texts were packed: compaction packs them
    bKompaktuj->setVisible(BazaNawigacjiKSEF()->ZalecaneZipowanie());
}

// Works in two steps that share w: the scan collects into it, then records are made from what it
// collected, so the order cannot be changed. An exception in either step restores the cursor,
// hides the status and travels on, with the counter left untouched.
bool TeFakturyKSEF::PrzetworzPaczki()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TWynikSkanuKSEF w;
    try {
        PrzetworzPaczkiKSEF(tpSubject2, w);
        UtworzFakturyZMetadanych(w);
    } catch (...) {
        UkryjStatus();
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Adds up over the life of the window: a scan that made 3 records and a later one that made 2
    // give 5 in the status panels.
    Utworzonych += w.Nowych;
    return w.Zmiany;
}

void TeFakturyKSEF::Refill()
{
    // Filter changes can arrive before the first show has filled the combo boxes; they are dropped
    // here.
    if (!FRefilled)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TListaOtrzymanychKSEF l =
        OtrzymaneFakturyKSEF(filtrDekretacja->currentIndex(), belka->GetDataOd(), belka->GetDataDo(), eFiltr->text());
    wiersze_.Wypelnij(sg, l.Faktury, fkWiersz, this);
    const QStringList panele = StatusOtrzymanychKSEF(Utworzonych, TekstPominietychKSEF(l.Wlasnych, l.Cudzych));
    // Stops at the shorter of the two lists, so a different number of status texts cannot run past
    // the labels.
    for (int i = 0; i < sb.size() && i < panele.size(); ++i)
        sb[i]->setText(panele.at(i));
    QApplication::restoreOverrideCursor();
    // The current row may have changed or vanished with the new list, so the buttons and preview
    // are set again.
    sgClick();
}

TFakturaKSEF* TeFakturyKSEF::WybranaFaktura() { return wiersze_.Wybrany(sg); }

void TeFakturyKSEF::odswiezWiersz(TFakturaKSEF* f) { TWierszeKSEF<TFakturaKSEF>::Odswiez(*this, f); }

void TeFakturyKSEF::sgClick()
{
    TFakturaKSEF* f = TWierszeKSEF<TFakturaKSEF>::Biezacy(sg);
    // Having no row is a normal state here, for example after a refill that found nothing, so the
    // method hides what depends on a row and returns without a message.
    if (!f) {
        pWizualizacja->hide();
        bPobierzXMLzApiKSEF->hide();
        bDekretacja->hide();
        return;
    }
    const bool xml = f->JestXML();
    // Download and decree complement each other. A row without XML shows the download button and a
    // greyed decree button; a row with XML hides the first and enables the second.
    bPobierzXMLzApiKSEF->setVisible(!xml);
    bDekretacja->setVisible(true);
    bDekretacja->setEnabled(xml);
    miUsunXML->setEnabled(xml);
    if (!xml) {
        pWizualizacja->hide();
        return;
    }
    TMetadaneFaktury m;
    f->GetMetadane(m);
    // The XML is passed as a function, so it is not parsed on this line but when the panel code
    // calls it. It captures the bare pointer f, which must still be valid at that moment.
    PokazWPanelu(pWizualizacja, Wizualizacja, NumerDataLinkKSEF(m, f), [f] { return LoadFakturaXML(f->TekstXML()); });
}

void TeFakturyKSEF::bPROD_PobierzPodmiot2Click()
{
    // Nothing is fetched until the window has been shown and filled once.
    if (!FRefilled)
        return;
    const TPobierzMetadaneFakturKSEF z = TePobierzMetadaneFakturKSEF::Pokaz(tpSubject2, srPROD);
    // Closing the dialog without going ahead raises EAbort, so neither the download nor the scan
    // is run.
    if (!z.Idz)
        throw EAbort();
    TGoToKsefResult wynik;
    TGotoKSEF::PobierzMetadaneWg(z, ProfilKSEFWlasny(), wynik);
    // The download itself makes no rows here; they come from the package scan, and the list is
    // rebuilt only when the scan reports a change.
    if (PrzetworzPaczki())
        Refill();
}

void TeFakturyKSEF::bPobierzXMLzApiKSEFClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    if (!f)
        return;
    const QString plik = f->PlikXmlTejFaktury();
    const QString xml = f->TekstXML();
    // A record that already has its XML is not downloaded again. If its file is missing from the
    // disk, the file is written anew from the stored text, and then the user is told that
    // everything is in place.
    if (!xml.isEmpty()) {
        if (!plik.isEmpty() && !QFile::exists(plik)) {
            try {
                LoadFakturaXML(xml).SaveToFile(plik);
            } catch (const std::exception& e) {
                MsgErrorAbortJoin({QStringLiteral("Wystąpił problem z zapisaniem pliku faktury XML."), fkCrlf, plik, fkCrlf,
                                   QString::fromUtf8(e.what())});
            }
        }
        // Read after the possible save, so the description covers a file written a moment ago.
        TwoxFileInfo fi;
        ReadFileInfo(plik, fi);
        MsgErrorAbortJoin({QStringLiteral("Ta faktura już ma pobrane wszystko, co trzeba."), fkCrlf, f->NumerKSEF(), fkCrlf,
                           QStringLiteral("plik XML:"), fi.Description});
    }
    // The record's own metadata tell the download which invoice to fetch.
    TMetadaneFaktury m;
    f->GetMetadane(m);
    TXMLFaktura dokument;
    TGotoKSEF::DajFakture(2, srPROD, dokument, m, ProfilKSEFWlasny());
    f->ZwolnijFakture();
    odswiezWiersz(f);
}

void TeFakturyKSEF::bDekretacjaClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    if (!f)
        return;
    // Opens the record through the grid's own editing. The button, the menu entry and a double
    // click on a row all end here, and the row is refreshed afterwards to show a new decree or
    // document.
    sg->EditSelected();
    odswiezWiersz(f);
}

// Asks twice, and the answers differ in weight: a no to the first question stops everything, a no
// to the second only keeps the file on disk while the XML in the record is still removed.
void TeFakturyKSEF::UsuXML1Click()
{
    TFakturaKSEF* f = WybranaFaktura();
    // Tested again although sgClick greys the menu entry, so a direct call on a record without XML
    // does nothing.
    if (!f || !f->JestXML())
        return;
    if (!MsgAskJoin({QStringLiteral("Czy usunąć wewnętrzny XML z tej faktury KSEF?"), fkCrlf, QStringLiteral("Trzeba go będzie pobrać ponownie."),
                     fkCrlf, QStringLiteral("Użyj tej opcji tylko wtedy, jeśli XML został nieprawidłowo pobrany.")},
                    true))
        return;
    LogJoin({QStringLiteral("Usuwam XML faktury KSEF"), f->NumerKSEF()});
    // The path is taken while the record still holds its XML, before the text is cleared below.
    const QString plik = f->PlikXmlTejFaktury();
    if (!plik.isEmpty() && QFile::exists(plik)) {
        TwoxFileInfo fi;
        ReadFileInfo(plik, fi);
        if (MsgAskJoin({QStringLiteral("Czy usunąć także plik XML powiązany z tą fakturą?"), fkCrlf, plik, fkCrlf, fi.Description},
                       true))
            QFile::remove(plik);
    }
    // The change to the record is made between Lock and Unlock, and only after both questions, so
    // the record is not held locked while a dialog waits.
    f->Lock();
    f->Set_fakturaXML(QString());
    f->Unlock();
    f->ZwolnijFakture();
    odswiezWiersz(f);
}

namespace {

// Shows the FA element of a document that the caller supplies as a function. Building it inside
// the try means that a parsing error, a missing source and a missing element all end in the
// caller's message followed by the exact reason.
void fkPokazFA(const std::function<TXMLFaktura()>& dokument, const QString& blad)
{
    try {
        const TXMLFaktura d = dokument();
        if (!d.Fa().Przypisany())
            throw Exception(QStringLiteral("Brak elementu Fa."));
        TeXML::PokazDokument(d, QStringLiteral("Element FA"));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MsgInfoJoin({blad, fkCrlf, QString::fromUtf8(e.what())});
    }
}

} // namespace

void TeFakturyKSEF::bXmlFaOtrzymanyClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    if (!f)
        return;
    fkPokazFA([f] { return LoadFakturaXML(f->TekstXML()); }, QStringLiteral("Nie znalazłem elementu FA w danych XML."));
}

void TeFakturyKSEF::bXmlFaOdtworzonyClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    if (!f)
        return;
    // Rebuilds the invoice as a temporary sales document, whatever decree the record has, and
    // makes XML from it. The document belongs to d and is gone when the function returns; only the
    // XML goes on to the window. Without a document the exception is turned into a message by
    // fkPokazFA.
    fkPokazFA(
        [f] {
            std::unique_ptr<TFaktura> d = f->UtworzDokument(tdSprzedaz);
            if (!d)
                throw Exception(QStringLiteral("Brak faktury."));
            return XMLKSEF(*d);
        },
        QStringLiteral("Nie znalazłem elementu FA w odtworzonej fakturze."));
}

void TeFakturyKSEF::bXmlFaPowiazanyClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    if (!f)
        return;
    // The missing link is reported before fkPokazFA because its function dereferences l. The
    // document is only borrowed from the record, not owned here.
    TFaktura* l = f->GetDokumentPowiazany();
    if (!l)
        MsgErrorAbort(QStringLiteral("Dla tej faktury nie ma jeszcze dokumentu powiązanego."));
    fkPokazFA([l] { return XMLKSEF(*l); }, QStringLiteral("Nie znalazłem elementu FA w fakturze powiązanej."));
}

void TeFakturyKSEF::bAnalizaClick()
{
    TFakturaKSEF* f = WybranaFaktura();
    if (!f)
        return;
    TeFakturaKSEF_AnalizaXML::Pokaz(*f);
    // The analysis window gets the record itself, not a copy, so its row is refreshed in case
    // something was changed there.
    odswiezWiersz(f);
}

void TeFakturyKSEF::WprowadfakturrczniezplikuXML1Click()
{
    std::unique_ptr<TFakturaKSEF> nowa = TeFakturaKSEF_ImportXML::Pokaz();
    if (!nowa)
        return;
    // Checked while nowa still owns the record: if the check throws, the record is destroyed and
    // nothing reaches the database.
    SprawdzNowaFaktureKSEF(*nowa);
    // The bare pointer is taken before release, which leaves nowa empty; it is needed afterwards
    // to refresh the new row.
    TFakturaKSEF* f = nowa.get();
    DodajIPokaz(sg, BazaFakturKSEF(), nowa.release(), true);
    odswiezWiersz(f);
}

void TeFakturyKSEF::Usupowizania1Click()
{
    if (TFakturaKSEF* f = WybranaFaktura()) {
        // The flag decides what happens to the linked document: false removes only the links, true
        // in the method below is for the menu entry that deletes the document as well.
        f->UsunPowiazania(false);
        odswiezWiersz(f);
    }
}

void TeFakturyKSEF::UsupowizaniaORAZdokumentpowizany1Click()
{
    if (TFakturaKSEF* f = WybranaFaktura()) {
        f->UsunPowiazania(true);
        odswiezWiersz(f);
    }
}

void TeFakturyKSEF::SprawdczyfakturajestwKSEF1Click()
{
    if (TFakturaKSEF* f = WybranaFaktura()) {
        TMetadaneFaktury m;
        // The verification window works on a local copy of the metadata, so there is no row to
        // refresh afterwards.
        f->GetMetadane(m);
        TeWeryfikacjaFakturyKSEF::Pokaz(m);
    }
}

// These windows are opened by their registered names, so this module needs no header of theirs. A
// name changed at its registration must be changed here too.
void TeFakturyKSEF::bMojeFakturyKSEFClick() { UruchomOkno(QStringLiteral("TeMojeFakturyKSEF")); }
void TeFakturyKSEF::Archiwalnawersjamoduu1Click() { UruchomOkno(QStringLiteral("TeFakturyKSEF_archiwalne")); }
void TeFakturyKSEF::PowizaniafakturKSEF1Click() { UruchomOkno(QStringLiteral("TeFakturyKSEF_Powiazania")); }
void TeFakturyKSEF::bJakToDzialaClick() { TePomoc_Aktywna::PokazPDF(QStringLiteral("ksef/ksef-etap-trzeci.pdf")); }

void TeFakturyKSEF::bKompaktujClick()
{
    // the call log's own compaction: long answers are written back packed first
    TNawigacjeKsef::Spakuj();
    // The button was offered because packing was advised; once that is done it goes away, and
    // Refill brings the list and status panels up to date.
    bKompaktuj->hide();
    Refill();
}

// Ties the name to the form class, the same kind of name that UruchomOkno takes above.
void ZarejestrujOknoFakturKSEF() { ZarejestrujOkno(QStringLiteral("TeFakturyKSEF"), FormClassOf<TeFakturyKSEF>()); }
