#pragma once

#include <QPoint>
#include <QSize>

#include <optional>

namespace core {

/// Rounds to the nearest integer, halves to the even neighbour (247.5 -> 248, 246.5 -> 246).
[[nodiscard]] int roundHalfEven(double value);

/// Where the main window goes on a first start: its centre at a quarter of the screen
/// width, vertically centred.
[[nodiscard]] QPoint defaultPlacement(QSize screen, QSize window);

/// Centred on the screen (the info window).
[[nodiscard]] QPoint centredPlacement(QSize screen, QSize window);

/// A stored coordinate is kept only while the window stays (mostly) on the screen:
/// -window < value < screen - 10. Otherwise, or when nothing was stored, the fallback.
[[nodiscard]] int acceptCoordinate(std::optional<int> stored, int windowExtent, int screenExtent,
                                   int fallback);

} // namespace core
