// The window's remembered place, without a window: where it goes at start, and what the
// settings file keeps where the desktop does or does not tell the program its place.
#include "placement.h"
#include "settingsfile.h"
#include "windowplace.h"

#include <QTest>

class TestWindowPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesTheWindowWhereTheSettingsSay_data();
    void placesTheWindowWhereTheSettingsSay();
    void keepsThePlaceTheDesktopNeverTold_data();
    void keepsThePlaceTheDesktopNeverTold();
};

namespace {
const QSize screen(1366, 768);
const QSize window(188, 242);

core::SettingsContents placeAt(std::optional<int> left, std::optional<int> top)
{
    core::SettingsContents contents;
    contents.left = left;
    contents.top = top;
    return contents;
}
} // namespace

void TestWindowPlace::placesTheWindowWhereTheSettingsSay_data()
{
    QTest::addColumn<core::SettingsContents>("contents");
    QTest::addColumn<std::optional<QPoint>>("expected");

    const QPoint fallback = core::defaultPlacement(screen, window);
    QTest::newRow("on the screen") << placeAt(300, 200) << std::optional(QPoint(300, 200));
    QTest::newRow("left of the screen") << placeAt(-188, 200) << std::optional(QPoint(fallback.x(), 200));
    QTest::newRow("below the screen") << placeAt(300, 758) << std::optional(QPoint(300, fallback.y()));
    QTest::newRow("no place") << placeAt(std::nullopt, std::nullopt) << std::optional<QPoint>();
    QTest::newRow("half a place") << placeAt(300, std::nullopt) << std::optional<QPoint>();
}

void TestWindowPlace::placesTheWindowWhereTheSettingsSay()
{
    QFETCH(core::SettingsContents, contents);
    QFETCH(std::optional<QPoint>, expected);

    WindowPlace place;
    QCOMPARE(place.fromSettings(contents, screen, window), expected);
}

void TestWindowPlace::keepsThePlaceTheDesktopNeverTold_data()
{
    QTest::addColumn<core::SettingsContents>("contents");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QPoint>("expected");

    const QPoint placedAt(1505, 37);
    // Where the window is now, on a desktop that tells.
    QTest::newRow("told") << placeAt(-188, 200) << true << QPoint(10, 20);
    // The place as the file held it, even one the window was not put at.
    QTest::newRow("never told, stored") << placeAt(-188, 200) << false << QPoint(-188, 200);
    QTest::newRow("never told, nothing stored") << placeAt(std::nullopt, std::nullopt) << false << placedAt;
}

void TestWindowPlace::keepsThePlaceTheDesktopNeverTold()
{
    QFETCH(core::SettingsContents, contents);
    QFETCH(bool, reported);
    QFETCH(QPoint, expected);

    WindowPlace place;
    [[maybe_unused]] const auto at = place.fromSettings(contents, screen, window);
    place.setPlacedAt(QPoint(1505, 37));
    QCOMPARE(place.toSave(QPoint(10, 20), reported), expected);
}

QTEST_GUILESS_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
