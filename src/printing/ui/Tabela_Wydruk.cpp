/*
 * Renders a grid as an HTML page on disk and shows it in an embedded web view, from which it can
 * become a PDF or go to paper. StronaWydrukuTabeli joins templates and the grid's rows, then
 * WypelnijStroneTabeli fills in the variables. Pokaz opens the window by itself and Osadz places
 * it in a tab; both end in Uruchom, which activates the view and calls Generuj. The view reports
 * readiness through a callback, so edgeGotowy loads the page from plikStrony_ if that is set by
 * then.
 */
#include "printing/ui/Tabela_Wydruk.h"

#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxZnaki.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "ui/web/woxEdge.h"
#include "ui/woxGrid.h"
#include "ui/woxGrid_Defs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString wydrukCrLf = QStringLiteral("\r\n");
constexpr quint8 folderKindHtml = 11;

// StronaWydrukuTabeli reaches these by position, for example 5 for the top of the table and 6 for
// its bottom, so a new name belongs at the end.
const QStringList wydrukSzablony{QStringLiteral("Velto.head.apka"),        QStringLiteral("Velto.css.apka"),
                                 QStringLiteral("Velto.body.top.apka"),    QStringLiteral("Velto.body.extra.apka"),
                                 QStringLiteral("Velto.body.bottom.apka"), QStringLiteral("Velto.table.top.apka"),
                                 QStringLiteral("Velto.table.bottom.apka")};

// Templates are read by what their bytes show and pages written in what they declare (UTF-8
// unless they say otherwise), so a page never names one encoding and holds another.
QString wydrukCzytaj(const QString& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file; SzablonTabeli
    // takes that as having no stock template.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return DecodeTextFile(f.readAll());
}

bool wydrukZapisz(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(EncodeAsDeclared(text, TTextEncoding::Utf8)) >= 0;
}

// A logo option: the file copied next to the page, its name as the value; empty otherwise.
QString wydrukLogo(int flagOption, int fileOption)
{
    if (!OpcjaFlaga(flagOption))
        return QString();
    const QString file = OpcjaTekst(fileOption).trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    // The page names the logo without a path, so the file must lie in the page's folder. The copy
    // is left out when the option already points there, as a file cannot be copied onto itself.
    const QString target = FolderHTMLTozsamosci() + QFileInfo(file).fileName();
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(file).absoluteFilePath())
        CopyFileTo(file, target);
    return QFileInfo(file).fileName();
}

bool wydrukWartoscPrawdziwa(const QString& v)
{
    // Decides the [If:...] lines of a template. Empty text, a single blank, "False" and "nie" in
    // either case count as no; anything else counts as yes, even "0".
    return !v.isEmpty() && v.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0
           && v.compare(QLatin1String("nie"), Qt::CaseInsensitive) != 0 && v != QLatin1String(" ");
}

// The inline formatting a grid puts into its cells.
const QRegularExpression& wydrukZnacznikiSiatki()
{
    // After the tag's name only a blank, a slash or the closing bracket may follow, so a word in
    // angle brackets that merely begins with b, such as Bolt, is not taken for a tag. Compiled
    // once and shared by all cells.
    static const QRegularExpression re(QStringLiteral("</?(b|i|u|s|br|small|big|sub|sup|font|span)(\\s[^<>]*)?/?>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

QString FolderHTMLTozsamosci()
{
    QString folder;
    // A folder that cannot be found, by exception or by empty answer, is replaced by the program's
    // own. The path is created if needed and ends with a separator, so callers can append a file
    // name directly.
    try {
        folder = TWoxFolder::GetPath(folderKindHtml);
    } catch (const std::exception&) {
        folder.clear();
    }
    if (folder.isEmpty())
        folder = FolderHTMLAplikacji();
    QDir().mkpath(folder);
    return WithTrailingBackslash(folder);
}

QString SzablonApkaVelto(const QString& Nazwa)
{
    // A template file beside the program wins over the one built into the resources, so the look
    // can be changed without a new build.
    const QString stock = ProgramFolderCached() + QStringLiteral("apka/Velto/") + Nazwa;
    if (QFileInfo(stock).isFile())
        return wydrukCzytaj(stock);
    return wydrukCzytaj(QStringLiteral(":/apka/Velto/") + Nazwa);
}

QString SzablonTabeli(const QString& Nazwa)
{
    const QString copy = ApkaFolder() + Nazwa;
    // The stock template is laid over the copy at every page, as the page's look is the program's.
    const QString stock = SzablonApkaVelto(Nazwa);
    // Without a stock template the copy already on disk is used as it is.
    if (!stock.isEmpty())
        wydrukZapisz(copy, stock);
    return wydrukCzytaj(copy);
}

QString BlokadaSkryptow()
{
    // Tells the engine to run no scripts and load no plugin objects. A policy in a meta element
    // covers only what follows it, so StronaWydrukuTabeli puts it ahead of the first template.
    return QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'\">");
}

QStringList WierszeWydrukuTabeli(TwoxGrid& Grid)
{
    QStringList rows;
    const int first = Grid.FirstDataRow();
    const int last = Grid.LastDataRow();
    for (int r = 0; r < Grid.RowCount(); ++r) {
        // Rows outside the data range, such as headings, are printed too but marked with the gray
        // class.
        QString row = (r < first || r > last) ? QStringLiteral("<tr class=gray>") : QStringLiteral("<tr>");
        for (int c = 0; c < Grid.ColCount(); ++c) {
            if (!Grid.IsColumnVisible(c))
                continue;
            // Cells hold names from received documents: only the grid's own formatting tags are
            // dropped, everything else is shown as text (a name may well look like a tag).
            QString text = Grid.GetCellDisplayText(c, r);
            // Tags must go before the escaping, which would turn their brackets into entities that
            // the pattern no longer matches. A cell that held nothing but tags ends up empty and
            // gets a blank.
            text.remove(wydrukZnacznikiSiatki());
            text = text.isEmpty() ? QStringLiteral(" ") : text.toHtmlEscaped();
            QString attrs;
            const int align = Grid.GetCellAlign(c, r);
            if (align == 1)
                attrs = QStringLiteral(" class=R");
            else if (align == 2)
                attrs = QStringLiteral(" class=C");
            // Amounts may contain blanks between groups of digits, and nowrap keeps them on one
            // line. Each attribute brings its own leading blank, so they can be joined in front of
            // the closing bracket.
            const TwoxCellType kind = Grid.GetColumnType(c);
            if (kind == ctZlGr || kind == ctEUR)
                attrs += QStringLiteral(" nowrap");
            row += QStringLiteral("<td") + attrs + QLatin1Char('>') + text + QStringLiteral("</td>") + wydrukCrLf;
        }
        row += QStringLiteral("</tr>");
        rows << row;
    }
    return rows;
}

namespace {

// Escaped like any text, but the line breaks a caller writes stay breaks.
QString wydrukTekstZPodzialami(const QString& tekst)
{
    // The pattern looks for the escaped form of a break because the whole text is escaped first.
    // Only breaks are turned back into markup; other tags stay visible as text, and so does an
    // ampersand. A lone LF is left as it is.
    static const QRegularExpression br(QStringLiteral("&lt;br\\s*/?&gt;"), QRegularExpression::CaseInsensitiveOption);
    QString t = tekst.toHtmlEscaped();
    t.replace(br, QStringLiteral("<br>"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return t;
}

} // namespace

TZmienneStrony ZmienneWydrukuTabeli(const QString& Tytul, const QString& Opis, const QString& PodTabela)
{
    // The program's services are optional callbacks, tested before each call. Without them, or
    // when the own company is not a TDane, the variables are still listed but empty, so their
    // marks vanish from the page.
    const QString program = StoreServices().NazwaProgramu ? StoreServices().NazwaProgramu() : QString();
    const QString wersja = StoreServices().WersjaProgramu ? StoreServices().WersjaProgramu() : QString();
    const TWoxBaseObject* firma = WspolneUslugi().WlasnaFirma ? WspolneUslugi().WlasnaFirma() : nullptr;
    const auto* dane = dynamic_cast<const TDane*>(firma);
    QString daneHtml, nazwa, adres, nip;
    if (dane) {
        nazwa = dane->Nazwa();
        QStringList lines;
        // The address is built twice: line by line and already escaped for the HTML block, then
        // joined by commas and left raw, because the list below escapes it. Escaping both here
        // would show entities to the reader.
        for (const QString& l : AdresWLiniach(*dane, 0).split(wydrukCrLf, Qt::SkipEmptyParts))
            lines << l.toHtmlEscaped();
        adres = AdresWLiniach(*dane, 0).split(wydrukCrLf, Qt::SkipEmptyParts).join(QStringLiteral(", "));
        nip = IdentyfikatoryDanych(*dane, true, false);
        daneHtml = JoinValues(QStringLiteral(" "), {nazwa.toHtmlEscaped(), QStringLiteral("<BR>"), lines.join(QStringLiteral("<BR>")),
                                                    QStringLiteral("<BR>"), nip.toHtmlEscaped()});
    }
    QString stopka;
    const QString stopkaTekst = OpcjaTekst(214);
    // The footer needs both a text and its option. It is escaped at this point, before the span
    // goes round it, so the list must take it without escaping it again.
    if (!stopkaTekst.isEmpty() && OpcjaFlaga(163)) {
        stopka = stopkaTekst.toHtmlEscaped();
        if (OpcjaFlaga(133))
            stopka = QStringLiteral("<span class=C>") + stopka + QStringLiteral("</span>");
    }
    auto e = [](const QString& s) { return s.toHtmlEscaped(); };
    // Values that hold markup of their own go in as they are, the others through e. Building the
    // list also copies the logo files next to the page, through wydrukLogo.
    return {
        {QStringLiteral("program"), e(program)},
        {QStringLiteral("wersja"), e(wersja)},
        {QStringLiteral("TytulStrony"), e(Tytul)},
        {QStringLiteral("OpisStrony"), wydrukTekstZPodzialami(Opis)},
        {QStringLiteral("PodTabela"), wydrukTekstZPodzialami(PodTabela)},
        {QStringLiteral("app.NazwaProgramu"), e(program)},
        {QStringLiteral("app.WersjaProgramu"), e(wersja)},
        {QStringLiteral("app.Użytkownik.Dane"), daneHtml},
        {QStringLiteral("PlikLogo"), e(wydrukLogo(158, 187))},
        {QStringLiteral("GorneLogo"), e(wydrukLogo(160, 189))},
        {QStringLiteral("DolneLogo"), e(wydrukLogo(159, 188))},
        {QStringLiteral("Stopka"), stopka},
        {QStringLiteral("User.Nazwa"), e(nazwa)},
        {QStringLiteral("User.Adres"), e(adres)},
        {QStringLiteral("User.NIP"), e(nip)},
    };
}

QString WypelnijStroneTabeli(const QString& Strona, const TZmienneStrony& Zmienne)
{
    // Variables are replaced first and conditions judged afterwards. This does not harm the
    // conditions: [If:GorneLogo] does not contain the text [GorneLogo], as the bracket does not
    // stand right before the name.
    QString page = Strona;
    for (const auto& [name, value] : Zmienne)
        page.replace(QLatin1Char('[') + name + QLatin1Char(']'), value, Qt::CaseInsensitive);
    QStringList kept;
    for (QString line : page.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // In [If:GorneLogo] the closing bracket is at 13, so the name is the nine characters from
        // 4, and the rest of the line stays if the value counts as yes. An unknown name, an empty
        // one or a missing bracket drops the line. The mark works only at the very start of a
        // line.
        if (line.startsWith(QLatin1String("[If:"), Qt::CaseInsensitive)) {
            const int close = line.indexOf(QLatin1Char(']'));
            const QString name = close > 4 ? line.mid(4, close - 4) : QString();
            QString value;
            for (const auto& [n, v] : Zmienne)
                if (n.compare(name, Qt::CaseInsensitive) == 0)
                    value = v;
            line = close > 4 && wydrukWartoscPrawdziwa(value) ? line.mid(close + 1) : QString();
        }
        if (!line.isEmpty())
            kept << line;
    }
    return kept.join(wydrukCrLf);
}

QString KlasaFormyGrida(TwoxGrid& Grid)
{
    // Climbs from the grid to the nearest TwoxForm and takes its real class name from the meta
    // object. A grid with no such form above it gives an empty string.
    for (QObject* o = Grid.parent(); o; o = o->parent())
        if (qobject_cast<TwoxForm*>(o))
            return QString::fromLatin1(o->metaObject()->className());
    return QString();
}

QString PlikStronyTabeli(TwoxGrid& Grid)
{
    return FolderHTMLTozsamosci() + Grid.objectName() + QLatin1Char('@') + KlasaFormyGrida(Grid) + QStringLiteral(".html");
}

QString PlikPdfTabeli(const QString& KlasaFormy, TDateTime Dzis)
{
    // The name holds only the form and the day, so a second PDF for the same form on the same day
    // goes to the same file.
    QString name = KlasaFormy;
    if (name.startsWith(QLatin1String("Te"), Qt::CaseInsensitive))
        name = name.mid(2);
    return FolderHTMLTozsamosci() + QStringLiteral("Tabela ") + name + QLatin1Char(' ') + FormatDatePL(QStringLiteral("d-mm-yyyy"), Dzis)
           + QStringLiteral(".pdf");
}

QString StronaWydrukuTabeli(TwoxGrid& Grid, const QString& Tytul, const QString& Opis)
{
    QStringList t;
    for (const QString& name : wydrukSzablony)
        t << SzablonTabeli(name);
    // The link carries no path, so it is looked up beside the page. completeBaseName cuts only the
    // last extension, which keeps dots inside the grid's name.
    const QString css = QFileInfo(PlikStronyTabeli(Grid)).completeBaseName() + QStringLiteral(".css");
    const QStringList parts{QStringLiteral("<html>"),
                            QStringLiteral("<head>"),
                            BlokadaSkryptow(),
                            t[0],
                            QStringLiteral("<link type=\"text/css\" rel=\"stylesheet\" href=\"") + css.toHtmlEscaped() + QStringLiteral("\">"),
                            QStringLiteral("</head>"),
                            QStringLiteral("<style>"),
                            t[1],
                            QStringLiteral("</style>"),
                            QStringLiteral("<body>"),
                            t[2],
                            t[5],
                            WierszeWydrukuTabeli(Grid).join(wydrukCrLf),
                            t[6],
                            t[4],
                            QStringLiteral("</body>"),
                            QStringLiteral("</html>")};
    return WypelnijStroneTabeli(parts.join(wydrukCrLf), ZmienneWydrukuTabeli(Tytul, Opis, Grid.TekstPodTabela()));
}

// ---- The window ----

TeTabela_Wydruk::TeTabela_Wydruk(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eTabela_Wydruk"));
    setWindowTitle(QStringLiteral("Wydruk tabeli"));
    SetBorderWidth(8);
    resize(1100, 720);
    setStyleSheet(QStringLiteral("TeTabela_Wydruk { background: white; }"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    auto* bar = new QHBoxLayout;
    lbMenu = new QLabel(QStringLiteral("<a href=\"#\">Podgląd wydruku</a>"), this);
    bOdswiez = new QPushButton(QStringLiteral("Odśwież"), this);
    bZapiszJako = new QPushButton(QStringLiteral("Zapisz jako..."), this);
    bPdf = new QPushButton(QStringLiteral("Wydruk do PDF"), this);
    bPapier = new QPushButton(QStringLiteral("Wydruk papierowy"), this);
    bar->addWidget(lbMenu);
    bar->addWidget(bOdswiez);
    bar->addStretch(1);
    bar->addWidget(bZapiszJako);
    bar->addWidget(bPdf);
    bar->addWidget(bPapier);
    lay->addLayout(bar);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    lay->addWidget(edge, 1);

    pm = new QMenu(this);
    pm->addAction(QStringLiteral("Wydrukuj papierowy"), QKeySequence(Qt::CTRL | Qt::Key_P), this, [this] { WydrukPapierowy(); });
    pm->addAction(QStringLiteral("Zapisz do PDF..."), QKeySequence(Qt::CTRL | Qt::Key_D), this, [this] { WydrukDoPdf(); });
    pm->addAction(QStringLiteral("Odśwież"), this, [this] { Generuj(true); });
    pm->addAction(QStringLiteral("Zapisz jako..."), this, [this] { ZapiszJako(); });
    pm->addAction(QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), this, [this] { reject(); });
    // Adding the actions to the window itself makes their keys work while the menu is closed.
    addActions(pm->actions());
    connect(lbMenu, &QLabel::linkActivated, this, [this] { pm->popup(QCursor::pos()); });
    connect(bOdswiez, &QPushButton::clicked, this, [this] { Generuj(true); });
    connect(bZapiszJako, &QPushButton::clicked, this, [this] { ZapiszJako(); });
    connect(bPdf, &QPushButton::clicked, this, [this] { WydrukDoPdf(); });
    connect(bPapier, &QPushButton::clicked, this, [this] { WydrukPapierowy(); });
    // Set before Uruchom activates the view, so its ready signal cannot be missed.
    edge->OnActive = [this](TwoxEdge*) { edgeGotowy(); };
    // Saving and paper printing stay hidden until WydrukDoPdf has finished; Generuj hides them
    // again, since a new page is not what the earlier PDF shows.
    bZapiszJako->setVisible(false);
    bPapier->setVisible(false);
}

TeTabela_Wydruk::~TeTabela_Wydruk() = default;

QString TeTabela_Wydruk::PlikPdf() const { return grid_ ? PlikPdfTabeli(KlasaFormyGrida(*grid_), Now()) : QString(); }

void TeTabela_Wydruk::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    if (!pokazany_)
        Uruchom();
}

void TeTabela_Wydruk::Uruchom()
{
    pokazany_ = false;
    edge->ErrorText = QStringLiteral("Witamy w programie.");
    edge->Activate();
    edge->SetActive(true);
    // Set before the page is made, so an error in Generuj is not repeated by the next show event.
    pokazany_ = true;
    Generuj(false);
}

void TeTabela_Wydruk::edgeGotowy()
{
    // The settings are applied before the page is loaded, so they are in place for it. EAbort ends
    // here because this runs as a callback of the view.
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.DefaultScriptDialogs = true;
    edge->Settings.WebMessages = false;
    edge->Settings.DefaultContextMenus = false;
    edge->Settings.DevTools = false;
    edge->Settings.BuiltInErrorPage = false;
    edge->Settings.StatusBar = false;
    edge->ApplyEngineSettings();
    // navigation goes to the page through the same wrapper as the other views
    try {
        if (!plikStrony_.isEmpty())
            edge->SetFileToNavigate(plikStrony_);
    } catch (const EAbort&) {
    }
}

void TeTabela_Wydruk::Generuj(bool Navigate)
{
    if (!grid_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so the wait cursor must be taken off on the error path too, or
    // it would stay for the whole application.
    try {
        plikStrony_ = PlikStronyTabeli(*grid_);
        wydrukZapisz(plikStrony_, StronaWydrukuTabeli(*grid_, TytulStrony, OpisStrony));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    bZapiszJako->setVisible(false);
    bPapier->setVisible(false);
    bPdf->setVisible(true);
    if (Navigate && edge->Active())
        edge->SetFileToNavigate(plikStrony_);
}

void TeTabela_Wydruk::WydrukDoPdf(std::function<void(bool)> Done)
{
    if (!edge->Active())
        return;
    const QString target = PlikPdf();
    bPdf->setVisible(false);
    // Printing ends later, perhaps after the window is closed, so the callback checks a guarded
    // pointer before touching a member. target is copied so that the view opens the file that was
    // printed. Done is called even when the window is gone.
    QPointer<TeTabela_Wydruk> self(this);
    // A4 across, 10 mm margins all round.
    edge->PrintToPdf(target, 210, 297, true, 10, [self, target, Done](bool ok) {
        if (self) {
            if (ok && QFileInfo(target).isFile())
                self->edge->SetFileToNavigate(target);
            self->bPapier->setVisible(true);
            self->bZapiszJako->setVisible(true);
        }
        if (Done)
            Done(ok);
    });
}

void TeTabela_Wydruk::WydrukPapierowy()
{
    // Prints what the view holds at that moment: the page, or the PDF once it has been loaded.
    if (edge->Active())
        edge->Drukuj();
}

void TeTabela_Wydruk::ZapiszJako()
{
    try {
        const QString pdf = PlikPdf();
        QString chosen;
        SaveAsDialog(QStringLiteral("Zapisz PDF"), DesktopFolder() + QFileInfo(pdf).fileName(), QStringLiteral("Pliki PDF|*.pdf"), false,
                     false, chosen);
        // Comparing full paths comes first, because choosing the PDF's own name would otherwise
        // delete it before the copy. If no PDF has been made, nothing is removed or copied.
        if (QFileInfo(pdf).isFile() && QFileInfo(chosen).absoluteFilePath() != QFileInfo(pdf).absoluteFilePath()) {
            QFile::remove(chosen);
            CopyFileTo(pdf, chosen);
        }
    } catch (const EAbort&) {
    }
}

bool TeTabela_Wydruk::Pokaz(TwoxGrid* Grid, const QString& Tytul, int Opcja, const QString& Opis)
{
    if (!Grid)
        return false;
    TeTabela_Wydruk w(nullptr);
    w.UstawGrid(Grid);
    // The texts must be set before exec, as the first show already generates the page from them.
    w.TytulStrony = Tytul;
    w.OpisStrony = Opis;
    w.Opcja = Opcja;
    return w.exec() == QDialog::Accepted;
}

TeTabela_Wydruk* TeTabela_Wydruk::Osadz(QWidget* Tab, TwoxGrid* Grid)
{
    // The tab owns the window as its Qt parent, so the returned pointer must not be deleted. A
    // layout is made only if the tab has none, since Qt refuses a second one.
    auto* w = new TeTabela_Wydruk(Tab);
    w->UstawGrid(Grid);
    w->Opcja = 1;
    w->EmbedIn(Tab, alClient, 4);
    if (!Tab->layout()) {
        auto* l = new QVBoxLayout(Tab);
        l->setContentsMargins(0, 0, 0, 0);
    }
    Tab->layout()->addWidget(w);
    w->Uruchom();
    return w;
}
