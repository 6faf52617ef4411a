/*
 * Asks a time server over UDP how far the local clock is off and turns the answer into a verdict
 * and, if wanted, a message. CheckClockNtp picks the host and calls SntpQuery, which opens an
 * SntpSocket, sends one 48-byte request and waits for the matching reply until a deadline. Small
 * helpers convert between Unix milliseconds and NTP stamps and cut the port out of the host text.
 * Failures to resolve, connect or send travel as exceptions up to CheckClockNtp, while silence
 * comes back as an answer with Valid false.
 */
#include "core/woxNtp.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "platform/Clock.h"

#include <QRandomGenerator>
#include <QTimeZone>

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// Seconds between the NTP era (1900) and the Unix epoch.
constexpr qint64 ntpUnixDelta = 2208988800LL;
// TDateTime differences are fractions of a day: multiplying by this gives seconds, dividing
// seconds by it gives what DurationText takes.
constexpr double ntpSecondsPerDay = 86400.0;

struct NtpStamp {
    quint32 seconds = 0;
    quint32 fraction = 0;
    bool isZero() const { return seconds == 0 && fraction == 0; }
    bool operator==(const NtpStamp& o) const { return seconds == o.seconds && fraction == o.fraction; }
};

// The fraction counts 1/2^32 parts of a second. For 1500 ms the seconds are 1 + 2208988800 =
// 2208988801 and the fraction is 0.5 * 2^32 = 2147483648.
NtpStamp ntpStampOfMsecs(qint64 unixMsecs)
{
    NtpStamp s;
    const qint64 secs = unixMsecs / 1000 + ntpUnixDelta;
    s.seconds = quint32(secs);
    s.fraction = quint32((double(unixMsecs % 1000) / 1000.0) * 4294967296.0);
    return s;
}

// Seconds since the Unix epoch; the 32-bit NTP seconds are read in the era nearest to now.
double ntpStampSeconds(const NtpStamp& s, qint64 nearUnixSecs)
{
    const qint64 era = 4294967296LL;
    qint64 secs = qint64(s.seconds) - ntpUnixDelta;
    // The 32-bit seconds wrap in 2036. Just after the wrap a stamp of 0 gives -2208988800, which
    // is more than half an era behind now, so one era is added and the result is 2085978496.
    while (secs < nearUnixSecs - era / 2)
        secs += era;
    return double(secs) + double(s.fraction) / 4294967296.0;
}

// Stamps travel in network byte order. memcpy is used because the position in the packet need not
// be aligned for a 32-bit access.
void ntpPutStamp(unsigned char* p, const NtpStamp& s)
{
    const quint32 a = htonl(s.seconds), b = htonl(s.fraction);
    std::memcpy(p, &a, 4);
    std::memcpy(p + 4, &b, 4);
}

NtpStamp ntpGetStamp(const unsigned char* p)
{
    quint32 a = 0, b = 0;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + 4, 4);
    return NtpStamp{ntohl(a), ntohl(b)};
}

void ntpSplitHostPort(const QString& text, QString& host, QString& port)
{
    host = text.trimmed();
    port = QStringLiteral("123");
    // For "[::1]:124" the bracket closes at index 4, so the port is "124" and the host "::1".
    // Without a closing bracket the text stays whole.
    if (host.startsWith(QLatin1Char('['))) {   // [v6]:port
        const int close = host.indexOf(QLatin1Char(']'));
        if (close > 0) {
            if (host.mid(close + 1).startsWith(QLatin1Char(':')))
                port = host.mid(close + 2);
            host = host.mid(1, close - 1);
        }
        return;
    }
    // Exactly one colon means "host:port". An IPv6 address without brackets has more of them and
    // is kept whole, with port 123.
    if (host.count(QLatin1Char(':')) == 1) {
        port = host.section(QLatin1Char(':'), 1);
        host = host.section(QLatin1Char(':'), 0, 0);
    }
}

// Owns one UDP descriptor and closes it on destruction, also when SntpQuery leaves by an
// exception. Call open once per object, since it overwrites fd_.
class SntpSocket {
public:
    ~SntpSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    void open(const QString& hostText)
    {
        QString host, port;
        ntpSplitHostPort(hostText, host, port);
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        const int rc = ::getaddrinfo(host.toUtf8().constData(), port.toUtf8().constData(), &hints, &found);
        if (rc != 0 || !found)
            throw Exception(QStringLiteral("Nie znaleziono serwera czasu %1 (%2).")
                                .arg(hostText, QString::fromLocal8Bit(::gai_strerror(rc))));
        // A name may resolve to several addresses, IPv6 and IPv4 alike. The first one that
        // connects is kept, and fd_ goes back to -1 after a failed attempt so that the check below
        // the loop can tell failure.
        for (addrinfo* a = found; a; a = a->ai_next) {
            fd_ = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
            if (fd_ < 0)
                continue;
            // a connected socket takes answers from this server only
            if (::connect(fd_, a->ai_addr, a->ai_addrlen) == 0)
                break;
            ::close(fd_);
            fd_ = -1;
        }
        ::freeaddrinfo(found);
        if (fd_ < 0)
            throw Exception(QStringLiteral("Nie można połączyć się z serwerem czasu %1: %2.")
                                .arg(hostText, QString::fromLocal8Bit(std::strerror(errno))));
    }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace

const QStringList& NtpBuiltInServers()
{
    static const QStringList servers = {QStringLiteral("tempus1.gum.gov.pl"), QStringLiteral("tempus2.gum.gov.pl")};
    return servers;
}

TSntpAnswer SntpQuery(const QString& Host, int TimeoutMs)
{
    TSntpAnswer answer;
    SntpSocket socket;
    socket.open(Host);

    unsigned char request[48] = {};
    request[0] = 0x23;   // no leap warning, version 4, client
    // The same millisecond value goes into the packet and into the offset computation, so t1 is
    // exactly the moment the server echoes.
    const qint64 t1ms = platform::Clock::nowUtc().toMSecsSinceEpoch();
    const NtpStamp sent = ntpStampOfMsecs(t1ms);
    // Bytes 40 to 47 are the transmit stamp. The server copies it into the originate field of its
    // reply, which is how the loop below recognises its own answer.
    ntpPutStamp(request + 40, sent);
    if (::send(socket.fd(), request, sizeof request, 0) < 0)
        throw Exception(QStringLiteral("Nie udało się wysłać zapytania do serwera czasu %1: %2.")
                            .arg(Host, QString::fromLocal8Bit(std::strerror(errno))));

    // The deadline runs on the steady clock, so setting the system clock during the wait neither
    // shortens nor prolongs it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        // Recomputed on every pass, so rejected packets do not extend the total wait. Less than a
        // whole millisecond left counts as none.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return answer;   // no valid answer in time
        pollfd p{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready <= 0)
            continue;
        unsigned char reply[68] = {};
        const ssize_t n = ::recv(socket.fd(), reply, sizeof reply, 0);
        // Covers both a receive error (-1) and a packet too short for the stamps read below, the
        // last of which ends at byte 48.
        if (n < 48)
            continue;
        const int mode = reply[0] & 0x7;
        const int stratum = reply[1];
        const NtpStamp originate = ntpGetStamp(reply + 24);
        const NtpStamp received = ntpGetStamp(reply + 32);
        const NtpStamp transmitted = ntpGetStamp(reply + 40);
        // only the server's answer to this very request counts; stratum 0 is a refusal
        if (mode != 4 || stratum == 0 || !(originate == sent) || transmitted.isZero())
            continue;
        const qint64 t4ms = platform::Clock::nowUtc().toMSecsSinceEpoch();
        const double t1 = double(t1ms) / 1000.0, t4 = double(t4ms) / 1000.0;
        const double t2 = ntpStampSeconds(received, qint64(t1)), t3 = ntpStampSeconds(transmitted, qint64(t1));
        // Averaging cancels the travel time if both directions take equally long. With t1 = 100.0,
        // t2 = t3 = 105.1 and t4 = 100.2 the offset is (5.1 + 4.9) / 2 = 5.0 s and the delay 0.2
        // s.
        answer.OffsetSeconds = ((t2 - t1) + (t3 - t4)) / 2.0;
        // Time spent inside the server is taken off the round trip. The lower bound keeps rounding
        // or a clock step from giving a negative delay.
        answer.DelaySeconds = std::max(0.0, (t4 - t1) - (t3 - t2));
        // The offset is added to t4, not t1, so ServerTime is the server's time at the moment the
        // reply arrived.
        const qint64 serverMs = t4ms + qint64(std::llround(answer.OffsetSeconds * 1000.0));
        answer.ServerTime = QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(serverMs, QTimeZone::systemTimeZone()));
        answer.Valid = true;
        return answer;
    }
}

void CheckClockNtp(bool ShowMessage, const QString& Host, bool RaiseIfUnknown, TClockCheck& Result)
{
    Result = TClockCheck();
    try {
        QString host = Host;
        if (host.isEmpty()) {
            QRandomGenerator random(quint32(platform::Clock::nowUtc().toMSecsSinceEpoch()));
            // The bound of 2 must equal the number of entries in NtpBuiltInServers: a larger one
            // would index past the list, a smaller one would leave a server unused.
            host = NtpBuiltInServers().at(int(random.bounded(2)));
        }
        Result.Host = host;
        Result.StartTime = Now();
        const TSntpAnswer first = SntpQuery(host, NtpReceiveTimeoutMs);
        Result.NtpTime = first.Valid ? first.ServerTime : 0;
        Result.Ok = first.Valid && Result.NtpTime != 0;
        if (Result.Ok) {
            // Read right after the query, because ServerTime refers to the arrival of the reply
            // and any work in between would count as clock error.
            Result.LocalTime = Now();
            Result.Difference = std::fabs(Result.LocalTime - Result.NtpTime);
            Result.LocalBehind = Result.LocalTime < Result.NtpTime;
            // The limit lies half a millisecond under an hour: 3599.999 s passes, 3599.9997 s does
            // not.
            Result.ClockOk = Result.Difference * ntpSecondsPerDay < 3600.0 - 0.0005;
            if (ShowMessage) {
                // the server time shown is read again, as a second request
                const TSntpAnswer again = SntpQuery(host, NtpReceiveTimeoutMs);
                const QString crlf = QStringLiteral("\r\n");
                WoxValues v{QStringLiteral("Czas NTP:"), DateTimeText(1 | 2, again.Valid ? again.ServerTime : 0), crlf,
                            host};
                // An offset that rounds to 0 ms gets no line: 0.0004 s is left out, 0.0006 s is
                // shown. A second request without an answer leaves the offset at 0 and so skips
                // the line as well.
                if (std::llround(again.OffsetSeconds * 1000.0) != 0)
                    // the sign says which way: "+" the clock is to be put forward, "-" back
                    v << crlf << QStringLiteral("- regulacja:")
                      << QString(QLatin1String(again.OffsetSeconds > 0 ? "+" : "-")
                          + DurationText(1, std::fabs(again.OffsetSeconds) / ntpSecondsPerDay));
                if (std::llround(again.DelaySeconds * 1000.0) != 0)
                    v << crlf << QStringLiteral("- opóźnienie:") << DurationText(1, again.DelaySeconds / ntpSecondsPerDay);
                v << crlf << crlf << QStringLiteral("Zegar w komputerze wskazuje") << DateTimeText(1 | 2, Result.LocalTime)
                  << crlf << (Result.LocalBehind ? QStringLiteral("Opóźnienie:") : QStringLiteral("Przyspieszenie:"))
                  << DurationText(1, Result.Difference) << crlf << crlf
                  << (Result.ClockOk ? QStringLiteral("Zegar w Twoim komputerze jest OK.")
                                     : QStringLiteral("USTAWIENIA ZEGARA NIE SĄ PRAWIDŁOWE! Ustaw czas w komputerze "
                                                      "tak, aby wskazywał prawidłową datę i czas."));
                MsgInfoJoin(v);
            }
        } else if (RaiseIfUnknown) {
            MsgErrorAbortJoin({QStringLiteral("Sprawdzenie czasu dało wynik nieokreślony.")});
        }
    } catch (const std::exception& e) {
        if (ShowMessage) {
            const auto* ex = dynamic_cast<const Exception*>(&e);
            const QString message = ex ? ex->Message() : QString::fromLocal8Bit(e.what());
            MsgBoxJoin({QStringLiteral("Sprawdzenie czasu nie powiodło się."), QStringLiteral("\r\n"),
                        QStringLiteral("Nie masz połączenia z internetem, zablokowano niezbędny port UDP NTP albo "
                                       "serwer czasu nie jest dostępny."),
                        QStringLiteral("\r\n"), message},
                       mkError, &e);
        }
        // The second request may throw after Ok was already set, so it is cleared here. The other
        // fields keep what they had, so test Ok before ClockOk.
        Result.Ok = false;
    }
}
