#include "CoreFixtures.h"
#include "core/woxNtp.h"
#include "platform/Clock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A small SNTP server on 127.0.0.1: it answers every request with the client's own transmit
// time moved by a chosen offset, so the check sees a server clock that far from the local one.
class LocalSntpServer {
public:
    enum class Mode { Answer, Silent, WrongOriginate };

    LocalSntpServer(qint64 offsetSeconds, Mode mode = Mode::Answer)
        : offset_(offsetSeconds)
        , mode_(mode)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return;
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalSntpServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        ::close(fd_);
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    int requests() const { return requests_; }

private:
    void serve()
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            unsigned char buf[48];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 48)
                continue;
            ++requests_;
            if (mode_ == Mode::Silent)
                continue;
            unsigned char reply[48] = {};
            reply[0] = 0x24;   // version 4, server
            reply[1] = 1;      // stratum
            std::memcpy(reply + 24, buf + 40, 8);   // originate = the client's transmit time
            if (mode_ == Mode::WrongOriginate)
                reply[31] ^= 0xFF;
            quint32 secs = 0;
            std::memcpy(&secs, buf + 40, 4);
            const quint32 moved = htonl(quint32(qint64(ntohl(secs)) + offset_));
            for (int at : {32, 40}) {   // received and transmitted
                std::memcpy(reply + at, &moved, 4);
                std::memcpy(reply + at + 4, buf + 44, 4);
            }
            ::sendto(fd_, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }

    qint64 offset_;
    Mode mode_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

class ClockCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0)));
        Boxes().clear();
    }
    void TearDown() override { platform::Clock::reset(); }
    QString lastText() const { return Boxes().shown.isEmpty() ? QString() : Boxes().shown.last().text; }
};

TEST_F(ClockCheck, LocalClock59MinutesAheadIsAcceptable)
{
    LocalSntpServer server(-59 * 60);
    TClockCheck r;
    CheckClockNtp(true, server.address(), true, r);
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.ClockOk);
    EXPECT_FALSE(r.LocalBehind);
    EXPECT_EQ(r.Host, server.address());
    EXPECT_NEAR((r.LocalTime - r.NtpTime) * 1440.0, 59.0, 1e-6);
    EXPECT_NEAR(r.Difference * 1440.0, 59.0, 1e-6);
    EXPECT_DOUBLE_EQ(r.StartTime, r.LocalTime);
    EXPECT_EQ(server.requests(), 2);   // the message reads the server time again
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Czas NTP:")));
    EXPECT_TRUE(lastText().contains(QStringLiteral("- regulacja: -59 min."))) << lastText().toStdString();   // put back
    EXPECT_TRUE(lastText().contains(QStringLiteral("Przyspieszenie: 59 min.")));
    EXPECT_TRUE(lastText().endsWith(QStringLiteral("Zegar w Twoim komputerze jest OK.")));
}

TEST_F(ClockCheck, LocalClock61MinutesBehindIsWrong)
{
    LocalSntpServer server(61 * 60);
    TClockCheck r;
    CheckClockNtp(true, server.address(), false, r);
    EXPECT_TRUE(r.Ok);
    EXPECT_FALSE(r.ClockOk);
    EXPECT_TRUE(r.LocalBehind);
    EXPECT_NEAR(r.Difference * 1440.0, 61.0, 1e-6);
    EXPECT_TRUE(lastText().contains(QStringLiteral("Opóźnienie: 1 godz. 1 min.")));
    EXPECT_TRUE(lastText().contains(QStringLiteral("- regulacja: +1 godz. 1 min."))) << lastText().toStdString();
    EXPECT_TRUE(lastText().endsWith(QStringLiteral("USTAWIENIA ZEGARA NIE SĄ PRAWIDŁOWE! Ustaw czas w komputerze "
                                                   "tak, aby wskazywał prawidłową datę i czas.")));
}

TEST_F(ClockCheck, ExactlyOneHourIsNotAcceptable)
{
    LocalSntpServer server(3600);
    TClockCheck r;
    CheckClockNtp(false, server.address(), false, r);
    EXPECT_TRUE(r.Ok);
    EXPECT_FALSE(r.ClockOk);
    EXPECT_TRUE(Boxes().shown.isEmpty());
}

TEST_F(ClockCheck, NoCorrectionLeavesOutItsLine)
{
    LocalSntpServer server(0);
    TClockCheck r;
    CheckClockNtp(true, server.address(), false, r);
    EXPECT_TRUE(r.ClockOk);
    EXPECT_FALSE(lastText().contains(QStringLiteral("regulacja")));
    EXPECT_FALSE(lastText().contains(QStringLiteral("- opóźnienie")));
}

TEST_F(ClockCheck, SilentServerGivesAnUnknownResult)
{
    LocalSntpServer server(0, LocalSntpServer::Mode::Silent);
    TClockCheck r;
    CheckClockNtp(true, server.address(), false, r);   // nothing asked for: nothing shown
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(Boxes().shown.isEmpty());

    CheckClockNtp(true, server.address(), true, r);
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(Boxes().shown.size(), 2);
    EXPECT_EQ(Boxes().shown[0].text, QStringLiteral("Sprawdzenie czasu dało wynik nieokreślony."));
    EXPECT_TRUE(Boxes().shown[1].text.startsWith(QStringLiteral("Sprawdzenie czasu nie powiodło się.")));
    EXPECT_TRUE(Boxes().shown[1].text.endsWith(QStringLiteral("Sprawdzenie czasu dało wynik nieokreślony.")));
}

TEST_F(ClockCheck, AnswersNotMatchingTheRequestAreIgnored)
{
    LocalSntpServer server(-30 * 60, LocalSntpServer::Mode::WrongOriginate);
    TClockCheck r;
    CheckClockNtp(false, server.address(), false, r);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(ClockCheck, UnknownHostIsReportedNotThrown)
{
    TClockCheck r;
    EXPECT_NO_THROW(CheckClockNtp(true, QStringLiteral("nie-ma-takiego-serwera.invalid:123"), false, r));
    EXPECT_FALSE(r.Ok);
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Sprawdzenie czasu nie powiodło się.")));
    EXPECT_EQ(r.Host, QStringLiteral("nie-ma-takiego-serwera.invalid:123"));
}

} // namespace
