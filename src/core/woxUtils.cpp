#include "core/woxUtils.h"

#include "core/woxBaseObject.h"
#include "core/woxJoin.h"
#include "core/woxStrings.h"
#include "core/woxZnacznik.h"
#include "platform/Clock.h"

#include <QStringList>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

qint64 GuidCount = 0;

namespace {

template <class T>
int utilsThreeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// as the system compares words: Polish letters in their places, not after "Z"
int utilsCompareNoCase(const QString& a, const QString& b) { return CompareTextPL(a, b); }

TIndeks* utilsIndexOf(T_WoxBaseObject* o)
{
    auto* b = dynamic_cast<TWoxBaseObject*>(o);
    if (!b)
        throw Exception(QStringLiteral("Obiekt bez indeksu"));
    return b->GetIndeks();
}

template <class F>
int utilsCompareObjects(T_WoxBaseObject* a, T_WoxBaseObject* b, F compare)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    try {
        return compare(a, b);
    } catch (...) {
        return 0;
    }
}

QDateTime utilsStopwatchStart;

} // namespace

int CompareInt(int a, int b) { return utilsThreeWay(a, b); }
int CompareByte(quint8 a, quint8 b) { return utilsThreeWay(a, b); }
int CompareInt64(qint64 a, qint64 b) { return utilsThreeWay(a, b); }
int CompareDouble(double a, double b) { return utilsThreeWay(a, b); }
int CompareCurrency(Currency a, Currency b) { return utilsThreeWay(a, b); }

int CompareBoolDesc(bool a, bool b, bool descending)
{
    const int r = utilsThreeWay(int(a), int(b));
    return descending ? -r : r;
}

int CompareIntDesc(int a, int b, bool descending) { return descending ? -utilsThreeWay(a, b) : utilsThreeWay(a, b); }

int CompareDoubleDesc(double a, double b, bool descending) { return descending ? -utilsThreeWay(a, b) : utilsThreeWay(a, b); }

int CompareVariants(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType())
        return 0;
    if (a.metaType() == QMetaType::fromType<Currency>())
        return utilsThreeWay(a.value<Currency>(), b.value<Currency>());
    switch (a.typeId()) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Char:
        return utilsThreeWay(a.toInt(), b.toInt());
    case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Long:
        return utilsThreeWay(a.toLongLong(), b.toLongLong());
    case QMetaType::ULongLong: case QMetaType::ULong:
        return utilsThreeWay(a.toULongLong(), b.toULongLong());
    case QMetaType::Float: case QMetaType::Double:
        return utilsThreeWay(a.toDouble(), b.toDouble());
    case QMetaType::QDate:
        return utilsThreeWay(a.toDate(), b.toDate());
    case QMetaType::QDateTime:
        return utilsThreeWay(a.toDateTime(), b.toDateTime());
    case QMetaType::Bool:
        return utilsThreeWay(int(a.toBool()), int(b.toBool()));
    case QMetaType::QString:
        return utilsCompareNoCase(a.toString(), b.toString());
    default:
        return 0;
    }
}

TNumerDoPorownania NumerDoPorownania(const QString& text)
{
    TNumerDoPorownania n;
    n.Tekst = text;
    if (text.isEmpty())
        return n;
    static const QRegularExpression separators(QStringLiteral("[ /]"));
    const QStringList czesci = text.split(separators);
    n.Czesci.reserve(czesci.size());
    for (auto i = czesci.crbegin(); i != czesci.crend(); ++i) {
        bool ok = false;
        const qint64 x = i->toLongLong(&ok);
        n.Czesci << (ok ? x : 0);
    }
    n.Ukosniki = text;
    n.Ukosniki.replace(QLatin1Char(' '), QLatin1Char('/'));
    return n;
}

int CompareNumberedText(const TNumerDoPorownania& a, const TNumerDoPorownania& b)
{
    if (a.Tekst.isEmpty() || b.Tekst.isEmpty())
        return a.Tekst.isEmpty() ? (b.Tekst.isEmpty() ? 0 : -1) : 1;
    // a part b lacks counts as 0; parts of b beyond a's are not compared
    for (qsizetype i = 0; i < a.Czesci.size(); ++i) {
        const qint64 x = a.Czesci[i];
        const qint64 y = i < b.Czesci.size() ? b.Czesci[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return utilsCompareNoCase(a.Ukosniki, b.Ukosniki);
}

int CompareNumberedText(const QString& a, const QString& b)
{
    return CompareNumberedText(NumerDoPorownania(a), NumerDoPorownania(b));
}

int CompareByTitle(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) { return utilsCompareNoCase(utilsIndexOf(x)->Tytul, utilsIndexOf(y)->Tytul); });
}

int CompareByTitleNumber(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) {
        const int r = utilsCompareNoCase(utilsIndexOf(x)->Tytul, utilsIndexOf(y)->Tytul);
        return r ? r : CompareNumberedText(utilsIndexOf(x)->Numer, utilsIndexOf(y)->Numer);
    });
}

int CompareByTitleNumberText(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) {
        const int r = utilsCompareNoCase(utilsIndexOf(x)->Tytul, utilsIndexOf(y)->Tytul);
        return r ? r : utilsCompareNoCase(utilsIndexOf(x)->Numer, utilsIndexOf(y)->Numer);
    });
}

int CompareByNumber(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) {
        // an object that is no data object throws here and so counts as equal
        return CompareNumberedText(dynamic_cast<TWoxBaseObject&>(*x).GetNazwaIndeksu(),
                                   dynamic_cast<TWoxBaseObject&>(*y).GetNazwaIndeksu());
    });
}

int CompareByClient(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) {
        TIndeks* ix = utilsIndexOf(x);
        TIndeks* iy = utilsIndexOf(y);
        if (!ix->Client() || !iy->Client())
            return 0;
        return CompareNumberedText(ix->NazwaKlienta(), iy->NazwaKlienta());
    });
}

int CompareByDueDate(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) { return utilsThreeWay(utilsIndexOf(x)->Termin, utilsIndexOf(y)->Termin); });
}

int CompareByDueDateNumber(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) {
        const int r = utilsThreeWay(utilsIndexOf(x)->Termin, utilsIndexOf(y)->Termin);
        return r ? r : CompareNumberedText(utilsIndexOf(x)->Numer, utilsIndexOf(y)->Numer);
    });
}

int CompareByDateNumber(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) {
        auto* bx = dynamic_cast<TWoxBaseObject*>(x);
        auto* by = dynamic_cast<TWoxBaseObject*>(y);
        if (!bx || !by)
            return 0;
        const int r = utilsThreeWay(bx->GetDataIndeksu(), by->GetDataIndeksu());
        return r ? r : CompareNumberedText(bx->GetNazwaIndeksu(), by->GetNazwaIndeksu());
    });
}

bool SortByDateNumber(QList<T_WoxBaseObject*>& items)
{
    struct Klucz {
        T_WoxBaseObject* obiekt = nullptr;
        TDateTime data = 0;
        TNumerDoPorownania numer;
    };
    std::vector<Klucz> klucze;
    klucze.reserve(size_t(items.size()));
    try {
        for (T_WoxBaseObject* o : std::as_const(items)) {
            Klucz k;
            k.obiekt = o;
            if (o) {
                auto* b = dynamic_cast<TWoxBaseObject*>(o);
                if (!b)
                    return false;
                k.data = b->GetDataIndeksu();
                k.numer = NumerDoPorownania(b->GetNazwaIndeksu());
            }
            klucze.push_back(std::move(k));
        }
    } catch (...) {
        return false;
    }
    std::stable_sort(klucze.begin(), klucze.end(), [](const Klucz& a, const Klucz& b) {
        if (!a.obiekt || !b.obiekt)
            return !a.obiekt && b.obiekt;
        const int r = utilsThreeWay(a.data, b.data);
        return (r ? r : CompareNumberedText(a.numer, b.numer)) < 0;
    });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = klucze[size_t(i)].obiekt;
    return true;
}

int CompareByDate(T_WoxBaseObject* a, T_WoxBaseObject* b)
{
    return utilsCompareObjects(a, b, [](auto* x, auto* y) {
        auto* bx = dynamic_cast<TWoxBaseObject*>(x);
        auto* by = dynamic_cast<TWoxBaseObject*>(y);
        return bx && by ? utilsThreeWay(bx->GetDataIndeksu(), by->GetDataIndeksu()) : 0;
    });
}

void IncInteger(qint32& v, qint32 delta)
{
    qint32 r;
    if (__builtin_add_overflow(v, delta, &r))
        throw Exception(QStringLiteral("Przepełnienie liczby całkowitej"));
    v = r;
}

qint64 IncInt64(qint64& v, qint64 delta) { return v += delta; }
void IncCurrency(Currency& v, Currency delta) { v += delta; }
void IncDouble(double& v, double delta) { v += delta; }

Currency SumCurrency(std::initializer_list<Currency> amounts)
{
    Currency sum;
    for (Currency c : amounts)
        sum += c;
    return sum;
}

void NegateSums(const TSumy& sums, TSumy& result)
{
    result.Netto = -sums.Netto;
    result.Vat = -sums.Vat;
    result.Brutto = -sums.Brutto;
}

void AddSums(TSumy& target, const TSumy& sums)
{
    target.Netto += sums.Netto;
    target.Vat += sums.Vat;
    target.Brutto += sums.Brutto;
}

int MaxInt2(int a, int b) { return std::max(a, b); }
int MaxInt3(int a, int b, int c) { return std::max({a, b, c}); }
int MaxInt4(int a, int b, int c, int d) { return std::max({a, b, c, d}); }
int MinInt2(int a, int b) { return std::min(a, b); }
qint64 MaxInt64(qint64 a, qint64 b) { return std::max(a, b); }
qint64 MinInt64(qint64 a, qint64 b) { return std::min(a, b); }
double MaxDouble(double a, double b) { return std::max(a, b); }
double MaxDouble3(double a, double b, double c) { return std::max({a, b, c}); }

void UnionRectInPlace(QRect& r, const QRect& r2) { r = r.united(r2); }

void AddPoint(QPoint& p, const QPoint& p2)
{
    int x, y;
    if (__builtin_add_overflow(p.x(), p2.x(), &x) || __builtin_add_overflow(p.y(), p2.y(), &y))
        throw Exception(QStringLiteral("Przepełnienie liczby całkowitej"));
    p = QPoint(x, y);
}

TRozbiorDaty RozbierzDate(TDateTime date)
{
    TRozbiorDaty r;
    if (date == 0)
        return r;
    const QDate d = DateTimeToQDate(date);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return r;
    r.Ok = true;
    r.Rok = quint16(d.year());
    r.Miesiac = quint16(d.month());
    r.Dzien = quint16(d.day());
    return r;
}

int DayOfDate(TDateTime date) { return RozbierzDate(date).Dzien; }
int MonthOfDate(TDateTime date) { return RozbierzDate(date).Miesiac; }
int YearOfDate(TDateTime date) { return RozbierzDate(date).Rok; }

QString NewGUIDString()
{
    ++GuidCount;
    return TGUID::Create().ToString();
}

bool InheritsFromSafe(const TObject* object, const TwoxClass* cls)
{
    if (!object)
        return false;
    if (!cls)
        return true;
    return object->ClassType().InheritsFrom(cls);
}

bool IsFieldAccessor(quint32 accessor) { return (accessor & 0xFF000000u) == 0xFF000000u; }

void StartStopwatch() { utilsStopwatchStart = platform::Clock::now(); }

TDateTime StopwatchElapsed()
{
    if (!utilsStopwatchStart.isValid())
        return 0;
    const qint64 ms = utilsStopwatchStart.msecsTo(platform::Clock::now());
    utilsStopwatchStart = QDateTime();
    return double(ms) / 86400000.0;
}
