// The GStreamer player against real files, played into a fakesink that keeps time. The
// pipelines run on a GstTestClock installed as GStreamer's system clock, so playback only
// moves on when a test runs that clock: nothing here waits for real time to pass.
#include "gstmediaplayer.h"
#include "soundfiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gst/check/gsttestclock.h>
#include <gst/gst.h>

#include <cstdio>

#include <sys/stat.h>

using namespace std::chrono_literals;
using platform::GstMediaPlayer;
using Mode = platform::MediaPlayer::Mode;

namespace {
const QByteArray timedSink = QByteArrayLiteral("fakesink sync=true");
// Fails on the fourth buffer: after the preroll, while playing.
const QByteArray failingSink = QByteArrayLiteral("identity error-after=4 ! fakesink sync=true");
} // namespace

class TestGstMediaPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shouldPlayEachFormatToItsEndAndAgain_data();
    void shouldPlayEachFormatToItsEndAndAgain();
    void shouldHoldThePlaceWhilePausedAndResume();
    void shouldStopAndCloseOnRequest();
    void shouldRefuseFilesItCannotPlay_data();
    void shouldRefuseFilesItCannotPlay();
    void shouldCloseTheOpenFileWhenOpeningAnother();
    void shouldIgnoreWhatAClosedFileHadStillToSay();
    void shouldGiveUpOnAFileThatNeverGetsReady();
    void shouldStopOnAnErrorWhilePlayingAndStartOverOnPlay();
    void shouldPlayAFileWhoseNameIsNotText();

private:
    /// Moves the pipelines' clock on by `span` and releases every wait of the sink that
    /// falls due, one buffer after another, until the sink asks for a later time or stops
    /// asking (paused, stopped, at the end). Returns true to fit into QTRY_ conditions.
    bool run(std::chrono::milliseconds span)
    {
        gst_test_clock_advance_time(m_clock, GstClockTimeDiff(span.count()) * GST_MSECOND);
        while (gst_test_clock_timed_wait_for_multiple_pending_ids(m_clock, 1, 20, nullptr)) {
            GstClockID due = gst_test_clock_process_next_clock_id(m_clock);
            if (!due)
                break;
            gst_clock_id_unref(due);
        }
        return true;
    }
    static qint64 ms(const GstMediaPlayer &player)
    {
        const auto position = player.position();
        return position ? position->count() : -1;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    GstTestClock *m_clock = nullptr;
};

void TestGstMediaPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path())); // for the row that opens a relative path
    QVERIFY(soundfiles::writeWav(path(QStringLiteral("tone.wav"))));
    QVERIFY(soundfiles::writeMidi(path(QStringLiteral("tone.mid"))));
    QVERIFY(soundfiles::writeWav(path(QStringLiteral("alarm #1 at 100% – ü.wav"))));

    gst_init(nullptr, nullptr);
    m_clock = GST_TEST_CLOCK(gst_test_clock_new());
    gst_system_clock_set_default(GST_CLOCK(m_clock));
}

void TestGstMediaPlayer::cleanupTestCase()
{
    gst_system_clock_set_default(nullptr);
    gst_clear_object(&m_clock);
}

void TestGstMediaPlayer::shouldPlayEachFormatToItsEndAndAgain_data()
{
    QTest::addColumn<QString>("file");
    const QString data = QStringLiteral(BRISKO_SOUND_DATA_DIR "/");
    QTest::newRow("wav") << path(QStringLiteral("tone.wav"));
    QTest::newRow("midi") << path(QStringLiteral("tone.mid"));
    QTest::newRow("mp3") << data + u"tone.mp3";
    QTest::newRow("ogg vorbis") << data + u"tone.ogg";
    QTest::newRow("avi with mp3 and mjpeg video") << data + u"tone.avi";
    QTest::newRow("flac") << data + u"tone.flac";
    QTest::newRow("opus") << data + u"tone.opus";
    QTest::newRow("m4a") << data + u"tone.m4a";
    QTest::newRow("relative path") << QStringLiteral("tone.wav");
    QTest::newRow("name with URI characters") << path(QStringLiteral("alarm #1 at 100% – ü.wav"));
}

void TestGstMediaPlayer::shouldPlayEachFormatToItsEndAndAgain()
{
    QFETCH(QString, file);
    GstMediaPlayer player(nullptr, timedSink);
    QSignalSpy finished(&player, &GstMediaPlayer::finished);
    player.setFileName(file);

    QVERIFY2(player.open(), qPrintable(player.errorMessage()));
    QCOMPARE(player.mode(), Mode::Stopped);
    QVERIFY(player.play());
    QCOMPARE(player.mode(), Mode::Playing);
    QTRY_COMPARE((run(500ms), finished.count()), 1);
    QCOMPARE(player.mode(), Mode::Stopped);

    // At the end, play() starts from the beginning again rather than ending at once.
    QVERIFY(player.play());
    QCOMPARE(player.mode(), Mode::Playing);
    QTRY_VERIFY(ms(player) >= 0 && ms(player) < 500);
    QCOMPARE(finished.count(), 1);
    QTRY_COMPARE((run(500ms), finished.count()), 2);
    QCOMPARE(player.mode(), Mode::Stopped);
    QVERIFY(player.errorMessage().isEmpty());
}

void TestGstMediaPlayer::shouldHoldThePlaceWhilePausedAndResume()
{
    GstMediaPlayer player(nullptr, timedSink);
    QSignalSpy finished(&player, &GstMediaPlayer::finished);
    player.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY(player.open());
    QVERIFY(player.pause()); // nothing to pause yet
    QCOMPARE(player.mode(), Mode::Stopped);

    QVERIFY(player.play());
    QTRY_VERIFY((run(50ms), ms(player) >= 300));
    QVERIFY(player.pause());
    QCOMPARE(player.mode(), Mode::Paused);
    const qint64 held = ms(player);
    QVERIFY(held >= 300 && held < 1000);

    // Far past the end of the sound on the clock: a paused pipeline takes no notice.
    run(5s);
    QCoreApplication::processEvents();
    QCOMPARE(ms(player), held);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(player.mode(), Mode::Paused);

    QVERIFY(player.pause());
    QCOMPARE(player.mode(), Mode::Playing);
    QVERIFY(ms(player) >= held);
    QTRY_COMPARE((run(100ms), finished.count()), 1);
}

void TestGstMediaPlayer::shouldStopAndCloseOnRequest()
{
    GstMediaPlayer player(nullptr, timedSink);
    QSignalSpy finished(&player, &GstMediaPlayer::finished);
    player.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY(player.open());
    QVERIFY(player.play());
    QTRY_VERIFY((run(50ms), ms(player) >= 200));

    QVERIFY(player.stop());
    QCOMPARE(player.mode(), Mode::Stopped);
    const qint64 stoppedAt = ms(player);
    QVERIFY(player.pause()); // stopped is not paused
    QCOMPARE(player.mode(), Mode::Stopped);
    run(5s);
    QCoreApplication::processEvents();
    QCOMPARE(ms(player), stoppedAt);
    QCOMPARE(finished.count(), 0);

    QVERIFY(player.play());
    QTRY_COMPARE((run(100ms), finished.count()), 1);

    player.close();
    QCOMPARE(player.mode(), Mode::NotReady);
    QVERIFY(!player.play());
    QVERIFY(!player.stop());
    QVERIFY(!player.pause());
    QVERIFY(!player.position());
    QCOMPARE(player.mode(), Mode::NotReady);
}

void TestGstMediaPlayer::shouldRefuseFilesItCannotPlay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason"); // part of errorMessage(), when it is known

    const QString text = path(QStringLiteral("notes.mp3"));
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write(QByteArray("Buy milk. Call back at four. Water the plants.\n").repeated(40));
    notes.close();
    QFile(path(QStringLiteral("empty.wav"))).open(QIODevice::WriteOnly);
    QVERIFY(soundfiles::writeWav(path(QStringLiteral("locked.wav"))));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked.wav")), {}));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sounds.wav")));
    QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.wav"))).constData(), 0600) == 0);

    QTest::newRow("text named .mp3") << text << QString();
    QTest::newRow("empty file") << path(QStringLiteral("empty.wav")) << QString();
    QTest::newRow("folder") << path(QStringLiteral("sounds.wav")) << QStringLiteral("directory");
    QTest::newRow("missing file") << path(QStringLiteral("gone.ogg")) << QString();
    QTest::newRow("missing folder") << path(QStringLiteral("gone/tone.wav")) << QString();
    QTest::newRow("unreadable file")
        << path(QStringLiteral("locked.wav")) << QStringLiteral("Permission denied");
    QTest::newRow("fifo") << path(QStringLiteral("pipe.wav")) << QStringLiteral("regular file");
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("regular file");
    QTest::newRow("no name") << QString() << QString();
}

void TestGstMediaPlayer::shouldRefuseFilesItCannotPlay()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    if (qstrcmp(QTest::currentDataTag(), "unreadable file") == 0) {
        if (QFile locked(file); locked.open(QIODevice::ReadOnly))
            QSKIP("This user reads files whatever their permissions (root).");
    }
    GstMediaPlayer player(nullptr, timedSink);
    player.setFileName(file);

    QVERIFY(!player.open());
    QVERIFY(!player.errorMessage().isEmpty());
    QVERIFY2(player.errorMessage().contains(reason), qPrintable(player.errorMessage()));
    QCOMPARE(QFile::decodeName(player.fileName()), file);
    QCOMPARE(player.mode(), Mode::NotReady);
    QVERIFY(!player.play());
    QCOMPARE(player.mode(), Mode::NotReady);
}

void TestGstMediaPlayer::shouldCloseTheOpenFileWhenOpeningAnother()
{
    GstMediaPlayer player(nullptr, timedSink);
    QSignalSpy finished(&player, &GstMediaPlayer::finished);
    player.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY(player.open());
    QVERIFY(player.play());

    player.setFileName(path(QStringLiteral("gone.wav")));
    QVERIFY(!player.open());
    QCOMPARE(player.mode(), Mode::NotReady);
    QVERIFY(!player.play());

    player.setFileName(path(QStringLiteral("tone.mid")));
    QVERIFY(player.open());
    QVERIFY(player.errorMessage().isEmpty()); // the old reason is gone with the old file
    QCOMPARE(player.mode(), Mode::Stopped);
    QVERIFY(player.play());
    QTRY_COMPARE((run(100ms), finished.count()), 1);
}

void TestGstMediaPlayer::shouldIgnoreWhatAClosedFileHadStillToSay()
{
    GstMediaPlayer player(nullptr, failingSink);
    player.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY(player.open());
    QVERIFY(player.play());
    // Played into the error with no event loop running: the error is still queued when
    // the file is opened again, and must not break the fresh pipeline.
    run(5s);
    QVERIFY(player.open());
    QCoreApplication::processEvents();
    QVERIFY2(player.errorMessage().isEmpty(), qPrintable(player.errorMessage()));
    QCOMPARE(player.mode(), Mode::Stopped);
    QVERIFY(player.play());
    QCOMPARE(player.mode(), Mode::Playing);
}

void TestGstMediaPlayer::shouldGiveUpOnAFileThatNeverGetsReady()
{
    // The valve drops every buffer, so the sink never prerolls.
    GstMediaPlayer player(nullptr, QByteArrayLiteral("valve drop=true ! fakesink sync=true"));
    player.setOpenTimeout(50ms);
    player.setFileName(path(QStringLiteral("tone.wav")));

    QVERIFY(!player.open());
    QVERIFY2(player.errorMessage().contains(u"too long"), qPrintable(player.errorMessage()));
    QCOMPARE(player.mode(), Mode::NotReady);
}

void TestGstMediaPlayer::shouldStopOnAnErrorWhilePlayingAndStartOverOnPlay()
{
    GstMediaPlayer player(nullptr, failingSink);
    QSignalSpy finished(&player, &GstMediaPlayer::finished);
    player.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY2(player.open(), qPrintable(player.errorMessage()));
    QVERIFY(player.errorMessage().isEmpty());

    QVERIFY(player.play());
    QTRY_COMPARE((run(50ms), player.mode()), Mode::Stopped);
    const QString reason = player.errorMessage();
    QVERIFY(!reason.isEmpty());
    QCOMPARE(finished.count(), 0);

    QVERIFY(player.play());
    QCOMPARE(player.mode(), Mode::Playing);
    QTRY_COMPARE((run(50ms), player.mode()), Mode::Stopped);
    QCOMPARE(player.errorMessage(), reason);
    QCOMPARE(finished.count(), 0);
}

void TestGstMediaPlayer::shouldPlayAFileWhoseNameIsNotText()
{
    // Latin-1 from an old disk: not UTF-8, so no QString holds this name unchanged.
    const QByteArray name = QFile::encodeName(m_dir.path()) + "/Gl\xfc" "ck \xff.wav";
    QVERIFY(soundfiles::writeWav(path(QStringLiteral("latin1.wav"))));
    QVERIFY(std::rename(QFile::encodeName(path(QStringLiteral("latin1.wav"))).constData(), name.constData()) == 0);
    const auto remove = qScopeGuard([&] { std::remove(name.constData()); });

    GstMediaPlayer player(nullptr, timedSink);
    QSignalSpy finished(&player, &GstMediaPlayer::finished);
    player.setFileName(name);
    QVERIFY2(player.open(), qPrintable(player.errorMessage()));
    QCOMPARE(player.fileName(), name);
    QVERIFY(player.play());
    QTRY_COMPARE((run(500ms), finished.count()), 1);
    QVERIFY(player.errorMessage().isEmpty());
}

QTEST_GUILESS_MAIN(TestGstMediaPlayer)
#include "tst_gstmediaplayer.moc"
