// The kernel's timer on the wall clock, with instants close to now. Setting the system
// clock is left to no test: its path is the same read, ending in ECANCELED.
#include "wallclockwatch.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using platform::TimerFdWallClockWatch;
using platform::WallClockWatch;

namespace {
std::int64_t now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

/// Returns once a second watch, due `ms` from now, has woken: an instant that was due
/// before has had its chance.
bool letPass(std::int64_t ms)
{
    TimerFdWallClockWatch witness;
    QSignalSpy woke(&witness, &WallClockWatch::woke);
    if (!witness.wakeAt(now() + ms) || !woke.wait(10'000))
        return false;
    QCoreApplication::processEvents();
    return true;
}
} // namespace

class TestWallClockWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wakesAtTheInstant_data();
    void wakesAtTheInstant();
    void laterRequestOrCancelReplacesTheInstant_data();
    void laterRequestOrCancelReplacesTheInstant();
};

void TestWallClockWatch::wakesAtTheInstant_data()
{
    QTest::addColumn<std::int64_t>("fromNowMs");
    QTest::newRow("just ahead") << std::int64_t(60);
    QTest::newRow("passed: at once") << std::int64_t(-5000);
}

void TestWallClockWatch::wakesAtTheInstant()
{
    QFETCH(std::int64_t, fromNowMs);
    TimerFdWallClockWatch watch;
    QSignalSpy woke(&watch, &WallClockWatch::woke);
    const std::int64_t at = now() + fromNowMs;
    QVERIFY(watch.wakeAt(at));
    QVERIFY(woke.wait(10'000));
    QVERIFY(now() >= at);
    // Once: the timer is disarmed until asked again.
    QVERIFY(letPass(100));
    QCOMPARE(woke.size(), 1);
}

void TestWallClockWatch::laterRequestOrCancelReplacesTheInstant_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("a later instant") << false;
    QTest::newRow("cancelled") << true;
}

void TestWallClockWatch::laterRequestOrCancelReplacesTheInstant()
{
    QFETCH(bool, cancel);
    TimerFdWallClockWatch replaced;
    QSignalSpy replacedWoke(&replaced, &WallClockWatch::woke);
    QVERIFY(replaced.wakeAt(now() + 30));
    if (cancel)
        replaced.cancel();
    else
        QVERIFY(replaced.wakeAt(now() + 3'600'000));

    QVERIFY(letPass(120));
    QCOMPARE(replacedWoke.size(), 0);
}

QTEST_GUILESS_MAIN(TestWallClockWatch)
#include "tst_wallclockwatch.moc"
