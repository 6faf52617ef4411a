/*
 * Builds the About page from facts about the computer and from the application object. The facts
 * are gathered into a TWatekInfo, which TrescOProgramie passes to WierszeOProgramie and wraps as
 * an HTML table with a footer; the style sheet comes separately from StylOProgramie. The page can
 * be built before the facts exist: an empty record gives placeholders, and building again with a
 * filled one replaces them. Values become HTML while the rows are made, so the later step inserts
 * them unchanged. Two further functions compose web addresses.
 */
#include "shell/woxOProgramie.h"

#include "core/woxHTML.h"
#include "core/woxSystem.h"
#include "core/woxWMI.h"
#include "platform/SystemFacts.h"
#include "shell/woxAplikacja.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// The mail library's version (its header clashes with the build number of the application
// object, so only this function is named here).
QString WersjaChilkat();

namespace {

// Gives one firmware attribute without the line break at its end. A file that is absent or
// unreadable gives an empty text, which TekstKomputera takes as no information.
QString plikDmi(const char* nazwa)
{
    QFile f(platform::SystemFacts::factsPath(QStringLiteral("/sys/class/dmi/id/") + QLatin1String(nazwa)));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// The result is HTML: a blank text becomes the ellipsis and other text is escaped here, so a
// caller must not escape it again, or an ampersand would show as its entity.
QString lubWielokropek(const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("…") : HtmlEscape(t); }

} // namespace

QString TekstKomputera()
{
    // Missing parts are left out before joining, so no stray blanks or empty parentheses appear:
    // vendor "Abc" with a firmware date but no model gives "Abc (date)". With nothing readable the
    // text is empty.
    QStringList czesci;
    for (const char* n : {"sys_vendor", "product_name"}) {
        const QString t = plikDmi(n);
        if (!t.isEmpty())
            czesci << t;
    }
    const QString bios = plikDmi("bios_date");
    if (!bios.isEmpty())
        czesci << QLatin1Char('(') + bios + QLatin1Char(')');
    return czesci.join(QLatin1Char(' '));
}

QString TekstSystemu()
{
    QString nazwa = platform::SystemFacts::osRelease(QStringLiteral("PRETTY_NAME"));
    if (nazwa.isEmpty())
        nazwa = WindowsName();
    // the root file system's birth (or the machine id's) stands for the installation date
    QDateTime instalacja = QFileInfo(QStringLiteral("/")).birthTime();
    // birthTime is invalid where the file system does not report creation times. If the second
    // file is missing too, the name stays without parentheses.
    if (!instalacja.isValid())
        instalacja = QFileInfo(QStringLiteral("/etc/machine-id")).lastModified();
    if (instalacja.isValid())
        nazwa += QStringLiteral(" (") + instalacja.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(')');
    return nazwa.trimmed();
}

TWatekInfo ZbierzInformacjeSystemowe()
{
    TWatekInfo i;
    i.Komputer = TekstKomputera();
    i.Procesor = ProcessorName();
    i.System = TekstSystemu();
    // Marks the gathering as finished, not as successful: a single text can still be empty.
    i.Gotowe = true;
    return i;
}

// Names are plain literals and values are ready HTML, so a new row has to escape its own value.
QList<QPair<QString, QString>> WierszeOProgramie(const TWatekInfo& Info, const QString& WersjaWebView)
{
    TWoxApplication* app = WoxApplication();
    QString system = lubWielokropek(Info.System);
    QString tryb;
    // An empty system text skips the version check, which keeps the suffix from following the
    // placeholder.
    if (!Info.System.isEmpty() && WindowsVersionMismatch(&tryb))
        system += QStringLiteral(" tryb zgdności (") + HtmlEscape(WindowsVersionText(true)) + QLatin1Char(')');
    return {
        {QStringLiteral("program:"), QStringLiteral("<b>") + HtmlEscape(app->NazwaProgramu()) + QStringLiteral("</b>")},
        {QStringLiteral("wersja:"), HtmlEscape(app->WersjaProgramu()) + QStringLiteral(" z dnia ") + HtmlEscape(app->DataProgramu())},
        {QStringLiteral("rozszerzenie:"), HtmlEscape(WersjaChilkat())},
        {QStringLiteral("komputer:"), lubWielokropek(Info.Komputer)},
        {QStringLiteral("procesor:"), lubWielokropek(Info.Procesor)},
        {QStringLiteral("system:"), system},
        {QStringLiteral("WebView:"), HtmlEscape(WersjaWebView)},
        // the copies running from this program folder, this one included, counted at each build
        {QStringLiteral("uruchomień:"), QString::number(app->IleUruchomien())},
    };
}

QString StylOProgramie(int WysokoscKlienta)
{
    // The minimum height is the client height less 48, so a client height of 600 gives 552px; a
    // longer table can still stretch the grid.
    return QStringList{
        QStringLiteral(":root { --padding : 16px; --gap : 4px; --footer : 80px; } "),
        QStringLiteral("* { font-family : \"Segoe UI\", caption, sans-serif; } "),
        QStringLiteral(".grid { display: grid; grid-template-columns: 100%; grid-template-rows: calc( 100% - var(--footer) ) "
                       "var(--footer); width: 100%; margin: 0px auto; min-height : ")
            + QString::number(WysokoscKlienta - 48) + QStringLiteral("px; }"),
        QStringLiteral(".main { grid-column: 1; grid-row: 1;  padding : var(--padding); } "),
        QStringLiteral(".footer { grid-column: 1; grid-row: 2;  text-align : center; border-top : 1px dotted gray; padding : "
                       "var(--padding); font-size : 75%; vertical-align: bottom; } "),
        QStringLiteral("A { color : black; } "),
        QStringLiteral("TABLE { width: 100%; } "),
        QStringLiteral("TR { padding : var(--gap); } "),
        QStringLiteral("TD { border-collapse: collapse; border-bottom: 1px solid silver; padding : var(--gap); } "),
        QStringLiteral("TD:first-child { width: 96px; } "),
        QStringLiteral(".pLogo { max-height: 64px; float: left; margin-right: var(--gap); } "),
    }.join(QLatin1Char(' '));
}

QString TrescOProgramie(const TWatekInfo& Info, const QString& WersjaWebView)
{
    QStringList linie{QStringLiteral("<div class=grid>"), QStringLiteral("<div class=main>"), QStringLiteral("<table>")};
    // Escaping wartosc here would show the bold tags of the program's name as text.
    for (const auto& [nazwa, wartosc] : WierszeOProgramie(Info, WersjaWebView))
        linie << QStringLiteral("<tr><td>") + nazwa + QStringLiteral("</td><td>") + wartosc + QStringLiteral("</td></tr>");
    TWoxApplication* app = WoxApplication();
    linie << QStringLiteral("</table>") << QStringLiteral("</div>") << QStringLiteral("<div class=footer>")
          << HtmlEscape(app->ProducentProgramu()) + QStringLiteral("<br>") + HtmlEscape(app->UrlProgramu())
          << QStringLiteral("</div>") << QStringLiteral("</div>");
    return linie.join(QLatin1Char('\n'));
}

QString AdresInformacji(const QString& IdWWWModulu)
{
    // For program "xyz", module "abc" gives the path "/modul/abc/xyz" and an empty module gives
    // "/moduly/xyz".
    const QString program = WoxApplication()->IDprogramu();
    return AdresPomocy(IdWWWModulu.isEmpty() ? QString(QStringLiteral("/moduly/") + program)
                                             : QString(QStringLiteral("/modul/") + IdWWWModulu + QLatin1Char('/') + program));
}

// The path is appended without a separator, so Sciezka must begin with its own slash.
QString AdresPomocy(const QString& Sciezka)
{
    // the maker's site, as the program's own address names it
    return QStringLiteral("https://ruviro.pl") + Sciezka;
}
