#include "qtwindowsystem.h"
#include "activation.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace platform {

/// Keeps the main window off the taskbar from its first mapping on, and notices when
/// the window manager gives back a window that was minimised onto the taskbar. A
/// widget's own Show event comes after its native window exists and before that window
/// is mapped; the native window's first Expose after it comes once it is mapped.
class QtWindowSystem::MappingWatcher final : public QObject
{
public:
    MappingWatcher(QWidget *window, std::function<void(QEvent::Type)> onEvent)
        : QObject(window)
        , m_window(window)
        , m_onEvent(std::move(onEvent))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            // A Show event that Qt sends on its own comes when the window manager gives
            // back a minimised window, which stays mapped and managed: no mapping follows it.
            const bool mapping = event->type() == QEvent::Show && !event->spontaneous();
            if (mapping) {
                m_awaitingExposure = true;
                if (QWindow *handle = m_window->windowHandle(); handle && handle != m_handle) {
                    m_handle = handle;
                    handle->installEventFilter(this);
                }
            }
            if (mapping || event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize)
                m_onEvent(event->type());
        } else if (watched == m_handle && event->type() == QEvent::Expose && m_awaitingExposure
                   && m_handle->isExposed()) {
            m_awaitingExposure = false;
            m_onEvent(QEvent::Expose);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    bool m_awaitingExposure = false;
    std::function<void(QEvent::Type)> m_onEvent;
};

QtWindowSystem::QtWindowSystem() = default;

QtWindowSystem::~QtWindowSystem() = default;

void QtWindowSystem::setMainWindow(QWidget *window)
{
    m_main = window;
    if (!window)
        return;
    if (!m_activation) {
        m_activation = std::make_unique<ActivationTracker>(window, [this] {
            if (m_main && m_main->isVisible() && !isApplicationMinimized())
                bringToFront(m_main);
        });
    }
    new MappingWatcher(window, [this](QEvent::Type type) { onMainWindowEvent(type); });
}

void QtWindowSystem::onMainWindowEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::Show:
        forgetAnnouncedState(m_main);
        announceState(m_main, true);
        break;
    case QEvent::WindowStateChange:
        if (m_hidden == Hidden::OnTaskbar && !m_main->isMinimized()) {
            // Given back through the taskbar: off it again, as while it is shown.
            offTaskbarOnceShown(20);
        }
        break;
    default:
        // Mapped, or resized: a window manager may have dropped the state meanwhile.
        keepOffTaskbar(m_main);
        break;
    }
}

void QtWindowSystem::offTaskbarOnceShown(int triesLeft)
{
    if (!m_main || m_hidden != Hidden::OnTaskbar || m_main->isMinimized())
        return;
    if (!reportedMinimized()) {
        m_hidden = Hidden::No;
        setOnTaskbar(false);
    } else if (triesLeft > 0) {
        // Qt can report the window back from WM_STATE before the window manager has
        // updated _NET_WM_STATE; no further change would come to look again.
        QTimer::singleShot(100, m_main, [this, triesLeft] { offTaskbarOnceShown(triesLeft - 1); });
    }
}

bool QtWindowSystem::isWayBackOnTaskbar(const QWidget *window) const
{
    return window == m_main && m_hidden == Hidden::OnTaskbar;
}

void QtWindowSystem::setTopmost(QWidget *window, bool topmost)
{
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    else
        window->setAttribute(Qt::WA_AlwaysStackOnTop, topmost);
}

void QtWindowSystem::flash(QWidget *window)
{
    QApplication::alert(window);
}

void QtWindowSystem::keepOffTaskbar(QWidget *window)
{
    announceState(window, false);
}

void QtWindowSystem::announceState(QWidget *, bool) {}

void QtWindowSystem::forgetAnnouncedState(QWidget *) {}

void QtWindowSystem::setOnTaskbar(bool) {}

void QtWindowSystem::askToUnminimize() {}

bool QtWindowSystem::reportedMinimized() const
{
    return m_main && m_main->isMinimized();
}

void QtWindowSystem::bringBackFromDesktop() {}

void QtWindowSystem::moveToShownDesktop() {}

void QtWindowSystem::activate(QWidget *window)
{
    window->activateWindow();
}

bool QtWindowSystem::startSystemMove(QWidget *window, QPoint, Qt::MouseButton button)
{
    // Window managers move windows with the left button; with another they may not
    // stop when it comes up.
    QWindow *handle = window->windowHandle();
    return button == Qt::LeftButton && handle && handle->startSystemMove();
}

void QtWindowSystem::setTrayAvailable(bool available)
{
    if (m_trayAvailable == available)
        return;
    m_trayAvailable = available;
    if (!m_main)
        return;
    if (m_hidden == Hidden::InTray && !available) {
        // The icon went away with the tray: the taskbar is the only way back now.
        m_hidden = Hidden::OnTaskbar;
        m_main->showMinimized();
    } else if (m_hidden == Hidden::OnTaskbar && available) {
        hideInTray();
    }
}

void QtWindowSystem::minimizeApplication()
{
    if (!m_main)
        return;
    if (!isApplicationMinimized()) {
        if (m_trayAvailable)
            hideInTray();
        else
            minimizeOnTaskbar();
    }
    keepOffTaskbar(m_main);
}

void QtWindowSystem::hideInTray()
{
    m_hidden = Hidden::InTray;
    m_main->hide();
    forgetAnnouncedState(m_main);
}

void QtWindowSystem::minimizeOnTaskbar()
{
    // With no notification area the icon cannot show, so the taskbar holds the way back.
    m_hidden = Hidden::OnTaskbar;
    setOnTaskbar(true);
    m_main->showMinimized();
}

void QtWindowSystem::restoreApplication()
{
    if (!m_main)
        return;
    if (isApplicationMinimized())
        restoreMainWindow();
    // A window shown on another virtual desktop is neither minimised nor unmapped there
    // under every window manager, and a window given back may still be on its old one.
    moveToShownDesktop();
    // Every restore, the alarm's at each tick included, mends a state the window
    // manager has dropped.
    keepOffTaskbar(m_main);
}

void QtWindowSystem::restoreMainWindow()
{
    const Hidden was = std::exchange(m_hidden, Hidden::No);
    // Hidden in the tray, minimised on the taskbar or by the window manager: normal again.
    if (m_main->isMinimized() || was == Hidden::OnTaskbar) {
        m_main->setWindowState(m_main->windowState() & ~Qt::WindowMinimized);
        askToUnminimize();
    } else if (was == Hidden::No) {
        bringBackFromDesktop();
    }
    if (was == Hidden::InTray) {
        m_main->show();
    } else if (was == Hidden::OnTaskbar && reportedMinimized()) {
        // Off the taskbar only once the window manager shows the window again: a window
        // it still keeps minimised would have no way back at all. Its state change, or
        // the next call, takes it off.
        m_hidden = Hidden::OnTaskbar;
        offTaskbarOnceShown(20);
    } else {
        setOnTaskbar(false);
    }
}

bool QtWindowSystem::isApplicationMinimized() const
{
    if (m_hidden != Hidden::No)
        return true;
    if (!m_main || !m_main->isVisible())
        return false;
    // Minimised by the window manager, or unmapped by it some other way ("show desktop"
    // on openbox leaves the window in its normal state but takes it off the screen).
    const QWindow *handle = m_main->windowHandle();
    return m_main->isMinimized() || (handle && !handle->isExposed());
}

void QtWindowSystem::bringToFront(QWidget *window)
{
    QWidget *target = window;
    if (!target && m_activation)
        target = m_activation->lastActive();
    if (!target)
        target = m_main;
    if (!target || !target->isVisible() || target->isMinimized())
        return;
    if (!m_pendingActivation) {
        m_pendingActivation = std::make_unique<PendingActivation>(
            activationWaitsForMapping(), [this](QWidget *shown) { activate(shown); });
    }
    m_pendingActivation->request(target);
}

QRect QtWindowSystem::primaryScreen() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QPoint QtWindowSystem::cursorPos() const
{
    return QCursor::pos();
}

} // namespace platform
