#pragma once

// The main window as the program builds it, on the offscreen platform, with fake clock,
// windows, tray, dialogs and shell, a player of the test's choice, and program and user
// folders the test names (so that they can sit on a file system the test breaks).

#include "fakeclock.h"
#include "fakedialogs.h"
#include "fakeshell.h"
#include "faketrayicon.h"
#include "../app/controls.h"
#include "fakewindowsystem.h"
#include "infodialog.h"
#include "timerwindow.h"
#include "services.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <memory>

struct FaultWindow
{
    platform::FakeClock clock;
    platform::FakeWindowSystem windows;
    platform::FakeTrayIcon tray;
    platform::FakeDialogs dialogs;
    platform::FakeShell shell;
    std::unique_ptr<TimerWindow> window;
    /// The window makes the program folder the current one; put it back, so that a
    /// mount the test made there can go.
    QString previousCurrent = QDir::currentPath();

    FaultWindow() = default;
    FaultWindow(const FaultWindow &) = delete;
    FaultWindow &operator=(const FaultWindow &) = delete;
    ~FaultWindow()
    {
        window.reset();
        // Info windows outlive the main window in the program; here they go before the
        // fake services they point to.
        info::deleteInfoWindows();
        QDir::setCurrent(previousCurrent);
    }

    /// Builds and shows the window and runs the start-up step and the first tick. Ticks
    /// come only from tick(): the real timer is silenced.
    TimerWindow &start(platform::MediaPlayer *player, const QString &appDir,
                            const QString &userDir, const QStringList &parameters = {})
    {
        const platform::Services services{&clock, &windows, &tray, player, &dialogs, &shell, {}};
        window = std::make_unique<TimerWindow>(services, parameters, appDir, userDir);
        ui::startUpTimer(*window)->stop();
        window->show();
        window->finishStartUp();
        ui::countdownTimer(*window)->blockSignals(true);
        ui::countdown(*window)->tick();
        return *window;
    }

    /// One countdown tick after `ms` of wall-clock time.
    void tick(std::int64_t ms)
    {
        clock.advance(ms);
        ui::countdown(*window)->tick();
    }
};
