/*
 * Compares the metadata of the company's sales invoices in KSeF with the invoices kept in the
 * program, and helps to close the gaps. Refill first processes downloaded packets, then lists the
 * metadata of the chosen period, with mkWiersz and the colour callback looking up the matching
 * sales invoice for each row. sgClick follows the current row and decides which buttons and which
 * preview are shown. The usual path of a row runs from fetching its XML, through saving it as a
 * new invoice, to adding KSeF data to an invoice that already exists. Handlers that change a row
 * redraw it through odswiezWiersz.
 */
#include "ksef/exchange/ui/MojeFakturyKSEF.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxHTML.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxGly.h"
#include "core/woxTypes.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefApiTypes.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "ksef/exchange/ksefMetaFakturyKSEF.h"
#include "ksef/exchange/ksefModulyKSEF.h"
#include "ksef/exchange/ui/FakturaKSEF_AnalizaXML.h"
#include "ksef/exchange/ui/PobierzMetadaneFakturKSEF.h"
#include "ksef/exchange/ui/WeryfikacjaFakturyKSEF.h"
#include "ksef/exchange/ui/WizualizacjaFakturyKsefXML.h"
#include "ksef/exchange/ui/XML.h"
#include "ksef/exchange/ui/ksefOknaWymiany.h"
#include "ksef/exchange/ui/ksefWierszeKSEF.h"
#include "registers/algoKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString mkCrlf = QStringLiteral("\r\n");

QString mkDzien(TDateTime d) { return FormatDatePL(QStringLiteral("d-mm-yyyy"), d); }
QString mkKwota(Currency c) { return CurrToDotText(2, c); }

// Tells whether the XML behind a row is at hand. It goes through the same FakturaXML as the
// buttons, so the grid and the buttons give the same answer.
bool mkMaDokument(const TMetaFaktura& w) { return TeMojeFakturyKSEF::FakturaXML(w).Przypisany(); }

void mkWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* w = dynamic_cast<TMetaFaktura*>(obj);
    if (!w)
        return;
    const bool dokument = mkMaDokument(*w);
    // Compares the seller with the NIP of the KSeF profile in use, which decides about
    // downloading. Column 10 below asks a different question, whether the seller is the company
    // itself.
    const bool innyNIP = !TFakturaKSEF::TenSamNIP(w->nipSprzedawcy(), NIPProfiluKSEF());
    g->PutText(row, 1, w->numerFa());
    g->PutDate(row, 2, w->dataWystawienia(), pfData);
    // Column 3 has three states: a check mark when the XML is present, "inny NIP" when it is
    // missing and the seller differs from the profile, and otherwise a prompt to download it.
    if (dokument)
        g->PutBool(row, 3, true, pfCheck);
    else
        g->PutText(row, 3, innyNIP ? QStringLiteral("inny NIP") : QStringLiteral("Pobierz!"));
    g->PutText(row, 4, TNumerKSEF::KrotkiNumer(w->numerKSEF()));
    g->PutDate(row, 5, w->dataNumeruKSEF(), pfDataCzas);
    g->PutText(row, 6, w->idNabywcy());
    g->PutText(row, 7, w->Nabywca());
    g->PutCurrency(row, 8, w->bruttoWaluta(), pfCurr00);
    g->PutText(row, 9, w->waluta());
    // Column 10 tells what is left to do for the row. A matching invoice gives a check mark or
    // "niezgodność". With no invoice, missing XML is reported first, then a foreign seller, and
    // "Zapisz!" appears when the XML is there and the seller is the company.
    if (ZnajdzFaktureSprzedazy(*w)) {
        if (ZgodnaFaktura(*w))
            g->PutBool(row, 10, true, pfCheck);
        else
            g->PutText(row, 10, QStringLiteral("niezgodność"));
    } else {
        const bool innyWlasny = !TFakturaKSEF::NIPFirmy(w->nipSprzedawcy());
        g->PutText(row, 10, !dokument ? QStringLiteral("brak XML") : innyWlasny ? QStringLiteral("inny NIP") : QStringLiteral("Zapisz!"));
    }
}

// Compares the KSeF data on the invoice with the metadata. A null invoice counts as not matching,
// so callers that care about the difference must test the pointer themselves.
bool mkDaneZgodne(const TMetaFaktura& w, TFaktura* f)
{
    if (!f)
        return false;
    TMetadaneFaktury m;
    w.GetMetadane(m);
    return ZgodnaZMetadanymi(*f, m);
}

} // namespace

TeMojeFakturyKSEF::TeMojeFakturyKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeMojeFakturyKSEF"));
    setWindowTitle(QStringLiteral("Moje faktury KSEF"));
    resize(1280, 680);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    // Creates a button, wires it through RunHandler and appends it to the top row at once, so the
    // order of the calls below is the order on screen.
    const auto przycisk = [this, gora](const QString& napis, const char* nazwa, std::function<void()> akcja) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        connect(b, &QPushButton::clicked, this, [akcja] { RunHandler(akcja); });
        gora->addWidget(b);
        return b;
    };
    // The menu is created further down in this constructor. The lambda reads pm and bWiecej
    // through this when clicked, by which time both are set.
    bWiecej = przycisk(QStringLiteral("Więcej"), "bWiecej", [this] { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    // KSeF invoices exist from the start of 2026 on
    belka->SetDataMin(EncodeDateTime(2026, 1, 1));
    belka->Loaded();
    belka->UstawOkresBiezacy(1);
    gora->addWidget(belka);
    gora->addStretch(1);
    bPobierzXML = przycisk(QStringLiteral("Pobierz XML"), "bPobierzXML", [this] { bPobierzXMLClick(); });
    bPokazXML = przycisk(QStringLiteral("Pokaż XML"), "bPokazXML", [this] { PokaXML1Click(); });
    bZapisz = przycisk(QStringLiteral("Zapisz w programie"), "bZapisz", [this] { Zapisztfakturwprogramie1Click(); });
    bSprawdzBraki = przycisk(QStringLiteral("Sprawdź braki"), "bSprawdzBraki", [this] { bSprawdzBrakiClick(); });
    bUzupelnijFakture = przycisk(QStringLiteral("Uzupełnij fakturę o numer KSEF"), "bUzupelnijFakture", [this] { bUzupelnijFaktureClick(); });
    bAnaliza = przycisk(QStringLiteral("Analiza niezgodności"), "bAnaliza", [this] { Analizarnicowa1Click(); });
    bKompaktuj = przycisk(QStringLiteral("Kompaktuj bazę danych"), "bKompaktuj", [this] { bKompaktujClick(); });
    // Stays hidden until showEvent has asked whether compaction is recommended.
    bKompaktuj->hide();
    uklad->addLayout(gora);

    auto* sep = new QSplitter(this);
    auto* lewa = new QWidget(sep);
    auto* ll = new QVBoxLayout(lewa);
    ll->setContentsMargins(0, 0, 0, 0);
    sg = new TwoxGrid(lewa);
    sg->setObjectName(QStringLiteral("sg"));
    // Positions in this list are the column numbers used by mkWiersz and the colour callback, from
    // 0 for lp to 10 for jest.
    const QStringList naglowki{QStringLiteral("lp"),          QStringLiteral("numer fa"), QStringLiteral("z dnia"), QStringLiteral("xml"),
                               QStringLiteral("numer ksef"),  QStringLiteral("data numeru"), QStringLiteral("nip"), QStringLiteral("kontrahent"),
                               QStringLiteral("brutto"),      QStringLiteral("wal"),     QStringLiteral("jest")};
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    sg->Loaded();
    ll->addWidget(sg, 1);
    pBraki = new QWidget(lewa);
    pBraki->setObjectName(QStringLiteral("pBraki"));
    auto* lb = new QVBoxLayout(pBraki);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(new QLabel(QStringLiteral("Lista braków:"), pBraki));
    mBraki = new QPlainTextEdit(pBraki);
    mBraki->setObjectName(QStringLiteral("mBraki"));
    mBraki->setReadOnly(true);
    lb->addWidget(mBraki);
    // Both the list of gaps and the preview start hidden: the first appears when a check finds
    // gaps, the second when the current row has XML.
    pBraki->hide();
    ll->addWidget(pBraki);
    pWizualizacja = new QWidget(sep);
    pWizualizacja->setObjectName(QStringLiteral("pWizualizacja"));
    auto* lw = new QVBoxLayout(pWizualizacja);
    lw->setContentsMargins(0, 0, 0, 0);
    Wizualizacja = WizualizacjaWPanelu(pWizualizacja);
    lw->addWidget(Wizualizacja);
    pWizualizacja->hide();
    sep->setStretchFactor(0, 2);
    sep->setStretchFactor(1, 1);
    uklad->addWidget(sep, 1);

    auto* dol = new QHBoxLayout;
    bSynchro = new QPushButton(QStringLiteral("Pobierz nowe dane z KSEF"), this);
    bSynchro->setObjectName(QStringLiteral("bSynchro"));
    connect(bSynchro, &QPushButton::clicked, this, [this] { RunHandler([this] { bSynchroClick(); }); });
    dol->addWidget(bSynchro);
    // Refill fills these labels by position, so their number goes together with the five texts it
    // prepares.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("sb%1").arg(i + 1));
        sb << l;
        dol->addWidget(l, 1);
    }
    uklad->addLayout(dol);

    pm = new QMenu(this);
    // Builds a menu item with the same RunHandler wrapping as the buttons, so an action behaves
    // alike from either place.
    const auto pozycja = [this](const QString& napis, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        return a;
    };
    pm->addAction(QStringLiteral("Pobierz nowe faktury z API KSEF"))->setEnabled(false);
    pm->addSeparator();
    pozycja(QStringLiteral("Pokaż XML"), [this] { PokaXML1Click(); });
    pozycja(QStringLiteral("Pokaż wizualizację faktury"), [this] { Pokawizualzacjfaktury1Click(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Analiza różnicowa"), [this] { Analizarnicowa1Click(); });
    pm->addSeparator();
    pm->addAction(QStringLiteral("Synchronizacja przyrostowa"))->setEnabled(false);
    pm->addSeparator();
    pozycja(QStringLiteral("Zapisz tę fakturę w programie"), [this] { Zapisztfakturwprogramie1Click(); });
    pozycja(QStringLiteral("Uzupełnij fakturę o numer KSEF"), [this] { bUzupelnijFaktureClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Sprawdź, czy faktura jest w KSEF"), [this] { SprawdczyfakturajestwKSEF1Click(); });
    pozycja(QStringLiteral("Skopiuj do Schowka link do pobrania z KSEF"), [this] { LinkdopobraniazKSEF1Click(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sg->EditSelected(); }); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor& pismo, bool&, QFont&) {
        auto* w = dynamic_cast<TMetaFaktura*>(obj);
        // A selected row keeps the grid's own colours, and no invoice is looked up for it.
        if (!w || sel)
            return;
        const QColor czerwony(0xCB, 0x3F, 0x1A);
        const auto naCzerwono = [&] {
            brush = czerwony;
            pismo = QColor(0xFF, 0xFF, 0xFF);
        };
        TFaktura* f = ZnajdzFaktureSprzedazy(*w);
        switch (col) {
        case 1:
            // Red means that no invoice matches the metadata although one with this number exists,
            // the same clash that makes saving stop. Green means that a matching invoice was found
            // and agrees.
            if (!f && FakturaSprzedazyWgNumeru(w->numerFa()))
                naCzerwono();
            else if (f && ZgodnaFaktura(*w))
                brush = QColor(0xE0, 0xEA, 0xB5);
            break;
        case 3:
            if (!mkMaDokument(*w))
                naCzerwono();
            break;
        case 4:
            // An empty KSeF number on the invoice is not a conflict but a gap that
            // bUzupelnijFaktureClick can fill; just a different number turns red.
            if (f && !f->NumerFakturyKSEF().isEmpty() && f->NumerFakturyKSEF() != w->numerKSEF())
                naCzerwono();
            break;
        case 5:
            // Compares days and ignores hours, as floor drops the fraction of a TDateTime: 10:15
            // and 18:40 on one day count as equal. A zero date means none was recorded and is not
            // marked.
            if (f && f->DataNumeruKSEF() != 0 && std::floor(f->DataNumeruKSEF()) != std::floor(w->dataNumeruKSEF()))
                naCzerwono();
            break;
        case 10:
            // Rows with no invoice turn amber as well, because mkDaneZgodne returns false for
            // null.
            if (!mkDaneZgodne(*w, f))
                brush = QColor(0xFF, 0xD6, 0x4A);
            break;
        default: break;
        }
    };
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Refill(); }); };
}

TeMojeFakturyKSEF::~TeMojeFakturyKSEF() = default;

void TeMojeFakturyKSEF::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (FRefilled)
        return;
    pBraki->hide();
    // Set before Refill, which returns at once while the flag is false. Later shows skip all of
    // this and keep the grid as it was.
    FRefilled = true;
    RunHandler([this] { Refill(); });
    // long answers logged before their texts were packed: compaction packs them
    bKompaktuj->setVisible(BazaNawigacjiKSEF()->ZalecaneZipowanie());
}

// Returns the path of the invoice's XML file, with 1 standing for the company as seller and 2 for
// the company as buyer. The seller is tested first, so an invoice with the company on both sides
// uses 1. The path is empty when the company is on neither side.
QString TeMojeFakturyKSEF::PlikXML(const TMetaFaktura& Wiersz)
{
    TMetadaneFaktury m;
    Wiersz.GetMetadane(m);
    if (TFakturaKSEF::NIPFirmy(Wiersz.nipSprzedawcy()))
        return TGotoKSEF::PlikFaktury(1, m);
    if (TFakturaKSEF::NIPFirmy(Wiersz.idNabywcy()))
        return TGotoKSEF::PlikFaktury(2, m);
    return {};
}

TXMLFaktura TeMojeFakturyKSEF::FakturaXML(const TMetaFaktura& Wiersz)
{
    return FakturaXMLWiersza(Wiersz);
}

void TeMojeFakturyKSEF::Refill()
{
    if (!FRefilled)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TWynikSkanuKSEF skan;
    try {
        // Downloaded packets are taken in before the metadata is listed, so that rows they bring
        // can appear in this same fill.
        PrzetworzPaczkiKSEF(tpSubject1, skan);
    } catch (...) {
        // Without this a failed packet would leave the wait cursor on for the whole application.
        QApplication::restoreOverrideCursor();
        throw;
    }
    const QList<TMetaFaktura*> wiersze = MojeMetadaneKSEF(belka->GetDataOd(), belka->GetDataDo());
    wiersze_.Wypelnij(sg, wiersze, mkWiersz, this);
    UkryjStatus();
    QApplication::restoreOverrideCursor();
    TBazaX1* baza = BazaMetaFakturKSEF(tpSubject1);
    // The store may be absent, in which case the total is shown as 0.
    const int ogolem = baza ? baza->Count() : 0;
    const TDateTime pobranie = OstatniePobranie(tpSubject1);
    const TDateTime hwm = OstatniWodowskaz(tpSubject1);
    const QString czas = QStringLiteral("dd-mm-yyyy hh:nn:ss");
    // One text for each status label, in order; the empty third entry keeps the later ones in
    // their places. Polish needs three plural forms: 1 nowa paczka, 3 nowe paczki, 5 nowych
    // paczek. The second text sets the rows shown against the size of the store, for example 12 of
    // 40.
    const QStringList panele{
        JoinScalarValues({qint64(skan.Paczek), PluralForm(skan.Paczek, QStringLiteral("nowa paczka"), QStringLiteral("nowe paczki"), QStringLiteral("nowych paczek"))}),
        JoinScalarValues({QStringLiteral("na ekranie"), qint64(wiersze.size()),
                          PluralForm(wiersze.size(), QStringLiteral("metadana"), QStringLiteral("metadane"), QStringLiteral("metadanych")),
                          QStringLiteral("z"), qint64(ogolem), QStringLiteral("ogółem")}),
        QString(),
        pobranie == 0 ? QString() : JoinScalarValues({QStringLiteral("sprawdzono"), FormatDatePL(czas, pobranie)}),
        hwm == 0 ? QString() : JoinScalarValues({QStringLiteral("najświeższa faktura z:"), FormatDatePL(czas, hwm)})};
    // QStringList::value returns an empty string past the end, so a label without a text is
    // cleared instead of causing an access out of range.
    for (int i = 0; i < sb.size(); ++i)
        sb[i]->setText(panele.value(i));
    // Refilling may change the current row, so the buttons and the preview are brought into line
    // with it here.
    sgClick();
}

TMetaFaktura* TeMojeFakturyKSEF::WybranaMetadana() { return wiersze_.Wybrany(sg); }

void TeMojeFakturyKSEF::odswiezWiersz(TMetaFaktura* w) { TWierszeKSEF<TMetaFaktura>::Odswiez(*this, w); }

// Brings the buttons and the preview into line with the current row. It runs on each click in the
// grid and at the end of Refill.
void TeMojeFakturyKSEF::sgClick()
{
    TMetaFaktura* w = TWierszeKSEF<TMetaFaktura>::Biezacy(sg);
    // With no current row, the five buttons that act on one are hidden along with the preview. The
    // menu, period, gap check and synchronisation remain, as they need no row.
    if (!w) {
        pWizualizacja->hide();
        for (QWidget* b : std::initializer_list<QWidget*>{bZapisz, bPobierzXML, bPokazXML, bUzupelnijFakture, bAnaliza})
            b->hide();
        return;
    }
    const TXMLFaktura dokument = FakturaXML(*w);
    const bool jest = dokument.Przypisany();
    TFaktura* f = ZnajdzFaktureSprzedazy(*w);
    // Downloading and showing the XML exclude each other. Saving is offered while the program has
    // no matching invoice, but stays grey until the XML is there: a row with metadata alone shows
    // an active download button and a disabled save button.
    bPobierzXML->setVisible(!jest);
    bZapisz->setVisible(!f);
    bZapisz->setEnabled(jest);
    bPokazXML->setVisible(jest);
    // The null test must come first, because mkDaneZgodne would also report a mismatch when there
    // is no invoice to complete.
    bUzupelnijFakture->setVisible(f && !mkDaneZgodne(*w, f));
    // The analysis needs both sides, XML and invoice, and is pointless once they agree.
    bAnaliza->setVisible(jest && f && !ZgodnaFaktura(*w));
    if (!jest) {
        pWizualizacja->hide();
        return;
    }
    TMetadaneFaktury m;
    w->GetMetadane(m);
    // The lambda holds a reference to the local dokument, so it may be called just while this
    // method is running.
    PokazWPanelu(pWizualizacja, Wizualizacja, NumerDataLinkKSEF(m, nullptr), [&dokument] { return dokument; });
}

void TeMojeFakturyKSEF::bSynchroClick()
{
    if (!FRefilled)
        return;
    const TPobierzMetadaneFakturKSEF z = TePobierzMetadaneFakturKSEF::Pokaz(tpSubject1, srPROD);
    // Declining the window leaves the handler by exception, so neither the download nor the refill
    // below takes place.
    if (!z.Idz)
        throw EAbort();
    TGoToKsefResult wynik;
    TGotoKSEF::PobierzMetadaneWg(z, ProfilKSEFWlasny(), wynik);
    // The new data reaches the grid through Refill, which processes waiting packets before it
    // lists the rows.
    Refill();
}

void TeMojeFakturyKSEF::bPobierzXMLClick()
{
    TMetaFaktura* w = WybranaMetadana();
    if (!w)
        return;
    // Two conditions must hold before anything is requested: the seller is the NIP of the current
    // profile, and the KSeF number is well formed.
    if (!TFakturaKSEF::TenSamNIP(w->nipSprzedawcy(), NIPProfiluKSEF()) || !PoprawnyNumerKSEF(w->numerKSEF()))
        MsgErrorAbortJoin({QStringLiteral("Pobranie nie jest możliwe. Coś jest nie tak z parametrami tych metadanych."), mkCrlf, w->numerKSEF()});
    const QString plik = PlikXML(*w);
    // When the XML is already at hand, the action stops and describes the file instead of fetching
    // it again.
    if (FakturaXML(*w).Przypisany()) {
        TwoxFileInfo fi;
        ReadFileInfo(plik, fi);
        MsgErrorAbortJoin({QStringLiteral("Ta faktura już ma pobrane wszystko, co trzeba."), mkCrlf, w->numerKSEF(), mkCrlf,
                           QStringLiteral("plik XML:"), fi.Description, mkCrlf, plik});
    }
    TMetadaneFaktury m;
    w->GetMetadane(m);
    TXMLFaktura dokument;
    // Both parts are needed: the call must succeed and the document must actually be filled in.
    if (TGotoKSEF::DajFakture(1, srPROD, dokument, m, ProfilKSEFWlasny()) && dokument.Przypisany()) {
        // A file already at this path is never overwritten. The document is stored with the row in
        // either case, so it can be used in this session too.
        if (!QFile::exists(plik))
            dokument.SaveToFile(plik);
        w->Pamiec().Dokument = dokument;
    }
    // The row is redrawn after a failed download as well, in which case it still lacks its XML.
    odswiezWiersz(w);
}

void TeMojeFakturyKSEF::PokaXML1Click()
{
    TMetaFaktura* w = WybranaMetadana();
    const TXMLFaktura d = FakturaXML(*w);
    // The preview needs the full document; the metadata in the row is not enough for it.
    if (!d.Przypisany())
        MsgErrorAbortJoin({QStringLiteral("Nie mam XML do tej faktury."), mkCrlf, w->numerKSEF()});
    TeXML::PokazDokumentPrzezPlik(d, QStringLiteral("Podgląd XML"));
}

void TeMojeFakturyKSEF::Pokawizualzacjfaktury1Click()
{
    TMetaFaktura* w = WybranaMetadana();
    const TXMLFaktura d = FakturaXML(*w);
    if (!d.Przypisany())
        MsgErrorAbortJoin({QStringLiteral("Nie mam XML do tej faktury."), mkCrlf, w->numerKSEF()});
    TMetadaneFaktury m;
    w->GetMetadane(m);
    // The number, date and link shown with the invoice are taken from the metadata, not from the
    // XML.
    TeWizualizacjaFakturyKsefXML::Pokaz(d, NumerDataLinkKSEF(m, nullptr));
}

void TeMojeFakturyKSEF::Analizarnicowa1Click()
{
    TMetaFaktura* w = WybranaMetadana();
    const TXMLFaktura d = FakturaXML(*w);
    if (!d.Przypisany())
        MsgErrorAbort(QStringLiteral("Nie mam danych XML, więc nie mogę zrobić analizy."));
    // The invoice is analysed as a sale, with the KSeF date and number supplied from the metadata
    // row.
    TeFakturaKSEF_AnalizaXML::PokazXML(tdSprzedaz, d, w->dataNumeruKSEF(), w->numerKSEF());
}

// Turns the row's XML into a new sales invoice. Each obstacle ends the method before anything is
// stored: a matching invoice, a number already taken, missing XML, a failed import, import
// remarks, a foreign seller and finally the user's refusal. BazaFaktur is changed just after all
// of them have been passed.
void TeMojeFakturyKSEF::Zapisztfakturwprogramie1Click()
{
    TMetaFaktura* w = WybranaMetadana();
    if (!w)
        return;
    // This description of the KSeF side is used twice, in the message about an invoice already
    // saved and in the final question.
    const WoxValues wKSEF{QStringLiteral("W KSEF:"), w->numerFa(), QStringLiteral("z"), mkDzien(w->dataWystawienia()), mkKwota(w->nettoWaluta()),
                          QStringLiteral("netto, brutto"), mkKwota(w->bruttoWaluta()), w->waluta()};
    if (TFaktura* p = ZnajdzFaktureSprzedazy(*w)) {
        const TSumyPozycji s = p->SumaWalutowaStawek();
        WoxValues v{QStringLiteral("Ta faktura już została zapisana w programie."), mkCrlf};
        v << wKSEF;
        v << mkCrlf << QStringLiteral("W programie:") << p->Numer() << QStringLiteral("z") << mkDzien(p->DataWystawienia()) << mkKwota(s.Netto)
          << QStringLiteral("netto, brutto") << mkKwota(s.Brutto) << p->KodWaluty();
        // when the program's copy was last changed, and how long ago
        v << mkCrlf << QStringLiteral("- ostatnio edytowana:")
          << FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), p->Znacznik_Stamp())
          << QString(QLatin1Char('(') + ElapsedText(2, p->Znacznik_Stamp()) + QLatin1Char(')'));
        MsgErrorAbortJoin(v);
    }
    // No invoice matched the metadata, yet the number is taken, so the existing one differs in
    // something else. Saving would put a second invoice with the same number into the store.
    if (FakturaSprzedazyWgNumeru(w->numerFa()))
        MsgErrorAbortJoin({QStringLiteral("Faktura o takim numerze już istnieje w programie!"), mkCrlf, w->numerFa()});
    const TXMLFaktura dokument = FakturaXML(*w);
    if (!dokument.Przypisany()) {
        TMetadaneFaktury m;
        w->GetMetadane(m);
        MsgErrorAbortJoin({QStringLiteral("Nie mam pełnych danych XML, nie odtworzyłem faktury KSEF."), mkCrlf,
                           QStringLiteral("Uzupełnij dane XML tej faktury."), mkCrlf, w->numerFa(), QStringLiteral("z"),
                           mkDzien(w->dataWystawienia()), mkCrlf, w->numerKSEF(), mkCrlf, mkCrlf,
                           QStringLiteral("Jeśli masz plik XML tej faktury z KSEF, umieść go w odpowiednim miejscu:"), mkCrlf,
                           QFileInfo(TGotoKSEF::PlikFaktury(1, m)).absolutePath()});
    }
    TWynikImportuFakturyKSEF wynik;
    // The new invoice is still outside the store and owned by d, so every return or exception up
    // to AddItem deletes it.
    std::unique_ptr<TFaktura> d = TFakturaKSEF::UtworzDokumentZXML(tdSprzedaz, QString::fromUtf8(dokument.Xml()), wynik,
                                                                    w->dataNumeruKSEF(), w->numerKSEF());
    if (!d)
        throw EAbort();
    const QString tekstUwag = TFakturaKSEF::UwagiImportu(wynik);
    // Any remark from the import prevents saving. The answer to the question decides just whether
    // the analysis is opened; the method ends either way.
    if (!tekstUwag.isEmpty()) {
        if (MsgAskJoin({QStringLiteral("Nie mogę kontynuować. Są uwagi do tej faktury. Pokazać analizę różnic?"), mkCrlf, wynik.Opis, mkCrlf,
                        tekstUwag}))
            TeFakturaKSEF_AnalizaXML::PokazXML(tdSprzedaz, dokument, w->dataNumeruKSEF(), w->numerKSEF());
        return;
    }
    // Checks the seller on the document built from the XML, not the one given in the metadata.
    if (!TFakturaKSEF::NIPFirmy(d->NIPsprzedawcy())) {
        MsgInfoJoin({QStringLiteral("Nie mogę kontynuować. Wystawca jest inny, niż użytkownik w programie."), mkCrlf, wynik.Opis, mkCrlf, tekstUwag});
        return;
    }
    // The question shows these sums in the invoice currency and, separately, Netto() and Brutto()
    // in złoty, so a foreign currency invoice can be judged by both.
    const TSumyPozycji s = d->SumaWalutowaStawek();
    WoxValues pytanie{QStringLiteral("Czy chcesz zarejestrować taką fakturę w programie?"), mkCrlf};
    pytanie << wKSEF;
    pytanie << mkCrlf << QStringLiteral("W programie zapiszę:") << d->Numer() << QStringLiteral("z") << mkDzien(d->DataWystawienia()) << mkCrlf
            << d->GetListaPozycji() << mkCrlf << mkKwota(s.Netto) << QStringLiteral("netto, brutto") << mkKwota(s.Brutto) << d->KodWaluty()
            << mkCrlf << QStringLiteral("W złotych:") << ZlotyText(false, d->Netto()) << QStringLiteral("netto, brutto")
            << ZlotyText(false, d->Brutto()) << mkCrlf << mkCrlf << wynik.Opis;
    if (!MsgAskJoin(pytanie))
        return;
    TMetadaneFaktury m;
    w->GetMetadane(m);
    // The KSeF number and its dates are set before AddItem, so the invoice enters the store
    // already complete.
    d->SetNumerFakturyKSEF(m.NumerKSEF);
    d->SetDataGodzinaWysylkiDoKSEF(m.DataWyslania);
    d->SetDataNumeruKSEF(m.DataNumeruKSEF);
    d->SetDataWodowskazuKSEF(m.DataWodowskazu);
    // release() empties d as ownership passes to the store, so the pointer for the closing message
    // has to be taken first.
    TFaktura* zapisana = d.get();
    BazaFaktur()->AddItem(d.release());
    MsgInfoJoin({QStringLiteral("Zapisałem fakturę w programie."), mkCrlf, zapisana->Numer(), QStringLiteral("z"),
                 mkDzien(zapisana->DataWystawienia()), mkCrlf, mkKwota(s.Netto), QStringLiteral("netto, brutto"), mkKwota(s.Brutto),
                 zapisana->KodWaluty()});
    odswiezWiersz(w);
}

void TeMojeFakturyKSEF::bSprawdzBrakiClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TBrakiKSEF braki;
    // The cursor is restored on both paths, and on failure before the exception goes on, so that
    // no message appears under a wait cursor.
    try {
        braki = SprawdzBrakiKSEF(belka->GetDataOd(), belka->GetDataDo());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The button itself reports the result through its icon and caption. The list is hidden here
    // because an earlier check may have left it open.
    if (braki.Puste()) {
        pBraki->hide();
        bSprawdzBraki->setIcon(QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(b_OKgreen))));
        bSprawdzBraki->setText(QStringLiteral("Nie widzę braków"));
        return;
    }
    mBraki->setPlainText(braki.Opis());
    pBraki->show();
    bSprawdzBraki->setIcon(QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(b_Uwaga))));
    bSprawdzBraki->setText(QStringLiteral("Są braki!"));
}

// Writes the KSeF number and dates from the metadata to an invoice the program already has. It
// needs a matching invoice whose data differ, and the user's consent.
void TeMojeFakturyKSEF::bUzupelnijFaktureClick()
{
    TMetaFaktura* w = WybranaMetadana();
    if (!w)
        return;
    TFaktura* p = ZnajdzFaktureSprzedazy(*w);
    if (!p)
        MsgErrorAbortJoin({QStringLiteral("Nie widzę faktur odpowiadającej tym metadanym. Sprawdź braki."), mkCrlf, QStringLiteral("Faktura KSEF"),
                           w->numerKSEF(), QStringLiteral("- powinna być faktura"), w->numerFa(), QStringLiteral("z dnia"),
                           mkDzien(w->dataWystawienia())});
    TMetadaneFaktury m;
    w->GetMetadane(m);
    // If the invoice already agrees with the metadata there is nothing to add, and the action
    // stops with a message.
    if (ZgodnaZMetadanymi(*p, m))
        MsgErrorAbortJoin({QStringLiteral("Ta faktura już ma zapisany prawidłowy numer KSEF."), mkCrlf, QStringLiteral("Faktura KSEF"),
                           w->numerKSEF(), QStringLiteral("- faktura"), w->numerFa(), QStringLiteral("z dnia"), mkDzien(w->dataWystawienia())});
    // The buyer may be missing, in which case the question shows an empty name.
    const TDane* nabywca = p->Nabywca();
    if (!MsgAskJoin({QStringLiteral("Czy dopisać do tej faktury numer KSEF?"), mkCrlf, QStringLiteral("Faktura:"), p->Numer(), QStringLiteral("z"),
                     mkDzien(p->DataWystawienia()), QStringLiteral("dla"), nabywca ? nabywca->Firma() : QString(), QStringLiteral("na kwotę"),
                     mkKwota(p->SumaWalutowaStawek().Brutto), p->KodWaluty(), mkCrlf, QStringLiteral("Metadane:"), w->numerFa(),
                     QStringLiteral("z"), mkDzien(w->dataWystawienia()), mkCrlf, QStringLiteral("Dopiszę numer KSEF"), w->numerKSEF(),
                     QStringLiteral("nadany"), mkDzien(w->dataNumeruKSEF())}))
        return;
    // When the data could not be set, the method ends without the message of success and leaves
    // the button visible.
    if (!UstawDaneKSEF(*p, m))
        return;
    bUzupelnijFakture->hide();
    odswiezWiersz(w);
    // The number and date are read back from the invoice rather than from the metadata, so the
    // message shows what it now holds.
    MsgInfoJoin({QStringLiteral("Dopisałem do faktury numer KSEF."), mkCrlf, QStringLiteral("Faktura:"), p->Numer(), QStringLiteral("z"),
                 mkDzien(p->DataWystawienia()), mkCrlf, QStringLiteral("Numer KSEF"), p->NumerFakturyKSEF(), QStringLiteral("nadany"),
                 mkDzien(p->DataNumeruKSEF())});
}

void TeMojeFakturyKSEF::LinkdopobraniazKSEF1Click()
{
    TMetaFaktura* w = WybranaMetadana();
    TMetadaneFaktury m;
    w->GetMetadane(m);
    // The link is built from the metadata, so it is available for rows whose XML has not been
    // fetched.
    const QString link = NumerDataLinkKSEF(m, nullptr).Link;
    CopyToClipboard(link, true);
    MsgInfoJoin({QStringLiteral("Link do faktury jest w Schowku."), mkCrlf, link});
}

void TeMojeFakturyKSEF::SprawdczyfakturajestwKSEF1Click()
{
    TMetaFaktura* w = WybranaMetadana();
    TMetadaneFaktury m;
    w->GetMetadane(m);
    // Passes on the row's metadata alone, so neither the XML nor an invoice in the program is
    // needed for this check.
    TeWeryfikacjaFakturyKSEF::Pokaz(m);
}

void TeMojeFakturyKSEF::bKompaktujClick()
{
    // the call log's own compaction: long answers are written back packed first
    TNawigacjeKsef::Spakuj();
    // Hidden after Spakuj has returned; if that call throws, the button stays and the action can
    // be repeated.
    bKompaktuj->hide();
    Refill();
}

void ZarejestrujOknoMoichFakturKSEF() { ZarejestrujOkno(QStringLiteral("TeMojeFakturyKSEF"), FormClassOf<TeMojeFakturyKSEF>()); }
