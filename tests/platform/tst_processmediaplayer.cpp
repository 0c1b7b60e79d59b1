// The player that sounds in a child process: the built sound program started as the
// timer's sound process, on real files, into fake audio sinks, so no sound card is needed. What the
// child does wrong (it cannot start, it dies mid-sound) must reach the caller as an error,
// and the child must never outlive the timer.
#include "processmediaplayer.h"
#include "soundfiles.h"
#include "soundprotocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using platform::ProcessMediaPlayer;
using Mode = platform::MediaPlayer::Mode;

namespace {

const QString soundProgram = QStringLiteral(BRISKO_SOUND_EXECUTABLE);
// As fast as the files decode: the end of a sound comes without waiting for real time.
const QStringList fastSink{QStringLiteral("--audio-sink=fakesink sync=false")};
// In real time, with a sound held only as long as it plays.
const QStringList timedSink{QStringLiteral("--audio-sink=fakesink sync=true"),
                            QStringLiteral("--idle-release=0")};

/// Whether any GStreamer plugin is mapped into this process.
bool gstreamerPluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/gstreamer-1.0/libgst");
}

qint64 ms(ProcessMediaPlayer &player)
{
    const auto position = player.position();
    return position ? position->count() : -1;
}

/// The timer's part for shouldEndTheChildWithTheTimer: plays `file` and prints the sound
/// process's id, then waits to be killed.
int playAsTheTimer(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ProcessMediaPlayer player(nullptr, soundProgram, timedSink);
    player.setFileName(QFile::decodeName(argv[2]));
    if (!player.open() || !player.play())
        return 1;
    // A copy of this process holds the pipes to the sound open after this one dies, so
    // that the sound cannot end on their closing: only the parent-death signal ends it.
    const pid_t holder = ::fork();
    if (holder == 0) {
        for (;;)
            ::pause();
    }
    std::printf("%lld %lld\n", static_cast<long long>(player.soundProcessId()), static_cast<long long>(holder));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

class TestProcessMediaPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldCheckFilesInAChild_data();
    void shouldCheckFilesInAChild();
    void shouldPlayToTheEndAndAgainAndLetTheChildGo_data();
    void shouldPlayToTheEndAndAgainAndLetTheChildGo();
    void shouldHoldThePlaceAcrossChildren();
    void shouldStartTheChildAheadWhenPrepared();
    void shouldReportAChildThatDiesWhilePlaying();
    void shouldReportAChildThatCannotStart();
    void shouldEndTheChildWithTheTimer();
    void shouldFindTheSoundProgramBesideTheTimerOrInstalled_data();
    void shouldFindTheSoundProgramBesideTheTimerOrInstalled();
    void shouldPlayWithTheProgramItStartedWithAfterAnUpgrade();
    void shouldRunOnlyForTheTimerThatStartedIt_data();
    void shouldRunOnlyForTheTimerThatStartedIt();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestProcessMediaPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(soundfiles::writeWav(path(QStringLiteral("tone.wav"))));
    QVERIFY(soundfiles::writeWav(path(QStringLiteral("long.wav")), 60000));
    QFile notes(path(QStringLiteral("notes.mp3")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write(QByteArray("Buy milk. Call back at four.\n").repeated(40));
    notes.close();
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sounds.wav")));
}

void TestProcessMediaPlayer::shouldCheckFilesInAChild_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<QString>("reason"); // part of errorMessage()
    QTest::newRow("mp3") << QStringLiteral(BRISKO_SOUND_DATA_DIR "/tone.mp3") << true << QString();
    QTest::newRow("wav") << path(QStringLiteral("tone.wav")) << true << QString();
    QTest::newRow("text named .mp3") << path(QStringLiteral("notes.mp3")) << false << QString();
    QTest::newRow("missing file") << path(QStringLiteral("gone.ogg")) << false << QString();
    QTest::newRow("folder") << path(QStringLiteral("sounds.wav")) << false << QStringLiteral("directory");
    QTest::newRow("device") << QStringLiteral("/dev/zero") << false << QStringLiteral("regular file");
}

void TestProcessMediaPlayer::shouldCheckFilesInAChild()
{
    QFETCH(QString, file);
    QFETCH(bool, playable);
    QFETCH(QString, reason);
    ProcessMediaPlayer player(nullptr, soundProgram, fastSink);
    player.setFileName(file);

    QCOMPARE(player.open(), playable);
    QCOMPARE(player.mode(), playable ? Mode::Stopped : Mode::NotReady);
    QCOMPARE(player.errorMessage().isEmpty(), playable);
    QVERIFY2(player.errorMessage().contains(reason), qPrintable(player.errorMessage()));
    QCOMPARE(player.soundProcessId(), 0); // the check's child is done

    // In the background the answer comes later, the same.
    QSignalSpy opened(&player, &ProcessMediaPlayer::opened);
    player.openInBackground();
    QCOMPARE(player.mode(), Mode::Stopped);
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.constFirst().constFirst().toBool(), playable);
    QCOMPARE(player.mode(), playable ? Mode::Stopped : Mode::NotReady);
    QVERIFY2(player.errorMessage().contains(reason), qPrintable(player.errorMessage()));
    QVERIFY(!gstreamerPluginsLoaded());
}

void TestProcessMediaPlayer::shouldPlayToTheEndAndAgainAndLetTheChildGo_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("mp3") << QStringLiteral(BRISKO_SOUND_DATA_DIR "/tone.mp3");
    QTest::newRow("ogg") << QStringLiteral(BRISKO_SOUND_DATA_DIR "/tone.ogg");
    QTest::newRow("wav") << path(QStringLiteral("tone.wav"));
}

void TestProcessMediaPlayer::shouldPlayToTheEndAndAgainAndLetTheChildGo()
{
    QFETCH(QString, file);
    ProcessMediaPlayer player(nullptr, soundProgram, fastSink);
    QSignalSpy finished(&player, &ProcessMediaPlayer::finished);
    player.setFileName(file);
    QVERIFY2(player.open(), qPrintable(player.errorMessage()));

    for (int round = 1; round <= 2; ++round) {
        QVERIFY2(player.play(), qPrintable(player.errorMessage()));
        QTRY_COMPARE(finished.count(), round);
        QCOMPARE(player.mode(), Mode::Stopped);
        // Nothing held once the sound is over: the child has ended.
        QTRY_COMPARE(player.soundProcessId(), 0);
    }
    QVERIFY(player.errorMessage().isEmpty());
    QVERIFY(!gstreamerPluginsLoaded());
}

void TestProcessMediaPlayer::shouldHoldThePlaceAcrossChildren()
{
    ProcessMediaPlayer player(nullptr, soundProgram, timedSink);
    QSignalSpy finished(&player, &ProcessMediaPlayer::finished);
    player.setFileName(path(QStringLiteral("long.wav")));
    QVERIFY(player.open());
    QVERIFY(player.pause()); // nothing to pause yet
    QCOMPARE(player.mode(), Mode::Stopped);

    QVERIFY(player.play());
    QTRY_VERIFY(ms(player) >= 100);
    QVERIFY(player.pause());
    QCOMPARE(player.mode(), Mode::Paused);
    const qint64 pausedAt = ms(player);
    QVERIFY(pausedAt >= 100);
    // A paused sound is let go at once here: its child ends and keeps the place for the next.
    QTRY_COMPARE(player.soundProcessId(), 0);
    QCOMPARE(player.mode(), Mode::Paused);
    QCOMPARE(ms(player), pausedAt);

    QVERIFY(player.pause()); // plays on
    QCOMPARE(player.mode(), Mode::Playing);
    QVERIFY(ms(player) >= pausedAt);
    QVERIFY(player.stop());
    QCOMPARE(player.mode(), Mode::Stopped);
    const qint64 stoppedAt = ms(player);
    QVERIFY(stoppedAt >= pausedAt);
    QVERIFY(player.pause()); // stopped is not paused
    QCOMPARE(player.mode(), Mode::Stopped);
    QTRY_COMPARE(player.soundProcessId(), 0);
    QVERIFY(player.play());
    QVERIFY(ms(player) >= stoppedAt); // not from the start
    QCOMPARE(finished.count(), 0);

    player.close();
    QCOMPARE(player.mode(), Mode::NotReady);
    QCOMPARE(player.soundProcessId(), 0);
    QVERIFY(!player.play());
    QVERIFY(!player.stop());
    QVERIFY(!player.pause());
}

void TestProcessMediaPlayer::shouldStartTheChildAheadWhenPrepared()
{
    ProcessMediaPlayer player(nullptr, soundProgram, {QStringLiteral("--audio-sink=fakesink sync=true")});
    player.setFileName(path(QStringLiteral("long.wav")));
    QVERIFY(player.open());
    QCOMPARE(player.soundProcessId(), 0);

    player.prepare(); // does not wait for the child
    const qint64 prepared = player.soundProcessId();
    QVERIFY(prepared != 0);
    QVERIFY(player.play());
    QCOMPARE(player.mode(), Mode::Playing);
    QCOMPARE(player.soundProcessId(), prepared); // the same child sounds

    // A child made ready for an alarm that did not come ends when idle.
    ProcessMediaPlayer idle(nullptr, soundProgram, timedSink);
    idle.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY(idle.open());
    idle.prepare();
    QVERIFY(idle.soundProcessId() != 0);
    QTRY_COMPARE(idle.soundProcessId(), 0);
    QCOMPARE(idle.mode(), Mode::Stopped);
    QVERIFY(idle.errorMessage().isEmpty());
}

void TestProcessMediaPlayer::shouldReportAChildThatDiesWhilePlaying()
{
    ProcessMediaPlayer player(nullptr, soundProgram, timedSink);
    QSignalSpy finished(&player, &ProcessMediaPlayer::finished);
    player.setFileName(path(QStringLiteral("long.wav")));
    QVERIFY(player.open());
    QVERIFY(player.play());
    const qint64 child = player.soundProcessId();
    QVERIFY(child != 0);

    QCOMPARE(::kill(pid_t(child), SIGKILL), 0);
    // As after an error while playing: stopped, with the reason, not finished.
    QTRY_COMPARE(player.mode(), Mode::Stopped);
    QVERIFY2(player.errorMessage().contains(u"ended unexpectedly"), qPrintable(player.errorMessage()));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(player.soundProcessId(), 0);

    // The next play starts over in a new child.
    QVERIFY(player.play());
    QCOMPARE(player.mode(), Mode::Playing);
    QVERIFY(player.soundProcessId() != 0 && player.soundProcessId() != child);
    QVERIFY(ms(player) < 1000);
}

void TestProcessMediaPlayer::shouldFindTheSoundProgramBesideTheTimerOrInstalled_data()
{
    QTest::addColumn<QString>("present"); // relative to a folder that holds bin/
    QTest::addColumn<QString>("found");
    const QString installed = QDir::cleanPath(u"bin/"_s + QStringLiteral(BRISKO_INSTALLED_SOUND_PROGRAM));
    QTest::newRow("beside the timer") << u"bin/brisko-timer-sound"_s << u"bin/brisko-timer-sound"_s;
    QTest::newRow("installed") << installed << installed;
    QTest::newRow("nowhere") << QString() << installed;
}

void TestProcessMediaPlayer::shouldFindTheSoundProgramBesideTheTimerOrInstalled()
{
    QFETCH(QString, present);
    QFETCH(QString, found);
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(u"bin"_s));
    if (!present.isEmpty()) {
        QVERIFY(QDir(prefix.path()).mkpath(QFileInfo(present).path()));
        QVERIFY(QFile::copy(soundProgram, prefix.filePath(present)));
    }
    QCOMPARE(ProcessMediaPlayer::soundProgramFor(prefix.filePath(u"bin"_s)), prefix.filePath(found));
}

void TestProcessMediaPlayer::shouldPlayWithTheProgramItStartedWithAfterAnUpgrade()
{
    // A package upgrade puts a new file where the program was; the running timer keeps
    // the one it started with.
    QTemporaryDir dir;
    const QString program = dir.filePath(u"brisko-timer-sound"_s);
    QVERIFY(QFile::copy(soundProgram, program));
    ProcessMediaPlayer player(nullptr, program, fastSink);
    QVERIFY(QFile::remove(program));
    QVERIFY(QFile::copy(u"/bin/false"_s, program));
    player.setFileName(path(u"tone.wav"_s));
    QVERIFY2(player.open(), qPrintable(player.errorMessage()));
    QVERIFY(player.play());
}

void TestProcessMediaPlayer::shouldReportAChildThatCannotStart()
{
    ProcessMediaPlayer player(nullptr, path(QStringLiteral("no-such-program")), fastSink);
    player.setFileName(path(QStringLiteral("tone.wav")));

    QVERIFY(!player.open());
    QVERIFY2(player.errorMessage().contains(u"cannot be started"), qPrintable(player.errorMessage()));
    QCOMPARE(player.mode(), Mode::NotReady);

    QSignalSpy opened(&player, &ProcessMediaPlayer::opened);
    player.openInBackground();
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.constFirst().constFirst().toBool(), false);
    QCOMPARE(player.mode(), Mode::NotReady);
    QVERIFY2(player.errorMessage().contains(u"cannot be started"), qPrintable(player.errorMessage()));
    QVERIFY(!player.play());
}

void TestProcessMediaPlayer::shouldEndTheChildWithTheTimer()
{
    // Children whose parent dies come to this test, which can then see how they ended.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QProcess timer;
    timer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    timer.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--as-timer"), path(QStringLiteral("long.wav"))});
    QVERIFY(timer.waitForReadyRead(10000));
    const QList<QByteArray> pids = timer.readLine().trimmed().split(' ');
    QCOMPARE(pids.size(), 2);
    const pid_t child = pid_t(pids[0].toLongLong());
    const pid_t holder = pid_t(pids[1].toLongLong());
    QVERIFY(child > 0 && holder > 0);
    const auto endHolder = qScopeGuard([holder] {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    });

    timer.kill(); // no chance to clean up
    QVERIFY(timer.waitForFinished(5000));
    int status = 0;
    QVERIFY2(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 5000),
             "the sound process outlived the timer");
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);
}

void TestProcessMediaPlayer::shouldRunOnlyForTheTimerThatStartedIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("timerPid");
    QTest::addColumn<bool>("runs");
    const QString option = QString::fromLatin1(platform::soundProcessOption);
    const QString self = QString::number(QCoreApplication::applicationPid());
    QTest::newRow("started by hand") << QStringList{option} << QString() << false;
    QTest::newRow("without the option") << QStringList{} << self << false;
    QTest::newRow("for another timer") << QStringList{option} << QStringLiteral("1") << false;
    QTest::newRow("for this timer") << QStringList{option} << self << true;
}

void TestProcessMediaPlayer::shouldRunOnlyForTheTimerThatStartedIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, timerPid);
    QFETCH(bool, runs);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(platform::soundProcessVariable));
    if (!timerPid.isEmpty())
        env.insert(QString::fromLatin1(platform::soundProcessVariable), timerPid);
    QProcess sound;
    sound.setProcessEnvironment(env);
    sound.start(soundProgram, arguments);
    QVERIFY(sound.waitForStarted(5000));
    // A sound process answers a request; one that refuses to run ends without a word.
    sound.write("state\n");
    sound.closeWriteChannel();
    QVERIFY(sound.waitForFinished(10000));
    const bool answered = sound.readAllStandardOutput().startsWith("reply ");
    QCOMPARE(answered, runs);
    QCOMPARE(sound.exitCode() == 0, runs);
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--as-timer") == 0)
        return playAsTheTimer(argc, argv);
    QCoreApplication app(argc, argv);
    TestProcessMediaPlayer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processmediaplayer.moc"
