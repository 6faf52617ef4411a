/*
 * Builds the month pages by filling bracketed placeholders in template text from the published
 * properties of the month and its entries, then writes the result to disk. Both page functions
 * follow one path: refresh the templates, read and fill the parts, join them in document order and
 * pass the whole through WarunkoweLinieStrony. That pass comes last because it also removes the
 * blank lines that absent parts and empty templates leave. The functions share no state in memory;
 * the template folder is what ties them together, so a template must be copied before it is read.
 */
#include "tax/woxStronyKsiag.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxProperties.h"
#include "core/woxStrings.h"
#include "core/woxZnaki.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Suffixes added to a view's name, so "ryczalt" and ".css.apka" give "ryczalt.css.apka". Only the
// copying loop walks this list; the page functions spell the suffixes out themselves, so a new
// part has to be entered here as well or it is not copied.
const QStringList stronyCzesci{QStringLiteral(".head.apka"),       QStringLiteral(".css.apka"),
                               QStringLiteral(".body.top.apka"),   QStringLiteral(".table.top.apka"),
                               QStringLiteral(".table.row.apka"),  QStringLiteral(".table.bottom.apka"),
                               QStringLiteral(".body.extra.apka"), QStringLiteral(".body.bottom.apka")};

// The page is written as UTF-8 and says so itself, whatever its templates declare; scripts of a
// template or of a value never run in a book's page.
const QString stronyBezSkryptow =
    QStringLiteral("<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'\">");

// A template that cannot be opened gives the same empty string as an empty one, so the page is
// still made, without that part.
QString stronySzablon(const QString& widok, const QString& czesc)
{
    QFile f(ApkaFolder() + widok + czesc);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // the stock templates are UTF-8, a user's edited copy may be Windows-1250; line ends are
    // taken as they come and the page joins with \n
    return DecodeTextFile(f.readAll()).remove(QLatin1Char('\r')).trimmed();
}

// Name=value lines of the object's published properties (filter "K_*" or all), empty values
// as one blank and flags as "True"/"False", as the templates' conditions read them. Texts are
// taken as they are (a counterparty "<b>X</b>" prints as those characters once escaped).
void stronyWlasciwosci(const TwoxSimpleObject& obiekt, const QString& filtr, TCustomWoxStrings& lista)
{
    lista.Clear();
    // "K_*" becomes the prefix "K_". An empty filter gives an empty prefix, which every name
    // starts with, so all readable properties pass; a filter without the star must equal the whole
    // name, case included.
    const QString przedrostek = filtr.endsWith(QLatin1Char('*')) ? filtr.chopped(1) : filtr;
    for (const TPropInfo* p : obiekt.ClassType().Properties()) {
        const QString& nazwa = p->Name;
        // Properties without a getter, names beginning with an underscore and nested objects have
        // no text for a page and are passed over even when the filter is empty.
        if (!p->HasGetter() || nazwa.startsWith(QLatin1Char('_')) || p->Kind == TPropKind::Object ||
            !nazwa.startsWith(przedrostek, Qt::CaseInsensitive) || (!filtr.endsWith(QLatin1Char('*')) && !filtr.isEmpty() && nazwa != filtr))
            continue;
        QString tekst;
        try {
            const QVariant v = p->Read(obiekt);
            switch (p->Kind) {
            case TPropKind::Currency: tekst = PropMoneyText(v.value<Currency>(), false); break;
            case TPropKind::Boolean: tekst = v.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
            case TPropKind::DateTime: tekst = PropDateText(v.toDouble()); break;
            // A whole number of zero counts as empty: it prints as a blank and makes an
            // "[If:name]" line on it disappear, while 5 prints as "5" and keeps the line.
            case TPropKind::Integer:
            case TPropKind::Int64: tekst = v.toLongLong() ? QString::number(v.toLongLong()) : QString(); break;
            case TPropKind::Float: tekst = PropNumberText(v.toDouble()); break;
            default: tekst = v.toString(); break;
            }
        } catch (const std::exception&) {
            // a value that cannot be read leaves its placeholder empty, not the page unmade
            tekst.clear();
        }
        // The blank still replaces the placeholder, so the bracketed name does not show on the
        // page, and WarunkoweLinieStrony reads it as no value.
        lista.SetLine(nazwa, tekst.isEmpty() ? QStringLiteral(" ") : tekst);
    }
}

// Every "[name]" of the list replaced, ignoring case, by the escaped value.
void stronyWstaw(QString& tekst, const TCustomWoxStrings& lista)
{
    // Placeholders whose name is not in the list stay in the text, which lets a later call with
    // another list fill them. A marker such as "[If:K_5]" also survives, because the search is for
    // "[K_5]" with the bracket directly before the name.
    for (int i = 0; i < lista.Count(); ++i) {
        const QString nazwa = lista.Names(i);
        if (!nazwa.isEmpty())
            tekst.replace(QLatin1Char('[') + nazwa + QLatin1Char(']'), lista.ValueFromIndex(i).toHtmlEscaped(),
                          Qt::CaseInsensitive);
    }
}

// Returns ready markup, or an empty string when there is no default user or the user has no data.
QString stronyFirma()
{
    TUzytkownik* u = DomyslnyUzytkownik();
    if (!u || !u->Dane())
        return QString();
    const TDane& firma = *u->Dane();
    QStringList adres;
    // The address is cut into lines before escaping so that the line-break tags joined in
    // afterwards remain markup. A run of CR and LF characters counts as one break, so no empty
    // address lines arise.
    for (const QString& linia : AdresWLiniach(firma, 0).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        adres << linia.toHtmlEscaped();
    return JoinValues(QStringLiteral(" "), {firma.Nazwa().toHtmlEscaped(), QStringLiteral("<BR>"),
                                            adres.join(QStringLiteral("<BR>")), QStringLiteral("<BR>"),
                                            IdentyfikatoryDanych(firma, true, false).toHtmlEscaped()});
}

// The program's own names and the company: placed as they are (the company text is built of
// escaped pieces).
void stronyStopka(QString& tekst)
{
    // Without an application object both names are empty, and their placeholders vanish from the
    // text.
    TWoxApplication* app = WoxApplication();
    const QString nazwa = app ? app->NazwaProgramu().toHtmlEscaped() : QString();
    const QString wersja = app ? app->WersjaProgramu().toHtmlEscaped() : QString();
    tekst.replace(QStringLiteral("[program]"), nazwa, Qt::CaseInsensitive);
    tekst.replace(QStringLiteral("[app.NazwaProgramu]"), nazwa, Qt::CaseInsensitive);
    tekst.replace(QStringLiteral("[wersja]"), wersja, Qt::CaseInsensitive);
    tekst.replace(QStringLiteral("[app.WersjaProgramu]"), wersja, Qt::CaseInsensitive);
    tekst.replace(QStringLiteral("[app.Użytkownik.Dane]"), stronyFirma(), Qt::CaseInsensitive);
}

QString stronyWiersze(const QString& widok, TwoxInnerList* wpisy)
{
    // The template is read once and copied for each entry. A null list gives an empty text and
    // null entries are skipped.
    const QString szablon = stronySzablon(widok, QStringLiteral(".table.row.apka"));
    QStringList wiersze;
    for (int i = 0; wpisy && i < wpisy->Count(); ++i) {
        T_WoxBaseObject* w = wpisy->GetItem(i);
        if (!w)
            continue;
        TWoxStrings pola;
        // Only the entry's own "K_" properties are filled in here. Conditions inside a row are
        // left for the final pass, which judges them by the month's values, not the row's.
        stronyWlasciwosci(*w, QStringLiteral("K_*"), pola);
        QString wiersz = szablon;
        stronyWstaw(wiersz, pola);
        wiersze << wiersz;
    }
    return wiersze.join(QLatin1Char('\n'));
}

bool stronyZapisz(const QString& plik, const QString& tekst)
{
    QDir().mkpath(QFileInfo(plik).path());
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Zero bytes written is still success, so an empty style sheet template does not count as a
    // failure.
    return f.write(tekst.toUtf8()) >= 0;
}

} // namespace

void KopiujSzablonyStrony(const QString& widok)
{
    QDir().mkpath(ApkaFolder());
    const QString folder = ProgramFolderCached() + QStringLiteral("apka/") + widok + QLatin1Char('/');
    for (const QString& czesc : stronyCzesci) {
        const QString nazwa = widok + czesc;
        // The program folder's file wins over the one in the Qt resources, so a template can be
        // changed there without a rebuild.
        QString zrodlo = folder + nazwa;
        if (!QFileInfo::exists(zrodlo))
            zrodlo = QStringLiteral(":/apka/") + widok + QLatin1Char('/') + nazwa;
        // a template missing from both keeps the copy already there
        if (!QFileInfo::exists(zrodlo))
            continue;
        const QString cel = ApkaFolder() + nazwa;
        // QFile::copy refuses to overwrite, so the earlier copy has to go first. Edits made
        // directly in the page-template folder are therefore lost at the next assembly.
        QFile::remove(cel);
        if (QFile::copy(zrodlo, cel))
            QFile::setPermissions(cel, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

QString WarunkoweLinieStrony(const QString& strona, const TCustomWoxStrings& wartosci)
{
    QStringList zostaja;
    for (QString linia : strona.split(QLatin1Char('\n'))) {
        if (linia.startsWith(QLatin1String("[If:"), Qt::CaseInsensitive)) {
            // The name starts at index 4, after "[If:". For "[If:K_5]text" the bracket is at 7, so
            // mid(4, 3) gives "K_5". With "[If:]" or no closing bracket the name stays empty and
            // the line is dropped.
            const int koniec = linia.indexOf(QLatin1Char(']'));
            const QString nazwa = koniec > 4 ? linia.mid(4, koniec - 4) : QString();
            const int at = nazwa.isEmpty() ? -1 : wartosci.IndexOfName(nazwa);
            const QString v = at >= 0 ? wartosci.ValueFromIndex(at) : QString();
            // The comparison is with texts, not numbers: "0" counts as true, "FALSE" and "Nie" as
            // false. A name absent from the list counts as false too.
            const bool prawda = !v.isEmpty() && v != QLatin1String(" ") &&
                                v.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 &&
                                v.compare(QLatin1String("nie"), Qt::CaseInsensitive) != 0;
            if (prawda)
                linia.remove(QStringLiteral("[If:") + nazwa + QLatin1Char(']'), Qt::CaseInsensitive);
            else
                linia.clear();
        }
        // Applies to unconditional lines as well, so blank lines in the templates never reach the
        // page.
        if (!linia.trimmed().isEmpty())
            zostaja << linia;
    }
    return zostaja.join(QLatin1Char('\n'));
}

QString StronaKsiegi(TMiesiacKsiazka& miesiac, bool zRozliczeniem, const QString& cssPlik)
{
    const QString w = QStringLiteral("ksiazka");
    KopiujSzablonyStrony(w);
    TWoxStrings podatnik;
    podatnik.SetLine(QStringLiteral("NazwaPodatnika"), miesiac.NazwaPodatnika());
    podatnik.SetLine(QStringLiteral("AdresPodatnika"), miesiac.AdresPodatnika());
    podatnik.SetLine(QStringLiteral("RodzajDzialalnosciPodatnika"), miesiac.RodzajDzialalnosciPodatnika());
    podatnik.SetLine(QStringLiteral("NazwaMiesiaca"), miesiac.NazwaMiesiaca());
    // Each part of the book page is filled from its own list: the top knows just these four
    // taxpayer names, the table's foot the month's "K_" values.
    QString gora = stronySzablon(w, QStringLiteral(".body.top.apka"));
    stronyWstaw(gora, podatnik);

    TWoxStrings kolumny;
    stronyWlasciwosci(miesiac, QStringLiteral("K_*"), kolumny);
    QString stopkaTabeli = stronySzablon(w, QStringLiteral(".table.bottom.apka"));
    stronyWstaw(stopkaTabeli, kolumny);
    // Lets the cells of the table's foot wrap. It runs after the filling and is case-sensitive.
    stopkaTabeli.remove(QStringLiteral("nowrap"));

    QString dol = stronySzablon(w, QStringLiteral(".body.bottom.apka"));
    // The program and company placeholders are replaced in the bottom part alone; the register
    // page replaces them throughout.
    stronyStopka(dol);

    // the conditions read the list gathered last: the month's columns, or all its properties
    // when the settlement block is part of the page
    TWoxStrings warunki;
    QString rozliczenie;
    if (zRozliczeniem) {
        stronyWlasciwosci(miesiac, QString(), warunki);
        rozliczenie = stronySzablon(w, QStringLiteral(".body.extra.apka"));
        stronyWstaw(rozliczenie, warunki);
    } else {
        stronyWlasciwosci(miesiac, QStringLiteral("K_*"), warunki);
    }

    // The list order is the document order. Without the settlement its element is an empty string,
    // which leaves a blank line for the final pass to remove.
    const QStringList linie{QStringLiteral("<html>"), QStringLiteral("<head>"), stronyBezSkryptow,
                            stronySzablon(w, QStringLiteral(".head.apka")),
                            QStringLiteral("<link type=\"text/css\" rel=\"stylesheet\" href=\"") + cssPlik.toHtmlEscaped() +
                                QStringLiteral("\">"),
                            QStringLiteral("</head>"), QStringLiteral("<body>"), gora,
                            stronySzablon(w, QStringLiteral(".table.top.apka")), stronyWiersze(w, miesiac.Wpisy()),
                            stopkaTabeli, rozliczenie, dol, QStringLiteral("</body>"), QStringLiteral("</html>")};
    return WarunkoweLinieStrony(linie.join(QLatin1Char('\n')), warunki);
}

QString ZapiszStroneKsiegi(TMiesiacKsiazka& miesiac, bool zRozliczeniem)
{
    const QString plik = miesiac.GetHtmlFileName();
    // completeBaseName cuts only the last extension: "a.b.html" gives "a.b.css". The link holds
    // the bare file name, so the page and its style sheet must stay in one folder.
    const QString css = QFileInfo(plik).completeBaseName() + QStringLiteral(".css");
    // Has to run before the style sheet is read below, because assembling the page is what
    // refreshes the templates. If the page cannot be written, the style sheet is not attempted.
    const QString strona = StronaKsiegi(miesiac, zRozliczeniem, css);
    if (!stronyZapisz(plik, strona) ||
        !stronyZapisz(QFileInfo(plik).path() + QLatin1Char('/') + css, stronySzablon(QStringLiteral("ksiazka"), QStringLiteral(".css.apka"))))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać pliku"), plik});
    return plik;
}

QString StronaRejestruRyczaltu(TMiesiacRyczalt& miesiac, bool zRozliczeniem)
{
    const QString w = QStringLiteral("ryczalt");
    KopiujSzablonyStrony(w);
    // The rows are filled while this list is built, before the month's values are pasted over the
    // whole page; a "K_" placeholder known to both thus takes the entry's value.
    const QStringList czesci{QStringLiteral("<html>"), QStringLiteral("<head>"), stronyBezSkryptow,
                             stronySzablon(w, QStringLiteral(".head.apka")), QStringLiteral("</head>"),
                             QStringLiteral("<style>"), stronySzablon(w, QStringLiteral(".css.apka")),
                             QStringLiteral("</style>"), QStringLiteral("<body>"),
                             stronySzablon(w, QStringLiteral(".body.top.apka")),
                             stronySzablon(w, QStringLiteral(".table.top.apka")), stronyWiersze(w, miesiac.Wpisy()),
                             stronySzablon(w, QStringLiteral(".table.bottom.apka")),
                             zRozliczeniem ? stronySzablon(w, QStringLiteral(".body.extra.apka")) : QString(),
                             stronySzablon(w, QStringLiteral(".body.bottom.apka")), QStringLiteral("</body>"),
                             QStringLiteral("</html>")};
    QStringList niepuste;
    for (const QString& c : czesci)
        if (!c.isEmpty())
            niepuste << c;
    QString strona = niepuste.join(QLatin1Char('\n'));
    TWoxStrings zmienne;
    // The month's full property list is gathered with or without the settlement, so conditions
    // here can test any of its listed properties, unlike the book page, which then knows only the
    // "K_" ones.
    stronyWlasciwosci(miesiac, QString(), zmienne);
    // the rows are filled already: only the month's values and the program's names remain
    stronyStopka(strona);
    stronyWstaw(strona, zmienne);
    return WarunkoweLinieStrony(strona, zmienne);
}

QString ZapiszStroneRejestruRyczaltu(TMiesiacRyczalt& miesiac, bool zRozliczeniem)
{
    const QString plik = miesiac.GetHtmlFileName();
    if (!stronyZapisz(plik, StronaRejestruRyczaltu(miesiac, zRozliczeniem)))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać pliku"), plik});
    return plik;
}
