#pragma once
// ISO 8601 texts of moments. The program works in local time: the writer puts no zone on
// its texts, and the readers turn "Z" and offsets into local time with the offset in force at
// that moment (not today's), so daylight saving never shifts a stored moment by an hour.
#include "core/woxTypes.h"

#include <QString>

struct TIsoDatePart {
    bool Ok = false;
    int Year = 0, Month = 0, Day = 0;
    TDateTime Date = 0;
};

struct TIsoZonePart {
    bool Ok = false;
    bool IsUTC = false;
    int OffsetHours = 0, OffsetMinutes = 0;   // as written
    TDateTime Offset = 0;                     // signed, positive east of UTC
};

struct TIsoTimePart {
    bool Ok = false;
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
    TDateTime Time = 0;
    TIsoZonePart Zone;
};

struct TIsoDateTimeRec {
    QString Text;
    bool Ok = false;
    TIsoDatePart DatePart;
    TIsoTimePart TimePart;
    TDateTime UtcValue = 0;
    TDateTime LocalValue = 0;
};

QString DateTimeToISO(int Flags, TDateTime D);   // 1 always the time, 2 milliseconds, 4 file-name safe
TDateTime ISOToDateTime(const QString& S);
void ParseIsoDateTime(const QString& S, TIsoDateTimeRec& Rec);
void ParseIsoDate(const QString& S, TIsoDatePart& DatePart);
void ParseIsoTime(const QString& S, TIsoTimePart& TimePart);
void ParseIsoZone(const QString& S, TIsoZonePart& Zone);
TDateTime ISOToLocal(const QString& S);
bool TryISODateTime(const QString& S, TDateTime& D);
TDateTime CompactStampToDateTime(const QString& S);
TDateTime InternetTimeToDateTime(const QString& S);   // RFC 1123 HTTP date, as local time

// The current offset of local time from UTC, as a fraction of a day.
TDateTime LocalUtcOffset();
// A local wall-clock moment as UTC and back, with the offset in force at that moment.
TDateTime LocalToUtc(TDateTime Local);
TDateTime UtcToLocal(TDateTime Utc);
