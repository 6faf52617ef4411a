/*
 * Turns text into the narrower forms that file names, URLs, statements and devices accept, and
 * reads bytes back into text by working out their encoding. The filters share one helper that
 * keeps what a predicate accepts, and the Polish letters rest on two strings aligned by position.
 * For reading, detectEncoding judges the bytes, DecodeTextFile turns that verdict into text, and
 * DecodeXmlText prefers the declared name when no byte-order mark is found. Percent-encoding and
 * the Posnet checksum work on Windows-1250 bytes. CleanedCharCount is the one changing value that
 * calls share, and CleanTextUtf8 adds to it.
 */
#include "core/woxZnaki.h"

#include "core/woxHTML.h"
#include "core/woxTeksty.h"
#include "platform/CodePages.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>

using platform::CodePage;

namespace {

// The position is the key: index i here pairs with index i in kPlainLetters, so Ł at 6 gives L at
// 6. A letter added or moved in one string must be added or moved in the other.
const QString kPolishLetters = QStringLiteral("ĄąĆćĘęŁłŃńÓóŚśŹźŻż");
const QString kPlainLetters = QStringLiteral("AaCcEeLlNnOoSsZzZz");

// Tests the ten ASCII digits instead of QChar::isDigit, which also accepts the digits of other
// scripts.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigitChar(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

template <class Keep>
QString filterChars(const QString& text, Keep keep)
{
    // The accepted characters keep their order. The result cannot be longer than the text, so the
    // reserved space is enough and the string does not grow again.
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (keep(c))
            out += c;
    return out;
}

const QString& safeHighChars()
{
    // Bytes 149 to 183 of Windows-1250: bullets, dashes, quotes and a few marks.
    static const QString chars = [] {
        // Built once, on first use, by decoding the bytes themselves, so the set follows the code
        // page and not a typed list.
        QByteArray bytes;
        for (int b = 149; b <= 183; ++b)
            bytes.append(char(b));
        return platform::decode(bytes, CodePage::Windows1250);
    }();
    return chars;
}

} // namespace

// ---- Character filters ----

QString OnlyDigits(const QString& Text) { return filterChars(Text, isAsciiDigit); }
void OnlyDigitsInPlace(QString& Text) { Text = OnlyDigits(Text); }

QString OnlyLetters(const QString& Text, bool KeepBlanks)
{
    // isLetter takes Polish letters as well. Of the blank characters just the plain space passes,
    // so a tab or a line break is dropped even with KeepBlanks.
    return filterChars(Text, [KeepBlanks](QChar c) { return c.isLetter() || (KeepBlanks && c == u' '); });
}
void OnlyLettersInPlace(QString& Text, bool KeepBlanks) { Text = OnlyLetters(Text, KeepBlanks); }

QString OnlyAlnum(const QString& Text, bool LettersAndDigitsOnly)
{
    return filterChars(Text, [LettersAndDigitsOnly](QChar c) {
        // With LettersAndDigitsOnly false the three marks stay too: "a_1/b" gives "a_1b", against
        // "a1b" by default.
        return c.isLetter() || isAsciiDigit(c) || (!LettersAndDigitsOnly && (c == u'-' || c == u'.' || c == u'_'));
    });
}
void OnlyAlnumInPlace(QString& Text, bool LettersAndDigitsOnly) { Text = OnlyAlnum(Text, LettersAndDigitsOnly); }

QString OnlyAlnumSpace(const QString& Text)
{
    // Unlike OnlyAlnum this asks isDigit, so digits of other scripts pass. MakeSlug and
    // StripPolishAlnumCut build on this filter.
    return filterChars(Text, [](QChar c) { return c.isLetter() || c.isDigit() || c == u' '; });
}
void OnlyAlnumSpaceInPlace(QString& Text) { Text = OnlyAlnumSpace(Text); }

QString OnlyAlnumDash(const QString& Text)
{
    return filterChars(Text, [](QChar c) { return c.isLetter() || c.isDigit() || c == u'-'; });
}

QString KeepSafeChars(const QString& Text, const QString& ExtraAllowed)
{
    static const QString plain = QStringLiteral(" -./\\_");
    // The tests are joined by "or", so ExtraAllowed can widen the set but not narrow it.
    return filterChars(Text, [&ExtraAllowed](QChar c) {
        return c.isLetter() || isAsciiDigit(c) || plain.contains(c) || safeHighChars().contains(c) ||
               ExtraAllowed.contains(c);
    });
}
void KeepSafeCharsInPlace(QString& Text, const QString& ExtraAllowed) { Text = KeepSafeChars(Text, ExtraAllowed); }

QString KeepPrintableUpper(const QString& Text)
{
    // Small letters are missing from the set, so they are dropped and not raised: "Abc 1" gives "A
    // 1". A caller that wants them must upper-case the text first.
    static const QString allowed =
        QStringLiteral("!#$%()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_ ");
    return filterChars(Text, [](QChar c) { return allowed.contains(c); });
}

// ---- Tests and lookups ----

bool AllCharsIn(const QString& Text, const QString& Allowed)
{
    // An empty Text passes, as there is no character to fail; SafeFileName therefore tests for
    // emptiness itself.
    for (QChar c : Text)
        if (!Allowed.contains(c))
            return false;
    return true;
}

bool FindChars(const QString& Text, QString* Found, const QString& Chars)
{
    // With Found the whole text is scanned and a repeated character is named again at each hit;
    // without it the first hit ends the search. "a<b&" searched for "<&" gives "mniejsze niż,
    // ampersand".
    QStringList names;
    bool any = false;
    for (QChar c : Text) {
        if (!Chars.contains(c))
            continue;
        any = true;
        if (!Found)
            return true;
        names << CharName(c);
    }
    // Written even when nothing was hit, so a text left from an earlier call is replaced by an
    // empty one.
    if (Found)
        *Found = names.join(QStringLiteral(", "));
    return any;
}

QString CharName(QChar Ch)
{
    switch (Ch.unicode()) {
    case '\t': return QStringLiteral("tabulator");
    case '\n': return QStringLiteral("nowa linia LF");
    case '\r': return QStringLiteral("nowa linia CR");
    case '"': return QStringLiteral("cudzysłów");
    case '$': return QStringLiteral("dolar");
    case '&': return QStringLiteral("ampersand");
    case '\'':
    case '`': return QStringLiteral("apostrof");
    case '*': return QStringLiteral("gwiazdka");
    case '<': return QStringLiteral("mniejsze niż");
    case '>': return QStringLiteral("większe niż");
    case '@': return QStringLiteral("małpa");
    default: return QString(Ch);
    }
}

// ---- Polish letters ----

const QByteArray& PolishLetterRow(int Code)
{
    // The rows are reached by Code - 1 and aligned by column: the same column holds the same
    // letter. ConvertPolishLetters reads two rows at one index up to 17, so a row must have
    // eighteen bytes in this order.
    static const std::array<QByteArray, 5> rows = {
        QByteArray("AaCcEeLlNnOoSsZzZz"),
        QByteArray("\xA4\xA5\x8F\x86\xA8\xA9\x9D\x88\xE3\xE4\xE0\xA2\x97\x98\x8D\xAB\xBD\xBE", 18),
        QByteArray("\x8F\x86\x95\x8D\x90\x91\x9C\x92\xA5\xA4\xA3\xA2\x98\x9E\xA0\xA6\xA1\xA7", 18),
        QByteArray("\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF", 18),
        QByteArray("\xA1\xB1\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\xA6\xB6\xAC\xBC\xAF\xBF", 18),
    };
    // Answers for codes outside 1 to 5. It is static like the rows, so the returned reference
    // stays valid after the call.
    static const QByteArray none;
    return (Code >= 1 && Code <= 5) ? rows[Code - 1] : none;
}

QByteArray ConvertPolishLetters(int FromCode, int ToCode, const QByteArray& Text)
{
    if (Text.isEmpty() || FromCode == ToCode)
        return Text;
    const QByteArray& from = PolishLetterRow(FromCode);
    const QByteArray& to = PolishLetterRow(ToCode);
    if (from.isEmpty() || to.isEmpty())
        return Text;
    // Starts as the identity, so that bytes other than the eighteen letters pass unchanged; the
    // letters are then entered over it.
    std::array<unsigned char, 256> table;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 18; ++i)
        table[static_cast<unsigned char>(from[i])] = static_cast<unsigned char>(to[i]);
    // One lookup per original byte. A letter's new byte can be another letter's old one, so
    // replacing letter after letter in the text would convert some of them twice.
    QByteArray out = Text;
    for (char& c : out)
        c = char(table[static_cast<unsigned char>(c)]);
    return out;
}

QString StripPolishLetters(const QString& Text)
{
    // One character is replaced by one, so the length stays. StripPolishAndFit relies on this when
    // it compares the original length with the limit.
    QString out = Text;
    for (QChar& c : out) {
        const qsizetype i = kPolishLetters.indexOf(c);
        if (i >= 0)
            c = kPlainLetters[i];
    }
    return out;
}

// ---- UTF-8 ----

QByteArray ToUtf8(const QString& Text)
{
    return Text.toUtf8();
}

QString Utf8ToWide(const QByteArray& Text)
{
    // Stateless makes a sequence cut off at the end an error instead of a remainder kept for the
    // next call. An empty result means either empty or invalid input.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec.decode(Text);
    if (dec.hasError())
        return {};
    return s;
}

QString Utf8WideToAnsi(const QString& Text)
{
    // Cutting each character to its low byte rebuilds the UTF-8 bytes: U+00C4 and U+0085 become C4
    // 85, which reads as "ą". A character above U+00FF loses its high part here.
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (QChar c : Text)
        bytes.append(char(c.unicode() & 0xFF));
    const QString wide = QString::fromUtf8(bytes);
    return platform::decode(platform::encode(wide, CodePage::Windows1250), CodePage::Windows1250);
}

QString FixUtf8Polish(const QString& Text, bool QuotedPrintable)
{
    // UTF-8 bytes read as Windows-1250 show up as these two- and three-character sequences.
    auto misread = [](const QString& s) { return platform::decode(s.toUtf8(), CodePage::Windows1250); };
    // The search patterns are made by repeating the mistake itself: ą is C4 85 in UTF-8,
    // Windows-1250 shows those bytes as "Ä…", and that pair is turned back into ą.
    QString s = Text;
    ReplaceAllCount(misread(QString(QChar(0xFEFF))), QString(), s);
    for (QChar letter : kPolishLetters)
        ReplaceAllCount(misread(QString(letter)), QString(letter), s);
    ReplaceAllCount(misread(QString(QChar(0x201E))), QStringLiteral("\""), s);
    ReplaceAllCount(misread(QString(QChar(0x2013))), QStringLiteral("-"), s);
    // The lead bytes go first, because the table is keyed by the second byte alone: "=C5=82"
    // becomes "=82" and then "ł". Text that merely happens to contain such a code is changed too,
    // so the flag suits quoted-printable leftovers and not ordinary text.
    if (QuotedPrintable) {
        for (const char* lead : {"=C2", "=C3", "=C4", "=C5"})
            ReplaceAllCount(QString::fromLatin1(lead), QString(), s);
        static const std::pair<const char*, const char16_t*> qp[] = {
            {"=A1", u"ą"}, {"=81", u"ł"}, {"=82", u"ł"}, {"=A3", u"ł"}, {"=83", u"ń"}, {"=84", u"ń"},
            {"=D1", u"ń"}, {"=85", u"ą"}, {"=B1", u"ą"}, {"=B3", u"ó"}, {"=93", u"ó"}, {"=99", u"ę"},
            {"=BC", u"ż"}, {"=87", u"ć"}, {"=A6", u"Ś"}, {"=20", u" "}};
        for (const auto& [code, letter] : qp)
            ReplaceAllCount(QString::fromLatin1(code), QString::fromUtf16(letter), s);
    }
    TrimBlanksInPlace(s);
    return s;
}

// ---- Text files whose bytes tell their encoding ----

namespace {

// The length is tested first, since memcmp would otherwise read past the end of a shorter array.
bool textStartsWithBom(const QByteArray& b, const char* bom, int n) { return b.size() >= n && memcmp(b.constData(), bom, size_t(n)) == 0; }

bool isUtf16Name(const QString& name) { return name.startsWith(QLatin1String("utf-16")) || name == QLatin1String("ucs-2"); }
bool isUtf8Name(const QString& name)
{
    // ASCII is a subset of UTF-8, so a text declared as ASCII can be read the same way.
    return name == QLatin1String("utf-8") || name == QLatin1String("utf8") || name == QLatin1String("us-ascii") ||
           name == QLatin1String("ascii");
}
bool is1250Name(const QString& name)
{
    return name == QLatin1String("windows-1250") || name == QLatin1String("cp1250") || name == QLatin1String("x-cp1250");
}

// The bytes in the named encoding; false when the name is unknown here or the bytes break it.
bool decodeNamed(const QByteArray& bytes, const QString& name, QString& out)
{
    if (isUtf8Name(name)) {
        // out is filled even when the bytes break the encoding, so a caller must look at the
        // result before using it.
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out = dec.decode(bytes);
        return !dec.hasError();
    }
    if (is1250Name(name)) {
        out = platform::decode(bytes, CodePage::Windows1250);
        return true;
    }
    // The name was read from these bytes as ASCII, which unmarked UTF-16 bytes would not allow. A
    // UTF-16 name is therefore refused here and the caller judges the bytes by their content.
    if (name.isEmpty() || isUtf16Name(name))
        return false;
    QStringDecoder dec(name.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    if (!dec.isValid())
        return false;
    out = dec.decode(bytes);
    return !dec.hasError();
}

} // namespace

namespace {

int polishLetterCount(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += kPolishLetters.contains(c) ? 1 : 0;
    return n;
}

// Windows-1250 text of capitals only can be valid UTF-8 by chance: "SPÓŁKA" is S P D3 A3 K A,
// and D3 A3 is a Cyrillic letter in UTF-8. Such bytes read as UTF-8 give letters of the ranges
// that Polish capitals lead into (Ć, Ę and Ó bytes: U+0180-U+02FF, U+04C0-U+04FF) and fewer
// Polish letters than the same bytes read as Windows-1250, which defines every one of them.
bool looksLike1250(const QByteArray& bytes, const QString& utf8)
{
    // A letter from these ranges is what makes the UTF-8 reading doubtful. Ordinary Polish text in
    // UTF-8 stays outside them: ą is U+0105 and ż is U+017C.
    bool odd = false;
    for (QChar c : utf8) {
        const ushort u = c.unicode();
        if ((u >= 0x180 && u <= 0x2FF) || (u >= 0x4C0 && u <= 0x4FF)) {
            odd = true;
            break;
        }
    }
    if (!odd)
        return false;
    for (char b : bytes) {
        const uchar u = uchar(b);
        if (u == 0x81 || u == 0x83 || u == 0x88 || u == 0x90 || u == 0x98)
            return false;   // bytes Windows-1250 leaves undefined
    }
    // For "SPÓŁKA" the Windows-1250 reading has two Polish letters and the UTF-8 reading none, so
    // 2 > 0 decides for Windows-1250. A tie leaves the text as UTF-8.
    return polishLetterCount(platform::decode(bytes, CodePage::Windows1250)) > polishLetterCount(utf8);
}

// The encoding, and the text when telling the encoding already decoded it.
TTextEncoding detectEncoding(const QByteArray& Bytes, QString* utf8Text)
{
    if (textStartsWithBom(Bytes, "\xEF\xBB\xBF", 3))
        return TTextEncoding::Utf8Bom;
    if (textStartsWithBom(Bytes, "\xFF\xFE", 2))
        return TTextEncoding::Utf16LE;
    if (textStartsWithBom(Bytes, "\xFE\xFF", 2))
        return TTextEncoding::Utf16BE;
    // Empty input passes this test too and counts as ASCII.
    if (std::all_of(Bytes.cbegin(), Bytes.cend(), [](char c) { return uchar(c) < 0x80; }))
        return TTextEncoding::Ascii;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(Bytes);   // the decoding happens here, not before
    if (utf8.hasError() || looksLike1250(Bytes, text))
        return TTextEncoding::Windows1250;
    // Handed out for the Utf8 verdict alone; DecodeTextFile uses it in that case and is spared a
    // second decoding.
    if (utf8Text)
        *utf8Text = std::move(text);
    return TTextEncoding::Utf8;
}

} // namespace

TTextEncoding DetectTextEncoding(const QByteArray& Bytes) { return detectEncoding(Bytes, nullptr); }

QString DecodeTextFile(const QByteArray& Bytes, TTextEncoding* Found)
{
    QString utf8;
    const TTextEncoding e = detectEncoding(Bytes, &utf8);
    if (Found)
        *Found = e;
    switch (e) {
    case TTextEncoding::Utf8Bom: return QString::fromUtf8(Bytes.constData() + 3, Bytes.size() - 3);
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        QStringDecoder dec(e == TTextEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
        return dec.decode(Bytes.mid(2));
    }
    case TTextEncoding::Windows1250: return platform::decode(Bytes, CodePage::Windows1250);
    case TTextEncoding::Utf8: return utf8;
    case TTextEncoding::Ascii: break;
    }
    return QString::fromLatin1(Bytes);
}

QString DeclaredEncoding(const QString& Text)
{
    const QString t = Text.left(1024);
    // Steps over a mark or blank space, so that a declaration behind them still counts as the
    // start of the text.
    qsizetype at = 0;
    while (at < t.size() && (t[at] == QChar(0xFEFF) || t[at].isSpace()))
        ++at;
    if (t.mid(at).startsWith(QLatin1String("<?xml"))) {
        // The search stays inside the declaration; otherwise an encoding attribute of a later
        // element could be taken for it. When "?>" is not within the first 1024 characters, all
        // that remains of them is searched.
        const qsizetype end = t.indexOf(QLatin1String("?>"), at);
        static const QRegularExpression enc(QStringLiteral(R"(\sencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
        const QRegularExpressionMatch m = enc.match(end < 0 ? t.mid(at) : t.mid(at, end - at));
        return m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("utf-8");
    }
    static const QRegularExpression meta(QStringLiteral(R"(<meta\b[^>]*?\bcharset\s*=\s*["']?\s*([A-Za-z0-9._:-]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(t);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

QString DeclaredEncoding(const QByteArray& Bytes)
{
    const QByteArray head = Bytes.left(2048);
    switch (DetectTextEncoding(head.left(3))) {
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: return DeclaredEncoding(DecodeTextFile(head));
    default: break;
    }
    // The names and the markup around them are ASCII in every encoding this reads.
    return DeclaredEncoding(QString::fromLatin1(head));
}

QString DecodeXmlText(const QByteArray& Bytes)
{
    // Three bytes are enough to see a mark. A verdict drawn from their content would mean little,
    // so the other results fall to the default.
    switch (DetectTextEncoding(Bytes.left(3))) {
    case TTextEncoding::Utf8Bom:
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: return DecodeTextFile(Bytes);
    default: break;
    }
    QString name = DeclaredEncoding(Bytes);
    if (name.isEmpty())
        name = QStringLiteral("utf-8");
    QString text;
    if (decodeNamed(Bytes, name, text))
        return text;
    return DecodeTextFile(Bytes);
}

QByteArray EncodeAsDeclared(const QString& Text, TTextEncoding Fallback)
{
    // The declared name outranks Fallback: a text that declares utf-8 is written without a mark
    // even when Fallback is Utf8Bom.
    const QString name = DeclaredEncoding(Text);
    if (isUtf8Name(name))
        return Text.toUtf8();
    if (is1250Name(name))
        return platform::encode(Text, CodePage::Windows1250);
    if (!name.isEmpty()) {
        // A UTF-16 result needs its mark, because DecodeXmlText does not accept a UTF-16 name on
        // unmarked bytes. An encoder error drops the result and the text goes out in Fallback.
        QStringEncoder enc(name.toLatin1().constData(), QStringEncoder::Flag::WriteBom);
        if (enc.isValid()) {
            QByteArray bytes = enc.encode(Text);
            if (!enc.hasError())
                return bytes;
        }
    }
    switch (Fallback) {
    case TTextEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + Text.toUtf8();
    case TTextEncoding::Windows1250: return platform::encode(Text, CodePage::Windows1250);
    default: return Text.toUtf8();
    }
}

// ---- Cleaning ----

int CleanedCharCount = 0;

QString CleanText(const QString& Text, int& Count, int Flags)
{
    QString s = Text;
    auto blank = [&s, &Count](std::initializer_list<const char*> olds) {
        for (const char* o : olds)
            Count += ReplaceAllCount(QString::fromLatin1(o), QStringLiteral(" "), s);
    };
    // "\r\n" comes before "\n", so a Windows line end gives one blank and one count; the other
    // order would leave the "\r" behind.
    if (Flags & 8)
        blank({"\r\n", "\n"});
    if (Flags & 16)
        blank({"\t", "|"});
    if (Flags & 4)
        blank({"\""});
    if (Flags & 1)
        blank({"'", "`"});
    if (Flags & 2)
        blank({"&"});
    // A single pass from the left: two blanks become one, but three leave two. Blanks removed here
    // are not added to Count.
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    if ((Flags & 32) && s.size() >= 256) {
        // A text of 300 characters adds 45 to Count and keeps 255.
        Count += int(s.size() - 255);
        s.truncate(255);
    }
    return s;
}

QByteArray CleanTextUtf8(const QString& Text, int Flags)
{
    // The count runs on from call to call; a caller that wants the figure of one export has to set
    // it to 0 first.
    return ToUtf8(CleanText(Text, CleanedCharCount, Flags));
}

// ---- Percent-encoding and hexadecimal ----

QString PercentEncode(const QString& Text)
{
    const QByteArray bytes = platform::encode(Text, CodePage::Windows1250);
    QString out;
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        // What is not an ASCII letter, a digit or "." is escaped, "-" and "_" included: "a b"
        // gives "a%20b".
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.')
            out += QChar(b);
        else
            out += u'%' + ByteToHex(b);
    }
    return out;
}

QString PercentDecode(const QString& Text)
{
    QString out;
    QByteArray pending;
    auto flush = [&]() {
        if (!pending.isEmpty())
            out += platform::decode(pending, CodePage::Windows1250);
        pending.clear();
    };
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // A "%" without two hexadecimal digits after it stays as it is, so "100%" survives, and
        // "+" does not become a blank.
        if (Text[i] == u'%' && i + 2 < Text.size() && isHexDigitChar(Text[i + 1]) && isHexDigitChar(Text[i + 2])) {
            pending.append(char(Text.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
            continue;
        }
        // The gathered bytes must go out before the plain character is added, or the text would
        // change its order.
        flush();
        out += Text[i];
    }
    flush();
    return out;
}

int HexToInt(const QString& Text, int Length)
{
    const QString part = Text.left(qMax(Length, 0));
    qsizetype i = 0;
    while (i < part.size() && part[i] == u' ')
        ++i;
    // Wider than the result, so that passing 0x7FFFFFFF is noticed before anything overflows.
    // Reading stops at the first other character: "1Fh" gives 31.
    qint64 value = 0;
    for (; i < part.size(); ++i) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(part[i].toUpper());
        if (d < 0)
            break;
        value = value * 16 + d;
        if (value > 0x7FFFFFFF)
            break;
    }
    return int(value & 0x7FFFFFFF);
}

QString WordToHex(int Value)
{
    // The mask shows the low 16 bits of a negative value: -1 gives "FFFF", and 10 gives "000A".
    return QStringLiteral("%1").arg(Value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

QString ByteToHex(int Value)
{
    return QStringLiteral("%1").arg(Value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString PosnetChecksum(const QByteArray& Frame)
{
    int crc = 255;
    // The first two bytes are left out. A frame whose third and last byte is 41 hexadecimal gives
    // FF xor 41, "BE"; a frame of two bytes or fewer gives "FF".
    for (qsizetype i = 2; i < Frame.size(); ++i)
        crc ^= static_cast<unsigned char>(Frame[i]);
    return ByteToHex(crc);
}

QString PosnetChecksum(const QString& Frame)
{
    return PosnetChecksum(platform::encode(Frame, CodePage::Windows1250));
}

// ---- SQL, URLs and file names ----

QString SqlQuote(const QString& Text, bool Like)
{
    QString s = Text;
    // Doubled before the outer quotes are added, which would otherwise be doubled too: O'Neil
    // becomes 'O''Neil'.
    s.replace(u'\'', QStringLiteral("''"));
    if (Like)
        s = u'%' + s + u'%';
    return u'\'' + s + u'\'';
}

QString SqlQuoteLeft(const QString& Text, int Length)
{
    // The cut comes before the quoting, so Length counts the text's own characters and a doubled
    // apostrophe is not split.
    return SqlQuote(Text.left(qMax(Length, 0)), false);
}

QString MakeSlug(const QString& Text)
{
    // Each blank becomes a dash of its own: "Łódź 2" gives "lodz-2", while "A - B" loses its dash
    // and gives "a--b".
    return StripPolishLetters(OnlyAlnumSpace(Text)).toLower().replace(u' ', u'-');
}

QString UrlSpaces(const QString& Text)
{
    return StripPolishLetters(Text).replace(QStringLiteral(" "), QStringLiteral("%20"));
}

QString SafeFileName(const QString& Text, int MaxLen)
{
    static const QString allowed = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_!.@#()[]{}^%$+=&0123456789");
    // Escapes are decoded before the slash and the allowed set are looked at, so "%2F" ends up as
    // "_" just like a typed slash.
    QString s = PercentDecode(StripPolishLetters(Text));
    s.replace(u'/', u'_');
    for (QChar& c : s)
        if (!allowed.contains(c))
            c = u' ';
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (MaxLen > 0)
        s = ShortenText(MaxLen, s, true, QStringLiteral(" &+,;="), false);
    // "." and ".." name folders, not files.
    if (!s.isEmpty() && AllCharsIn(s, QStringLiteral(". ")))
        s.replace(u'.', u'_');
    return s;
}

QString StripPolishAndFit(const QString& Text, int MaxLen)
{
    QString s = StripPolishLetters(Text);
    // A text that fits keeps its blanks as they were; the trimming and the limit of five words
    // apply to longer texts alone.
    if (Text.size() <= MaxLen)
        return s;
    s = ShortenText(MaxLen, TrimText(s), false, BreakCharsUsual, true);
    const QStringList words = s.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return s;
    return words.mid(0, 5).join(u' ');
}

QString StripPolishAlnumCut(const QString& Text, int Count)
{
    // The cut comes last, so Count counts characters that passed the filter.
    return OnlyAlnumSpace(StripPolishLetters(Text)).left(qMax(Count, 0));
}

QString TransferTextField(int Lines, int Width, const QString& Text)
{
    QString s = HtmlToPlainText(Text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c : {u'"', u'~', u'\'', u'?'})
        s.remove(c);
    // For 2 lines of 35 the limit is 70 characters; the marker then goes in at 34, and at 69 if
    // the grown text is longer than 70.
    s = ShortenText(Lines * Width, s, false, BreakCharsUsual, true);
    // The line marker goes in at the nominal line ends, counted on the growing text.
    for (int i = 1; i <= Lines; ++i)
        if (i * Width < s.size())
            s.insert(i * Width - 1, QStringLiteral("???"));
    QString inner = s;
    inner.remove(u'"');
    return (u'"' + inner.trimmed() + u'"').toUpper();
}

// ---- Scrambler ----

namespace {

// Each byte of the UTF-8 form is rotated within 1..255 by a position-dependent step, so the
// result holds no zero byte and reads as a Windows-1250 text.
int scrambleStep(qsizetype i)
{
    // The step lies in 1 to 254 and so is never a full turn of 255: each non-zero byte changes.
    // Position 0 gives 42 and position 1 gives 115. Another formula would make values stored
    // earlier unreadable.
    return int((i * 73 + 41) % 254) + 1;
}

} // namespace

QString Scramble(const QString& Text)
{
    QByteArray bytes = Text.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The rotation works on b - 1, in 0 to 254, and adds 1 afterwards, which keeps zero out of
        // the result. "A" is 65: 64 + 42 is 106, so 107 is stored at position 0.
        const int b = static_cast<unsigned char>(bytes[i]);
        if (b != 0)
            bytes[i] = char((b - 1 + scrambleStep(i)) % 255 + 1);
    }
    return platform::decode(bytes, CodePage::Windows1250);
}

QString Unscramble(const QString& Text)
{
    QByteArray bytes = platform::encode(Text, CodePage::Windows1250);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int b = static_cast<unsigned char>(bytes[i]);
        // A C++ remainder keeps the sign of its dividend, so 255 is added before the second one.
        // Byte 1 at position 0 gives 0 - 42 = -42, then 213, then 214, and Scramble turns 214
        // there back into 1.
        if (b != 0)
            bytes[i] = char(((b - 1 - scrambleStep(i)) % 255 + 255) % 255 + 1);
    }
    return QString::fromUtf8(bytes);
}
