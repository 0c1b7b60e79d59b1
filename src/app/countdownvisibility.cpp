/*
 * Tells the countdown whether it is seen, which holds if the window is on the screen or the tray
 * keeps a copy of the tooltip. Window events pass through an event filter into updateOnScreen(),
 * tray changes go straight to updateCountShown(), and both end in Countdown::setShown().
 * Separately, the countdown's deadline is handed to the wall-clock watch, which wakes the count
 * and is then set anew.
 */
#include "countdownvisibility.h"

#include "countdown.h"
#include "trayicon.h"
#include "wallclockwatch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

CountdownVisibility::CountdownVisibility(QWidget *window, core::Countdown *countdown,
                                         platform::TrayIcon *tray, platform::WallClockWatch *wallClock)
    : QObject(window)
    , m_window(window)
    , m_countdown(countdown)
    , m_tray(tray)
    , m_wallClock(wallClock)
{
    connect(countdown, &core::Countdown::wallClockDeadlineChanged, this,
            &CountdownVisibility::followWallClockDeadline);
    if (wallClock) {
        connect(wallClock, &platform::WallClockWatch::woke, this, [this] {
            m_countdown->wake();
            // The watch is spent, also when the clock was set before the instant came.
            followWallClockDeadline();
        });
    }
    connect(tray, &platform::TrayIcon::toolTipWanted, this, [this] {
        if (!m_countdown->isShown())
            m_countdown->wake();
    });
    connect(tray, &platform::TrayIcon::availabilityChanged, this, &CountdownVisibility::updateCountShown);

    window->installEventFilter(this);
    watchHandle();
    updateOnScreen();
}

void CountdownVisibility::watchHandle()
{
    // A widget has no QWindow until it gets a native window, and may get another later, so the
    // filter moves along with the handle. m_handle is a QPointer: a destroyed window reads as null
    // and is not touched.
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
        updateOnScreen();
        break;
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        updateOnScreen();
        break;
    case QEvent::Expose:
        // Seen before the window handles it: a window coming on the screen draws its
        // first frame right after this.
        if (watched == m_handle)
            updateOnScreen();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CountdownVisibility::updateOnScreen()
{
    const bool onScreen = m_window->isVisible() && !m_window->isMinimized() && m_handle && m_handle->isExposed();
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    updateCountShown();
}

void CountdownVisibility::updateCountShown()
{
    // With a tray that holds the tooltip text, even a minimised window keeps the count shown; a
    // tray that asks for the text doesn't, as toolTipWanted() wakes the count on request.
    const bool trayKeepsCopy = m_tray->isAvailable() && m_tray->isShown() && !m_tray->asksForToolTip();
    m_countdown->setShown(m_onScreen || trayKeepsCopy);
}

void CountdownVisibility::followWallClockDeadline()
{
    if (!m_wallClock)
        return;
    // Without a deadline the earlier wait is cancelled, so that it can't wake the count.
    if (const auto deadline = m_countdown->wallClockDeadline())
        m_wallClock->wakeAt(*deadline);
    else
        m_wallClock->cancel();
}
