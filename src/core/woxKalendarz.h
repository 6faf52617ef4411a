#pragma once
// Calendar arithmetic on TDateTime: month steps that keep month ends, Monday-first weeks,
// quarters, Polish public holidays and working days, and tolerant readers of typed dates and
// times. A date of 0 means "no date" and passes through (or gives 0, false, empty).
#include "core/woxTypes.h"

#include <QString>
#include <cstdint>

bool IsLeapYear(int Year);   // Gregorian rule
// (Month, Year); when the first argument is 1900 or more the two are (Year, Month), and a
// month above 12 then raises.
int DaysInMonth(int Month, int Year);
int DaysInYear(int Year);
int DayOfYearOf(int Day, int Month, int Year);
int DayOfWeekMondayFirst(TDateTime D);
int QuarterOf(TDateTime D);

TDateTime StartOfWeek(TDateTime D);
TDateTime EndOfWeek(TDateTime D);
TDateTime StartOfMonth(TDateTime D);
TDateTime EndOfMonth(TDateTime D);
TDateTime StartOfQuarter(TDateTime D);
TDateTime EndOfQuarter(TDateTime D);
TDateTime StartOfYear(TDateTime D);
TDateTime EndOfYear(TDateTime D);

bool IsSameDay(TDateTime A, TDateTime B);
bool IsSameWeek(TDateTime A, TDateTime B);
bool IsSameMonth(TDateTime A, TDateTime B);
bool IsSameQuarter(TDateTime A, TDateTime B);
bool IsSameYear(TDateTime A, TDateTime B);
bool IsSamePeriod(bool Quarter, TDateTime A, TDateTime B);

TDateTime AddMonths(int N, TDateTime D);
TDateTime AddWeeks(int N, bool SkipHolidays, TDateTime D);

// Easter Sunday of a year (Gregorian computus).
QDate EasterSunday(int Year);
bool IsPublicHoliday(TDateTime D);
bool IsSaturday(TDateTime D);
bool IsSunday(TDateTime D);
bool IsWorkingDay(TDateTime D);
TDateTime NextWorkingDay(bool SaturdayWorks, TDateTime D);
TDateTime PrevWorkingDay(TDateTime D);

TDateTime HHMMToTime(int N);
int TimeToHHMM(TDateTime D);
TDateTime SecondsToTime(int64_t S);
int64_t DateTimeToSeconds(TDateTime Span);
int64_t DateTimeToMinutes(TDateTime Span);
int64_t DateTimeToMSecs(TDateTime Span);

TDateTime TextToDate(const QString& S);
TDateTime StrToTimeDef(const QString& S, TDateTime Default);
bool IsDateText(const QString& S);
bool IsTimeText(const QString& S);
bool IsDateTimeText(const QString& S);
