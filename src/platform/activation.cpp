#include "activation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace platform {

ActivationTracker::ActivationTracker(QWidget *main, std::function<void()> handBack)
    : m_main(main)
    , m_handBack(std::move(handBack))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationTracker::onFocusWindowChanged);
}

QWidget *ActivationTracker::lastActive() const
{
    return m_lastActive && m_lastActive->isVisible() ? m_lastActive.data() : nullptr;
}

bool ActivationTracker::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has let go of the active window by the time its Hide event comes.
    const QWidget *active = QApplication::activeWindow();
    if (event->type() == QEvent::Hide && watched == m_lastActive
        && (!active || active == m_lastActive)) {
        // An info window closes while it has the keyboard: the timer takes it back.
        m_handBack();
    }
    return false;
}

void ActivationTracker::onFocusWindowChanged(QWindow *focus)
{
    QWidget *active = focus ? QApplication::activeWindow() : nullptr;
    if (!active || active == m_lastActive)
        return; // the user went to another program, or stayed
    if (m_lastActive)
        m_lastActive->removeEventFilter(this);
    m_lastActive = active;
    if (active != m_main)
        active->installEventFilter(this);
}

namespace {

/// Whether the window manager may still show `w` on its own terms.
bool yetToBeShown(const QWidget *w)
{
    constexpr Qt::WindowFlags unmanaged = Qt::BypassWindowManagerHint | Qt::X11BypassWindowManagerHint;
    const QWindow *handle = w->windowHandle();
    return w->isVisible() && !w->isMinimized() && handle && !handle->isExposed()
        && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
        && !(w->windowFlags() & unmanaged);
}

} // namespace

PendingActivation::PendingActivation(bool waitForMapping, std::function<void(QWidget *)> activate)
    : m_waitForMapping(waitForMapping)
    , m_activate(std::move(activate))
{
    // Bounded: a window the window manager never shows is brought forward anyway.
    m_giveUp.setSingleShot(true);
    m_giveUp.setInterval(2000);
    connect(&m_giveUp, &QTimer::timeout, this, &PendingActivation::activateNow);
}

void PendingActivation::request(QWidget *window)
{
    m_target = window;
    if (!m_waitForMapping) {
        activateNow();
        return;
    }
    if (!activateWhenShown()) {
        if (!m_watching)
            qApp->installEventFilter(this);
        m_watching = true;
        m_giveUp.start();
    }
}

bool PendingActivation::eventFilter(QObject *, QEvent *event)
{
    // A window is exposed once the window manager has mapped it.
    if (event->type() == QEvent::Expose)
        activateWhenShown();
    return false;
}

bool PendingActivation::activateWhenShown()
{
    if (m_target) {
        if (yetToBeShown(m_target))
            return false;
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        if (std::any_of(windows.begin(), windows.end(), &yetToBeShown))
            return false;
    }
    activateNow();
    return true;
}

void PendingActivation::activateNow()
{
    m_giveUp.stop();
    if (std::exchange(m_watching, false))
        qApp->removeEventFilter(this);
    QWidget *target = std::exchange(m_target, nullptr);
    if (!target || !target->isVisible() || target->isMinimized())
        return;
    target->raise();
    m_activate(target);
}

} // namespace platform
