/*
 * Helpers for testing, splitting, replacing, trimming and shortening text. They lean on a few
 * shared routines: the pipe splitters and StrToRect read through ExtractToken, the replacing
 * functions go through ReplaceAllCount, and the affix functions use StartsText and EndsText.
 * PosText and ExtractToken count from 1, while the list searches count from 0 and give -1 for no
 * match. Functions taking a QString by non-const reference change it in place; the others return a
 * new text.
 */
#include "core/woxTeksty.h"

#include "platform/CodePages.h"

namespace {

bool isBlankOrControl(QChar c)
{
    // Takes in control characters but not the no-break space, U+00A0, which QString::trimmed would
    // remove.
    return c.unicode() <= 0x20;
}

} // namespace

// ---- Tests ----

bool ContainsStr(const QString& Sub, const QString& Text)
{
    return !Sub.isEmpty() && Text.contains(Sub, Qt::CaseSensitive);
}

bool ContainsText(const QString& Sub, const QString& Text)
{
    return !Sub.isEmpty() && !Text.isEmpty() && Text.contains(Sub, Qt::CaseInsensitive);
}

bool StartsStr(const QString& Sub, const QString& Text)
{
    return !Sub.isEmpty() && Text.startsWith(Sub, Qt::CaseSensitive);
}

bool StartsText(const QString& Sub, const QString& Text)
{
    return !Sub.isEmpty() && Text.startsWith(Sub, Qt::CaseInsensitive);
}

bool EndsStr(const QString& Sub, const QString& Text)
{
    return Text.size() >= Sub.size() && Text.endsWith(Sub, Qt::CaseSensitive);
}

// An empty Sub is accepted here, unlike in StartsText, so DeleteSuffixText tests for it
// separately.
bool EndsText(const QString& Sub, const QString& Text)
{
    if (Text.size() < Sub.size())
        return false;
    return SameTextEx(Sub, Text.right(Sub.size()));
}

bool SameTextEx(const QString& A, const QString& B, bool TrimFirst)
{
    if (A == B)
        return true;
    if (TrimFirst)
        return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

int PosText(const QString& Sub, const QString& Text)
{
    if (Sub.isEmpty())
        return 0;
    // indexOf gives -1 for no match, so adding 1 yields 0 for "not found" and 1 for the first
    // character.
    return int(Text.indexOf(Sub, 0, Qt::CaseInsensitive)) + 1;
}

bool ContainsDelimited(const QString& Word, const QString& List, const QString& Delim)
{
    // Delimiters around both sides make only whole entries match: "b" is found in "ab,b" because
    // ",ab,b," holds ",b,", but not in "ab,cb". An empty Word matches an empty list or an empty
    // entry.
    return QString(Delim + List + Delim).contains(QString(Delim + Word + Delim), Qt::CaseInsensitive);
}

bool ContainsAnyStr(const QStringList& Values, const QString& Text)
{
    for (const QString& v : Values)
        if (ContainsStr(v, Text))
            return true;
    return false;
}

int IndexOfContainingText(const QStringList* Lines, const QString& Text)
{
    if (!Lines)
        return -1;
    // Text is the part looked for inside each line, so an empty Text finds nothing and gives -1.
    for (int i = 0; i < Lines->size(); ++i)
        if (ContainsText(Text, Lines->at(i)))
            return i;
    return -1;
}

int IndexOfContainingText(const QStringList& Lines, const QString& Text)
{
    return IndexOfContainingText(&Lines, Text);
}

bool ListContainsText(const QStringList* Lines, const QString& Text)
{
    return IndexOfContainingText(Lines, Text) != -1;
}

bool ListContainsText(const QStringList& Lines, const QString& Text)
{
    return IndexOfContainingText(&Lines, Text) != -1;
}

int CountChar(QChar Ch, const QString& Text)
{
    return int(Text.count(Ch));
}

// ---- Tokens and small formats ----

QString ExtractToken(QChar Sep, int Index, const QString& Text)
{
    // Tokens count from 1. In "a|b" token 2 is "b" and token 3 is empty, so a missing token and an
    // empty one look the same to the caller.
    if (Index < 1)
        return {};
    qsizetype start = 0;
    for (int i = 1; i < Index; ++i) {
        const qsizetype p = Text.indexOf(Sep, start);
        if (p < 0)
            return {};
        start = p + 1;
    }
    const qsizetype end = Text.indexOf(Sep, start);
    return end < 0 ? Text.mid(start) : Text.mid(start, end - start);
}

QString PackPipe5(const QString& A, const QString& B, const QString& C, const QString& D, const QString& E)
{
    // Five empty parts give an empty text, not "||||"; SplitPipe5 reads both back alike. A part
    // must not hold a pipe itself, or the later parts shift by one.
    if (A.isEmpty() && B.isEmpty() && C.isEmpty() && D.isEmpty() && E.isEmpty())
        return {};
    return A + u'|' + B + u'|' + C + u'|' + D + u'|' + E;
}

void SplitPipe2(const QString& Text, QString& A, QString& B)
{
    // A is assigned before Text is read again, so Text must be a different variable from A. The
    // wider splitters start here and share this rule.
    A = ExtractToken(u'|', 1, Text);
    B = ExtractToken(u'|', 2, Text);
}

void SplitPipe3(const QString& Text, QString& A, QString& B, QString& C)
{
    SplitPipe2(Text, A, B);
    C = ExtractToken(u'|', 3, Text);
}

void SplitPipe5(const QString& Text, QString& A, QString& B, QString& C, QString& D, QString& E)
{
    SplitPipe3(Text, A, B, C);
    D = ExtractToken(u'|', 4, Text);
    E = ExtractToken(u'|', 5, Text);
}

QRect StrToRect(const QString& Text)
{
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = ExtractToken(u';', i + 1, Text).trimmed().toInt(&ok);
        // A missing or unreadable number becomes 0 without affecting the other three.
        if (!ok)
            v[i] = 0;
    }
    // The second corner lies inside the rectangle: "0;0;9;9" is 10 wide and 10 high. RectToStr
    // writes the same inclusive corners, so the two functions round-trip.
    return QRect(QPoint(v[0], v[1]), QPoint(v[2], v[3]));
}

QString RectToStr(const QRect& Rect)
{
    return QStringLiteral("%1;%2;%3;%4").arg(Rect.left()).arg(Rect.top()).arg(Rect.right()).arg(Rect.bottom());
}

QString InsertDashEvery(const QString& Text, int N)
{
    if (N <= 0)
        return Text;
    QString out;
    out.reserve(Text.size() + Text.size() / N);
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // The dash goes in before a character, so none ends the text: "ABCDEF" with N = 4 gives
        // "ABCD-EF", and "ABCD" stays as it is.
        if (i > 0 && i % N == 0)
            out += u'-';
        out += Text[i];
    }
    return out;
}

QString FindLineStartingWith(const QString& Prefix, const QStringList& Lines)
{
    for (const QString& line : Lines)
        if (line.startsWith(Prefix, Qt::CaseInsensitive))
            return line;
    return {};
}

QString GetAttr(const QString& Name, const QString& Text)
{
    // Takes the first "Name=" found anywhere, ignoring case, with no blank allowed before the
    // equals sign.
    const qsizetype p = Text.indexOf(Name + u'=', 0, Qt::CaseInsensitive);
    if (Name.isEmpty() || p < 0)
        return {};
    const QString rest = Text.mid(p + Name.size() + 1);
    if (rest.startsWith(u'"')) {
        const qsizetype close = rest.indexOf(u'"', 1);
        // A quoted value may hold blanks and commas; without a closing quote it runs to the end of
        // the text. An unquoted one stops at a blank, a comma or ">".
        return (close < 0 ? rest.mid(1) : rest.mid(1, close - 1)).trimmed();
    }
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u' ' && rest[end] != u',' && rest[end] != u'>')
        ++end;
    return rest.left(end).trimmed();
}

bool AttrIsTrue(const QString& Name, const QString& Text)
{
    const QString v = GetAttr(Name, Text);
    // Only the exact lower-case "false" and a missing or empty value give false; "0" counts as
    // true.
    return !v.isEmpty() && v != QLatin1String("false");
}

QString ExtractMarkedText(const QString& Text)
{
    // Both markers must be present, the closing one after the opening one, or the result is empty.
    // An empty result from the first pair leads on to the second pair.
    auto between = [&Text](const QString& open, const QString& close) {
        const qsizetype a = Text.indexOf(open, 0, Qt::CaseInsensitive);
        if (a < 0)
            return QString();
        const qsizetype from = a + open.size();
        const qsizetype b = Text.indexOf(close, from, Qt::CaseInsensitive);
        if (b < 0)
            return QString();
        QString s = Text.mid(from, b - from);
        TrimChar(s, u' ');
        return s;
    };
    QString s = between(QStringLiteral("<z>"), QStringLiteral("</z>"));
    if (s.isEmpty())
        s = between(QStringLiteral("<?"), QStringLiteral("?>"));
    return s;
}

QString CamelToWords(const QString& Identifier)
{
    // An identifier without lower-case letters is taken as an abbreviation and kept.
    if (Identifier == Identifier.toUpper())
        return Identifier;
    QString out;
    const qsizetype n = Identifier.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Identifier[i];
        // The first and last characters are lowered, and a capital after a non-capital starts a
        // new word: "NazwaFirmy" becomes "nazwa firmy".
        if (i == 0 || i == n - 1)
            out += c.toLower();
        else if (c.isUpper() && !Identifier[i - 1].isUpper())
            out += u' ' + QString(c.toLower());
        else
            out += c;
    }
    // Repairs what the loop makes of a closing abbreviation: "StawkaVAT" comes out as "stawka
    // vAt", since V starts a word, A follows a capital and T is last. This turns it into "stawka
    // VAT".
    out.replace(QStringLiteral("vAt"), QStringLiteral("VAT"), Qt::CaseSensitive);
    return out;
}

QString PCharToStr(const char* Text)
{
    if (!Text)
        return {};
    // Reads up to the terminating zero byte and takes the bytes as Windows-1250.
    return platform::decode(QByteArray(Text), platform::CodePage::Windows1250);
}

// ---- Replacing ----

int ReplaceAllCount(const QString& Old, const QString& New, QString& Text)
{
    if (Old.isEmpty() || Old == New)
        return 0;
    // A replacement that holds its own pattern is made once, or it would never end; one that
    // differs from the pattern only in case re-cases the word, so it matches exactly.
    const bool once = New.contains(Old, Qt::CaseSensitive);
    // For "vat" to "VAT" the search is exact, so words already re-cased no longer match. Other
    // patterns are found in any case.
    const Qt::CaseSensitivity cs =
        (!once && New.contains(Old, Qt::CaseInsensitive)) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The search goes on from the start of the inserted text, so the insertion and what follows
    // it may form the pattern again: a run of blanks collapses to one blank. Every match takes
    // at least one character that was not inserted, so the loop ends.
    int count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = Text.indexOf(Old, from, cs);
        if (p < 0)
            break;
        Text.replace(p, Old.size(), New);
        from = p;
        // Counts steps, not places: reducing four blanks to one takes three replacements and gives
        // 3.
        ++count;
        if (once)
            break;
    }
    return count;
}

QString ReplaceAll(const QString& Old, const QString& New, const QString& Text)
{
    QString s = Text;
    ReplaceAllCount(Old, New, s);
    return s;
}

void Replace(const QString& Old, const QString& New, QString& Text)
{
    if (Old != New)
        ReplaceAllCount(Old, New, Text);
}

QString ReplaceSeparators(const QString& Text, const QStringList& LineBreaks, const QStringList& Blanks)
{
    QString s = Text;
    for (const QString& lb : LineBreaks)
        if (!lb.isEmpty())
            s.replace(lb, QStringLiteral("; "));
    // QString::replace does not look again at what it inserted, so two breaks in a row become one
    // separator but three leave two.
    s.replace(QStringLiteral("; ; "), QStringLiteral("; "));
    for (const QString& b : Blanks)
        if (!b.isEmpty())
            s.replace(b, QStringLiteral(" "));
    // Needed after a break followed by a blank: "a", newline, " b" has become "a;  b" and is now
    // "a; b".
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s;
}

QString ToOneLine(const QString& Text)
{
    // "\r\n" must come before "\n", or a carriage return would stay behind at each line end. With
    // pipes blanked, the result fits into one part of PackPipe5.
    return ReplaceSeparators(Text, {QStringLiteral("\r\n"), QStringLiteral("\n")},
                             {QStringLiteral("\t"), QStringLiteral("|")});
}

QString RemoveQuotes(const QString& Text)
{
    QString s = Text;
    s.remove(u'"');
    s.remove(u'\'');
    return s;
}

// ---- Trimming ----

QString TrimText(const QString& Text)
{
    qsizetype a = 0, b = Text.size();
    while (a < b && isBlankOrControl(Text[a]))
        ++a;
    while (b > a && isBlankOrControl(Text[b - 1]))
        --b;
    return Text.mid(a, b - a);
}

int TrimChar(QString& Text, QChar Ch)
{
    qsizetype a = 0, b = Text.size();
    while (a < b && Text[a] == Ch)
        ++a;
    while (b > a && Text[b - 1] == Ch)
        --b;
    Text = Text.mid(a, b - a);
    // The remaining length lets a caller test for 0 to learn that nothing but Ch was there.
    return int(Text.size());
}

int TrimBlanksInPlace(QString& Text)
{
    return TrimChar(Text, u' ');
}

QString TrimPunctuation(const QString& Text)
{
    static const QString set = QStringLiteral(" .:;");
    QString s = Text;
    // Takes at most one mark from each end, then blanks and control characters: "..abc.:" gives
    // ".abc.".
    if (!s.isEmpty() && set.contains(s.front()))
        s.remove(0, 1);
    if (!s.isEmpty() && set.contains(s.back()))
        s.chop(1);
    return TrimText(s);
}

QString StripAffix(const QString& Text, const QString& Affix)
{
    QString s = Text;
    // One occurrence goes from each end. A text equal to the affix is emptied here, and the suffix
    // step then finds nothing.
    DeletePrefixText(Affix, s);
    DeleteSuffixText(Affix, s);
    return s;
}

void UnquoteInPlace(QString& Text)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (Text.size() >= 2 && Text.front() == u'"' && Text.back() == u'"')
        Text = Text.mid(1, Text.size() - 2);
}

void DeletePrefixText(const QString& Affix, QString& Text)
{
    if (StartsText(Affix, Text))
        Text.remove(0, Affix.size());
}

void DeleteSuffixText(const QString& Affix, QString& Text)
{
    if (!Affix.isEmpty() && EndsText(Affix, Text))
        Text.chop(Affix.size());
}

QString RemovePrefixText(const QString& Affix, const QString& Text)
{
    QString s = Text;
    DeletePrefixText(Affix, s);
    return s;
}

QString RemoveSuffixText(const QString& Affix, const QString& Text)
{
    QString s = Text;
    DeleteSuffixText(Affix, s);
    return s;
}

// ---- Shortening ----

QString CutAtLastBreak(const QString& Text, const QString& BreakChars, int MinLen)
{
    const qsizetype len = Text.size();
    if (len - 1 < MinLen)
        return Text;
    // p counts from 1 and starts one before the end, so the last character is not tested. The
    // break and all after it are dropped: "abc def ghi" with MinLen 5 breaks at p = 8 and gives
    // "abc def". Without a break at MinLen or later the text stays whole.
    for (qsizetype p = len - 1; p >= qMax<qsizetype>(MinLen, 1); --p)
        if (BreakChars.contains(Text[p - 1]))
            return Text.left(p - 1);
    return Text;
}

QString ShortenText(int MaxLen, const QString& Text, bool AtWord, const QString& BreakChars, bool Ellipsis)
{
    if (Text.size() <= MaxLen)
        return Text;
    // A negative length would make left return the whole text, hence the lower bound of 0.
    QString s = Text.left(qMax(MaxLen, 0));
    if (AtWord) {
        // Half the limit is the floor, so a break early in the text does not cost most of it.
        s = CutAtLastBreak(s, BreakChars, MaxLen / 2);
    } else {
        // Drops at most four characters, stopping early at a break character, which stays. With
        // MaxLen 10 the text keeps at least 6.
        while (s.size() > MaxLen - 4 && !s.isEmpty() && !BreakChars.contains(s.back()))
            s.chop(1);
    }
    // The ellipsis is added on top of the cut, so the result can exceed MaxLen when nothing was
    // taken back.
    if (Ellipsis)
        s += EllipsisChar;
    return s;
}
