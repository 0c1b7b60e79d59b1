#include "countdown.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace core {

namespace {
constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(v > int32Max ? int32Max : (v < int32Min ? int32Min : v));
}
} // namespace

std::int32_t roundedSeconds(std::int64_t ms)
{
    // Floor division, so that negative spans round the same way as positive ones.
    std::int64_t q = ms / 1000;
    std::int64_t r = ms % 1000;
    if (r < 0) {
        r += 1000;
        --q;
    }
    if (r > 500 || (r == 500 && (q % 2 != 0)))
        ++q;
    return saturate(q);
}

void ElapsedClock::reset(std::int64_t nowMs)
{
    m_countStartMs = nowMs;
    m_previousElapsedSeconds = 0;
    m_elapsedSeconds = 0;
    m_deltaSeconds = 0;
}

std::int32_t ElapsedClock::measure(std::int64_t nowMs)
{
    m_previousElapsedSeconds = m_elapsedSeconds;
    m_elapsedSeconds = roundedSeconds(nowMs - m_countStartMs);
    m_deltaSeconds = saturate(std::int64_t(m_elapsedSeconds) - m_previousElapsedSeconds);
    return m_deltaSeconds;
}

std::int64_t ElapsedClock::msUntilNextSecond(std::int64_t nowMs) const
{
    const std::int64_t span = nowMs - m_countStartMs;
    const std::int64_t seconds = roundedSeconds(span);
    // Halves go to the even neighbour: an even reading lasts until k + 0.5 s inclusive, an
    // odd one ends at k + 0.5 s.
    const std::int64_t next = seconds * 1000 + (seconds % 2 == 0 ? 501 : 500);
    const std::int64_t wait = next - span;
    // Past the bounds the reading is stuck and the formula meaningless.
    return wait > 0 && wait <= 1001 ? wait : 1000;
}

std::int32_t subtractElapsed(std::int32_t remaining, std::int32_t delta)
{
    if (delta >= remaining)
        return 0;
    return saturate(std::int64_t(remaining) - delta);
}

std::int32_t addSeconds(std::int32_t remaining, std::int32_t step)
{
    return saturate(std::int64_t(remaining) + step);
}

QString twoDigits(std::int64_t value)
{
    if (value >= 0 && value <= 9)
        return QLatin1Char('0') + QString::number(value);
    return QString::number(value);
}

RenderedTime renderTime(std::int32_t remainingSeconds)
{
    // Integer division truncates, as the count is never negative when it is rendered.
    return {twoDigits(remainingSeconds / 60), twoDigits(remainingSeconds % 60)};
}

BlinkCycle::Step BlinkCycle::advance()
{
    const bool alarm = m_phase >= 3;
    m_phase = m_phase % 4 + 1;
    return {alarm, alarm};
}

namespace {
/// A counting tick comes this long after the shown count changes, so that the timer's
/// clock and the wall clock drifting apart never wake it a moment too early.
constexpr int changeMargin = 2;
/// The longest wait between ticks: a wall clock that is set is noticed within it.
constexpr int longestWait = 1000;
} // namespace

Countdown::Countdown(std::function<std::int64_t()> utcMs, QObject *parent)
    : QObject(parent)
    , m_utcMs(std::move(utcMs))
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("countdownTimer"));
    m_timer->setInterval(1);
    // Ticks aim at the moment the shown count changes; a coarse timer may come early.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Countdown::tick);
}

void Countdown::tick()
{
    const QScopedValueRollback inTick(m_inTick, true);

    if (m_firstTick) {
        Q_EMIT firstTick();
        m_firstTick = false;
        resetClock();
    }

    m_clock.measure(m_utcMs());

    if (m_remainingSeconds <= 0) {
        const bool startSound = !m_alarmLatch;
        m_alarmLatch = m_remainingSeconds == 0;
        Q_EMIT alarmTick(startSound, m_blink.advance());
    } else {
        m_remainingSeconds = subtractElapsed(m_remainingSeconds, m_clock.deltaSeconds());
        m_alarmLatch = false;
        Q_EMIT countingTick(m_remainingSeconds <= soundLeadSeconds);
    }

    Q_EMIT ticked(m_remainingSeconds);
    scheduleNextTick();
}

void Countdown::scheduleNextTick()
{
    // While counting nothing shows a change before the count does, so the next tick comes
    // when it changes.
    int wait = tickInterval;
    std::optional<std::int64_t> deadline;
    if (m_remainingSeconds > 0 && !m_steadyTickNext) {
        const std::int64_t now = m_utcMs();
        const std::int64_t untilChange = m_clock.msUntilNextSecond(now);
        wait = int(std::min<std::int64_t>(untilChange + changeMargin, longestWait));
        // Unseen, the seconds before the sound's lead change nothing anyone sees.
        if (!m_shown && m_remainingSeconds > soundLeadSeconds) {
            const std::int64_t at = leadInstant() + changeMargin;
            if (at - now > wait) {
                wait = int(std::min<std::int64_t>(at - now, hiddenRecheckInterval));
                deadline = at;
            }
        }
    }
    m_steadyTickNext = false;
    setDeadline(deadline);
    // Also restarts the timer from now when the wait stays the same.
    m_timer->setInterval(wait);
}

std::int64_t Countdown::leadInstant() const
{
    // The first instant at which the rounded reading reaches `target`: half a second
    // before it, one millisecond later where the half rounds down to an even reading.
    const std::int64_t target = std::int64_t(m_clock.elapsedSeconds()) + m_remainingSeconds - soundLeadSeconds;
    return m_clock.countStartMs() + target * 1000 - 500 + (target % 2 != 0 ? 1 : 0);
}

void Countdown::setDeadline(std::optional<std::int64_t> deadline)
{
    if (deadline == m_deadline)
        return;
    m_deadline = deadline;
    Q_EMIT wallClockDeadlineChanged();
}

void Countdown::tickSoon()
{
    if (m_inTick) {
        m_steadyTickNext = true;
        return;
    }
    if (m_timer->isActive() && m_timer->remainingTime() > tickInterval)
        m_timer->setInterval(tickInterval);
}

void Countdown::setRemainingSeconds(std::int32_t seconds)
{
    m_remainingSeconds = seconds;
    tickSoon();
}

void Countdown::restart(std::int32_t seconds)
{
    m_remainingSeconds = seconds;
    resetClock();
}

void Countdown::resetClock()
{
    m_clock.reset(m_utcMs());
    tickSoon();
}

bool Countdown::isEnabled() const
{
    return m_timer->isActive();
}

void Countdown::setEnabled(bool enabled)
{
    // Enabling a running timer must not restart its interval.
    if (enabled == m_timer->isActive())
        return;
    if (enabled) {
        // What was typed or chosen meanwhile shows at the steady cadence (the start-up
        // step's first tick comes sooner still).
        m_timer->setInterval(std::min(m_timer->interval(), tickInterval));
        m_timer->start();
    } else {
        m_timer->stop();
        setDeadline(std::nullopt);
    }
}

void Countdown::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // A tick under way plans the next one with the new state.
    if (m_inTick || !isEnabled())
        return;
    if (shown)
        tick();
    else if (!m_firstTick)
        scheduleNextTick();
}

void Countdown::wake()
{
    if (isEnabled() && !m_inTick)
        tick();
}

} // namespace core
