#include "gstmediaplayer.h"

#include "firstframes.h"
#include "gstplaybin.h"

#include <QCoreApplication>
#include <QThread>

#include <gst/gst.h>

namespace platform {

namespace {

/// Ties a bus's sync handler to the player and to the playbin it was made for.
struct BusRelay
{
    GstMediaPlayer *player;
    quint64 pipeline;
};

} // namespace

struct GstMediaPlayer::Pipeline
{
    GstElement *playbin = nullptr;
    GstBus *bus = nullptr;
    /// Has played: PLAYING goes on from where it stands.
    bool started = false;

    Pipeline() = default;
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;
    ~Pipeline()
    {
        if (!playbin)
            return;
        // NULL joins every streaming thread, so no sync handler runs once this returns.
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(playbin);
    }
};

GstMediaPlayer::GstMediaPlayer(QObject *parent, QByteArray audioSink, QByteArray checkSink)
    : MediaPlayer(parent)
    , m_audioSink(std::move(audioSink))
    , m_checkSink(std::move(checkSink))
{
    // Ten seconds hold a stopped sound for a Play that follows; what holds the audio
    // output longer than that is waiting for nothing.
    m_idleRelease.setInterval(std::chrono::seconds(10));
    m_idleRelease.setSingleShot(true);
    connect(&m_idleRelease, &QTimer::timeout, this, [this] {
        if (m_mode != Mode::Playing) {
            release(true);
            Q_EMIT changed();
        }
    });
}

GstMediaPlayer::~GstMediaPlayer()
{
    close();
    // A check still running would report to a player that is gone.
    for (const auto &check : m_checks)
        check->wait();
}

bool GstMediaPlayer::fail(const QString &reason)
{
    close();
    m_error = reason;
    return false;
}

bool GstMediaPlayer::open()
{
    close();
    m_error.clear();
    m_errorReported = false;
    if (const std::optional<QString> failure = checkFile(m_fileName, m_checkSink, m_openTimeout))
        return fail(*failure);
    m_mode = Mode::Stopped;
    return true;
}

void GstMediaPlayer::openAt(std::chrono::milliseconds place)
{
    close();
    m_error.clear();
    m_errorReported = false;
    m_resumeAt = std::chrono::nanoseconds(place).count();
    m_mode = Mode::Stopped;
}

void GstMediaPlayer::openInBackground()
{
    close();
    m_error.clear();
    m_errorReported = false;
    // Open until the check says otherwise: an alarm that comes first still sounds.
    m_mode = Mode::Stopped;
    const quint64 opening = m_openNumber;
    afterFirstFrames(this, [this, opening] {
        if (opening != m_openNumber)
            return;
        QThread *check = QThread::create([this, opening, fileName = m_fileName,
                                          sink = m_checkSink, timeout = m_openTimeout] {
            const std::optional<QString> failure = checkFile(fileName, sink, timeout);
            QMetaObject::invokeMethod(
                this, [this, opening, failure] { finishBackgroundOpen(opening, failure); },
                Qt::QueuedConnection);
        });
        m_checks.emplace_back(check);
        check->start(QThread::LowPriority);
    });
}

void GstMediaPlayer::finishBackgroundOpen(quint64 opening, const std::optional<QString> &failure)
{
    std::erase_if(m_checks, [](const std::unique_ptr<QThread> &check) { return check->isFinished(); });
    if (opening != m_openNumber)
        return; // another file was opened, or none, since
    if (failure)
        fail(*failure);
    Q_EMIT opened(!failure);
}

void GstMediaPlayer::close()
{
    ++m_openNumber;
    release(false);
    m_mode = Mode::NotReady;
}

bool GstMediaPlayer::makePipeline()
{
    QString reason;
    GstElement *playbin = makePlaybin(m_fileName, m_audioSink, reason);
    if (!playbin) {
        m_error = reason;
        return false;
    }
    GstBus *bus = gst_element_get_bus(playbin);
    // READY, for the output too: playbin takes its audio sink in only once the file is
    // read, so the sink is opened (connected to the sound server) here by hand. No more:
    // a pulsesink that waits prerolled before it first plays puts all the time it waited
    // in front of the sound. The file is read when play() comes, which takes some
    // milliseconds.
    GstElement *output = nullptr;
    g_object_get(playbin, "audio-sink", &output, nullptr);
    const bool outputFailed = output && gst_element_set_state(output, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE;
    if (output)
        gst_object_unref(output);
    if (outputFailed || gst_element_set_state(playbin, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        m_error = message ? errorText(message)
                          : QCoreApplication::translate("platform::GstMediaPlayer",
                                                        "The sound output cannot be opened.");
        if (message)
            gst_message_unref(message);
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_object_unref(bus);
        gst_object_unref(playbin);
        return false;
    }
    m_pipeline = std::make_unique<Pipeline>();
    m_pipeline->playbin = playbin;
    m_pipeline->bus = bus;
    const quint64 number = ++m_pipelineNumber;

    // From now on messages come as queued events, with what was posted before.
    constexpr auto relay = [](GstBus *, GstMessage *message, gpointer data) -> GstBusSyncReply {
        const auto *target = static_cast<const BusRelay *>(data);
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR)
            return GST_BUS_DROP;
        const bool endOfStream = type == GST_MESSAGE_EOS;
        QString error = endOfStream ? QString() : errorText(message);
        QMetaObject::invokeMethod(
            target->player,
            [player = target->player, pipeline = target->pipeline, endOfStream,
             error = std::move(error)] { player->handleBusEvent(pipeline, endOfStream, error); },
            Qt::QueuedConnection);
        return GST_BUS_DROP;
    };
    gst_bus_set_sync_handler(bus, relay, new BusRelay{this, number},
                             [](gpointer data) { delete static_cast<BusRelay *>(data); });
    BusRelay early{this, number};
    while (GstMessage *message = gst_bus_pop(bus)) {
        relay(bus, message, &early);
        gst_message_unref(message);
    }
    return true;
}

void GstMediaPlayer::release(bool keepPlace)
{
    m_idleRelease.stop();
    if (!keepPlace)
        m_resumeAt = 0;
    else if (m_pipeline && m_pipeline->started && !m_broken) {
        if (gint64 at = -1; gst_element_query_position(m_pipeline->playbin, GST_FORMAT_TIME, &at) && at >= 0)
            m_resumeAt = at;
    }
    m_pipeline.reset();
    m_broken = false;
}

void GstMediaPlayer::releaseWhenIdle()
{
    if (m_pipeline)
        m_idleRelease.start();
}

void GstMediaPlayer::prepare()
{
    if (m_mode == Mode::NotReady || m_mode == Mode::Playing)
        return;
    if (m_broken)
        release(false);
    if (m_pipeline || makePipeline())
        releaseWhenIdle();
}

bool GstMediaPlayer::play()
{
    if (m_mode == Mode::NotReady)
        return false;
    if (m_mode == Mode::Playing)
        return true;
    m_errorReported = false;
    if (m_broken)
        release(false); // the failed stream is dropped: start over from the beginning
    if (!m_pipeline && !makePipeline()) {
        m_mode = Mode::Stopped;
        return false;
    }
    m_idleRelease.stop();
    GstElement *playbin = m_pipeline->playbin;
    if (!m_pipeline->started && m_resumeAt > 0) {
        // Back to the place held, which needs the file ready first. Only the moments this
        // waits prerolled come before the sound.
        const GstClockTime timeout = GstClockTime(m_openTimeout.count()) * GST_MSECOND;
        const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
        gst_element_set_state(playbin, GST_STATE_PAUSED);
        if (gst_element_get_state(playbin, nullptr, nullptr, timeout) == GST_STATE_CHANGE_SUCCESS
            && gst_element_seek_simple(playbin, GST_FORMAT_TIME, flags, m_resumeAt))
            gst_element_get_state(playbin, nullptr, nullptr, timeout);
    }
    m_pipeline->started = true;
    if (gst_element_set_state(playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The bus error that follows as an event replaces this more general reason.
        m_error = QCoreApplication::translate("platform::GstMediaPlayer", "The sound cannot be played.");
        gst_element_set_state(playbin, GST_STATE_READY);
        m_broken = true;
        m_mode = Mode::Stopped;
        return false;
    }
    m_mode = Mode::Playing;
    return true;
}

bool GstMediaPlayer::stop()
{
    if (m_mode == Mode::NotReady)
        return false;
    if (m_pipeline && (m_mode == Mode::Playing || m_mode == Mode::Paused))
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PAUSED);
    m_mode = Mode::Stopped;
    releaseWhenIdle();
    return true;
}

bool GstMediaPlayer::pause()
{
    if (m_mode == Mode::NotReady)
        return false;
    if (m_mode == Mode::Playing) {
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PAUSED);
        m_mode = Mode::Paused;
        releaseWhenIdle();
    } else if (m_mode == Mode::Paused) {
        // Resuming is playing from the place held.
        m_mode = Mode::Stopped;
        if (!play()) {
            m_mode = Mode::Paused;
            return false;
        }
    }
    return true;
}

std::optional<std::chrono::milliseconds> GstMediaPlayer::position() const
{
    if (m_mode == Mode::NotReady)
        return std::nullopt;
    gint64 nanoseconds = m_resumeAt;
    if (m_pipeline && m_pipeline->started
        && (!gst_element_query_position(m_pipeline->playbin, GST_FORMAT_TIME, &nanoseconds)
            || nanoseconds < 0))
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::nanoseconds(nanoseconds));
}

void GstMediaPlayer::handleBusEvent(quint64 pipeline, bool endOfStream, const QString &error)
{
    if (pipeline != m_pipelineNumber || !m_pipeline)
        return;
    if (endOfStream) {
        // The sound is over: the next play() starts from the beginning with a new playbin.
        const bool stoppedByHand = m_mode == Mode::Stopped;
        release(false);
        m_mode = Mode::Stopped;
        // Stopped by hand just before the end: the sound did not end by itself.
        if (!stoppedByHand)
            Q_EMIT finished();
        Q_EMIT changed();
        return;
    }
    if (m_errorReported)
        return;
    m_errorReported = true;
    m_error = error;
    // The broken stream goes; the next play() starts over.
    release(false);
    m_mode = Mode::Stopped;
    Q_EMIT changed();
}

} // namespace platform
