/*
 * Holds lines of text, each with an object pointer and a number, and finds, adds, sorts and joins
 * them. Searching, sorting, duplicate checks and name lookup go through CompareStrings, so the
 * options word decides which texts count as equal. The joining calls lead to AddMode, then the
 * virtual Add, then AddObject, which appends or, in a sorted list, inserts where findSorted says.
 * That binary search relies on the lines already being in CompareStrings order. Attached objects
 * are not freed here, except the nested lists that TwoxArrayOfStrings creates per key.
 */
#include "core/woxStrings.h"

#include "core/woxBaseObject.h"
#include "core/woxDefs.h"
#include "core/woxKonwersje.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <memory>

WOX_DEFINE_CLASS(TCustomWoxStrings)
WOX_DEFINE_CLASS(TWoxStrings)
WOX_DEFINE_CLASS(TwoxArrayOfStrings)
WOX_DEFINE_CLASS(TWoxCurrencyStringList)

TPickHook PickHook;

namespace {

// Decomposition splits a letter such as "ó" into "o" and a combining mark, and the marks are then
// dropped, so "Łódź" gives "Lodz".
QString stringsStripDiacritics(const QString& s)
{
    QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // The Polish l with stroke has no decomposition in Unicode, so it must be mapped by hand.
        if (c == QChar(0x0142)) c = QLatin1Char('l');
        else if (c == QChar(0x0141)) c = QLatin1Char('L');
        out += c;
    }
    return out;
}

const QCollator& stringsCollatorFor(quint16 options)
{
    // Building a collator is costly, so one is kept for each combination of the three options it
    // depends on. The shared pointer keeps a returned reference valid when the hash grows.
    static QHash<quint16, std::shared_ptr<QCollator>> cache;
    // Bits that do not affect the collator, such as wsoSorted, are masked out so that they do not
    // create extra entries.
    const quint16 key = options & (wsoCaseSensitive | wsoIgnoreSymbols | wsoDigitsAsNumbers);
    auto it = cache.find(key);
    if (it == cache.end()) {
        auto c = std::make_shared<QCollator>(QLocale(QLocale::Polish, QLocale::Poland));
        c->setCaseSensitivity(key & wsoCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        c->setIgnorePunctuation(key & wsoIgnoreSymbols);
        c->setNumericMode(key & wsoDigitsAsNumbers);
        it = cache.insert(key, c);
    }
    return *it.value();
}

} // namespace

int CompareTextPL(const QString& a, const QString& b)
{
    const int r = stringsCollatorFor(0).compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

TCustomWoxStrings::TCustomWoxStrings(int capacity, quint16 options)
{
    if (capacity > 0)
        SetCapacity(capacity);
    SetOptions(options);
}

TCustomWoxStrings TCustomWoxStrings::CreateOpt(quint16 options) { return TCustomWoxStrings(0, options); }

TCustomWoxStrings::TCustomWoxStrings(const QStringList& texts, quint16 options)
{
    SetCapacity(int(texts.size()) + 1);
    // The sort bit is held back while adding, so the lines are sorted once at the end. The
    // comparison bits are already set, because AddMode with mode 0 uses them to skip repeats:
    // without wsoCaseSensitive, "Kot" and "kot" leave one line.
    SetOptions(options & ~wsoSorted);
    for (const QString& t : texts)
        AddMode(t, 0);
    SetOptions(options);
}

TCustomWoxStrings::TCustomWoxStrings(const WoxValues& values, quint16 options)
{
    SetCapacity(int(values.size()) + 1);
    SetOptions(options & ~wsoSorted);
    for (const WoxValue& v : values)
        AddMode(VarToText(v.variant()), 0);
    SetOptions(options);
}

// The lines are read with options 0 and sorted afterwards, so repeated lines survive even when the
// options ask for a sorted list.
TCustomWoxStrings TCustomWoxStrings::CreateFromText(const QString& text, quint16 options)
{
    TCustomWoxStrings list(int(text.count(QLatin1Char('\r'))) + 1, 0);
    list.SetText(text);
    list.SetOptions(options);
    return list;
}

void TCustomWoxStrings::SetOptions(quint16 options)
{
    if (options == options_)
        return;
    // Any change of the word re-sorts a sorted list, since new comparison bits can change the
    // order that findSorted depends on. Lines that become equal are kept.
    options_ = options;
    if (Sorted())
        Sort();
}

void TCustomWoxStrings::SetCapacity(int c)
{
    capacity_ = std::max(c, int(lines_.size()));
    lines_.reserve(capacity_);
}

int TCustomWoxStrings::CompareStrings(const QString& a, const QString& b) const
{
    QString x = a, y = b;
    // The collator still tells accented letters apart, so both texts are stripped before it sees
    // them.
    if (options_ & wsoIgnoreDiacritics) {
        x = stringsStripDiacritics(x);
        y = stringsStripDiacritics(y);
    }
    const int r = stringsCollatorFor(options_).compare(x, y);
    if (r != 0 || (options_ & wsoCaseSensitive))
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    // The collator may ignore differences a plain comparison sees; keep equality strict
    // only where the options ask for it.
    return 0;
}

// Finds the first line not less than s. On a miss, index is the place where s has to be inserted,
// which may be Count(). For lines a, b, b, c and s = b, mid 1 matches and hi becomes 0, then mid 0
// is less and lo becomes 1, so index is 1.
bool TCustomWoxStrings::findSorted(const QString& s, int& index) const
{
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(lines_[mid].text, s);
        if (c < 0)
            lo = mid + 1;
        else {
            // An equal line also moves the upper bound, so the search goes on to the first of
            // several equal lines.
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    index = lo;
    return found;
}

void TCustomWoxStrings::SetString(int i, const QString& s)
{
    // The line stays in its place even in a sorted list; after a change that affects the order,
    // Sort has to run before the next search.
    if (i >= 0 && i < Count())
        lines_[i].text = s;
}

void TCustomWoxStrings::SetObject(int i, TObject* o)
{
    if (i >= 0 && i < Count())
        lines_[i].object = o;
}

void TCustomWoxStrings::SetInfo(int i, qint32 v)
{
    if (i >= 0 && i < Count())
        lines_[i].value = v;
}

int TCustomWoxStrings::Add(const QString& s) { return AddObject(s, nullptr); }

int TCustomWoxStrings::AddObject(const QString& s, TObject* o, qint32 value)
{
    if (Sorted()) {
        int index = 0;
        // The existing line keeps its own object and value; o and value are not stored, so the
        // caller still has to look after o.
        if (findSorted(s, index))
            return index;   // duplicates are ignored in a sorted list
        lines_.insert(index, Line{s, o, value});
        return index;
    }
    lines_.append(Line{s, o, value});
    return Count() - 1;
}

void TCustomWoxStrings::Insert(int index, const QString& s, TObject* o, qint32 value)
{
    // An index outside the list is moved to the nearest end. The sort option is not consulted
    // here.
    lines_.insert(std::clamp(index, 0, Count()), Line{s, o, value});
}

void TCustomWoxStrings::Delete(int index)
{
    if (index >= 0 && index < Count())
        lines_.removeAt(index);
}

void TCustomWoxStrings::Clear() { lines_.clear(); }

int TCustomWoxStrings::IndexOf(const QString& s) const
{
    if (Sorted()) {
        int index = 0;
        return findSorted(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(lines_[i].text, s) == 0)
            return i;
    return -1;
}

QString TCustomWoxStrings::Names(int i) const
{
    const QString& t = lines_.value(i).text;
    const int eq = t.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : t.left(eq);
}

// Only the first equals sign separates, so "a=b=c" gives "b=c". A line without one is cut as if an
// empty name and its separator came first: "abc" gives "bc".
QString TCustomWoxStrings::ValueFromIndex(int i) const
{
    const QString t = lines_.value(i).text;
    const int eq = t.indexOf(QLatin1Char('='));
    return eq < 0 ? t.mid(1) : t.mid(eq + 1);
}

// Scans from the start even in a sorted list, because the order is that of whole lines and not of
// names. Lines without an equals sign never match.
int TCustomWoxStrings::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const int eq = lines_[i].text.indexOf(QLatin1Char('='));
        if (eq >= 0 && CompareStrings(lines_[i].text.left(eq), name) == 0)
            return i;
    }
    return -1;
}

// An empty result means either that the name is missing or that its value is empty; IndexOfName
// tells the two apart.
QString TCustomWoxStrings::Value(const QString& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

int TCustomWoxStrings::SetLine(const QString& name, const QString& value)
{
    const QString line = name + QLatin1Char('=') + value;
    const int i = IndexOfName(name);
    if (i >= 0) {
        lines_[i].text = line;
        return i;
    }
    return Add(line);
}

QStringList TCustomWoxStrings::Lines() const
{
    QStringList r;
    r.reserve(Count());
    for (const Line& l : lines_)
        r << l.text;
    return r;
}

QString TCustomWoxStrings::Text() const
{
    QString r;
    for (const Line& l : lines_)
        r += l.text + QLatin1String("\r\n");
    return r;
}

void TCustomWoxStrings::SetText(const QString& text)
{
    Clear();
    QString t = text;
    // CR LF has to be reduced first, otherwise the next replacement would turn each pair into two
    // line ends.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList parts = t.split(QLatin1Char('\n'));
    // Text() ends every line with CR LF, so the last empty part is not a line. Only one is
    // dropped: "a" followed by two line ends gives "a" and an empty line, and an empty text gives
    // no lines.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (const QString& p : parts)
        Add(p);
}

void TCustomWoxStrings::Sort()
{
    // The stable sort keeps lines that compare equal in their previous order.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [this](const Line& a, const Line& b) { return CompareStrings(a.text, b.text) < 0; });
}

int TCustomWoxStrings::RemoveAll(const QString& s)
{
    int removed = 0;
    // Going backwards keeps the indexes still to be visited valid. The virtual Delete lets a
    // derived list release what the line owns.
    for (int i = Count() - 1; i >= 0; --i)
        if (CompareStrings(lines_[i].text, s) == 0) {
            Delete(i);
            ++removed;
        }
    return removed;
}

int TCustomWoxStrings::AddJoined(const WoxValues& values, int mode, const QString& sep)
{
    return AddMode(JoinValues(sep, values), mode);
}

int TCustomWoxStrings::AddJoinedSep(const QString& sep, const WoxValues& values, int mode)
{
    return AddJoined(values, mode, sep);
}

int TCustomWoxStrings::AddMode(const QString& s, int mode)
{
    const int existing = IndexOf(s);
    switch (mode) {
    case 0:
        // Mode 0 adds a text once and returns the index of the line that holds it.
        return existing >= 0 ? existing : Add(s);
    case 1:
        // Mode 1 allows repeats, but only in an unsorted list.
        if (Sorted() && existing >= 0)
            return existing;
        return Add(s);
    default:
        if (existing >= 0)
            AbortMsg(QStringLiteral("duplicate string ") + s);
        return -1;
    }
}

// With each set, every value becomes its own line and the index of the last one is returned, or -1
// for no values. Otherwise the values form one line, joined by spaces.
int TCustomWoxStrings::AddEach(const WoxValues& values, int mode, bool each)
{
    if (!each)
        return AddJoined(values, mode, QStringLiteral(" "));
    int last = -1;
    for (const WoxValue& v : values)
        last = AddJoined({v}, mode, QStringLiteral(" "));
    return last;
}

int TCustomWoxStrings::AddJoinedIf(bool condition, const WoxValues& values, const QString& sep)
{
    return condition ? AddJoined(values, 0, sep) : -1;
}

// When the text is already there, its index is returned and o is not attached. Even without
// unique, AddObject still skips repeats in a sorted list.
int TCustomWoxStrings::AddObjectUnique(const QString& s, TObject* o, bool unique)
{
    if (unique) {
        const int i = IndexOf(s);
        if (i >= 0)
            return i;
    }
    return AddObject(s, o);
}

int TCustomWoxStrings::AddObjectJoined(const WoxValues& values, TObject* o, bool unique)
{
    return AddObjectUnique(JoinScalarValues(values), o, unique);
}

void TCustomWoxStrings::Pick(const QString& selected, const QString& caption, TPickResult& result, const QString& info)
{
    // Resetting first means that an empty list or a missing dialog reports nothing chosen, not an
    // earlier choice.
    result = TPickResult();
    if (IsEmpty() || !PickHook)
        return;
    result = PickHook(Lines(), IndexOf(selected), caption, info);
    // The index comes from outside, so it is checked before the object and text are taken from the
    // list.
    if (result.Chosen && result.Index >= 0 && result.Index < Count()) {
        result.Object = Objects(result.Index);
        result.Text = Strings(result.Index);
    }
}

TWoxBaseObject* TWoxStrings::GetBaseObject(int index) const
{
    return dynamic_cast<TWoxBaseObject*>(Objects(index));
}

QString TWoxStrings::LineOfName(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    const int i = IndexOfName(name);
    return i < 0 ? QString() : Strings(i);
}

bool TWoxStrings::Contains(const QString& s) const
{
    if (s.isEmpty())
        return false;
    // For a line "a=1" both "a" and "a=1" are found.
    return IndexOfName(s) >= 0 || IndexOf(s) >= 0;
}

void TWoxStrings::Reverse()
{
    QList<Line> reversed;
    reversed.reserve(lines_.size());
    for (int i = Count() - 1; i >= 0; --i)
        reversed.append(Line{lines_[i].text, GetBaseObject(i), lines_[i].value});
    lines_ = reversed;
    // Sorting again restores the order searches need, so in a sorted list the reversal shows only
    // among lines that compare equal.
    if (Sorted())
        Sort();
}

void TWoxStrings::ValuesOnly()
{
    for (int i = 0; i < Count(); ++i)
        lines_[i].text = ValueFromIndex(i);
}

void TWoxStrings::Compact()
{
    SetCapacity(std::max(Count(), 8));
}

// Each line, the last included, is followed by the separator. A replacement keeps separators
// inside a line from looking like line ends: "a;b" and "c" with ";" and "," give "a,b;c;".
QString TWoxStrings::JoinText(const QString& separator, const QString& replacement) const
{
    QString r;
    for (const Line& l : lines_) {
        QString t = l.text;
        if (!replacement.isEmpty())
            t.replace(separator, replacement);
        r += t + separator;
    }
    return r;
}

QString TWoxStrings::JoinText(const TWoxStrings* list, const QString& separator, const QString& replacement)
{
    return list ? list->JoinText(separator, replacement) : QString();
}

// Reads back what JoinText wrote: "a,b;c;" with ";" gives "a,b" and "c". Line breaks already in
// the text split it too.
void TWoxStrings::SetTextWithSeparator(const QString& separator, const QString& text)
{
    QString t = text;
    if (!separator.isEmpty())
        t.replace(separator, QLatin1String("\r\n"));
    SetText(t);
}

QString TWoxStrings::JoinLines(QString sep, int maxIndex) const
{
    if (sep.isEmpty())
        sep = QStringLiteral("|");
    QStringList parts;
    // maxIndex is inclusive, and a negative one takes all lines.
    const int last = maxIndex < 0 ? Count() - 1 : std::min(maxIndex, Count() - 1);
    for (int i = 0; i <= last; ++i)
        parts << lines_[i].text;
    QString r = parts.join(sep);
    // An empty last line leaves a separator at the end, and one is cut when all lines are taken:
    // "a" and "" give "a", but with maxIndex 1 they give "a|".
    if (maxIndex < 0 && r.endsWith(sep))
        r.chop(sep.size());
    return r;
}

TwoxArrayOfStrings::~TwoxArrayOfStrings()
{
    // The base class does not free attached objects, so each line goes through Delete.
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

void TwoxArrayOfStrings::AddToKey(const QString& key, const QString& s, int mode)
{
    int i = IndexOf(key);
    if (i < 0)
        i = AddObject(key, new TWoxStrings());
    TWoxStrings* nested = NestedAt(i);
    // A key line whose object is missing or is not a string list is left alone.
    if (!nested)
        return;
    const bool present = nested->IndexOf(s) >= 0;
    if (mode == 0) {
        if (!present)
            nested->Add(s);
    } else if (mode == 2) {
        if (present)
            AbortMsg(QStringLiteral("Duplicate string"));
    } else {
        nested->Add(s);
    }
}

TWoxStrings* TwoxArrayOfStrings::NestedByKey(const QString& key) const { return NestedAt(IndexOf(key)); }

// Gives null for an index out of range, so NestedByKey does the same for an unknown key. The list
// stays owned by its line.
TWoxStrings* TwoxArrayOfStrings::NestedAt(int index) const { return dynamic_cast<TWoxStrings*>(Objects(index)); }

void TwoxArrayOfStrings::Delete(int index)
{
    // The nested list is freed before its line goes, while the index still points to it. An index
    // out of range passes through all three calls without effect.
    delete NestedAt(index);
    SetObject(index, nullptr);
    TWoxStrings::Delete(index);
}

void TwoxArrayOfStrings::Clear()
{
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

Currency TWoxCurrencyStringList::AmountAt(int index) const
{
    if (index < 0 || index >= Count())
        return Currency();
    // The value is in hundredths and Currency units are a hundred times finer: 1250 becomes 125000
    // units, or 12.50. Widening to 64 bits first avoids overflow, which 32 bits would reach above
    // 21474836 hundredths.
    return Currency::fromUnits(qint64(Info(index)) * 100);
}

Currency TWoxCurrencyStringList::AmountOf(const QString& s) const
{
    const int i = IndexOf(s);
    return i < 0 ? Currency() : AmountAt(i);
}

// Adds up as Currency, so the sum is not bound by the 32-bit value of a single line.
Currency TWoxCurrencyStringList::Total() const
{
    Currency sum;
    for (int i = 0; i < Count(); ++i)
        sum += AmountAt(i);
    return sum;
}

void TWoxCurrencyStringList::SetAmountAt(int index, Currency amount)
{
    if (index < 0 || index >= Count())
        return;
    // The line stores a signed 32-bit count of hundredths, so the largest amount it can hold is
    // 21474836.47.
    SetInfo(index, CurrToGrosze(amount));
}

// Replaces the amount instead of adding to it; an unknown text first gets a line of its own.
void TWoxCurrencyStringList::SetAmountOf(const QString& s, Currency amount)
{
    int i = IndexOf(s);
    if (i < 0)
        i = AddMode(s, 1);
    SetAmountAt(i, amount);
}
