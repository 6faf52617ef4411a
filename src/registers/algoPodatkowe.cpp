/*
 * Validates Polish tax, statistical and personal numbers by weighted check digits, EU VAT numbers
 * by a table of minimum lengths, and telephone numbers and postcodes by their shape. Number checks
 * clean the text first, then test length and digits, and only then calculate, because the digit
 * arithmetic relies on both. The EU functions all draw on euRows, and the functions that read data
 * out of a PESEL build on SprawdzPESEL or expect the caller to have run it.
 */
#include "registers/algoPodatkowe.h"

#include "core/woxDane.h"
#include "core/woxHTML.h"

#include <QDate>

#include <array>

namespace {

bool podatkoweIsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// An empty text passes, so callers must test the length as well.
bool podatkoweAllDigits(const QString& s)
{
    for (QChar c : s)
        if (!podatkoweIsDigit(c))
            return false;
    return true;
}

QString podatkoweOnlyDigits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (podatkoweIsDigit(c))
            out += c;
    return out;
}

int podatkoweDigit(const QString& s, int i) { return s.at(i).unicode() - u'0'; }

// The text without the blanks and dashes people write identifiers with; other characters stay,
// so a letter typed into a number keeps it from passing.
QString podatkoweBezSeparatorow(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c != u' ' && c != u'-' && c != u'\t')
            out += c;
    return out;
}

struct EuRow {
    const char16_t* kod;
    const char16_t* kraj;
    // Least number of characters after the country code; longer numbers are accepted.
    int minDlugosc;
    // Least number of digits among them, lower than the length where letters may occur: Austria
    // needs 9 characters but only 1 digit.
    int minCyfr;
};

// Searched in this order; codes compare exactly, letter case included.
constexpr std::array<EuRow, 28> euRows{{
    {u"AT", u"Austria", 9, 1},      {u"BE", u"Belgia", 9, 9},      {u"BG", u"Bułgaria", 9, 9},
    {u"CY", u"Cypr", 9, 1},         {u"CZ", u"Czechy", 8, 8},      {u"DE", u"Niemcy", 9, 9},
    {u"DK", u"Dania", 8, 8},        {u"EE", u"Estonia", 9, 9},     {u"EL", u"Grecja", 9, 9},
    {u"ES", u"Hiszpania", 9, 1},    {u"FI", u"Finlandia", 8, 8},   {u"FR", u"Francja", 11, 9},
    {u"HR", u"Chorwacja", 11, 11},  {u"HU", u"Węgry", 8, 8},       {u"IE", u"Irlandia", 8, 1},
    {u"IT", u"Włochy", 11, 11},     {u"LT", u"Litwa", 9, 9},       {u"LU", u"Luksemburg", 8, 8},
    {u"LV", u"Łotwa", 11, 11},      {u"MT", u"Malta", 8, 8},       {u"NL", u"Holandia", 12, 1},
    {u"PL", u"Polska", 10, 10},     {u"PT", u"Portugalia", 9, 9},  {u"RO", u"Rumunia", 2, 2},
    {u"SE", u"Szwecja", 12, 12},    {u"SI", u"Słowenia", 8, 8},    {u"SK", u"Słowacja", 10, 10},
    {u"XI", u"Irlandia Płn.", 6, 4},
}};

TFormatUE podatkoweFromRow(const EuRow& r)
{
    TFormatUE f;
    f.Znaleziony = true;
    f.Kod = QString::fromUtf16(r.kod);
    f.Kraj = QString::fromUtf16(r.kraj);
    f.MinDlugosc = r.minDlugosc;
    f.MinCyfr = r.minCyfr;
    return f;
}

}  // namespace

bool SprawdzNIP(const QString& Text, bool Raw)
{
    QString s = Text;
    // Raw demands ten bare digits; otherwise a "PL" prefix, dashes and blanks are removed first.
    if (!Raw) {
        s = s.trimmed();
        if (s.startsWith(u"PL", Qt::CaseInsensitive))
            s.remove(0, 2);
        s.remove(u'-');
        s.remove(u' ');
        s = s.trimmed();
    }
    if (s.size() != 10 || !podatkoweAllDigits(s))
        return false;
    static constexpr int weights[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += podatkoweDigit(s, i) * weights[i];
    // 1234563218 gives the sum 118 and remainder 8, its last digit. Remainder 10 has no digit, so
    // such a number is never valid.
    const int r = sum % 11;
    return r < 10 && r == podatkoweDigit(s, 9);
}

TNIP_UE RozdzielNIPUE(const QString& Text)
{
    TNIP_UE r;
    r.Kod = Text.left(2);
    r.Numer = Text.mid(2);
    // At this stage it only means that both parts are present; SprawdzNIPUE replaces it with the
    // real verdict.
    r.Poprawny = !r.Kod.isEmpty() && !r.Numer.isEmpty();
    return r;
}

TNIP_UE SprawdzNIPUE(const QString& Text)
{
    TNIP_UE r = RozdzielNIPUE(Text);
    if (r.Poprawny)
        r.Poprawny = SprawdzNumerUE(r.Kod, r.Numer, &r.Kraj);
    return r;
}

TFormatUE FormatUEKraju(const QString& Kod)
{
    for (const EuRow& row : euRows)
        if (Kod == QString::fromUtf16(row.kod))
            return podatkoweFromRow(row);
    return {};
}

bool SprawdzNumerUE(const QString& Kod, const QString& Numer, QString* NazwaKraju)
{
    // The floor of four characters applies to every country and is stricter than the Romanian row,
    // which asks for two.
    if (Kod.isEmpty() || Numer.size() < 4)
        return false;
    const TFormatUE f = FormatUEKraju(Kod);
    if (!f.Znaleziony)
        return false;
    // The name is written as soon as the code is known, so it may be filled even when the number
    // then fails.
    if (NazwaKraju)
        *NazwaKraju = f.Kraj;
    // Only length and digit count are tested; no national check digit is calculated here.
    return Numer.size() >= f.MinDlugosc && podatkoweOnlyDigits(Numer).size() >= f.MinCyfr;
}

TFormatUE FormatUEDanych(const QString& NIP, const QString& Kraj)
{
    QString code;
    for (QChar c : NIP.left(2))
        if (c.isLetter())
            code += c;
    for (const EuRow& row : euRows) {
        TFormatUE f = podatkoweFromRow(row);
        // Rows are tried in table order and either match is enough, so a country name can win over
        // a code further down: "PL…" with country "Austria" returns the AT row, and the number
        // keeps its "PL".
        if (f.Kod == code || (!Kraj.isEmpty() && f.Kraj.compare(Kraj, Qt::CaseInsensitive) == 0)) {
            f.Numer = NIP.startsWith(f.Kod, Qt::CaseInsensitive) ? NIP.mid(f.Kod.size()) : NIP;
            return f;
        }
    }
    // Reached when neither code nor country matched, for example a bare NIP or one with a small
    // "pl", since codes compare exactly above.
    if (SprawdzNIP(NIP, false)) {
        TFormatUE f;
        f.Znaleziony = true;
        f.Kod = QStringLiteral("PL");
        f.Kraj = QStringLiteral("Polska");
        f.Numer = podatkoweOnlyDigits(NIP.mid(NIP.startsWith(u"PL", Qt::CaseInsensitive) ? 2 : 0));
        f.MinDlugosc = f.MinCyfr = 10;
        return f;
    }
    return {};
}

bool SprawdzREGON(const QString& Text)
{
    // Written with blanks or dashes ("123-456-785") it is the same number; any other character
    // makes it no REGON.
    const QString t = podatkoweBezSeparatorow(Text);
    // 9 digits for a unit, 14 for a local unit; any other length is a mistyped number.
    if ((t.size() != 9 && t.size() != 14) || !podatkoweAllDigits(t))
        return false;
    static constexpr int w9[8] = {8, 9, 2, 3, 4, 5, 6, 7};
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += podatkoweDigit(t, i) * w9[i];
    // Remainder 10 counts as 0. For 123456785 the sum is 192 and 192 % 11 is 5, the ninth digit. A
    // 14-digit number must pass this on its first nine digits too.
    if ((sum % 11) % 10 != podatkoweDigit(t, 8))
        return false;
    // A 14-digit local-unit number carries its own check digit, which must hold too.
    if (t.size() == 14) {
        static constexpr int w14[13] = {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};
        int s14 = 0;
        for (int i = 0; i < 13; ++i)
            s14 += podatkoweDigit(t, i) * w14[i];
        return (s14 % 11) % 10 == podatkoweDigit(t, 13);
    }
    return true;
}

bool SprawdzPESEL(const QString& Text, bool Raw)
{
    const QString s = Raw ? Text : podatkoweBezSeparatorow(Text);
    if (s.size() != 11 || !podatkoweAllDigits(s))
        return false;
    static constexpr int weights[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += podatkoweDigit(s, i) * weights[i];
    // The last digit must bring the sum to a multiple of ten: a sum of 101 calls for 9.
    if ((10 - sum % 10) % 10 != podatkoweDigit(s, 10))
        return false;
    // The birth date must exist; the month carries the century: +80 for the 1800s, +0, +20,
    // +40 and +60 for the 1900s to the 2200s.
    int month = s.mid(2, 2).toInt();
    // Two digits give at most 99 / 20 = 4, so the index stays within the table. Month 27 means
    // code 1, the 2000s, and July; values such as 00, 13 or 20 leave no real month and fail in
    // isValid.
    const int centuryCode = month / 20;
    month -= centuryCode * 20;
    static constexpr int centuries[5] = {1900, 2000, 2100, 2200, 1800};
    const int year = centuries[centuryCode] + s.left(2).toInt();
    return QDate::isValid(year, month, s.mid(4, 2).toInt());
}

TDateTime DataUrodzeniaPESEL(const QString& Text)
{
    if (!SprawdzPESEL(Text, false))
        return 0;
    // The check cleans only its own copy, so the separators must be removed again before cutting
    // by position.
    const QString s = podatkoweBezSeparatorow(Text);
    int mm = s.mid(2, 2).toInt();
    // The month carries the century: +80 for the 1800s, +0, +20, +40 and +60 for the 1900s to
    // the 2200s (the check above made sure the date exists).
    static constexpr int centuries[5] = {1900, 2000, 2100, 2200, 1800};
    const int century = centuries[mm / 20];
    mm %= 20;
    const QDate d(century + s.mid(0, 2).toInt(), mm, s.mid(4, 2).toInt());
    return d.isValid() ? QDateToDateTime(d) : 0;
}

bool MezczyznaPESEL(const QString& Text)
{
    const QString s = podatkoweOnlyDigits(Text);
    if (s.size() < 10)
        return false;
    // An odd tenth digit means a man. The number is not validated here, and a text that is too
    // short also returns false, so false alone does not prove a woman; PlecPESEL checks first.
    return podatkoweDigit(s, 9) % 2 == 1;
}

QString PlecPESEL(const QString& Text)
{
    if (Text.isEmpty())
        return {};
    // The error message comes back in place of the sex, so callers must not treat every filled
    // result as an answer.
    if (!SprawdzPESEL(Text, false))
        return QStringLiteral("błędny Pesel!");
    return MezczyznaPESEL(Text) ? QStringLiteral("mężczyzna") : QStringLiteral("kobieta");
}

bool JestNumeremTelefonu(const QString& Text)
{
    // Only the first of several numbers separated by commas is examined.
    QString s = Text.section(u',', 0, 0);
    if (s.startsWith(u"+48"))
        s.remove(0, 3);
    if (s.startsWith(u"00"))
        s.remove(0, 2);
    // A plus sign still here after "+48" was removed means another country, whose number is
    // accepted without looking at its digits.
    if (s.startsWith(u'+'))
        return true;   // a foreign number
    s = s.toLower();
    // Cuts off an extension such as "wew. 12", whose digits would otherwise spoil the count below.
    const qsizetype w = s.indexOf(u'w');
    if (w >= 0)
        s.truncate(w);
    s = podatkoweOnlyDigits(s);
    if (s.size() == 9)
        return s.at(0) != u'0';
    // Ten digits are allowed only with a single leading zero.
    if (s.size() == 10)
        return s.at(0) == u'0' && s.at(1) != u'0';
    return false;
}

bool JestNumeremKomorkowym(const QString& Text)
{
    QString s = Text.section(u',', 0, 0);
    if (!JestNumeremTelefonu(s))
        return false;
    if (s.startsWith(u'+'))
        s.remove(0, 1);
    s = podatkoweOnlyDigits(s);
    if (s.startsWith(u"00"))
        s.remove(0, 2);
    if (s.startsWith(u'0'))
        s.remove(0, 1);
    if (s.isEmpty())
        return false;
    // 48 is removed only from eleven digits, so a nine-digit number that itself begins with 48
    // stays whole.
    if (s.size() == 11 && s.startsWith(u"48"))
        s.remove(0, 2);
    // Also stops the foreign numbers that JestNumeremTelefonu lets through, unless exactly nine
    // digits remain.
    if (s.size() != 9)
        return false;
    static const char16_t* prefixes[] = {u"50", u"51", u"53", u"57", u"60", u"66",
                                         u"69", u"72", u"73", u"78", u"79", u"88"};
    for (const char16_t* p : prefixes)
        if (s.startsWith(QStringView(p)))
            return true;
    return false;
}

bool SprawdzKodPocztowy(const QString& Text)
{
    // Six characters with a dash at index 2 and five digits leave no room for anything else.
    return Text.size() == 6 && Text.at(2) == u'-' && podatkoweOnlyDigits(Text).size() == 5;
}

QString OkregPocztowy(const QString& Text)
{
    const QString head = Text.left(2);
    // Only the first two characters count, so an unfinished postcode already gives a district.
    if (head.isEmpty() || !podatkoweAllDigits(head))
        return {};
    const int n = head.toInt();
    struct Range {
        // Highest two-digit prefix of the district, inclusive. The rows must stay in ascending
        // order, because the first one that is not exceeded wins: 31 passes over 29 and stops at
        // 34, "krakowski".
        int upTo;
        const char16_t* name;
    };
    static constexpr Range ranges[] = {
        {9, u"warszawski"},   {14, u"olsztyński"},  {19, u"białostocki"}, {24, u"lubelski"},
        {29, u"kielecki"},    {34, u"krakowski"},   {39, u"rzeszowski"},  {44, u"katowicki"},
        {49, u"opolski"},     {59, u"wrocławski"},  {64, u"poznański"},   {69, u"lubuski"},
        {74, u"szczeciński"}, {79, u"koszaliński"}, {84, u"gdański"},     {89, u"bydgoski"},
        {99, u"łódzki"},
    };
    for (const Range& r : ranges)
        if (n <= r.upTo)
            return QString::fromUtf16(r.name);
    return {};
}

bool JestAdresemIP(const QString& Text) { return IsIPv4Address(Text); }

TFormatUE FormatUEDanych(const TDane& Dane)
{
    return FormatUEDanych(Dane.NIP(), Dane.Kraj());
}
