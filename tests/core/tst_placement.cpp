// Where the windows go: the first-start placement, the centred info window, and which
// stored coordinates are still good enough to use.
#include "placement.h"

#include <QTest>

#include <limits>
#include <optional>

// Each test slot is driven by the slot of the same name ending in _data: that one fills a table of
// inputs and expected results, and Qt Test runs the test once per row, fetching the columns by
// name. The rows pin down three pure calculations in core: rounding, window placement and the
// check of a stored coordinate. No state is shared between rows, so a row can be added or removed
// on its own.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void shouldRoundHalvesToEven_data();
    void shouldRoundHalvesToEven();
    void shouldPlaceWindows_data();
    void shouldPlaceWindows();
    void shouldAcceptOnlyCoordinatesThatKeepTheWindowOnScreen_data();
    void shouldAcceptOnlyCoordinatesThatKeepTheWindowOnScreen();
};

void TestPlacement::shouldRoundHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Halves go to the even neighbour in both directions: 247.5 becomes 248, while 246.5 becomes
    // 246. Rounding halves away from zero would pass the first row and fail the second.
    QTest::newRow("247.5") << 247.5 << 248;
    QTest::newRow("246.5") << 246.5 << 246;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("below half") << 2.4999 << 2;
    QTest::newRow("above half") << 2.5001 << 3;
    // 1e12 does not fit a 32-bit int, and converting an out-of-range double to int is undefined in
    // C++, so the result must be clamped to the nearest bound.
    QTest::newRow("too large saturates") << 1e12 << std::numeric_limits<int>::max();
    QTest::newRow("too small saturates") << -1e12 << std::numeric_limits<int>::min();
}

void TestPlacement::shouldRoundHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(core::roundHalfEven(value), expected);
}

void TestPlacement::shouldPlaceWindows_data()
{
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");

    const QSize mainWindow(188, 242);
    // round(341.5 - 94) = round(247.5): the half goes to the even 248.
    QTest::newRow("default 1366x768") << false << QSize(1366, 768) << mainWindow << QPoint(248, 263);
    // The default position centres the window on a quarter of the screen width and half of its
    // height: 1920 / 4 - 188 / 2 = 386 and 1080 / 2 - 242 / 2 = 419.
    QTest::newRow("default 1920x1080") << false << QSize(1920, 1080) << mainWindow << QPoint(386, 419);
    // Rounding comes after the subtraction: 767 / 2 - 121 = 262.5 gives 262, whereas rounding
    // 383.5 to 384 first would give 263.
    QTest::newRow("default half down") << false << QSize(1362, 767) << mainWindow << QPoint(246, 262);
    QTest::newRow("default quarter") << false << QSize(1365, 769) << mainWindow << QPoint(247, 264);
    QTest::newRow("centred info window") << true << QSize(1024, 768) << QSize(454, 446)
                                         << QPoint(285, 161);
    QTest::newRow("centred half up") << true << QSize(1025, 767) << QSize(454, 446) << QPoint(286, 160);
    QTest::newRow("centred half down") << true << QSize(1023, 769) << QSize(454, 446) << QPoint(284, 162);
    // A window that does not fit stays centred and is not clamped to zero: 400 / 2 - 454 / 2 = -27
    // and 300 / 2 - 446 / 2 = -73.
    QTest::newRow("window larger than screen") << true << QSize(400, 300) << QSize(454, 446)
                                               << QPoint(-27, -73);
}

void TestPlacement::shouldPlaceWindows()
{
    QFETCH(bool, centred);
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(centred ? core::centredPlacement(screen, window) : core::defaultPlacement(screen, window),
             expected);
}

void TestPlacement::shouldAcceptOnlyCoordinatesThatKeepTheWindowOnScreen_data()
{
    QTest::addColumn<std::optional<int>>("stored");
    QTest::addColumn<int>("windowExtent");
    QTest::addColumn<int>("screenExtent");
    QTest::addColumn<bool>("accepted");

    // A 1920-wide screen and the 188-wide window.
    QTest::newRow("left 1909") << std::optional(1909) << 188 << 1920 << true;
    // The upper limit is the screen extent less 10, exclusive: 1920 - 10 = 1910 is refused, and
    // 1909 is the last value accepted.
    QTest::newRow("left 1910") << std::optional(1910) << 188 << 1920 << false;
    QTest::newRow("left -187") << std::optional(-187) << 188 << 1920 << true;
    // At -188 the right edge of the 188-wide window lies at 0, so nothing of it shows. At -187 one
    // pixel column remains, which is enough.
    QTest::newRow("left -188") << std::optional(-188) << 188 << 1920 << false;
    QTest::newRow("left 0") << std::optional(0) << 188 << 1920 << true;
    QTest::newRow("nothing stored") << std::optional<int>() << 188 << 1920 << false;
    // A 1080-high screen and the 242-high window.
    QTest::newRow("top 1069") << std::optional(1069) << 242 << 1080 << true;
    QTest::newRow("top 1070") << std::optional(1070) << 242 << 1080 << false;
    QTest::newRow("top -241") << std::optional(-241) << 242 << 1080 << true;
    QTest::newRow("top -242") << std::optional(-242) << 242 << 1080 << false;
    // The smallest int guards the arithmetic: subtracting an extent from it would overflow.
    QTest::newRow("far off") << std::optional(std::numeric_limits<int>::min()) << 242 << 1080 << false;
}

void TestPlacement::shouldAcceptOnlyCoordinatesThatKeepTheWindowOnScreen()
{
    QFETCH(std::optional<int>, stored);
    QFETCH(int, windowExtent);
    QFETCH(int, screenExtent);
    QFETCH(bool, accepted);
    // None of the stored values in the table equals 386, so the result shows whether the
    // coordinate was taken or replaced. The stored value is dereferenced only in accepted rows,
    // which all hold one.
    constexpr int fallback = 386;
    QCOMPARE(core::acceptCoordinate(stored, windowExtent, screenExtent, fallback),
             accepted ? *stored : fallback);
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
