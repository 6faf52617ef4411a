/*
 * Tests one list row against search words, an initial letter or a period; an empty filter lets the
 * row pass. The word searches all end in MatchesAllWords, for which a record or a set of values is
 * first joined into one text. Quoted phrases survive the split at blanks because their own blanks
 * are no-break spaces until the pieces are compared.
 */
#include "core/woxFilters.h"

#include "core/woxBaseObject.h"
#include "core/woxZnaki.h"

#include <cmath>

namespace {

const QChar filterNbsp(0x00A0);

QString filterCollapseBlanks(QString s)
{
    s.replace(QLatin1String("  "), QLatin1String(" "));
    return s;
}

// Blanks inside double quotes become no-break spaces; the quotes become blanks.
QString filterProtectQuoted(const QString& query)
{
    if (!query.contains(QLatin1Char('"')))
        return query;
    QString out;
    // A quote without a partner protects every blank up to the end of the query.
    bool inside = false;
    for (QChar c : query) {
        if (c == QLatin1Char('"')) {
            inside = !inside;
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char(' ') && inside) {
            out += filterNbsp;
        } else {
            out += c;
        }
    }
    return out;
}

QString filterPlainUpper(const QString& text)
{
    return OnlyLetters(StripPolishLetters(text)).toUpper();
}

// Property names looked up at run time. MatchesDane passes over a name the class lacks without any
// error, so a renamed property has to be changed here too.
const char* const daneSearchFields[] = {
    "Imie", "Nazwisko", "Firma", "Dzial", "DopisekAdresu", "Adres", "Kod", "Miasto", "Powiat", "Wojewodztwo",
    "Kraj", "NIP", "Regon", "BDO", "KRS", "PKD", "email", "telefon", "komorka", "faks", "zwrot", "ID", "PESEL",
    "Dowod", "Paszport", "Prawko", "www", "Teryt", "InnyOdbiorca", "AdresWysylki", "KodWysylki", "MiastoWysylki",
    "KrajWysylki", "Konto", "DrugieKonto", "TrzecieKonto", "InneKontoDoWplat", "SWIFT", "exIBAN", "Handlowiec",
    "Grupa", "Samochod"};

} // namespace

QStringList SplitQueryWords(const QString& query)
{
    QString q = query.trimmed();
    if (q.isEmpty())
        return {};
    q = filterCollapseBlanks(filterProtectQuoted(filterCollapseBlanks(q)));
    QStringList pieces = q.split(QLatin1Char(' '));
    for (QString& p : pieces)
        p.replace(filterNbsp, QLatin1Char(' '));
    return pieces;
}

bool MatchesAllWords(const QString& query, const QString& text)
{
    if (query.isEmpty())
        return true;
    // Blanks must be protected before the split. The query a "b c" yields the pieces a, b c and an
    // empty one left by the closing quote, which the loop skips.
    const QString q = filterCollapseBlanks(filterProtectQuoted(filterCollapseBlanks(query)));
    for (QString piece : q.split(QLatin1Char(' '))) {
        if (piece.isEmpty())
            continue;
        piece.replace(filterNbsp, QLatin1Char(' '));
        if (text.isEmpty() || !text.contains(piece, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool MatchesAllWordsJoin(const QString& query, const WoxValues& values)
{
    return MatchesAllWords(query, JoinScalarValues(values));
}

bool MatchesDane(const QString& query, const TWoxBaseObject& dane)
{
    if (query.isEmpty())
        return true;
    WoxValues values;
    for (const char* field : daneSearchFields) {
        const TPropInfo* p = dane.ClassType().FindProperty(QString::fromLatin1(field));
        if (p && p->HasGetter())
            values << WoxValue(VarToText(p->Read(dane)));
    }
    // In one joined text each word may be found in a different field, for instance a name and a
    // town.
    return MatchesAllWords(query, JoinScalarValues(values));
}

bool MatchesInitial(const QString& pattern, const QString& text)
{
    if (pattern.isEmpty() || pattern == QLatin1String("*"))
        return true;
    // A pattern starting with a star bypasses filterPlainUpper, so the star itself reaches the
    // test below.
    const QString p = pattern.startsWith(QLatin1Char('*')) ? QStringLiteral("*") : filterPlainUpper(pattern);
    const QString t = filterPlainUpper(text);
    if (t.isEmpty() || p.isEmpty())
        return false;
    const QChar pc = p.at(0), tc = t.at(0);
    const auto plainLetter = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    if (pc == QLatin1Char('*'))
        return true;
    if (plainLetter(pc) && tc == pc)
        return true;
    // A text whose first remaining character lies outside A to Z is found under A; no other letter
    // would find it.
    return pc == QLatin1Char('A') && !plainLetter(tc);
}

bool DateInRange(bool withTime, TDateTime value, TDateTime fromDate, TDateTime toDate)
{
    if (fromDate == 0 && toDate == 0)
        return true;
    // Without the time a whole day fits a limit at its midnight: 45000.75 passes toDate 45000, but
    // fails it when withTime is set.
    const TDateTime v = withTime ? value : std::floor(value);
    if (v < fromDate)
        return false;
    return toDate == 0 || v <= toDate;
}

bool YearInRange(int year, TDateTime fromDate, TDateTime toDate)
{
    // Unlike in DateInRange, one open limit is enough to let every year pass.
    if (year == 0 || fromDate == 0 || toDate == 0)
        return true;
    return year >= DateTimeToQDate(fromDate).year() && year <= DateTimeToQDate(toDate).year();
}

bool IsWholeMonth(TDateTime fromDate, TDateTime toDate)
{
    if (fromDate == 0 || toDate == 0)
        return false;
    const QDate f = DateTimeToQDate(fromDate), t = DateTimeToQDate(toDate);
    // The crossed comparison also forces both dates into the same month: 1 to 29 February passes
    // in a leap year, 1 to 28 February does not.
    return f == QDate(t.year(), t.month(), 1) && t == QDate(f.year(), f.month(), f.daysInMonth());
}
