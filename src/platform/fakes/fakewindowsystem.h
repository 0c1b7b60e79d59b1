#pragma once

#include "windowsystem.h"

#include <QList>
#include <QWidget>

namespace platform {

/// Records what the window asked for. Minimising and restoring really hide and show the
/// main window, so tests see what a user would.
class FakeWindowSystem final : public WindowSystem
{
public:
    void setMainWindow(QWidget *window) override { m_main = window; }
    void setTopmost(QWidget *, bool on) override
    {
        topmost = on;
        topmostCalls.append(on);
    }
    void flash(QWidget *) override { ++flashes; }
    void keepOffTaskbar(QWidget *) override { ++offTaskbarCalls; }
    bool startSystemMove(QWidget *window, QPoint pointerPos, Qt::MouseButton button) override
    {
        ++systemMoves;
        systemMoveFrom = pointerPos;
        systemMoveWindowAt = window->pos();
        return systemMoveWorks && (systemMoveButtons & button);
    }
    void setTrayAvailable(bool available) override { trayAvailable = available; }
    /// Into the tray while there is one, else minimised where the taskbar shows it.
    void minimizeApplication() override
    {
        if (minimized)
            return;
        minimized = true;
        onTaskbar = !trayAvailable;
        if (!m_main)
            return;
        if (onTaskbar)
            m_main->showMinimized();
        else
            m_main->hide();
    }
    void restoreApplication() override
    {
        ++restores;
        if (!minimized)
            return;
        minimized = false;
        onTaskbar = false;
        if (m_main)
            m_main->showNormal();
    }
    /// Test side: the window manager minimises the window (its button, a taskbar, "show
    /// desktop"), which leaves it on screen as far as Qt knows.
    void minimizeByWindowManager()
    {
        minimized = true;
        if (m_main)
            m_main->showMinimized();
    }
    [[nodiscard]] bool isApplicationMinimized() const override { return minimized; }
    /// Activates a named window, so tests see which one has the keyboard.
    void bringToFront(QWidget *window) override
    {
        ++broughtToFront;
        broughtForward = window;
        if (window && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    }
    [[nodiscard]] QRect primaryScreen() const override { return screen; }
    [[nodiscard]] QPoint cursorPos() const override { return cursor; }
    [[nodiscard]] bool reportsWindowPosition() const override { return !wayland; }
    [[nodiscard]] bool canRaiseWindows() const override { return !wayland; }
    [[nodiscard]] bool hasCompositor() const override { return compositor || wayland; }

    bool topmost = false;
    QList<bool> topmostCalls;
    int flashes = 0;
    int offTaskbarCalls = 0;
    /// The moves asked of the window manager, taken or not.
    int systemMoves = 0;
    /// The pointer's place and the window's place when the last system move began.
    QPoint systemMoveFrom;
    QPoint systemMoveWindowAt;
    bool systemMoveWorks = false;
    /// The buttons the window manager moves windows with, where it moves them.
    Qt::MouseButtons systemMoveButtons = Qt::LeftButton;
    bool minimized = false;
    bool trayAvailable = true;
    bool onTaskbar = false;
    int restores = 0;
    int broughtToFront = 0;
    QWidget *broughtForward = nullptr; ///< the window last named, or none for the last active
    QRect screen{0, 0, 1366, 768};
    QPoint cursor{100, 100};
    /// A native Wayland session: no positions, no raising, always composited.
    bool wayland = false;
    bool compositor = false;

private:
    QWidget *m_main = nullptr;
};

} // namespace platform
