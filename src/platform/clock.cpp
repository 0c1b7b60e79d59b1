/*
 * Both readings come from the system clock through Qt, fresh on each call.
 */
#include "clock.h"

#include <QDateTime>

namespace platform {

std::int64_t SystemClock::utcMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QTime SystemClock::localTime() const
{
    return QTime::currentTime();
}

} // namespace platform
