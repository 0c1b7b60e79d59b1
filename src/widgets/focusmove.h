#pragma once

class QWidget;

/// Gives `control` the keyboard focus and runs the leave and enter handlers on the way,
/// also while its window is inactive.
void moveFocusTo(QWidget *control);
