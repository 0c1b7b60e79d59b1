// The real window system on plain widgets (offscreen): the ways a main window is
// minimised and brought back, and which window comes forward. What a window manager
// does with the requests is the end-to-end tests' part.
#include "qtwindowsystem.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

// The first two go through minimizeApplication() and differ only in whether a tray is available;
// the third changes the window's state without telling the system under test.
enum class Hiding { OwnWithTray, OwnWithoutTray, WindowManager };

struct Windows
{
    platform::QtWindowSystem system;
    std::unique_ptr<QWidget> main = std::make_unique<QWidget>();

    Windows()
    {
        main->resize(188, 242);
        system.setMainWindow(main.get());
        main->show();
        main->activateWindow();
        // The result is dropped, so a wait that times out fails nothing here and the test goes on
        // to its own checks.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(main.get());
    }
    // The system was given a bare pointer to the widget, so the widget is destroyed while the
    // system still exists.
    ~Windows() { main.reset(); }
};

} // namespace

// Lets the enum travel as a test data column, which QFETCH reads back by type.
Q_DECLARE_METATYPE(Hiding)

class TestWindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoresHoweverTheWindowWasMinimised_data();
    void restoresHoweverTheWindowWasMinimised();
    void aTrayThatComesOrGoesTakesTheMinimisedWindowOver();
    void theMainWindowTakesTheKeyboardBackFromAClosingWindow();
};

void TestWindowSystem::restoresHoweverTheWindowWasMinimised_data()
{
    QTest::addColumn<Hiding>("hiding");

    QTest::newRow("into the tray") << Hiding::OwnWithTray;
    QTest::newRow("onto the taskbar, with no tray") << Hiding::OwnWithoutTray;
    QTest::newRow("by the window manager") << Hiding::WindowManager;
}

void TestWindowSystem::restoresHoweverTheWindowWasMinimised()
{
    QFETCH(Hiding, hiding);

    Windows w;
    QVERIFY(!w.system.isApplicationMinimized());
    switch (hiding) {
    case Hiding::OwnWithTray:
        // No setTrayAvailable() call comes first: a new system already behaves as if there were a
        // tray.
        w.system.minimizeApplication();
        QVERIFY(w.main->isHidden());
        break;
    case Hiding::OwnWithoutTray:
        w.system.setTrayAvailable(false);
        w.system.minimizeApplication();
        // No icon to come back through: the window stays, minimised, on the taskbar.
        QVERIFY(w.main->isVisible());
        QVERIFY(w.main->isMinimized());
        break;
    case Hiding::WindowManager:
        // Set on the QWindow, so the system can learn of it only from the window itself. The
        // widget's state may follow later, hence the retrying check.
        w.main->windowHandle()->setWindowStates(Qt::WindowMinimized);
        QTRY_VERIFY(w.main->isMinimized());
        break;
    }
    QVERIFY(w.system.isApplicationMinimized());
    // Minimising again changes nothing.
    w.system.minimizeApplication();
    QVERIFY(w.system.isApplicationMinimized());

    w.system.restoreApplication();
    QVERIFY(!w.system.isApplicationMinimized());
    QVERIFY(w.main->isVisible());
    QVERIFY(!w.main->isMinimized());
}

void TestWindowSystem::aTrayThatComesOrGoesTakesTheMinimisedWindowOver()
{
    Windows w;
    w.system.minimizeApplication();
    QVERIFY(w.main->isHidden());

    // The window is already hidden at this point, so losing the tray has to show it again, yet
    // leave it minimised.
    w.system.setTrayAvailable(false);
    QVERIFY(w.main->isVisible());
    QVERIFY(w.main->isMinimized());
    QVERIFY(w.system.isApplicationMinimized());

    w.system.setTrayAvailable(true);
    QVERIFY(w.main->isHidden());
    QVERIFY(w.system.isApplicationMinimized());

    // The window has by now been both minimised and hidden, and one restore must undo both.
    w.system.restoreApplication();
    QVERIFY(w.main->isVisible());
    QVERIFY(!w.main->isMinimized());
}

void TestWindowSystem::theMainWindowTakesTheKeyboardBackFromAClosingWindow()
{
    Windows w;
    QWidget info;
    info.show();
    info.activateWindow();
    // Without this wait the last check could pass at once, on the main window still being active
    // from the start.
    QVERIFY(QTest::qWaitForWindowActive(&info));

    info.close();
    QTRY_COMPARE(QApplication::activeWindow(), w.main.get());
}

QTEST_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
