/*
 * Builds the tabbed window that generates JPK files, lists those already on disk and opens the
 * e-mikrofirma web pages. The period chosen in the filter bar goes to a generator; when that
 * returns true, the window moves to the file tab and reads the folders again. From there a chosen
 * folder fills the grid, and the grid's row decides which file is previewed, opened or mailed. The
 * three browser tabs load nothing until they are first entered, because pcChange drives that work.
 * podglad_ separates the time before the first show from normal use, and foldery_ and pliki_ must
 * stay in step with the widgets filled from them.
 */
#include "jpk/ui/TeJPK.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "core/woxXML.h"
#include "core/woxRun.h"
#include "core/woxZnaki.h"
#include "jpk/ui/TePodpis.h"
#include "jpk/ui/TeRejestrSprzedazy.h"
#include "jpk/woxJPK_V7.h"
#include "registers/woxUzytkownik.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/TiponiPDF.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The key handed to TWoxFolder::GetPath wherever this window opens the JPK folder in the file
// manager.
constexpr int jpkOknoFolder = 14;
// a preview shows the start of a file: JPK files of a large month run to hundreds of megabytes
constexpr qint64 jpkOknoPodglad = 256 * 1024;

// Makes the clickable captions that serve as buttons here. The minimum width is the measured
// caption plus 40 pixels, so a caption 150 pixels wide reserves 190.
TwoxClickableLabel* jpkOknoAkcja(QWidget* rodzic, const QString& napis, const char* nazwa, TWoxGlyph glif,
                                 std::function<void()> akcja)
{
    auto* l = new TwoxClickableLabel(rodzic);
    l->setObjectName(QString::fromLatin1(nazwa));
    l->SetCaptionAndGlyph(napis, glif);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(napis) + 40);
    // The action is copied into the handler, since the parameter is gone once this function
    // returns while the label can be clicked much later.
    l->OnClick = [akcja](T_woxLabel*) { RunHandler(akcja); };
    return l;
}

QLabel* jpkOknoTekst(QWidget* rodzic, const QString& tekst, bool pogrubiony = false)
{
    auto* l = new QLabel(tekst, rodzic);
    // Without wrapping, the long legal notes would not fit the 300 pixel side panel of the sending
    // tab.
    l->setWordWrap(true);
    if (pogrubiony)
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

} // namespace

// Keep it without a trailing slash: the paths appended to it, such as "/jpk-client", bring their
// own. It is read each time a page is opened, so a changed value takes effect at the next opening.
QString TeJPK::AdresMikrofirmy = QStringLiteral("https://e-mikrofirma.mf.gov.pl");

TeJPK::TeJPK(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeJPK"));
    setWindowTitle(QStringLiteral("JPK"));
    resize(1100, 680);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);

    pm = new QMenu(this);
    // Adds one menu entry. The action is captured by value because the std::function parameter
    // ends with this call, while the connection lasts as long as the menu.
    auto pozycja = [this](const QString& napis, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("Pokaż folder JPK"), [this] { PokazFolderJPKClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("e-mikrofirma"), [this] { bMikrofirmaClick(); });
    pozycja(QStringLiteral("Status wysyłki i UPO"), [this] { bStatusWysylkiClick(); });
    pozycja(QStringLiteral("Weryfikacja pliku JPK"), [this] { bWeryfikacjaClick(); });

    // ---- Generowanie JPK ----
    tsGenerowaniePlikow = new QWidget(pc);
    tsGenerowaniePlikow->setObjectName(QStringLiteral("tsGenerowaniePlikow"));
    auto* ug = new QVBoxLayout(tsGenerowaniePlikow);
    belka = new TWoxBelkaFiltrujaca(tsGenerowaniePlikow);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowInnaData(true);
    belka->Loaded();
    ug->addWidget(belka);
    auto* siatka = new QGridLayout;
    // The last field decides just whether the description is enabled or greyed. The generate
    // actions are added separately below, so enabling a format takes both the flag and an action
    // in the matching cell.
    const struct {
        const char16_t* tytul;
        const char16_t* opis;
        bool dostepny;
    } tytuly[] = {{u"JPK_FA(3)", u"rejestr faktur sprzedaży na żądanie", true},
                  {u"JPK_MAG", u"rejestr dokumentów magazynowych na żądanie", false},
                  {u"JPK_PKPIR", u"książka przychodów i rozchodów na żądanie", true},
                  {u"JPK_V7M (2) · JPK_V7K (2)", u"rejestr i deklaracja VAT do stycznia 2026", true},
                  {u"JPK_EWP", u"ryczałt ewidencjonowany na żądanie", false},
                  {u"JPK_V7M (3) · JPK_V7K (3)", u"rejestr i deklaracja VAT od lutego 2026", true}};
    int i = 0;
    for (const auto& t : tytuly) {
        auto* l = new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(QString::fromUtf16(t.tytul), QString::fromUtf16(t.opis)),
                             tsGenerowaniePlikow);
        l->setEnabled(t.dostepny);
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives a point relative to the label, while popup expects a screen position,
        // hence the mapping. The labels open the same menu as the file grid.
        connect(l, &QWidget::customContextMenuRequested, this, [this, l](const QPoint& p) { pm->popup(l->mapToGlobal(p)); });
        // Three descriptions to a row, on even grid rows only, leaving the odd rows for the
        // actions. Index 5, for example, lands in row 5 / 3 * 2 = 2, column 2, and its action goes
        // to row 3, column 2.
        siatka->addWidget(l, i / 3 * 2, i % 3);
        ++i;
    }
    siatka->addWidget(jpkOknoAkcja(tsGenerowaniePlikow, QStringLiteral("Wygeneruj JPK_FA"), "b_JPK_FA", b_XML,
                                   [this] { b_JPK_FAClick(); }),
                      1, 0);
    siatka->addWidget(jpkOknoAkcja(tsGenerowaniePlikow, QStringLiteral("Wygeneruj JPK_PKPIR"), "b_JPK_PKPIR", b_XML,
                                   [this] { b_JPK_PKPIRClick(); }),
                      1, 2);
    siatka->addWidget(jpkOknoAkcja(tsGenerowaniePlikow, QStringLiteral("Wygeneruj JPK_V7 w wersji 2"), "b_JPK_V7_2", b_XML,
                                   [this] { b_JPK_V7Click(2); }),
                      3, 0);
    siatka->addWidget(jpkOknoAkcja(tsGenerowaniePlikow, QStringLiteral("Wygeneruj JPK_V7 w wersji 3"), "b_JPK_V7_3", b_XML,
                                   [this] { b_JPK_V7Click(3); }),
                      3, 2);
    siatka->setVerticalSpacing(12);
    siatka->setHorizontalSpacing(24);
    ug->addLayout(siatka);
    auto* dolny = new QHBoxLayout;
    dolny->addWidget(jpkOknoAkcja(tsGenerowaniePlikow, QStringLiteral("Dane bieżącego użytkownika"),
                                  "bDanePodatkoweUzytkownika", b_XML, [this] { bDanePodatkoweUzytkownikaClick(); }));
    dolny->addStretch(1);
    ug->addLayout(dolny);
    ug->addStretch(1);
    pc->addTab(tsGenerowaniePlikow, QStringLiteral(" Generowanie JPK "));

    // ---- Pliki JPK ----
    tsPliki = new QWidget(pc);
    tsPliki->setObjectName(QStringLiteral("tsPliki"));
    auto* up = new QHBoxLayout(tsPliki);
    lb = new QListWidget(tsPliki);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lb->setFixedWidth(180);
    connect(lb, &QListWidget::itemSelectionChanged, this, [this] { RunHandler([this] { lbClick(); }); });
    up->addWidget(lb);
    auto* prawy = new QVBoxLayout;
    auto* podzial = new QSplitter(Qt::Vertical, tsPliki);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(4);
    // wypelnijPliki passes the same four headers again and writes its cells by column number, so a
    // change of columns has to be made in both places.
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("plik"), QStringLiteral("data"), QStringLiteral("rozmiar")});
    sg->SetColWidth(1, 320);
    sg->SetColWidth(2, 140);
    sg->Loaded();
    sg->PopupMenu = pm;
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { sgDblClick(); }); };
    mJPK = new QPlainTextEdit(podzial);
    mJPK->setObjectName(QStringLiteral("mJPK"));
    mJPK->setReadOnly(true);
    mJPK->setPlainText(QStringLiteral("(przykładowa zawartość pliku JPK)"));
    podzial->addWidget(sg);
    podzial->addWidget(mJPK);
    prawy->addWidget(podzial, 1);
    auto* akcje = new QHBoxLayout;
    bZIPwyslij = jpkOknoAkcja(tsPliki, QStringLiteral("Wyślij mailem jako załącznik ZIP"), "bZIPwyslij", b_Email2,
                              [this] { bZIPwyslijClick(); });
    bPodpisz = jpkOknoAkcja(tsPliki, QStringLiteral("Podpisz ten plik"), "bPodpisz", b_XML, [] {});
    bPodpisz->setEnabled(false);
    bWalidacja = jpkOknoAkcja(tsPliki, QStringLiteral("Walidacja, weryfikacja i wizualizacja"), "bWalidacja", b_XML, [] {});
    bWalidacja->setEnabled(false);
    akcje->addWidget(bZIPwyslij);
    akcje->addWidget(bPodpisz);
    akcje->addWidget(bWalidacja);
    akcje->addStretch(1);
    prawy->addLayout(akcje);
    up->addLayout(prawy, 1);
    pc->addTab(tsPliki, QStringLiteral("Pliki JPK"));

    // ---- the e-mikrofirma pages ----
    tsWeryfikacja = new QWidget(pc);
    tsWeryfikacja->setObjectName(QStringLiteral("tsWeryfikacja"));
    auto* uw = new QVBoxLayout(tsWeryfikacja);
    // The page is not opened here: tsWeryfikacjaShow does it on the first visit to the tab, so
    // building the window starts no web traffic. The status tab works the same way.
    edgeWeryfikacja = new TwoxEdge(tsWeryfikacja);
    edgeWeryfikacja->setObjectName(QStringLiteral("edgeWeryfikacja"));
    uw->addWidget(edgeWeryfikacja);
    pc->addTab(tsWeryfikacja, QStringLiteral("Weryfikacja"));

    tsWysylanie = new QWidget(pc);
    tsWysylanie->setObjectName(QStringLiteral("tsWysylanie"));
    auto* us = new QHBoxLayout(tsWysylanie);
    auto* bok = new QWidget(tsWysylanie);
    // The instructions keep a fixed width and the browser, added with stretch 1, takes up the rest
    // when the window is resized.
    bok->setFixedWidth(300);
    auto* ub = new QVBoxLayout(bok);
    ub->addWidget(jpkOknoAkcja(bok, QStringLiteral("Pokaż folder JPK"), "woxLabel4", b_Folder, [this] { PokazFolderJPKClick(); }));
    ub->addWidget(jpkOknoTekst(bok, QStringLiteral("Jak przesłać plik JPK?"), true));
    for (const char16_t* t : {u"1. Wyświetl folder JPK.", u"2. Odszukaj plik, który chcesz wysłać.",
                              u"3. Przeciągnij plik do pola po prawej stronie.", u"Następnie postępuj zgodnie z instrukcjami."})
        ub->addWidget(jpkOknoTekst(bok, QString::fromUtf16(t)));
    ub->addSpacing(12);
    ub->addWidget(jpkOknoTekst(bok, QStringLiteral("Pouczenie"), true));
    ub->addWidget(jpkOknoTekst(
        bok, QStringLiteral("W przypadku niewpłacenia w obowiązującym terminie podatku podlegającego wpłacie do urzędu "
                            "skarbowego lub wpłacenia go w niepełnej wysokości deklaracja stanowi podstawę do wystawienia "
                            "tytułu wykonawczego zgodnie z przepisami o postępowaniu egzekucyjnym w administracji.")));
    ub->addWidget(jpkOknoTekst(
        bok, QStringLiteral("Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi "
                            "odpowiedzialność przewidziana w przepisach Kodeksu karnego skarbowego.")));
    ub->addStretch(1);
    us->addWidget(bok);
    edgeWysylanie = new TwoxEdge(tsWysylanie);
    edgeWysylanie->setObjectName(QStringLiteral("edgeWysylanie"));
    edgeWysylanie->SetScriptEnabled(true);
    us->addWidget(edgeWysylanie, 1);
    pc->addTab(tsWysylanie, QStringLiteral("Wysyłanie"));

    tsUPO = new QWidget(pc);
    tsUPO->setObjectName(QStringLiteral("tsUPO"));
    auto* uu = new QVBoxLayout(tsUPO);
    edgeUPO = new TwoxEdge(tsUPO);
    edgeUPO->setObjectName(QStringLiteral("edgeUPO"));
    uu->addWidget(edgeUPO);
    pc->addTab(tsUPO, QStringLiteral("Status i UPO"));

    pc->setCurrentIndex(0);
    // Connected last on purpose: QTabWidget reports a change of the current tab already when the
    // first page is added, and pcChange would then run on a half-built window.
    connect(pc, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { pcChange(); }); });
}

TeJPK::~TeJPK() = default;

// The first show returns to the generating tab and sets podglad_, which sgClick requires before it
// reads any file. Later shows, for instance after hiding the window, leave the user's tab as it
// was.
void TeJPK::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (podglad_)
        return;
    podglad_ = true;
    pc->setCurrentIndex(0);
    RunHandler([this] { pcChange(); });
}

// Pages are recognised by their widget, not by index, so tabs may be reordered freely. The
// generating tab has no branch as it needs no refresh; the file tab is read from disk again at
// every entry.
void TeJPK::pcChange()
{
    QWidget* w = pc->currentWidget();
    if (w == tsPliki)
        wypelnijFoldery();
    else if (w == tsUPO)
        tsUPOShow();
    else if (w == tsWeryfikacja)
        tsWeryfikacjaShow();
    else if (w == tsWysylanie)
        tsWysylanieShow();
}

void TeJPK::wypelnijFoldery()
{
    foldery_ = FolderyJPK();
    // Both clear and setSelected below would emit itemSelectionChanged and list the files through
    // lbClick. With the signals blocked, the single call at the end does it once, and also empties
    // the grid when there are no folders.
    const QSignalBlocker blokada(lb);
    lb->clear();
    for (int i = 0; i < foldery_.size(); ++i) {
        // The list shows just the last part of the path, so the item carries its index in foldery_
        // to find the full path again. Passing lb to the constructor appends the item and gives
        // the list its ownership.
        auto* p = new QListWidgetItem(QDir(foldery_.at(i)).dirName(), lb);
        p->setData(Qt::UserRole, i);
    }
    if (lb->count() > 0)
        lb->item(0)->setSelected(true);
    wypelnijPliki();
}

void TeJPK::lbClick() { wypelnijPliki(); }

// Lists the files of one folder, even though the list allows selecting several, and then refreshes
// the preview for the grid's current row.
void TeJPK::wypelnijPliki()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The current item counts only while it is selected; otherwise the first selected one is
    // taken. With A and C selected and C current, C is listed; if C is then deselected with Ctrl
    // it stays current, so A is listed instead. With nothing selected the folder name is empty.
    QListWidgetItem* wybrany = lb->currentItem() && lb->currentItem()->isSelected()
                                   ? lb->currentItem()
                                   : (lb->selectedItems().isEmpty() ? nullptr : lb->selectedItems().first());
    const QString folder = wybrany ? foldery_.value(wybrany->data(Qt::UserRole).toInt()) : QString();
    pliki_ = PlikiJPK(folder);
    // The callback below holds its own copy, so the rows it reads always match the count passed to
    // the grid, whatever later happens to pliki_. QList shares its data, which makes the copy
    // cheap.
    const QList<TPlikJPK> pliki = pliki_;
    WypelnijTabeleTekstami(sg, int(pliki.size()),
                           {QStringLiteral("lp"), QStringLiteral("plik"), QStringLiteral("data"), QStringLiteral("rozmiar")},
                           false,
                           [pliki](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                               const TPlikJPK& p = pliki.at(r);
                               g->PutText(row, 1, p.Nazwa);
                               g->PutDate(row, 2, p.Data, pfDataCzas);
                               g->PutCurrency(row, 3, Currency::fromInt(p.Rozmiar), pfKMG);
                           },
                           this);
    QApplication::restoreOverrideCursor();
    sgClick();
}

// Full path of the file in the grid's current row, or empty when that row stands for no file.
// DataIndex turns the grid row into an index of pliki_, so the row number must not be used on the
// list directly.
QString TeJPK::WybranyPlik() const
{
    const int i = sg->DataIndex(sg->Row());
    return i >= 0 && i < pliki_.size() ? pliki_.at(i).Sciezka : QString();
}

// Shows the beginning of the chosen file. The preview is cleared when no file is chosen or it
// cannot be opened, so the text of the previous file is never left beside another name.
void TeJPK::sgClick()
{
    if (!podglad_)
        return;
    const QString plik = WybranyPlik();
    if (plik.isEmpty()) {
        mJPK->clear();
        return;
    }
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        mJPK->clear();
        return;
    }
    // At most 262144 bytes are read, however large the file is; a shorter file is shown whole.
    mJPK->setPlainText(FixUtf8Polish(QString::fromUtf8(f.read(jpkOknoPodglad)), true));
}

// Passes on the path of the file itself, so the size limit of the preview does not apply here.
void TeJPK::sgDblClick()
{
    const QString plik = WybranyPlik();
    if (!plik.isEmpty())
        TePDF::Pokaz(plik);
}

// A false result from the generator leaves the user on the current tab with the period untouched,
// ready for another try. The other generate actions follow the same pattern.
void TeJPK::b_JPK_FAClick()
{
    if (GenerujJPK_FAOkresu(belka->GetDataOd(), belka->GetDataDo(), belka->GetOkresTekst()))
        pokazPliki();
}

void TeJPK::b_JPK_MAGClick()
{
    if (GenerujJPK_MAGOkresu(belka->GetDataOd(), belka->GetDataDo(), belka->GetOkresTekst()))
        pokazPliki();
}

// The generator receives the start of the period and whether its type is tzRok; the end date set
// in the bar is not passed.
void TeJPK::b_JPK_PKPIRClick()
{
    if (GenerujJPK_PKPIROkresu(belka->GetDataOd(), belka->TypOkresu() == tzRok))
        pokazPliki();
}

// Wersja is 2 or 3, depending on the action clicked. Any period type other than tzMiesiac arrives
// as false, so the generator gets no further distinction between them from here.
void TeJPK::b_JPK_V7Click(int Wersja)
{
    if (GenerujJPK_V7Archiwalny(belka->GetDataOd(), belka->TypOkresu() == tzMiesiac, Wersja))
        pokazPliki();
}

// Choosing the tab that is already current emits no currentChanged, so in that case the folders
// are refilled directly. Otherwise the switch itself leads through pcChange to wypelnijFoldery,
// and a direct call as well would read everything twice.
void TeJPK::pokazPliki()
{
    if (pc->currentWidget() == tsPliki)
        wypelnijFoldery();
    else
        pc->setCurrentWidget(tsPliki);
}

void TeJPK::bDanePodatkoweUzytkownikaClick()
{
    if (TUzytkownik* u = DomyslnyUzytkownik())
        u->Edytuj();
}

// The path is taken once at the start, so the file that was checked is the one that is mailed. The
// result of the check is not tested here, so it can stop this method only by an exception.
// Cancelling the dialog sends nothing.
void TeJPK::bZIPwyslijClick()
{
    const QString plik = WybranyPlik();
    // the choice and the kind are checked before anything is asked
    SprawdzPlikJPKDoMaila(plik);
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Przygotuj plik do wysyłki");
    a.Label1 = QStringLiteral("#Zabezpieczenie pliku hasłem (6-60 znaków):");
    a.Label2 = QStringLiteral("#Powtórz hasło");
    a.Label3 = QStringLiteral("Dodatkowa treść wiadomości");
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return;
    // The texts follow the order of the dialog's labels: the password, its repetition, and the
    // additional text of the message.
    WyslijJPKMailem(plik, r.text1, r.text2, r.text3);
}

void TeJPK::PokazFolderJPKClick() { ShellOpen(TWoxFolder::GetPath(jpkOknoFolder)); }

void TeJPK::bMikrofirmaClick()
{
    OpenURL(AdresMikrofirmy + QStringLiteral("/jpk-client"));
    ShellOpen(TWoxFolder::GetPath(jpkOknoFolder));
}

void TeJPK::bStatusWysylkiClick() { OpenURL(AdresMikrofirmy + QStringLiteral("/jpk-client/Status")); }

void TeJPK::bWeryfikacjaClick() { OpenURL(AdresMikrofirmy + QStringLiteral("/read-file")); }

// An active browser is left alone, so coming back to the tab keeps the page and whatever the user
// has typed or reached in it.
void TeJPK::tsUPOShow()
{
    if (!edgeUPO->Active())
        edgeUPO->Otworz(AdresMikrofirmy + QStringLiteral("/jpk-client/Status"), true, true);
}

void TeJPK::tsWeryfikacjaShow()
{
    if (!edgeWeryfikacja->Active())
        edgeWeryfikacja->Otworz(AdresMikrofirmy + QStringLiteral("/read-file"), true, true);
}

// Unlike the other two browser tabs, this one starts in two steps: the control is opened with an
// empty address, and edgeWysylanieActive loads the real page once the control reports that it is
// active.
void TeJPK::tsWysylanieShow()
{
    // The process's current folder stays where it is: the folder is offered in the file manager
    // ("Pokaż folder JPK") for dragging the file over.
    if (edgeWysylanie->Active())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must be set before Otworz, otherwise the activation could pass unnoticed and the tab would
    // stay without its page.
    edgeWysylanie->OnGotActivated = [this](TwoxEdge*) { RunHandler([this] { edgeWysylanieActive(); }); };
    edgeWysylanie->Otworz(QString(), true, true);
    QApplication::restoreOverrideCursor();
}

void TeJPK::edgeWysylanieActive()
{
    // a remote page with scripts and its own dialogs, but no host objects and no web messages
    edgeWysylanie->Settings.HostObjectsAllowed = false;
    edgeWysylanie->Settings.WebMessages = false;
    edgeWysylanie->Settings.DefaultScriptDialogs = true;
    edgeWysylanie->Settings.DefaultContextMenus = false;
    edgeWysylanie->Settings.DevTools = false;
    edgeWysylanie->Settings.BuiltInErrorPage = true;
    edgeWysylanie->Settings.StatusBar = false;
    edgeWysylanie->SetScriptEnabled(true);
    // The settings are applied before SetUri, so the sending page is loaded under them from the
    // start. A new setting belongs above this call.
    edgeWysylanie->ApplyEngineSettings();
    edgeWysylanie->SetUri(QUrl(AdresMikrofirmy + QStringLiteral("/jpk-client")));
}

// ---- Start ----

void ZarejestrujOknaJPK()
{
    // the files the program validates are its JPK files: the answer names their fields in words
    XmlValidatedHook = [](const QString& plik, bool poprawny, const QStringList& uwagi) {
        // UwagaSchematuJPK is what puts the validator's remarks into words for JPK fields. The
        // hook is a single global, so assigning it replaces any handler set earlier.
        MsgInfo(WynikWalidacjiXmlText(plik, poprawny, uwagi, UwagaSchematuJPK));
    };
    // The windows are registered under their class names as text, so renaming a class does not
    // change the key; code that opens a window by name depends on these strings.
    ZarejestrujOkno(QStringLiteral("TeJPK"), FormClassOf<TeJPK>());
    ZarejestrujOkno(QStringLiteral("TeRejestrSprzedazy"), FormClassOf<TeRejestrSprzedazy>());
    ZarejestrujOkno(QStringLiteral("TePodpis"), FormClassOf<TePodpis>());
}
