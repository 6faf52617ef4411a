/*
 * Provides windows that list invoices with their PDF files, electronic copies, booking state or
 * drafts, and the helpers they share. Showing a window leads to Refill, which loads a temporary
 * list and fills the grid through a row callback. The print, copy and booking windows take period
 * and search text from TOkresListyFaktur, while the drafts window ignores both. Commands run
 * inside akcjaPlikowFaktur, where wybranaFaktura may stop them by throwing, and those that change
 * an invoice or its files then refresh the rows or refill. The column numbers used by the
 * callbacks must match the headers given in the constructors.
 */
#include "sales/ui/TeFakturyPliki.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxKwoty.h"
#include "platform/Processes.h"
#include "sales/woxPlikiFaktur.h"
#include "shell/ui/strona_glowna.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/web/woxPodgladPdf.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

// Empty by default. Once set, it replaces the main window's period bar and text filter for each
// caller of Pobierz.
std::function<void(TDateTime&, TDateTime&, QString&)> TOkresListyFaktur::Okres;

void TOkresListyFaktur::Pobierz(TDateTime& od, TDateTime& do_, QString& szukaj)
{
    // The outputs are cleared first, so a missing bar or filter leaves zero dates and an empty
    // text instead of the caller's uninitialised values.
    od = do_ = 0;
    szukaj.clear();
    // A set override decides alone: the main window is not consulted even if the override leaves
    // the values at zero.
    if (Okres) {
        Okres(od, do_, szukaj);
        return;
    }
    if (GlownaBelka) {
        od = GlownaBelka->GetDataOd();
        do_ = GlownaBelka->GetDataDo();
    }
    if (GlownyFiltr)
        szukaj = GlownyFiltr->text();
}

namespace {

// Folder kinds that otworzFolderFaktur passes on to TWoxFolder::GetPath.
constexpr quint8 folderPDFFaktur = 12;
constexpr quint8 folderKopiiFaktur = 28;

// A list grid with the row-number column before the given headers.
TwoxGrid* gridPlikowFaktur(QWidget* parent, const char* nazwa, const QStringList& naglowki)
{
    auto* g = new TwoxGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    // The row number takes column 0, so the first given header is column 1. Five headers make six
    // columns, and row callbacks write from 1 to 5.
    QStringList kolumny{QStringLiteral("lp")};
    kolumny << naglowki;
    g->SetColCount(int(kolumny.size()));
    g->SetColumnHeaders(kolumny);
    g->Loaded();
    return g;
}

// The invoice of the grid's current row.
TFaktura* fakturaGrida(const TwoxGrid* g) { return dynamic_cast<TFaktura*>(g->CurrentObject()); }

// The invoices of the grid's chosen rows, in the list's order.
QList<TFaktura*> zaznaczoneFaktury(TwoxGrid* g)
{
    QList<TFaktura*> out;
    // Objects of another kind are skipped, so the result can be shorter than the selection, or
    // empty.
    for (TWoxBaseObject* o : g->SelectedObjects())
        if (auto* f = dynamic_cast<TFaktura*>(o))
            out << f;
    return out;
}

// Fills the grid from the list and chooses the remembered invoice again when it is listed.
void wypelnijFaktury(TwoxGrid* g, TwoxTempList* lista, TwoxGridRowProc wiersz, QWidget* okno, TFaktura* zapamietana)
{
    WypelnijTabeleKlasy(&TFaktura::StaticClass(), g, lista, 0, false, std::move(wiersz), okno);
    // A row below FirstDataRow means the invoice is not in the grid. In that case, and for a null
    // zapamietana, the grid keeps the selection the filling left.
    if (zapamietana && g->RowOfObject(zapamietana) >= g->FirstDataRow())
        g->SelectObject(zapamietana);
}

// A file beside an invoice: its write date and its size, both empty when there is no file.
void komorkiPliku(T_WoxGrid* g, TwoxFakeRow* row, int kolumnaDaty, const TPlikFaktury& plik)
{
    // Takes two neighbouring columns: with kolumnaDaty 4 the date goes to 4 and the size to 5.
    // Zeros are written for a missing file, so a refreshed row does not keep the values of a file
    // that was removed.
    g->PutDate(row, kolumnaDaty, plik.Jest ? plik.Zapis : TDateTime(0));
    g->PutInteger(row, kolumnaDaty + 1, plik.Jest ? plik.Rozmiar : 0);
}

// Runs a list action; a refusal was shown already and only stops the action.
void akcjaPlikowFaktur(const std::function<void()>& f)
{
    // The EAbort handler stands first so that a stop already explained to the user does not reach
    // the message box. Exceptions that are neither EAbort nor Exception pass through.
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
}

// An action on the chosen invoice asks for one when none is chosen, instead of doing nothing.
TFaktura* wybranaFaktura(TFaktura* f)
{
    // Throws on null, so callers may dereference the result directly. For the same reason it has
    // to be called inside akcjaPlikowFaktur, which absorbs the EAbort.
    if (!f) {
        MsgInfo(QStringLiteral("Najpierw wybierz fakturę na liście."));
        throw EAbort();
    }
    return f;
}

void otworzFolderFaktur(quint8 rodzaj)
{
    // The path is asked for with the current date, not the date of the chosen invoice or the
    // period of the list. An empty path opens nothing.
    const QString folder = TWoxFolder::GetPath(rodzaj, Now());
    if (!folder.isEmpty())
        platform::openWithDesktop(folder);
}

// The recipient party as one line of the grid.
QString nabywcaFaktury(TWoxBaseObject* nabywca)
{
    // simplified() turns line breaks and runs of spaces into single spaces, so a party text of
    // several lines fits one grid row.
    auto* d = dynamic_cast<TDane*>(nabywca);
    // plain text: the table shows no mail link
    return SafeDaneText(d, 0).simplified();
}

// The window deletes itself when closed, so a caller must not delete it or keep the pointer past
// that. show() triggers showEvent, which does the first fill.
template <class W> W* pokazOknoFaktur(QWidget* owner)
{
    auto* w = new W(owner);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace

int DrukujTabeleFaktur(TwoxGrid* grid, const QString& tytul)
{
    // The list counts as empty when the first data row carries no object. The result is then 0,
    // otherwise it is whatever DrukujTabele returns.
    if (!grid->GetObject(grid->FirstDataRow())) {
        MsgInfo(QStringLiteral("Lista jest pusta, nie ma czego drukować."));
        return 0;
    }
    return DrukujTabele(grid, tytul, 1);
}

// ---------------- Wydruki faktur / Faktury EJ ----------------

TeFaktury_Wydruki::TeFaktury_Wydruki(QWidget* owner, bool ej) : TwoxForm(owner), ej_(ej)
{
    // One constructor serves both windows. The ej flag changes the title and adds two columns, the
    // bKopia button and multiple selection. Later it also decides which file Podglad may fall back
    // to.
    setWindowTitle(ej ? QStringLiteral("Faktury EJ") : QStringLiteral("Wydruki faktur"));
    lista_ = std::make_unique<TwoxTempList>(BazaFaktur() ? BazaFaktur()->Count() : 0);
    auto* l = new QHBoxLayout(this);
    QStringList kolumny{QStringLiteral("data wyst."), QStringLiteral("numer"), QStringLiteral("nabywca"),
                        QStringLiteral("data PDF"), QStringLiteral("rozmiar")};
    // These become columns 6 and 7, which TeFakturyEJ::Wiersz fills.
    if (ej)
        kolumny << QStringLiteral("data EJ") << QStringLiteral("rozmiar");
    sgW = gridPlikowFaktur(this, "sgW", kolumny);
    l->addWidget(sgW, 3);
    auto* prawy = new QVBoxLayout();
    l->addLayout(prawy, 2);
    podglad = new QStackedWidget(this);
    strona = new QTextBrowser(this);
    // The browser must not follow links itself: it only reports them through anchorClicked, and
    // Nawigacja decides what they do.
    strona->setOpenLinks(false);
    widokPdf = new TwoxPodgladPdf(this);
    widokPdf->UstawDoSzerokosci(false);
    podglad->addWidget(strona);
    podglad->addWidget(widokPdf);
    prawy->addWidget(podglad, 1);
    auto* przyciski = new QHBoxLayout();
    prawy->addLayout(przyciski);
    bFolderPDF = new QPushButton(QStringLiteral("Folder PDF"), this);
    przyciski->addWidget(bFolderPDF);
    if (ej) {
        // Created only with ej set. Its click is connected in the TeFakturyEJ constructor, so
        // other code here must not assume the button exists.
        bKopia = new QPushButton(QStringLiteral("Kopia elektroniczna"), this);
        przyciski->addWidget(bKopia);
    }
    bWyslij = new QPushButton(QStringLiteral("Wyślij mailem"), this);
    bDrukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    przyciski->addWidget(bWyslij);
    przyciski->addWidget(bDrukuj);
    resize(1100, 600);

    connect(bFolderPDF, &QPushButton::clicked, this, [this] { bFolderDokumentowClick(); });
    connect(bWyslij, &QPushButton::clicked, this, [this] { bWyslijPDFClick(); });
    connect(bDrukuj, &QPushButton::clicked, this, [this] { WykonajplikPDF1Click(); });
    connect(strona, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { Nawigacja(u.toString()); });
    sgW->SetMultiselect(ej);
    // Clicks reported before the first fill or during one are ignored. Otherwise filling could
    // overwrite the remembered invoice and load previews for rows that are only passing by.
    sgW->OnClick = [this](QObject*) {
        if (gotowy_ && !wypelniam_) {
            zapamietana_ = Wybrana();
            Podglad();
        }
    };

    pmW = new QMenu(this);
    pmW->addAction(QStringLiteral("Wyślij mailem"), this, [this] { bWyslijPDFClick(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Wykonaj plik PDF"), this, [this] { WykonajplikPDF1Click(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Pokaż folder PDF"), this, [this] { bFolderDokumentowClick(); });
    sgW->PopupMenu = pmW;
    // The grid is still empty, so this puts up the page for no chosen invoice until the first
    // fill.
    Podglad();
}

TeFaktury_Wydruki::~TeFaktury_Wydruki() = default;

TeFaktury_Wydruki* TeFaktury_Wydruki::Pokaz(QWidget* owner) { return pokazOknoFaktur<TeFaktury_Wydruki>(owner); }

void TeFaktury_Wydruki::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // The fill waits for the first show, when the constructor of a derived window has finished
    // too. Showing the window again does not reload the list.
    if (!gotowy_) {
        gotowy_ = true;
        Refill();
    }
}

// The column numbers follow the headers of the constructor. The file cells start at 4, so the PDF
// date is in 4 and its size in 5.
void TeFaktury_Wydruki::Wiersz(T_WoxGrid* g, TwoxFakeRow* row, TFaktura& f)
{
    g->PutDate(row, 1, f.DataWystawienia());
    g->PutText(row, 2, f.Numer());
    g->PutText(row, 3, nabywcaFaktury(f.GetOdbiorca()));
    komorkiPliku(g, row, 4, CzytajPlikFaktury(f.GetPdfFileName()));
}

void TeFaktury_Wydruki::OdswiezWiersze()
{
    // Only the rows are refreshed. lista_ is not loaded again, so the listed invoices stay the
    // same and just their cells can change.
    sgW->RefreshAll();
}

void TeFaktury_Wydruki::Refill()
{
    // Calls made before the window was first shown do nothing, since showEvent will fill the list
    // anyway.
    if (!gotowy_)
        return;
    TDateTime od, do_;
    QString szukaj;
    TOkresListyFaktur::Pobierz(od, do_, szukaj);
    lista_ = std::make_unique<TwoxTempList>(BazaFaktur() ? BazaFaktur()->Count() : 0);
    // Has to run before the remembered invoice is looked up. In the plain window an invoice that
    // the new period or search text leaves out is forgotten, while in the copies' window the
    // pointer is kept but not passed on for selection.
    WczytajFakturyOkresu(*lista_, od, do_, szukaj);
    // The copies' list starts at the top after each fill.
    if (ej_ || (zapamietana_ && lista_->IndexOf(zapamietana_) < 0))
        zapamietana_ = ej_ ? zapamietana_ : nullptr;
    // Silences the OnClick handler of sgW while the grid is being filled and a row is chosen by
    // code.
    wypelniam_ = true;
    try {
        wypelnijFaktury(sgW, lista_.get(), [this](T_WoxGrid* g, TWoxBaseObject* o, int, TwoxFakeRow* row) {
            if (auto* f = dynamic_cast<TFaktura*>(o))
                Wiersz(g, row, *f);
        }, this, ej_ ? nullptr : zapamietana_);
    } catch (...) {
        // Without this reset a failed fill would leave the flag set, and later clicks would no
        // longer change the preview.
        wypelniam_ = false;
        throw;
    }
    wypelniam_ = false;
    // The click handler was silenced during the fill, so the preview is brought in line with the
    // current row here.
    Podglad();
}

TFaktura* TeFaktury_Wydruki::Wybrana() const { return fakturaGrida(sgW); }

void TeFaktury_Wydruki::WybierzFakture(TFaktura* f)
{
    // An invoice that is not listed is ignored, and the selection and preview stay as they were.
    if (sgW->RowOfObject(f) < sgW->FirstDataRow())
        return;
    // The row is selected first because Podglad takes its invoice from the grid, not from
    // zapamietana_.
    sgW->SelectObject(f);
    zapamietana_ = f;
    Podglad();
}

void TeFaktury_Wydruki::Podglad()
{
    TFaktura* f = Wybrana();
    QString pdf;
    if (f) {
        pdf = f->GetPdfFileName();
        // The invoice's own PDF comes first. If it is missing, the copies' window tries the
        // electronic copy, while the plain window goes straight to the explanatory page. isFile()
        // is also false for a folder and for an empty path.
        if (!QFileInfo(pdf).isFile() && ej_)
            pdf = NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf"));
        if (!QFileInfo(pdf).isFile())
            pdf.clear();
    }
    // PokazanyPdf is empty exactly when the text page is shown, and PokazanaStrona is cleared
    // whenever a PDF is shown.
    PokazanyPdf = pdf;
    if (!pdf.isEmpty()) {
        PokazanaStrona.clear();
        widokPdf->Otworz(pdf);
        podglad->setCurrentWidget(widokPdf);
        return;
    }
    widokPdf->Zamknij();
    // Three pages are possible: no invoice chosen, no printout in the plain window, and no
    // printout with a link in the copies' window. Clicking the link arrives in Nawigacja.
    PokazanaStrona = StronaPodgladuFaktury(!f ? TPodgladFaktury::BrakFaktury
                                              : ej_ ? TPodgladFaktury::BrakWydrukuZLinkiem : TPodgladFaktury::BrakWydruku);
    strona->setHtml(PokazanaStrona);
    podglad->setCurrentWidget(strona);
}

bool TeFaktury_Wydruki::Nawigacja(const QString& adres)
{
    bool drukuj = false;
    // False means the address is not one AdresWox recognises. A recognised address that does not
    // ask for printing returns true and does nothing more.
    if (!AdresWox(adres, drukuj))
        return false;
    if (drukuj)
        WykonajplikPDF1Click();
    return true;
}

void TeFaktury_Wydruki::WykonajplikPDF1Click()
{
    akcjaPlikowFaktur([this] {
        TFaktura* f = wybranaFaktura(Wybrana());
        // The file is written to the path that Podglad tries first, so the preview call below
        // finds it once MakePdf has succeeded.
        f->MakePdf(f->GetPdfFileName());
        OdswiezWiersze();
        Podglad();
    });
}

void TeFaktury_Wydruki::bWyslijPDFClick()
{
    akcjaPlikowFaktur([this] {
        TFaktura* f = wybranaFaktura(Wybrana());
        // Only the copies' window refuses drafts. MsgErrorAbortJoin has to leave by an exception,
        // as nothing else keeps EnsurePdf from running.
        if (ej_ && f->Brudnopis())
            MsgErrorAbortJoin({QStringLiteral("Nie można wysłać brudnopisu.")});
        f->EnsurePdf();
        // a PDF made for the mail is shown at once, as after "Drukuj"
        OdswiezWiersze();
        Podglad();
    });
}

void TeFaktury_Wydruki::bFolderDokumentowClick() { otworzFolderFaktur(folderPDFFaktur); }

// Passing true makes the base build its extended form, including bKopia, which is connected below.
// The base menu is emptied and filled again rather than replaced, so the PopupMenu pointer the
// grid already holds stays valid.
TeFakturyEJ::TeFakturyEJ(QWidget* owner) : TeFaktury_Wydruki(owner, true)
{
    pmW->clear();
    pmW->addAction(QStringLiteral("Wyślij mailem"), this, [this] { bWyslijPDFClick(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Wykonaj plik PDF"), this, [this] { WykonajplikPDF1Click(); });
    pmW->addAction(QStringLiteral("Wyślij mailem PDF"), this, [this] { bWyslijPDFClick(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Wykonaj kopię elektroniczną"), this, [this] { Wykonajkopielektroniczn1Click(); });
    pmW->addAction(QStringLiteral("Weryfikuj kopię elektroniczną"), this, [this] { Weryfikujkopielektroniczn1Click(); });
    pmW->addSeparator();
    pmW->addAction(QStringLiteral("Pokaż folder PDF"), this, [this] { bFolderDokumentowClick(); });
    pmW->addAction(QStringLiteral("Pokaż folder kopii elektronicznej"), this, [this] { bFolderEJClick(); });
    connect(bKopia, &QPushButton::clicked, this, [this] { bFolderEJClick(); });
}

TeFakturyEJ* TeFakturyEJ::Pokaz(QWidget* owner) { return pokazOknoFaktur<TeFakturyEJ>(owner); }

void TeFakturyEJ::Wiersz(T_WoxGrid* g, TwoxFakeRow* row, TFaktura& f)
{
    // The base fills columns 1 to 5 first. The copy's date and size then go to 6 and 7, matching
    // the headers added for ej.
    TeFaktury_Wydruki::Wiersz(g, row, f);
    komorkiPliku(g, row, 6, CzytajPlikFaktury(NazwaPlikuKopiiFaktury(f, QStringLiteral(".pdf"))));
}

void TeFakturyEJ::Wykonajkopielektroniczn1Click()
{
    akcjaPlikowFaktur([this] {
        TFaktura* f = wybranaFaktura(Wybrana());
        const QString pdf = NazwaPlikuKopiiFaktury(*f, QStringLiteral(".pdf"));
        // An existing copy is not replaced by this command: the refusal names its path and leaves
        // by an exception before ZapiszKopieFaktury. Any entry at that path counts, since exists()
        // does not distinguish files from folders.
        if (QFileInfo::exists(pdf))
            MsgErrorAbortJoin({QStringLiteral("Ta faktura ma już kopię elektroniczną."), QStringLiteral("\r\n"), pdf});
        ZapiszKopieFaktury(*f);
        OdswiezWiersze();
        Podglad();
    });
}

void TeFakturyEJ::Weryfikujkopielektroniczn1Click()
{
    akcjaPlikowFaktur([this] {
        // Works on the whole selection and not just the current row. There is no check for an
        // empty one, so an empty list goes to the verification and the summary describes that
        // result.
        const QList<TFaktura*> faktury = zaznaczoneFaktury(sgW);
        TUslugiWeryfikacji uslugi;
        // The verification asks its questions through this callback, which here is the program's
        // usual question box.
        uslugi.Pytanie = [](const QString& p) { return MsgAsk(p); };
        const TWeryfikacjaKopii w = WeryfikujKopieFaktur(faktury, uslugi);
        OdswiezWiersze();
        MsgInfo(OpisWeryfikacjiKopii(w));
    });
}

void TeFakturyEJ::bFolderEJClick() { otworzFolderFaktur(folderKopiiFaktur); }

// ---------------- Księgowanie faktur ----------------

TeFaktury_Ksiegowanie::TeFaktury_Ksiegowanie(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Księgowanie faktur"));
    lista_ = std::make_unique<TwoxTempList>(BazaFaktur() ? BazaFaktur()->Count() : 0);
    auto* l = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout();
    l->addLayout(pasek);
    auto* bFormuly = new QPushButton(QStringLiteral("Formuły księgowania"), this);
    auto* bDrukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    auto* bWiecej = new QPushButton(QStringLiteral("Więcej"), this);
    pasek->addWidget(bFormuly);
    pasek->addWidget(bDrukuj);
    pasek->addWidget(bWiecej);
    pasek->addStretch();
    // The order of the headers is a contract with the callback in Refill: 8 to 10 are for the
    // book, 11 to 13 for VAT, 14 for the amount not booked, and 15 to 23 form three groups of
    // month, check mark and sum. A header inserted in the middle shifts the numbers there.
    sgK = gridPlikowFaktur(
        this, "sgK",
        {QStringLiteral("numer"), QStringLiteral("data"), QStringLiteral("opis zdarzenia"), QStringLiteral("GTU"),
         QStringLiteral("netto"), QStringLiteral("VAT"), QStringLiteral("brutto"), QStringLiteral("Książka"),
         QStringLiteral("kolumna"), QStringLiteral("kwota"), QStringLiteral("VAT"), QStringLiteral("kolumna"),
         QStringLiteral("kwota"), QStringLiteral("nieksięgowe"), QStringLiteral("K miesiąc"), QStringLiteral("K OK"),
         QStringLiteral("suma K"), QStringLiteral("R miesiąc"), QStringLiteral("R OK"), QStringLiteral("suma R"),
         QStringLiteral("V miesiąc"), QStringLiteral("V OK"), QStringLiteral("suma V")});
    // Several rows matter to FormulyKsiegowania. The booking commands take the current row only.
    sgK->SetMultiselect(true);
    l->addWidget(sgK, 1);
    resize(1200, 600);
    pmKsiegowanie = new QMenu(this);
    pmKsiegowanie->addAction(QStringLiteral("Formuły księgowania..."), this, [this] { FormulyKsiegowania(); });
    pmKsiegowanie->addSeparator();
    pmKsiegowanie->addAction(QStringLiteral("Zaksięguj do Książki"), this, [this] { ZaksiegujDoKsiazki(); });
    pmKsiegowanie->addAction(QStringLiteral("Zaksięguj do VAT"), this, [this] { ZaksiegujDoVAT(); });
    bWiecej->setMenu(pmKsiegowanie);
    connect(bFormuly, &QPushButton::clicked, this, [this] { FormulyKsiegowania(); });
    connect(bDrukuj, &QPushButton::clicked, this, [this] { DrukujWykaz(); });
    sgK->OnDblClick = [this](TwoxGrid*) { FormulyKsiegowania(); };
    sgK->OnClick = [this](QObject*) {
        if (gotowy_ && !wypelniam_)
            zapamietana_ = Wybrana();
    };
    sgK->PopupMenu = pmKsiegowanie;
}

TeFaktury_Ksiegowanie::~TeFaktury_Ksiegowanie() = default;

TeFaktury_Ksiegowanie* TeFaktury_Ksiegowanie::Pokaz(QWidget* owner) { return pokazOknoFaktur<TeFaktury_Ksiegowanie>(owner); }

void TeFaktury_Ksiegowanie::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (!gotowy_) {
        gotowy_ = true;
        Refill();
    }
}

void TeFaktury_Ksiegowanie::OdswiezWiersze()
{
    sgK->RefreshAll();
}

void TeFaktury_Ksiegowanie::Refill()
{
    if (!gotowy_)
        return;
    TDateTime od, do_;
    QString szukaj;
    TOkresListyFaktur::Pobierz(od, do_, szukaj);
    lista_ = std::make_unique<TwoxTempList>(BazaFaktur() ? BazaFaktur()->Count() : 0);
    WczytajFakturyOkresu(*lista_, od, do_, szukaj);
    // IndexOf only looks the pointer up. An invoice outside the new list is forgotten, so it is
    // not selected again after a later fill.
    if (zapamietana_ && lista_->IndexOf(zapamietana_) < 0)
        zapamietana_ = nullptr;
    wypelniam_ = true;
    try {
        wypelnijFaktury(sgK, lista_.get(), [](T_WoxGrid* g, TWoxBaseObject* o, int, TwoxFakeRow* row) {
            auto* f = dynamic_cast<TFaktura*>(o);
            if (!f)
                return;
            const TWierszKsiegowaniaFaktury w = WierszKsiegowaniaFaktury(*f);
            g->PutText(row, 1, w.Numer);
            g->PutDate(row, 2, w.Data);
            g->PutText(row, 3, w.OpisZdarzenia);
            g->PutText(row, 4, w.GTU);
            g->PutCurrency(row, 5, w.Netto, pfKwotaBezWaluty);
            g->PutCurrency(row, 6, w.VAT, pfKwotaBezWaluty);
            g->PutCurrency(row, 7, w.Brutto, pfKwotaBezWaluty);
            g->PutDate(row, 8, w.DataPIT);
            g->PutText(row, 9, w.OpisPIT);
            // The amounts are written only when their flag is set, so an empty cell means there is
            // no such entry, as opposed to an amount of zero.
            if (w.JestPIT)
                g->PutCurrency(row, 10, w.KwotaPIT, pfKwotaBezWaluty);
            g->PutDate(row, 11, w.DataVAT);
            g->PutText(row, 12, w.OpisVAT);
            if (w.JestVAT)
                g->PutCurrency(row, 13, w.KwotaVAT, pfKwotaBezWaluty);
            if (w.JestNieKsiegowana)
                g->PutCurrency(row, 14, w.KwotaNieKsiegowana, pfKwotaBezWaluty);
            // Each register takes three columns: Ksiazka 15 to 17, Ryczalt 18 to 20, RejestrVAT 21
            // to 23. The sum is left out when the month is empty, while the check mark is written
            // in either case.
            int k = 15;
            for (const TWierszKsiegowaniaFaktury::TRejestr* r : {&w.Ksiazka, &w.Ryczalt, &w.RejestrVAT}) {
                g->PutText(row, k, r->Miesiac);
                g->PutBool(row, k + 1, r->OK, pfCheck);
                if (!r->Miesiac.isEmpty())
                    g->PutCurrency(row, k + 2, r->Suma, pfKwotaBezWaluty);
                k += 3;
            }
        }, this, zapamietana_);
    } catch (...) {
        wypelniam_ = false;
        throw;
    }
    wypelniam_ = false;
}

TFaktura* TeFaktury_Ksiegowanie::Wybrana() const { return fakturaGrida(sgK); }

QList<TFaktura*> TeFaktury_Ksiegowanie::wybrane() const { return zaznaczoneFaktury(sgK); }

void TeFaktury_Ksiegowanie::FormulyKsiegowania()
{
    akcjaPlikowFaktur([this] {
        const QList<TFaktura*> zaznaczone = wybrane();
        // With one selected row or none the current row is used, and wybranaFaktura asks for an
        // invoice if there is none. Two or more rows go on to the shared window.
        if (zaznaczone.size() <= 1) {
            wybranaFaktura(Wybrana())->EdytujFormulyKsiegowania();
            OdswiezWiersze();
            return;
        }
        // the lines' window changes every line of the chosen invoices; the list it gets is a copy
        TwoxTempList lista;
        for (TFaktura* f : zaznaczone)
            lista.Add(f);
        // Here the rows are refreshed only when the window returns true, whereas the single
        // invoice above is followed by a refresh in any case.
        if (EdytujFormuleKsiegowaniaFaktur(lista))
            OdswiezWiersze();
    });
}

// The lambda may capture by reference because akcjaPlikowFaktur runs it before this method
// returns. A missing row is reported before a missing hook. The bool the hook returns is not used,
// so the rows are refreshed after true and false alike.
void TeFaktury_Ksiegowanie::zaksieguj(const std::function<bool(TFaktura&)>& hak, const QString& niedostepne)
{
    akcjaPlikowFaktur([&] {
        TFaktura* f = wybranaFaktura(Wybrana());
        if (!hak)
            MsgErrorAbortJoin({niedostepne});
        hak(*f);
        OdswiezWiersze();
    });
}

void TeFaktury_Ksiegowanie::ZaksiegujDoKsiazki()
{
    // The hook is read at the click, so one registered after the window was made still counts. An
    // empty hook leads to the message given here.
    zaksieguj(KsiegowanieFakturHooks.ZaksiegujDoKsiazki,
              QStringLiteral("Księgowanie do książki nie jest dostępne w tej wersji programu."));
}

void TeFaktury_Ksiegowanie::ZaksiegujDoVAT()
{
    zaksieguj(KsiegowanieFakturHooks.ZaksiegujDoVAT,
              QStringLiteral("Księgowanie do rejestru VAT nie jest dostępne w tej wersji programu."));
}

void TeFaktury_Ksiegowanie::DrukujWykaz()
{
    akcjaPlikowFaktur([this] {
        // Without the main window's bar the list is printed with an empty title.
        DrukujTabeleFaktur(sgK, GlownaBelka ? GlownaBelka->GetOkresTekst() : QString());
    });
}

// ---------------- Brudnopisy faktur ----------------

TeFaktury_Brudnopisy::TeFaktury_Brudnopisy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Brudnopisy faktur"));
    lista_ = std::make_unique<TwoxTempList>();
    auto* l = new QVBoxLayout(this);
    baner = new QLabel(QStringLiteral("W związku z wejściem obowiązkowego e-fakturowania, ten moduł przestaje mieć znaczenie. "
                                      "Pozostał wyłącznie dla celów archiwalnych. Wystaw fakturę KSEF."),
                       this);
    baner->setWordWrap(true);
    l->addWidget(baner);
    auto* pasek = new QHBoxLayout();
    l->addLayout(pasek);
    bNowy = new QPushButton(QStringLiteral("Nowy brudnopis faktury"), this);
    // The button stays visible but disabled, and no handler is connected to it. The same holds for
    // its twin at the top of the menu.
    bNowy->setEnabled(false);
    auto* bWiecej = new QPushButton(QStringLiteral("Więcej"), this);
    auto* bEdytuj = new QPushButton(QStringLiteral("Edytuj"), this);
    auto* bPodglad = new QPushButton(QStringLiteral("Podgląd wydruku"), this);
    auto* bWykaz = new QPushButton(QStringLiteral("Wykaz"), this);
    auto* bWystaw = new QPushButton(QStringLiteral("Wystaw fakturę traycyjną z tego brudnopisu"), this);
    for (QPushButton* b : {bNowy, bWiecej, bEdytuj, bPodglad, bWykaz, bWystaw})
        pasek->addWidget(b);
    pasek->addStretch();
    sg = gridPlikowFaktur(this, "sg",
                          {QStringLiteral("numer"), QStringLiteral("GTU"), QStringLiteral("data wyst."),
                           QStringLiteral("data sprzed."), QStringLiteral("nabywca"), QStringLiteral("NIP"),
                           QStringLiteral("netto"), QStringLiteral("brutto")});
    l->addWidget(sg, 1);
    resize(1000, 550);
    pm = new QMenu(this);
    QAction* nowy = pm->addAction(QStringLiteral("Nowy brudnopis faktury VAT..."));
    nowy->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    nowy->setEnabled(false);
    pm->addSeparator();
    QAction* zmien = pm->addAction(QStringLiteral("Zmień"), this, [this] { Zmien(); });
    zmien->setShortcut(QKeySequence(QStringLiteral("Alt+Return")));
    // The action is also added to the window itself, so Alt+Return works anywhere in this window
    // and not only while the menu is open.
    zmien->setShortcutContext(Qt::WindowShortcut);
    addAction(zmien);
    pm->addAction(QStringLiteral("Wystaw fakturę z tego brudnopisu"), this, [this] { WystawFakture(); });
    pm->addSeparator();
    pm->addAction(QStringLiteral("Podgląd wydruku..."), this, [this] { PodgladWydruku(); });
    pm->addSeparator();
    pm->addAction(QStringLiteral("Drukuj wykaz"), this, [this] { DrukujWykaz(); });
    bWiecej->setMenu(pm);
    connect(bEdytuj, &QPushButton::clicked, this, [this] { Zmien(); });
    connect(bPodglad, &QPushButton::clicked, this, [this] { PodgladWydruku(); });
    connect(bWykaz, &QPushButton::clicked, this, [this] { DrukujWykaz(); });
    connect(bWystaw, &QPushButton::clicked, this, [this] { WystawFakture(); });
    sg->OnDblClick = [this](TwoxGrid*) { Zmien(); };
    sg->PopupMenu = pm;
}

TeFaktury_Brudnopisy::~TeFaktury_Brudnopisy() = default;

TeFaktury_Brudnopisy* TeFaktury_Brudnopisy::Pokaz(QWidget* owner) { return pokazOknoFaktur<TeFaktury_Brudnopisy>(owner); }

void TeFaktury_Brudnopisy::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    gotowy_ = true;
    // The drafts are loaded again at each show, unlike the windows above, which fill themselves
    // only the first time.
    Refill();
}

void TeFaktury_Brudnopisy::Refill()
{
    lista_ = std::make_unique<TwoxTempList>();
    // Neither the period nor the search text is passed, so drafts are listed regardless of the
    // main window's filters.
    WczytajBrudnopisy(*lista_);
    // The grid is filled directly and not through wypelnijFaktury, because this window remembers
    // no invoice to select again.
    WypelnijTabeleKlasy(&TFaktura::StaticClass(), sg, lista_.get(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* o, int, TwoxFakeRow* row) {
                            auto* f = dynamic_cast<TFaktura*>(o);
                            if (!f)
                                return;
                            g->PutText(row, 1, f->Numer());
                            g->PutText(row, 2, f->GTU());
                            g->PutDate(row, 3, f->DataWystawienia());
                            g->PutDate(row, 4, f->DataSprzedazy());
                            g->PutText(row, 5, nabywcaFaktury(f->GetOdbiorca()));
                            g->PutText(row, 6, f->NIPnabywcy());
                            g->PutCurrency(row, 7, f->Netto(), pfZlGr);
                            g->PutCurrency(row, 8, f->Brutto(), pfZlGr);
                        },
                        this);
}

TFaktura* TeFaktury_Brudnopisy::Wybrany() const { return fakturaGrida(sg); }

void TeFaktury_Brudnopisy::Zmien()
{
    akcjaPlikowFaktur([this] {
        // Called only for its check: it stops the command when no draft is chosen. EdytujWybrany
        // then finds the draft through the grid, and the list is refilled whatever the outcome of
        // the editing, as long as nothing is thrown.
        wybranaFaktura(Wybrany());
        EdytujWybrany(sg);
        Refill();
    });
}

void TeFaktury_Brudnopisy::WystawFakture()
{
    akcjaPlikowFaktur([this] {
        // Accepting can change which drafts exist, so the list is loaded again afterwards. If it
        // throws, the refill is skipped and the rows stay.
        wybranaFaktura(Wybrany())->AkceptujBrudnopis();
        Refill();
    });
}

void TeFaktury_Brudnopisy::PodgladWydruku()
{
    akcjaPlikowFaktur([this] {
        wybranaFaktura(Wybrany())->DrukujRoboczy();
    });
}

void TeFaktury_Brudnopisy::DrukujWykaz()
{
    // The title is fixed because this list has no period to print.
    akcjaPlikowFaktur([this] { DrukujTabeleFaktur(sg, QStringLiteral("Brudnopisy faktur")); });
}
