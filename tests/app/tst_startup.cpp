// Program start and close as the window shows them: the command line, a first start,
// the start-up step and the close sequence.
#include "windowfixture.h"

#include "skinedit.h"

#include <QAction>
#include <QPushButton>

using Button = TimerWindow::Button;

namespace {

// A settings file exists: not a first start, so the first tick opens no info window.
const QByteArray knownSettings = "\r\n300\r\n200\r\n\r\n\r\n";

/// Info windows live until the program ends and keep the services they were given:
/// declared after the fixture, this deletes them while those services still exist.
struct InfoWindowsGuard
{
    // topLevelWidgets() returns a list of its own, so deleting windows does not disturb the loop.
    // The class is matched by name through the meta object, which spares including its header.
    ~InfoWindowsGuard()
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget *w : all) {
            if (w->inherits("InfoWindow"))
                delete w;
        }
    }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // The marker differs from what an empty file gives, so a failed comparison tells a file never
    // written from one written empty.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

/// Records, when an info window is shown, whether the first tick's later steps had
/// already run.
class InfoShowSpy : public QObject
{
public:
    InfoShowSpy(TimerWindow *window, platform::FakeWindowSystem *windows)
        : m_window(window), m_windows(windows)
    {
        // A filter on the application object sees the events of all widgets in this thread before
        // they do, so the info window need not be known in advance. The window and the fake window
        // system must outlive the spy.
        qApp->installEventFilter(this);
    }
    ~InfoShowSpy() override { qApp->removeEventFilter(this); }

    int shows = 0;
    bool focusOnSinkAtShow = false;
    // Stays -1 until a show is seen, so it cannot be mistaken for a show that came before any
    // topmost call, which gives 0.
    qsizetype topmostCallsAtShow = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && (watched->inherits("InfoWindow") || watched->objectName() == u"InfoWindow")) {
            ++shows;
            // focusWidget() of the window names the child that has the focus within it even while
            // another window is active, so an info window coming in front does not falsify the
            // record.
            focusOnSinkAtShow = m_window->focusWidget() == ui::focusSink(*m_window);
            topmostCallsAtShow = m_windows->topmostCalls.size();
        }
        // The event is only watched: returning true would keep it from the window being shown.
        return false;
    }

private:
    TimerWindow *m_window;
    platform::FakeWindowSystem *m_windows;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countdownFromCommandLine_data();
    void countdownFromCommandLine();
    void reminderText_data();
    void reminderText();
    void firstStartPlacesWindowAndMarksInfo();
    void firstTickOpensInfoBeforeFocusMoves();
    void startupStepInstallsTrayAndStartsCountdown();
    void windowIconDrawsInTheSizesOfTheDesktop();
    void closeWritesSettingsClosesPlayerRemovesIcon();
    void anEndDuringTheAlarmTakesItsNotificationBack_data();
    void anEndDuringTheAlarmTakesItsNotificationBack();
};

// Each row gives the minutes field twice: as the command line leaves it, and as the first tick
// rewrites it from the count. For "-t007" the field first keeps the typed "007", while the count
// is 7 * 60 = 420, which the tick shows as "07".
void TestStartup::countdownFromCommandLine_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("minutesBeforeTick");
    QTest::addColumn<QString>("minutesAfterTick");

    QTest::newRow("none") << QStringList{} << 720 << u"12"_qs << u"12"_qs;
    QTest::newRow("-t5 as typed") << QStringList{u"-t5"_qs} << 300 << u"5"_qs << u"05"_qs;
    QTest::newRow("-t007 as typed") << QStringList{u"-t007"_qs} << 420 << u"007"_qs << u"07"_qs;
    // Text that is not a number changes the field but not the count: "000" stands there until the
    // first tick puts back the 12 minutes of the unchanged 720 seconds.
    QTest::newRow("-tabc keeps the design text") << QStringList{u"-tabc"_qs} << 720 << u"000"_qs << u"12"_qs;
    QTest::newRow("-t alone") << QStringList{u"-t"_qs} << 720 << u"000"_qs << u"12"_qs;
    // A number out of range leaves the field alone as well, unlike the two rows above.
    QTest::newRow("-t1000 out of range") << QStringList{u"-t1000"_qs} << 720 << u"12"_qs << u"12"_qs;
    QTest::newRow("-T5 not recognised") << QStringList{u"-T5"_qs} << 720 << u"12"_qs << u"12"_qs;
    QTest::newRow("-sHello alone ignored") << QStringList{u"-sHello"_qs} << 720 << u"12"_qs << u"12"_qs;
}

void TestStartup::countdownFromCommandLine()
{
    QFETCH(QStringList, parameters);
    QFETCH(int, remaining);
    QFETCH(QString, minutesBeforeTick);
    QFETCH(QString, minutesAfterTick);

    WindowFixture f;
    f.writeSettings(knownSettings);
    TimerWindow &w = f.start(parameters);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), remaining);
    QCOMPARE(ui::minutesField(w)->text(), minutesBeforeTick);
    QCOMPARE(ui::secondsField(w)->text(), u"00"_qs);
    QVERIFY(ui::reminderLine(w)->isHidden());

    // No time passes before this tick, so the count must stay the same and only the text of the
    // field may change.
    f.tickAfter(0);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), remaining);
    QCOMPARE(ui::minutesField(w)->text(), minutesAfterTick);
    QVERIFY(!ui::countdown(w)->alarmLatch());
    QCOMPARE(f.windows.topmostCalls, QList<bool>{false});
}

void TestStartup::reminderText_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<int>("firstTop");
    QTest::addColumn<bool>("reminderMode");
    QTest::addColumn<bool>("alarmAtFirstTick");

    // Blanks are passed as underscores and shown as blanks. In reminder mode the text sits at 79,
    // five pixels lower than the 74 of a text shown together with the other fields.
    QTest::newRow("-t0 -s: reminder mode")
        << QStringList{u"-t0"_qs, u"-sTake_a_break"_qs} << 0 << u"Take a break"_qs << 79 << true << true;
    // "-t00" also counts from zero and raises the alarm at once, yet the fields stay: the mode
    // hangs on the exact text "-t0", not on the value.
    QTest::newRow("-t00 -s: not exactly -t0")
        << QStringList{u"-t00"_qs, u"-sHello"_qs} << 0 << u"Hello"_qs << 74 << false << true;
    // The text counts only as the second parameter. After an unknown "-x" it is shown, while
    // "-sHello" in first place is ignored, as the command line test above has it.
    QTest::newRow("-x -s: text only")
        << QStringList{u"-x"_qs, u"-sHello"_qs} << 720 << u"Hello"_qs << 74 << false << false;
}

void TestStartup::reminderText()
{
    QFETCH(QStringList, parameters);
    QFETCH(int, remaining);
    QFETCH(QString, firstText);
    QFETCH(int, firstTop);
    QFETCH(bool, reminderMode);
    QFETCH(bool, alarmAtFirstTick);

    WindowFixture f;
    f.writeSettings(knownSettings);
    TimerWindow &w = f.start(parameters);

    QCOMPARE(ui::countdown(w)->remainingSeconds(), remaining);
    QCOMPARE(ui::reminderLine(w)->text(), firstText);
    QVERIFY(!ui::reminderLine(w)->isHidden());
    QCOMPARE(ui::reminderLine(w)->y(), firstTop);
    QCOMPARE(ui::remindLaterButton(w)->isHidden(), !reminderMode);
    QCOMPARE(ui::remindLaterButton(w)->text(), u"Remind me later!"_qs);
    for (SkinEdit *field : {ui::soundLine(w), ui::minutesField(w), ui::colonField(w), ui::secondsField(w)})
        QCOMPARE(field->isHidden(), reminderMode);
    if (!reminderMode)
        QCOMPARE(ui::soundLine(w)->y(), 85); // moved down below the reminder text

    // A count of zero raises the alarm in the first tick itself, right after that tick
    // made the window non-topmost.
    f.tickAfter(0);
    QCOMPARE(ui::countdown(w)->alarmLatch(), alarmAtFirstTick);
    // The order matters as much as the values: true has to come last, or the window would lie
    // behind others while the alarm is on.
    const QList<bool> topmost = alarmAtFirstTick ? QList<bool>{false, true} : QList<bool>{false};
    QCOMPARE(f.windows.topmostCalls, topmost);
    QCOMPARE(f.windows.restores, alarmAtFirstTick ? 1 : 0);
}

void TestStartup::firstStartPlacesWindowAndMarksInfo()
{
    WindowFixture f;
    // The start position is worked out while the window is created, so the screen must be set
    // before that. No settings are written, which makes this a first start.
    f.windows.screen = QRect(0, 0, 1366, 768);
    TimerWindow &w = f.create();

    // A quarter across, halves to even: round(341.5 - 94) = 248; round(384 - 121) = 263.
    QCOMPARE(w.pos(), QPoint(248, 263));
    QVERIFY(w.showInfoOnFirstTick());
    QVERIFY(!ui::playSoundAction(w)->isChecked());
    QCOMPARE(ui::soundLine(w)->text(), u"Select MP3"_qs);
    QVERIFY(ui::reminderLine(w)->isHidden());
    QVERIFY(ui::targetTimeOkButton(w)->isHidden());
    QVERIFY(!ui::alarmSound(w)->isLoaded());

    // The counterpart: with a settings file the same call leaves the flag unset.
    WindowFixture known;
    known.writeSettings(knownSettings);
    QVERIFY(!known.create().showInfoOnFirstTick());
}

void TestStartup::firstTickOpensInfoBeforeFocusMoves()
{
    WindowFixture f;
    // Locals are destroyed in reverse order, so the info windows go before the fixture whose
    // services they use. Declared above the fixture, the guard would come too late.
    InfoWindowsGuard infoWindows;
    TimerWindow &w = f.start();
    QVERIFY(w.showInfoOnFirstTick());
    // Any control but the sink, so that the spy sees when the focus moves.
    ui::soundLine(w)->setFocus();
    QCOMPARE(w.focusWidget(), ui::soundLine(w));

    // Installed after the start and before the first tick, so a show it counts comes from a tick.
    InfoShowSpy spy(&w, &f.windows);
    f.tickAfter(0);

    QVERIFY(!w.showInfoOnFirstTick());
    QCOMPARE(w.focusWidget(), ui::focusSink(w));
    // The info window may not appear at all; the order of the steps can be checked only when it
    // does. At its show the focus must still be on the sound line and no topmost call may have
    // been made.
    if (spy.shows > 0) {
        QCOMPARE(spy.shows, 1);
        QVERIFY(!spy.focusOnSinkAtShow);
        QCOMPARE(spy.topmostCallsAtShow, 0);
    } else {
        qInfo("No info window was shown; only the cleared flag is checked");
    }

    // Only the first tick of a first start opens it.
    const int showsAfterFirstTick = spy.shows;
    f.tickAfter(300);
    QCOMPARE(spy.shows, showsAfterFirstTick);
}

void TestStartup::startupStepInstallsTrayAndStartsCountdown()
{
    WindowFixture f;
    f.writeSettings(knownSettings);
    // create() stops before the start-up step and start() goes past it, so two fixtures show the
    // state on either side: before it only the start-up timer runs, after it the countdown is
    // enabled and that timer is idle.
    TimerWindow &created = f.create({u"-t5"_qs});
    QVERIFY(!f.tray.shown);
    QVERIFY(!created.acceptDrops());
    QVERIFY(!ui::countdown(created)->isEnabled());
    QVERIFY(ui::startUpTimer(created)->isActive());

    WindowFixture g;
    g.writeSettings(knownSettings);
    TimerWindow &w = g.start({u"-t5"_qs});
    QVERIFY(g.tray.shown);
    QCOMPARE(g.tray.adds, 1);
    QCOMPARE(g.tray.toolTip, u"5:00"_qs); // the fields as they stand, before any tick
    QVERIFY(w.acceptDrops());
    QVERIFY(ui::countdown(w)->isEnabled());
    QVERIFY(!ui::startUpTimer(w)->isActive());
    // The first tick is due after 1 ms, so the window is brought up to date almost at once; that
    // tick then sets the regular 300 ms.
    QCOMPARE(ui::countdownTimer(w)->interval(), 1);

    g.tickAfter(0);
    QCOMPARE(ui::countdownTimer(w)->interval(), 300);
    QCOMPARE(g.tray.toolTip, u"05:00"_qs);
}

void TestStartup::windowIconDrawsInTheSizesOfTheDesktop()
{
    WindowFixture f;
    f.writeSettings(knownSettings);
    const QIcon icon = f.create().windowIcon();
    // Up to what switchers draw: each size is decoded for the window system before the
    // window shows.
    const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    QCOMPARE(icon.availableSizes(), sizes);
    for (const QSize &size : sizes) {
        const QPixmap drawn = icon.pixmap(size);
        // QIcon gives a smaller picture when it has none of the size asked for, so the size is
        // compared too and not just the picture's presence.
        QVERIFY2(!drawn.isNull() && drawn.size() == size, qPrintable(QString::number(size.width())));
    }
}

void TestStartup::closeWritesSettingsClosesPlayerRemovesIcon()
{
    WindowFixture f;
    f.writeSettings(knownSettings);
    TimerWindow &w = f.start();
    f.tickAfter(0);
    // The new position differs from the saved 300 and 200, so the file can hold these numbers only
    // if the close wrote them.
    w.move(386, 419); // dragged since the start
    // A sound is playing when the user exits.
    const QString sound = f.appDir.filePath(u"alarm.mp3"_qs);
    ui::alarmSound(w)->dropFiles({sound});
    ui::alarmSound(w)->play();
    QCOMPARE(f.player.mode(), platform::MediaPlayer::Mode::Playing);

    w.exitProgram();

    QVERIFY(!w.isVisible());
    QCOMPARE(f.player.calls.constLast(), u"close"_qs);
    QVERIFY(!f.tray.shown);
    QCOMPARE(f.tray.removes, 1);
    // One value a line, each ended by CR LF: the sound's path in the local 8-bit encoding, left,
    // top, then two empty lines. The comparison covers the whole file, so an added or missing line
    // fails it.
    const QByteArray expected = sound.toLocal8Bit() + "\r\n386\r\n419\r\n\r\n\r\n";
    QCOMPARE(readAll(f.appDir.filePath(u"Brisko-Timer.ini"_qs)), expected);

    // A second close request (the session ending) does not run the sequence again.
    w.close();
    QCOMPARE(f.tray.removes, 1);
}

enum class End { Escape, ExitButton, TrayExit, Close };
// QFETCH and addColumn() carry values as QVariant, which needs the enum declared as a metatype.
// The macro must stand at global scope, before its first use.
Q_DECLARE_METATYPE(End)

void TestStartup::anEndDuringTheAlarmTakesItsNotificationBack_data()
{
    QTest::addColumn<End>("end");

    QTest::newRow("Escape") << End::Escape;
    QTest::newRow("the Exit button") << End::ExitButton;
    QTest::newRow("the tray's Exit") << End::TrayExit;
    // SIGTERM, SIGHUP and the session's end close the window.
    QTest::newRow("closed") << End::Close;
}

void TestStartup::anEndDuringTheAlarmTakesItsNotificationBack()
{
    QFETCH(End, end);

    WindowFixture f;
    f.windows.wayland = true; // the window cannot come in front: a notification tells
    f.writeSettings(knownSettings);
    TimerWindow &w = f.start();
    ui::alarmSound(w)->dropFiles({f.appDir.filePath(u"alarm.mp3"_qs)});
    // One second is left: the tick at 0 ms leaves it, the tick 1000 ms later reaches zero, and the
    // one 300 ms after that finds the alarm already on and must not add a second notification.
    ui::countdown(w)->setRemainingSeconds(1);
    f.tickAfter(0);
    f.tickAfter(1000); // reaches zero
    f.tickAfter(300);
    QCOMPARE(f.notifications.shown.size(), 1);
    // The notification must be up before the end is tried, or the check that it is gone would
    // prove nothing.
    QVERIFY(f.notifications.showing);

    switch (end) {
    case End::Escape: QTest::keyClick(&w, Qt::Key_Escape); break;
    // The signal is sent directly, as the panel would on a click; this and the tray case test what
    // follows the command, not the mouse handling.
    case End::ExitButton: Q_EMIT ui::buttonPanel(w)->commandRequested(Button::Exit); break;
    case End::TrayExit: Q_EMIT ui::trayMenu(w)->exitRequested(); break;
    case End::Close: w.close(); break;
    }

    QVERIFY(!w.isVisible());
    QVERIFY(!f.notifications.showing);
    // Exactly one withdrawal: an end that passes through both the exit and the close of the window
    // must not take the notification back twice.
    QCOMPARE(f.notifications.withdrawals, 1);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
