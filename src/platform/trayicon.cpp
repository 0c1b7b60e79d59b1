#include "trayicon.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

// Built with X11 support, the tray is watched for there.
#if BRISKO_HAVE_XCB
#include "x11/traywatcher.h"
static std::unique_ptr<QAbstractNativeEventFilter> trayWatcher(std::function<void()> onChange)
{
    return platform::x11::trayWatcher(std::move(onChange));
}
static bool x11NotificationAreaRuns()
{
    return platform::x11::notificationAreaRuns();
}
#else
static std::unique_ptr<QAbstractNativeEventFilter> trayWatcher(std::function<void()>)
{
    return nullptr;
}
static bool x11NotificationAreaRuns()
{
    return false;
}
#endif

/// Qt's answer asks the session bus for a host of status-notifier icons first: a
/// connection and a round trip the window would wait for at start. An X11 notification
/// area, which Qt's icon shows in as well, answers it with one request to the X server.
static bool systemTrayAvailable()
{
    return x11NotificationAreaRuns() || QSystemTrayIcon::isSystemTrayAvailable();
}

namespace platform {

QtTrayIcon::QtTrayIcon(QObject *parent)
    : TrayIcon(parent)
    , m_available(systemTrayAvailable())
{
    m_trayWatcher = trayWatcher([this] { scheduleAvailabilityCheck(); });
    if (m_trayWatcher)
        qApp->installNativeEventFilter(m_trayWatcher.get());
}

QtTrayIcon::~QtTrayIcon()
{
    if (m_trayWatcher)
        qApp->removeNativeEventFilter(m_trayWatcher.get());
}

void QtTrayIcon::add(const QIcon &icon, const QString &toolTip)
{
    remove();
    m_wanted = {icon, toolTip};
    // Off X11, Qt's stand-in for a missing notification area is the X11 one, which
    // complains of a signal only X11 has and never shows anything.
    if (!m_available && QGuiApplication::platformName() != u"xcb")
        return;
    show();
}

void QtTrayIcon::show()
{
    const auto &[icon, toolTip] = *m_wanted;
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(toolTip);
    // An icon of Qt's own window in the notification area hands the tooltip's event to
    // the QSystemTrayIcon before it shows the text.
    m_icon->installEventFilter(this);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onActivated(reason); });
    m_icon->show();
}

void QtTrayIcon::modify(const QString &toolTip)
{
    if (m_wanted)
        m_wanted->second = toolTip;
    if (m_icon && m_icon->toolTip() != toolTip)
        m_icon->setToolTip(toolTip);
}

void QtTrayIcon::remove()
{
    m_wanted.reset();
    if (!m_icon)
        return;
    m_icon->hide();
    delete m_icon;
    m_icon = nullptr;
}

bool QtTrayIcon::isShown() const
{
    return m_icon && m_icon->isVisible();
}

bool QtTrayIcon::asksForToolTip() const
{
    // Where Qt draws the icon in a window of its own (an XEmbed notification area), the
    // pointer over it reaches the program; a StatusNotifier host shows its own copy.
    if (!m_icon)
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget *w) { return w->inherits("QSystemTrayIconSys"); });
}

bool QtTrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_icon && event->type() == QEvent::ToolTip)
        Q_EMIT toolTipWanted();
    return TrayIcon::eventFilter(watched, event);
}

void QtTrayIcon::onActivated(int reason)
{
    // No context menu is handed to Qt: it would open before the window comes forward.
    // The clicks are told once Qt's own handler has returned: the menu they open runs an
    // event loop of its own, and its Exit removes the icon whose handler would still be
    // running.
    if (reason == QSystemTrayIcon::Trigger)
        QMetaObject::invokeMethod(this, &QtTrayIcon::leftButtonDown, Qt::QueuedConnection);
    else if (reason == QSystemTrayIcon::Context)
        QMetaObject::invokeMethod(this, &QtTrayIcon::rightButtonDown, Qt::QueuedConnection);
}

void QtTrayIcon::scheduleAvailabilityCheck()
{
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    // After Qt itself has handled the event, so that it knows the new notification area.
    QTimer::singleShot(0, this, &QtTrayIcon::checkAvailability);
}

void QtTrayIcon::checkAvailability()
{
    m_checkScheduled = false;
    const bool available = systemTrayAvailable();
    if (available == m_available)
        return;
    m_available = available;
    if (available && m_wanted && !m_icon)
        show();
    Q_EMIT availabilityChanged(available);
}

} // namespace platform
