#include "platform/Clock.h"

#include <optional>

namespace platform {
namespace {

std::optional<QDateTime>& fixed()
{
    static std::optional<QDateTime> f = [] {
        std::optional<QDateTime> r;
        const QString env = qEnvironmentVariable("WOX_FIXED_NOW");
        if (!env.isEmpty()) {
            QDateTime d = QDateTime::fromString(env, Qt::ISODateWithMs);
            if (d.isValid())
                r = d;
        }
        return r;
    }();
    return f;
}

} // namespace

QDateTime Clock::now()
{
    return fixed() ? fixed()->toLocalTime() : QDateTime::currentDateTime();
}

QDateTime Clock::nowUtc()
{
    return fixed() ? fixed()->toUTC() : QDateTime::currentDateTimeUtc();
}

void Clock::setFixed(const QDateTime& moment) { fixed() = moment; }

void Clock::advance(qint64 msecs)
{
    if (fixed())
        fixed() = fixed()->addMSecs(msecs);
}

void Clock::reset() { fixed().reset(); }

bool Clock::isFixed() { return fixed().has_value(); }

} // namespace platform
