// The skin's pictures as the build decodes them: the same pixels as the files they come
// from, read at start without an image plugin, and nothing taken from a damaged one.
#include "preparedpicture.h"
#include "skin.h"
#include "windowfixture.h"

#include <QDirIterator>
#include <QImageReader>
#include <QResource>

namespace {

// A path that names no resource gives an empty array, not an error. uncompressedData() undoes any
// compression applied by the resource compiler, so the result is the bytes of the file that was
// built in.
QByteArray resourceData(const QString &path)
{
    const QResource resource(path);
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

/// Image plugins mapped into this process, by file name.
QStringList loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Without the map nothing can be told, so the result is one odd entry: an empty list would let
    // the checks for no plugin pass.
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/")) {
            const QString file = QString::fromLocal8Bit(line.mid(line.lastIndexOf('/') + 1));
            // A library is mapped in several segments, each on its own line; naming it once lets
            // the result be compared with a one-entry list.
            if (!plugins.contains(file))
                plugins.append(file);
        }
    }
    return plugins;
}

// Colour and alpha vary over the picture, so mixed-up rows, columns or channels show. Pixel (1, 0)
// gets red 40 and alpha 50.
QImage pattern(QImage::Format format, int width, int height)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 40 % 256, y * 60 % 256, 90, (x + y) * 50 % 256));
    }
    return image;
}

// Writes four bytes in the machine's byte order. The array comes by value and data() detaches it,
// so the caller's bytes stay as they were; offset + 4 must not pass the end.
QByteArray withField(QByteArray data, int offset, quint32 value)
{
    std::memcpy(data.data() + offset, &value, sizeof value);
    return data;
}

} // namespace

// Qt Test runs the slots in the order they are declared here, so a new test has to go below the
// first one.
class TestSkinPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs first: every later test has loaded plugins of its own.
    void startLoadsNoImagePlugin();
    void everyPreparedPictureIsItsFileDecoded();
    void roundTrip_data();
    void roundTrip();
    void damagedDataReadsAsNoPicture_data();
    void damagedDataReadsAsNoPicture();
};

void TestSkinPictures::startLoadsNoImagePlugin()
{
    QVERIFY2(loadedImagePlugins().isEmpty(), qPrintable(loadedImagePlugins().join(u", ")));
    WindowFixture f;
    f.writeSettings("\r\n300\r\n200\r\n\r\n\r\n");
    TimerWindow &w = f.create();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(loadedImagePlugins().isEmpty(), qPrintable(loadedImagePlugins().join(u", ")));
    // The check sees a plugin once one is loaded: the info window's pictures are decoded.
    QVERIFY(!skin::picture(QStringLiteral("info/close.gif")).isNull());
    QCOMPARE(loadedImagePlugins(), QStringList{QStringLiteral("libqgif.so")});
}

void TestSkinPictures::everyPreparedPictureIsItsFileDecoded()
{
    // Paths the loop has checked. With an empty resource directory the loop would have nothing to
    // fail on; the look-up of known paths after it catches that.
    QStringList seen;
    QDirIterator it(QStringLiteral(":/skin/prepared"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString resource = it.next();
        const QString path = resource.mid(QStringLiteral(":/skin/prepared/").size());
        seen.append(path);
        const QString source = QStringLiteral(BRISKO_SKIN_DIR "/") + path;
        QImageReader reader(source, QFileInfo(path).suffix().toLatin1());
        const QImage decoded = reader.read();
        QVERIFY2(!decoded.isNull(), qPrintable(source + u": " + reader.errorString()));
        const QImage prepared = skin::readPreparedPicture(resourceData(resource));
        QVERIFY2(!prepared.isNull(), qPrintable(path));
        const QImage::Format expected =
            decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        QCOMPARE(prepared.format(), expected);
        QVERIFY2(prepared == decoded.convertToFormat(expected), qPrintable(path));
    }
    // Both sizes of the window's face, the menu's pictures and the window icon.
    for (const char *path : {"main/form.gif", "main/form@2x.gif", "main/play_normal.gif",
                             "menu/exit.png", "icons/brisko-timer-16.png"})
        QVERIFY2(seen.contains(QLatin1StringView(path)), path);
}

void TestSkinPictures::roundTrip_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("opaque") << pattern(QImage::Format_RGB32, 7, 3);
    QTest::newRow("translucent") << pattern(QImage::Format_ARGB32, 5, 4);
    QTest::newRow("one pixel") << pattern(QImage::Format_ARGB32_Premultiplied, 1, 1);
}

void TestSkinPictures::roundTrip()
{
    QFETCH(QImage, image);
    const QImage read = skin::readPreparedPicture(skin::preparedPicture(image));
    QCOMPARE(read.size(), image.size());
    // The original is converted, not the picture read: premultiplying rounds and cannot be undone
    // exactly. Red 40 at alpha 50 is stored as 8, which would convert back to 41.
    QCOMPARE(read, image.convertToFormat(read.format()));
}

void TestSkinPictures::damagedDataReadsAsNoPicture_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = skin::preparedPicture(pattern(QImage::Format_ARGB32, 3, 2));
    // Every row below is this data with one thing changed. If it did not read as a picture itself,
    // the rows would pass without testing their damage.
    QVERIFY(!skin::readPreparedPicture(good).isNull());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("half a header") << good.left(10);
    QTest::newRow("a GIF") << resourceData(QStringLiteral(":/skin/info/close.gif"));
    QTest::newRow("another mark") << QByteArray(good).replace(0, 4, "BSK2");
    QTest::newRow("no width") << withField(good, 4, 0);
    QTest::newRow("width past the largest") << withField(good, 4, 100000);
    // Sides whose product wraps to nothing in 32 bits.
    QTest::newRow("sides that wrap") << withField(withField(good, 4, 65536), 8, 65536);
    QTest::newRow("indexed pixels") << withField(good, 12, QImage::Format_Indexed8);
    // Pixels take four bytes each, so this row and the next miss the exact length by one pixel
    // either way; surplus bytes are refused just like missing ones.
    QTest::newRow("a pixel short") << good.chopped(4);
    QTest::newRow("a pixel over") << good + QByteArray(4, '\0');
}

void TestSkinPictures::damagedDataReadsAsNoPicture()
{
    QFETCH(QByteArray, data);
    QVERIFY(skin::readPreparedPicture(data).isNull());
}

QTEST_MAIN(TestSkinPictures)
#include "tst_skinpictures.moc"
