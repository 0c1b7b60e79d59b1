#include "windowdrag.h"

#include "windowsystem.h"

#include <QApplication>

void WindowDrag::press(QWidget *source, QPoint localPos, Qt::MouseButton button)
{
    m_source = source;
    m_button = button;
    m_pressGlobal = source->mapToGlobal(localPos);
    m_offset = source->mapTo(m_window, localPos);
    m_moving = false;
}

void WindowDrag::follow(platform::WindowSystem &windows, QWidget *source, QPoint globalPos,
                        Qt::MouseButtons buttons)
{
    if (!m_source || m_source != source)
        return;
    if (!(buttons & m_button)) {
        // The button came up: the drag, or the press that might have become one, is over.
        m_source = nullptr;
        return;
    }
    if (!m_moving
        && (globalPos - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
        return;
    // Every step puts the grabbed point under the pointer, the first one too, so that the
    // way to the drag distance is not lost.
    m_window->move(globalPos - m_offset);
    if (!m_moving) {
        m_moving = true;
        // The window manager, where it moves windows with this button, keeps moving it
        // until that button comes up.
        if (windows.startSystemMove(m_window, globalPos, m_button))
            m_source = nullptr;
    }
}
