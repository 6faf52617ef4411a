/*
 * Lists the XML files in the folder of the chosen tab and previews the selected invoice beside the
 * list. Odswiez asks FolderZakladki for the folder and PlikiFolderu for the files, then fills the
 * grid through a callback that reads each file with WypelnijWiersz. That callback also records in
 * plikiWierszy_ which file a row object stands for, and a click on a row uses this to call
 * PokazPodglad. Pliki must match the grid's rows, so both are renewed together. The visualisation
 * comes from PlikiKSEFHooks and may be absent.
 */
#include "ksef/client/ui/PlikiFakturKSEF.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "ksef/client/ksefProfil.h"
#include "platform/Processes.h"
#include "registers/algoKSEF.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

// The shared set of hooks. Its functions are empty until other code assigns them, so test a hook
// before calling it: an empty std::function throws.
TPlikiKSEFHooks PlikiKSEFHooks;

namespace {

// Numbers of the grid's columns and also the indexes into TWierszPliku::Teksty. pfKolumn, 10, is
// the size of that list.
enum PlikiKolumna { pfLp, pfWystawca, pfNumer, pfZDnia, pfNabywca, pfPozycje, pfBrutto, pfWal, pfTyp, pfNumerKSEF, pfKolumn };
// Index of the last tab. It must move together with the caption list in the constructor, because
// files on this tab are not read as invoices.
constexpr int plikiZakladkaUPO = 7;

} // namespace

TePlikiFakturKSEF::TePlikiFakturKSEF(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePlikiFakturKSEF"));
    setWindowTitle(QStringLiteral("Pliki faktur KSEF"));
    auto* lay = new QVBoxLayout(this);
    pPrzyciski = new QWidget(this);
    auto* gora = new QHBoxLayout(pPrzyciski);
    gora->setContentsMargins(0, 0, 0, 0);
    bFolder = new TWoxLabel(pPrzyciski);
    bFolder->setObjectName(QStringLiteral("bFolder"));
    bFolder->SetAutoSize(true);
    bFolder->SetCaption(QStringLiteral("Folder faktur KSEF"));
    bFolder->SetGlyph(b_Folder);
    bFolder->setMinimumWidth(bFolder->fontMetrics().horizontalAdvance(bFolder->Caption()) + 64);
    bFolder->OnClick = [this](T_woxLabel*) {
        // The folder is worked out at the click, so it follows the current tab. A tab without a
        // folder gives an empty path and nothing opens.
        const QString f = FolderZakladki(tc->currentIndex());
        if (!f.isEmpty())
            platform::openWithDesktop(f);
    };
    gora->addWidget(bFolder);
    belka = new TWoxBelkaFiltrujaca(pPrzyciski);
    belka->SetAllowRok(false);
    belka->SetDataMin(EncodeDateTime(2026, 1, 1));
    belka->Loaded();
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { Odswiez(); };
    gora->addWidget(belka);
    gora->addStretch();
    lay->addWidget(pPrzyciski);
    tc = new QTabBar(this);
    tc->setObjectName(QStringLiteral("tc"));
    // FolderZakladki turns these positions into folders: 0 to 2 the downloaded invoices, 3 and 4
    // the production OUTBOX and SENT, 5 and 6 the same for DEMO, 7 the UPO files. Keep the two in
    // step.
    for (const char* t : {"Podmiot1 - sprzedażowe", "Podmiot2 - zakupowe", "Podmiot3 - inne faktury", "OUTBOX - do wysłania",
                          "SENT - wysłane", "outbox DEMO", "sent DEMO", "UPO"})
        tc->addTab(QString::fromUtf8(t));
    lay->addWidget(tc);
    sep = new QSplitter(this);
    sep->setObjectName(QStringLiteral("sep"));
    auto* pWykazFaktur = new QWidget(sep);
    auto* lw = new QVBoxLayout(pWykazFaktur);
    lw->setContentsMargins(0, 0, 0, 0);
    sg = new TwoxGrid(pWykazFaktur);
    sg->setObjectName(QStringLiteral("sg"));
    lw->addWidget(sg, 1);
    sb = new QLabel(pWykazFaktur);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setText(QStringLiteral("plik\ndata\nrozmiar"));
    lw->addWidget(sb);
    pTransformata = new QWidget(sep);
    pTransformata->setObjectName(QStringLiteral("pTransformata"));
    new QVBoxLayout(pTransformata);
    pTransformata->layout()->setContentsMargins(0, 0, 0, 0);
    pTransformata->hide();
    lay->addWidget(sep, 1);
    // Connected after the tabs were added: the first addTab already changes the current tab, and
    // would otherwise list the files before the window is shown.
    connect(tc, &QTabBar::currentChanged, this, [this] { Odswiez(); });
    sg->OnClick = [this](QObject*) {
        if (wypelniam_)
            return;
        // a row reached by the keys may not have been drawn yet: its cells name its file
        sg->GetCellText(pfWystawca, sg->Row(), true);
        // A row object missing from the hash gives an empty path, which PokazPodglad takes as a
        // request to clear the preview.
        PokazPodglad(plikiWierszy_.value(sg->CurrentObject()));
    };
    resize(1200, 640);
}

TePlikiFakturKSEF::~TePlikiFakturKSEF() = default;

void TePlikiFakturKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (pokazane_)
        return;
    pokazane_ = true;
    // The visualisation is created before the first Odswiez and parented to the right-hand panel.
    // The hook may be unset or return null; Wizualizacja then stays null and PokazPodglad leaves
    // it out.
    if (PlikiKSEFHooks.UtworzWizualizacje) {
        Wizualizacja = PlikiKSEFHooks.UtworzWizualizacje(pTransformata);
        if (Wizualizacja)
            pTransformata->layout()->addWidget(Wizualizacja);
    }
    Odswiez();
}

// Maps a tab to its folder. The first three and the UPO tab use fixed program folders, the sending
// tabs the folders of the default user's KSeF profile.
QString TePlikiFakturKSEF::FolderZakladki(int Zakladka)
{
    switch (Zakladka) {
    case 0:
    case 1:
    case 2:
        // The three tabs use consecutive folder numbers: tab 0 gives 34, tab 1 gives 35 and tab 2
        // gives 36.
        return TWoxFolder::GetPath(quint8(34 + Zakladka));
    case plikiZakladkaUPO:
        return TWoxFolder::GetPath(37);
    default:
        break;
    }
    // Without a profile the sending tabs have no folder; the empty result makes PlikiFolderu
    // return an empty list.
    const TProfilKSEF* p = TProfilKSEF::ProfilUzytkownika(DomyslnyUzytkownik(), false);
    if (!p)
        return {};
    // Tabs 3 and 4 belong to environment 1, 5 and 6 to environment 2. So tab 4 gives FolderSENT(1)
    // and tab 5 gives FolderOUTBOX(2).
    const int srodowisko = Zakladka <= 4 ? 1 : 2;
    return Zakladka == 3 || Zakladka == 5 ? p->FolderOUTBOX(srodowisko) : p->FolderSENT(srodowisko);
}

QStringList TePlikiFakturKSEF::PlikiFolderu(const QString& Folder, bool ZakladkaUPO)
{
    QStringList r;
    if (Folder.isEmpty())
        return r;
    QDirIterator it(Folder, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // The pattern already demands a name ending in .xml, so the first test below matters for
        // names such as a.xml_1.xml, which end that way and still carry .xml_ inside.
        const QString nazwa = QFileInfo(p).fileName();
        // only the name: a folder or identity named with "upo" must not hide the invoices
        if (nazwa.contains(QStringLiteral(".xml_"), Qt::CaseInsensitive))
            continue;
        if (!ZakladkaUPO && nazwa.contains(QStringLiteral("upo"), Qt::CaseInsensitive))
            continue;
        r << p;
    }
    // The directory walk promises no order. Sorting the full paths keeps the files of one folder
    // together and makes the row order repeatable.
    r.sort();
    return r;
}

QString TePlikiFakturKSEF::NumerKSEFPliku(const QString& Plik)
{
    // Takes the name up to its first full stop, so both X.xml and X.upo.xml give X.
    // PoprawnyNumerKSEF then decides whether X is a KSeF number; an empty path gives an empty
    // result.
    const QString n = QFileInfo(Plik).fileName().section(u'.', 0, 0);
    return PoprawnyNumerKSEF(n) ? n : QString();
}

// Lists the current tab's files and refills the grid. The row callback may run again after this
// method, when a row is drawn, so what it reads lives in members and not in locals.
void TePlikiFakturKSEF::Odswiez()
{
    Pliki = PlikiFolderu(FolderZakladki(tc->currentIndex()), tc->currentIndex() == plikiZakladkaUPO);
    plikiWierszy_.clear();
    // the grid chooses its first row when filled: that is no click on a file
    wypelniam_ = true;
    try {
        // The captions leave out lp, which the grid supplies itself; the callback's column numbers
        // do count it.
        WypelnijTabeleTekstami(sg, int(Pliki.size()),
                               {QStringLiteral("Wystawca"), QStringLiteral("Numer"), QStringLiteral("z dnia"), QStringLiteral("Nabywca"),
                                QStringLiteral("Pozycje"), QStringLiteral("Brutto"), QStringLiteral("Wal"), QStringLiteral("Typ"),
                                QStringLiteral("numer KSEF")},
                               false, [this](T_WoxGrid* g, TWoxBaseObject* obj, int i, TwoxFakeRow* row) {
                                   if (i < 0 || i >= int(Pliki.size()))
                                       return;
                                   // Ties the row object to its file, so a click finds the right
                                   // path from the object and not from the row's position on
                                   // screen.
                                   plikiWierszy_.insert(obj, Pliki.at(i));
                                   const TWierszPliku w = WypelnijWiersz(i);
                                   for (int c = pfWystawca; c < pfKolumn; ++c)
                                       g->PutText(row, c, w.Teksty.at(c));
                                   // Written after the texts, so the typed date and amount take
                                   // over their cells. When ZDnia is 0 the text read from the file
                                   // stays.
                                   if (w.ZDnia != 0)
                                       g->PutDate(row, pfZDnia, w.ZDnia);
                                   if (w.JestBrutto)
                                       g->PutCurrency(row, pfBrutto, w.Brutto, pfCurrZero);
                               });
    } catch (...) {
        wypelniam_ = false;
        throw;
    }
    wypelniam_ = false;
}

// Reads one file from disk and turns it into a row. A file that is not a readable invoice still
// yields a row, with an explanation in the Pozycje column.
TePlikiFakturKSEF::TWierszPliku TePlikiFakturKSEF::WypelnijWiersz(int Wiersz) const
{
    const QString plik = Pliki.at(Wiersz);
    TWierszPliku w;
    // Makes ten empty strings at once, so the cells below can be assigned by column number in any
    // order.
    w.Teksty = QStringList(pfKolumn);
    QStringList& k = w.Teksty;
    k[pfLp] = QString::number(Wiersz + 1);
    if (tc->currentIndex() == plikiZakladkaUPO) {
        k[pfPozycje] = QFileInfo(plik).fileName();
    } else {
        try {
            const TXMLFaktura f = LoadFaktura(plik);
            k[pfWystawca] = f.Podmiot1().Node(QStringLiteral("DaneIdentyfikacyjne")).Text(QStringLiteral("NIP"));
            const TXMLFaNode fa = f.Fa();
            k[pfNumer] = fa.Text(QStringLiteral("P_2"));
            k[pfZDnia] = fa.Text(QStringLiteral("P_1"));
            w.ZDnia = ISOToDateTime(k[pfZDnia]);
            const TXMLFaNode id2 = f.Podmiot2().Node(QStringLiteral("DaneIdentyfikacyjne"));
            // The buyer may be identified in one of three ways; the first that is not empty wins,
            // with NIP ahead of NrVatUE and NrID.
            for (const char* pole : {"NIP", "NrVatUE", "NrID"})
                if (k[pfNabywca].isEmpty())
                    k[pfNabywca] = id2.Text(QString::fromLatin1(pole));
            const int wierszy = fa.Ile(QStringLiteral("FaWiersz"));
            if (wierszy > 0) {
                const QString nazwa = ShortenText(48, fa.Element(QStringLiteral("FaWiersz"), 0).Text(QStringLiteral("P_7")));
                // Names the first invoice line and counts the rest: an invoice with three lines
                // shows the first name, a plus sign and 2. One without lines leaves the cell
                // empty.
                k[pfPozycje] = wierszy > 1 ? JoinScalarValues({nazwa, QStringLiteral("+"), wierszy - 1}) : nazwa;
            }
            w.Brutto = fa.Decimal(QStringLiteral("P_15"));
            // Set after the amount was read, so a file that fails earlier puts no false zero in
            // the Brutto column.
            w.JestBrutto = true;
            k[pfBrutto] = FormatAmount(w.Brutto, 2);
            k[pfWal] = fa.Text(QStringLiteral("KodWaluty"));
            k[pfTyp] = fa.Text(QStringLiteral("RodzajFaktury"));
        } catch (const std::exception&) {
            // Shows the folder relative to the tab's own: with the base /ksef/sent, a file in
            // /ksef/sent/2026 is reported in /2026. Cells read before the failure keep their
            // texts.
            QString folder = QFileInfo(plik).absolutePath();
            const QString baza = QDir::cleanPath(FolderZakladki(tc->currentIndex()));
            if (folder.startsWith(baza))
                folder = folder.mid(baza.size());
            k[pfPozycje] = JoinScalarValues({QStringLiteral("To nie jest faktura KSEF"), QStringLiteral(" · "), QFileInfo(plik).fileName(),
                                             QStringLiteral("w"), folder});
        }
    }
    // Taken from the file name, not from the content, so it is filled for UPO files and unreadable
    // ones too.
    k[pfNumerKSEF] = NumerKSEFPliku(plik);
    return w;
}

void TePlikiFakturKSEF::PokazPodglad(const QString& Plik)
{
    Podglad = Plik;
    const QString numer = NumerKSEFPliku(Plik);
    // With no file, or on the UPO tab, there is no invoice to show, so the panel, the loaded
    // invoice and the file details are all cleared.
    if (Plik.isEmpty() || tc->currentIndex() == plikiZakladkaUPO) {
        pTransformata->hide();
        Faktura = TXMLFaktura();
        sb->clear();
        return;
    }
    // Qt stacks override cursors, so this one needs the matching restore below. A failed load is
    // caught and still reaches it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Faktura = LoadFaktura(Plik);
        if (Wizualizacja && PlikiKSEFHooks.PokazFakture) {
            PlikiKSEFHooks.PokazFakture(Wizualizacja, numer, Faktura);
            Wizualizacja->show();
        }
        pTransformata->show();
        // Equal numbers share the splitter's width evenly between the list and the preview.
        sep->setSizes({1, 1});
    } catch (const std::exception&) {
        // A file that cannot be loaded hides the preview, while its path, date and size are still
        // written under the list.
        Faktura = TXMLFaktura();
        pTransformata->hide();
    }
    QApplication::restoreOverrideCursor();
    const QFileInfo f(Plik);
    const TDateTime zmiana = QDateTimeToDateTime(f.lastModified());
    sb->setText(f.absoluteFilePath() + QLatin1Char('\n')
                + JoinScalarValues({FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), zmiana), WrapInParentheses(ElapsedText(0, zmiana))})
                + QLatin1Char('\n') + SizeTextOrEmpty(false, f.size()));
}

void ZarejestrujOknoPlikowFakturKSEF() { ZarejestrujOkno(QStringLiteral("TePlikiFakturKSEF"), FormClassOf<TePlikiFakturKSEF>()); }
