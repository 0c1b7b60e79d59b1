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
    bool startSystemMove(QWidget *) override
    {
        ++systemMoves;
        return systemMoveWorks;
    }
    void minimizeApplication() override
    {
        if (minimized)
            return;
        minimized = true;
        if (m_main)
            m_main->hide();
    }
    void restoreApplication() override
    {
        ++restores;
        if (!minimized)
            return;
        minimized = false;
        if (m_main)
            m_main->show();
    }
    [[nodiscard]] bool isApplicationMinimized() const override { return minimized; }
    void bringToFront() override { ++broughtToFront; }
    [[nodiscard]] QRect primaryScreen() const override { return screen; }
    [[nodiscard]] QPoint cursorPos() const override { return cursor; }

    bool topmost = false;
    QList<bool> topmostCalls;
    int flashes = 0;
    int offTaskbarCalls = 0;
    int systemMoves = 0;
    bool systemMoveWorks = false;
    bool minimized = false;
    int restores = 0;
    int broughtToFront = 0;
    QRect screen{0, 0, 1366, 768};
    QPoint cursor{100, 100};

private:
    QWidget *m_main = nullptr;
};

} // namespace platform
