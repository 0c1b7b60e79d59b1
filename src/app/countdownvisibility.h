#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace core {
class Countdown;
}
namespace platform {
class TrayIcon;
class WallClockWatch;
}

/// Keeps the count current only while someone sees it: the window on the screen, or a
/// notification area that keeps a copy of the tooltip. The window is on the screen when
/// shown, not minimised and exposed; window managers hide a window for "show desktop" or
/// on another virtual desktop by unmapping it, which Qt reports as the window no longer
/// being exposed. A window coming on the screen is told before its first frame is drawn,
/// so that the frame is current. Unseen, the count wakes only at its wall-clock deadline
/// and when the tray is about to show the tooltip.
class CountdownVisibility final : public QObject
{
    Q_OBJECT
public:
    /// `wallClock` may be null where the system has no wait on the wall clock.
    CountdownVisibility(QWidget *window, core::Countdown *countdown, platform::TrayIcon *tray,
                        platform::WallClockWatch *wallClock);

    /// Whether the window is on the screen.
    [[nodiscard]] bool isOnScreen() const { return m_onScreen; }
    /// Looks again at the tray, after its icon was shown or hidden.
    void trayIconChanged() { updateCountShown(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchHandle();
    void updateOnScreen();
    void updateCountShown();
    void followWallClockDeadline();

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    core::Countdown *m_countdown;
    platform::TrayIcon *m_tray;
    platform::WallClockWatch *m_wallClock;
    bool m_onScreen = false;
};
