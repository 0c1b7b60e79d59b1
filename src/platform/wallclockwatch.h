#pragma once

#include <QObject>

#include <cstdint>

class QSocketNotifier;

namespace platform {

/// Wakes the program at an instant of the wall clock. A Qt timer counts on the monotonic
/// clock, which stands still while the machine sleeps and ignores a clock that is set: a
/// long wait on it can end far from the instant meant. This one ends at the instant, at
/// the resume if the machine slept through it, and at once when the clock is set, so
/// that the caller looks at the time again.
class WallClockWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Wakes at `utcMs` (UTC milliseconds since the epoch), in place of any instant set
    /// before. False where the system offers no such wait: the caller has to look at
    /// the clock by itself now and then.
    virtual bool wakeAt(std::int64_t utcMs) = 0;
    virtual void cancel() = 0;

Q_SIGNALS:
    /// The instant came, or the wall clock was set before it came.
    void woke();
};

/// The kernel's timer on the real-time clock (a timerfd), cancelled when the clock is set.
class TimerFdWallClockWatch final : public WallClockWatch
{
    Q_OBJECT
public:
    explicit TimerFdWallClockWatch(QObject *parent = nullptr);
    ~TimerFdWallClockWatch() override;

    bool wakeAt(std::int64_t utcMs) override;
    void cancel() override;

private:
    void onReadable();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
