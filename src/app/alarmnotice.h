#pragma once

#include <QObject>

class QWidget;

namespace platform {
class Notifications;
class WindowSystem;
} // namespace platform

/// Makes the alarm known where the window cannot come in front by itself (Wayland): the
/// compositor is asked to activate it (it may only mark it as asking for attention), and
/// a notification tells of the alarm wherever the user looks, until the count runs again.
class AlarmNotice final : public QObject
{
    Q_OBJECT
public:
    /// `notifications` may be missing: then only the activation is asked for.
    AlarmNotice(platform::WindowSystem *windows, platform::Notifications *notifications, QWidget *window);

    /// At the alarm's start, with the reminder's text.
    void announce(const QString &reminder);
    /// Takes the notification back, if one is out.
    void withdraw();

private:
    platform::WindowSystem *m_windows;
    platform::Notifications *m_notifications;
    QWidget *m_window;
    bool m_shown = false;
};
