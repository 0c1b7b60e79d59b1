// The tray icon, its menu, the window's keys, minimising and dragging, on the real
// window with the fake window system (minimising hides the window) and tray icon.
#include "windowinput.h"

#include <QAction>
#include <QFile>

using namespace input;

namespace {

/// Info windows open in the application, whatever opened them.
int infoWindows()
{
    // Goes by the class name at run time, so the window's header is not needed here. Matching only
    // the end lets a namespace stand in front, as in "info::InfoWindow". A top-level widget is
    // counted whether it is visible or hidden.
    int count = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (QByteArray(window->metaObject()->className()).endsWith("InfoWindow"))
            ++count;
    }
    return count;
}

// The control a key is sent to in the F1 and F12 tests. The three differ in what holds the focus:
// nothing being typed, a time field in use, or the target time box. The window must act on its
// keys in all three cases.
enum class Focus { Sink, MinutesField, TargetBox };

/// What changes the time fields while the countdown stands still.
enum class Edit { MinutesTyped, SecondsTyped, TargetConfirmed };

/// Puts the keyboard focus where a key is to be typed and returns that control.
QWidget *focusOn(TimerWindow &w, Focus where)
{
    switch (where) {
    case Focus::Sink:
        ui::focusSink(w)->setFocus(Qt::OtherFocusReason);
        return ui::focusSink(w);
    case Focus::MinutesField:
        // Typing, rather than just setting the focus, leaves the field in the middle of an edit,
        // which is the case these rows are about.
        typeInto(w, ui::minutesField(w), QStringLiteral("3"));
        return ui::minutesField(w);
    case Focus::TargetBox:
        // The box is reached the way a user reaches it, through the menu's action, so the focus
        // has to come from that command. Callers check with hasFocus() that it arrived.
        ui::targetTimeAction(w)->trigger();
        return ui::targetTimeBox(w);
    }
    // Reached only by a value outside the enumeration. With no default case in the switch, a
    // compiler can still warn when a new Focus value is not handled.
    return nullptr;
}

} // namespace

// Lets addColumn and QFETCH carry the two enumerations as column types. The macro specialises a
// template of Qt's, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Focus)
Q_DECLARE_METATYPE(Edit)

class TestTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tooltipFollowsEveryTick_data();
    void tooltipFollowsEveryTick();
    void tooltipIsCutTo63Characters();
    void tooltipFollowsTheFieldsBetweenTicks_data();
    void tooltipFollowsTheFieldsBetweenTicks();
    void minimisingLeavesAWayBack_data();
    void minimisingLeavesAWayBack();
    void menuOffersRestoreAfterTheWindowManagerMinimised();
    void trayRightClickBringsTheTimerForwardFirst();
    void menuOffersRestoreOrMinimize_data();
    void menuOffersRestoreOrMinimize();
    void restoreFromTheTrayMenu();
    void trayLeftClickRestores_data();
    void trayLeftClickRestores();
    void escapeWhileTypingClosesAndSaves();
    void f12Minimises_data();
    void f12Minimises();
    void f1OpensOneInfoWindow_data();
    void f1OpensOneInfoWindow();
    void minimisePictureComesBackAtRest();
    void draggingTheBackgroundMovesTheWindow_data();
    void draggingTheBackgroundMovesTheWindow();
    void pressWithoutAMoveNeverMovesTheWindow_data();
    void pressWithoutAMoveNeverMovesTheWindow();
    void rightPressOnTheBackgroundOpensTheMenu();
    void visitOpensTheSiblingPage();
};

void TestTray::tooltipFollowsEveryTick_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("tip");

    // 425 seconds are 7 * 60 + 5, with both parts padded to two digits. The next row, 7200
    // seconds, shows that the minutes run past 99 and are not turned into hours.
    QTest::newRow("7:05") << 425 << QStringLiteral("07:05");
    QTest::newRow("120 minutes") << 7200 << QStringLiteral("120:00");
    QTest::newRow("zero") << 0 << QStringLiteral("00:00");
}

void TestTray::tooltipFollowsEveryTick()
{
    QFETCH(int, count);
    QFETCH(QString, tip);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // The starting text is checked first, so that the later comparison proves a change and not a
    // text that was there from the beginning.
    QCOMPARE(f.tray.toolTip, QStringLiteral("12:00"));
    ui::countdown(w)->setRemainingSeconds(count);
    // The count is set directly, and the tick is what carries it to the tooltip. These 300
    // milliseconds take no second off: 425 still reads 07:05.
    f.tickAfter(300);
    QCOMPARE(f.tray.toolTip, tip);
}

void TestTray::tooltipIsCutTo63Characters()
{
    // A minutes text with many leading zeros passes the command line as 5 minutes and
    // stands in the field until the first tick.
    const QString minutes = QString(70, u'0') + u'5';
    WindowFixture f;
    f.writeSettings("\r\n300\r\n200\r\n\r\n\r\n");
    f.start({u"-t" + minutes});
    // The text has 71 characters, 70 zeros and the 5, so the cut at 63 leaves nothing but zeros:
    // neither the 5 nor the colon and the seconds get in.
    QCOMPARE(f.tray.toolTip, minutes.left(63));
    // With no time gone by, the tick replaces the long text with the formatted count, 5 * 60 = 300
    // seconds, and the tooltip becomes short again.
    f.tickAfter(0);
    QCOMPARE(f.tray.toolTip, QStringLiteral("05:00"));
}

void TestTray::tooltipFollowsTheFieldsBetweenTicks_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("tip");

    QTest::newRow("digits typed into the minutes") << Edit::MinutesTyped << QStringLiteral("47:00");
    // The 9 stays a single digit because the tooltip repeats the field as typed. Padding to two
    // digits comes with a tick, and none runs in this test.
    QTest::newRow("digits typed into the seconds") << Edit::SecondsTyped << QStringLiteral("12:9");
    // 10:00:00 on the fake clock: 10:30 is 30 minutes ahead, and 60 - 0 seconds.
    QTest::newRow("target time confirmed") << Edit::TargetConfirmed << QStringLiteral("30:60");
}

void TestTray::tooltipFollowsTheFieldsBetweenTicks()
{
    QFETCH(Edit, edit);
    QFETCH(QString, tip);

    // No tick runs here: while a field is edited or a target is chosen the countdown
    // stands still, and the tooltip must show what the fields show all the same.
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // Each case starts from 12:00 and changes the fields by another route. A new Edit value needs
    // a case here as well as a row in the data.
    switch (edit) {
    case Edit::MinutesTyped:
        typeInto(w, ui::minutesField(w), QStringLiteral("47"));
        break;
    case Edit::SecondsTyped:
        typeInto(w, ui::secondsField(w), QStringLiteral("9"));
        break;
    case Edit::TargetConfirmed:
        ui::targetTimeAction(w)->trigger();
        typeTarget(w, QStringLiteral("10:30"));
        ui::targetTimePicker(w)->confirm();
        break;
    }
    // The fields are compared first: if this line fails, the edit itself went wrong, and if only
    // the next one fails, the tooltip did not follow.
    QCOMPARE(ui::minutesField(w)->text() + u':' + ui::secondsField(w)->text(), tip);
    QCOMPARE(f.tray.toolTip, tip);
}

void TestTray::minimisingLeavesAWayBack_data()
{
    QTest::addColumn<bool>("trayAtStart");
    QTest::addColumn<bool>("trayLater");
    QTest::addColumn<bool>("onTaskbar");

    // The four rows are all the pairings of the tray at the start and later on. The expected
    // taskbar value is the opposite of trayLater in each, since only the state at the moment of
    // minimising counts.
    QTest::newRow("tray") << true << true << false;
    QTest::newRow("no tray") << false << false << true;
    QTest::newRow("tray appears") << false << true << false;
    QTest::newRow("tray goes away") << true << false << true;
}

void TestTray::minimisingLeavesAWayBack()
{
    QFETCH(bool, trayAtStart);
    QFETCH(bool, trayLater);
    QFETCH(bool, onTaskbar);

    WindowFixture f;
    // Has to be set before the window starts, because the state found at the start is what the
    // window system is told, as the check after the start shows.
    f.tray.available = trayAtStart;
    TimerWindow &w = startReturning(f);
    QCOMPARE(f.windows.trayAvailable, trayAtStart);
    if (trayLater != trayAtStart)
        f.tray.setAvailable(trayLater);
    // The change made while the program runs must have reached the window system before F12 is
    // pressed, or the window would be minimised by the old state.
    QCOMPARE(f.windows.trayAvailable, trayLater);

    QTest::keyClick(ui::focusSink(w), Qt::Key_F12);
    QVERIFY(f.windows.minimized);
    // Without a tray the taskbar is the way back: the window stays there, minimised.
    QCOMPARE(f.windows.onTaskbar, onTaskbar);
    // Minimising with a tray hides the window altogether, while without one it stays visible to Qt
    // in its minimised state. So visibility and the taskbar entry go together here.
    QCOMPARE(w.isVisible(), onTaskbar);
}

void TestTray::menuOffersRestoreAfterTheWindowManagerMinimised()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // Minimises without the timer's own key or menu entry. A menu that remembered only its own
    // commands would go on offering Minimize, so the entries have to follow the window's real
    // state.
    f.windows.minimizeByWindowManager();

    // Opens the menu anew on each call, since the entries are wanted as they are at that moment.
    // Hidden actions remain in actions() and are left out by their visibility; the mnemonic's
    // ampersand is removed so that plain words can be compared.
    const auto visibleEntries = [&] {
        QStringList entries;
        withPopup(&w, [&] { f.tray.clickRight(); }, [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                if (a->isVisible() && !a->isSeparator())
                    entries.append(QString(a->text()).remove(u'&'));
            }
        });
        return entries;
    };
    QStringList entries = visibleEntries();
    QVERIFY(entries.contains(QStringLiteral("Restore")));
    QVERIFY(!entries.contains(QStringLiteral("Minimize")));

    // The alarm brings it back, and the menu follows.
    ui::countdown(w)->setRemainingSeconds(0);
    f.tickAfter(300);
    QVERIFY(!f.windows.minimized);
    QVERIFY(!w.isMinimized());
    QVERIFY(f.windows.topmost);
    entries = visibleEntries();
    QVERIFY(!entries.contains(QStringLiteral("Restore")));
    QVERIFY(entries.contains(QStringLiteral("Minimize")));
}

void TestTray::trayRightClickBringsTheTimerForwardFirst()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // The -1 stays if no menu ever opens, so that case fails too. The counter is read while the
    // menu is open: a 1 means the window had been brought forward exactly once by then, not after
    // the menu closed.
    int broughtBeforeMenu = -1;
    withPopup(&w, [&] { f.tray.clickRight(); },
              [&](QMenu *) { broughtBeforeMenu = f.windows.broughtToFront; });
    QCOMPARE(broughtBeforeMenu, 1);
    // The right click names the timer window itself, whereas trayLeftClickRestores expects no
    // particular window.
    QCOMPARE(f.windows.broughtForward, &w);
}

void TestTray::menuOffersRestoreOrMinimize_data()
{
    QTest::addColumn<bool>("minimised");

    QTest::newRow("window shown") << false;
    QTest::newRow("window minimised") << true;
}

void TestTray::menuOffersRestoreOrMinimize()
{
    QFETCH(bool, minimised);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // The menu action is triggered directly, without opening the menu, so the right click below is
    // the first popup of the test.
    if (minimised)
        ui::minimizeAction(w)->trigger();
    QCOMPARE(w.isVisible(), !minimised);

    // The fake window system supplies the pointer's place, and the menu must open there. The real
    // pointer plays no part.
    f.windows.cursor = QPoint(120, 80);
    QStringList entries;
    QPoint at;
    const QMenu *menu = withPopup(&w, [&] { f.tray.clickRight(); }, [&](QMenu *m) {
        entries = entryTexts(m);
        at = m->pos();
        // Actions that are hidden at the moment are taken out of the list, which leaves what a
        // user could choose. The ampersand is removed to match the form the list holds.
        for (QAction *a : m->actions()) {
            if (!a->isVisible())
                entries.removeOne(QString(a->text()).remove(u'&'));
        }
    });
    QCOMPARE(menu, ui::popupMenu(w));
    QCOMPARE(at, f.windows.cursor);
    QCOMPARE(entries.contains(QStringLiteral("Restore")), minimised);
    QCOMPARE(entries.contains(QStringLiteral("Minimize")), !minimised);
    QVERIFY(entries.contains(QStringLiteral("Exit")));
}

void TestTray::restoreFromTheTrayMenu()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    QTest::keyClick(ui::focusSink(w), Qt::Key_F12);
    QVERIFY(w.isHidden());

    // Clicks the entry with the mouse rather than triggering its action, so the path through the
    // open popup is tested. The entry's rectangle is asked for inside the callback because the
    // menu is laid out and shown by then.
    withPopup(&w, [&] { f.tray.clickRight(); }, [&](QMenu *m) {
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(ui::restoreAction(w)).center());
    });
    QVERIFY(w.isVisible());
    QVERIFY(!f.windows.minimized);
}

void TestTray::trayLeftClickRestores_data()
{
    QTest::addColumn<bool>("minimised");

    QTest::newRow("window minimised") << true;
    QTest::newRow("window shown") << false;
}

void TestTray::trayLeftClickRestores()
{
    QFETCH(bool, minimised);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    if (minimised)
        ui::minimizeAction(w)->trigger();
    // Taken after minimising, so the last check covers the way back: the window must return to the
    // same place.
    const QPoint place = w.pos();

    f.tray.clickLeft();
    QVERIFY(w.isVisible());
    QVERIFY(!f.windows.minimized);
    // The application's last active window, which need not be this one.
    QCOMPARE(f.windows.broughtToFront, 1);
    QCOMPARE(f.windows.broughtForward, nullptr);
    QCOMPARE(w.pos(), place);
}

void TestTray::escapeWhileTypingClosesAndSaves()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // Without an old file, whatever is read at the end must have been written by this closing.
    QFile::remove(w.settingsFilePath());
    typeInto(w, ui::minutesField(w), QStringLiteral("3"));
    QCOMPARE(ui::minutesField(w)->text(), QStringLiteral("3"));

    // The field kept the typed key for itself; the next key is the window's all the same.
    QTest::keyClick(ui::minutesField(w), Qt::Key_Escape);
    QVERIFY(w.isHidden());
    // Closing has to do more than hide the window: the tray icon goes as well, and the player is
    // told to close.
    QVERIFY(!f.tray.shown);
    QVERIFY(f.player.calls.contains(QStringLiteral("close")));
    QFile settings(w.settingsFilePath());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The 300 and 200 are the window's place, as the dragging tests also find it. The typed 3
    // leaves no trace in the file. It is opened without text translation, so the line ends are
    // compared byte for byte.
    QCOMPARE(settings.readAll(), QByteArray("\r\n300\r\n200\r\n\r\n\r\n"));
}

void TestTray::f12Minimises_data()
{
    QTest::addColumn<Focus>("focus");

    QTest::newRow("nothing typed") << Focus::Sink;
    QTest::newRow("typing minutes") << Focus::MinutesField;
    QTest::newRow("selecting a target time") << Focus::TargetBox;
}

void TestTray::f12Minimises()
{
    QFETCH(Focus, focus);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    QWidget *target = focusOn(w, focus);
    // keyClick delivers to the widget it is given, focused or not. This check makes sure the row
    // really tests the situation it names.
    QVERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key_F12);
    QVERIFY(f.windows.minimized);
    QVERIFY(w.isHidden());
}

void TestTray::f1OpensOneInfoWindow_data()
{
    QTest::addColumn<Focus>("focus");

    QTest::newRow("nothing typed") << Focus::Sink;
    QTest::newRow("typing minutes") << Focus::MinutesField;
    QTest::newRow("selecting a target time") << Focus::TargetBox;
}

void TestTray::f1OpensOneInfoWindow()
{
    QFETCH(Focus, focus);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    QWidget *target = focusOn(w, focus);
    QVERIFY(target->hasFocus());
    // The rows run one after the other in one application, and a window opened by an earlier row
    // may still exist. Hence the test looks for one more than before and not for a total of one.
    const int before = infoWindows();

    // Seen by the window before the control, and only once when the control passes it on.
    QTest::keyClick(target, Qt::Key_F1);
    QCOMPARE(infoWindows(), before + 1);
}

void TestTray::minimisePictureComesBackAtRest()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    const PictureButton *minimise = ui::pictureButton(w, Button::Minimize);
    // The pointer goes onto the button before the press, as with a real mouse, so both the hover
    // and the pressed look come into play.
    moveTo(w, pointOn(w, Button::Minimize));
    press(w, pointOn(w, Button::Minimize));
    QVERIFY(minimise->isLookShown(PictureButton::Look::Active));
    // The release carries out the command and the window hides while the pointer is still over the
    // button. The looks therefore have to be reset without the pointer visibly leaving, or the
    // button would come back highlighted.
    release(w, pointOn(w, Button::Minimize));
    QVERIFY(f.windows.minimized);
    QVERIFY(w.isHidden());

    f.tray.clickLeft();
    QVERIFY(w.isVisible());
    QVERIFY(minimise->isVisible());
    QVERIFY(!minimise->isLookShown(PictureButton::Look::Hover));
    QVERIFY(!minimise->isLookShown(PictureButton::Look::Active));
}

void TestTray::draggingTheBackgroundMovesTheWindow_data()
{
    QTest::addColumn<bool>("windowManagerMoves");

    QTest::newRow("window manager moves it") << true;
    QTest::newRow("moved by hand") << false;
}

void TestTray::draggingTheBackgroundMovesTheWindow()
{
    QFETCH(bool, windowManagerMoves);

    WindowFixture f;
    // Decides whether the fake window system takes over the move when asked. If it declines, the
    // window has to follow the pointer by itself.
    f.windows.systemMoveWorks = windowManagerMoves;
    TimerWindow &w = startReturning(f);
    const QPoint place = w.pos();
    QCOMPARE(place, QPoint(300, 200));

    press(w, background);
    // Nothing moves on the press, nor while the pointer stays within the drag distance.
    QTest::mouseMove(w.windowHandle(), background + QPoint(2, 3));
    QCOMPARE(f.windows.systemMoves, 0);
    QCOMPARE(w.pos(), place);
    // The step before was 2 + 3 = 5 pixels in all and this one is 50, on either side of Qt's usual
    // drag distance of 10. The count becomes 1 in both rows: the window manager is asked first
    // even where it then declines.
    QTest::mouseMove(w.windowHandle(), background + QPoint(20, 30));
    QCOMPARE(f.windows.systemMoves, 1);
    // The whole way counts, the drag distance too: the point grabbed stays under the
    // pointer, and a window manager's move starts from there.
    const QPoint moved = place + QPoint(20, 30);
    // From (300, 200) the window goes to (320, 230) at once, before the window manager takes over.
    QCOMPARE(w.pos(), moved);
    QCOMPARE(f.windows.systemMoveWindowAt, moved);
    QCOMPARE(f.windows.systemMoveFrom, moved + background);
    // The pointer is where the press was, relative to the window that moved with it.
    QTest::mouseMove(w.windowHandle(), background + QPoint(5, -10));
    // After a handover the window stays at (320, 230), since further moves are the window
    // manager's business. Moved by hand, it goes on by (5, -10) to (325, 220).
    const QPoint movedAgain = windowManagerMoves ? moved : moved + QPoint(5, -10);
    QCOMPARE(w.pos(), movedAgain);
    release(w, background);

    // After the release the grab must be over: a pointer moving 40 pixels each way no longer takes
    // the window along.
    moveTo(w, background + QPoint(40, 40));
    QCOMPARE(w.pos(), movedAgain);
}

void TestTray::pressWithoutAMoveNeverMovesTheWindow_data()
{
    QTest::addColumn<Qt::MouseButton>("button");

    QTest::newRow("left tap") << Qt::LeftButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestTray::pressWithoutAMoveNeverMovesTheWindow()
{
    QFETCH(Qt::MouseButton, button);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // Press and release fall on the same point. The moves that follow go well beyond the drag
    // distance, so a press that was still remembered would drag the window or ask for a system
    // move.
    click(w, background, button);
    moveTo(w, background + QPoint(40, 40));
    QTest::mouseMove(w.windowHandle(), background + QPoint(60, 20));

    QCOMPARE(f.windows.systemMoves, 0);
    QCOMPARE(w.pos(), QPoint(300, 200));
}

void TestTray::rightPressOnTheBackgroundOpensTheMenu()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    typeInto(w, ui::minutesField(w), QStringLiteral("30"));
    f.windows.cursor = QPoint(120, 80);

    QPoint at;
    // The press alone opens the menu; the release is sent only after the menu has closed.
    const QMenu *menu = withPopup(&w, [&] { press(w, background, Qt::RightButton); },
                                  [&](QMenu *m) { at = m->pos(); });
    release(w, background, Qt::RightButton);
    QCOMPARE(menu, ui::popupMenu(w));
    QCOMPARE(at, f.windows.cursor);
    // The press took the focus from the field, which applied what was typed.
    QVERIFY(ui::focusSink(w)->hasFocus());
    // The 30 typed minutes became 30 * 60 = 1800 seconds without Enter being pressed.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 1800);
    QCOMPARE(w.pos(), QPoint(300, 200));
}

void TestTray::visitOpensTheSiblingPage()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    ui::visitVantiroAction(w)->trigger();
    // Comparing the whole list also rules out a second page or the same page opened twice.
    QCOMPARE(f.shell.opened, QList<QUrl>{platform::WebAddresses().siblingEnglish});
}

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
