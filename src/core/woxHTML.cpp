#include "core/woxHTML.h"

#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxZnaki.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// An address inside a double-quoted attribute must not close the attribute.
QString attributeAddress(const QString& address)
{
    QString s = address;
    s.replace(u'"', QStringLiteral("%22"));
    return s;
}

bool allAsciiDigits(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

} // namespace

// ---- HTML snippets ----

QString HtmlBoldIf(const QString& Text, bool Flag)
{
    return Flag ? QStringLiteral("<B>") + Text + QStringLiteral("</B>") : Text;
}

QString BoldJoin(const QVariantList& Values)
{
    return HtmlBoldIf(JoinValues(QStringLiteral(" "), WoxValues(Values.cbegin(), Values.cend())), true);
}

QString HtmlItalic(const QString& Text)
{
    return Text.isEmpty() ? QString() : QStringLiteral("<I>") + Text + QStringLiteral("</I>");
}

QString HtmlElement(const QString& Style, const QVariantList& Values, bool AsDiv, const QString& Class)
{
    const QString tag = AsDiv ? QStringLiteral("div") : QStringLiteral("span");
    QString open = u'<' + tag;
    if (!Style.isEmpty())
        open += QStringLiteral(" style=\"") + Style + u'"';
    if (!Style.isEmpty() && !Class.isEmpty())
        open += u' ';
    if (!Class.isEmpty())
        open += QStringLiteral(" class=\"") + Class + u'"';
    return open + u'>' + JoinValues(QStringLiteral(" "), WoxValues(Values.cbegin(), Values.cend())) + QStringLiteral("</") + tag + u'>';
}

QString HtmlNumberLink(int Number, const QString& Text)
{
    if (Text.isEmpty())
        return {};
    return SafeFormat(QStringLiteral("<A HREF=\"%d\">%s</A>"), {Number, Text});
}

QString HtmlLink(const QString& Scheme, const QString& Target, const QString& Caption)
{
    if (Target.isEmpty())
        return {};
    const QString address = Scheme.isEmpty() ? Target : Scheme + u':' + Target;
    return QStringLiteral("<A HREF=\"") + attributeAddress(address) + QStringLiteral("\">") +
           (Caption.isEmpty() ? Target : Caption) + QStringLiteral("</A>");
}

QString EmailHtmlLink(const QString& Email, bool IconFirst)
{
    if (!IsValidEmail(Email))
        return {};
    const QString image = QStringLiteral("<IMG src=\"res://GRID_MAIL\">");
    const QString open = QStringLiteral("<A HREF=\"") + attributeAddress(QStringLiteral("mailto:") + Email) +
                         QStringLiteral("\">");
    if (IconFirst)
        return image + u' ' + open + Email + QStringLiteral("</A>");
    return open + image + QStringLiteral("</A>");
}

QString ToLabelHtml(const QString& Text)
{
    QString s = Text;
    s.replace(kCrLf, QStringLiteral("<br>"));
    for (QChar& c : s)
        if (c.unicode() < 0x20)
            c = u' ';
    return QStringLiteral("</>") + s + QStringLiteral("</>");
}

QString CloseBoldNegativeRed(const QString& Text)
{
    if (Text.isEmpty())
        return {};
    if (Text.startsWith(u'-'))
        return QStringLiteral("<font color=\"#A61A32\">") + Text + QStringLiteral("</font></b>");
    return Text + QStringLiteral("</b>");
}

QString HtmlEscape(const QString& Text)
{
    QString s;
    s.reserve(Text.size());
    for (QChar c : Text) {
        switch (c.unicode()) {
        case '&': s += QStringLiteral("&amp;"); break;
        case '<': s += QStringLiteral("&lt;"); break;
        case '>': s += QStringLiteral("&gt;"); break;
        case '"': s += QStringLiteral("&quot;"); break;
        case '\'': s += QStringLiteral("&apos;"); break;
        default: s += c;
        }
    }
    return s;
}

// ---- HTML to plain text ----

void RemoveBetween(const QString& StartTag, const QString& EndTag, QString& Text)
{
    if (StartTag.isEmpty() || EndTag.isEmpty())
        return;
    const qsizetype limit = Text.size() + 1024;
    for (qsizetype n = 0; n < limit; ++n) {
        const qsizetype a = Text.indexOf(StartTag, 0, Qt::CaseInsensitive);
        if (a < 0)
            return;
        const qsizetype b = Text.indexOf(EndTag, a + StartTag.size(), Qt::CaseInsensitive);
        if (b < 0)
            return;
        Text.remove(a, b + EndTag.size() - a);
    }
}

void HtmlToTextInPlace(QString& Text)
{
    QString& s = Text;
    if (s.contains(u'<')) {
        ReplaceAllCount(QStringLiteral("<hr>"), kCrLf + u'-' + kCrLf, s);
        ReplaceAllCount(QStringLiteral("<br><br>"), kCrLf + u'.' + kCrLf, s);
        ReplaceAllCount(QStringLiteral("<br>"), kCrLf, s);
        ReplaceAllCount(QStringLiteral("<td"), QStringLiteral("\t<Xtd"), s);
        ReplaceAllCount(QStringLiteral("<tr"), kCrLf + QStringLiteral("<Xtr"), s);
        ReplaceAllCount(QStringLiteral("<ind"), QStringLiteral(" <"), s);
        RemoveBetween(QStringLiteral("<HEAD"), QStringLiteral("</HEAD>"), s);
        RemoveBetween(QStringLiteral("<FORM"), QStringLiteral("</FORM>"), s);
        RemoveBetween(QStringLiteral("<SCRIPT>"), QStringLiteral("</SCRIPT>"), s);
        RemoveBetween(QStringLiteral("<STYLE>"), QStringLiteral("</STYLE>"), s);
        RemoveBetween(QStringLiteral("<!--&JAVASCRIPT>"), QStringLiteral("<!--&/JAVASCRIPT"), s);
        RemoveBetween(QStringLiteral("<"), QStringLiteral(">"), s);
    }
    if (s.contains(u'&')) {
        // "&amp;" goes last and each entity is decoded in one pass that does not look at what it
        // inserted, so an escaped entity ("&amp;lt;") comes out as written, not decoded twice.
        static const std::pair<const char*, const char16_t*> entities[] = {
            {"&lt;", u"<"}, {"&gt;", u">"}, {"&pound;", u"£"}, {"&copy;", u"(c)"}, {"&para;", u"\r\n"},
            {"&nbsp;", u" "}, {"&quot;", u"\""}, {"&apos;", u"'"}, {"&amp;", u"&"}};
        for (const auto& [entity, text] : entities)
            s.replace(QString::fromLatin1(entity), QString::fromUtf16(text), Qt::CaseInsensitive);
    }
    if (s.contains(kCrLf)) {
        s.replace(kCrLf + u'.', kCrLf + QStringLiteral("  "));
        s.replace(kCrLf + u'_', kCrLf + QStringLiteral("   "));
        s.replace(kCrLf + kCrLf + kCrLf, kCrLf + kCrLf);
    }
    for (QChar& c : s) {
        switch (c.unicode()) {
        case 0x2022: case 0x2013: case 0x2014: case 0x00B7: c = u'-'; break;
        case 0x00A0: case 0x02D9: c = u' '; break;
        default: break;
        }
    }
}

QString HtmlToPlainText(const QString& Text)
{
    if (!Text.contains(u'<'))
        return Text;
    QString s = Text;
    HtmlToTextInPlace(s);
    return s;
}

// ---- Clipboard ----

bool CopyToClipboard(const QString& Text, bool Raw)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QGuiApplication::clipboard()->setText(Raw ? Text : HtmlToPlainText(Text));
    return true;
}

QString ClipboardTextOr(const QString& Default)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Default;
    const QString text = QGuiApplication::clipboard()->text();
    return text.isEmpty() ? Default : text;
}

// ---- Links and addresses ----

const QStringList& OwnWebDomains()
{
    static const QStringList domains = {QStringLiteral("ruviro.pl"), QStringLiteral("ruviro.com"),
                                        QStringLiteral("woxvelto.pl"), QStringLiteral("tarvona.pl")};
    return domains;
}

QString UriSchemeName(int Scheme)
{
    static const char* names[] = {"wox", "http", "https", "ftp", "ftps", "data"};
    return (Scheme >= 1 && Scheme <= 6) ? QString::fromLatin1(names[Scheme - 1]) : QString();
}

bool ParseUri(const QString& Text, int Flags, TExtractUri& R)
{
    R = TExtractUri();
    QString s = Text.trimmed();
    if (s.isEmpty() || s.contains(u' '))
        return false;
    if (s.startsWith(QStringLiteral("blob:"), Qt::CaseInsensitive)) {
        R.IsBlob = true;
        s.remove(0, 5);
    }
    if (s.startsWith(QStringLiteral("wox:"), Qt::CaseInsensitive)) {
        R.Scheme = 1;
        R.Path = s;
        R.Valid = true;
    } else {
        const qsizetype sep = s.indexOf(QStringLiteral("://"));
        if (sep >= 0) {
            if (s.startsWith(QStringLiteral("data://"), Qt::CaseInsensitive)) {
                R.Scheme = 6;
                R.Path = s.mid(6);
                R.Valid = true;
                return true;
            }
            const QString scheme = s.left(sep).toLower();
            if (scheme == u"https") R.Scheme = 3;
            else if (scheme == u"http") R.Scheme = 2;
            else if (scheme == u"ftps") R.Scheme = 5;
            else if (scheme == u"ftp") R.Scheme = 4;
            else if (!(Flags & 1))
                return false;
            s = s.mid(sep + 3);
        }
        // The authority ends at the first "/", "?" or "#".
        qsizetype end = s.size();
        for (QChar c : {u'/', u'?', u'#'}) {
            const qsizetype p = s.indexOf(c);
            if (p >= 0 && p < end)
                end = p;
        }
        QString authority = s.left(end);
        QString rest = s.mid(end);
        const qsizetype at = authority.indexOf(u'@');
        if (at >= 0) {
            R.UserInfo = authority.left(at);
            authority = authority.mid(at + 1);
        }
        const qsizetype colon = authority.indexOf(u':');
        if (colon >= 0) {
            R.Port = authority.mid(colon + 1);
            authority = authority.left(colon);
        }
        R.Host = authority;
        for (const QString& domain : OwnWebDomains())
            if (R.Host.compare(domain, Qt::CaseInsensitive) == 0 ||
                R.Host.endsWith(u'.' + domain, Qt::CaseInsensitive))
                R.OwnDomain = true;
        const qsizetype hash = rest.indexOf(u'#');
        if (hash >= 0) {
            R.Fragment = rest.mid(hash + 1);
            rest = rest.left(hash);
        }
        const qsizetype q = rest.indexOf(u'?');
        if (q >= 0) {
            R.Query = rest.mid(q + 1);
            rest = rest.left(q);
        }
        R.Path = rest;
        R.Valid = !R.Host.isEmpty();
    }
    if (Flags & 2) {
        R.Description = JoinValues(QStringLiteral(" "), WoxValues{
            R.Valid ? QStringLiteral("OK") : QString(), R.IsBlob ? QStringLiteral("BLOB") : QString(),
            UriSchemeName(R.Scheme), R.Scheme == 1 ? QStringLiteral("wewnętrzny") : QString(), kCrLf,
            QStringLiteral("host:"), R.Host, R.OwnDomain ? QStringLiteral("(firmowy)") : QString(), kCrLf,
            QStringLiteral("port:"), R.Port, kCrLf, QStringLiteral("doc:"), R.Path, kCrLf,
            QStringLiteral("pars:"), R.Query, kCrLf, QStringLiteral("hash:"), R.Fragment});
    }
    return R.Valid;
}

QString UriHost(const QString& Text)
{
    TExtractUri r;
    return ParseUri(Text, 0, r) ? r.Host : QString();
}

QString UriPath(const QString& Text)
{
    TExtractUri r;
    if (!ParseUri(Text, 0, r))
        return {};
    return r.Path.startsWith(u'/') ? r.Path.mid(1) : r.Path;
}

bool IsValidEmail(const QString& Text)
{
    const QString s = Text.trimmed().toLower();
    if (s.size() <= 3 || !s.contains(u'@') || !s.contains(u'.') || s.contains(u' ') || s.contains(u',') ||
        s.endsWith(u'.'))
        return false;
    const qsizetype at = s.indexOf(u'@');
    const qsizetype second = s.indexOf(u'@', at + 1);
    const QString domain = second < 0 ? s.mid(at + 1) : s.mid(at + 1, second - at - 1);
    return at > 0 && domain.size() > 2;
}

bool IsValidDomain(const QString& Text)
{
    if (Text.size() < 4 || Text.size() > 254 || !Text.contains(u'.'))
        return false;
    if (!AllCharsIn(Text.toLower(), QStringLiteral(".abcdefghijklmnopqrstuvwxyz-0123456789")))
        return false;
    return !Text.startsWith(u'-') && !Text.endsWith(u'-');
}

bool IsIPv4Address(const QString& Text)
{
    const QString word = Text.trimmed().section(u' ', 0, 0);
    if (word.count(u'.') != 3)
        return false;
    const QStringList parts = word.split(u'.');
    for (int i = 0; i < 4; ++i) {
        if (!allAsciiDigits(parts[i]) || parts[i].size() > 10)
            return false;
        const qint64 v = parts[i].toLongLong();
        if (v > 255 || (i == 0 && v < 1))
            return false;
    }
    return true;
}

// ---- Colours ----

namespace {

int channel(TColor c, int i) { return (uint32_t(c) >> (8 * i)) & 0xFF; }

TColor fromChannels(int r, int g, int b)
{
    return TColor(uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16));
}

int clampChannel(qint64 v) { return v < 0 ? 0 : v > 255 ? 255 : int(v); }

// T times the difference, whole, halves upwards whichever way the blend goes, so the midpoint of
// two colours is the same from either end.
qint64 blendStep(Currency t, int difference)
{
    const qint64 scaled = t.units() * difference + Currency::Scale / 2;
    return scaled >= 0 ? scaled / Currency::Scale : -((-scaled + Currency::Scale - 1) / Currency::Scale);
}

} // namespace

TColor ResolveSystemColor(TColor Color)
{
    if (Color >= 0)
        return Color;
    // The Windows system colour indexes the program uses, taken from the palette here.
    static const std::pair<int, QPalette::ColorRole> roles[] = {
        {1, QPalette::Window}, {4, QPalette::Window}, {5, QPalette::Base}, {8, QPalette::Text},
        {13, QPalette::Highlight}, {14, QPalette::HighlightedText}, {15, QPalette::Button},
        {16, QPalette::Dark}, {17, QPalette::PlaceholderText}, {18, QPalette::ButtonText},
        {20, QPalette::Light}, {21, QPalette::Shadow}, {22, QPalette::Midlight},
        {23, QPalette::ToolTipText}, {24, QPalette::ToolTipBase}, {26, QPalette::Link}};
    const int index = Color & 0xFF;
    QPalette palette;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        palette = QGuiApplication::palette();
    for (const auto& [i, role] : roles)
        if (i == index) {
            const QColor c = palette.color(role);
            return fromChannels(c.red(), c.green(), c.blue());
        }
    return Color & 0xFFFFFF;
}

QString ColorToHtml(TColor Color)
{
    return u'#' + ByteToHex(channel(Color, 0)) + ByteToHex(channel(Color, 1)) + ByteToHex(channel(Color, 2));
}

TColor HtmlToColor(const QString& Text)
{
    if (!Text.startsWith(u'#'))
        throw Exception(QStringLiteral("Niewłaściwy kolor ") + SqlQuote(Text) +
                        QStringLiteral(", musi zaczynać się od #!"));
    const QString hex = Text.mid(1);
    bool ok = hex.size() == 6;
    const uint rgb = ok ? hex.toUInt(&ok, 16) : 0;
    if (!ok || hex.contains(u'+') || hex.contains(u'-') || hex.contains(u' '))
        throw Exception(SqlQuote(Text) + QStringLiteral(" nie jest poprawną wartością koloru"));
    return fromChannels(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

TColor ColorDivide(TColor Color, Currency Factor, Currency MaxFactor)
{
    if (Factor.isZero())
        return Color;
    if (!MaxFactor.isZero() && Factor > MaxFactor)
        Factor = MaxFactor;
    const TColor c = ResolveSystemColor(Color);
    int ch[3];
    for (int i = 0; i < 3; ++i)
        ch[i] = clampChannel(RoundHalfUp(Currency::fromInt(channel(c, i)) / Factor));
    return fromChannels(ch[0], ch[1], ch[2]);
}

TColor ColorMultiply(TColor Color, Currency Factor)
{
    const TColor c = ResolveSystemColor(Color);
    int ch[3];
    for (int i = 0; i < 3; ++i)
        ch[i] = clampChannel(RoundHalfUp(Currency::fromInt(channel(c, i)) * Factor));
    return fromChannels(ch[0], ch[1], ch[2]);
}

TColor ColorBlend(TColor Color1, TColor Color2, Currency T)
{
    if (T < Currency() || T > Currency::fromInt(1))
        return Color1;
    const TColor a = ResolveSystemColor(Color1), b = ResolveSystemColor(Color2);
    int ch[3];
    for (int i = 0; i < 3; ++i)
        ch[i] = clampChannel(channel(a, i) + blendStep(T, channel(b, i) - channel(a, i)));
    return fromChannels(ch[0], ch[1], ch[2]);
}
