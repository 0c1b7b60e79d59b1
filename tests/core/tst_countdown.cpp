// The countdown arithmetic: wall-clock seconds measured against a reference instant,
// the rounding of those seconds, the count that never goes negative nor wraps, the
// rendering into the two time fields and the alarm blink. Time is passed in as
// milliseconds, so nothing here waits for a real clock.
#include "countdown.h"

#include <QTest>

#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr qint64 hourMs = 3'600'000;
// Some UTC instant in milliseconds; nothing depends on its value.
constexpr qint64 t0 = 1'700'000'000'000;
} // namespace

class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void shouldRoundMillisecondsHalfToEven_data();
    void shouldRoundMillisecondsHalfToEven();
    void shouldCountThreeSecondsDownOnRoundedSeconds();
    void shouldFollowTheWallClock_data();
    void shouldFollowTheWallClock();
    void shouldStartAfreshAfterAReset();
    void shouldSaturateHugeSpans();
    void shouldTellWhenTheNextSecondBegins();
    void shouldSubtractWithoutGoingNegativeOrWrapping_data();
    void shouldSubtractWithoutGoingNegativeOrWrapping();
    void shouldAddWithoutWrapping();
    void shouldRenderMinutesAndSeconds_data();
    void shouldRenderMinutesAndSeconds();
    void shouldCarryTheBlinkPhaseIntoTheNextAlarm();
};

void TestCountdown::shouldRoundMillisecondsHalfToEven_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<int>("seconds");
    QTest::newRow("0") << qint64(0) << 0;
    QTest::newRow("499") << qint64(499) << 0;
    QTest::newRow("500 to even 0") << qint64(500) << 0;
    QTest::newRow("501") << qint64(501) << 1;
    QTest::newRow("1499") << qint64(1499) << 1;
    QTest::newRow("1500 to even 2") << qint64(1500) << 2;
    QTest::newRow("2500 to even 2") << qint64(2500) << 2;
    QTest::newRow("2501") << qint64(2501) << 3;
    QTest::newRow("-500 to even 0") << qint64(-500) << 0;
    QTest::newRow("-501") << qint64(-501) << -1;
    QTest::newRow("-1500 to even -2") << qint64(-1500) << -2;
    QTest::newRow("-2500 to even -2") << qint64(-2500) << -2;
    QTest::newRow("one hour back") << -hourMs << -3600;
    QTest::newRow("largest that fits") << qint64(int32Max) * 1000 << int32Max;
    QTest::newRow("beyond the maximum") << qint64(int32Max) * 1000 + 501 << int32Max;
    QTest::newRow("beyond the minimum") << qint64(int32Min) * 1000 - 501 << int32Min;
    QTest::newRow("int64 maximum") << std::numeric_limits<qint64>::max() << int32Max;
    QTest::newRow("int64 minimum") << std::numeric_limits<qint64>::min() << int32Min;
}

void TestCountdown::shouldRoundMillisecondsHalfToEven()
{
    QFETCH(qint64, milliseconds);
    QFETCH(int, seconds);
    QCOMPARE(core::roundedSeconds(milliseconds), seconds);
}

void TestCountdown::shouldCountThreeSecondsDownOnRoundedSeconds()
{
    // A count of 3 set together with a reset: 02 from just past 0.5 s, 01 from 1.5 s
    // (which rounds to 2), 00 just past 2.5 s (2.5 still rounds to 2).
    struct Tick
    {
        std::int64_t atMs;
        const char16_t *seconds;
    };
    const Tick ticks[] = {{300, u"03"},  {499, u"03"},  {500, u"03"},  {501, u"02"},
                          {1499, u"02"}, {1500, u"01"}, {1501, u"01"}, {2499, u"01"},
                          {2500, u"01"}, {2501, u"00"}, {2800, u"00"}, {9000, u"00"}};
    core::ElapsedClock clock;
    clock.reset(t0);
    std::int32_t remaining = 3;
    for (const Tick &tick : ticks) {
        remaining = core::subtractElapsed(remaining, clock.measure(t0 + tick.atMs));
        const core::RenderedTime shown = core::renderTime(remaining);
        QCOMPARE(shown.minutes, u"00"_s);
        QVERIFY2(shown.seconds == QStringView(tick.seconds),
                 qPrintable(u"at %1 ms: %2"_s.arg(tick.atMs).arg(shown.seconds)));
    }
    QCOMPARE(remaining, 0);
}

void TestCountdown::shouldFollowTheWallClock_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<qint64>("nextReadingMs"); // relative to the reset; the last tick was at 10 s
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");

    QTest::newRow("regular tick") << 100 << qint64(10'300) << 0 << 100;
    QTest::newRow("late tick") << 100 << qint64(12'000) << 2 << 98;
    QTest::newRow("stall of 5 s with 2 left") << 2 << qint64(15'000) << 5 << 0;
    QTest::newRow("clock set back one hour") << 100 << 10'000 - hourMs << -3600 << 3700;
    QTest::newRow("clock set forward one hour") << 1000 << 10'000 + hourMs << 3600 << 0;
    QTest::newRow("set back near the maximum") << int32Max - 10 << 10'000 - hourMs << -3600 << int32Max;
}

void TestCountdown::shouldFollowTheWallClock()
{
    QFETCH(int, remaining);
    QFETCH(qint64, nextReadingMs);
    QFETCH(int, delta);
    QFETCH(int, expected);

    core::ElapsedClock clock;
    clock.reset(t0);
    QCOMPARE(clock.measure(t0 + 10'000), 10);

    QCOMPARE(clock.measure(t0 + nextReadingMs), delta);
    QCOMPARE(clock.deltaSeconds(), delta);
    QCOMPARE(clock.previousElapsedSeconds(), 10);
    const std::int32_t afterJump = core::subtractElapsed(remaining, delta);
    QCOMPARE(afterJump, expected);

    // From the new reading on, the count goes on a second per second.
    QCOMPARE(clock.measure(t0 + nextReadingMs + 1000), 1);
    QCOMPARE(core::subtractElapsed(afterJump, 1), std::max(expected - 1, 0));
}

void TestCountdown::shouldStartAfreshAfterAReset()
{
    core::ElapsedClock clock;
    clock.reset(t0);
    QCOMPARE(clock.measure(t0 + 50'000), 50);

    // A typed or chosen time resets the clock: the time before it is not subtracted.
    const std::int64_t t1 = t0 + 50'200;
    clock.reset(t1);
    QCOMPARE(clock.countStartMs(), t1);
    QCOMPARE(clock.elapsedSeconds(), 0);
    QCOMPARE(clock.previousElapsedSeconds(), 0);
    QCOMPARE(clock.deltaSeconds(), 0);
    QCOMPARE(clock.measure(t1 + 300), 0);
    QCOMPARE(clock.measure(t1 + 600), 1);
    QCOMPARE(clock.elapsedSeconds(), 1);
}

void TestCountdown::shouldSaturateHugeSpans()
{
    core::ElapsedClock clock;
    clock.reset(t0);
    // Centuries ahead and behind: the readings stop at the 32-bit bounds instead of wrapping.
    QCOMPARE(clock.measure(t0 + 10'000'000'000'000), int32Max);
    QCOMPARE(clock.elapsedSeconds(), int32Max);
    QCOMPARE(clock.measure(t0 - 10'000'000'000'000), int32Min);
    QCOMPARE(clock.elapsedSeconds(), int32Min);
    QCOMPARE(core::subtractElapsed(5, clock.deltaSeconds()), int32Max);
}

void TestCountdown::shouldTellWhenTheNextSecondBegins()
{
    core::ElapsedClock clock;
    clock.reset(t0);
    // Every millisecond of a few seconds either side of the reference: the wait ends at the
    // first instant whose reading differs, never before it and never after it.
    for (qint64 span = -3000; span <= 3000; ++span) {
        const qint64 wait = clock.msUntilNextSecond(t0 + span);
        QVERIFY2(wait >= 1 && wait <= 1001, qPrintable(QString::number(span)));
        const std::int32_t now = core::roundedSeconds(span);
        QVERIFY2(core::roundedSeconds(span + wait - 1) == now, qPrintable(QString::number(span)));
        QVERIFY2(core::roundedSeconds(span + wait) != now, qPrintable(QString::number(span)));
    }
    QCOMPARE(clock.msUntilNextSecond(t0), 501);
    QCOMPARE(clock.msUntilNextSecond(t0 + 501), 999);
    QCOMPARE(clock.msUntilNextSecond(t0 + 1500), 1001);

    // Readings stuck at the 32-bit bounds never step: a second's wait, not a busy loop.
    QCOMPARE(clock.msUntilNextSecond(t0 + 10'000'000'000'000), 1000);
    QCOMPARE(clock.msUntilNextSecond(t0 - 10'000'000'000'000), 1000);
}

void TestCountdown::shouldSubtractWithoutGoingNegativeOrWrapping_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::newRow("one second") << 100 << 1 << 99;
    QTest::newRow("nothing new") << 100 << 0 << 100;
    QTest::newRow("exactly the rest") << 2 << 2 << 0;
    QTest::newRow("more than the rest") << 2 << 5 << 0;
    QTest::newRow("maximum delta") << 1 << int32Max << 0;
    QTest::newRow("negative adds") << 100 << -3600 << 3700;
    QTest::newRow("negative at the maximum") << int32Max - 1 << -5 << int32Max;
    QTest::newRow("minimum delta") << 5 << int32Min << int32Max;
}

void TestCountdown::shouldSubtractWithoutGoingNegativeOrWrapping()
{
    QFETCH(int, remaining);
    QFETCH(int, delta);
    QFETCH(int, expected);
    QCOMPARE(core::subtractElapsed(remaining, delta), expected);
}

void TestCountdown::shouldAddWithoutWrapping()
{
    QCOMPARE(core::addSeconds(720, 300), 1020);
    QCOMPARE(core::addSeconds(int32Max - 100, 300), int32Max);
}

void TestCountdown::shouldRenderMinutesAndSeconds_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("0") << 0 << u"00"_s << u"00"_s;
    QTest::newRow("9") << 9 << u"00"_s << u"09"_s;
    QTest::newRow("10") << 10 << u"00"_s << u"10"_s;
    QTest::newRow("599") << 599 << u"09"_s << u"59"_s;
    QTest::newRow("600") << 600 << u"10"_s << u"00"_s;
    QTest::newRow("720") << 720 << u"12"_s << u"00"_s;
    QTest::newRow("59999") << 59999 << u"999"_s << u"59"_s;
    QTest::newRow("60060") << 60060 << u"1001"_s << u"00"_s;
    QTest::newRow("maximum") << int32Max << u"35791394"_s << u"07"_s;
}

void TestCountdown::shouldRenderMinutesAndSeconds()
{
    QFETCH(int, remaining);
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    const core::RenderedTime shown = core::renderTime(remaining);
    QCOMPARE(shown.minutes, minutes);
    QCOMPARE(shown.seconds, seconds);
}

void TestCountdown::shouldCarryTheBlinkPhaseIntoTheNextAlarm()
{
    core::BlinkCycle blink;
    QCOMPARE(blink.phase(), 1);

    // First alarm, six ticks: normal, normal, alarm, alarm, normal, normal. It stops
    // with phase 3 next.
    const bool firstAlarm[] = {false, false, true, true, false, false};
    for (bool alarmLook : firstAlarm) {
        const core::BlinkCycle::Step step = blink.advance();
        QCOMPARE(step.alarmLook, alarmLook);
        QCOMPARE(step.flash, alarmLook); // a flash with every tick in the alarm look
    }
    QCOMPARE(blink.phase(), 3);

    // Counting in between leaves the cycle alone: the next alarm resumes in phase 3.
    const bool secondAlarm[] = {true, true, false, false, true};
    for (bool alarmLook : secondAlarm)
        QCOMPARE(blink.advance().alarmLook, alarmLook);
    QCOMPARE(blink.phase(), 4);
}

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
