/*
 * Asks for the window's activation and posts a notification where windows cannot be raised;
 * m_shown records the post, so withdraw() does nothing when none is out.
 */
#include "alarmnotice.h"
#include "notifications.h"
#include "windowsystem.h"

#include <QWidget>

#include <utility>

AlarmNotice::AlarmNotice(platform::WindowSystem *windows, platform::Notifications *notifications,
                         QWidget *window)
    : QObject(window)
    , m_windows(windows)
    , m_notifications(notifications)
    , m_window(window)
{
}

void AlarmNotice::announce(const QString &reminder)
{
    // Where the window can come in front, it does that at every alarm tick.
    if (m_windows->canRaiseWindows())
        return;
    m_windows->bringToFront(m_window);
    if (!m_notifications)
        return;
    m_notifications->show(QStringLiteral("MP3 Brisko Timer"), reminder, tr("Stop"));
    m_shown = true;
}

void AlarmNotice::withdraw()
{
    // The flag is cleared as it is read, so a second withdraw() without a new announce() has no
    // effect.
    if (std::exchange(m_shown, false) && m_notifications)
        m_notifications->withdraw();
}
