// The countdown's ticks on a clock the test sets: what each tick reports, in which
// order, and when the next one is due. Ticks are called by hand; the timer only keeps
// the due time.
#include "countdown.h"

#include <QTest>
#include <QTimer>

#include <cstdint>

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

QTEST_GUILESS_MAIN(TestCountdownTicks)
#include "tst_countdownticks.moc"
