#pragma once

// Builds the main window the way the program does, with fake platform services and a
// temporary program folder, on the offscreen platform.

#include "fakeclock.h"
#include "fakedialogs.h"
#include "fakemediaplayer.h"
#include "fakenotifications.h"
#include "fakeshell.h"
#include "faketrayicon.h"
#include "fakewallclockwatch.h"
#include "controls.h"
#include "fakewindowsystem.h"
#include "infodialog.h"
#include "timerwindow.h"
#include "services.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

struct WindowFixture
{
    platform::FakeClock clock;
    platform::FakeWindowSystem windows;
    platform::FakeTrayIcon tray;
    platform::FakeMediaPlayer player;
    platform::FakeDialogs dialogs;
    platform::FakeShell shell;
    platform::FakeNotifications notifications;
    platform::FakeWallClockWatch wallClock;
    QTemporaryDir appDir;
    QTemporaryDir userDir;
    std::unique_ptr<TimerWindow> window;

    /// Info windows opened by the window (first tick, F1) outlive it in the program;
    /// here they go with the fixture, before the fake services they point to.
    ~WindowFixture()
    {
        window.reset();
        info::deleteInfoWindows();
    }

    [[nodiscard]] platform::Services services()
    {
        return {&clock, &windows, &tray, &player, &dialogs, &shell, {}, &notifications, &wallClock};
    }

    /// Writes a settings file beside the "executable" before the window is made.
    void writeSettings(const QByteArray &contents)
    {
        QFile file(appDir.filePath(QStringLiteral("Brisko-Timer.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    /// Creates the window (as the program start does) without showing it.
    TimerWindow &create(const QStringList &parameters = {})
    {
        window = std::make_unique<TimerWindow>(services(), parameters, appDir.path(),
                                                    userDir.path());
        return *window;
    }

    /// Creates, shows and activates the window and runs the one-shot start-up step,
    /// as the event loop would right after start. Focus changes need an active window.
    /// The real timers never call their handlers here: the start-up step runs exactly
    /// once and ticks come only from tickAfter(), so waiting for events cannot tick.
    TimerWindow &start(const QStringList &parameters = {})
    {
        create(parameters);
        ui::startUpTimer(*window)->stop();
        window->show();
        window->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get());
        window->finishStartUp();
        ui::countdownTimer(*window)->blockSignals(true);
        return *window;
    }

    /// One countdown tick after `ms` of wall-clock time.
    void tickAfter(std::int64_t ms)
    {
        clock.advance(ms);
        ui::countdown(*window)->tick();
    }
};
