#include "countdownvisibility.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

CountdownVisibility::CountdownVisibility(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    watchHandle();
    update();
}

void CountdownVisibility::watchHandle()
{
    QWindow *handle = m_window->windowHandle();
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (handle)
        handle->installEventFilter(this);
}

bool CountdownVisibility::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WinIdChange:
        if (watched == m_window)
            watchHandle();
        update();
        break;
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        update();
        break;
    case QEvent::Expose:
        // Seen before the window handles it: a window coming on the screen draws its
        // first frame right after this.
        if (watched == m_handle)
            update();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CountdownVisibility::update()
{
    const bool shown = m_window->isVisible() && !m_window->isMinimized() && m_handle && m_handle->isExposed();
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged(shown);
}
