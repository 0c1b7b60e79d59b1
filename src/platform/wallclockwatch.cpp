#include "wallclockwatch.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>
#endif

namespace platform {

#ifdef Q_OS_LINUX

TimerFdWallClockWatch::TimerFdWallClockWatch(QObject *parent)
    : WallClockWatch(parent)
    , m_fd(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TimerFdWallClockWatch::onReadable);
}

TimerFdWallClockWatch::~TimerFdWallClockWatch()
{
    if (m_fd >= 0) {
        delete m_notifier;
        ::close(m_fd);
    }
}

bool TimerFdWallClockWatch::wakeAt(std::int64_t utcMs)
{
    if (m_fd < 0)
        return false;
    itimerspec when{};
    // An instant at or before the epoch would disarm the timer: the earliest one fires at once.
    const std::int64_t ms = utcMs > 0 ? utcMs : 1;
    when.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    when.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1'000'000;
    return timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

void TimerFdWallClockWatch::cancel()
{
    if (m_fd < 0)
        return;
    const itimerspec none{};
    timerfd_settime(m_fd, 0, &none, nullptr);
}

void TimerFdWallClockWatch::onReadable()
{
    // The instant came, or the clock was set (a read would fail with ECANCELED): either
    // way the caller looks at the time again. Disarming also takes back the readiness,
    // until the caller asks for the next instant.
    cancel();
    Q_EMIT woke();
}

#else

TimerFdWallClockWatch::TimerFdWallClockWatch(QObject *parent)
    : WallClockWatch(parent)
{
}

TimerFdWallClockWatch::~TimerFdWallClockWatch() = default;

bool TimerFdWallClockWatch::wakeAt(std::int64_t)
{
    return false;
}

void TimerFdWallClockWatch::cancel() {}

void TimerFdWallClockWatch::onReadable() {}

#endif

} // namespace platform
