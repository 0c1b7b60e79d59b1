#include "countdown.h"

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

} // namespace core
