/*
 * Shows saved taxpayer checks, kept as .json files, as HTML reports beside lists for finding them.
 * WczytajPliki fills pliki_, OdswiezListy filters it into the two lists, and PokazRaport makes a
 * file current in biezacy_, builds its page from templates, writes that to disk and opens it in
 * the web view. Links in the page come back through the navigation handler to Polecenie. New
 * checks end in PokazNowyPlik, which rereads the folder before it refreshes the lists.
 */
#include "registers/ui/BialeListy.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFilters.h"
#include "core/woxFolder.h"
#include "core/woxHTML.h"
#include "core/woxIni.h"
#include "core/woxJoin.h"
#include "registers/BialaLista.h"
#include "registers/ui/TeBialaLista.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Folder number of the saved answers. The file list and the click on a file must use the same one,
// because the click rebuilds the path from the bare name.
constexpr quint8 bialeFolderAPI = 8;
const QString bialeCrLf = QStringLiteral("\r\n");

// The templates lie in the program's own "apka" folder; the program carries its own copies
// (":/apka/"), which serve when that folder has none of the name.
QString bialeFolderSzablonow() { return ProgramFolderCached() + QStringLiteral("apka/"); }
const QString bialeWbudowane = QStringLiteral(":/apka/");

QString bialeSzablon(const QString& name)
{
    const QStringList miejsca{bialeFolderSzablonow() + name, bialeWbudowane + name};
    for (const QString& f : miejsca)
        if (QFileInfo::exists(f))
            return LoadTextFile(f);
    return QString();
}

// The page is written by WriteTextFile, in Windows-1250; it says so itself.
const QString bialeKodowanie = QStringLiteral("<meta charset=\"windows-1250\">");

// Uses the current identity's folder, or folder 5 when there is none. The slash must be there
// before "Apka/" is appended, or the two names would run together.
QString bialeFolderApkaTozsamosci()
{
    QString f = CurrentIdentityFolder();
    if (f.isEmpty())
        f = TWoxFolder::GetPath(5);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    f += QStringLiteral("Apka/");
    QDir().mkpath(f);
    return f;
}

QPushButton* bialeLink(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Builds and wires the widgets, reads the saved files and puts the page's pictures in place. Until
// FormShow sets pokazane_, OdswiezListy returns at once, so signals raised in here don't fill the
// lists.
TeBialeListy::TeBialeListy(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Biała Lista"));
    auto* lay = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* m = menu->addMenu(QStringLiteral("&Weryfikacja"));
    auto addKind = [&](const QString& text, TTypWeryfikacji typ) {
        m->addAction(text, this, [this, typ] { NowaWeryfikacja(typ); });
    };
    addKind(QStringLiteral("Weryfikacja ogólna..."), wgDowolny);
    addKind(QStringLiteral("Wyszukaj według NIP"), wgNIP);
    addKind(QStringLiteral("Wyszukaj według REGON"), wgREGON);
    addKind(QStringLiteral("Wyszukaj według rachunku bankowego"), wgKonta);
    addKind(QStringLiteral("Sprawdź rachunek bankowy dla numeru NIP"), wgNIP_iKonta);
    addKind(QStringLiteral("Sprawdź rachunek bankowy dla numeru REGON"), wgREGON_iKonta);
    m->addAction(QStringLiteral("Sprawdź według NIP w bazie REGON"))->setEnabled(false);
    lay->setMenuBar(menu);

    pGora = new QWidget(this);
    auto* top = new QHBoxLayout(pGora);
    auto* lNowa = bialeLink(QStringLiteral("Nowa weryfikacja"), pGora);
    auto* lKontrahent = bialeLink(QStringLiteral("Zweryfikuj kontrahenta"), pGora);
    eFiltr = new QLineEdit(pGora);
    eFiltr->setObjectName(QStringLiteral("eFiltr"));
    belka = new TWoxBelkaFiltrujaca(pGora);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowRok(false);
    belka->SetAllowMiesiac(false);
    belka->SetAllowInnaData(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowWszystko(true);
    belka->Loaded();
    belka->SetTypOkresu(tzWszystko);
    cbJSON = new QCheckBox(QStringLiteral("JSON"), pGora);
    auto* lDrukuj = bialeLink(QStringLiteral("Drukuj"), pGora);
    auto* lSkopiuj = bialeLink(QStringLiteral("Skopiuj"), pGora);
    for (QWidget* w : {static_cast<QWidget*>(lNowa), static_cast<QWidget*>(lKontrahent), static_cast<QWidget*>(eFiltr),
                       static_cast<QWidget*>(belka), static_cast<QWidget*>(cbJSON), static_cast<QWidget*>(lDrukuj),
                       static_cast<QWidget*>(lSkopiuj)})
        top->addWidget(w);
    lay->addWidget(pGora);

    auto* srodek = new QHBoxLayout;
    pLewy = new QWidget(this);
    auto* lewy = new QVBoxLayout(pLewy);
    lbNIPy = new QListWidget(pLewy);
    // Sorting keeps the blank entry on top; a click on it empties the filter.
    lbNIPy->setSortingEnabled(true);
    lbPLiki = new QListWidget(pLewy);
    lbPLiki->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* aPowtorz = new QAction(QStringLiteral("Powtórz weryfikację"), lbPLiki);
    auto* aUsun = new QAction(QStringLiteral("Usuń ten plik"), lbPLiki);
    lbPLiki->addAction(aPowtorz);
    lbPLiki->addAction(aUsun);
    lewy->addWidget(lbNIPy);
    lewy->addWidget(lbPLiki, 1);
    srodek->addWidget(pLewy);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    srodek->addWidget(edge, 1);
    lay->addLayout(srodek, 1);

    // Wraps a command so that its failure ends here: EAbort stops it silently, and an Exception
    // becomes a message. Qt does not support exceptions that leave a slot. The slots below copy
    // chron by value, since this local is gone by the time they run.
    auto chron = [this](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            MsgErrorJoin({QStringLiteral("Problem z wykonaniem polecenia."), bialeCrLf, e.Message()});
        }
    };
    connect(lNowa, &QPushButton::clicked, this, [=, this] { chron([this] { NowaWeryfikacja(wgDowolny); }); });
    connect(lKontrahent, &QPushButton::clicked, this, [=, this] { chron([this] { ZweryfikujKontrahenta(); }); });
    connect(aPowtorz, &QAction::triggered, this, [=, this] { chron([this] { PowtorzWeryfikacje(); }); });
    connect(aUsun, &QAction::triggered, this, [=, this] { chron([this] { UsunPlik(); }); });
    connect(lDrukuj, &QPushButton::clicked, this, [this] { edge->ExecuteScript(QStringLiteral("window.print();")); });
    connect(lSkopiuj, &QPushButton::clicked, this, [=, this] { chron([this] { Skopiuj(); }); });
    // the page's own menus are off: the report's context menu is the window's
    auto* aSkopiuj = new QAction(QStringLiteral("Skopiuj wartości do Schowka"), edge);
    aSkopiuj->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    aSkopiuj->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    edge->addAction(aSkopiuj);
    edge->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The shortcut works while focus is within the action's widget, so adding the action to the
    // window extends it from the report to the lists around it.
    addAction(aSkopiuj);
    connect(aSkopiuj, &QAction::triggered, this, [=, this] { chron([this] { Skopiuj(); }); });
    connect(cbJSON, &QCheckBox::toggled, this, [this] { PokazRaport(biezacy_); });
    connect(eFiltr, &QLineEdit::textChanged, this, [this] { OdswiezListy(); });
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { OdswiezListy(); };
    // Changing the filter runs OdswiezListy, which clears this list and deletes the clicked item,
    // so the item must not be used after setText.
    connect(lbNIPy, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { eFiltr->setText(it->text()); });
    connect(lbPLiki, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        PokazRaport(TWoxFolder::GetPath(bialeFolderAPI) + it->text() + QStringLiteral(".json"));
    });
    edge->OnNavigationStarting = [=, this](TwoxEdge*, const QUrl& uri, bool& cancel) {
        // A command link (href=":nowa") reaches here resolved against the page's folder: its
        // last path segment is the command.
        const QString path = uri.path().section(QLatin1Char('/'), -1);
        if (!path.startsWith(QLatin1Char(':')))
            return;
        // Stops the web view from loading the command as a file. A link to .../Apka/:nowa passes
        // on ":nowa", while links without the colon have returned above and load normally.
        cancel = true;
        chron([this, path] { Polecenie(path); });
    };

    WczytajPliki();
    // The report page finds its pictures beside it: the program folder's files, and the built-in
    // ones that folder lacks.
    const QString apka = bialeFolderApkaTozsamosci();
    const QStringList foldery{bialeFolderSzablonow(), bialeWbudowane};
    for (const QString& folder : foldery) {
        QDirIterator it(folder, QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString nazwa = QFileInfo(f).fileName();
            if (folder == bialeWbudowane && QFileInfo::exists(bialeFolderSzablonow() + nazwa))
                continue;
            // QFile::copy refuses to overwrite, so an earlier copy has to go first. Files copied
            // out of the resources arrive read-only, which could block this removal next time;
            // hence the write permission set below.
            QFile::remove(apka + nazwa);
            if (QFile::copy(f, apka + nazwa))
                QFile::setPermissions(apka + nazwa, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    OnShow = [this](TwoxForm*) { FormShow(); };
}

TeBialeListy::~TeBialeListy() = default;

// pokazane_ must be set before OdswiezListy, which does nothing without it.
void TeBialeListy::FormShow()
{
    edge->ErrorText = QStringLiteral("Witamy w programie.");
    StronaStartowa();
    pokazane_ = true;
    OdswiezListy();
    UstawUklad(1);
}

// The page file is scratch: PokazStroneRaportu writes it again whenever something is shown.
void TeBialeListy::closeEvent(QCloseEvent* event)
{
    QFile::remove(PlikStrony());
    edge->hide();
    TwoxForm::closeEvent(event);
}

QString TeBialeListy::PlikStrony() const { return bialeFolderApkaTozsamosci() + QStringLiteral("tiponi-white-apka.html"); }

// The time of last change is stored as the date that the filter bar tests. Call this after a file
// is added or removed and before OdswiezListy, which doesn't list the folder itself.
void TeBialeListy::WczytajPliki()
{
    pliki_.clear();
    const QDir dir(TWoxFolder::GetPath(bialeFolderAPI));
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        pliki_ << qMakePair(fi.absoluteFilePath(), QDateTimeToDateTime(fi.lastModified()));
}

// A file must fit the period, and its name without the extension must match the filter. Files that
// pass add their NIP, each number once: three files for two numbers give three names in one list
// and two numbers plus the blank entry in the other.
void TeBialeListy::OdswiezListy()
{
    if (!pokazane_)
        return;
    const TKlepsydra klepsydra;
    lbNIPy->clear();
    lbPLiki->clear();
    auto* pusty = new QListWidgetItem(QString());
    lbNIPy->addItem(pusty);
    const bool wszystko = belka->TypOkresu() == tzWszystko;
    for (const auto& p : pliki_) {
        if (!wszystko && !DateInRange(false, p.second, belka->GetDataOd(), belka->GetDataDo()))
            continue;
        const QString nazwa = QFileInfo(p.first).completeBaseName();
        if (!MatchesAllWords(eFiltr->text(), nazwa))
            continue;
        lbPLiki->addItem(nazwa);
        QString nip, konto, regon;
        TBialaLista::RozpoznajPlik(p.first, nip, konto, regon);
        if (!nip.isEmpty() && lbNIPy->findItems(nip, Qt::MatchExactly).isEmpty())
            lbNIPy->addItem(nip);
    }
}

// Puts the report where the body template has {centrum}. Without that mark, replace would silently
// drop the report, so it is placed in front instead; the head already ends with the opened body,
// so it still lands inside the page.
QString TeBialeListy::TekstStrony(const QStringList& Values)
{
    const QString head = QStringList{QStringLiteral("<html>"), QStringLiteral("<head>"), bialeKodowanie, bialeSzablon(QStringLiteral("tiponi.head.apka")),
                                     QStringLiteral("<style>"), bialeSzablon(QStringLiteral("tiponi.css.apka")), QStringLiteral("</style>"),
                                     QStringLiteral("<script>"), bialeSzablon(QStringLiteral("tiponi-white.menu.apka")),
                                     bialeSzablon(QStringLiteral("tiponi.js.apka")), QStringLiteral("</script>"),
                                     QStringLiteral("</head>"), QStringLiteral("<body>")}
                             .join(bialeCrLf);
    QString body = QStringList{bialeSzablon(QStringLiteral("tiponi-white.body.apka")), QStringLiteral("</body>"), QStringLiteral("</html>")}
                       .join(bialeCrLf);
    const QString centrum = Values.join(bialeCrLf);
    if (body.contains(QStringLiteral("{centrum}")))
        body.replace(QStringLiteral("{centrum}"), centrum);
    else
        body.prepend(centrum + bialeCrLf);   // a missing body template still shows the report
    return head + body;
}

// Each page overwrites the same file, which must be written before it is opened. It lies in the
// Apka folder so that relative picture names resolve to the copies made there.
void TeBialeListy::PokazStroneRaportu(const QStringList& Values)
{
    const QString plik = PlikStrony();
    WriteTextFile(plik, TekstStrony(Values));
    edge->Otworz(QUrl::fromLocalFile(plik).toString(), isVisible(), false);
}

// Leaves biezacy_ as it was, so copying, repeating or deleting still acts on the last report
// chosen.
void TeBialeListy::StronaStartowa()
{
    UstawUklad(1);
    PokazStroneRaportu({bialeSzablon(QStringLiteral("tiponi-white.start.apka"))});
}

// Builds the middle of the page: heading, query number and time, answer, repeat link and a note on
// the file. Plain values such as the path are escaped, while Lista.Html() is already markup and
// goes in as it is.
QStringList TeBialeListy::CentrumRaportu(const TBialaLista& Lista, const QString& Plik) const
{
    QStringList v;
    v << QStringLiteral("<img src=\"logo-tiponi-white.png\" style=\"width:200px; float:right;\">");
    v << QStringLiteral("Raport z weryfikacji podatnika") << QStringLiteral("<br>");
    v << QStringLiteral("<div style=\"font-size: 8pt;\" class=\"zolty_Velto\">") + QStringLiteral("ID zapytania: ")
            + HtmlEscape(Lista.ReqID()) + QStringLiteral(" · ") + QStringLiteral("Data zapytania: ")
            + DateTimeText(1, Lista.ReqData()) + QStringLiteral("</div>")
      << QStringLiteral("<br>");
    if (cbJSON->isChecked()) {
        QStringList lines;
        for (int i = 0; i < Lista.Count(); ++i)
            lines << HtmlEscape(Lista.Strings(i));
        v << QStringLiteral("<PRE>") + lines.join(bialeCrLf) + QStringLiteral("</PRE>");
    } else {
        v << Lista.Html();
    }
    v << QStringLiteral("<br>") << QString();
    if (Lista.ReqOK())
        v << QStringLiteral("<br>") + JoinScalarValues({QStringLiteral("Zapytanie zrealizowano prawidłowo. "), HtmlEscape(Lista.ReqID()),
                                                        DateTimeText(1, Lista.ReqData())});
    v << QStringLiteral("<br>") << QStringLiteral("<a href=:powtorz>» powtórz weryfikację</a>") << QStringLiteral("<p>");
    TwoxFileInfo info;
    ReadFileInfo(Plik, info);
    v << QStringLiteral("<div style=\"font-size: 8pt;\">") + HtmlEscape(Plik) + QStringLiteral(", ") + HtmlEscape(info.Description)
            + QStringLiteral("</div>");
    return v;
}

// The file becomes current even if it is missing; the page then stays as it was, and BiezacaLista
// refuses the file later. html_ gets the formatted answer whether or not the JSON box is ticked.
void TeBialeListy::PokazRaport(const QString& Plik)
{
    biezacy_ = Plik;
    if (Plik.isEmpty() || !QFileInfo::exists(Plik))
        return;
    const TBialaLista lista(QString(), Plik);
    html_ = lista.Html();
    PokazStroneRaportu(CentrumRaportu(lista, Plik));
}

// An empty path means there is nothing to show and leaves the window unchanged. The folder is read
// before the lists are refilled, or the new file would not be among them.
void TeBialeListy::PokazNowyPlik(const QString& Plik)
{
    if (Plik.isEmpty())
        return;
    UstawUklad(1);
    WczytajPliki();
    OdswiezListy();
    PokazRaport(Plik);
    // The filter may hide the new file; its report is shown all the same. Setting the current item
    // isn't a click, so the report isn't loaded twice.
    const auto found = lbPLiki->findItems(QFileInfo(Plik).completeBaseName(), Qt::MatchExactly);
    if (!found.isEmpty())
        lbPLiki->setCurrentItem(found.first());
}

// Even in mode 1 the panels stay hidden while pliki_ is empty, as there is nothing to filter or
// list.
void TeBialeListy::UstawUklad(int Mode)
{
    uklad_ = Mode;
    const bool panele = Mode == 1 && !pliki_.isEmpty();
    pGora->setVisible(panele);
    pLewy->setVisible(panele);
}

// Opens the current file anew, and the caller owns the object. With no file chosen, or one deleted
// since, it reports an error and aborts, so callers don't test for this themselves.
std::unique_ptr<TBialaLista> TeBialeListy::BiezacaLista() const
{
    if (biezacy_.isEmpty() || !QFileInfo::exists(biezacy_))
        MsgErrorAbortJoin({QStringLiteral("Nie wybrano pliku z zapytaniem!")});
    return std::make_unique<TBialaLista>(QString(), biezacy_);
}

void TeBialeListy::NowaWeryfikacja(TTypWeryfikacji Typ) { PokazNowyPlik(TeBialaLista::NowaWeryfikacja(Typ)); }

// The picker hook may be unset, and a found party may come without data, so both are tested before
// use.
void TeBialeListy::ZweryfikujKontrahenta()
{
    if (!WybierzKontrahentaProc)
        return;
    const TWybranyKontrahent k = WybierzKontrahentaProc(QString(), 0);
    if (!k.Znaleziony || !k.Dane)
        return;
    // Strips separators and letters: 123-456-78-90 becomes 1234567890, and a PL in front of an
    // account number goes too.
    auto cyfry = [](const QString& s) {
        QString o;
        for (QChar c : s)
            if (c.isDigit())
                o += c;
        return o;
    };
    const QString nip = cyfry(k.Dane->NIP());
    // REGON is sent just when NIP is empty, so the query names the party by one number.
    PokazNowyPlik(TBialaLista::Zapytaj(nip, nip.isEmpty() ? cyfry(k.Dane->Regon()) : QString(), cyfry(k.Dane->Konto()), 0));
}

// Prefers the numbers from the answer and falls back to those of the request where the answer has
// none. The account is not sent again.
void TeBialeListy::PowtorzWeryfikacje()
{
    const auto b = BiezacaLista();
    const QString nip = b->NIP().isEmpty() ? b->ReqNIP() : b->NIP();
    const QString regon = b->Regon().isEmpty() ? b->ReqREGON() : b->Regon();
    PokazNowyPlik(TBialaLista::Zapytaj(nip, nip.isEmpty() ? regon : QString(), QString(), 0));
}

// BiezacaLista is called just for its check. After the removal biezacy_ still names the deleted
// file, so a later command stops at that same check.
void TeBialeListy::UsunPlik()
{
    BiezacaLista();
    if (!QFileInfo(biezacy_).isFile())
        return;
    TwoxFileInfo info;
    ReadFileInfo(biezacy_, info);
    if (!MsgAskJoin({QStringLiteral("Czy usunąć ten plik?"), QStringLiteral("\r\n"), info.Description}))
        return;
    // a file that stays after "yes" says why, not nothing
    QFile plik(biezacy_);
    if (!plik.remove())
        MsgErrorAbortJoin({QStringLiteral("Nie udało się usunąć pliku."), QStringLiteral("\r\n"), biezacy_,
                           QStringLiteral("\r\n"), plik.errorString()});
    WczytajPliki();
    OdswiezListy();
}

// Copies from the file, not from the page on screen: the raw lines when the JSON box is ticked,
// otherwise the report turned into plain text. The lines need no escaping here, as they don't go
// into a page.
QString TeBialeListy::Skopiuj()
{
    const auto b = BiezacaLista();
    QString text;
    if (cbJSON->isChecked()) {
        QStringList lines;
        for (int i = 0; i < b->Count(); ++i)
            lines << b->Strings(i);
        text = lines.join(bialeCrLf);
    } else {
        text = HtmlToPlainText(b->Html());
    }
    CopyToClipboard(text);
    MsgInfoJoin({QStringLiteral("Skopiowałem treść do Schowka."), bialeCrLf, text});
    return text;
}

// Runs a command link from the page. An unknown command is shown to the user and gives false,
// though the navigation handler ignores the result. A command that needs a current file can abort,
// which chron catches there.
bool TeBialeListy::Polecenie(const QString& Path)
{
    if (Path == QLatin1String(":powtorz"))
        PokazNowyPlik(TeBialaLista::PowtorzWeryfikacje(BiezacaLista() ? biezacy_ : QString()));
    else if (Path == QLatin1String(":nowa"))
        NowaWeryfikacja(wgDowolny);
    else if (Path == QLatin1String(":wg-nip"))
        NowaWeryfikacja(wgNIP);
    else if (Path == QLatin1String(":wg-regon"))
        NowaWeryfikacja(wgREGON);
    else if (Path == QLatin1String(":wg-konto"))
        NowaWeryfikacja(wgKonta);
    else if (Path == QLatin1String(":wg-konto-nip"))
        NowaWeryfikacja(wgNIP_iKonta);
    else if (Path == QLatin1String(":wg-konto-regon"))
        NowaWeryfikacja(wgREGON_iKonta);
    else if (Path == QLatin1String(":pokaz"))
        StronaStartowa();
    else if (Path == QLatin1String(":about"))
        return true;
    else {
        MsgInfo(Path);
        return false;
    }
    return true;
}
