#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>

namespace core {

/// A clock time as typed into the target-time box, normalised to "HH:MM".
struct EndTime
{
    QString text;
    std::uint16_t hour = 12;
    std::uint16_t minute = 0;
    friend bool operator==(const EndTime &, const EndTime &) = default;
};

/// Turns any text into a valid clock time between 00:00 and 23:59. It never fails:
/// whatever cannot be read falls back to 12:00.
[[nodiscard]] EndTime parseTargetTime(const QString &typed);

/// "HH:MM" with two digits each.
[[nodiscard]] QString clockText(int hour, int minute);

/// The quarter hours still ahead in the current hour, then the next fifteen hours'
/// quarters: 60 to 63 entries.
[[nodiscard]] QStringList quarterHourChoices(int hour, int minute);

/// Minutes from the current clock minute to the target, 0 to 1439; an earlier time
/// means that time tomorrow.
[[nodiscard]] int minutesUntil(int targetHour, int targetMinute, int nowHour, int nowMinute);

/// Outcome of confirming a target time at a given moment.
struct TargetDecision
{
    enum class Kind { Unchanged, Refused, Accepted };
    static constexpr int maxMinutesAhead = 961;

    Kind kind = Kind::Unchanged;
    EndTime parsed;      ///< the normalised box text and the chosen clock time
    int minutesAhead = 0; ///< D: whole minutes from the current minute
    QString minutesText; ///< what the minutes field shows until the next tick
    QString secondsText; ///< "60 - s" with two digits
    std::int32_t remainingSeconds = 0;
};

[[nodiscard]] TargetDecision decideTarget(const QString &typed, const QString &startText, QTime now);

} // namespace core
