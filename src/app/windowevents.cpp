// The window's keys, the keyboard focus, pointer presses on the background and drops.
#include "timerwindow.h"
#include "alarmsound.h"
#include "focusmove.h"
#include "picturewidget.h"
#include "traymenu.h"
#include "windowsystem.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

void TimerWindow::handleKey(int key)
{
    if (key == Qt::Key_F1)
        showInfo();
    if (key == Qt::Key_F12)
        m_services.windows->minimizeApplication();
    if (key == Qt::Key_Escape)
        close();
}

void TimerWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that a child already showed the window (and then passed on) count once.
    if (event != m_previewedKey)
        handleKey(event->key());
    m_previewedKey = nullptr;
    QWidget::keyPressEvent(event);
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
    if (event->type() == QEvent::KeyPress) {
        // The window sees every key before the focused control does (the controls' own
        // rules come after). Each delivery to a control is a new key: a key event often
        // reuses the address of the last one.
        m_previewedKey = event;
        handleKey(static_cast<QKeyEvent *>(event)->key());
        return false;
    }
    if (event->type() == QEvent::KeyRelease)
        m_previewedKey = nullptr; // the key the control kept for itself is over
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

void TimerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

void TimerWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        // Only files are sounds; a web address is never handed to the player.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    m_sound->dropFiles(paths);
}
