#pragma once
// Three-way comparisons for sorting (values, variants, document numbers, index entries of
// data objects), small arithmetic, date parts, GUID texts and safe object tests.
#include "core/woxProperties.h"
#include "core/woxRtti.h"
#include "core/woxTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

class T_WoxBaseObject;
struct TSumy;

int CompareInt(int a, int b);
int CompareByte(quint8 a, quint8 b);
int CompareInt64(qint64 a, qint64 b);
int CompareDouble(double a, double b);
inline int CompareDouble2(double a, double b) { return CompareDouble(a, b); }
int CompareCurrency(Currency a, Currency b);
int CompareBoolDesc(bool a, bool b, bool descending);
int CompareIntDesc(int a, int b, bool descending);
int CompareDoubleDesc(double a, double b, bool descending);
int CompareVariants(const QVariant& a, const QVariant& b);
// Natural order of document numbers ("2/05/2026" before "10/05/2026").
int CompareNumberedText(const QString& a, const QString& b);
// A number split once for CompareNumberedText, when one number is compared with many (a sort).
struct TNumerDoPorownania {
    QString Tekst;
    QList<qint64> Czesci;   // the parts between spaces and slashes, last first; 0 where no number
    QString Ukosniki;       // spaces as slashes, for the last comparison
};
TNumerDoPorownania NumerDoPorownania(const QString& text);
int CompareNumberedText(const TNumerDoPorownania& a, const TNumerDoPorownania& b);

// Comparators of data objects by their index entries; nil first, an error counts as equal.
int CompareByTitle(T_WoxBaseObject* a, T_WoxBaseObject* b);
int CompareByTitleNumber(T_WoxBaseObject* a, T_WoxBaseObject* b);
int CompareByTitleNumberText(T_WoxBaseObject* a, T_WoxBaseObject* b);
int CompareByNumber(T_WoxBaseObject* a, T_WoxBaseObject* b);
int CompareByClient(T_WoxBaseObject* a, T_WoxBaseObject* b);
int CompareByDueDate(T_WoxBaseObject* a, T_WoxBaseObject* b);
int CompareByDueDateNumber(T_WoxBaseObject* a, T_WoxBaseObject* b);
int CompareByDateNumber(T_WoxBaseObject* a, T_WoxBaseObject* b);
int CompareByDate(T_WoxBaseObject* a, T_WoxBaseObject* b);
// Sorts as CompareByDateNumber orders (nil first, stable), each item's date and number read once
// rather than at every comparison. False, the items left as they were, when one is no data
// object or fails to give them: the caller sorts with the comparator then.
bool SortByDateNumber(QList<T_WoxBaseObject*>& items);

// Adds with an overflow check (throws Exception).
void IncInteger(qint32& v, qint32 delta);
qint64 IncInt64(qint64& v, qint64 delta);
void IncCurrency(Currency& v, Currency delta);
inline void IncCurrency2(Currency& v, Currency delta) { IncCurrency(v, delta); }
void IncDouble(double& v, double delta);
Currency SumCurrency(std::initializer_list<Currency> amounts);
void NegateSums(const TSumy& sums, TSumy& result);
void AddSums(TSumy& target, const TSumy& sums);
int MaxInt2(int a, int b);
int MaxInt3(int a, int b, int c);
int MaxInt4(int a, int b, int c, int d);
int MinInt2(int a, int b);
qint64 MaxInt64(qint64 a, qint64 b);
qint64 MinInt64(qint64 a, qint64 b);
double MaxDouble(double a, double b);
double MaxDouble3(double a, double b, double c);
void UnionRectInPlace(QRect& r, const QRect& r2);
void AddPoint(QPoint& p, const QPoint& p2);

struct TRozbiorDaty {
    bool Ok = false;
    quint16 Rok = 0;
    quint16 Miesiac = 0;
    quint16 Dzien = 0;
};
TRozbiorDaty RozbierzDate(TDateTime date);
int DayOfDate(TDateTime date);
int MonthOfDate(TDateTime date);
int YearOfDate(TDateTime date);

// A new GUID in braces, upper-case; counted in GuidCount.
QString NewGUIDString();
extern qint64 GuidCount;

template <class T>
bool TryFreeAndNil(T*& object)
{
    if (!object)
        return false;
    delete object;
    object = nullptr;
    return true;
}
bool InheritsFromSafe(const TObject* object, const TwoxClass* cls);
bool IsFieldAccessor(quint32 accessor);

void StartStopwatch();
// Time since StartStopwatch as a day-count span; clears the remembered start.
TDateTime StopwatchElapsed();
