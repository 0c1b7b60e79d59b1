#pragma once

#include <QTime>

#include <cstdint>

namespace platform {

/// Where the program reads the time. Injected, so nothing in the program has to wait for
/// real time to pass in a test.
class Clock
{
public:
    virtual ~Clock() = default;
    /// Wall-clock instant in UTC milliseconds since the epoch. Follows changes of the
    /// system clock, but not of the time zone or daylight saving.
    [[nodiscard]] virtual std::int64_t utcMs() const = 0;
    /// The local time of day, for counting down to a clock time.
    [[nodiscard]] virtual QTime localTime() const = 0;
};

class SystemClock final : public Clock
{
public:
    [[nodiscard]] std::int64_t utcMs() const override;
    [[nodiscard]] QTime localTime() const override;
};

} // namespace platform
