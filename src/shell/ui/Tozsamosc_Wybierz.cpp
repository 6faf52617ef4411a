/*
 * Lets the user choose an identity, and create, link or remove one. Every change of the list ends
 * in FiltrujIWypelnij, which fills the grid from the shared list in memory; OdswiezTozsamosci has
 * to run before it when the disk must be searched again. The menu actions use local guard objects
 * whose destructors refresh the window, so it is brought up to date even when an action is
 * aborted. Aborts end in bezpiecznieWybor. WybierzTozsamoscDialog runs the window and hands the
 * chosen name to the application.
 */
#include "shell/ui/Tozsamosc_Wybierz.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJednostki.h"
#include "core/woxStrings.h"
#include "shell/ui/Tozsamosc.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "ui/woxCellGrid.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxInputBox.h"
#include "ui/woxLabel.h"
#include "ui/woxPickDlg.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Runs a handler of the window: a refusal has shown its box, a cancel is silent.
template <class F> void bezpiecznieWybor(F&& f)
{
    // Only EAbort stops here; any other exception goes on to the caller. Guards inside the handler
    // have already run their destructors by then.
    try {
        f();
    } catch (const EAbort&) {
    }
}

const QString nlWyboru = QStringLiteral("\r\n");

} // namespace

TeTozsamosc_Wybierz::TeTozsamosc_Wybierz(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz tożsamość"));
    SetBorderWidth(16);
    resize(917, 559);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc);

    auto* tsTozsamosci = new QWidget(pc);
    auto* u1 = new QVBoxLayout(tsTozsamosci);
    lbInfo = new TWoxLabel(tsTozsamosci);
    // A legend for the three lines that sgClick later fills with the selected identity's data.
    lbInfo->SetCaption(QStringLiteral("nazwa tożsamości<BR>nip - firma<BR>rozmiar - data - inne informacje"));
    lbInfo->SetWordWrap(true);
    lbInfo->SetColor(RGBToColor(242, 242, 242));
    lbInfo->setMinimumHeight(64);
    u1->addWidget(lbInfo);
    auto* pasek = new QHBoxLayout;
    eFiltr = new TwoxFiltrEdit(tsTozsamosci);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    eFiltr->SetButton(true);
    cbUkryjStarsze = new QCheckBox(QStringLiteral("ukryj dawno nieużywane"), tsTozsamosci);
    pasek->addWidget(eFiltr, 1);
    pasek->addWidget(cbUkryjStarsze);
    u1->addLayout(pasek);
    sg = new TwoxGrid(tsTozsamosci);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(6);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("nip"), QStringLiteral("nazwa"), QStringLiteral("używana"),
                          QStringLiteral("kiedy"), QStringLiteral("rozmiar")});
    // One width for each of the six columns, in the order of the headers above.
    const int szerokosci[] = {32, 40, 595, 80, 56, 72};
    for (int i = 0; i < 6; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->SetDefaultRowHeight(31);
    sg->SetFixedRowHeight(27);
    sg->SetFixedFooters(1);
    sg->SetColorBands(true);
    sg->Loaded();
    u1->addWidget(sg, 1);
    bGotowe = new QPushButton(QStringLiteral("Wybierz tę tożsamość"), tsTozsamosci);
    bGotowe->setDefault(true);
    u1->addWidget(bGotowe, 0, Qt::AlignRight);
    const auto glif = [](TWoxGlyph g) { return QIcon(QPixmap::fromImage(TwoxGly::Instance().Normal(g))); };
    pc->addTab(tsTozsamosci, glif(b_Baza), QStringLiteral("Twoje tożsamości"));

    auto* tsWiecej = new QWidget(pc);
    auto* u2 = new QVBoxLayout(tsWiecej);
    auto* wstep = new QLabel(QStringLiteral("<b>Dopiero zaczynasz pracę?</b><br>Utwórz nową, pustą tożsamość. Każda tożsamość "
                                            "jest niezależna i przechowuje dane jednej firmy."),
                             tsWiecej);
    wstep->setWordWrap(true);
    u2->addWidget(wstep);
    bNowaTozsamosc = new QPushButton(QStringLiteral("Utwórz nową tożsamość"), tsWiecej);
    u2->addWidget(bNowaTozsamosc, 0, Qt::AlignLeft);
    auto* pomoc = new QLabel(QStringLiteral("Odpowiedzi na najczęstsze pytania znajdziesz w bazie wiedzy programu, a w razie "
                                            "kłopotów skontaktuj się z naszym wsparciem."),
                             tsWiecej);
    pomoc->setAlignment(Qt::AlignCenter);
    pomoc->setWordWrap(true);
    u2->addWidget(pomoc);
    auto* szukanie = new QHBoxLayout;
    bSzukajDanych = new QPushButton(QStringLiteral("Poszukaj moich danych na dysku"), tsWiecej);
    lbNarzedzia = new QPushButton(QStringLiteral("Narzędzia"), tsWiecej);
    lbNarzedzia->setFlat(true);
    szukanie->addWidget(bSzukajDanych);
    szukanie->addWidget(lbNarzedzia);
    szukanie->addStretch(1);
    u2->addLayout(szukanie);
    auto* nieWidzisz = new QLabel(QStringLiteral("Nie widzisz danych, które miałeś wcześniej? Jeśli były w innym folderze "
                                                 "przechowywania, poszukaj ich na dysku: znalezioną tożsamość dołączę do bieżącego "
                                                 "folderu przechowywania przez łącze, a jej dane zostaną na miejscu."),
                                  tsWiecej);
    nieWidzisz->setWordWrap(true);
    u2->addWidget(nieWidzisz);
    lbFolderPrzechowywania = new QPushButton(tsWiecej);
    lbFolderPrzechowywania->setFlat(true);
    lbFolderPrzechowywania->setStyleSheet(QStringLiteral("text-align: left;"));
    u2->addWidget(lbFolderPrzechowywania);
    u2->addStretch(1);
    pc->addTab(tsWiecej, glif(b_Dodaj), QStringLiteral("Więcej opcji"));

    // One menu serves three places: the grid's popup and the two flat buttons on the second tab.
    pm = new QMenu(this);
    pm->addAction(QStringLiteral("Utwórz nową tożsamość..."), this, [this] { bezpiecznieWybor([this] { Dodajnowtosamo1Click(); }); });
    pm->addAction(QStringLiteral("Poszukaj moich danych..."), this, [this] { bezpiecznieWybor([this] { bSzukajDanychClick(); }); });
    pm->addAction(QStringLiteral("Dodaj łącze do pojedynczej tożsamości"), this,
                  [this] { bezpiecznieWybor([this] { Dodajczedopojedynczejtosamoci1Click(); }); });
    QMenu* wiecej = pm->addMenu(QStringLiteral("Więcej"));
    wiecej->addAction(QStringLiteral("Wybierz inny folder przechowywania"), this,
                      [this] { bezpiecznieWybor([this] { Wybierzinnyfolderprzechowywania1Click(); }); });
    QAction* usun = wiecej->addAction(QStringLiteral("Usuń wybraną tożsamość"), this,
                                      [this] { bezpiecznieWybor([this] { Ukryjwybrantosamo1Click(); }); });
    usun->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Also added to the window itself, so that Ctrl+Delete works without the menu being open.
    addAction(usun);
    sg->PopupMenu = pm;
    lbNarzedzia->setMenu(pm);
    lbFolderPrzechowywania->setMenu(pm);

    // the list is filtered once typing pauses, not on every key
    eFiltr->OnChange = [this](T_woxEdit*) { eFiltrChange(); };
    connect(cbUkryjStarsze, &QCheckBox::clicked, this, [this] { cbUkryjStarszeClick(); });
    sg->OnClick = [this](QObject*) { sgClick(); };
    sg->OnDblClick = [this](TwoxGrid*) { bezpiecznieWybor([this] { bGotoweClick(); }); };
    // The current or default identity gets bold NIP and name and, unless selected, a green
    // background. The "używana" column follows its own rule: it is bold for OstatnioUzywana,
    // whatever the other two flags say.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor&, bool&, QFont& styl) {
        auto* t = dynamic_cast<TTozsamosc*>(obj);
        if (!t)
            return;
        const bool wyrozniona = t->Biezaca() || t->Domyslna();
        if ((ACol == 1 || ACol == 2) && wyrozniona)
            styl.setBold(true);
        if (ACol == 3 && t->OstatnioUzywana())
            styl.setBold(true);
        if (wyrozniona && !sel)
            brush = QColor(224, 234, 181);
    };
    connect(bGotowe, &QPushButton::clicked, this, [this] { bezpiecznieWybor([this] { bGotoweClick(); }); });
    connect(bNowaTozsamosc, &QPushButton::clicked, this, [this] { bezpiecznieWybor([this] { Dodajnowtosamo1Click(); }); });
    connect(bSzukajDanych, &QPushButton::clicked, this, [this] { bezpiecznieWybor([this] { bSzukajDanychClick(); }); });
    OnShow = [this](TwoxForm*) { FormShow(); };
}

// The search comes before the fill, which only reads the list in memory. With no identities at all
// the window opens on the second tab, where one can be created or found. The flag is set last, so
// the check box starts to refill only after this first fill.
void TeTozsamosc_Wybierz::FormShow()
{
    PokazFolderPrzechowywania();
    OdswiezTozsamosci();
    FiltrujIWypelnij();
    if (IleTozsamosci() == 0)
        pc->setCurrentIndex(1);
    pokazane_ = true;
}

// Builds the caption of the folder button: path and type, then attributes and problems on lines of
// their own when there are any. It also restores the caption after a search has used the button
// for its progress.
void TeTozsamosc_Wybierz::PokazFolderPrzechowywania()
{
    const QString folder = WoxApplication()->FolderPrzechowywania();
    TwoxShFileInfo info;
    ShellFileInfo(folder, info);
    QString t = QStringLiteral("Folder przechowywania: ") + folder + QStringLiteral(" (") + info.TypeName + QLatin1Char(')');
    if (!info.AttributeText.isEmpty())
        t += QLatin1Char('\n') + info.AttributeText;
    if (info.Problematic)
        t += QStringLiteral("\nProblemy: ") + info.WarningText;
    lbFolderPrzechowywania->setText(t);
}

void TeTozsamosc_Wybierz::OdswiezTozsamosci() { SzukajTozsamosci(); }

// Rebuilds the grid from the identities that pass the text and age filters, selects the default
// one and updates the panel above. It does not search the disk.
void TeTozsamosc_Wybierz::FiltrujIWypelnij()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Shared pointers to the whole list, taken before the grid is touched. They keep alive the
    // objects that lista_ and the rows refer to by plain pointer, even if a later search replaces
    // the shared list.
    std::vector<std::shared_ptr<TTozsamosc>> nowe = Tozsamosci().Lista();
    lista_.Items().clear();
    for (TTozsamosc* t : FiltrujTozsamosci(eFiltr->text(), cbUkryjStarsze->isChecked()))
        lista_.Add(t);
    sg->Fill(&TTozsamosc::StaticClass(), &lista_,
             [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                 auto* t = dynamic_cast<TTozsamosc*>(obj);
                 if (!t)
                     return;
                 const TDateTime uzywana = t->Uzywana();
                 g->PutText(row, 1, t->NIP());
                 g->PutText(row, 2, t->OpisDoListy());
                 // the last use and the size sort as a date and a size
                 if (uzywana > 0) {
                     g->PutDate(row, 3, uzywana);
                     row->SetText(3, FormatDatePL(QStringLiteral("yyyy-mm-dd"), uzywana));
                     // The same date as in column 3, but shown in the pfOdleglosc format.
                     g->PutDate(row, 4, uzywana, pfOdleglosc);
                 }
                 g->PutInteger(row, 5, t->Rozmiar());
                 // Replaces the shown number by a readable size; the value put above stays the one
                 // to sort by.
                 row->SetText(5, SizeText(0, QChar(), t->Rozmiar()));
             },
             0, false);
    QGuiApplication::restoreOverrideCursor();
    // the identities shown until now go once the grid lists the new ones
    trzymane_ = std::move(nowe);
    // If the filter has hidden the default identity, the loop selects nothing.
    for (int i = 0; i < lista_.Count(); ++i)
        if (auto* t = dynamic_cast<TTozsamosc*>(lista_.GetItem(i)); t && t->Domyslna())
            sg->SelectObject(t);
    // Called directly because the panel must match the new rows even though nobody has clicked.
    sgClick();
}

TTozsamosc* TeTozsamosc_Wybierz::WybranaTozsamosc() const { return dynamic_cast<TTozsamosc*>(sg->CurrentObject()); }

void TeTozsamosc_Wybierz::eFiltrChange() { FiltrujIWypelnij(); }

void TeTozsamosc_Wybierz::cbUkryjStarszeClick()
{
    // Before the first showing there is nothing to refill; FormShow reads the box itself.
    if (pokazane_)
        FiltrujIWypelnij();
}

void TeTozsamosc_Wybierz::sgClick()
{
    TTozsamosc* t = WybranaTozsamosc();
    // Nothing selected, for instance after a filter that matches no identity: the panel points to
    // the second tab instead.
    if (!t) {
        lbInfo->SetCaption(QStringLiteral("Miałeś już wcześniej dane programu w innym miejscu przechowywania? Przejdź na zakładkę "
                                          "Więcej opcji, aby je odszukać."));
        lbInfo->SetGlyph(b_Help2);
        return;
    }
    // The caption is read as HTML because of its line breaks, so the data are escaped: a company
    // called "A & B" or a name with "<" appears as written.
    lbInfo->SetCaption(t->Nazwa().toHtmlEscaped() + QStringLiteral("<BR>") + QString(t->NIP() + QLatin1Char(' ') + t->Firma()).toHtmlEscaped()
                       + QStringLiteral("<BR>") + t->Cechy().toHtmlEscaped());
    // The default mark comes first: an identity that is both default and current shows the heart,
    // not the star.
    lbInfo->SetGlyph(t->Domyslna() ? b_Serce2 : t->Biezaca() ? b_Gwiazdka : b_None);
}

void TeTozsamosc_Wybierz::bGotoweClick()
{
    // Keeps the window from being accepted without a selection, by button or by double click.
    if (!WybranaTozsamosc())
        MsgErrorAbort(QStringLiteral("Wybierz jakąś tożsamość!"));
    accept();
}

void TeTozsamosc_Wybierz::Dodajnowtosamo1Click()
{
    // The destructor runs after the dialog whether an identity was made, the user cancelled or an
    // exception was thrown. It searches first, so that the refill on the first tab sees a new
    // identity.
    struct Odswiez {
        TeTozsamosc_Wybierz* okno;
        ~Odswiez()
        {
            okno->OdswiezTozsamosci();
            okno->pc->setCurrentIndex(0);
            okno->FiltrujIWypelnij();
        }
    } poDodaniu{this};
    NowaTozsamoscDialog();
}

void TeTozsamosc_Wybierz::Ukryjwybrantosamo1Click()
{
    TTozsamosc* t = WybranaTozsamosc();
    // The refill happens after the removal, at the end of the scope, and also when the removal is
    // aborted. The pointer t is not used after that point.
    struct Odswiez {
        TeTozsamosc_Wybierz* okno;
        ~Odswiez() { okno->FiltrujIWypelnij(); }
    } poUsunieciu{this};
    UsunTozsamoscZListy(t);
}

void TeTozsamosc_Wybierz::Wybierzinnyfolderprzechowywania1Click()
{
    QString wybrany;
    SelectFolder(WoxApplication()->FolderPrzechowywania(), QStringLiteral("Wybierz nowy folder przechowywania tożsamości"), wybrany);
    // Set up only after the folder is chosen: an exception from SelectFolder leaves with the list
    // untouched. From here on the list is refilled even if the change fails.
    struct Odswiez {
        TeTozsamosc_Wybierz* okno;
        ~Odswiez() { okno->FiltrujIWypelnij(); }
    } poZmianie{this};
    ZmienFolderPrzechowywania(wybrany);
    PokazFolderPrzechowywania();
    pc->setCurrentIndex(0);
}

// The last step shared by both ways of adding a link: asks for a name, proposing one made from the
// target and the current time, creates the link and returns to the first tab.
void TeTozsamosc_Wybierz::UtworzLacze(const QString& Cel)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Nazwa łącza tożsamości");
    a.Label1 = PytanieONazweLacza(Cel);
    a.Text1 = ProponowanaNazwaLacza(Cel, Now());
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    // Created after the name box has closed, so the refill covers only the creation of the link,
    // including a failed one.
    struct Odswiez {
        TeTozsamosc_Wybierz* okno;
        ~Odswiez() { okno->FiltrujIWypelnij(); }
    } poLaczu{this};
    // When the box was cancelled an empty name is passed, and UtworzLaczeTozsamosci decides what
    // to do with it.
    UtworzLaczeTozsamosci(Cel, r.ok ? r.text1 : QString());
    pc->setCurrentIndex(0);
}

// Takes a starting folder, searches it for data, lets the user pick one result and links it. Each
// refusal on the way throws EAbort, which ends the whole action without a further message.
void TeTozsamosc_Wybierz::bSzukajDanychClick()
{
    // The search writes its progress on the folder button, so its normal caption has to come back
    // however the action ends.
    struct Przywroc {
        TeTozsamosc_Wybierz* okno;
        ~Przywroc() { okno->PokazFolderPrzechowywania(); }
    } poSzukaniu{this};
    QString folder;
    SelectFolder(DriveRoot(ProgramFolder()), QString(), folder);
    // Brings the path to one form before it is checked and shown: "D:/a/../b/" becomes "D:/b".
    folder = QDir::cleanPath(folder);
    // Checked before the question and the long search, so an unsuitable drive is refused early.
    SprawdzDyskLacza(folder);
    if (!MsgAskJoin({QStringLiteral("Czy poszukać Twoich danych w wybranej lokalizacji?"), nlWyboru, folder, nlWyboru,
                     QStringLiteral("To trochę potrwa. Poczekaj cierpliwie.")}))
        throw EAbort();
    const QStringList foldery = SzukajDanychTozsamosci(folder, [this](int plikow, const QString& gdzie) {
        lbFolderPrzechowywania->setText(QStringList{QString::number(plikow), QStringLiteral("szukam plików"), gdzie,
                                                    QStringLiteral("czekaj...")}
                                            .join(QStringLiteral(" · ")));
        // The search runs inside this call and keeps the event loop waiting, so the text has to be
        // drawn at once.
        lbFolderPrzechowywania->repaint();
    });
    TWoxStrings linie;
    // The lines are added in the order of foldery, so the index of the chosen line is also the
    // index of its folder.
    for (const QString& f : foldery)
        linie.Add(LiniaFolderuDanych(f));
    TPickResult wybor;
    WybierzZListy(&linie, QStringLiteral("Wybierz folder z danymi, z którego chcesz skorzystać"),
                  QStringLiteral("Utworzę aktywne łącze do wybranego folderu w bieżącym folderze przechowywania. Dzięki temu "
                                 "wybrana tożsamość stanie się automatycznie dostępna."),
                  0, QString(), 0, wybor);
    // Covers a cancelled choice and an index outside the list. When nothing was found the size is
    // 0, so every index is refused.
    if (!wybor.Chosen || wybor.Index < 0 || wybor.Index >= foldery.size())
        throw EAbort();
    UtworzLacze(foldery[wybor.Index]);
}

// The short way to a link: the user points to the folder directly, so there is no search and no
// list to pick from.
void TeTozsamosc_Wybierz::Dodajczedopojedynczejtosamoci1Click()
{
    struct Przywroc {
        TeTozsamosc_Wybierz* okno;
        ~Przywroc() { okno->PokazFolderPrzechowywania(); }
    } poLaczu{this};
    QString folder;
    SelectFolder(DriveRoot(ProgramFolder()), QStringLiteral("Dodaj pojedynczą tożsamość?"), folder);
    folder = QDir::cleanPath(folder);
    SprawdzDyskLacza(folder);
    // A folder picked by hand has not come from the search, so it is checked as an identity's
    // folder before the link is made.
    SprawdzFolderTozsamosciDoLacza(folder);
    UtworzLacze(folder);
}

bool WybierzTozsamoscDialog()
{
    TeTozsamosc_Wybierz okno;
    if (okno.exec() != QDialog::Accepted)
        return false;
    // The window is closed but still exists, so its grid can be asked for the selection. The
    // application gets only the name, which does not depend on the objects the window holds.
    if (TTozsamosc* t = okno.WybranaTozsamosc())
        WoxApplication()->SetNazwaTozsamosci(t->Nazwa());
    return true;
}
