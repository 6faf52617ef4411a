#pragma once
// Checks the computer's clock against a time server over SNTP, and tells the user how far
// off it is and whether that is acceptable (less than one hour).
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>

struct TClockCheck {
    bool Ok = false;            // the server answered with a time
    bool ClockOk = false;       // less than one hour off
    bool LocalBehind = false;   // the local clock shows an earlier time
    TDateTime NtpTime = 0;
    TDateTime StartTime = 0;
    TDateTime LocalTime = 0;
    TDateTime Difference = 0;   // absolute, as a day fraction
    QString Host;
};

// Answer timeout of one request.
constexpr int NtpReceiveTimeoutMs = 200;

// The two public servers one of which is asked when no host is given.
const QStringList& NtpBuiltInServers();

// One SNTP exchange: the server's time with the clock offset and the round-trip delay.
struct TSntpAnswer {
    bool Valid = false;
    TDateTime ServerTime = 0;   // local time of the server at the answer
    double OffsetSeconds = 0;   // correction of the local clock
    double DelaySeconds = 0;    // round trip
};
// Host is a name or address, optionally with ":port" (default 123).
TSntpAnswer SntpQuery(const QString& Host, int TimeoutMs = NtpReceiveTimeoutMs);

// Host: "name", "address" or "address:port"; empty picks a built-in server at random.
// Never raises; errors are shown (ShowMessage) and give Ok False.
void CheckClockNtp(bool ShowMessage, const QString& Host, bool RaiseIfUnknown, TClockCheck& Result);
