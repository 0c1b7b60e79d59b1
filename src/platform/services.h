#pragma once

#include <QUrl>

namespace platform {

class Clock;
class Dialogs;
class MediaPlayer;
class Notifications;
class Shell;
class TrayIcon;
class WallClockWatch;
class WindowSystem;

/// The web pages the program links to. Settings with defaults, kept in one place.
struct WebAddresses
{
    QUrl productEnglish{QStringLiteral("https://brisko-timer.example.org/en/")};
    QUrl productGerman{QStringLiteral("https://brisko-timer.example.org/de/")};
    QUrl siblingEnglish{QStringLiteral("https://vantiro.example.org/en/")};
    QUrl siblingGerman{QStringLiteral("https://vantiro.example.org/de/")};
};

/// Everything the windows take from the platform. Not owned: whoever builds the
/// windows (main, or a test) keeps these alive longer than the windows.
struct Services
{
    Clock *clock = nullptr;
    WindowSystem *windows = nullptr;
    TrayIcon *tray = nullptr;
    MediaPlayer *player = nullptr;
    Dialogs *dialogs = nullptr;
    Shell *shell = nullptr;
    WebAddresses web;
    /// May be missing: the alarm then shows no notification.
    Notifications *notifications = nullptr;
    /// May be missing: a hidden count then looks at the clock at its coarse re-check only.
    WallClockWatch *wallClock = nullptr;
};

} // namespace platform
