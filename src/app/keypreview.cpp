#include "keypreview.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

KeyPreview::KeyPreview(QWidget *window, std::function<void(int key)> onKey)
    : QObject(window)
    , m_window(window)
    , m_onKey(std::move(onKey))
{
    window->installEventFilter(this);
}

void KeyPreview::watch(QWidget *control)
{
    control->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched != m_window) {
            m_previewed = event;
            m_onKey(key);
        } else if (std::exchange(m_previewed, nullptr) != event) {
            // The window's own key; one a control showed first and passed on counts once.
            m_onKey(key);
        }
    } else if (event->type() == QEvent::KeyRelease && watched != m_window) {
        m_previewed = nullptr; // the key the control kept for itself is over
    }
    return false;
}
