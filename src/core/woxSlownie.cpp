/*
 * Writes integers and złoty amounts in Polish words, and integers as Roman numerals. NumberInWords
 * cuts a number into groups of three digits, spells each one from the words NumberWord gives, and
 * adds the noun of the group's size. Both amount functions go through slownieAmount, which rounds
 * to grosze first, spells the whole złoty and leaves the grosze as a fraction over 100. No state
 * is kept between calls.
 */
#include "core/woxSlownie.h"

#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"

namespace {

// The noun of one group size in its three Polish plural forms, UTF-8 encoded; PluralForm picks
// among them by the group's value.
struct SlownieGroup {
    const char* one;
    const char* few;
    const char* many;
};

// From the thousands up to the trillions (10^18), enough for any 64-bit count.
const SlownieGroup kSlownieGroups[] = {
    {"tysiąc", "tysiące", "tysięcy"},
    {"milion", "miliony", "milionów"},
    {"miliard", "miliardy", "miliardów"},
    {"bilion", "biliony", "bilionów"},
    {"biliard", "biliardy", "biliardów"},
    {"trylion", "tryliony", "trylionów"},
};

// A number from 1 to 999 in words, without trailing blanks.
QString slownieBelowThousand(int n)
{
    // Works from the hundreds down, taking off what is already spelled: 345 asks for the codes
    // 38300, 38040 and 38005.
    QString text;
    if (n >= 100) {
        text += NumberWord(38000 + n / 100 * 100);
        n %= 100;
    }
    if (n >= 20) {
        text += NumberWord(38000 + n / 10 * 10);
        n %= 10;
    }
    // Without this test 120 would end in the word for zero. The trim then takes off the blank that
    // tens and hundreds carry.
    if (n > 0)
        text += NumberWord(38000 + n);
    return text.trimmed();
}

// The form follows the group's own value, not the whole number: in 2012 the thousands noun is
// chosen for 2.
QString slownieNoun(const SlownieGroup& g, int64_t count)
{
    return PluralForm(count, QString::fromUtf8(g.one), QString::fromUtf8(g.few), QString::fromUtf8(g.many));
}

} // namespace

QString NumberWord(int Code)
{
    static const char* const units[] = {"zero", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć",
                                        "siedem", "osiem", "dziewięć", "dziesięć", "jedenaście",
                                        "dwanaście", "trzynaście", "czternaście", "piętnaście",
                                        "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
    static const char* const tens[] = {"dwadzieścia ", "trzydzieści ", "czterdzieści ", "pięćdziesiąt ",
                                       "sześćdziesiąt ", "siedemdziesiąt ", "osiemdziesiąt ", "dziewięćdziesiąt "};
    static const char* const hundreds[] = {"sto ", "dwieście ", "trzysta ", "czterysta ", "pięćset ",
                                           "sześćset ", "siedemset ", "osiemset ", "dziewięćset "};
    const int n = Code - 38000;
    if (n >= 0 && n <= 19)
        return QString::fromUtf8(units[n]);
    // The table begins at twenty, so 20 maps to index 0 and 90 to index 7. A code such as 38025
    // matches no branch and gives an empty text.
    if (n >= 20 && n <= 90 && n % 10 == 0)
        return QString::fromUtf8(tens[n / 10 - 2]);
    if (n >= 100 && n <= 900 && n % 100 == 0)
        return QString::fromUtf8(hundreds[n / 100 - 1]);
    return {};
}

QString NumberInWords(int64_t N)
{
    if (N == 0)
        return NumberWord(38000);
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in int64_t.
    // The magnitude stays below 10^19, so seven groups are enough.
    uint64_t n = N < 0 ? uint64_t(0) - uint64_t(N) : uint64_t(N);
    // Split into groups of three digits, lowest first.
    int groups[7] = {};
    int count = 0;
    while (n > 0) {
        groups[count++] = int(n % 1000);
        n /= 1000;
    }
    QStringList words;
    if (N < 0)
        words << QStringLiteral("minus");
    // Highest group first; empty groups add neither a number nor a noun. 1002012 is held as 12, 2,
    // 1 and becomes «jeden milion dwa tysiące dwanaście».
    for (int i = count - 1; i >= 0; --i) {
        const int g = groups[i];
        if (g == 0)
            continue;
        if (i == 0) {
            words << slownieBelowThousand(g);
        } else if (g == 1) {
            // "jeden tysiąc", "jeden milion": as the amount is written out on a cheque or invoice.
            words << NumberWord(38001) << QString::fromUtf8(kSlownieGroups[i - 1].one);
        } else {
            words << slownieBelowThousand(g) << slownieNoun(kSlownieGroups[i - 1], g);
        }
    }
    return words.join(QLatin1Char(' '));
}

namespace {

// Rounded to grosze; the sign comes from the rounded amount, so -0.004 is plain zero.
void slownieSplit(Currency amount, bool& negative, int64_t& zloty, int& grosze)
{
    // The amount's units are ten-thousandths of a złoty, so dividing by 100 gives grosze: 12.35 is
    // 123500 units, then 1235 grosze, then 12 and 35.
    const int64_t grosz = RoundedMulDiv(amount.units(), 1, 100);
    negative = grosz < 0;
    const uint64_t mag = negative ? uint64_t(0) - uint64_t(grosz) : uint64_t(grosz);
    zloty = int64_t(mag / 100);
    grosze = int(mag % 100);
}

QString slownieAmount(Currency amount, bool withNoun)
{
    bool negative = false;
    int64_t zloty = 0;
    int grosze = 0;
    slownieSplit(amount, negative, zloty, grosze);
    // zloty is a magnitude here. The minus is put in front at the end, as -0.50 has a whole part
    // of zero that could not carry the sign.
    QString text = NumberInWords(zloty);
    if (withNoun) {
        static const char* const forms[] = {"złoty", "złote", "złotych"};
        // The order of forms has to match the numeric values of PluralFormOf's result.
        text += QLatin1Char(' ') + QString::fromUtf8(forms[int(PluralFormOf(zloty))]);
    }
    text += QStringLiteral(" %1/100").arg(grosze, 2, 10, QLatin1Char('0'));
    return negative ? QStringLiteral("minus ") + text : text;
}

} // namespace

QString KwotaSlownie(Currency Amount) { return slownieAmount(Amount, false); }

QString KwotaSlownieZlote(Currency Amount) { return slownieAmount(Amount, true); }

QString IntToRoman(int N)
{
    if (N <= 0)
        return {};
    if (N >= 3999)
        return QString::number(N);
    // Values run downwards with the subtractive pairs in between, so taking the largest fitting
    // one each time gives the usual numeral: 1994 becomes M, CM, XC, IV.
    static const struct { int value; const char* text; } table[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
        {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    QString text;
    for (const auto& t : table)
        while (N >= t.value) {
            text += QLatin1String(t.text);
            N -= t.value;
        }
    return text;
}
