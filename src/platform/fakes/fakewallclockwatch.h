#pragma once

#include "wallclockwatch.h"

#include <optional>

namespace platform {

/// Keeps the instant asked for; the test says when it comes.
class FakeWallClockWatch final : public WallClockWatch
{
    Q_OBJECT
public:
    using WallClockWatch::WallClockWatch;

    bool wakeAt(std::int64_t utcMs) override
    {
        deadline = utcMs;
        return true;
    }
    void cancel() override { deadline.reset(); }

    /// Test side: the instant came, or the clock was set.
    void fire()
    {
        deadline.reset();
        Q_EMIT woke();
    }

    std::optional<std::int64_t> deadline;
};

} // namespace platform
