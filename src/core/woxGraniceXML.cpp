/*
 * Scans an XML document for elements with more attributes, or a DOCTYPE with more values and
 * references, than NajwiecejAtrybutowXML, and words the reason in Polish. Bajty and Znaki present
 * raw bytes or decoded text as the same kind of row of ASCII codes, so one template, Skaner,
 * serves both. It walks the row once and stops at the first excess. It does not test whether the
 * document is well formed: a broken or cut-off one passes if it stays within the bound.
 * PrzekroczoneGraniceXML returns the reason, empty when there is none, and SprawdzGraniceXML
 * throws it.
 */
#include "core/woxGraniceXML.h"

#include "core/woxTypes.h"

#include <array>

namespace {

// ASCII of the code page 037 bytes (0x80 for the rest); the brackets of code page 1047 too.
constexpr std::array<uchar, 256> ebcdicAscii = {
    0x00, 0x01, 0x02, 0x03, 0x80, 0x09, 0x80, 0x7F, 0x80, 0x80, 0x80, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x80, 0x80, 0x08, 0x80, 0x18, 0x19, 0x80, 0x80, 0x1C, 0x1D, 0x1E, 0x1F,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x0A, 0x17, 0x1B, 0x80, 0x80, 0x80, 0x80, 0x80, 0x05, 0x06, 0x07,
    0x80, 0x80, 0x16, 0x80, 0x80, 0x80, 0x80, 0x04, 0x80, 0x80, 0x80, 0x80, 0x14, 0x15, 0x80, 0x1A,
    0x20, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x2E, 0x3C, 0x28, 0x2B, 0x7C,
    0x26, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x21, 0x24, 0x2A, 0x29, 0x3B, 0x80,
    0x2D, 0x2F, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,
    0x80, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0x80, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0x80, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x80, 0x80, 0x80, 0x5B, 0x80, 0x80,
    0x5E, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x5B, 0x5D, 0x80, 0x5D, 0x80, 0x80,
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0x5C, 0x80, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
};

// Lies just above the ASCII range, so it equals no sign the scanner looks for; the table above
// uses the same value.
constexpr uint kInny = 0x80;   // any character outside ASCII

// The bytes of a document as characters: units of 1, 2 or 4 bytes, an ASCII character where
// the unit holds one (at the byte `at` of the unit, every other byte zero), else kInny.
class Bajty {
public:
    // Only a pointer is kept, so the array must outlive this object. The first four bytes decide
    // the encoding; where no pattern fits, the document is read as single bytes from the start.
    explicit Bajty(const QByteArray& d) : p_(reinterpret_cast<const uchar*>(d.constData())), bytes_(d.size())
    {
        // Past the end this gives 0x100, which equals no byte, so in a very short document a
        // missing byte is not taken for a zero.
        const auto b = [&](qsizetype i) { return i < bytes_ ? uint(p_[i]) : 0x100u; };
        const uint b0 = b(0), b1 = b(1), b2 = b(2), b3 = b(3);
        // The order matters: the four-byte mark FF FE 00 00 begins with the two-byte mark FF FE
        // and would be taken for it if tested later. Marks are skipped through start_, while
        // patterns found by '<' start at 0, since that sign belongs to the document.
        if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF)
            start_ = 3;
        else if (b0 == 0xFF && b1 == 0xFE && b2 == 0 && b3 == 0)
            ustaw(4, 0, 4);
        else if (b0 == 0 && b1 == 0 && b2 == 0xFE && b3 == 0xFF)
            ustaw(4, 3, 4);
        else if (b0 == 0xFE && b1 == 0xFF)
            ustaw(2, 1, 2);
        else if (b0 == 0xFF && b1 == 0xFE)
            ustaw(2, 0, 2);
        else if (b0 == '<' && b1 == 0 && b2 == 0 && b3 == 0)
            ustaw(4, 0, 0);
        else if (b0 == 0 && b1 == 0 && b2 == 0 && b3 == '<')
            ustaw(4, 3, 0);
        else if (b0 == 0 && b1 == 0 && b2 == '<' && b3 == 0)
            ustaw(4, 2, 0);
        else if (b0 == 0 && b1 == '<' && b2 == 0 && b3 == 0)
            ustaw(4, 1, 0);
        else if (b0 == '<' && b1 == 0 && b3 == 0)
            ustaw(2, 0, 0);
        else if (b0 == 0 && b1 == '<' && b2 == 0)
            ustaw(2, 1, 0);
        else if (b0 == 0x4C && b1 == 0x6F && b2 == 0xA7 && b3 == 0x94)
            ebcdic_ = true;
        // The division drops an incomplete unit at the end, so reading a unit below size() stays
        // inside the data: 7 bytes with a two-byte mark give (7 - 2) / 2 = 2 units.
        n_ = (bytes_ - start_) / w_;
    }
    qsizetype size() const { return n_; }
    uint operator[](qsizetype i) const
    {
        const uchar* u = p_ + start_ + i * w_;
        if (w_ == 1)
            return ebcdic_ ? ebcdicAscii[u[0]] : (u[0] < 0x80 ? u[0] : kInny);
        // A non-zero byte elsewhere in the unit means a character beyond ASCII: the bytes 3C 01 in
        // little-endian UTF-16 are U+013C and must not pass for '<'.
        for (int k = 0; k < w_; ++k)
            if (k != at_ && u[k] != 0)
                return kInny;
        return u[at_] < 0x80 ? u[at_] : kInny;
    }
    QString tekst(qsizetype from, qsizetype to) const
    {
        // Positions count units, which are bytes here, so the range can be decoded as UTF-8
        // directly. In the other encodings characters beyond ASCII come out as question marks.
        if (w_ == 1 && !ebcdic_)
            return QString::fromUtf8(reinterpret_cast<const char*>(p_ + start_ + from), to - from);
        QString s;
        for (qsizetype i = from; i < to; ++i)
            s += (*this)[i] < kInny ? QChar(char16_t((*this)[i])) : QChar(u'?');
        return s;
    }

private:
    void ustaw(int w, int at, qsizetype start)
    {
        w_ = w;
        at_ = at;
        start_ = start;
    }
    const uchar* p_;
    qsizetype bytes_;
    qsizetype start_ = 0;
    qsizetype n_ = 0;
    int w_ = 1;
    int at_ = 0;
    bool ebcdic_ = false;
};

// Offers what Skaner needs over text that is already decoded, so no encoding has to be found. It
// keeps a reference, so the string must live as long as the object.
class Znaki {
public:
    explicit Znaki(const QString& s) : s_(s) {}
    qsizetype size() const { return s_.size(); }
    uint operator[](qsizetype i) const
    {
        const char16_t c = s_[i].unicode();
        return c < 0x80 ? uint(c) : kInny;
    }
    QString tekst(qsizetype from, qsizetype to) const { return s_.mid(from, to - from); }

private:
    const QString& s_;
};

// T must give size(), an operator[] returning an ASCII code or kInny, and tekst() for the message.
// An object is good for one pass, as position and line are not reset.
template <class T>
class Skaner {
public:
    explicit Skaner(const T& t) : t_(t), n_(t.size()) {}

    QString przejdz()
    {
        // Longer openings are tested before the plain "<!", which would end a comment or CDATA
        // section at its first '>' and let the rest be scanned as tags. Text between tags is
        // stepped over only to count lines.
        while (i_ < n_) {
            if (t_[i_] != '<') {
                krok();
            } else if (jest("<!--")) {
                pomin("-->");
            } else if (jest("<![CDATA[")) {
                pomin("]]>");
            } else if (jest("<?")) {
                pomin("?>");
            } else if (jest("<!DOCTYPE")) {
                if (!deklaracja())
                    return powod_;
            } else if (jest("<!") || jest("</")) {
                pomin(">");
            } else if (!znacznik()) {
                return powod_;
            }
        }
        return QString();
    }

private:
    bool jest(const char* s) const
    {
        // The end is tested before the read, so an opening cut off by the end of the document is
        // no match.
        qsizetype k = 0;
        for (; s[k]; ++k)
            if (i_ + k >= n_ || t_[i_ + k] != uint(uchar(s[k])))
                return false;
        return true;
    }
    void krok()
    {
        // Needs i_ below n_. Only line feeds count, so a CR LF pair is one line.
        if (t_[i_] == '\n')
            ++linia_;
        ++i_;
    }
    void pomin(const char* koniec)
    {
        // If the ending is missing, i_ lands beyond n_, which the loops take as the end. The
        // endings passed here hold no line feed, so jumping over them keeps the line count right.
        while (i_ < n_ && !jest(koniec))
            krok();
        i_ += qsizetype(qstrlen(koniec));
    }
    static bool odstep(uint c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // A start tag: every '=' outside its quoted values is one attribute.
    bool znacznik()
    {
        // A tag may span several lines, and the message names the one where it opens.
        const int linia = linia_;
        ++i_;
        const qsizetype nazwaOd = i_;
        while (i_ < n_ && !odstep(t_[i_]) && t_[i_] != '/' && t_[i_] != '>' && t_[i_] != '<')
            ++i_;
        const qsizetype nazwaDo = i_;
        int atrybutow = 0;
        while (i_ < n_) {
            const uint c = t_[i_];
            if (c == '>') {
                ++i_;
                return true;
            }
            if (c == '<')
                return true;   // not a tag the parsers accept: they stop here
            // Quoted values are passed over whole, so an '=' or '>' inside them has no effect: the
            // value "x?b=1" adds no attribute.
            if (c == '"' || c == '\'') {
                ++i_;
                while (i_ < n_ && t_[i_] != c)
                    krok();
                ++i_;
                continue;
            }
            // Counting before comparing lets exactly the permitted number through and stops at the
            // next one.
            if (c == '=' && ++atrybutow > NajwiecejAtrybutowXML) {
                powod_ = QStringLiteral("element <%1> w linii %2 ma więcej niż %3 atrybutów, a program czyta elementy "
                                        "najwyżej z %3 atrybutami.")
                             .arg(t_.tekst(nazwaOd, std::min(nazwaDo, nazwaOd + 80)))
                             .arg(linia)
                             .arg(NajwiecejAtrybutowXML);
                return false;
            }
            krok();
        }
        return true;
    }

    // A document type: its declarations may default attributes of elements and hold entities
    // with elements of their own; each quoted value, and each assignment, reference or quote
    // inside one, counts against the bound as an attribute would.
    bool deklaracja()
    {
        const int linia = linia_;
        i_ += 9;
        // True between '[' and ']'. Only there do values count, so the identifiers in front cost
        // nothing, and there a '>' closes an inner declaration and not the DOCTYPE.
        bool podzbior = false;
        int jednostek = 0;
        // One total runs through the whole declaration, over all its entities and attribute lists.
        const auto licz = [&](int ile) {
            jednostek += ile;
            if (jednostek <= NajwiecejAtrybutowXML)
                return true;
            powod_ = QStringLiteral("deklaracja typu dokumentu (DOCTYPE) od linii %1 ma więcej niż %2 wartości i odwołań, "
                                    "a program czyta najwyżej %2.")
                         .arg(linia)
                         .arg(NajwiecejAtrybutowXML);
            return false;
        };
        while (i_ < n_) {
            const uint c = t_[i_];
            // Tested before the quotes, since an apostrophe in a comment would otherwise open a
            // value and swallow the text after it.
            if (podzbior && jest("<!--")) {
                pomin("-->");
                continue;
            }
            if (podzbior && jest("<?")) {
                pomin("?>");
                continue;
            }
            if (c == '"' || c == '\'') {
                if (podzbior && !licz(1))
                    return false;
                ++i_;
                while (i_ < n_ && t_[i_] != c) {
                    const uint w = t_[i_];
                    // The value "p='1'" costs 4: one for itself, one for '=' and two for the inner
                    // quotes.
                    if (podzbior && (w == '=' || w == '&' || w == '%' || w == '<' || w == '"' || w == '\'') && !licz(1))
                        return false;
                    krok();
                }
                ++i_;
                continue;
            }
            // Signs outside quotes count too: a parameter entity declaration costs one for its '%'
            // and one for its value.
            if (podzbior && (c == '%' || c == '&') && !licz(1))
                return false;
            if (c == '[')
                podzbior = true;
            else if (c == ']')
                podzbior = false;
            else if (c == '>' && !podzbior) {
                ++i_;
                return true;
            }
            krok();
        }
        return true;
    }

    // Only a reference, so the source must outlive the scanner.
    const T& t_;
    qsizetype n_;
    // Counted in units of T, not in bytes.
    qsizetype i_ = 0;
    int linia_ = 1;
    // Filled just before znacznik or deklaracja returns false; przejdz then passes it on.
    QString powod_;
};

void zglos(const QString& powod, const QString& plik)
{
    // An empty reason means the document is within the bounds. Otherwise the message is built and,
    // if a file name was given, it follows on a line of its own.
    if (powod.isEmpty())
        return;
    QString tekst = QStringLiteral("Nie wczytuję tego dokumentu XML: ") + powod;
    if (!plik.isEmpty())
        tekst += QStringLiteral("\r\n") + plik;
    throw Exception(tekst);
}

} // namespace

QString PrzekroczoneGraniceXML(const QByteArray& Data)
{
    // Named on purpose: the scanner refers to it during the whole pass.
    const Bajty b(Data);
    return Skaner<Bajty>(b).przejdz();
}

QString PrzekroczoneGraniceXML(const QString& Text)
{
    const Znaki z(Text);
    return Skaner<Znaki>(z).przejdz();
}

// Returns normally only when no bound is exceeded; Plik serves the message alone.
void SprawdzGraniceXML(const QByteArray& Data, const QString& Plik) { zglos(PrzekroczoneGraniceXML(Data), Plik); }

void SprawdzGraniceXML(const QString& Text, const QString& Plik) { zglos(PrzekroczoneGraniceXML(Text), Plik); }
