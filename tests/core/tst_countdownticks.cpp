// The countdown's ticks on a clock the test sets: what each tick reports, in which
// order, and when the next one is due. Ticks are called by hand; the timer only keeps
// the due time.
#include "countdown.h"

#include <QTest>
#include <QTimer>

#include <cstdint>
#include <optional>

namespace {

constexpr std::int64_t t0 = 1'700'000'000'000;

/// A countdown on a hand-set clock, with a log of what its ticks reported.
struct Fixture
{
    std::int64_t now = t0;
    core::Countdown countdown{[this] { return now; }};
    QStringList log;

    Fixture()
    {
        QObject::connect(&countdown, &core::Countdown::firstTick, [this] { log << QStringLiteral("first"); });
        QObject::connect(&countdown, &core::Countdown::alarmTick, [this](bool startSound, core::BlinkCycle::Step) {
            log << (startSound ? QStringLiteral("alarm+sound") : QStringLiteral("alarm"));
        });
        QObject::connect(&countdown, &core::Countdown::countingTick, [this](bool soundDue) {
            log << (soundDue ? QStringLiteral("counting+due") : QStringLiteral("counting"));
        });
        QObject::connect(&countdown, &core::Countdown::ticked,
                         [this](std::int32_t remaining) { log << QString::number(remaining); });
    }

    QStringList tickAfter(std::int64_t ms)
    {
        log.clear();
        now += ms;
        countdown.tick();
        return log;
    }

    [[nodiscard]] QTimer *timer() { return countdown.findChild<QTimer *>(QStringLiteral("countdownTimer")); }
};

QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result << QLatin1StringView(item);
    return result;
}

} // namespace

class TestCountdownTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstTickStartsTheCountFromNow();
    void soundStartsOncePerArrivalAtZero();
    void writtenCountShowsAtTheSteadyCadence();
    void hiddenCountTicksAtTheSoundsLead();
    void hiddenCountFollowsTheWallClock_data();
    void hiddenCountFollowsTheWallClock();
    void showingTheCountTicksAtOnce();
};

void TestCountdownTicks::firstTickStartsTheCountFromNow()
{
    Fixture f;
    f.countdown.setRemainingSeconds(10);
    // The minutes before the first tick (start-up) do not count.
    QCOMPARE(f.tickAfter(120'000), list({"first", "counting", "10"}));
    QCOMPARE(f.tickAfter(1000), list({"counting", "9"}));
    QCOMPARE(f.tickAfter(7000), list({"counting+due", "2"}));
}

void TestCountdownTicks::soundStartsOncePerArrivalAtZero()
{
    Fixture f;
    f.countdown.setRemainingSeconds(1);
    f.tickAfter(0);
    QCOMPARE(f.tickAfter(1000), list({"counting+due", "0"}));
    QCOMPARE(f.tickAfter(300), list({"alarm+sound", "0"}));
    QVERIFY(f.countdown.alarmLatch());
    QCOMPARE(f.tickAfter(300), list({"alarm", "0"}));

    // Set again and run down again: a new arrival.
    f.countdown.restart(1);
    QVERIFY(f.tickAfter(1000).startsWith(QStringLiteral("counting+due")));
    QVERIFY(!f.countdown.alarmLatch());
    QCOMPARE(f.tickAfter(300), list({"alarm+sound", "0"}));
}

void TestCountdownTicks::writtenCountShowsAtTheSteadyCadence()
{
    Fixture f;
    f.countdown.setRemainingSeconds(600);
    f.countdown.setEnabled(true);
    f.tickAfter(0);
    f.tickAfter(1000);
    // Counting: the next tick comes when the shown second changes, not sooner.
    QVERIFY(f.timer()->interval() > core::Countdown::tickInterval);

    f.countdown.setRemainingSeconds(900);
    QVERIFY(f.timer()->remainingTime() <= core::Countdown::tickInterval);
    // Enabling a running countdown leaves its due time alone.
    f.timer()->setInterval(5000);
    f.countdown.setEnabled(true);
    QCOMPARE(f.timer()->interval(), 5000);

    // A count written during a tick (a focus move it caused) shows at the next steady tick.
    QObject::connect(&f.countdown, &core::Countdown::countingTick, &f.countdown,
                     [&f] { f.countdown.setRemainingSeconds(300); }, Qt::SingleShotConnection);
    f.tickAfter(1000);
    QCOMPARE(f.timer()->interval(), core::Countdown::tickInterval);
}

void TestCountdownTicks::hiddenCountTicksAtTheSoundsLead()
{
    Fixture f;
    f.countdown.setRemainingSeconds(600);
    f.countdown.setEnabled(true);
    f.tickAfter(0);
    f.countdown.setShown(false);
    // The count reaches 2 once 598 s have passed, which the reading rounds up to from
    // 597.5 s on; 2 ms later, as every counting tick.
    QCOMPARE(f.countdown.wallClockDeadline(), std::optional<std::int64_t>(t0 + 597'502));
    QCOMPARE(f.timer()->interval(), core::Countdown::hiddenRecheckInterval);

    // The coarse re-check changes nothing.
    QCOMPARE(f.tickAfter(30'000), list({"counting", "570"}));
    QCOMPARE(f.countdown.wallClockDeadline(), std::optional<std::int64_t>(t0 + 597'502));

    // At the lead the sound gets ready, and the last seconds tick as if shown.
    QCOMPARE(f.tickAfter(567'502), list({"counting+due", "2"}));
    QVERIFY(!f.countdown.wallClockDeadline());
    QVERIFY(f.timer()->interval() <= 1000);
    f.tickAfter(1000);
    QCOMPARE(f.tickAfter(1000), list({"counting+due", "0"}));
    QCOMPARE(f.tickAfter(300), list({"alarm+sound", "0"}));
    QCOMPARE(f.timer()->interval(), core::Countdown::tickInterval);

    // An odd number of seconds to the lead: half a second before rounds down.
    f.countdown.restart(5);
    f.tickAfter(0);
    QCOMPARE(f.countdown.wallClockDeadline(), std::optional<std::int64_t>(f.now + 2'503));

    // Held (a time field being edited), nothing is due.
    f.countdown.setEnabled(false);
    QVERIFY(!f.countdown.wallClockDeadline());
}

void TestCountdownTicks::hiddenCountFollowsTheWallClock_data()
{
    QTest::addColumn<std::int64_t>("clockMovedMs");
    QTest::addColumn<int>("remaining");
    // Woken by the clock being set (or a resume), at once: the count follows the clock.
    QTest::newRow("set forward") << std::int64_t(300'000) << 300;
    QTest::newRow("set back") << std::int64_t(-60'000) << 660;
    // The machine slept past the lead: the sound gets ready at once.
    QTest::newRow("resumed after the lead") << std::int64_t(599'000) << 1;
}

void TestCountdownTicks::hiddenCountFollowsTheWallClock()
{
    QFETCH(std::int64_t, clockMovedMs);
    QFETCH(int, remaining);
    Fixture f;
    f.countdown.setRemainingSeconds(600);
    f.countdown.setEnabled(true);
    f.tickAfter(0);
    f.countdown.setShown(false);
    const std::optional<std::int64_t> deadline = f.countdown.wallClockDeadline();

    f.now += clockMovedMs;
    f.log.clear();
    f.countdown.wake();
    QCOMPARE(f.log.last(), QString::number(remaining));
    // The instant of the lead stays where the wall clock has it.
    if (remaining > core::Countdown::soundLeadSeconds)
        QCOMPARE(f.countdown.wallClockDeadline(), deadline);
    else
        QVERIFY(!f.countdown.wallClockDeadline());
}

void TestCountdownTicks::showingTheCountTicksAtOnce()
{
    Fixture f;
    f.countdown.setRemainingSeconds(600);
    f.countdown.setEnabled(true);
    f.tickAfter(0);
    f.countdown.setShown(false);
    f.now += 40'000;
    f.log.clear();
    f.countdown.setShown(true);
    QCOMPARE(f.log, list({"counting", "560"}));
    QVERIFY(!f.countdown.wallClockDeadline());
    QVERIFY(f.timer()->interval() <= 1000);

    // A held countdown shows what is being typed: nothing ticks.
    f.countdown.setShown(false);
    f.countdown.setEnabled(false);
    f.log.clear();
    f.countdown.setShown(true);
    f.countdown.wake();
    QVERIFY(f.log.isEmpty());
}

QTEST_GUILESS_MAIN(TestCountdownTicks)
#include "tst_countdownticks.moc"
