#pragma once
// Polish texts of dates, times, periods and durations. A date of 0 means "no date" and gives
// an empty text.
#include "core/woxTypes.h"

#include <QString>
#include <cstdint>

QString MonthNames(int Month);      // nominative, «maj»; empty outside 1..12
QString MonthNamesGen(int Month);   // genitive, «maja»
QString WeekdayNames(int Day);      // 1 = Monday … 7 = Sunday

// Date formatting with the letters of the program's date format strings (d, dd, ddd, dddd,
// m … mmmm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz; "m" right after an hour means minutes;
// text in quotes is copied); every "mmmmm" is the genitive month name.
QString FormatDatePL(const QString& Fmt, TDateTime D);

// Flags: 1 always with time, 8 with time when there is one, 2 seconds, 16 milliseconds
// (with 2), 4 digits only.
QString DateTimeText(int Flags, TDateTime D);
QString DateTextNZ(TDateTime D);
QString IsoDateText(TDateTime D);
QString LongDateText(TDateTime D);
QString LongDateTimeText(TDateTime D);
QString DayMonthYearText(TDateTime D);
QString MonthYearText(TDateTime D);
QString WeekdayName(TDateTime D);
QString LocaleDateText(bool Short, TDateTime D);
QString ShortTimeText(TDateTime D);
QString TimeHHMMText(TDateTime D);
QString TimeOfDayText(bool HHMMOnly, TDateTime D);
QString HHMMText(int N);
QString UtcStampText(TDateTime D);   // the local moment D as a UTC stamp «20240515T083000Z»
QString SqlDateLiteral(bool WithTime, TDateTime D);
QString DateTextOpt(bool Plain, bool Iso, TDateTime D);
QString DueDateHtml(int Days, bool Iso, TDateTime D);
QString RelativeDaysText(bool WithDirection, TDateTime D, TDateTime Base);
QString RelativeDayText(TDateTime D);
QString ElapsedText(int Mode, TDateTime D);
QString DateRangeText(TDateTime From, TDateTime To);
QString PeriodText(bool Smart, TDateTime From, TDateTime To);
QString PeriodTextSmart(TDateTime From, TDateTime To);
QString DurationText(int Mode, TDateTime Span);
QString TimeSpanText(int Mode, TDateTime Span);

struct TTimeRec {
    uint16_t Hour = 0, Minute = 0, Second = 0, MSec = 0;
};
TTimeRec DecodeTimeRec(TDateTime D);
int HourOfTime(TDateTime D);
int MinuteOfTime(TDateTime D);
