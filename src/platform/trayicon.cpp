#include "trayicon.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <utility>

#if BRISKO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace platform {

namespace {

#if BRISKO_HAVE_XCB
/// Sees a notification area come or go on X11: a new one announces itself to all
/// clients with a MANAGER message, and one that ends destroys its window, which Qt
/// watches. Either only prompts a fresh look, so a stray message costs little.
class X11TrayWatcher final : public QAbstractNativeEventFilter
{
public:
    X11TrayWatcher(xcb_connection_t *connection, std::function<void()> onChange)
        : m_onChange(std::move(onChange))
    {
        const char name[] = "MANAGER";
        auto *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (reply) {
            m_manager = reply->atom;
            free(reply);
        }
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY
            || (type == XCB_CLIENT_MESSAGE && m_manager != XCB_ATOM_NONE
                && reinterpret_cast<const xcb_client_message_event_t *>(event)->type == m_manager))
            m_onChange();
        return false;
    }

private:
    std::function<void()> m_onChange;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
};
#endif

} // namespace

QtTrayIcon::QtTrayIcon(QObject *parent)
    : TrayIcon(parent)
    , m_available(QSystemTrayIcon::isSystemTrayAvailable())
{
#if BRISKO_HAVE_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
        m_trayWatcher = new X11TrayWatcher(connection, [this] { scheduleAvailabilityCheck(); });
        qApp->installNativeEventFilter(m_trayWatcher);
    }
#endif
}

QtTrayIcon::~QtTrayIcon()
{
    if (m_trayWatcher) {
        qApp->removeNativeEventFilter(m_trayWatcher);
        delete m_trayWatcher;
    }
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
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available == m_available)
        return;
    m_available = available;
    if (available && m_wanted && !m_icon)
        show();
    Q_EMIT availabilityChanged(available);
}

} // namespace platform
