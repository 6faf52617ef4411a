/*
 * Keeps a record's list of linked files in one text property and shows it as an HTML page in an
 * embedded browser. The window stores no list of its own: each build reads the property again,
 * fills the templates, writes the page to a file and navigates to it. A click on a link in the
 * page comes back as a navigation, which is decoded into an action, checked against the record's
 * list and then cancelled. Adding or removing a link rewrites the property and builds the page
 * again. Temporary copies of large files are remembered between builds and deleted with the
 * window.
 */
#include "printing/ui/Zalaczniki.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxIndeks.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxNazwyKlas.h"
#include "core/woxOdmiana.h"
#include "core/woxRun.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "printing/ui/Tabela_Wydruk.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaUslugi.h"
#include "ui/web/woxEdge.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

// Left empty, this makes Link hand the file to ShellOpen instead.
std::function<void(const QString&)> TeZalaczniki::OtworzPlik;

namespace {

const QString zalCrLf = QStringLiteral("\r\n");
const QString zalProperty = QStringLiteral("Zalaczniki");

// The last file chosen while the program runs: the next dialog starts there.
QString& zalOstatniPlik()
{
    // The reference lets callers both read and assign the path; it stays empty until DodajPlik
    // first runs.
    static QString last;
    return last;
}

const TPropInfo* zalWlasciwosc(const TWoxBaseObject* obj)
{
    // A null object, a missing property, one that is not a string and one that cannot be read all
    // give nullptr, so callers need a single test. The setter is not checked here, because reading
    // works without it; UstawZalaczniki checks it before writing.
    if (!obj)
        return nullptr;
    const TPropInfo* p = obj->ClassType().FindProperty(zalProperty);
    if (!p || p->Kind != TPropKind::String || !p->HasGetter())
        return nullptr;
    return p;
}

QStringList zalLinie(const QString& text)
{
    QStringList lines;
    // Splitting on LF and cutting one trailing CR accepts both kinds of line end. Empty lines are
    // dropped, so "a.png\r\n\r\nb.png\r\n" gives two paths and the count matches the items that
    // can be shown.
    for (QString l : text.split(QLatin1Char('\n'))) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (!l.isEmpty())
            lines << l;
    }
    return lines;
}

// The part name picks the template: "item" reads "Velto.zalaczniki.item.apka".
QString zalSzablon(const QString& part) { return SzablonApkaVelto(QStringLiteral("Velto.zalaczniki.") + part + QStringLiteral(".apka")); }

// The slash stays readable and other reserved characters are encoded, so "C:/a b.png" becomes
// "C%3A/a%20b.png". RozpoznajLinkZalacznika undoes this when the link comes back.
QString zalWUrl(const QString& path) { return QString::fromLatin1(QUrl::toPercentEncoding(path, "/")); }

void zalZamien(QString& text, const QString& name, const QString& value)
{
    // Replaces each "[name]" in the text, in whatever case the template writes it. The value goes
    // in as it is, so the caller has to escape it first.
    text.replace(QLatin1Char('[') + name + QLatin1Char(']'), value, Qt::CaseInsensitive);
}

} // namespace

int IleZalacznikow(const TWoxBaseObject* Obj)
{
    // Tells a record that cannot hold attachments (-1) from one whose list is empty (0); Pokaz
    // refuses to open on the negative value.
    if (!zalWlasciwosc(Obj))
        return -1;
    return int(ZalacznikiObiektu(Obj).size());
}

QStringList ZalacznikiObiektu(const TWoxBaseObject* Obj)
{
    const TPropInfo* p = zalWlasciwosc(Obj);
    return p ? zalLinie(p->Read(*Obj).toString()) : QStringList();
}

void UstawZalaczniki(TWoxBaseObject* Obj, const QStringList& Sciezki)
{
    // Does nothing, without a message, when the property is missing or read-only. An empty list
    // writes an empty text, which zalLinie reads back as no paths.
    const TPropInfo* p = zalWlasciwosc(Obj);
    if (!p || !p->HasSetter())
        return;
    p->Write(*Obj, Sciezki.join(zalCrLf));
}

TLinkZalacznika RozpoznajLinkZalacznika(const QUrl& Url)
{
    // The encoded form is compared, so the rest can be decoded exactly once. "show:C%3A/a%20b.png"
    // gives Pokaz with "C:/a b.png", and a percent sign in a file name, sent as "%25", survives.
    const QString text = Url.toString(QUrl::FullyEncoded);
    const struct {
        const char* prefix;
        TAkcjaZalacznika action;
    } kinds[] = {{"delete:", TAkcjaZalacznika::Usun}, {"show:", TAkcjaZalacznika::Pokaz}, {"add:", TAkcjaZalacznika::Dodaj}};
    for (const auto& k : kinds) {
        const QString prefix = QLatin1String(k.prefix);
        if (text.startsWith(prefix, Qt::CaseInsensitive)) {
            TLinkZalacznika l;
            l.Akcja = k.action;
            l.Sciezka = QUrl::fromPercentEncoding(text.mid(prefix.size()).toUtf8());
            return l;
        }
    }
    // An address with none of the prefixes gets the default action Inna, which lets the browser
    // navigate.
    return {};
}

bool ZalacznikNaLiscie(const QStringList& Lista, const QString& Sciezka)
{
    // The comparison is exact, including letter case, and an empty path never matches, so a bare
    // "delete:" link does nothing.
    return !Sciezka.isEmpty() && Lista.contains(Sciezka);
}

TStronaZalacznikow StronaZalacznikow(const TWoxBaseObject* Obj, const QStringList& Sciezki, QMap<QString, QString>& Kopie,
                                     const QString& FolderKopii)
{
    TStronaZalacznikow s;
    const QString itemTemplate = zalSzablon(QStringLiteral("item"));
    QStringList items;
    for (const QString& path : Sciezki) {
        // The try stands inside the loop so that a failure on one path does not end the page for
        // the paths after it.
        try {
            const QFileInfo fi(path);
            QString img, sizeText, shortName;
            if (fi.isFile()) {
                // A file of 51199 bytes is inlined, one of 51200 bytes goes through a copy.
                if (fi.size() < ZalacznikiProgOsadzenia) {
                    img = QStringLiteral("<img class=flex-img src=\"data:image/png;base64,") + Base64OfFile(path)
                          + QStringLiteral("\">");
                } else {
                    // The copy made by an earlier build is used again, so a refresh does not copy
                    // large files each time. If it has vanished from the disk, a new one is made.
                    QString copy = Kopie.value(path);
                    if (copy.isEmpty() || !QFileInfo(copy).isFile()) {
                        QDir().mkpath(FolderKopii);
                        // The generated name keeps files with equal names from different folders
                        // apart; the suffix is kept from the original.
                        copy = WithTrailingBackslash(FolderKopii) + QUuid::createUuid().toString(QUuid::WithBraces).toUpper()
                               + (fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix());
                        // A failed copy leaves the item out before it is counted, and the map gets
                        // an entry only for a copy that exists.
                        if (!QFile::copy(path, copy))
                            continue;
                        Kopie.insert(path, copy);
                    }
                    img = QStringLiteral("<img class=flex-img src=\"") + QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded).toHtmlEscaped()
                          + QStringLiteral("\">");
                }
                sizeText = SizeText(1, QLatin1Char(' '), fi.size());
                shortName = ShortenText(32, fi.fileName(), true, QStringLiteral("\n\r ,.;"), true);
                // Only files that exist and have their image ready reach the count and the sum, so
                // both agree with the pictures on the page.
                ++s.Ile;
                s.Suma += fi.size();
            } else {
                // A missing file keeps its item, with empty name and size, so its link can still
                // be removed from the page.
                img = QStringLiteral("(plik nie jest dostępny)");
            }
            QString item = itemTemplate;
            // The path goes into links and text: percent-encoded for the links, escaped always.
            zalZamien(item, QStringLiteral("plik"), zalWUrl(path).toHtmlEscaped());
            zalZamien(item, QStringLiteral("img"), img);
            zalZamien(item, QStringLiteral("short"), shortName.toHtmlEscaped());
            zalZamien(item, QStringLiteral("size"), sizeText.toHtmlEscaped());
            items << item;
        } catch (const std::exception&) {
            // one unreadable file leaves only its own item out
        }
    }
    const QString head = zalSzablon(QStringLiteral("head"));
    QStringList parts;
    // The head template goes inside <head> once.
    for (const QString& p : {QStringLiteral("<html>"), QStringLiteral("<head>"), BlokadaSkryptow(), head, QStringLiteral("</head>"),
                             QStringLiteral("<style>"), zalSzablon(QStringLiteral("css")), QStringLiteral("</style>"), QStringLiteral("<body>"),
                             zalSzablon(QStringLiteral("body.top")), items.join(zalCrLf), zalSzablon(QStringLiteral("body.bottom")),
                             QStringLiteral("</body>"), QStringLiteral("</html>")})
        if (!p.isEmpty())
            parts << p;
    QString page = parts.join(QLatin1Char(' '));

    // The cast is there only to call GetIndeks; without an object the index stays null and the
    // fields taken from it become empty.
    TIndeks* index = Obj ? const_cast<TWoxBaseObject*>(Obj)->GetIndeks() : nullptr;
    // The services are optional hooks, so each is tested before it is called and gives an empty
    // text when unset.
    const QString program = StoreServices().NazwaProgramu ? StoreServices().NazwaProgramu() : QString();
    const QString wersja = StoreServices().WersjaProgramu ? StoreServices().WersjaProgramu() : QString();
    QString daneHtml;
    const TWoxBaseObject* firma = WspolneUslugi().WlasnaFirma ? WspolneUslugi().WlasnaFirma() : nullptr;
    // The cast also yields null when there is no own company, and then the company block stays
    // empty.
    if (const auto* dane = dynamic_cast<const TDane*>(firma)) {
        QStringList lines;
        // Each address line is escaped before the <BR> tags are put between them; escaping the
        // joined text would turn the tags into visible characters.
        for (const QString& l : AdresWLiniach(*dane, 0).split(zalCrLf, Qt::SkipEmptyParts))
            lines << l.toHtmlEscaped();
        daneHtml = JoinValues(QStringLiteral(" "), {dane->Nazwa().toHtmlEscaped(), QStringLiteral("<BR>"), lines.join(QStringLiteral("<BR>")),
                                                    QStringLiteral("<BR>"), IdentyfikatoryDanych(*dane, true, false).toHtmlEscaped()});
    }
    // These values are plain text and are escaped in the loop below. The company block already
    // holds markup, so it is put in separately after the loop.
    const QList<QPair<QString, QString>> vars{
        {QStringLiteral("ile"), PluralText(s.Ile, QStringLiteral("załącznik"), QStringLiteral("załączniki"), QStringLiteral("załączników"),
                                           QStringLiteral("brak załączników"))},
        {QStringLiteral("suma"), s.Ile ? SizeText(1, QLatin1Char(' '), s.Suma) : QString()},
        {QStringLiteral("obiekt"), index && index->Owner() ? NazwaKlasyPolska(*index->Owner()) : QString()},
        {QStringLiteral("numer"), index ? index->Numer : QString()},
        {QStringLiteral("data"), index && index->Data != 0 ? FormatDatePL(QStringLiteral("d-mm-yyyy"), index->Data) : QString()},
        {QStringLiteral("tytul"), index ? index->Tytul : QString()},
        {QStringLiteral("program"), program},
        {QStringLiteral("wersja"), wersja},
        {QStringLiteral("app.NazwaProgramu"), program},
        {QStringLiteral("app.WersjaProgramu"), wersja},
    };
    for (const auto& [name, value] : vars)
        zalZamien(page, name, value.toHtmlEscaped());
    zalZamien(page, QStringLiteral("app.Użytkownik.Dane"), daneHtml);
    s.Html = page;
    return s;
}

// ---- The window ----

TeZalaczniki::TeZalaczniki(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eZalaczniki"));
    setWindowTitle(QStringLiteral("Załączniki"));
    SetBorderWidth(8);
    resize(1000, 700);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    lay->addWidget(edge, 1);
    auto* bar = new QHBoxLayout;
    bOdswiez = new QPushButton(QStringLiteral("Odśwież"), this);
    bWydruk = new QPushButton(QStringLiteral("Wydruk"), this);
    bDodaj = new QPushButton(QStringLiteral("Dodaj załącznik"), this);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bar->addWidget(bOdswiez);
    bar->addWidget(bWydruk);
    bar->addWidget(bDodaj);
    bar->addStretch(1);
    bar->addWidget(bGotowe);
    lay->addLayout(bar);
    connect(bOdswiez, &QPushButton::clicked, this, [this] { RunHandler([this] { Zbuduj(); }); });
    connect(bWydruk, &QPushButton::clicked, this, [this] {
        // Printing is the browser's work, so the button does nothing until the engine is active.
        if (edge->Active())
            edge->Drukuj();
    });
    connect(bDodaj, &QPushButton::clicked, this, [this] { RunHandler([this] { DodajZalacznik(); }); });
    connect(bGotowe, &QPushButton::clicked, this, &QDialog::accept);
    // The first page is built when the browser reports that it is active, not here in the
    // constructor.
    edge->OnActive = [this](TwoxEdge*) { edgeGotowy(); };
    // A link taken by Link sets cancel, so the browser does not try to open addresses such as
    // "delete:".
    edge->OnNavigationStarting = [this](TwoxEdge*, const QUrl& url, bool& cancel) {
        RunHandler([&] { cancel = Link(url); });
    };
}

TeZalaczniki::~TeZalaczniki()
{
    // kopie_ holds only the temporary copies as values, so the user's own files are not touched.
    for (const QString& copy : kopie_)
        QFile::remove(copy);
    // the page holds the record's small files inlined: it does not outlive the window
    QFile::remove(PlikStrony());
}

QString TeZalaczniki::PlikStrony() const { return FolderHTMLTozsamosci() + QStringLiteral("zalaczniki.html"); }

void TeZalaczniki::edgeGotowy()
{
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.DefaultScriptDialogs = true;
    edge->Settings.DefaultContextMenus = false;
    edge->Settings.DevTools = false;
    edge->Settings.BuiltInErrorPage = false;
    edge->Settings.StatusBar = false;
    // The settings take effect before Zbuduj navigates, so the first page already loads under
    // them.
    edge->ApplyEngineSettings();
    Zbuduj();
}

void TeZalaczniki::Zbuduj()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // kopie_ is passed by reference and gains the new copies, which the next build uses and the
    // destructor deletes.
    const TStronaZalacznikow s = StronaZalacznikow(obj_, ZalacznikiObiektu(obj_), kopie_, FolderHTMLTozsamosci() + QStringLiteral("cache/"));
    QFile f(PlikStrony());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // readable by the user only while the window shows it
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(EncodeAsDeclared(s.Html, TTextEncoding::Utf8));
    }
    // Closing flushes the text to the disk before the browser is told to read the file.
    f.close();
    QApplication::restoreOverrideCursor();
    // Before the engine is active the page is only written; edgeGotowy builds it again and then
    // navigates.
    if (edge->Active())
        edge->SetFileToNavigate(PlikStrony());
}

bool TeZalaczniki::Link(const QUrl& Url)
{
    const TLinkZalacznika l = RozpoznajLinkZalacznika(Url);
    switch (l.Akcja) {
    case TAkcjaZalacznika::Inna: return false;
    case TAkcjaZalacznika::Dodaj: DodajZalacznik(); return true;
    case TAkcjaZalacznika::Usun:
        // The list is read from the record at the time of the click, so a stale page cannot name a
        // path that has since been removed.
        if (ZalacznikNaLiscie(ZalacznikiObiektu(obj_), l.Sciezka))
            UsunLacze(l.Sciezka, true);
        // True even for a refused path: the address means nothing to the browser and must not be
        // followed.
        return true;
    case TAkcjaZalacznika::Pokaz:
        // only the object's own files are opened: a path made up in the page is ignored
        if (ZalacznikNaLiscie(ZalacznikiObiektu(obj_), l.Sciezka) && QFileInfo(l.Sciezka).isFile()) {
            if (OtworzPlik)
                OtworzPlik(l.Sciezka);
            else
                ShellOpen(l.Sciezka);
        }
        return true;
    }
    return true;
}

void TeZalaczniki::UsunLacze(const QString& Sciezka, bool Zapytaj)
{
    if (Zapytaj && !Komunikat({QStringLiteral("Czy usunąć łącze do pliku?"), zalCrLf, Sciezka, zalCrLf, QStringLiteral("Sam plik nie zostanie usunięty.")}, 4))
        return;
    // The copy goes together with its link; otherwise it would lie in the cache folder until the
    // window closes.
    if (kopie_.contains(Sciezka)) {
        QFile::remove(kopie_.value(Sciezka));
        kopie_.remove(Sciezka);
    }
    QStringList list = ZalacznikiObiektu(obj_);
    list.removeAll(Sciezka);
    UstawZalaczniki(obj_, list);
    Zbuduj();
}

void TeZalaczniki::DodajPlik(const QString& Plik)
{
    zalOstatniPlik() = Plik;
    QStringList list = ZalacznikiObiektu(obj_);
    // The path is added at the end without a check for duplicates; UsunLacze later removes all
    // equal lines together.
    list << Plik;
    UstawZalaczniki(obj_, list);
    Zbuduj();
}

void TeZalaczniki::DodajZalacznik()
{
    // The file mask is appended directly, so the start must end with a separator: after
    // "C:/foto/a.png" the dialog gets "C:/foto/" plus the mask.
    const QString start = zalOstatniPlik().isEmpty() ? PicturesFolder() : QFileInfo(zalOstatniPlik()).absolutePath() + QLatin1Char('/');
    QString chosen;
    OpenFileDialog(QStringLiteral("Dodaj plik graficzny"), start + QStringLiteral("*.jpg;*.jpeg;*.png;*.gif"),
                   QStringLiteral("Pliki obrazków JPG, BMP, GIF, PNG|*.jpg;*.jpeg;*.gif;*.png;*.bmp|Pliki obrazów JPEG|*.jpg;*.jpeg|"
                                  "Pliki map bitowych BMP|*.bmp|Pliki PNG|*.png|Pliki GIF|*.gif"),
                   chosen);
    // An empty name means that the dialog was cancelled, and the list stays as it was.
    if (chosen.isEmpty())
        return;
    DodajPlik(chosen);
}

bool TeZalaczniki::Pokaz(TWoxBaseObject* Obj)
{
    // No window opens for a null object or a record without the property.
    if (IleZalacznikow(Obj) < 0)
        return false;
    TeZalaczniki w(nullptr);
    w.UstawObiekt(Obj);
    w.edge->Activate();
    w.edge->SetActive(true);
    // The dialog is modal, and its destructor deletes the page and copies on return. Links are
    // written to the record as soon as they change, so false does not mean that they were undone.
    return w.exec() == QDialog::Accepted;
}
