// The countdown on the window, driven tick by tick with a fake wall clock.
#include "windowfixture.h"

#include "picturewidget.h"
#include "skinedit.h"

#include <QAction>
#include <QLineEdit>

#include <limits>

namespace {

// A settings file exists: not a first start, so the first tick opens no info window.
const QByteArray knownSettings = "\r\n300\r\n200\r\n\r\n\r\n";

const QColor alarmBackground(96, 115, 137);

/// Starts the window and runs its first tick with `seconds` on the count. The first tick
/// resets the elapsed-time clock, as setting a new time does.
TimerWindow &startWithCount(WindowFixture &f, std::int32_t seconds)
{
    f.writeSettings(knownSettings);
    TimerWindow &w = f.start();
    ui::countdown(w)->setRemainingSeconds(seconds);
    f.tickAfter(0);
    return w;
}

QString shown(const TimerWindow &w)
{
    return ui::minutesField(w)->text() + u'/' + ui::secondsField(w)->text();
}

bool inAlarmColours(const TimerWindow &w)
{
    const QPalette p = ui::minutesField(w)->palette();
    return p.color(QPalette::Base) == alarmBackground && p.color(QPalette::Text) == QColor(Qt::white);
}

bool inNormalColours(const TimerWindow &w)
{
    for (SkinEdit *line : {ui::reminderLine(w), ui::soundLine(w), ui::minutesField(w), ui::colonField(w),
                           ui::secondsField(w)}) {
        const QPalette p = line->palette();
        if (p.color(QPalette::Base) != QColor(Qt::white) || p.color(QPalette::Text) != QColor(Qt::black))
            return false;
    }
    return true;
}

} // namespace

class TestCountdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeSecondsFromReset();
    void stallCountsTheMissedSecondsOnce();
    void wallClockChanges_data();
    void wallClockChanges();
    void rendering_data();
    void rendering();
    void blinkCycleCarriesOverToTheNextAlarm();
    void alarmRaisesRestoresAndPlaysOncePerArrival();
    void alarmNotifiesWhereTheWindowCannotComeInFront_data();
    void alarmNotifiesWhereTheWindowCannotComeInFront();
    void ticksWhenTheShownCountChanges();
    void preparesTheSoundJustBeforeZero();
    void hiddenWindowWakesForTheAlarmAndTheTooltip_data();
    void hiddenWindowWakesForTheAlarmAndTheTooltip();
    void trayThatKeepsACopyOfTheTooltipKeepsTheCountCurrent();
};

void TestCountdown::threeSecondsFromReset()
{
    WindowFixture f;
    TimerWindow &w = startWithCount(f, 3);
    QCOMPARE(ui::countdownTimer(w)->interval(), 300);
    QCOMPARE(shown(w), u"00/03"_qs);

    // Elapsed seconds are rounded, halves to even: 0.5 s is still 0, 1.5 s is already 2.
    const struct { std::int64_t atMs; const char *shows; } steps[] = {
        {500, "00/03"}, {501, "00/02"}, {1499, "00/02"}, {1500, "00/01"}, {2500, "00/01"}, {2501, "00/00"},
    };
    std::int64_t now = 0;
    for (const auto &step : steps) {
        f.tickAfter(step.atMs - now);
        now = step.atMs;
        QCOMPARE(shown(w), QString::fromLatin1(step.shows));
    }
    // The tick that reaches zero still counts in the normal look; the alarm is the next.
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 0);
    QVERIFY(inNormalColours(w));
    QCOMPARE(f.windows.topmostCalls, QList<bool>{false});

    f.tickAfter(300);
    QCOMPARE(f.windows.topmostCalls, (QList<bool>{false, true}));
    QVERIFY(ui::countdown(w)->alarmLatch());
    QCOMPARE(shown(w), u"00/00"_qs);
}

void TestCountdown::stallCountsTheMissedSecondsOnce()
{
    WindowFixture f;
    TimerWindow &w = startWithCount(f, 2);
    ui::alarmSound(w)->dropFiles({u"/sounds/bell.mp3"_qs});

    f.tickAfter(5000); // the system slept
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 0);
    QCOMPARE(shown(w), u"00/00"_qs);
    QCOMPARE(f.player.plays, 0);
    QVERIFY(!ui::countdown(w)->alarmLatch());

    f.tickAfter(300);
    f.tickAfter(300);
    f.tickAfter(300);
    QCOMPARE(f.player.plays, 1);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 0);
}

void TestCountdown::wallClockChanges_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<qint64>("clockMoveMs");
    QTest::addColumn<int>("expected");

    constexpr qint64 hour = 3'600'000;
    constexpr int max = std::numeric_limits<std::int32_t>::max();
    QTest::newRow("set back one hour adds 3600") << 600 << -hour << 4200;
    QTest::newRow("set forward one hour ends the count") << 600 << hour << 0;
    QTest::newRow("set back near the maximum saturates") << max - 10 << -hour << max;
    QTest::newRow("set forward years ends the count") << 100 << 50 * 365 * 24 * hour << 0;
}

void TestCountdown::wallClockChanges()
{
    QFETCH(int, remaining);
    QFETCH(qint64, clockMoveMs);
    QFETCH(int, expected);

    WindowFixture f;
    TimerWindow &w = startWithCount(f, remaining);
    f.clock.setUtcMs(f.clock.utcMs() + clockMoveMs);
    ui::countdown(w)->tick();
    QCOMPARE(ui::countdown(w)->remainingSeconds(), expected);

    // The clock stays where it was set: counting goes on from there.
    f.tickAfter(1000);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), expected == 0 ? 0 : expected - 1);
}

void TestCountdown::rendering_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");

    QTest::newRow("9") << 9 << u"00"_qs << u"09"_qs;
    QTest::newRow("599") << 599 << u"09"_qs << u"59"_qs;
    QTest::newRow("600") << 600 << u"10"_qs << u"00"_qs;
    QTest::newRow("59999") << 59999 << u"999"_qs << u"59"_qs;
    QTest::newRow("60060") << 60060 << u"1001"_qs << u"00"_qs;
}

void TestCountdown::rendering()
{
    QFETCH(int, remaining);
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);

    WindowFixture f;
    TimerWindow &w = startWithCount(f, remaining);
    QCOMPARE(ui::minutesField(w)->text(), minutes);
    QCOMPARE(ui::secondsField(w)->text(), seconds);
    QCOMPARE(f.tray.toolTip, minutes + u':' + seconds);
}

void TestCountdown::blinkCycleCarriesOverToTheNextAlarm()
{
    WindowFixture f;
    TimerWindow &w = startWithCount(f, 0); // first alarm tick: phase 1

    const auto expectLook = [&](bool alarm, int flashes) {
        QCOMPARE(inAlarmColours(w), alarm);
        QCOMPARE(inNormalColours(w), !alarm);
        QCOMPARE(ui::blinkPicture(w)->isHidden(), !alarm);
        QCOMPARE(f.windows.flashes, flashes);
    };
    expectLook(false, 0);
    f.tickAfter(300); // phase 2
    expectLook(false, 0);
    f.tickAfter(300); // phase 3
    expectLook(true, 1);
    // The last line drawn in the alarm look is every display line, not only the time.
    QCOMPARE(ui::soundLine(w)->palette().color(QPalette::Base), alarmBackground);

    // A new positive count ends the alarm at the next tick.
    ui::countdown(w)->setRemainingSeconds(60);
    f.tickAfter(300);
    expectLook(false, 1);
    QVERIFY(!ui::countdown(w)->alarmLatch());

    // The next alarm resumes where the cycle stood: phase 4, then 1 and 2 normal, 3 again.
    ui::countdown(w)->setRemainingSeconds(0);
    f.tickAfter(300);
    expectLook(true, 2);
    f.tickAfter(300);
    expectLook(false, 2);
    f.tickAfter(300);
    expectLook(false, 2);
    f.tickAfter(300);
    expectLook(true, 3);
}

void TestCountdown::alarmRaisesRestoresAndPlaysOncePerArrival()
{
    WindowFixture f;
    TimerWindow &w = startWithCount(f, 1);
    ui::alarmSound(w)->dropFiles({u"/sounds/bell.mp3"_qs});
    QVERIFY(ui::playSoundAction(w)->isChecked());

    f.tickAfter(1000); // reaches zero
    f.windows.minimizeApplication();
    QVERIFY(!w.isVisible());

    f.tickAfter(300); // alarm
    QCOMPARE(f.player.plays, 1);
    QVERIFY(f.windows.topmost);
    QVERIFY(!f.windows.minimized);
    QVERIFY(w.isVisible());
    QVERIFY(ui::pictureButton(w, TimerWindow::Button::Play)->isLookShown(PictureButton::Look::Active));

    // Minimised during the alarm: the next tick brings it back and on top again.
    f.windows.minimizeApplication();
    f.windows.topmost = false;
    f.tickAfter(300);
    QVERIFY(!f.windows.minimized);
    QVERIFY(f.windows.topmost);

    // Stopped by the user, the sound does not start again while the count stays at zero.
    ui::alarmSound(w)->stop();
    for (int i = 0; i < 5; ++i)
        f.tickAfter(300);
    QCOMPARE(f.player.plays, 1);
    QVERIFY(!ui::alarmSound(w)->isPlaying());

    // The next arrival at zero plays again.
    ui::countdown(w)->setRemainingSeconds(1);
    f.tickAfter(300);
    QVERIFY(!ui::countdown(w)->alarmLatch());
    f.tickAfter(1000);
    f.tickAfter(300);
    QCOMPARE(f.player.plays, 2);
}

void TestCountdown::alarmNotifiesWhereTheWindowCannotComeInFront_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("body");

    QTest::newRow("X11") << false << QStringList{u"-t5"_qs} << QString();
    QTest::newRow("Wayland") << true << QStringList{u"-t5"_qs} << u"Brisko!"_qs;
    QTest::newRow("Wayland, reminder") << true << QStringList{u"-t5"_qs, u"-sTea_<b>&_cake"_qs}
                                       << u"Tea <b>& cake"_qs;
}

void TestCountdown::alarmNotifiesWhereTheWindowCannotComeInFront()
{
    QFETCH(bool, wayland);
    QFETCH(QStringList, parameters);
    QFETCH(QString, body);

    WindowFixture f;
    f.windows.wayland = wayland;
    f.writeSettings(knownSettings);
    TimerWindow &w = f.start(parameters);
    ui::alarmSound(w)->dropFiles({u"/sounds/bell.mp3"_qs});
    ui::countdown(w)->setRemainingSeconds(1);
    f.tickAfter(0);
    f.tickAfter(1000); // reaches zero
    const int broughtBefore = f.windows.broughtToFront;
    for (int i = 0; i < 6; ++i)
        f.tickAfter(300); // alarm ticks
    QVERIFY(ui::alarmSound(w)->isPlaying());

    if (!wayland) {
        // The window comes in front by itself: nothing else is asked for.
        QVERIFY(f.notifications.shown.isEmpty());
        QCOMPARE(f.windows.broughtToFront, broughtBefore);
        return;
    }
    // Once per arrival at zero: the compositor asked to activate it, one notification.
    QCOMPARE(f.windows.broughtToFront, broughtBefore + 1);
    QCOMPARE(f.windows.broughtForward, &w);
    QCOMPARE(f.notifications.shown.size(), 1);
    QCOMPARE(f.notifications.shown.at(0).title, u"MP3 Brisko Timer"_qs);
    QCOMPARE(f.notifications.shown.at(0).body, body);
    QCOMPARE(f.notifications.shown.at(0).actionText, u"Stop"_qs);

    // Its action stops the sound; the alarm goes on, and asks no more.
    f.notifications.invokeAction();
    QVERIFY(!ui::alarmSound(w)->isPlaying());
    f.tickAfter(300);
    QVERIFY(!ui::alarmSound(w)->isPlaying());
    QCOMPARE(f.notifications.shown.size(), 1);

    // A new count ends the alarm and takes the notification back; the next alarm has one
    // of its own.
    ui::countdown(w)->setRemainingSeconds(1);
    f.tickAfter(300);
    QVERIFY(!f.notifications.showing);
    QCOMPARE(f.notifications.withdrawals, 1);
    f.tickAfter(1000);
    f.tickAfter(300);
    QCOMPARE(f.notifications.shown.size(), 2);
}

void TestCountdown::ticksWhenTheShownCountChanges()
{
    WindowFixture f;
    TimerWindow &w = startWithCount(f, 3); // the first tick reset the clock at 0 ms

    // Each wait ends 2 ms after the count changes (501, 1500, 2501 ms: the elapsed seconds
    // round halves to even), at most a second, so that a wall clock that is set shows soon.
    const struct { std::int64_t afterMs; const char *shows; int nextWait; } steps[] = {
        {300, "00/03", 203}, {203, "00/02", 999}, {999, "00/01", 1000}, {1000, "00/00", 300},
    };
    for (const auto &step : steps) {
        f.tickAfter(step.afterMs);
        QCOMPARE(shown(w), QString::fromLatin1(step.shows));
        QCOMPARE(ui::countdownTimer(w)->interval(), step.nextWait);
    }
    // The alarm keeps the steady cadence for the blink and the raise.
    f.tickAfter(300);
    QVERIFY(ui::countdown(w)->alarmLatch());
    QCOMPARE(ui::countdownTimer(w)->interval(), 300);

    // A count set between two ticks shows at the steady cadence at the latest.
    ui::countdown(w)->setRemainingSeconds(60);
    f.tickAfter(300); // 3102 ms
    QCOMPARE(ui::countdownTimer(w)->interval(), 400);
    f.tickAfter(400);
    QCOMPARE(ui::countdownTimer(w)->interval(), 1000);
    ui::pictureButton(w, TimerWindow::Button::PlusOne)->press();
    QVERIFY(ui::countdownTimer(w)->remainingTime() <= 300);
    QVERIFY(ui::countdownTimer(w)->isActive());
}

void TestCountdown::preparesTheSoundJustBeforeZero()
{
    WindowFixture f;
    TimerWindow &w = startWithCount(f, 4);
    ui::alarmSound(w)->dropFiles({u"/sounds/bell.mp3"_qs});

    f.tickAfter(1000); // 3 left
    QCOMPARE(f.player.prepares, 0);
    f.tickAfter(1000); // 2 left: ready to sound at once
    QVERIFY(f.player.prepares > 0);
    f.tickAfter(2000);
    f.tickAfter(300);
    QCOMPARE(f.player.plays, 1);

    // Without "Play MP3" there is nothing to get ready.
    ui::alarmSound(w)->toggleAlarm();
    QVERIFY(!ui::playSoundAction(w)->isChecked());
    ui::countdown(w)->setRemainingSeconds(2);
    const int before = f.player.prepares;
    f.tickAfter(300);
    f.tickAfter(1000);
    QCOMPARE(f.player.prepares, before);
}

namespace {
/// The texts a line edit showed in each of its paints.
class PaintLog final : public QObject
{
public:
    QStringList texts;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            texts << static_cast<QLineEdit *>(watched)->text();
        return false;
    }
};
} // namespace

void TestCountdown::hiddenWindowWakesForTheAlarmAndTheTooltip_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("into the tray") << u"tray"_qs;
    QTest::newRow("onto the taskbar (no tray)") << u"taskbar"_qs;
    QTest::newRow("by the window manager") << u"window manager"_qs;
}

void TestCountdown::hiddenWindowWakesForTheAlarmAndTheTooltip()
{
    QFETCH(QString, how);
    WindowFixture f;
    TimerWindow &w = startWithCount(f, 600);
    const std::int64_t start = f.clock.utcMs();
    ui::alarmSound(w)->dropFiles({u"/sounds/bell.mp3"_qs});
    QVERIFY(ui::countdown(w)->isShown());
    QVERIFY(!f.wallClock.deadline);

    if (how == u"tray") {
        f.windows.minimizeApplication();
    } else if (how == u"taskbar") {
        f.tray.setAvailable(false);
        f.windows.minimizeApplication();
    } else {
        f.windows.minimizeByWindowManager();
    }
    QTRY_VERIFY(!ui::countdown(w)->isShown());
    // The wall clock wakes it when 2 s are left, for the sound to get ready.
    QCOMPARE(f.wallClock.deadline, std::optional<std::int64_t>(start + 597'502));
    QCOMPARE(ui::countdownTimer(w)->interval(), core::Countdown::hiddenRecheckInterval);

    // Unseen seconds pass; the pointer over the tray icon sees the count as it is now.
    f.clock.advance(100'000);
    QCOMPARE(f.tray.hover(), u"08:20"_qs);

    // Shown again, its first frame shows the count as it is then.
    f.clock.advance(65'000);
    PaintLog paints;
    ui::secondsField(w)->installEventFilter(&paints);
    f.windows.restoreApplication();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(!paints.texts.isEmpty());
    QCOMPARE(paints.texts.first(), u"15"_qs);
    QVERIFY(ui::countdown(w)->isShown());
    QVERIFY(!f.wallClock.deadline);

    // Hidden again until the wall clock says the sound's lead has come. A clock set back
    // an hour wakes it early: the count takes the hour back on, and the wait goes on.
    f.windows.minimizeApplication();
    QTRY_VERIFY(!ui::countdown(w)->isShown());
    const std::optional<std::int64_t> lead = f.wallClock.deadline;
    f.clock.advance(-3'600'000);
    f.wallClock.fire();
    QCOMPARE(f.tray.toolTip, u"67:15"_qs);
    QCOMPARE(f.wallClock.deadline, lead);
    f.clock.setUtcMs(*f.wallClock.deadline);
    f.wallClock.fire();
    QVERIFY(f.player.prepares > 0);
    QCOMPARE(f.tray.toolTip, u"00:02"_qs);
}

void TestCountdown::trayThatKeepsACopyOfTheTooltipKeepsTheCountCurrent()
{
    WindowFixture f;
    f.tray.asks = false;
    TimerWindow &w = startWithCount(f, 600);
    f.windows.minimizeApplication();
    QVERIFY(w.isHidden());
    // Nothing tells it that the tooltip shows: it follows every second.
    QVERIFY(ui::countdown(w)->isShown());
    QVERIFY(!f.wallClock.deadline);
    f.tickAfter(1000);
    QCOMPARE(f.tray.toolTip, u"09:59"_qs);

    // With the notification area gone, nothing shows the copy.
    f.tray.setAvailable(false);
    QVERIFY(!ui::countdown(w)->isShown());
}

QTEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
