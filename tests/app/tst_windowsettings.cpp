// The settings file as the window uses it: placing the window, reopening the
// remembered sound, and writing both back at close.
#include "windowfixture.h"

#include "skinedit.h"

#include <QAction>
#include <QDir>

#include <cstdio>

namespace {

const QString settingsName = u"Brisko-Timer.ini"_qs;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("RIFF");
    return path;
}

/// Info windows live until the program ends and keep the services they were given:
/// declared after the fixture, this deletes them while those services still exist.
struct InfoWindowsGuard
{
    ~InfoWindowsGuard()
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget *w : all) {
            if (w->inherits("InfoWindow"))
                delete w;
        }
    }
};

bool isRed(const SkinEdit *line)
{
    return line->palette().color(QPalette::Base) == QColor(Qt::red);
}

} // namespace

class TestWindowSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placesWindowFromFile_data();
    void placesWindowFromFile();
    void remembersSound_data();
    void remembersSound();
    void positionAndSoundSurviveARestart();
    void placeIsKeptWhereThePlatformNeverTellsIt_data();
    void placeIsKeptWhereThePlatformNeverTellsIt();
    void soundNameThatIsNotTextSurvivesByteForByte();
    void unwritableProgramFolderUsesUserFolder();
};

void TestWindowSettings::placesWindowFromFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("mediaFileName");

    // Screen 1366 x 768, window 188 x 242: left is taken for -188 < left < 1356, top for
    // -242 < top < 758; otherwise that coordinate gets the default 248 or 263.
    const QPoint created(1505, 37);
    QTest::newRow("both taken") << QByteArray("/s/a.mp3\r\n386\r\n419\r\n\r\n\r\n") << QPoint(386, 419) << u"/s/a.mp3"_qs;
    QTest::newRow("line feeds only") << QByteArray("/s/a.mp3\n386\n419\n\n\n") << QPoint(386, 419) << u"/s/a.mp3"_qs;
    QTest::newRow("lowest and highest taken") << QByteArray("\r\n-187\r\n757\r\n") << QPoint(-187, 757) << QString();
    QTest::newRow("left just off the right") << QByteArray("\r\n1356\r\n419\r\n") << QPoint(248, 419) << QString();
    QTest::newRow("left just off the left") << QByteArray("\r\n-188\r\n419\r\n") << QPoint(248, 419) << QString();
    QTest::newRow("top off the bottom, left kept") << QByteArray("\r\n100\r\n758\r\n") << QPoint(100, 263) << QString();
    QTest::newRow("top off the top, left kept") << QByteArray("\r\n100\r\n-242\r\n") << QPoint(100, 263) << QString();
    // Damaged files leave the window where creation put it.
    QTest::newRow("empty file") << QByteArray() << created << QString();
    QTest::newRow("only the sound path") << QByteArray("/s/a.mp3") << created << u"/s/a.mp3"_qs;
    QTest::newRow("left not a number") << QByteArray("/s/a.mp3\r\nabc\r\n419\r\n") << created << u"/s/a.mp3"_qs;
    QTest::newRow("trailing blank") << QByteArray("\r\n386 \r\n419\r\n") << created << QString();
}

void TestWindowSettings::placesWindowFromFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(QPoint, position);
    QFETCH(QString, mediaFileName);

    WindowFixture f;
    f.writeSettings(contents);
    TimerWindow &w = f.create();
    QCOMPARE(w.pos(), position);
    QCOMPARE(QFile::decodeName(ui::alarmSound(w)->fileName()), mediaFileName);
    QVERIFY(!w.showInfoOnFirstTick()); // a damaged file is still not a first start
}

void TestWindowSettings::remembersSound_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("pathKept");

    QTest::newRow("playable") << u"playable"_qs << u" Alarm Sound.mp3"_qs << true << false << true;
    QTest::newRow("vanished: forgotten at close") << u"vanished"_qs << u"Select MP3"_qs << false << false << false;
    QTest::newRow("unplayable: kept for the next start") << u"unplayable"_qs << u"Select MP3"_qs << false << true << true;
}

void TestWindowSettings::remembersSound()
{
    QFETCH(QString, state);
    QFETCH(QString, line);
    QFETCH(bool, checked);
    QFETCH(bool, red);
    QFETCH(bool, pathKept);

    WindowFixture f;
    const QString sound = state == u"vanished" ? f.appDir.filePath(u"Alarm Sound.mp3"_qs)
                                               : makeFile(f.appDir, u"Alarm Sound.mp3"_qs);
    if (state == u"unplayable")
        f.player.unplayable.insert(sound);
    f.writeSettings(sound.toUtf8() + "\r\n300\r\n200\r\n\r\n\r\n");

    TimerWindow &w = f.start();
    QCOMPARE(ui::soundLine(w)->text(), line);
    QCOMPARE(ui::playSoundAction(w)->isChecked(), checked);
    QCOMPARE(isRed(ui::soundLine(w)), red);
    QCOMPARE(QFile::decodeName(f.player.fileName()), pathKept ? sound : QString());
    QVERIFY(f.dialogs.errors.isEmpty()); // never a box at start
    QCOMPARE(f.player.calls.contains(u"open"_qs), state != u"vanished");

    // The red line lasts until the first tick repaints the display.
    f.tickAfter(0);
    QVERIFY(!isRed(ui::soundLine(w)));

    w.close();
    const QByteArray written = readAll(f.appDir.filePath(settingsName));
    QCOMPARE(written, (pathKept ? sound.toUtf8() : QByteArray()) + "\r\n300\r\n200\r\n\r\n\r\n");
}

void TestWindowSettings::positionAndSoundSurviveARestart()
{
    WindowFixture f;
    InfoWindowsGuard infoWindows;
    const QString sound = makeFile(f.appDir, u"bell.wav"_qs);
    {
        TimerWindow &w = f.start(); // first start
        f.tickAfter(0);
        ui::alarmSound(w)->dropFiles({sound});
        w.move(-20, 500);
        w.close();
    }
    // Replaced in place: only the settings file and the sound are in the folder.
    const QStringList entries = QDir(f.appDir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    QCOMPARE(entries, (QStringList{u"bell.wav"_qs, settingsName}));

    f.player.calls.clear();
    TimerWindow &again = f.create();
    QVERIFY(!again.showInfoOnFirstTick());
    QCOMPARE(again.pos(), QPoint(-20, 500));
    QCOMPARE(ui::soundLine(again)->text(), u" bell.wav"_qs);
    QVERIFY(ui::playSoundAction(again)->isChecked());
    QVERIFY(ui::alarmSound(again)->isLoaded());
}

void TestWindowSettings::placeIsKeptWhereThePlatformNeverTellsIt_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");

    // The window reads its place as 0, 0 on Wayland, wherever the compositor put it.
    QTest::newRow("X11: where it is") << false << QByteArray("\r\n300\r\n200\r\n\r\n\r\n")
                                      << QByteArray("\r\n0\r\n0\r\n\r\n\r\n");
    QTest::newRow("Wayland: the stored place") << true << QByteArray("\r\n300\r\n200\r\n\r\n\r\n")
                                               << QByteArray("\r\n300\r\n200\r\n\r\n\r\n");
    // A place off this screen may fit the next one: it is not for Wayland to judge.
    QTest::newRow("Wayland: a stored place off the screen") << true << QByteArray("\r\n5000\r\n-7\r\n")
                                                            << QByteArray("\r\n5000\r\n-7\r\n\r\n\r\n");
    // Nothing stored: the place the window was given at start (1366 x 768 screen).
    QTest::newRow("Wayland: first start") << true << QByteArray() << QByteArray("\r\n248\r\n263\r\n\r\n\r\n");
    QTest::newRow("Wayland: no place in the file") << true << QByteArray("\r\nabc\r\n200\r\n")
                                                   << QByteArray("\r\n1505\r\n37\r\n\r\n\r\n");
}

void TestWindowSettings::placeIsKeptWhereThePlatformNeverTellsIt()
{
    QFETCH(bool, wayland);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);

    WindowFixture f;
    InfoWindowsGuard infoWindows;
    f.windows.wayland = wayland;
    if (!stored.isNull())
        f.writeSettings(stored);
    TimerWindow &w = f.start();
    f.tickAfter(0);
    w.move(0, 0);
    w.close();
    QCOMPARE(readAll(f.appDir.filePath(settingsName)), written);
}

void TestWindowSettings::soundNameThatIsNotTextSurvivesByteForByte()
{
    WindowFixture f;
    // Latin-1 from an old disk: not UTF-8, and still the name of a file that is there.
    const QByteArray sound = QFile::encodeName(f.appDir.path()) + "/Gl\xfc" "ck \xff.mp3";
    QVERIFY(std::rename(QFile::encodeName(makeFile(f.appDir, u"bell.mp3"_qs)).constData(), sound.constData()) == 0);
    const QByteArray settings = sound + "\r\n300\r\n200\r\n\r\n\r\n";
    f.writeSettings(settings);

    TimerWindow &w = f.start();
    QCOMPARE(ui::alarmSound(w)->fileName(), sound);
    QCOMPARE(f.player.fileName(), sound);
    QVERIFY(ui::playSoundAction(w)->isChecked());
    QVERIFY(ui::soundLine(w)->text().startsWith(u" Gl"));
    QVERIFY(ui::soundLine(w)->text().endsWith(u".mp3"));

    w.close();
    QCOMPARE(readAll(f.appDir.filePath(settingsName)), settings);
    std::remove(sound.constData()); // QTemporaryDir cannot name it
}

void TestWindowSettings::unwritableProgramFolderUsesUserFolder()
{
    // A folder that does not exist cannot be written to, even by root.
    WindowFixture f;
    const QString programDir = f.appDir.filePath(u"installed/bin"_qs);
    const QString userDir = f.userDir.filePath(u"brisko-timer"_qs); // not made yet
    const auto make = [&] {
        f.window = std::make_unique<TimerWindow>(f.services(), QStringList{}, programDir, userDir);
        return f.window.get();
    };

    TimerWindow *w = make();
    QVERIFY(w->showInfoOnFirstTick());
    w->move(386, 419);
    w->close();
    QCOMPARE(readAll(QDir(userDir).filePath(settingsName)), QByteArray("\r\n386\r\n419\r\n\r\n\r\n"));

    w = make();
    QVERIFY(!w->showInfoOnFirstTick());
    QCOMPARE(w->pos(), QPoint(386, 419));
}

QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
