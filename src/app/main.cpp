#include "clock.h"
#include "commandline.h"
#include "config.h"
#include "dialogs.h"
#include "processmediaplayer.h"
#include "notifications.h"
#include "timerwindow.h"
#include "services.h"
#include "skin.h"
#include "shell.h"
#include "translations.h"
#include "trayicon.h"
#include "wallclockwatch.h"
#include "windowsystem.h"

#include <QApplication>
#include <QPixmapCache>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

const char helpText[] =
    "Usage: brisko-timer [-t<minutes>] [-s<reminder_text>]\n"
    "\n"
    "A small countdown timer that plays your sound file when it reaches zero.\n"
    "\n"
    "  -t<minutes>        count down from 0 to 999 minutes (default 12)\n"
    "  -s<text>           show a reminder text; underscores become blanks\n"
    "                     (only as the second parameter)\n"
    "  -t0 -s<text>       reminder mode: the alarm starts at once and\n"
    "                     \"Remind me later!\" picks a new time\n"
    "  --help             show this text\n"
    "  --version          show the version\n";

/// The timer places its window at absolute positions and keeps it on top, which Wayland
/// gives no client: run on X11 (XWayland) when it is there and nobody chose otherwise.
void preferX11()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

/// The window repaints a field of a few hundred pixels once a second. Shared-memory
/// images cost a round trip to the X server for each repaint, more than copying so few
/// pixels over the socket.
void preferPlainX11Images()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

#ifdef Q_OS_UNIX
int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

/// SIGTERM, SIGINT and SIGHUP (the terminal the timer was started from closed) close the
/// window the ordinary way, so the settings are written.
void closeOnTerminationSignals(QWidget *window)
{
    // Close-on-exec: the sound process the timer starts holds nothing of it.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window, notifier] {
        char byte;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        window->close();
    });
    struct sigaction action{};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Started with nohup, the timer outlives its terminal, as asked.
    struct sigaction hangUp{};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    QStringList parameters;
    for (int i = 1; i < argc; ++i)
        parameters.append(QString::fromLocal8Bit(argv[i]));
    switch (core::infoRequest(parameters)) {
    case core::InfoRequest::Help:
        std::fputs(helpText, stdout);
        return 0;
    case core::InfoRequest::Version:
        std::printf("brisko-timer %s\n"
                    "Copyright (c) 2026 The Brisko Timer developers; MIT License, no warranty.\n",
                    BRISKO_VERSION);
        return 0;
    case core::InfoRequest::None:
        break;
    }

    preferX11();
    preferPlainX11Images();
    // The parameters are the timer's own: Qt must not read -platform, -geometry, -style
    // and the like from them, nor take one away. Its settings come from the environment.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisko-Timer"));
    QApplication::setApplicationVersion(QStringLiteral(BRISKO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.BriskoTimer"));
    // Closing an info window while the timer sits in the tray must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    skin::addFonts();
    // Every picture the timer draws is held by its widget. Copies in Qt's pixmap cache
    // would cost memory, and a timer that wakes the program to trim them.
    QPixmapCache::setCacheLimit(0);
    // The desktop's language: LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as QLocale reads them.
    translations::install(QLocale::system());

    platform::SystemClock clock;
    const std::unique_ptr<platform::WindowSystem> windows = platform::createWindowSystem();
    platform::QtTrayIcon tray;
    platform::ProcessMediaPlayer player(
        nullptr, platform::ProcessMediaPlayer::soundProgramFor(QApplication::applicationDirPath()));
    platform::QtDialogs dialogs;
    platform::DesktopShell shell;
    platform::DesktopNotifications notifications;
    platform::TimerFdWallClockWatch wallClock;
    const platform::Services services{&clock, windows.get(), &tray, &player, &dialogs,
                                      &shell, {}, &notifications, &wallClock};

    TimerWindow window(services, parameters, QApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
#ifdef Q_OS_UNIX
    closeOnTerminationSignals(&window);
#endif
    // The session manager asks for a save before a logout, which the user may still cancel:
    // the settings are written and the timer runs on. When the session really ends, Qt
    // closes the window, and the close writes them once more.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, &TimerWindow::saveSettings);
    // A session restored at the next login would start it again with the session's own
    // parameters, which it takes for none: a fresh 12-minute count nobody asked for.
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &window,
                     [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    window.show();
    // Started from a terminal or a launcher, the timer is the active window, as a
    // started program's main window is: its keys work without a click first. Window
    // managers that keep windows off the taskbar out of their focus order (openbox) do
    // not activate it by themselves.
    windows->bringToFront(&window);
    return QApplication::exec();
}
