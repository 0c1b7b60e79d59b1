#pragma once

#include <QMouseEvent>
#include <QWidget>

/// A click as the skin's controls take it: the left button pressed on the control and
/// released over it.
class ClickTracker
{
public:
    void press(const QMouseEvent *event)
    {
        if (event->button() == Qt::LeftButton)
            m_leftDown = true;
    }

    /// Whether this release ends a click on \a widget.
    [[nodiscard]] bool release(const QMouseEvent *event, const QWidget *widget)
    {
        if (event->button() != Qt::LeftButton || !m_leftDown)
            return false;
        m_leftDown = false;
        return widget->rect().contains(event->position().toPoint());
    }

private:
    bool m_leftDown = false;
};
