#include "core/woxOkresy.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxSlownie.h"

#include <QDate>
#include <cmath>

int EarliestYear = 0;

namespace {

QDate okresDay(TDateTime d) { return DateTimeToQDate(d); }

TDateTime okresWhole(TDateTime d) { return std::trunc(d); }

int okresYear(TDateTime d) { return okresDay(d).year(); }

// Whole months when the range runs from a first to a last day of a month, else 0.
int okresWholeMonths(TDateTime from, TDateTime to)
{
    const QDate f = okresDay(from), t = okresDay(to);
    if (f.day() != 1 || t.day() != t.daysInMonth() || t < f)
        return 0;
    return (t.year() - f.year()) * 12 + t.month() - f.month() + 1;
}

} // namespace

TDateTime EarliestFilterDate()
{
    if (EarliestYear == 0)
        EarliestYear = okresYear(Date()) - 10;
    return EncodeDateTime(EarliestYear, 1, 1);
}

TDateTime LatestFilterDate() { return EncodeDateTime(okresYear(Date()) + 1, 12, 31); }

int WeekOfYear(TDateTime D) { return D == 0 ? 0 : okresDay(D).weekNumber(); }

int WeekYearOf(TDateTime D)
{
    if (D == 0)
        return 0;
    int year = 0;
    okresDay(D).weekNumber(&year);
    return year;
}

void PeriodOfKind(TwoxTypOkresu Kind, TDateTime D, TDateTime& From, TDateTime& To)
{
    switch (Kind) {
    case tzRok: From = StartOfYear(D); To = EndOfYear(D); break;
    case tzKwartal: From = StartOfQuarter(D); To = EndOfQuarter(D); break;
    case tzMiesiac: From = StartOfMonth(D); To = EndOfMonth(D); break;
    case tzTydzien: From = StartOfWeek(D); To = EndOfWeek(D); break;
    case tzDzien: From = To = okresWhole(D); break;
    case tzInnaData:
    case tzWszystko: break;
    }
}

TPeriodStep PeriodStep(TwoxTypOkresu Kind, TDateTime From, TDateTime To)
{
    switch (Kind) {
    case tzRok: return {12, 0};
    case tzKwartal: return {3, 0};
    case tzMiesiac: return {1, 0};
    case tzTydzien: return {0, 7};
    case tzDzien: return {0, 1};
    case tzInnaData: {
        if (From == 0 || To == 0 || To < From)
            return {};
        if (const int months = okresWholeMonths(From, To))
            return {months, 0};
        return {0, int(okresWhole(To) - okresWhole(From)) + 1};
    }
    case tzWszystko: break;
    }
    return {};
}

void NeighbourPeriod(TwoxTypOkresu Kind, int Delta, TDateTime From, TDateTime To, TDateTime& NewFrom,
                     TDateTime& NewTo)
{
    NewFrom = NewTo = 0;
    if (From == 0 || To == 0 || Kind == tzWszystko)
        return;
    const TPeriodStep step = PeriodStep(Kind, From, To);
    if (step.Months == 0 && step.Days == 0)
        return;
    NewFrom = AddMonths(step.Months * Delta, From) + step.Days * Delta;
    NewTo = AddMonths(step.Months * Delta, To) + step.Days * Delta;
}

QString PeriodCaption(TwoxTypOkresu Kind, TDateTime DateFrom, TDateTime DateTo)
{
    QString caption;
    if (DateFrom != 0) {
        switch (Kind) {
        case tzRok: caption = QString::number(okresYear(DateFrom)); break;
        case tzKwartal:
            caption = IntToRoman(QuarterOf(DateFrom)) + QStringLiteral(" kw. ") + QString::number(okresYear(DateFrom));
            break;
        case tzMiesiac: caption = MonthYearText(DateFrom); break;
        case tzTydzien:
            caption = QString::number(WeekOfYear(DateFrom)) + QStringLiteral(". tydzień ") +
                      QString::number(WeekYearOf(DateFrom));
            break;
        case tzDzien: caption = LongDateText(DateFrom); break;
        default: break;
        }
    }
    if (okresWhole(DateFrom) == okresWhole(DateTo))
        return caption;
    return JoinScalarValues({caption, QStringLiteral("od"), DateTimeText(0, DateFrom), QStringLiteral("do"),
                             DateTimeText(0, DateTo)});
}

int CountBuckets(int Code, int* Index, TDateTime DateFrom, TDateTime DateTo, TDateTime D)
{
    if (DateFrom == 0 && DateTo == 0) {
        DateFrom = EarliestFilterDate();
        DateTo = LatestFilterDate();
    }
    const bool wantIndex = Index && D != 0;
    const QDate f = okresDay(DateFrom), t = okresDay(DateTo), d = okresDay(D);
    auto setIndex = [&](int v) {
        if (wantIndex)
            *Index = v;
    };
    switch (Code) {
    case 1:
        setIndex(d.year() - f.year());
        return t.year() - f.year() + 1;
    case 2: {
        if (t.year() < f.year())
            return 0;
        int count = 0;
        setIndex(-1);
        for (int y = f.year(); y <= t.year(); ++y)
            for (int m = 1; m <= 12; ++m) {
                const QDate first(y, m, 1);
                if (first > t || QDate(y, m, first.daysInMonth()) < f)
                    continue;
                if (wantIndex && d.year() == y && d.month() == m)
                    *Index = count;
                ++count;
            }
        return count;
    }
    case 3: {
        if (DateTo < DateFrom)
            return 0;
        // Consecutive days change their ISO week exactly at each Monday.
        const QDate firstMonday = f.addDays(1 - f.dayOfWeek());
        const QDate lastMonday = t.addDays(1 - t.dayOfWeek());
        setIndex(d < f || d > t ? -1 : int(firstMonday.daysTo(d.addDays(1 - d.dayOfWeek())) / 7));
        return int(firstMonday.daysTo(lastMonday) / 7) + 1;
    }
    case 4:
        setIndex(int(f.daysTo(d)));
        return int(f.daysTo(t)) + 1;
    default:
        return 0;
    }
}

QString RangeSummaryText(TDateTime From, TDateTime To)
{
    From = okresWhole(From);
    To = okresWhole(To);
    if (From > To)
        return QStringLiteral("zakres nieprawidłowy!");
    return JoinValues(QStringLiteral(" "), {DateTimeText(0, From), QStringLiteral("do"), DateTimeText(0, To),
                                            QStringLiteral("·"), int(To - From) + 1, QStringLiteral("dni")});
}

void TypicalPeriod(TTypowyOkres Kind, int Days, TDateTime Today, TDateTime& From, TDateTime& To)
{
    Today = okresWhole(Today);
    switch (Kind) {
    case toOstatnieDni: From = Today - Days + 1; To = Today; break;
    case toBiezacyTydzien: PeriodOfKind(tzTydzien, Today, From, To); break;
    case toBiezacyMiesiac: PeriodOfKind(tzMiesiac, Today, From, To); break;
    case toBiezacyKwartal: PeriodOfKind(tzKwartal, Today, From, To); break;
    case toBiezacyRok: PeriodOfKind(tzRok, Today, From, To); break;
    }
}
