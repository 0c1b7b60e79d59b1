// The settings file when the file system misbehaves: a read-only program folder, a full
// disk in the middle of a save, and a writer killed at random points of its saves.
#include "faultwindow.h"
#include "fakemediaplayer.h"
#include "settingsfile.h"
#include "tmpfsmount.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString settingsName = QLatin1StringView(core::SettingsLocation::fileName);

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

/// Writes to `path` until the file system refuses another byte; returns the bytes taken.
qint64 fillUp(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 0;
    const QByteArray block(512, 'x');
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.write(block);
        if (n <= 0)
            break;
        total += n;
    }
    return total;
}

/// Every name in `dir` but the settings file: what a save may have left behind.
QStringList leftovers(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(settingsName);
    return names;
}

/// Closes the window and reports how long the close took; the bound is there to catch a
/// hang, not to measure speed.
qint64 closeTimed(TimerWindow &window)
{
    QElapsedTimer timer;
    timer.start();
    window.close();
    return timer.elapsed();
}

} // namespace

class TestSettingsFaults : public QObject
{
    Q_OBJECT

private slots:
    void shouldSaveToTheUserFolderWhenTheProgramFolderIsReadOnly_data();
    void shouldSaveToTheUserFolderWhenTheProgramFolderIsReadOnly();
    void shouldKeepTheOldFileWhenTheDiskIsFull_data();
    void shouldKeepTheOldFileWhenTheDiskIsFull();
    void shouldLeaveAWholeFileWhenTheWriterIsKilled();
};

void TestSettingsFaults::shouldSaveToTheUserFolderWhenTheProgramFolderIsReadOnly_data()
{
    QTest::addColumn<QByteArray>("earlierSettings");
    QTest::newRow("first start") << QByteArray();
    QTest::newRow("settings of an earlier run beside the program")
        << QByteArrayLiteral("/sounds/old.mp3\r\n300\r\n200\r\n\r\n\r\n");
}

void TestSettingsFaults::shouldSaveToTheUserFolderWhenTheProgramFolderIsReadOnly()
{
    QFETCH(QByteArray, earlierSettings);
    QTemporaryDir dir;
    const QString appDir = dir.filePath(QStringLiteral("program"));
    const QString userDir = dir.filePath(QStringLiteral("config/brisko"));
    TmpfsMount mount;
    if (const QString why = mount.mount(appDir); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString appFile = QDir(appDir).filePath(settingsName);
    if (!earlierSettings.isEmpty())
        QVERIFY(writeAll(appFile, earlierSettings));
    if (const QString why = mount.remountReadOnly(); !why.isEmpty())
        QSKIP(qPrintable(why));

    platform::FakeMediaPlayer player;
    FaultWindow f;
    TimerWindow &w = f.start(&player, appDir, userDir);
    if (!earlierSettings.isEmpty())
        QCOMPARE(w.pos(), QPoint(300, 200)); // still read from beside the program
    w.move(123, 45);
    player.setFileName(QStringLiteral("/sounds/new.mp3"));

    QVERIFY(closeTimed(w) < 5000);

    QVERIFY(!w.isVisible());
    QCOMPARE(f.tray.removes, 1);
    QCOMPARE(readAll(appFile), earlierSettings); // untouched, or still missing
    const QString userFile = QDir(userDir).filePath(settingsName);
    QCOMPARE(readAll(userFile), core::serializeSettings(QStringLiteral("/sounds/new.mp3"), 123, 45));
    QCOMPARE(w.settingsFilePath(), userFile);
}

void TestSettingsFaults::shouldKeepTheOldFileWhenTheDiskIsFull_data()
{
    // tmpfs hands out whole 4 KiB pages: the old file takes one.
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<bool>("fillUp");
    QTest::addColumn<int>("newPathLength");
    QTest::newRow("no room for a single byte") << QByteArrayLiteral("size=8k") << true << 40;
    // The first page of the new file fits, the rest does not: a careless save would
    // leave the first part of the file in place of the old one.
    QTest::newRow("room for part of the new file") << QByteArrayLiteral("size=8k") << false << 6000;
}

void TestSettingsFaults::shouldKeepTheOldFileWhenTheDiskIsFull()
{
    QFETCH(QByteArray, options);
    QFETCH(bool, fillUp);
    QFETCH(int, newPathLength);
    QTemporaryDir dir;
    const QString appDir = dir.filePath(QStringLiteral("program"));
    TmpfsMount mount;
    if (const QString why = mount.mount(appDir, options); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString appFile = QDir(appDir).filePath(settingsName);
    const QByteArray old = QByteArrayLiteral("/sounds/old.mp3\r\n300\r\n200\r\n\r\n\r\n");
    QVERIFY(writeAll(appFile, old));
    if (fillUp)
        QVERIFY(::fillUp(QDir(appDir).filePath(QStringLiteral("filler"))) > 0);

    platform::FakeMediaPlayer player;
    FaultWindow f;
    TimerWindow &w = f.start(&player, appDir, dir.filePath(QStringLiteral("config")));
    QCOMPARE(w.settingsFilePath(), appFile);
    const QString newPath = u'/' + QString(newPathLength - 1, u'n');
    player.setFileName(newPath);
    w.move(10, 20);

    QVERIFY(closeTimed(w) < 5000);

    QVERIFY(!w.isVisible());
    QCOMPARE(f.tray.removes, 1);
    QCOMPARE(player.calls.constLast(), QStringLiteral("close"));
    const QByteArray now = readAll(appFile);
    QVERIFY2(now == old || now == core::serializeSettings(newPath, 10, 20),
             qPrintable(QStringLiteral("%1 bytes: %2").arg(now.size()).arg(QString::fromLatin1(now.left(60)))));
    QCOMPARE(now, old); // the disk really was full: nothing new fitted
    QStringList left = leftovers(appDir);
    left.removeAll(QStringLiteral("filler"));
    QCOMPARE(left, QStringList());
}

void TestSettingsFaults::shouldLeaveAWholeFileWhenTheWriterIsKilled()
{
    // The writer alternates these two; they differ in length and in every line.
    const QByteArray first = core::serializeSettings(QStringLiteral("/a.mp3"), 1, 2);
    const QByteArray second = core::serializeSettings(
        QStringLiteral("/sounds/a much longer name for the second sound file.wav"), -1500, 99999);
    QTemporaryDir dir;
    const QString path = dir.filePath(settingsName);

    const quint32 seed = 20240611;
    QRandomGenerator random(seed);
    int seenFirst = 0;
    int seenSecond = 0;
    QStringList lastLeftovers;
    QElapsedTimer whole;
    whole.start();
    for (int round = 0; round < 100; ++round) {
        QProcess writer;
        writer.setProgram(QStringLiteral(BRISKO_SETTINGS_WRITER));
        writer.setArguments({path});
        writer.start();
        QVERIFY2(writer.waitForStarted(5000), qPrintable(writer.errorString()));
        // It says "ready" once its first save is in place; from then on it saves in a loop.
        QVERIFY(writer.waitForReadyRead(5000));
        // The kill point: some random milliseconds into the loop of saves.
        QTest::qWait(int(random.bounded(8u)));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(5000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const auto bytes = core::readSettingsFile(path);
        QVERIFY2(bytes, qPrintable(QStringLiteral("round %1: the file cannot be read").arg(round)));
        if (*bytes == first)
            ++seenFirst;
        else if (*bytes == second)
            ++seenSecond;
        else
            QFAIL(qPrintable(QStringLiteral("round %1 (seed %2): %3 bytes of neither content")
                                 .arg(round).arg(seed).arg(bytes->size())));
        // A kill between writing and renaming may leave QSaveFile's temporary file; it
        // must not be mistaken for the settings file nor stop the next save.
        lastLeftovers = leftovers(dir.path());
        for (const QString &name : std::as_const(lastLeftovers))
            QVERIFY2(name.startsWith(settingsName + u'.'), qPrintable(name));
    }
    qInfo("%d kills in %lld ms: %d left the first content, %d the second; %lld temporary files left",
          seenFirst + seenSecond, static_cast<long long>(whole.elapsed()), seenFirst, seenSecond,
          static_cast<long long>(lastLeftovers.size()));
    // One more save over whatever the kills left behind works and reads back.
    QVERIFY(core::writeSettingsFile(path, first));
    QCOMPARE(core::readSettingsFile(path), std::optional<QByteArray>(first));
}

QTEST_MAIN(TestSettingsFaults)
#include "tst_settingsfaults.moc"
