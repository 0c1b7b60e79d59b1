// The tray icon and its menu as a part of their own, on a bare window with a fake tray
// and a fake window system: one signal per command, and the entries the menu offers.
#include "controls.h"
#include "faketrayicon.h"
#include "fakewindowsystem.h"

#include <QApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The order of the members matters: menu comes last because it takes the addresses of the other
// three, and window is destroyed before the tray and the window system that the menu was given.
struct TrayFixture
{
    platform::FakeTrayIcon tray;
    platform::FakeWindowSystem windows;
    QWidget window;
    TrayMenu *menu = new TrayMenu(&tray, &windows, &window);

    /// Opens the menu where the pointer is and runs `whileOpen` in it; the menu is closed
    /// afterwards unless `whileOpen` closed it. Returns the popup that was open.
    QMenu *withMenuOpen(const std::function<void(QMenu *)> &whileOpen)
    {
        QMenu *seen = nullptr;
        // Queued before the menu opens, because openAtCursor() returns only once the menu is
        // closed and the callback has to run in between. The captured references rely on that: the
        // callback must be done before this function returns.
        QTimer::singleShot(0, &window, [&] {
            // Asks the application what is really open, apart from the menu the window owns, so a
            // test can compare the two. It stays null if no menu is open.
            seen = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QMenu *popup = ui::popupMenu(window);
            whileOpen(popup);
            // A callback that clicked an entry has closed the menu already. Otherwise it is closed
            // here, so that openAtCursor() can return.
            if (popup->isVisible())
                popup->close();
        });
        menu->openAtCursor();
        return seen;
    }
};

/// One spy on each signal that TrayMenu declares, by its signature.
std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> spyOnEverySignal(const TrayMenu *menu)
{
    // The spies are held by pointer because a QSignalSpy can be neither copied nor moved, which a
    // growing vector would require.
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> spies;
    const QMetaObject &meta = TrayMenu::staticMetaObject;
    // Starting at methodOffset() leaves out what is inherited, such as QObject's destroyed().
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        const QByteArray signature = method.methodSignature();
        // The 2 in front is the mark Qt's SIGNAL() macro puts before a signature, and this
        // constructor of QSignalSpy expects it.
        spies.emplace_back(signature, std::make_unique<QSignalSpy>(menu, QByteArray('2' + signature).constData()));
    }
    return spies;
}

} // namespace

class TestTrayMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCommandIsOneSignal_data();
    void everyCommandIsOneSignal();
    void playMp3TickIsLeftToTheCommand();
    void menuOffersRestoreOnlyWhileMinimised_data();
    void menuOffersRestoreOnlyWhileMinimised();
    void trayAvailabilityReachesTheWindowSystem();
};

void TestTrayMenu::everyCommandIsOneSignal_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("minutes");

    // The source serves as the row's name too. A minutes value of 0 stands for a signal whose
    // argument is not checked.
    const auto row = [](const char *source, const char *signal, int minutes = 0) {
        QTest::newRow(source) << QByteArray(source) << QByteArray(signal) << minutes;
    };
    row("infoAction", "infoRequested()");
    row("visitVantiroAction", "visitRequested()");
    // Builds the object names, for example "preset5Action" for 5. All six presets share one signal
    // and differ only in its argument.
    for (const int minutes : {5, 8, 12, 15, 20, 30})
        row(QByteArray("preset" + QByteArray::number(minutes) + "Action").constData(), "presetChosen(int)", minutes);
    row("targetTimeAction", "targetTimeRequested()");
    row("playSoundAction", "playSoundToggled()");
    row("minimizeAction", "minimizeRequested()");
    row("restoreAction", "restoreRequested()");
    row("exitAction", "exitRequested()");
    row("left click on the icon", "iconLeftPressed()");
    row("right click on the icon", "iconRightPressed()");
}

void TestTrayMenu::everyCommandIsOneSignal()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, signal);
    QFETCH(int, minutes);

    TrayFixture f;
    const auto spies = spyOnEverySignal(f.menu);
    // The rows name ten different signals. A signal added to TrayMenu fails here until the number
    // is raised, a reminder to give it a row of its own.
    QCOMPARE(spies.size(), std::size_t(10));

    // The two clicks come from the fake icon. Every other source is the object name of an action,
    // looked up below the window.
    if (source == "left click on the icon")
        f.tray.clickLeft();
    else if (source == "right click on the icon")
        f.tray.clickRight();
    else
        f.window.findChild<QAction *>(QLatin1StringView(source))->trigger();

    // Looks at every spy, not just the expected one: a command that sends its own signal twice, or
    // another one along with it, fails.
    for (const auto &[signature, spy] : spies) {
        QCOMPARE(qsizetype(spy->count()), qsizetype(signature == signal ? 1 : 0));
        if (signature == signal && minutes != 0)
            QCOMPARE(spy->at(0).at(0).toInt(), minutes);
    }
}

void TestTrayMenu::playMp3TickIsLeftToTheCommand()
{
    TrayFixture f;
    QAction *playSound = ui::playSoundAction(f.window);
    QVERIFY(playSound->isCheckable());
    QVERIFY(playSound->isChecked());

    // Choosing the entry asks for the command; only the command moves the tick.
    playSound->trigger();
    // Triggering a checkable action flips its tick by itself, so the menu has to put it back. The
    // same is tried again below with the tick off, since a menu that merely forced it on would
    // pass here.
    QVERIFY(playSound->isChecked());
    f.menu->setPlaySoundChecked(false);
    QVERIFY(!playSound->isChecked());
    playSound->trigger();
    QVERIFY(!playSound->isChecked());
}

void TestTrayMenu::menuOffersRestoreOnlyWhileMinimised_data()
{
    QTest::addColumn<bool>("minimised");

    QTest::newRow("window shown") << false;
    QTest::newRow("window minimised") << true;
}

void TestTrayMenu::menuOffersRestoreOnlyWhileMinimised()
{
    QFETCH(bool, minimised);

    TrayFixture f;
    // Set on the window system with no signal to the menu, so the menu must look up the state when
    // it opens.
    f.windows.minimized = minimised;
    f.windows.cursor = QPoint(120, 80);
    QSignalSpy restore(f.menu, &TrayMenu::restoreRequested);
    QSignalSpy minimize(f.menu, &TrayMenu::minimizeRequested);
    QAction *offered = minimised ? ui::restoreAction(f.window) : ui::minimizeAction(f.window);

    QPoint at;
    bool restoreShown = false;
    bool minimizeShown = false;
    const QMenu *seen = f.withMenuOpen([&](QMenu *open) {
        // Place and visibility are noted before the click, since the click closes the menu.
        at = open->pos();
        restoreShown = ui::restoreAction(f.window)->isVisible();
        minimizeShown = ui::minimizeAction(f.window)->isVisible();
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(offered).center());
    });

    QCOMPARE(seen, ui::popupMenu(f.window));
    QCOMPARE(at, f.windows.cursor);
    QCOMPARE(restoreShown, minimised);
    QCOMPARE(minimizeShown, !minimised);
    // The entry that was clicked sends its request once and the other stays silent.
    QCOMPARE(restore.count(), minimised ? 1 : 0);
    QCOMPARE(minimize.count(), minimised ? 0 : 1);
}

void TestTrayMenu::trayAvailabilityReachesTheWindowSystem()
{
    platform::FakeTrayIcon tray;
    // The fixture builds its menu at once, leaving no moment to change the tray first, so the
    // parts are set up by hand here.
    tray.available = false;
    platform::FakeWindowSystem windows;
    QWidget window;
    new TrayMenu(&tray, &windows, &window);
    // No change has been announced yet, so this state has to come from the menu's construction.
    // The two changes below then test that later news is passed on in both directions.
    QVERIFY(!windows.trayAvailable);

    tray.setAvailable(true);
    QVERIFY(windows.trayAvailable);
    tray.setAvailable(false);
    QVERIFY(!windows.trayAvailable);
}

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
