#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QTimer;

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

/// The count of remaining seconds and the ticks that take wall-clock seconds off it.
/// While counting, the next tick comes when the shown count changes; at zero (the alarm)
/// and after the count was written, at a steady cadence. Knows nothing of what shows it,
/// only whether anything does: a count nobody sees ticks only as the alarm draws near.
class Countdown : public QObject
{
    Q_OBJECT
public:
    /// The steady cadence: the alarm's blink and raise, and the tick after a written count.
    static constexpr int tickInterval = 300;
    /// Seconds before zero at which the alarm sound is made ready to play at once.
    static constexpr std::int32_t soundLeadSeconds = 2;
    /// Hidden, the longest wait between ticks: a wall clock that is set in a way no
    /// wall-clock wait notices is seen within it.
    static constexpr int hiddenRecheckInterval = 30'000;

    /// `utcMs` reads the wall clock in UTC milliseconds.
    explicit Countdown(std::function<std::int64_t()> utcMs, QObject *parent = nullptr);

    [[nodiscard]] std::int32_t remainingSeconds() const { return m_remainingSeconds; }
    /// Writes the count; the next tick shows it soon.
    void setRemainingSeconds(std::int32_t seconds);
    /// Writes the count and counts from now.
    void restart(std::int32_t seconds);
    /// Counts from now: seconds passed so far are not taken off.
    void resetClock();

    /// Whether the count rested at zero at the last alarm tick: the sound plays once per
    /// arrival at zero.
    [[nodiscard]] bool alarmLatch() const { return m_alarmLatch; }
    [[nodiscard]] const ElapsedClock &elapsedClock() const { return m_clock; }

    [[nodiscard]] bool isEnabled() const;
    /// Enabling a running countdown keeps its next tick where it is.
    void setEnabled(bool enabled);

    /// Whether anything shows the count as it changes (true at first). Hidden, a count
    /// above zero ticks when it reaches the sound's lead, and at the coarse re-check;
    /// shown again, a running countdown ticks at once, so the first frame is current.
    void setShown(bool shown);
    [[nodiscard]] bool isShown() const { return m_shown; }
    /// Hidden and counting: the wall-clock instant (UTC ms) of the next tick that
    /// matters. A wait on the monotonic clock misses it after a suspend or when the clock
    /// is set, so whoever can wait on the wall clock calls wake() then.
    [[nodiscard]] std::optional<std::int64_t> wallClockDeadline() const { return m_deadline; }

public Q_SLOTS:
    void tick();
    /// Ticks now if the countdown runs: the wall clock reached the deadline or was set,
    /// or the count is about to be shown.
    void wake();

Q_SIGNALS:
    /// The very first tick, before the count starts.
    void firstTick();
    /// A tick at or below zero. `startSound`: the count just arrived there.
    void alarmTick(bool startSound, core::BlinkCycle::Step step);
    /// A tick above zero, after the count went down. `soundDue`: zero is near.
    void countingTick(bool soundDue);
    /// After every tick: the count to show.
    void ticked(std::int32_t remainingSeconds);
    void wallClockDeadlineChanged();

private:
    void scheduleNextTick();
    /// The count or the clock was written: the next tick comes at the steady cadence at
    /// the latest.
    void tickSoon();
    /// The wall-clock instant at which the count reaches the sound's lead.
    [[nodiscard]] std::int64_t leadInstant() const;
    void setDeadline(std::optional<std::int64_t> deadline);

    std::function<std::int64_t()> m_utcMs;
    QTimer *m_timer;
    std::int32_t m_remainingSeconds = 720;
    ElapsedClock m_clock;
    BlinkCycle m_blink;
    bool m_firstTick = true;
    bool m_inTick = false;
    bool m_steadyTickNext = false;
    bool m_alarmLatch = false;
    bool m_shown = true;
    std::optional<std::int64_t> m_deadline;
};

} // namespace core
