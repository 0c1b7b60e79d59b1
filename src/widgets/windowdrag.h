#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace platform {
class WindowSystem;
}

/// Moves a frameless window with the pointer, as dragging a title bar would. The window
/// manager does it where it can; elsewhere the window follows the pointer by hand while
/// the left button stays down.
class WindowDrag
{
public:
    explicit WindowDrag(QWidget *window)
        : m_window(window)
    {
    }

    /// The left button went down on `source` (a child of the window) at `localPos`.
    void start(platform::WindowSystem &windows, QWidget *source, QPoint localPos);
    /// The pointer moved over `source` with `buttons` down.
    void follow(QWidget *source, QPoint localPos, Qt::MouseButtons buttons);

private:
    QWidget *m_window;
    QPointer<QWidget> m_source;
    QPoint m_offset;
};
