// The built program stopped with SIGSTOP while its wall clock moves on 40 seconds, then
// continued: it goes on working, and a SIGTERM afterwards still closes it the ordinary
// way, settings and all. The clock is libfaketime's, read from a file at every call.
#include "../processsignals.h"
#include "settingsfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

/// The process's state letter from /proc ('S' sleeping, 'T' stopped, ...).
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')'); // the name may hold blanks and brackets
    return end >= 0 && end + 2 < line.size() ? line.at(end + 2) : '?';
}

/// Whether the process has the library mapped.
bool hasLoaded(qint64 pid, const char *library)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

/// Sets the clock that libfaketime reads; replaced whole, never read half written.
bool setClock(const QString &file, const char *time)
{
    QFile next(file + QStringLiteral(".new"));
    if (!next.open(QIODevice::WriteOnly) || next.write(time) < 0)
        return false;
    next.close();
    return std::rename(QFile::encodeName(next.fileName()).constData(),
                       QFile::encodeName(file).constData()) == 0;
}

constexpr char fakeTimeLibrary[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

} // namespace

class TestStoppedProcess : public QObject
{
    Q_OBJECT

private slots:
    void shouldWorkOnAfterBeingStoppedAndClose();
};

void TestStoppedProcess::shouldWorkOnAfterBeingStoppedAndClose()
{
    // A program folder of its own: the settings file is written beside the executable.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("brisko-timer"));
    QVERIFY(QFile::copy(QStringLiteral(BRISKO_TIMER_EXECUTABLE), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));

    QVERIFY2(QFile::exists(QLatin1StringView(fakeTimeLibrary)), "libfaketime is not installed");
    const QString clock = dir.filePath(QStringLiteral("clock"));
    QVERIFY(setClock(clock, "2024-03-05 10:20:00\n"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QLatin1StringView(fakeTimeLibrary));
    env.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), clock);
    env.insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
    env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    QProcess timer;
    timer.setProcessEnvironment(env);
    timer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    timer.start(program, {QStringLiteral("-t1")});
    QVERIFY2(timer.waitForStarted(5000), qPrintable(timer.errorString()));
    const qint64 pid = timer.processId();
    QVERIFY2(QTest::qWaitFor([pid] { return catchesSigterm(pid); }, 10000), "start-up never finished");

    QVERIFY2(hasLoaded(pid, "libfaketime"), "the program does not run on the steered clock");

    QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
    QVERIFY(QTest::qWaitFor([pid] { return processState(pid) == 'T'; }, 5000));
    // The fault itself: 40 seconds of the one-minute count pass while the program gets
    // no time at all.
    QVERIFY(setClock(clock, "2024-03-05 10:20:40\n"));
    QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
    QVERIFY(QTest::qWaitFor([pid] { return processState(pid) != 'T'; }, 5000));
    QCOMPARE(timer.state(), QProcess::Running);

    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
    QVERIFY2(timer.waitForFinished(10000), "SIGTERM did not end it");
    QCOMPARE(timer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(timer.exitCode(), 0);

    const auto bytes = core::readSettingsFile(dir.filePath(QLatin1StringView(core::SettingsLocation::fileName)));
    QVERIFY2(bytes, "no settings file was written");
    const core::SettingsContents settings = core::parseSettings(*bytes);
    QVERIFY(settings.mediaFileName);
    QVERIFY(settings.hasPosition());
}

QTEST_MAIN(TestStoppedProcess)
#include "tst_stoppedprocess.moc"
