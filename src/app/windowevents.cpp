// The window's keys, the keyboard focus and pointer presses on the background.
#include "timerwindow.h"
#include "alarmsound.h"
#include "focusmove.h"
#include "picturewidget.h"
#include "traymenu.h"
#include "windowsystem.h"

#include <QEvent>

void TimerWindow::handleKey(int key)
{
    if (key == Qt::Key_F1)
        showInfo();
    if (key == Qt::Key_F12)
        m_services.windows->minimizeApplication();
    if (key == Qt::Key_Escape)
        close();
}

void TimerWindow::backgroundPressed(Qt::MouseButtons buttons, QWidget *source, QPoint localPos)
{
    // The window moves only once the pointer moves with the left button down: a press
    // alone, a tap included, leaves it where it is.
    if (buttons & Qt::LeftButton)
        m_drag.press(source, localPos, Qt::LeftButton);
    else if (buttons & Qt::RightButton)
        m_trayMenu->openAtCursor();
    moveFocusToSink();
}

void TimerWindow::moveFocusToSink()
{
    moveFocusTo(m_focusSink);
}

bool TimerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        // A control hidden while it has the focus gives it to the sink, running its leave
        // handler, also while the window is inactive. Qt would hand the focus on to the
        // next control in the tab chain (at once, or when the window is next activated)
        // and so enter a time field that nobody chose.
        auto *control = qobject_cast<QWidget *>(watched);
        if (control && control != m_focusSink && control->isHidden() && control == focusWidget())
            moveFocusToSink();
    }
    return QWidget::eventFilter(watched, event);
}
