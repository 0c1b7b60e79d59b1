// Strange sound files given to the real window with the real GStreamer player (into a
// fakesink, so no sound card is needed): each is played or reported, the load comes
// back in bounded time, and the countdown goes on right after.
#include "faultwindow.h"
#include "gstmediaplayer.h"
#include "skinedit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Half a second of silence as 8 kHz mono 16-bit PCM WAV.
QByteArray silentWav()
{
    const quint32 dataBytes = 8000;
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

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Entry)

class TestSoundFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shouldPlayOrReportAndKeepCounting_data();
    void shouldPlayOrReportAndKeepCounting();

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

    QTest::newRow("a good sound") << path(QStringLiteral("tone.wav")) << Entry::Drop << Outcome::Played;
    QTest::newRow("fifo") << path(QStringLiteral("pipe.mp3")) << Entry::Drop << Outcome::Reported;
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << Entry::OpenButton << Outcome::Reported;
    QTest::newRow("2 GiB sparse file") << path(QStringLiteral("huge.mp3")) << Entry::Drop
                                       << Outcome::Reported;
    QTest::newRow("unreadable") << path(QStringLiteral("locked.wav")) << Entry::Drop
                                << Outcome::Reported;
    QTest::newRow("deleted between choice and open")
        << path(QStringLiteral("soon gone.wav")) << Entry::OpenButton << Outcome::Reported;
    // Which of the two depends on whether the name survives the trip through QString.
    QTest::newRow("name not in UTF-8")
        << QFile::decodeName(latin1Name()) << Entry::Drop
        << Outcome::Either;
}

void TestSoundFaults::shouldPlayOrReportAndKeepCounting()
{
    QFETCH(QString, file);
    QFETCH(Entry, entry);
    QFETCH(Outcome, outcome);
    if (qstrcmp(QTest::currentDataTag(), "unreadable") == 0) {
        if (QFile locked(file); locked.open(QIODevice::ReadOnly))
            QSKIP("This user reads files whatever their permissions (root); run as another user.");
    }

    platform::GstMediaPlayer player(nullptr, QByteArrayLiteral("fakesink sync=true"));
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
        if (qstrcmp(QTest::currentDataTag(), "deleted between choice and open") == 0)
            f.dialogs.duringOpen = [file] { QFile::remove(file); };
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

QTEST_MAIN(TestSoundFaults)
#include "tst_soundfaults.moc"
