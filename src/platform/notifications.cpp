#include "notifications.h"

#include <utility>

#if BRISKO_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#endif

namespace platform {

#if BRISKO_HAVE_DBUS
namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString actionKey = QStringLiteral("stop");

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(service, path, interface, method);
}
} // namespace

// The session bus is first asked for at the first notification, not while the window
// starts: the connection costs a round trip to the bus.
DesktopNotifications::DesktopNotifications(QObject *parent)
    : Notifications(parent)
{
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::show(const QString &title, const QString &body, const QString &actionText)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (!m_listening) {
        // The bus takes a connection's messages in order: these subscriptions hold before
        // the server sees the notification they answer.
        m_listening = true;
        bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint,QString)));
        bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onClosed(uint,uint)));
    }
    // Servers that take markup in the body would read "<" and "&" of the reminder as
    // markup; the others would show the escapes. Ask which kind this one is.
    const quint64 request = ++m_request;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, request, title, body, actionText] {
                watcher->deleteLater();
                if (m_withdrawnRequest >= request)
                    return; // taken back before it was sent
                const QDBusPendingReply<QStringList> reply = *watcher;
                const bool markup = reply.isValid() && reply.value().contains(u"body-markup");
                send(request, title, body, actionText, markup);
            });
}

void DesktopNotifications::send(quint64 request, const QString &title, const QString &body,
                                const QString &actionText, bool markup)
{
    QDBusMessage message = call(QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(2))}, // critical: stays until answered
        {QStringLiteral("desktop-entry"), QStringLiteral("org.example.BriskoTimer")},
        {QStringLiteral("category"), QStringLiteral("alarm")},
    };
    message << QStringLiteral("MP3 Brisko Timer") << m_shownId << QString() << title
            << (markup ? body.toHtmlEscaped() : body) << QStringList{actionKey, actionText} << hints
            << qint32(0);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (!reply.isValid())
            return;
        m_shownId = reply.value();
        if (m_withdrawnRequest >= request)
            withdraw();
    });
}

void DesktopNotifications::withdraw()
{
    m_withdrawnRequest = m_request;
    if (m_shownId == 0)
        return;
    QDBusMessage message = call(QStringLiteral("CloseNotification"));
    message << std::exchange(m_shownId, 0u);
    QDBusConnection::sessionBus().call(message, QDBus::NoBlock);
}

void DesktopNotifications::onActionInvoked(uint id, const QString &key)
{
    if (id != 0 && id == m_shownId && key == actionKey)
        Q_EMIT actionInvoked();
}

void DesktopNotifications::onClosed(uint id, uint)
{
    if (id == m_shownId)
        m_shownId = 0;
}

#else

DesktopNotifications::DesktopNotifications(QObject *parent)
    : Notifications(parent)
{
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::show(const QString &, const QString &, const QString &) {}
void DesktopNotifications::send(quint64, const QString &, const QString &, const QString &, bool) {}
void DesktopNotifications::withdraw() {}
void DesktopNotifications::onActionInvoked(uint, const QString &) {}
void DesktopNotifications::onClosed(uint, uint) {}

#endif

} // namespace platform
