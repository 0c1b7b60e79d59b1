#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace platform {
class WindowSystem;
}

/// Moves a frameless window with the pointer, as dragging a title bar would.
///
/// A press alone never moves the window: the drag begins once the pointer has moved past
/// the drag distance with the pressed button still down, and ends when that button comes
/// up. The drag is handed to the window manager where it moves windows with that
/// button; elsewhere it is followed by hand.
class WindowDrag
{
public:
    explicit WindowDrag(QWidget *window)
        : m_window(window)
    {
    }

    /// `button` went down on `source` (a child of the window) at `localPos`.
    void press(QWidget *source, QPoint localPos, Qt::MouseButton button);
    /// The pointer moved over `source` to `globalPos` with `buttons` down. The screen
    /// position is the event's own, not one mapped from the window's place: a move queued
    /// before the window's last step would count that step twice, and the window would
    /// run ahead of the pointer on a busy display.
    void follow(platform::WindowSystem &windows, QWidget *source, QPoint globalPos,
                Qt::MouseButtons buttons);

private:
    QWidget *m_window;
    QPointer<QWidget> m_source;
    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_pressGlobal;
    QPoint m_offset;
    bool m_moving = false;
};
