// Strange sound files given to the real window with the real GStreamer player (into a
// fakesink, so no sound card is needed), in the window's process and in the child process
// the timer plays its sound in: each is played or reported, the load comes back in bounded
// time, and the countdown goes on right after.
#include "faultwindow.h"
#include "gstmediaplayer.h"
#include "processmediaplayer.h"
#include "skinedit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Silence as 8 kHz mono 16-bit PCM WAV, half a second unless told.
QByteArray silentWav(quint32 milliseconds = 500)
{
    const quint32 dataBytes = 16 * milliseconds;
    QByteArray wav;
    const auto le = [&wav](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.append(char((value >> (8 * i)) & 0xff));
    };
    wav += "RIFF";
    le(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    le(16, 4);
    le(1, 2);        // PCM
    le(1, 2);        // mono
    le(8000, 4);     // samples a second
    le(16000, 4);    // bytes a second
    le(2, 2);        // bytes a frame
    le(16, 2);       // bits a sample
    wav += "data";
    le(dataBytes, 4);
    wav.append(QByteArray(dataBytes, '\0'));
    return wav;
}

/// Creates a file under exactly these name bytes, whatever the locale makes of them.
bool writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

enum class Outcome { Played, Reported, Either };
enum class Entry { Drop, OpenButton };
enum class Player { InProcess, InChild };

std::unique_ptr<platform::MediaPlayer> makePlayer(Player player)
{
    if (player == Player::InProcess)
        return std::make_unique<platform::GstMediaPlayer>(nullptr, QByteArrayLiteral("fakesink sync=true"));
    return std::make_unique<platform::ProcessMediaPlayer>(
        nullptr, QStringLiteral(BRISKO_SOUND_EXECUTABLE),
        QStringList{QStringLiteral("--audio-sink=fakesink sync=true")});
}

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Player)

class TestSoundFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shouldPlayOrReportAndKeepCounting_data();
    void shouldPlayOrReportAndKeepCounting();
    void shouldShowAtStartThatARememberedFileDoesNotPlay_data();
    void shouldShowAtStartThatARememberedFileDoesNotPlay();
    void shouldSoundAgainAfterTheSoundProcessDiedMidAlarm();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray latin1Name() const { return QFile::encodeName(m_dir.path()) + "/alarm-\xe9t\xe9.wav"; }
    QTemporaryDir m_dir;
};

void TestSoundFaults::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeRaw(QFile::encodeName(path(QStringLiteral("tone.wav"))), silentWav()));
    QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.mp3"))).constData(), 0600) == 0);
    QFile sparse(path(QStringLiteral("huge.mp3")));
    QVERIFY(sparse.open(QIODevice::WriteOnly));
    QVERIFY(sparse.resize(qint64(2) << 30)); // 2 GiB of holes: no disk is used
    sparse.close();
    QVERIFY(writeRaw(QFile::encodeName(path(QStringLiteral("locked.wav"))), silentWav()));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked.wav")), {}));
    QVERIFY(writeRaw(QFile::encodeName(path(QStringLiteral("soon gone.wav"))), silentWav()));
    // Latin-1 bytes in a name, as an old disk or archive brings them: not UTF-8.
    QVERIFY(writeRaw(latin1Name(), silentWav()));
}

void TestSoundFaults::cleanupTestCase()
{
    // QDir cannot name this file to remove it with the rest of the folder.
    ::unlink(latin1Name().constData());
}

void TestSoundFaults::shouldPlayOrReportAndKeepCounting_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<Player>("playerKind");

    for (const Player player : {Player::InProcess, Player::InChild}) {
        const auto row = [player](const char *name) -> QTestData & {
            const QLatin1StringView where(player == Player::InChild ? ", in a child" : "");
            return QTest::newRow(qPrintable(QLatin1StringView(name) + where));
        };
        row("a good sound") << path(QStringLiteral("tone.wav")) << Entry::Drop << Outcome::Played << player;
        row("fifo") << path(QStringLiteral("pipe.mp3")) << Entry::Drop << Outcome::Reported << player;
        row("/dev/zero") << QStringLiteral("/dev/zero") << Entry::OpenButton << Outcome::Reported << player;
        row("2 GiB sparse file") << path(QStringLiteral("huge.mp3")) << Entry::Drop << Outcome::Reported
                                 << player;
        row("unreadable") << path(QStringLiteral("locked.wav")) << Entry::Drop << Outcome::Reported << player;
        row("deleted between choice and open")
            << path(QStringLiteral("soon gone.wav")) << Entry::OpenButton << Outcome::Reported << player;
        // Which of the two depends on whether the name survives the trip through QString.
        row("name not in UTF-8") << QFile::decodeName(latin1Name()) << Entry::Drop << Outcome::Either
                                 << player;
    }
}

void TestSoundFaults::shouldPlayOrReportAndKeepCounting()
{
    QFETCH(QString, file);
    QFETCH(Entry, entry);
    QFETCH(Outcome, outcome);
    QFETCH(Player, playerKind);
    const QByteArray tag = QTest::currentDataTag();
    if (tag.startsWith("unreadable")) {
        if (QFile locked(file); locked.open(QIODevice::ReadOnly))
            QSKIP("This user reads files whatever their permissions (root); run as another user.");
    }

    const std::unique_ptr<platform::MediaPlayer> playerOwner = makePlayer(playerKind);
    platform::MediaPlayer &player = *playerOwner;
    QTemporaryDir programDir;
    FaultWindow f;
    TimerWindow &w = f.start(&player, programDir.path(), programDir.filePath(QStringLiteral("user")));
    f.tick(1000);
    const std::int32_t before = ui::countdown(w)->remainingSeconds();

    QElapsedTimer load;
    load.start();
    if (entry == Entry::Drop) {
        ui::alarmSound(w)->dropFiles({file});
    } else {
        f.dialogs.answers.append(file);
        if (tag.startsWith("deleted between choice and open")) {
            QVERIFY(writeRaw(QFile::encodeName(file), silentWav()));
            f.dialogs.duringOpen = [file] { QFile::remove(file); };
        }
        ui::alarmSound(w)->chooseFile();
    }
    const qint64 loadMs = load.elapsed();
    qInfo("load took %lld ms", static_cast<long long>(loadMs));
    QVERIFY2(loadMs < 5000, "the load hung"); // a hang check, not a speed check

    const bool reported = !f.dialogs.errors.isEmpty();
    if (reported) {
        QCOMPARE(f.dialogs.errors.size(), 1);
        const QString &text = f.dialogs.errors.constFirst();
        QVERIFY2(text.startsWith(QStringLiteral("ErrorCode: 0\r\n")), qPrintable(text));
        QVERIFY2(text.size() > 14, "no reason given");
        QVERIFY(!ui::alarmSound(w)->isLoaded());
        QVERIFY(!ui::playSoundAction(w)->isChecked());
        qInfo("reported: %s", qPrintable(text.mid(14)));
    } else {
        QVERIFY(ui::alarmSound(w)->isLoaded());
        ui::alarmSound(w)->play();
        QCOMPARE(player.mode(), platform::MediaPlayer::Mode::Playing);
        ui::alarmSound(w)->stop();
        QCOMPARE(player.mode(), platform::MediaPlayer::Mode::Stopped);
    }
    if (outcome != Outcome::Either)
        QCOMPARE(reported, outcome == Outcome::Reported);

    // The window still answers: the countdown goes on from where it was.
    QVERIFY(ui::countdown(w)->isEnabled());
    f.tick(1000);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), before - 1);
    QCOMPARE(ui::secondsField(w)->text(), QStringLiteral("%1").arg((before - 1) % 60, 2, 10, QLatin1Char('0')));
}

namespace {

/// A program folder whose settings file remembers `sound`.
bool rememberSound(const QTemporaryDir &programDir, const QString &sound)
{
    return writeRaw(QFile::encodeName(programDir.filePath(QStringLiteral("Brisko-Timer.ini"))),
                    QFile::encodeName(sound) + "\r\n300\r\n200\r\n\r\n\r\n");
}

} // namespace

void TestSoundFaults::shouldShowAtStartThatARememberedFileDoesNotPlay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("program");
    const QString soundProgram = QStringLiteral(BRISKO_SOUND_EXECUTABLE);
    QTest::newRow("unplayable file") << path(QStringLiteral("notes.mp3")) << soundProgram;
    QTest::newRow("sound process cannot start") << path(QStringLiteral("tone.wav"))
                                                << path(QStringLiteral("no-such-program"));
}

void TestSoundFaults::shouldShowAtStartThatARememberedFileDoesNotPlay()
{
    QFETCH(QString, file);
    QFETCH(QString, program);
    QVERIFY(writeRaw(QFile::encodeName(path(QStringLiteral("notes.mp3"))),
                     QByteArray("Buy milk. Call back at four.\n").repeated(40)));
    platform::ProcessMediaPlayer player(nullptr, program, {QStringLiteral("--audio-sink=fakesink")});
    QTemporaryDir programDir;
    QVERIFY(rememberSound(programDir, file));
    FaultWindow f;
    TimerWindow &w = f.start(&player, programDir.path(), programDir.filePath(QStringLiteral("user")));
    QVERIFY(ui::playSoundAction(w)->isChecked()); // playable until the check says otherwise

    // No box at start: the red line and the alarm switched off say it.
    QTRY_VERIFY(ui::alarmSound(w)->isLineRed());
    QCOMPARE(ui::soundLine(w)->text(), AlarmSound::selectMp3Text());
    QVERIFY(!ui::playSoundAction(w)->isChecked());
    QVERIFY(f.dialogs.errors.isEmpty());
    QCOMPARE(player.mode(), platform::MediaPlayer::Mode::NotReady);
}

void TestSoundFaults::shouldSoundAgainAfterTheSoundProcessDiedMidAlarm()
{
    QVERIFY(writeRaw(QFile::encodeName(path(QStringLiteral("long.wav"))), silentWav(60000)));
    platform::ProcessMediaPlayer player(nullptr, QStringLiteral(BRISKO_SOUND_EXECUTABLE),
                                        {QStringLiteral("--audio-sink=fakesink sync=true")});
    QTemporaryDir programDir;
    QVERIFY(rememberSound(programDir, path(QStringLiteral("long.wav"))));
    FaultWindow f;
    TimerWindow &w = f.start(&player, programDir.path(), programDir.filePath(QStringLiteral("user")),
                             {QStringLiteral("-t1")});
    f.tick(58500); // the sound is made ready
    QVERIFY(player.soundProcessId() != 0);
    f.tick(1500);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 0);
    f.tick(300); // the alarm
    QVERIFY2(player.mode() == platform::MediaPlayer::Mode::Playing, qPrintable(player.errorMessage()));

    const qint64 child = player.soundProcessId();
    QCOMPARE(::kill(pid_t(child), SIGKILL), 0);
    QTRY_COMPARE(player.mode(), platform::MediaPlayer::Mode::Stopped);
    QVERIFY(f.dialogs.errors.isEmpty()); // as after any error while playing: no box at the alarm

    // The next count rings again, with a new sound process.
    ui::presetActions(w).constFirst()->trigger();
    QVERIFY(ui::countdown(w)->remainingSeconds() > 0);
    f.tick(qint64(ui::countdown(w)->remainingSeconds()) * 1000);
    f.tick(300);
    QCOMPARE(player.mode(), platform::MediaPlayer::Mode::Playing);
    QVERIFY(player.soundProcessId() != child);
}

QTEST_MAIN(TestSoundFaults)
#include "tst_soundfaults.moc"
