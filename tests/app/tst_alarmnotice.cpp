// The alarm's notice where the window cannot come in front by itself: a notification
// that goes when the count runs again, and an activation request.
#include "alarmnotice.h"
#include "fakenotifications.h"
#include "fakewindowsystem.h"

#include <QTest>
#include <QWidget>

class TestAlarmNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tellsOfTheAlarmOnlyWhereTheWindowCannotComeInFront();
    void takesTheNotificationBackOnce();
    void asksForActivationWithNoNotificationService();
};

namespace {
// One window with fake platform services around it. The window is declared after the two fakes and
// is therefore destroyed before them, while the pointers given to the notice still lead to live
// objects.
struct Notice
{
    explicit Notice(bool wayland, bool withService = true)
    {
        windows.wayland = wayland;
        window.show();
        // A null pointer stands for a desktop without a notification service.
        notice = new AlarmNotice(&windows, withService ? &notifications : nullptr, &window);
    }
    platform::FakeWindowSystem windows;
    platform::FakeNotifications notifications;
    QWidget window;
    AlarmNotice *notice = nullptr;
};
} // namespace

void TestAlarmNotice::tellsOfTheAlarmOnlyWhereTheWindowCannotComeInFront()
{
    Notice x11(false);
    x11.notice->announce(QStringLiteral("Tea"));
    // Off Wayland the notice leaves both ways alone: no notification is shown and the window is
    // not brought to the front from here.
    QVERIFY(x11.notifications.shown.isEmpty());
    QCOMPARE(x11.windows.broughtToFront, 0);

    Notice wayland(true);
    wayland.notice->announce(QStringLiteral("Tea"));
    QCOMPARE(wayland.notifications.shown.size(), 1);
    QCOMPARE(wayland.notifications.shown.constFirst().title, QStringLiteral("MP3 Brisko Timer"));
    QCOMPARE(wayland.notifications.shown.constFirst().body, QStringLiteral("Tea"));
    QCOMPARE(wayland.notifications.shown.constFirst().actionText, QStringLiteral("Stop"));
    // On Wayland the activation request comes on top of the notification, and the fake remembers
    // which window it was for.
    QCOMPARE(wayland.windows.broughtForward, &wayland.window);
}

void TestAlarmNotice::takesTheNotificationBackOnce()
{
    Notice n(true);
    // Counting before any alarm: nothing to take back.
    n.notice->withdraw();
    n.notice->announce(QStringLiteral("Tea"));
    n.notice->withdraw();
    n.notice->withdraw();
    // Three calls of withdraw() around one announcement count as one: the first comes too early
    // and the third finds nothing left.
    QCOMPARE(n.notifications.withdrawals, 1);
    QVERIFY(!n.notifications.showing);
}

void TestAlarmNotice::asksForActivationWithNoNotificationService()
{
    Notice n(true, false);
    // With no service both calls must get by without the null pointer, and the activation request
    // still goes out.
    n.notice->announce(QStringLiteral("Tea"));
    n.notice->withdraw();
    QCOMPARE(n.windows.broughtForward, &n.window);
}

// The test class is declared in a .cpp file, so its moc output has to be included at the end.
QTEST_MAIN(TestAlarmNotice)
#include "tst_alarmnotice.moc"
