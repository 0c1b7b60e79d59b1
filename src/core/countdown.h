#pragma once

#include <QString>

#include <cstdint>

namespace core {

/// Whole seconds in a span of milliseconds, rounded to the nearest second with halves
/// to even (500 ms -> 0, 1500 ms -> 2), saturated to the 32-bit range.
[[nodiscard]] std::int32_t roundedSeconds(std::int64_t milliseconds);

/// Measures whole seconds of wall-clock time since a reference instant. The count
/// follows the wall clock on purpose: setting the clock moves it, a late or merged tick
/// never slows it. Instants are UTC milliseconds, so time-zone and daylight-saving
/// changes do not move it.
class ElapsedClock
{
public:
    /// Makes `now` the reference instant; the next measure() reports no new seconds.
    void reset(std::int64_t nowMs);
    /// Takes a reading and returns the seconds that are new since the previous one
    /// (negative when the wall clock was set back).
    std::int32_t measure(std::int64_t nowMs);
    /// Milliseconds from `nowMs` until a measure() would first report a new second: the
    /// reading rounds, so it steps half a second after each whole second. A reading stuck
    /// at the 32-bit bounds never steps; then a second is as good as any other wait.
    [[nodiscard]] std::int64_t msUntilNextSecond(std::int64_t nowMs) const;

    [[nodiscard]] std::int64_t countStartMs() const { return m_countStartMs; }
    [[nodiscard]] std::int32_t elapsedSeconds() const { return m_elapsedSeconds; }
    [[nodiscard]] std::int32_t previousElapsedSeconds() const { return m_previousElapsedSeconds; }
    [[nodiscard]] std::int32_t deltaSeconds() const { return m_deltaSeconds; }

private:
    std::int64_t m_countStartMs = 0;
    std::int32_t m_elapsedSeconds = 0;
    std::int32_t m_previousElapsedSeconds = 0;
    std::int32_t m_deltaSeconds = 0;
};

/// Takes newly elapsed seconds off a positive count: never below zero, and a negative
/// delta (clock set back) adds seconds without wrapping past the 32-bit maximum.
[[nodiscard]] std::int32_t subtractElapsed(std::int32_t remaining, std::int32_t delta);

/// Adds seconds to a count without wrapping (the plus buttons have no upper bound).
[[nodiscard]] std::int32_t addSeconds(std::int32_t remaining, std::int32_t step);

/// Decimal text with at least two digits: 0 -> "00", 9 -> "09", 125 -> "125".
[[nodiscard]] QString twoDigits(std::int64_t value);

struct RenderedTime
{
    QString minutes;
    QString seconds;
    friend bool operator==(const RenderedTime &, const RenderedTime &) = default;
};
[[nodiscard]] RenderedTime renderTime(std::int32_t remainingSeconds);

/// The alarm blink: four ticks, two in the normal look, two in the alarm look with a
/// flash each. The phase carries over from one alarm to the next.
class BlinkCycle
{
public:
    struct Step
    {
        bool alarmLook;
        bool flash;
    };
    Step advance();
    [[nodiscard]] int phase() const { return m_phase; }

private:
    int m_phase = 1;
};

} // namespace core
