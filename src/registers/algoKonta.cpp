/*
 * Checks, completes, formats and splits bank account numbers. The checks all come down to one
 * path: CyfryIBAN rewrites the text as digits and Modulo97 must leave 1. UzupelnijNRB runs the
 * same sum backwards to find the check digits, and the functions for social insurance and tax
 * accounts assemble 24 digits, pass them through it and then format the result. Formatting returns
 * a text that fails the check unchanged.
 */
#include "registers/algoKonta.h"

#include "registers/algoPodatkowe.h"

namespace {

bool kontaIsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString kontaDigits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (kontaIsDigit(c))
            out += c;
    return out;
}

// CyfryIBAN skips characters it does not know, so the shape must be tested before this sum means
// anything.
bool kontaTest(const QString& s) { return Modulo97(CyfryIBAN(s)) == 1; }

bool kontaIsCapital(QChar c) { return c >= u'A' && c <= u'Z'; }

bool kontaAllDigits(const QString& s)
{
    for (QChar c : s)
        if (!kontaIsDigit(c))
            return false;
    return true;
}

// The electronic form of an IBAN: country letters, two check digits, then capitals and digits.
bool kontaIbanShape(const QString& s)
{
    if (s.size() < 4 || !kontaIsCapital(s.at(0)) || !kontaIsCapital(s.at(1)) || !kontaIsDigit(s.at(2))
        || !kontaIsDigit(s.at(3)))
        return false;
    for (qsizetype i = 4; i < s.size(); ++i)
        if (!kontaIsDigit(s.at(i)) && !kontaIsCapital(s.at(i)))
            return false;
    return true;
}

// An account as people write it: blanks and dashes between the groups, the country letters in
// either case. What is left is checked as it stands.
QString kontaZnormalizowany(const QString& Text)
{
    QString s;
    for (QChar c : Text)
        if (c != u' ' && c != u'-' && c != u'\t')
            s += c;
    return s.toUpper();
}

// 26 digits as check digits and six groups of four.
QString kontaGroups(const QString& digits)
{
    QString out = digits.left(2);
    for (int i = 2; i < digits.size(); i += 4)
        out += u' ' + digits.mid(i, 4);
    return out;
}

}  // namespace

bool SprawdzNRB(const QString& Text, bool Raw)
{
    // With Raw the text must already be in electronic form; a blank, dash or small letter makes it
    // fail.
    const QString s = Raw ? Text : kontaZnormalizowany(Text);
    // Bare digits are a Polish account and are checked only with "PL" in front: testing them as
    // an IBAN of their own would let about one mistyped number in 97 through.
    if (s.size() == 26)
        return kontaAllDigits(s) && kontaTest(u"PL" + s);
    if (s.size() == 28)
        return kontaIbanShape(s) && kontaTest(s);
    return false;
}

bool SprawdzIBAN(const QString& Text)
{
    const QString s = kontaZnormalizowany(Text);
    // ISO 13616 allows up to 34 characters; the shortest national form (Norway) has 15.
    return s.size() >= 15 && s.size() <= 34 && kontaIbanShape(s) && kontaTest(s);
}

QString CyfryIBAN(const QString& Text)
{
    // The country letters and check digits go to the end before the sum, and letters become 10 to
    // 35. "PL61" at the front turns into 252161 at the back.
    const QString moved = Text.mid(4) + Text.left(4);
    QString out;
    for (QChar c : moved) {
        if (c >= u'A' && c <= u'Z')
            out += QString::number(c.unicode() - u'A' + 10);
        else if (kontaIsDigit(c))
            out += c;
    }
    return out;
}

int Modulo97(const QString& Digits)
{
    QString rest;
    qsizetype pos = 0;
    while (pos < Digits.size()) {
        // A whole account has too many digits for a 64-bit integer, so it is divided in pieces of
        // up to eight, each starting with the remainder so far. For 123456789 the first piece
        // leaves 3, the second is 39, and the result is 39.
        const qsizetype take = 8 - rest.size();
        QString piece = rest + Digits.mid(pos, take);
        pos += take;
        bool ok = false;
        const qint64 v = piece.toLongLong(&ok);
        rest = QString::number(ok ? v % 97 : 0);
    }
    return rest.isEmpty() ? 0 : rest.toInt();
}

QString FormatujNRB(const QString& Text)
{
    if (!SprawdzNRB(Text, false))
        return Text;
    const QString digits = kontaDigits(Text);
    // A 28-character IBAN with letters in its body has fewer digits and is returned as it was.
    if (digits.size() != 26)
        return Text;
    QString kept;
    for (QChar c : Text)
        if (c.isLetterOrNumber() || c == u'-' || c == u'.' || c == u'_')
            kept += c;
    QString prefix;
    // The two leading characters are kept as typed, in either case, only when nothing but the 26
    // digits follows them.
    if (kept.size() == digits.size() + 2 && kept.endsWith(digits) && SprawdzNRB(kept, false))
        prefix = kept.left(2);
    return prefix + kontaGroups(digits);
}

QString FormatujKonto(const QString& Text)
{
    // Only the bare 26-digit form is grouped here; a number with country letters or blanks stays
    // as it is.
    if (Text.size() != 26 || !SprawdzNRB(Text, false))
        return Text;
    return kontaGroups(kontaDigits(Text));
}

TBankSkladnikiNumeruKonta RozbierzNRB(const QString& Text)
{
    TBankSkladnikiNumeruKonta r;
    QString s = Text;
    s.remove(u' ');
    const QString digits = kontaDigits(s);
    // A complete number splits into 2 check digits, 8 of the bank and 16 of the account. Only the
    // digits are tested, so leading country letters do not matter.
    if (digits.size() == 26 && SprawdzNRB(digits, true)) {
        r.PelnyNumer = true;
        r.Kontrolne = digits.left(2);
        r.NumerBanku = digits.mid(2, 8);
        r.NumerRachunku = digits.mid(10);
    } else {
        r.NumerOdBanku = true;
        r.NumerBanku = digits.left(8);
        // For an incomplete number the part after the dash is the account: "10901014-123" gives
        // bank 10901014 and account 123. Without a dash everything after the eighth digit is
        // taken.
        const qsizetype dash = s.indexOf(u'-');
        r.NumerRachunku = dash >= 0 ? s.mid(dash + 1) : digits.mid(8);
    }
    r.ZnanyBank = r.NumerBanku.size() == 8 && SprawdzNumerRozliczeniowy(r.NumerBanku)
                  && QStringLiteral("1289").contains(r.NumerBanku.at(0));
    // When nothing could be cut out, the whole text is kept as the account so that the input is
    // not lost.
    if (!Text.isEmpty() && r.NumerBanku.isEmpty() && r.NumerRachunku.isEmpty())
        r.NumerRachunku = Text;
    return r;
}

bool SprawdzNumerRozliczeniowy(const QString& Text)
{
    const QString d = kontaDigits(Text);
    if (d.size() < 8)
        return false;
    static constexpr int weights[7] = {7, 1, 3, 9, 7, 11, 3};
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += (d.at(i).unicode() - u'0') * weights[i];
    // The eighth digit is the sum modulo 10: for 10901014 the sum is 7 + 27 + 7 + 3 = 44, which
    // gives 4. Further digits are ignored, so a longer number may be passed.
    return sum % 10 == d.at(7).unicode() - u'0';
}

QString UzupelnijNRB(const QString& Text)
{
    QString s = Text;
    const qsizetype dash = s.indexOf(u'-');
    // The short form with a dash gets its account part filled with zeros to 16 digits, which with
    // 8 bank digits makes the 24 required below.
    if (dash >= 0)
        s = s.left(dash) + s.mid(dash + 1).rightJustified(16, u'0');
    if (s.size() != 24)
        return {};
    // "PL00" in IBAN digits is 2521 00.
    const int check = 98 - Modulo97(s + u"252100");
    // The remainder lies between 0 and 96, so the check number lies between 2 and 98; a single
    // digit needs the leading zero to keep the length at 26.
    return QString::number(check).rightJustified(2, u'0') + s;
}

QString KontoZUS(const QString& NIP, const QString& Kod)
{
    const QString nip = kontaDigits(NIP);
    if (!SprawdzNIP(nip, false) || Kod.size() != 3)
        return {};
    // 11 fixed digits, 3 of Kod and 10 of the NIP make the 24 that UzupelnijNRB expects.
    return FormatujNRB(UzupelnijNRB(u"60000002026" + Kod + nip));
}

bool JestKontemZUS(const QString& Account)
{
    QString s = Account;
    s.remove(u' ');
    // Offsets in the 26-digit form: 2 check digits, 11 fixed ones, 3 of the code, then the NIP at
    // 16.
    return SprawdzNRB(s, false) && s.mid(2, 11) == u"60000002026" && SprawdzNIP(s.mid(16, 10), false);
}

QString MikrorachunekPodatkowy(const QString& Identyfikator, bool ZPESEL)
{
    const QString id = kontaDigits(Identyfikator);
    if (ZPESEL ? !SprawdzPESEL(id, false) : !SprawdzNIP(id, false))
        return {};
    // 11 fixed digits, one telling PESEL (1) from NIP (2), and the identifier filled with zeros on
    // the right to 12: two zeros after a NIP, one after a PESEL.
    return FormatujNRB(UzupelnijNRB(u"10100071222" + QChar(ZPESEL ? u'1' : u'2') + id.leftJustified(12, u'0')));
}

bool SprawdzKarte(const QString& Text)
{
    const QString d = kontaDigits(Text);
    if (d.size() != 16)
        return false;
    int sum = 0;
    for (int i = 0; i < 16; ++i) {
        int v = (d.at(i).unicode() - u'0') * (i % 2 == 0 ? 2 : 1);
        // Subtracting 9 equals adding the two digits: 7 doubled is 14 and counts as 5.
        if (v > 9)
            v -= 9;
        sum += v;
    }
    return sum % 10 == 0;
}
