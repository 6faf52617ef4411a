#pragma once
// Period kinds shared by the period menu, the date-range dialog and the filter bar: the period
// of a kind that holds a date, its neighbours, captions, the bounds the arrows may reach and
// the chart buckets of a range. Pure date arithmetic; no window is involved.
#include "core/woxTypes.h"

#include <QString>
#include <initializer_list>

enum TwoxTypOkresu { tzRok, tzKwartal, tzMiesiac, tzTydzien, tzDzien, tzInnaData, tzWszystko };

class TwoxTypyOkresu {
public:
    constexpr TwoxTypyOkresu() = default;
    constexpr TwoxTypyOkresu(std::initializer_list<TwoxTypOkresu> kinds)
    {
        for (TwoxTypOkresu k : kinds)
            bits_ |= 1u << k;
    }
    constexpr bool Contains(TwoxTypOkresu k) const { return bits_ & (1u << k); }
    constexpr void Include(TwoxTypOkresu k) { bits_ |= 1u << k; }
    constexpr void Exclude(TwoxTypOkresu k) { bits_ &= ~(1u << k); }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr bool operator==(const TwoxTypyOkresu&) const = default;

private:
    unsigned bits_ = 0;
};

// Year before which no period control moves; 0 until set, then the current year minus ten
// (set on first use).
extern int EarliestYear;
TDateTime EarliestFilterDate();   // 1 January of EarliestYear
TDateTime LatestFilterDate();     // 31 December of the year after the current one

// ISO 8601 week number and the year that week belongs to (they differ around New Year).
int WeekOfYear(TDateTime D);
int WeekYearOf(TDateTime D);

// The period of a kind that holds D; other dates and everything keep From and To.
void PeriodOfKind(TwoxTypOkresu Kind, TDateTime D, TDateTime& From, TDateTime& To);

// How far one step of a period reaches. A chosen range steps by its own length: whole months
// by their count, anything else by its number of days, so neighbours never overlap.
struct TPeriodStep {
    int Months = 0;
    int Days = 0;
};
TPeriodStep PeriodStep(TwoxTypOkresu Kind, TDateTime From, TDateTime To);
// The range Delta steps away; both 0 when the kind has no neighbour or a date is missing.
void NeighbourPeriod(TwoxTypOkresu Kind, int Delta, TDateTime From, TDateTime To, TDateTime& NewFrom,
                     TDateTime& NewTo);

// "12. tydzień 2026", "IV kw. 2026", "2026" … followed by "od … do …" when the days differ.
QString PeriodCaption(TwoxTypOkresu Kind, TDateTime DateFrom, TDateTime DateTo);

// Chart buckets: 1 years, 2 months, 3 weeks, 4 days. With Index given and D not 0, Index gets
// the 0-based bucket of D (-1 when D lies outside the range).
int CountBuckets(int Code, int* Index, TDateTime DateFrom, TDateTime DateTo, TDateTime D);

// The summary line of the date-range dialog: "1-01-2026 do 31-01-2026 · 31 dni".
QString RangeSummaryText(TDateTime From, TDateTime To);

// Choices of the "Typowe okresy" menu of the date-range dialog.
enum TTypowyOkres { toOstatnieDni, toBiezacyTydzien, toBiezacyMiesiac, toBiezacyKwartal, toBiezacyRok };
void TypicalPeriod(TTypowyOkres Kind, int Days, TDateTime Today, TDateTime& From, TDateTime& To);
