#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;
class QWindow;

namespace platform {

/// Follows which of the application's windows the user worked in last, and hands the
/// activation back to the main window when another active window of the application
/// closes: window managers that leave windows off the taskbar out of their focus order
/// (openbox) would otherwise leave the timer without the keyboard.
class ActivationTracker final : public QObject
{
public:
    /// `handBack` runs when a window other than `main` hides while it is active.
    ActivationTracker(QWidget *main, std::function<void()> handBack);

    /// The application's last active window, while it is still shown.
    [[nodiscard]] QWidget *lastActive() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFocusWindowChanged(QWindow *focus);

    QPointer<QWidget> m_main;
    std::function<void()> m_handBack;
    QPointer<QWidget> m_lastActive;
};

/// Brings a window forward once the window manager shows it, and every other window of
/// the application that it is about to show. Asked before then, the request is lost (a
/// window manager ignores it for a window it does not manage yet) or overtaken: a window
/// that comes on the screen later can take the keyboard as it comes (mutter gives it to
/// a new window that names no time of use). Only the latest request counts: an earlier
/// one still waiting would take the keyboard from the window asked for later.
class PendingActivation final : public QObject
{
public:
    /// `waitForMapping`: whether requests wait for the window manager to show the windows
    /// (elsewhere Qt waits for the window itself, and asks as the platform allows).
    /// `activate` gives the keyboard to a raised, shown window.
    PendingActivation(bool waitForMapping, std::function<void(QWidget *)> activate);

    void request(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Activates the window asked for unless it or another window is yet to be shown.
    bool activateWhenShown();
    void activateNow();

    bool m_waitForMapping;
    std::function<void(QWidget *)> m_activate;
    QPointer<QWidget> m_target;
    QTimer m_giveUp;
    bool m_watching = false;
};

} // namespace platform
