#pragma once

#include <QRegion>

class QWidget;

/// Cuts the top-level `window` to `shape`, for drawing and for pointer input, from the
/// moment its native window exists.
///
/// The shape goes to the native window, not to the widget as its mask: the window system
/// (or, under a compositor, the skin's own edge) does the cutting. A widget mask would
/// also make Qt clip every repaint, a changed second included, against the shape's
/// many rectangles (an ellipse's: one or more per row).
void setWindowShape(QWidget *window, const QRegion &shape);

/// The shape set with setWindowShape(): empty while there is none.
[[nodiscard]] QRegion windowShape(const QWidget *window);
