#pragma once

#include "clock.h"

namespace platform {

/// A clock that moves only when told to.
class FakeClock final : public Clock
{
public:
    [[nodiscard]] std::int64_t utcMs() const override { return m_utcMs; }
    [[nodiscard]] QTime localTime() const override { return m_local; }

    void setUtcMs(std::int64_t ms) { m_utcMs = ms; }
    void setLocalTime(QTime t) { m_local = t; }
    /// Moves both readings, as real time passing does.
    void advance(std::int64_t ms)
    {
        m_utcMs += ms;
        m_local = m_local.addMSecs(static_cast<int>(ms % (24 * 3600 * 1000)));
    }

private:
    std::int64_t m_utcMs = 1'700'000'000'000;
    QTime m_local{10, 0, 0};
};

} // namespace platform
