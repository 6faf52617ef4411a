/*
 * Turns print markup into the inline tags the renderer reads, and parses the attributes of
 * line-level tags. PrzygotujTekstWydruku rewrites a text in place through numbered steps whose
 * order matters, because each one works on what the steps before it produced. Its font step asks
 * CzcionkaWydruku for the settings of a font kind and writes them out through ZnacznikCzcionki;
 * its last step scales indents to device pixels. AtrybutyTabeli builds on AtrybutZnacznika and
 * AtrybutTak, while TekstBezZnacznikow stands apart and reduces markup to plain text. The code
 * keeps no state of its own between calls.
 */
#include "printing/woxZnaczniki.h"

#include "core/Ustawienia.h"
#include "core/woxHTML.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// Lines are split and joined on this pair alone, so text with bare line feeds counts as one line
// in the steps below.
const QString znCrLf = QStringLiteral("\r\n");

// Setting numbers for one font kind, passed to the Opcja functions. A zero means the kind has no
// such setting; domyslnyRozmiar is a size, not a setting number.
struct ZnOpcjeCzcionki {
    int nazwa, rozmiar, pogrubienie, kursywa, kolor, domyslnyRozmiar;
};

ZnOpcjeCzcionki znOpcje(RodzajCzcionki r)
{
    switch (r) {
    case RodzajCzcionki::Naglowek: return {70, 81, 89, 0, 83, 14};
    case RodzajCzcionki::Tekst: return {69, 80, 0, 0, 0, 10};
    case RodzajCzcionki::Opis: return {66, 77, 0, 86, 0, 8};
    case RodzajCzcionki::Okienko: return {65, 76, 0, 0, 0, 11};
    case RodzajCzcionki::FakturaNaglowek: return {64, 75, 88, 0, 82, 14};
    case RodzajCzcionki::FakturaTekst: return {63, 74, 0, 0, 0, 10};
    case RodzajCzcionki::FakturaOpis: return {62, 73, 0, 85, 0, 8};
    case RodzajCzcionki::TabelaTekst: return {67, 78, 0, 0, 0, 9};
    case RodzajCzcionki::TabelaNaglowek: return {68, 79, 0, 87, 0, 9};
    }
    // Reached only by a value outside the enum, which then gets the same row as Tekst.
    return {69, 80, 0, 0, 0, 10};
}

int znIndexOfCI(const QString& text, const QString& what, int from = 0)
{
    return text.indexOf(what, from, Qt::CaseInsensitive);
}

// "<IND x="50%">" and "<PROC ...>" as device pixels; 0 leaves the tag as written.
void znWciecia(QString& text, const TKontekstZnacznikow& k)
{
    int pos = 0;
    while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0) {
        const QString look = text.mid(pos, 25);
        if (!look.startsWith(QLatin1String("<IND "), Qt::CaseInsensitive) &&
            !look.startsWith(QLatin1String("<PROC"), Qt::CaseInsensitive)) {
            // Step over this bracket only, since the next one may open an indent tag.
            ++pos;
            continue;
        }
        // An indent tag that is never closed ends the whole pass, and the rest of the text stays
        // as it is.
        const int end = text.indexOf(QLatin1Char('>'), pos);
        if (end < 0)
            break;
        const QString tag = text.mid(pos, end - pos + 1);
        const int q1 = tag.indexOf(QLatin1Char('"'));
        const int q2 = q1 >= 0 ? tag.indexOf(QLatin1Char('"'), q1 + 1) : -1;
        const QString value = (q1 >= 0 && q2 > q1) ? tag.mid(q1 + 1, q2 - q1 - 1) : QString();
        int n = 0;
        const int percent = value.indexOf(QLatin1Char('%'));
        if (percent >= 0) {
            // A share of the printable width, rounded to the nearest pixel: 50% of 2001 gives
            // 1000.5 and so 1001. With the default width of 0 the indent becomes 0.
            const int p = value.left(percent).trimmed().toInt();
            if (p != 0)
                n = int(std::floor(double(k.SzerokoscZadruku) * p / 100.0 + 0.5));
            if (p == 0) {
                pos = end + 1;
                continue;
            }
        } else {
            const int v = value.trimmed().toInt();
            if (v == 0) {
                pos = end + 1;
                continue;
            }
            // A plain number is in screen pixels and is scaled to the device: 10 at 600 dpi on a
            // 96 dpi screen is 62.5, written as 63. The fallback to 96 prevents a division by
            // zero.
            const int screen = k.PikseleEkranu > 0 ? k.PikseleEkranu : 96;
            n = int(std::floor(double(v) * k.RozdzielczoscX / screen + 0.5));
        }
        const QString replacement = QStringLiteral("<ind x=\"%1\">").arg(n);
        text.replace(pos, tag.size(), replacement);
        // Skip the new tag. It matches the IND test itself and would otherwise be scaled again
        // without end.
        pos += replacement.size();
    }
}

} // namespace

TCzcionkaWydruku CzcionkaWydruku(RodzajCzcionki Rodzaj)
{
    const ZnOpcjeCzcionki o = znOpcje(Rodzaj);
    TCzcionkaWydruku f;
    const QString name = OpcjaTekst(o.nazwa).trimmed();
    // An empty name keeps the default face of TCzcionkaWydruku, and a size of zero or less falls
    // back to the size listed for the kind.
    if (!name.isEmpty())
        f.Nazwa = name;
    const int size = OpcjaLiczba(o.rozmiar);
    f.Rozmiar = size > 0 ? size : o.domyslnyRozmiar;
    f.Pogrubiona = o.pogrubienie && OpcjaFlaga(o.pogrubienie);
    f.Kursywa = o.kursywa && OpcjaFlaga(o.kursywa);
    f.Kolor = o.kolor ? OpcjaLiczba(o.kolor) : 0;
    return f;
}

QString ZnacznikCzcionki(const TCzcionkaWydruku& Font)
{
    // Styles that are off are written as closing tags, so an italic, bold or underline opened by
    // an earlier font does not run on. The colour is not part of the tag.
    return QStringLiteral("<font face=\"%1\" size=\"%2\">").arg(Font.Nazwa).arg(Font.Rozmiar) +
           (Font.Kursywa ? QStringLiteral("<i>") : QStringLiteral("</i>")) +
           (Font.Pogrubiona ? QStringLiteral("<b>") : QStringLiteral("</b>")) +
           (Font.Podkreslona ? QStringLiteral("<u>") : QStringLiteral("</u>"));
}

void ZamienWszystko(QString& Text, const QString& Old, const QString& New)
{
    // Qt would match an empty search text at every position and insert New between all characters.
    if (Old.isEmpty())
        return;
    if (New.contains(Old, Qt::CaseInsensitive)) {
        const int i = znIndexOfCI(Text, Old);
        if (i >= 0)
            Text.replace(i, Old.size(), New);
        return;
    }
    Text.replace(Old, New, Qt::CaseInsensitive);
}

// Edits Text in place. JoinLines yields one line with break tags instead of line ends; PipeToBreak
// makes each "|" of the source a break; KeepBreaks hides existing breaks behind a pilcrow, so that
// they are neither treated as line ends nor matched by the indent rules.
void PrzygotujTekstWydruku(QString& Text, bool JoinLines, bool PipeToBreak, bool StripPictures, bool KeepBreaks,
                           const TKontekstZnacznikow& Kontekst)
{
    const QString pilcrow = QStringLiteral("\u00B6");
    // 1. Breaks: protected while the lines are worked on, or turned into real lines.
    ZamienWszystko(Text, QStringLiteral("<br>"), KeepBreaks ? pilcrow : znCrLf);
    // 2.
    if (JoinLines)
        ZamienWszystko(Text, QStringLiteral("<hr>") + znCrLf, QStringLiteral("<hr>"));
    // 3.
    if (PipeToBreak)
        ZamienWszystko(Text, QStringLiteral("|"), QStringLiteral("<br>"));
    // 4. Comments.
    {
        // A line whose first visible characters are "//" is emptied. When lines are joined it is
        // removed along with the other empty lines; otherwise an empty line remains in its place.
        // Unless KeepBreaks is set, a former break tag also starts a line here.
        QStringList lines = Text.split(znCrLf);
        for (QString& l : lines)
            if (l.trimmed().startsWith(QLatin1String("//")))
                l.clear();
        if (JoinLines)
            lines.removeAll(QString());
        Text = lines.join(znCrLf);
    }
    // 5. Indents.
    const QString three = QStringLiteral("   ");
    // An underscore or dot right after a break or rule stands for three blanks. With PipeToBreak,
    // "a|_b" has already become a break followed by "_b", so b ends up indented. Run before step
    // 3, this would miss those breaks.
    ZamienWszystko(Text, QStringLiteral("<br>_"), QStringLiteral("<br>") + three);
    ZamienWszystko(Text, QStringLiteral("<hr>_"), QStringLiteral("<hr>") + three);
    // A line starting with a dot is also tied to the line before it, its line end becoming a break
    // tag.
    ZamienWszystko(Text, znCrLf + QLatin1Char('.'), QStringLiteral("<br>") + three);
    ZamienWszystko(Text, QStringLiteral("<br>."), QStringLiteral("<br>") + three);
    ZamienWszystko(Text, QStringLiteral("<hr>."), QStringLiteral("<hr>") + three);
    // 6. Shorthands, in this order.
    ZamienWszystko(Text, QStringLiteral("<center>"), QStringLiteral("<p align=\"alCenter\">"));
    ZamienWszystko(Text, QStringLiteral("<right>"), QStringLiteral("<p align=\"alRight\">"));
    ZamienWszystko(Text, QStringLiteral("<7pt>"), QStringLiteral("<font size=\"7pt\">"));
    ZamienWszystko(Text, QStringLiteral("<left>"), QStringLiteral("<p align=\"alLeft\">"));
    // Rename first, so that the next replacement handles both spellings.
    ZamienWszystko(Text, QStringLiteral("<lefthalf>"), QStringLiteral("<half>"));
    ZamienWszystko(Text, QStringLiteral("<half>"), znCrLf + QStringLiteral("<half>") + znCrLf);
    // This pipe must appear after step 3, or PipeToBreak would turn it into a line break.
    ZamienWszystko(Text, QStringLiteral("<righthalf>"), QStringLiteral("|"));
    for (const char* tag : {"</half>", "<newpage>", "<halfpage>"}) {
        const QString t = QString::fromLatin1(tag);
        ZamienWszystko(Text, t, znCrLf + t + znCrLf);
    }
    // 7. Invoice fonts in a trade-document job.
    if (Kontekst.Faktura) {
        // Swapped before step 8, so that the invoice settings are read instead of the ordinary
        // ones.
        ZamienWszystko(Text, QStringLiteral("<opisfont>"), QStringLiteral("<fakturaopisfont>"));
        ZamienWszystko(Text, QStringLiteral("<textfont>"), QStringLiteral("<fakturatextfont>"));
        ZamienWszystko(Text, QStringLiteral("<titlefont>"), QStringLiteral("<fakturatitlefont>"));
    }
    // 8. Font tags.
    try {
        const struct {
            const char* tag;
            RodzajCzcionki kind;
        } fonts[] = {
            {"<titlefont>", RodzajCzcionki::Naglowek},        {"<title>", RodzajCzcionki::Naglowek},
            {"<textfont>", RodzajCzcionki::Tekst},            {"<text>", RodzajCzcionki::Tekst},
            {"<opisfont>", RodzajCzcionki::Opis},             {"<opis>", RodzajCzcionki::Opis},
            {"<okienkofont>", RodzajCzcionki::Okienko},       {"<fakturatitlefont>", RodzajCzcionki::FakturaNaglowek},
            {"<fakturatextfont>", RodzajCzcionki::FakturaTekst}, {"<fakturafont>", RodzajCzcionki::FakturaTekst},
            {"<fakturaopisfont>", RodzajCzcionki::FakturaOpis},
        };
        for (const auto& f : fonts) {
            const QString tag = QString::fromLatin1(f.tag);
            // Settings are read only for tags that occur in the text.
            if (Text.contains(tag, Qt::CaseInsensitive))
                ZamienWszystko(Text, tag, ZnacznikCzcionki(CzcionkaWydruku(f.kind)));
        }
    } catch (const std::exception&) {
        // A font that cannot be read leaves the remaining font tags as written.
    }
    // 9.
    if (StripPictures) {
        int p;
        for (const QString& obrazek : {QStringLiteral("<IMG"), QStringLiteral("<EAN128=")})
            while ((p = znIndexOfCI(Text, obrazek)) >= 0) {
                const int end = Text.indexOf(QLatin1Char('>'), p);
                // The tag is cut out up to its ">", or to the end of the text when that is
                // missing. Every round removes the match it found, so the loop ends.
                Text.remove(p, end < 0 ? Text.size() - p : end - p + 1);
            }
        if (Text.contains(QLatin1Char('|')))
            Text.replace(QStringLiteral(" |"), QStringLiteral("|"));
    }
    // This comes after step 6, so the line ends put around the half and page tags become breaks as
    // well.
    if (JoinLines)
        Text.replace(znCrLf, QStringLiteral("<br>"));
    Text.replace(pilcrow, QStringLiteral("<br>"));
    // 10.
    znWciecia(Text, Kontekst);
}

QString AtrybutZnacznika(const QString& Line, const QString& Name)
{
    const int at = Line.indexOf(Name + QLatin1Char('='), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    int pos = at + Name.size() + 1;
    if (pos < Line.size() && Line.at(pos) == QLatin1Char('"')) {
        // A quoted value may hold blanks and commas; without a closing quote it runs to the end of
        // the line.
        const int end = Line.indexOf(QLatin1Char('"'), pos + 1);
        return (end < 0 ? Line.mid(pos + 1) : Line.mid(pos + 1, end - pos - 1)).trimmed();
    }
    int end = pos;
    while (end < Line.size() && Line.at(end) != QLatin1Char(' ') && Line.at(end) != QLatin1Char(',') &&
           Line.at(end) != QLatin1Char('>'))
        ++end;
    return Line.mid(pos, end - pos).trimmed();
}

bool AtrybutTak(const QString& Line, const QString& Name)
{
    const QString v = AtrybutZnacznika(Line, Name);
    return !v.isEmpty() && v.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

TAtrybutyTabeli AtrybutyTabeli(const QString& Line)
{
    TAtrybutyTabeli a;
    bool ok = false;
    const int autosize = AtrybutZnacznika(Line, QStringLiteral("autosizecol")).toInt(&ok);
    // A missing or non-numeric autosizecol gives -1, and colspacing likewise keeps its default of
    // 5.
    a.KolumnaAuto = ok ? autosize : -1;
    if (AtrybutTak(Line, QStringLiteral("header")))
        a.Flagi |= wtNaglowek;
    if (AtrybutTak(Line, QStringLiteral("footer")))
        a.Flagi |= wtStopka;
    if (AtrybutTak(Line, QStringLiteral("pionowe")))
        a.Flagi |= wtPionowe;
    // A frame sets two bits, so header and frame together give 1 + 32 + 128 = 161.
    if (AtrybutTak(Line, QStringLiteral("frame")))
        a.Flagi |= wtBokiRamki | wtGoraDolRamki;
    if (AtrybutTak(Line, QStringLiteral("poziome")))
        a.Flagi |= wtPoziome;
    const QString align = AtrybutZnacznika(Line, QStringLiteral("align"));
    if (align.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        a.Wyrownanie = 1;
    else if (align.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0)
        a.Wyrownanie = 2;
    const int spacing = AtrybutZnacznika(Line, QStringLiteral("colspacing")).toInt(&ok);
    if (ok)
        a.OdstepKolumn = spacing;
    // Stricter than AtrybutTak: any value but "true" leaves this off.
    a.JednaLinia = AtrybutZnacznika(Line, QStringLiteral("singleline")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return a;
}

QString TekstBezZnacznikow(const QString& Text)
{
    QString t = Text;
    // Breaks become blanks before the tags go, so that words on either side do not run together.
    // Tags are removed while entities are still encoded, so a written &lt; is not taken for the
    // start of one.
    t.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption), QStringLiteral(" "));
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    HtmlToTextInPlace(t);
    return t.simplified();
}
