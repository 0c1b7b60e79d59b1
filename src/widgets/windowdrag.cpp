#include "windowdrag.h"

#include "windowsystem.h"

void WindowDrag::start(platform::WindowSystem &windows, QWidget *source, QPoint localPos)
{
    if (windows.startSystemMove(m_window))
        return;
    m_source = source;
    m_offset = source->mapTo(m_window, localPos);
}

void WindowDrag::follow(QWidget *source, QPoint localPos, Qt::MouseButtons buttons)
{
    if (m_source != source)
        return;
    if (!(buttons & Qt::LeftButton)) {
        m_source = nullptr;
        return;
    }
    m_window->move(source->mapToGlobal(localPos) - m_offset);
}
