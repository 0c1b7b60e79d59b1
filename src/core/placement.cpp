/*
 * Works out window positions in floating point and rounds them once at the end, so halves from odd
 * sizes survive until then.
 */
#include "placement.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace core {

int roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; make sure it is the default one.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(previous);
    // Written as a negated range test so that NaN lands here too; it gives the smallest int.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        return r > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

QPoint defaultPlacement(QSize screen, QSize window)
{
    // A screen 1366 wide and a window 400 wide give 341.5 - 200 = 141.5, rounded to 142.
    return {roundHalfEven(screen.width() / 4.0 - window.width() / 2.0),
            roundHalfEven(screen.height() / 2.0 - window.height() / 2.0)};
}

QPoint centredPlacement(QSize screen, QSize window)
{
    return {roundHalfEven(screen.width() / 2.0 - window.width() / 2.0),
            roundHalfEven(screen.height() / 2.0 - window.height() / 2.0)};
}

int acceptCoordinate(std::optional<int> stored, int windowExtent, int screenExtent, int fallback)
{
    // Both bounds are exclusive: on a screen of 1920, 1909 is kept and 1910 is not.
    if (stored && -windowExtent < *stored && *stored < screenExtent - 10)
        return *stored;
    return fallback;
}

} // namespace core
