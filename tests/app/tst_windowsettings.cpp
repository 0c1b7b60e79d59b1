// The settings file as the window uses it: placing the window, reopening the
// remembered sound, writing both back at close, and writing what changes while the
// timer runs.
#include "windowinput.h"

#include "skinedit.h"

#include <QAction>
#include <QDir>

#include <cstdio>

#include <sys/stat.h>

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

/// Tells a file replaced (or touched) from one left alone.
struct FileState
{
    QByteArray contents;
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    friend bool operator==(const FileState &, const FileState &) = default;
};

FileState fileState(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {"<missing>", 0, 0};
    return {readAll(path), st.st_ino, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

/// The saver's wait ends, as the event loop would end it a moment after the last change.
void endSaveWait(TimerWindow &w)
{
    QTimer *timer = ui::settingsSaveTimer(w);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QVERIFY(timer->interval() > 0 && timer->interval() <= 500);
    QMetaObject::invokeMethod(timer, "timeout");
}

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
    void writesWhatChangedOnceItRests_data();
    void writesWhatChangedOnceItRests();
    void nothingChangedWritesNothing_data();
    void nothingChangedWritesNothing();
    void sessionSaveWritesAndRunsOn();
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

enum class Change { Drag, DragByWindowManager, Chosen, Dropped, FailedToOpen, Several };
Q_DECLARE_METATYPE(Change)

void TestWindowSettings::writesWhatChangedOnceItRests_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QPoint>("position");

    // The window starts at 300, 200 without a sound.
    QTest::newRow("drag by hand") << Change::Drag << QString() << QPoint(320, 230);
    QTest::newRow("drag by the window manager") << Change::DragByWindowManager << QString() << QPoint(340, 150);
    QTest::newRow("sound chosen") << Change::Chosen << u"chosen.mp3"_qs << QPoint(300, 200);
    QTest::newRow("sound dropped") << Change::Dropped << u"dropped.wav"_qs << QPoint(300, 200);
    // The player keeps a name that failed to open; the close stores it too.
    QTest::newRow("sound that fails to open") << Change::FailedToOpen << u"broken.mp3"_qs << QPoint(300, 200);
    QTest::newRow("drop and moves together") << Change::Several << u"dropped.wav"_qs << QPoint(20, 40);
}

void TestWindowSettings::writesWhatChangedOnceItRests()
{
    QFETCH(Change, change);
    QFETCH(QString, sound);
    QFETCH(QPoint, position);

    WindowFixture f;
    f.windows.systemMoveWorks = change == Change::DragByWindowManager;
    TimerWindow &w = input::startReturning(f);
    const QString settings = f.appDir.filePath(settingsName);
    const FileState before = fileState(settings);
    const QString soundPath = sound.isEmpty() ? QString() : f.appDir.filePath(sound);

    switch (change) {
    case Change::Drag:
        input::press(w, input::background);
        input::moveTo(w, input::background + QPoint(20, 30));
        input::release(w, input::background);
        break;
    case Change::DragByWindowManager:
        input::press(w, input::background);
        input::moveTo(w, input::background + QPoint(20, 30));
        w.move(340, 150); // where the window manager put it
        input::release(w, input::background);
        break;
    case Change::Chosen:
        f.dialogs.answers.append(soundPath);
        input::clickButton(w, TimerWindow::Button::OpenMP3);
        break;
    case Change::Dropped:
        ui::alarmSound(w)->dropFiles({soundPath});
        break;
    case Change::FailedToOpen:
        f.player.unplayable.insert(soundPath);
        ui::alarmSound(w)->dropFiles({soundPath});
        QCOMPARE(f.dialogs.errors.size(), 1);
        break;
    case Change::Several:
        w.move(10, 10);
        ui::alarmSound(w)->dropFiles({soundPath});
        w.move(20, 40);
        break;
    }
    QCOMPARE(w.pos(), position);

    // Nothing is written while changes may still come.
    QCOMPARE(fileState(settings), before);
    endSaveWait(w);
    const QByteArray expected = QFile::encodeName(soundPath) + "\r\n" + QByteArray::number(position.x()) + "\r\n"
                                + QByteArray::number(position.y()) + "\r\n\r\n\r\n";
    QCOMPARE(readAll(settings), expected);
    // Replaced whole: no other file is left beside it.
    const QStringList entries = QDir(f.appDir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(entries.filter(u"Brisko-Timer"_qs), QStringList{settingsName});

    // Written once: with nothing new, a later wait writes nothing.
    QVERIFY(QFile::remove(settings));
    w.move(position + QPoint(1, 0));
    w.move(position);
    endSaveWait(w);
    QVERIFY(!QFile::exists(settings));
}

void TestWindowSettings::nothingChangedWritesNothing_data()
{
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("placed as stored") << QByteArray("\r\n300\r\n200\r\n\r\n\r\n");
    QTest::newRow("written with line feeds") << QByteArray("\n300\n200\n");
    // The close would write the default place or forget the sound; only the close does.
    QTest::newRow("place off the screen") << QByteArray("\r\n5000\r\n200\r\n\r\n\r\n");
    QTest::newRow("sound that is gone") << QByteArray("/gone/bell.mp3\r\n300\r\n200\r\n\r\n\r\n");
    QTest::newRow("first start") << QByteArray();
}

void TestWindowSettings::nothingChangedWritesNothing()
{
    QFETCH(QByteArray, contents);

    WindowFixture f;
    const QString settings = f.appDir.filePath(settingsName);
    const bool firstStart = contents.isEmpty();
    if (!firstStart) {
        f.writeSettings(contents);
        // Marked read-only: the file must not even be replaced.
        QVERIFY(QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup));
    }
    const FileState before = fileState(settings);

    TimerWindow &w = f.start();
    f.tickAfter(1000);
    // Moved away and back before the wait ends.
    w.move(w.pos() + QPoint(5, 5));
    w.move(w.pos() - QPoint(5, 5));
    endSaveWait(w);

    QCOMPARE(fileState(settings), before);
    QCOMPARE(QFile::permissions(settings) & QFile::WriteOwner, QFileDevice::Permissions());
}

void TestWindowSettings::sessionSaveWritesAndRunsOn()
{
    WindowFixture f;
    // Stored off the screen: the window starts at the default left, which only a full
    // write stores.
    f.writeSettings("\r\n5000\r\n419\r\n\r\n\r\n");
    TimerWindow &w = f.start();
    f.tickAfter(0);
    QCOMPARE(w.pos(), QPoint(248, 419));
    const QString settings = f.appDir.filePath(settingsName);
    w.saveSettings();
    QCOMPARE(readAll(settings), QByteArray("\r\n248\r\n419\r\n\r\n\r\n"));

    // A change still waiting is written at once.
    const QString sound = f.appDir.filePath(u"bell.wav"_qs);
    ui::alarmSound(w)->dropFiles({sound});
    QVERIFY(ui::settingsSaveTimer(w)->isActive());
    w.saveSettings();
    QCOMPARE(readAll(settings), sound.toUtf8() + "\r\n248\r\n419\r\n\r\n\r\n");
    QVERIFY(!ui::settingsSaveTimer(w)->isActive());
    // The logout may still be cancelled: the timer runs on, and a later close writes again.
    QVERIFY(w.isVisible());
    QVERIFY(f.tray.shown);
    QVERIFY(ui::countdown(w)->isEnabled());
    QVERIFY(f.player.calls.constLast() != u"close"_qs);
    w.move(100, 120);
    w.close();
    QCOMPARE(readAll(settings), sound.toUtf8() + "\r\n100\r\n120\r\n\r\n\r\n");
}

QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
