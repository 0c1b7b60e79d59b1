// The GStreamer player against real files, played into a fakesink that keeps time. The
// pipelines run on a GstTestClock installed as GStreamer's system clock, so playback only
// moves on when a test runs that clock: nothing here waits for real time to pass.
#include "gstmediaplayer.h"
#include "soundfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    void shouldOpenInTheBackground_data();
    void shouldOpenInTheBackground();
    void shouldPlayWhileTheBackgroundOpenRuns();
    void shouldLetTheOutputGoWhileIdleAndKeepThePlace();
    void shouldOpenTheOutputWhenPrepared();
    void shouldPreferGStreamersOwnDecodersToLibav();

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
    const QByteArray neverReady = QByteArrayLiteral("valve drop=true ! fakesink sync=true");
    GstMediaPlayer player(nullptr, neverReady, neverReady);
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

void TestGstMediaPlayer::shouldOpenInTheBackground_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("playable");
    QTest::newRow("wav") << path(QStringLiteral("tone.wav")) << true;
    QTest::newRow("missing") << path(QStringLiteral("gone.wav")) << false;
    QTest::newRow("device") << QStringLiteral("/dev/zero") << false;
}

void TestGstMediaPlayer::shouldOpenInTheBackground()
{
    QFETCH(QString, file);
    QFETCH(bool, playable);
    GstMediaPlayer player(nullptr, timedSink);
    QSignalSpy opened(&player, &GstMediaPlayer::opened);
    player.setFileName(file);

    player.openInBackground();
    QCOMPARE(opened.count(), 0); // the caller is not kept waiting
    QCOMPARE(player.mode(), Mode::Stopped);
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.constFirst().constFirst().toBool(), playable);
    QCOMPARE(player.mode(), playable ? Mode::Stopped : Mode::NotReady);
    QCOMPARE(player.errorMessage().isEmpty(), playable);
    QCOMPARE(player.play(), playable);
}

void TestGstMediaPlayer::shouldPlayWhileTheBackgroundOpenRuns()
{
    GstMediaPlayer player(nullptr, timedSink);
    QSignalSpy opened(&player, &GstMediaPlayer::opened);
    QSignalSpy finished(&player, &GstMediaPlayer::finished);
    player.setFileName(path(QStringLiteral("tone.wav")));

    // An alarm at the first tick comes before the check's outcome, and sounds.
    player.openInBackground();
    QVERIFY(player.play());
    QCOMPARE(player.mode(), Mode::Playing);
    QVERIFY(opened.wait(10000));
    QCOMPARE(opened.constFirst().constFirst().toBool(), true);
    QCOMPARE(player.mode(), Mode::Playing);
    QTRY_COMPARE((run(500ms), finished.count()), 1);

    // A file opened meanwhile makes the outcome for the earlier one void.
    opened.clear();
    player.setFileName(path(QStringLiteral("gone.wav")));
    player.openInBackground();
    QCoreApplication::processEvents(); // the check of the missing file starts
    player.setFileName(path(QStringLiteral("tone.mid")));
    QVERIFY(player.open()); // the soundfont takes longer to load than the check to fail
    QCoreApplication::processEvents();
    QCOMPARE(opened.count(), 0);
    QCOMPARE(player.mode(), Mode::Stopped);
    QVERIFY(player.errorMessage().isEmpty());
}

void TestGstMediaPlayer::shouldLetTheOutputGoWhileIdleAndKeepThePlace()
{
    GstMediaPlayer player(nullptr, timedSink);
    player.setIdleRelease(0ms);
    QSignalSpy finished(&player, &GstMediaPlayer::finished);
    player.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY(player.open());
    QVERIFY(!player.isPrepared()); // the check keeps nothing

    // Made ready for an alarm that did not come: let go.
    player.prepare();
    QVERIFY(player.isPrepared());
    QTRY_VERIFY(!player.isPrepared());

    // Stopped, and let go: play goes on from the same place with a new playbin.
    QVERIFY(player.play());
    QTRY_VERIFY((run(50ms), ms(player) >= 300));
    QVERIFY(player.stop());
    const qint64 stoppedAt = ms(player);
    QTRY_VERIFY(!player.isPrepared());
    QCOMPARE(player.mode(), Mode::Stopped);
    QCOMPARE(ms(player), stoppedAt);
    QVERIFY(player.play());
    QTRY_VERIFY(ms(player) >= stoppedAt); // not from the start: the clock has not moved
    QVERIFY(ms(player) < stoppedAt + 100);

    // Paused, and let go: the pause picture's second press plays on from there.
    QTRY_VERIFY((run(50ms), ms(player) >= stoppedAt + 200));
    QVERIFY(player.pause());
    const qint64 pausedAt = ms(player);
    QTRY_VERIFY(!player.isPrepared());
    QCOMPARE(player.mode(), Mode::Paused);
    QVERIFY(player.pause());
    QCOMPARE(player.mode(), Mode::Playing);
    QTRY_VERIFY(ms(player) >= pausedAt);
    QVERIFY(ms(player) < pausedAt + 100);
    QCOMPARE(finished.count(), 0);

    // At its end the sound lets go at once, and the next play starts from the beginning.
    QTRY_COMPARE((run(100ms), finished.count()), 1);
    QVERIFY(!player.isPrepared());
    QVERIFY(player.play());
    QTRY_VERIFY(ms(player) >= 0 && ms(player) < 100);
}

void TestGstMediaPlayer::shouldOpenTheOutputWhenPrepared()
{
    // What a prepared player is for: at the alarm its output is open already (connected
    // to the sound server). A filesink opens its file as it gets ready.
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("output.raw"));
    GstMediaPlayer player(nullptr, "filesink location=" + QFile::encodeName(output), timedSink);
    player.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY(player.open());
    QVERIFY(!QFile::exists(output));
    player.prepare();
    QVERIFY(player.isPrepared());
    QVERIFY(QFile::exists(output));
    QCOMPARE(QFileInfo(output).size(), 0); // nothing played yet
}

void TestGstMediaPlayer::shouldPreferGStreamersOwnDecodersToLibav()
{
    GstMediaPlayer player(nullptr, timedSink);
    player.setFileName(path(QStringLiteral("tone.wav")));
    QVERIFY(player.open()); // GStreamer has started
    const auto rank = [](const char *name) -> int {
        GstPluginFeature *feature = gst_registry_lookup_feature(gst_registry_get(), name);
        const int value = feature ? int(gst_plugin_feature_get_rank(feature)) : -1;
        if (feature)
            gst_object_unref(feature);
        return value;
    };
    int pairs = 0;
    for (const auto &[libav, own] : {std::pair{"avdec_mp3", "mpg123audiodec"}, std::pair{"avdec_aac", "faad"},
                                     std::pair{"avdec_flac", "flacdec"}}) {
        if (rank(libav) < 0 || rank(own) < 0)
            continue;
        ++pairs;
        QVERIFY2(rank(libav) < rank(own), libav);
    }
    if (pairs == 0)
        QSKIP("libav or GStreamer's own decoders are not installed");
    // What only libav decodes it still does.
    if (rank("avdec_wmav2") >= 0)
        QVERIFY(rank("avdec_wmav2") >= GST_RANK_MARGINAL);
}

QTEST_GUILESS_MAIN(TestGstMediaPlayer)
#include "tst_gstmediaplayer.moc"
