/*
 * Calculates and verifies the check characters of goods, postal, book, prescription and vehicle
 * codes, and recognises the look of a document number. Most functions first reduce the text to its
 * digits, so dashes and blanks do not matter to them. The calculating functions give an empty text
 * when there are too few digits, the checking ones compare that result with the last digit, and
 * the completing ones append it. The VIN and document number checks look at the text itself
 * instead.
 */
#include "registers/algoKody.h"

namespace {

bool kodyIsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString kodyDigits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (kodyIsDigit(c))
            out += c;
    return out;
}

int kodyVal(QChar c) { return c.unicode() - u'0'; }

// GS1 check digit; `firstWeight` is the weight of the first digit (1 or 3), alternating.
QChar kodyGs1(const QString& digits, int firstWeight)
{
    int sum = 0;
    int w = firstWeight;
    for (QChar c : digits) {
        sum += kodyVal(c) * w;
        w = w == 3 ? 1 : 3;
    }
    // The digit that lifts the sum to a multiple of ten. For 590123412345 with first weight 1 the
    // sum is 83, so the digit is 7; the outer % 10 turns 10 into 0 when the sum already ends in 0.
    return QChar(u'0' + (10 - sum % 10) % 10);
}

}  // namespace

QString CyfraKontrolnaEAN(const QString& Text)
{
    const QString d = kodyDigits(Text);
    // Fewer than 12 digits give an empty text; digits after the twelfth are ignored, so a full
    // EAN-13 may be passed as well.
    if (d.size() < 12)
        return {};
    return QString(kodyGs1(d.left(12), 1));
}

bool SprawdzEAN13(const QString& Text)
{
    const QString d = kodyDigits(Text);
    return d.size() == 13 && QString(d.at(12)) == CyfraKontrolnaEAN(d.left(12));
}

QString EAN13ZCyfr(const QString& Text)
{
    // Short numbers are filled with zeros on the left and long ones cut to 12, so the result has
    // 13 digits whatever the input: "123" gives 0000000001236.
    const QString body = kodyDigits(Text).left(12).rightJustified(12, u'0');
    return body + CyfraKontrolnaEAN(body);
}

bool EANWewnetrzny(const QString& Text)
{
    return SprawdzEAN13(Text) && (Text.startsWith(u"04") || Text.startsWith(u"20"));
}

QString CyfraKontrolnaNadania(const QString& Text)
{
    const QString d = kodyDigits(Text);
    if (d.size() < 19)
        return {};
    // The last digit before the check digit must weigh 3. With 19 digits that means starting at 3,
    // while the 12 digits of an EAN start at 1.
    return QString(kodyGs1(d.left(19), 3));
}

bool SprawdzNumerNadania(const QString& Text)
{
    const QString d = kodyDigits(Text);
    return d.size() == 20 && QString(d.at(19)) == CyfraKontrolnaNadania(d.left(19));
}

QString UzupelnijNumerNadania(const QString& Text)
{
    // Exactly 19 characters are required, and the digit count in CyfraKontrolnaNadania then fails
    // if one of them is not a digit. What comes back is therefore 20 digits or nothing.
    if (Text.size() != 19)
        return {};
    const QString check = CyfraKontrolnaNadania(Text);
    return check.isEmpty() ? QString() : Text + check;
}

bool SprawdzISBN(const QString& Text)
{
    const QString d = kodyDigits(Text);
    // The EAN form of an ISBN-13 uses both book prefixes, 978 and 979.
    if (SprawdzEAN13(d) && (d.startsWith(u"978") || d.startsWith(u"979")))
        return true;
    int sum = 0;
    for (int i = 0; i < 9 && i < d.size(); ++i)
        sum += kodyVal(d.at(i)) * (10 - i);
    // Weights run from 10 down to 2. For 030640615 the sum is 130, 130 % 11 is 9, and the check
    // digit is 2.
    const int required = (11 - sum % 11) % 11;
    if (d.size() >= 10)
        return kodyVal(d.at(9)) == required;
    // An ISBN-10 whose check value is 10 is written with a final X.
    if (d.size() == 9 && required == 10) {
        // The X is no digit and was dropped from d, which is why nine digits are left and the
        // original text has to be looked at.
        QString t = Text.trimmed();
        return t.endsWith(u'X', Qt::CaseInsensitive);
    }
    return false;
}

QString ISBNnaEAN(const QString& Text)
{
    if (!SprawdzISBN(Text) || SprawdzEAN13(Text))
        return Text;
    const QString d = kodyDigits(Text);
    if (d.size() < 9)
        return Text;
    // The ISBN-10 check digit is left behind, because the 978 prefix calls for a new one:
    // 0306406152 becomes 9780306406157.
    return EAN13ZCyfr(u"978" + d.left(9));
}

QChar CyfraKontrolnaRecepty(const QString& Text)
{
    static constexpr int weights[4] = {3, 7, 9, 1};   // by position mod 4: 0, 1, 2, 3
    const QString d = kodyDigits(Text);
    int sum = 0;
    // Positions count from 1, so the first digit weighs 7, then 9, 1, 3 and round again. For "123"
    // the sum is 7 + 18 + 3 = 28 and the digit is 8, the remainder itself and not its complement
    // to ten.
    for (int p = 1; p <= d.size(); ++p)
        sum += kodyVal(d.at(p - 1)) * weights[p % 4];
    return QChar(u'0' + sum % 10);
}

bool SprawdzNumerRecepty(const QString& Text)
{
    // An empty number counts as correct; only a filled one is tested.
    if (Text.isEmpty())
        return true;
    return Text.back() == CyfraKontrolnaRecepty(Text.left(Text.size() - 1));
}

QString UzupelnijNumerRecepty(const QString& Text)
{
    return Text + CyfraKontrolnaRecepty(Text);
}

bool SprawdzVIN(const QString& Text)
{
    const QString v = Text.toUpper();
    if (v.size() != 17 || v.contains(u'I') || v.contains(u'O') || v.contains(u'Q'))
        return false;
    const QString tail = v.mid(12, 5);
    for (QChar c : tail)
        if (!kodyIsDigit(c))
            return false;
    const QChar first = v.at(0);
    if (first < u'1' || first > u'5')
        return true;   // outside North America there is no check digit
    // Weight 0 at index 8 belongs to the check character, which must not influence its own sum.
    static constexpr int weights[17] = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXYZ");
    // Runs parallel to letters, so the two must keep the same length and order.
    static constexpr int letterValues[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 7, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        const QChar c = v.at(i);
        int value;
        if (kodyIsDigit(c)) {
            value = kodyVal(c);
        } else {
            const qsizetype k = letters.indexOf(c);
            if (k < 0)
                return false;
            value = letterValues[k];
        }
        sum += value * weights[i];
    }
    // Remainder 10 is written as X. Seventeen ones give a sum of 89 and remainder 1, which matches
    // the 1 at index 8.
    const int r = sum % 11;
    return r == 10 ? v.at(8) == u'X' : v.at(8) == QChar(u'0' + r);
}

bool JestNumeremDokumentu(const QString& Text)
{
    if (Text.isEmpty() || !Text.contains(u'/') || Text.contains(u':'))
        return false;
    // A blank is tolerated only after an invoice mark: "FV 12/2024" passes, "12/2024 z dnia" does
    // not.
    if (Text.contains(u' ') && !(Text.startsWith(u"F ", Qt::CaseInsensitive) || Text.startsWith(u"FS", Qt::CaseInsensitive)
                                 || Text.startsWith(u"FV", Qt::CaseInsensitive)))
        return false;
    if (Text.contains(u"ORYGINAŁ", Qt::CaseInsensitive))
        return false;
    // Texts that begin with one of these words are taken as a label rather than a number.
    for (const char16_t* p : {u"nr", u"numer", u"rachunku", u"rej"})
        if (Text.startsWith(QStringView(p), Qt::CaseInsensitive))
            return false;
    return true;
}
