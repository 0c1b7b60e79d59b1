// The X11 window system's rules against a window manager of the test's own on a real X
// server (Xvfb, started here): what it announces about the main window, how it minimises
// and restores it under each way window managers report minimising, and when it asks
// for a window to be activated.
#include "fakewindowmanager.h"
#include "x11/x11windowsystem.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

#include <unistd.h>

using Minimising = FakeWindowManager::Minimising;

namespace {

xcb_connection_t *qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t idOf(const QWidget &w)
{
    return static_cast<xcb_window_t>(w.windowHandle()->winId());
}

struct Desktop
{
    explicit Desktop(Minimising minimising = Minimising::Unmapping)
        : wm(minimising)
    {
        main->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        main->resize(188, 242);
        system->setMainWindow(main.get());
    }
    ~Desktop() { main.reset(); }

    /// Shows the main window and waits until the window manager has mapped it.
    [[nodiscard]] bool showMain()
    {
        main->show();
        return QTest::qWaitForWindowExposed(main.get());
    }
    [[nodiscard]] bool offTaskbar() const { return wm.states(idOf(*main)).contains(wm.skipTaskbar); }

    FakeWindowManager wm;
    std::unique_ptr<platform::x11::X11WindowSystem> system = platform::x11::X11WindowSystem::create();
    std::unique_ptr<QWidget> main = std::make_unique<QWidget>();
};

enum class By { Program, WindowManager };

} // namespace

Q_DECLARE_METATYPE(Minimising)
Q_DECLARE_METATYPE(By)

class TestX11WindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keepsTheMainWindowOffTheTaskbarAndAboveWhileTopmost();
    void minimisesAndRestores_data();
    void minimisesAndRestores();
    void restoresAWindowMinimisedWhileItWasAskedBack();
    void activatesOnlyOnceShownAndOnlyTheLatestRequest();
    void restoringMovesAWindowKeptOnAnotherDesktopOver();
};

void TestX11WindowSystem::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Desktop d;
    QVERIFY2(d.wm.redirected, "another window manager runs on the test's X server");
    QVERIFY(d.system);
}

void TestX11WindowSystem::keepsTheMainWindowOffTheTaskbarAndAboveWhileTopmost()
{
    Desktop d;
    QVERIFY(d.showMain());
    const xcb_window_t id = idOf(*d.main);
    // Written before the window manager first sees the window, so that it never shows
    // on a taskbar, not even for a moment.
    QVERIFY(d.wm.statesAtMapping.value(id).contains(d.wm.skipTaskbar));
    QVERIFY(d.wm.statesAtMapping.value(id).contains(d.wm.skipPager));

    d.system->setTopmost(d.main.get(), true);
    QTRY_VERIFY(d.wm.states(id).contains(d.wm.above));
    d.system->setTopmost(d.main.get(), false);
    QTRY_VERIFY(!d.wm.states(id).contains(d.wm.above));

    // A window manager that drops the state (KWin, now and then) gets it again at the
    // next restore, as every alarm tick asks for one.
    d.wm.setStates(id, {});
    d.wm.sync(qtConnection());
    d.system->restoreApplication();
    QTRY_VERIFY(d.offTaskbar());
    QVERIFY(d.wm.states(id).contains(d.wm.skipPager));
}

void TestX11WindowSystem::minimisesAndRestores_data()
{
    QTest::addColumn<Minimising>("minimising");
    QTest::addColumn<By>("by");

    QTest::newRow("unmapping, by the program, onto the taskbar") << Minimising::Unmapping << By::Program;
    QTest::newRow("unmapping, by the window manager") << Minimising::Unmapping << By::WindowManager;
    QTest::newRow("keeping mapped, by the program, onto the taskbar") << Minimising::KeepingMapped << By::Program;
    QTest::newRow("keeping mapped, by the window manager") << Minimising::KeepingMapped << By::WindowManager;
}

void TestX11WindowSystem::minimisesAndRestores()
{
    QFETCH(Minimising, minimising);
    QFETCH(By, by);

    Desktop d(minimising);
    QVERIFY(d.showMain());
    const xcb_window_t id = idOf(*d.main);
    QVERIFY(d.offTaskbar());

    if (by == By::Program) {
        // No tray: the taskbar entry is the way back.
        d.system->setTrayAvailable(false);
        d.system->minimizeApplication();
        QTRY_VERIFY(d.wm.isIconic(id));
        QTRY_VERIFY(!d.offTaskbar());
    } else {
        d.wm.minimize(id);
        QTRY_VERIFY(d.main->isMinimized());
    }
    QVERIFY(d.system->isApplicationMinimized());

    d.system->restoreApplication();
    QTRY_VERIFY(!d.wm.isIconic(id));
    QTRY_VERIFY(d.wm.isMapped(id));
    QTRY_VERIFY(!d.main->isMinimized());
    // Off the taskbar again once the window manager shows it.
    QTRY_VERIFY(d.offTaskbar());
    QTRY_VERIFY(!d.system->isApplicationMinimized());
}

void TestX11WindowSystem::restoresAWindowMinimisedWhileItWasAskedBack()
{
    Desktop d;
    QVERIFY(d.showMain());
    const xcb_window_t id = idOf(*d.main);
    d.wm.minimize(id, FakeWindowManager::Unmap::Later);
    QTRY_VERIFY(d.main->isMinimized());
    // Qt's request to show the window again comes while it is still mapped, and does
    // nothing; then the window manager unmaps it. Qt takes the window for normal.
    d.main->setWindowState(Qt::WindowNoState);
    d.wm.finishMinimizing(id);
    QTRY_VERIFY(!d.main->windowHandle()->isExposed());
    QVERIFY(d.wm.isIconic(id));
    QVERIFY(!d.main->isMinimized());

    // The next restore, as the alarm asks at every tick, brings it back.
    QVERIFY(d.system->isApplicationMinimized());
    d.system->restoreApplication();
    QTRY_VERIFY(!d.wm.isIconic(id));
    QTRY_VERIFY(d.wm.isMapped(id));
    QTRY_VERIFY(!d.system->isApplicationMinimized());
}

void TestX11WindowSystem::activatesOnlyOnceShownAndOnlyTheLatestRequest()
{
    Desktop d;
    QVERIFY(d.showMain());
    d.wm.sync(qtConnection());
    d.wm.activations.clear();

    // A busy window manager: the info window is not mapped yet when it is asked forward.
    d.wm.holdMapping = true;
    QWidget info;
    info.resize(300, 200);
    info.show();
    d.system->bringToFront(&info);
    d.wm.sync(qtConnection());
    QVERIFY(d.wm.activations.isEmpty());

    // The user goes back to the timer before the window manager gets round to it.
    d.system->bringToFront(d.main.get());
    d.wm.sync(qtConnection());
    QVERIFY(d.wm.activations.isEmpty());

    d.wm.releaseMapping();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QTRY_COMPARE(d.wm.activations, QList<xcb_window_t>{idOf(*d.main)});
}

void TestX11WindowSystem::restoringMovesAWindowKeptOnAnotherDesktopOver()
{
    Desktop d;
    QVERIFY(d.showMain());
    const xcb_window_t id = idOf(*d.main);
    QCOMPARE(d.wm.desktopOf(id), 0u);

    // The window stays mapped on the desktop left: nothing tells the program it is hidden.
    d.wm.showDesktop(1);
    d.wm.sync(qtConnection());
    QVERIFY(!d.system->isApplicationMinimized());
    d.system->restoreApplication();
    QTRY_COMPARE(d.wm.desktopOf(id), 1u);
    // The alarm restores at every tick: once there, no more requests.
    for (int tick = 0; tick < 3; ++tick)
        d.system->restoreApplication();
    d.wm.sync(qtConnection());
    QCOMPARE(d.wm.desktopRequests, 1);

    // A window on every desktop stays so.
    constexpr uint32_t everyDesktop = 0xFFFFFFFF;
    d.wm.putOnDesktop(id, everyDesktop);
    d.wm.showDesktop(0);
    d.wm.sync(qtConnection());
    d.system->restoreApplication();
    d.wm.sync(qtConnection());
    QCOMPARE(d.wm.desktopOf(id), everyDesktop);
    QCOMPARE(d.wm.desktopRequests, 1);
}

// The test's own X server, so that its window manager is the only one.
int main(int argc, char *argv[])
{
    QProcess server;
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    server.setProgram(QStringLiteral(BRISKO_XVFB));
    server.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1366x768x24")});
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start();
    close(fds[1]);
    QByteArray display;
    char ch = 0;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        display.append(ch);
    close(fds[0]);
    if (display.isEmpty()) {
        qCritical("Xvfb did not start");
        return 1;
    }
    qputenv("DISPLAY", ":" + display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        TestX11WindowSystem test;
        result = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished();
    return result;
}

#include "tst_x11windowsystem.moc"
