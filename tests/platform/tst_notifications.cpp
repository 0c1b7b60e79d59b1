// The desktop notification service against a notification server of the test's own, on a
// private session bus (ctest starts the test under dbus-run-session): which of the
// server's signals stop the alarm, and how a notification is taken back, also when the
// server answers late.
#include "notifications.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

/// Owns org.freedesktop.Notifications on a connection of its own, records what it is
/// asked, and can hold its answers back to give them later.
class NotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice
    {
        uint replacesId;
        QString body;
    };

    NotificationServer()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server")))
    {
        m_bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots);
        m_up = m_bus.registerService(serviceName);
    }
    ~NotificationServer() override
    {
        m_bus.unregisterService(serviceName);
        m_bus.unregisterObject(objectPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
    }

    bool isUp() const { return m_up; }

    /// Sends a signal of the interface, as a server does when the user acts.
    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createSignal(objectPath, serviceName, name);
        message.setArguments(arguments);
        m_bus.send(message);
    }
    /// Answers the calls held back, in the order they came; Notify gets `id`.
    void answerHeld(uint id)
    {
        for (const QDBusMessage &call : std::exchange(held, {})) {
            if (call.member() == u"Notify")
                m_bus.send(call.createReply(QVariant::fromValue(id)));
            else
                m_bus.send(call.createReply(QVariant::fromValue(QStringList{QStringLiteral("actions")})));
        }
    }

    bool holdCapabilities = false;
    bool holdNotify = false;
    QList<QDBusMessage> held;
    QList<Notice> notices;
    QList<uint> closed;
    uint nextId = 41;

public Q_SLOTS:
    QStringList GetCapabilities()
    {
        if (holdCapabilities)
            hold();
        return {QStringLiteral("actions"), QStringLiteral("body")};
    }
    uint Notify(const QString &, uint replacesId, const QString &, const QString &, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        notices.append({replacesId, body});
        if (holdNotify) {
            hold();
            return 0;
        }
        return replacesId ? replacesId : nextId++;
    }
    void CloseNotification(uint id) { closed.append(id); }

private:
    void hold()
    {
        setDelayedReply(true);
        held.append(message());
    }

    QDBusConnection m_bus;
    bool m_up = false;
};

/// Hears the server's ActionInvoked on the timer's own connection. The bus hands every
/// receiver a connection's signals in the order they were sent: once the last one has
/// come here, the service has seen those before it.
class SignalListener : public QObject
{
    Q_OBJECT
public:
    SignalListener()
    {
        QDBusConnection::sessionBus().connect(serviceName, objectPath, serviceName, QStringLiteral("ActionInvoked"),
                                              this, SLOT(onActionInvoked(uint,QString)));
    }
    QStringList keys;

public Q_SLOTS:
    void onActionInvoked(uint, const QString &key) { keys.append(key); }
};

/// A signal no notification has: once it has come, everything sent before it has too.
void sendMarker(NotificationServer &server, SignalListener &listener)
{
    const auto sent = listener.keys.count(QStringLiteral("marker")) + 1;
    server.emitSignal(QStringLiteral("ActionInvoked"), {0u, QStringLiteral("marker")});
    QTRY_COMPARE(listener.keys.count(QStringLiteral("marker")), sent);
}

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void onlyTheStopActionOfItsOwnNotificationStopsTheAlarm_data();
    void onlyTheStopActionOfItsOwnNotificationStopsTheAlarm();
    void withdrawClosesTheNotificationShown();
    void aNotificationWithdrawnBeforeItsReplyIsClosedWhenTheReplyComes();
    void aNotificationWithdrawnBeforeTheServerSaidWhatItTakesIsNeverSent();
    void aNotificationTheServerClosedIsNotClosedAgain_data();
    void aNotificationTheServerClosedIsNotClosedAgain();

private:
    /// Shows one and returns the id the server gave it, once the service has it too.
    uint showOne(platform::DesktopNotifications &notifications, const QString &body);

    std::unique_ptr<NotificationServer> m_server;
    std::unique_ptr<SignalListener> m_listener;
};

void TestNotifications::init()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus: run under dbus-run-session");
    m_server = std::make_unique<NotificationServer>();
    QVERIFY(m_server->isUp());
    m_listener = std::make_unique<SignalListener>();
}

void TestNotifications::cleanup()
{
    m_listener.reset();
    m_server.reset();
}

uint TestNotifications::showOne(platform::DesktopNotifications &notifications, const QString &body)
{
    const auto before = m_server->notices.size();
    const uint id = m_server->nextId;
    notifications.show(QStringLiteral("MP3 Brisko Timer"), body, QStringLiteral("Stop"));
    [&] { QTRY_COMPARE(m_server->notices.size(), before + 1); }();
    // The reply goes out before the marker: the service has read its id once the marker
    // has come.
    sendMarker(*m_server, *m_listener);
    return id;
}

void TestNotifications::onlyTheStopActionOfItsOwnNotificationStopsTheAlarm_data()
{
    QTest::addColumn<int>("idOffset");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stops");
    QTest::newRow("its own, stop") << 0 << QStringLiteral("stop") << 1;
    QTest::newRow("another program's notification") << 1 << QStringLiteral("stop") << 0;
    QTest::newRow("its own, another action") << 0 << QStringLiteral("default") << 0;
    QTest::newRow("no notification") << -41 << QStringLiteral("stop") << 0;
}

void TestNotifications::onlyTheStopActionOfItsOwnNotificationStopsTheAlarm()
{
    QFETCH(int, idOffset);
    QFETCH(QString, key);
    QFETCH(int, stops);
    platform::DesktopNotifications notifications;
    QSignalSpy actionInvoked(&notifications, &platform::Notifications::actionInvoked);
    const uint id = showOne(notifications, QStringLiteral("Tea"));
    m_server->emitSignal(QStringLiteral("ActionInvoked"), {uint(int(id) + idOffset), key});
    sendMarker(*m_server, *m_listener);
    QCOMPARE(actionInvoked.count(), stops);
}

void TestNotifications::withdrawClosesTheNotificationShown()
{
    platform::DesktopNotifications notifications;
    QSignalSpy actionInvoked(&notifications, &platform::Notifications::actionInvoked);
    const uint id = showOne(notifications, QStringLiteral("Tea"));
    notifications.withdraw();
    QTRY_COMPARE(m_server->closed, QList<uint>{id});
    // Its Stop, chosen as it went, is no longer the alarm's.
    m_server->emitSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("stop")});
    sendMarker(*m_server, *m_listener);
    QCOMPARE(actionInvoked.count(), 0);
}

void TestNotifications::aNotificationWithdrawnBeforeItsReplyIsClosedWhenTheReplyComes()
{
    platform::DesktopNotifications notifications;
    m_server->holdNotify = true;
    notifications.show(QStringLiteral("MP3 Brisko Timer"), QStringLiteral("Tea"), QStringLiteral("Stop"));
    QTRY_COMPARE(m_server->held.size(), 1);
    notifications.withdraw();
    m_server->answerHeld(42);
    QTRY_COMPARE(m_server->closed, QList<uint>{42});
}

void TestNotifications::aNotificationWithdrawnBeforeTheServerSaidWhatItTakesIsNeverSent()
{
    platform::DesktopNotifications notifications;
    m_server->holdCapabilities = true;
    notifications.show(QStringLiteral("MP3 Brisko Timer"), QStringLiteral("withdrawn"), QStringLiteral("Stop"));
    QTRY_COMPARE(m_server->held.size(), 1);
    notifications.withdraw();
    m_server->answerHeld(0);
    // One shown after it goes out alone: the first would have come before it.
    m_server->holdCapabilities = false;
    notifications.show(QStringLiteral("MP3 Brisko Timer"), QStringLiteral("shown"), QStringLiteral("Stop"));
    QTRY_COMPARE(m_server->notices.size(), 1);
    QCOMPARE(m_server->notices.first().body, QStringLiteral("shown"));
}

void TestNotifications::aNotificationTheServerClosedIsNotClosedAgain_data()
{
    QTest::addColumn<int>("closedOffset");
    QTest::newRow("its own closed") << 0;
    QTest::newRow("another one closed") << 1;
}

void TestNotifications::aNotificationTheServerClosedIsNotClosedAgain()
{
    QFETCH(int, closedOffset);
    const bool itsOwn = closedOffset == 0;
    platform::DesktopNotifications notifications;
    const uint id = showOne(notifications, QStringLiteral("first"));
    m_server->emitSignal(QStringLiteral("NotificationClosed"), {uint(int(id) + closedOffset), 2u});
    sendMarker(*m_server, *m_listener);
    notifications.withdraw();
    // A later one comes after any CloseNotification, and replaces only one still shown.
    const auto shownBefore = m_server->notices.size();
    notifications.show(QStringLiteral("MP3 Brisko Timer"), QStringLiteral("second"), QStringLiteral("Stop"));
    QTRY_COMPARE(m_server->notices.size(), shownBefore + 1);
    QCOMPARE(m_server->closed, itsOwn ? QList<uint>{} : QList<uint>{id});
    QCOMPARE(m_server->notices.last().replacesId, 0u);
}

QTEST_GUILESS_MAIN(TestNotifications)
#include "tst_notifications.moc"
