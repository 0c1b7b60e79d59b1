#include "gstmediaplayer.h"

#include "filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gst/gst.h>

#include <algorithm>

namespace platform {

namespace {

/// The text of `error`, which is freed.
QString takeText(GError *&error)
{
    QString text = error ? QString::fromUtf8(error->message) : QString();
    g_clear_error(&error);
    return text;
}

QString errorText(GstMessage *message)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    QString text = takeText(error);
    // File errors carry the system's reason ("Permission denied") only in the debug text.
    static constexpr QByteArrayView systemError = "system error: ";
    const QByteArrayView details(debug);
    if (const qsizetype at = details.indexOf(systemError); at >= 0)
        text += u" (" % QString::fromUtf8(details.sliced(at + systemError.size())).trimmed() % u')';
    g_free(debug);
    if (text.isEmpty())
        text = QStringLiteral("The sound cannot be played.");
    return text;
}

/// fluiddec looks for a soundfont in the XDG data folders by itself. Only when none of them
/// has one (a sandbox or a session with its own XDG_DATA_DIRS) is it pointed at a known
/// soundfont; without any it refuses MIDI files altogether.
const QByteArray &fallbackSoundfont()
{
    static const QByteArray found = [] {
        const QStringList soundfonts{QStringLiteral("*.sf2"), QStringLiteral("*.sf3")};
        for (const gchar *const *dir = g_get_system_data_dirs(); *dir; ++dir) {
            for (const QStringView sub : {u"sounds/sf3", u"sounds/sf2", u"soundfonts"}) {
                const QDir folder(QFile::decodeName(*dir) % u'/' % sub);
                if (!folder.entryList(soundfonts, QDir::Files).isEmpty())
                    return QByteArray();
            }
        }
        for (const char *candidate :
             {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
              "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
            if (QFileInfo::exists(QFile::decodeName(candidate)))
                return QByteArray(candidate);
        }
        return QByteArray();
    }();
    return found;
}

void setUpElement(GstElement * /*playbin*/, GstElement *element, gpointer /*data*/)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory || qstrcmp(GST_OBJECT_NAME(factory), "fluiddec") != 0)
        return;
    if (const QByteArray &soundfont = fallbackSoundfont(); !soundfont.isEmpty())
        g_object_set(element, "soundfont", soundfont.constData(), nullptr);
}

/// Ties a bus's sync handler to the player and to the pipeline it was made for.
struct BusRelay
{
    GstMediaPlayer *player;
    quint64 generation;
};

} // namespace

struct GstMediaPlayer::Pipeline
{
    GstElement *playbin = nullptr;
    GstBus *bus = nullptr;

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

GstMediaPlayer::GstMediaPlayer(QObject *parent, QByteArray audioSink)
    : MediaPlayer(parent)
    , m_audioSink(std::move(audioSink))
{
}

GstMediaPlayer::~GstMediaPlayer()
{
    close();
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
    if (m_fileName.isEmpty())
        return fail(QStringLiteral("No sound file is chosen."));

    // filesrc would block in open() on a FIFO without a writer, and a device never ends;
    // neither is a sound file. Missing files and folders get GStreamer's own reasons.
    if (fileKind(m_fileName) == FileKind::Other)
        return fail(QStringLiteral("\"%1\" is not a regular file.").arg(QFile::decodeName(m_fileName)));

    // Initialised here, not at start-up: loading the plugin registry takes a while.
    GError *error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error))
        return fail(QStringLiteral("GStreamer cannot be started: %1").arg(takeText(error)));

    // GStreamer takes file names as bytes, as Linux keeps them; GLib's own names on Windows
    // are UTF-8.
#ifdef Q_OS_WIN
    const QByteArray name = QFile::decodeName(m_fileName).toUtf8();
#else
    const QByteArray &name = m_fileName;
#endif
    gchar *uri = gst_filename_to_uri(name.constData(), &error);
    if (!uri)
        return fail(takeText(error));
    GstElement *playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        g_free(uri);
        return fail(QStringLiteral("GStreamer's playbin element is missing."));
    }
    m_pipeline = std::make_unique<Pipeline>();
    m_pipeline->playbin = GST_ELEMENT(gst_object_ref_sink(playbin));
    m_pipeline->bus = gst_element_get_bus(playbin);

    GstElement *sink = gst_parse_bin_from_description(m_audioSink.constData(), TRUE, &error);
    if (!sink) {
        g_free(uri);
        return fail(QStringLiteral("The audio output \"%1\" cannot be made: %2")
                        .arg(QString::fromUtf8(m_audioSink), takeText(error)));
    }
    g_clear_error(&error); // a recoverable complaint; the sink is usable
    // Audio only: the sound of a video file plays and its pictures are not decoded. playbin
    // still sizes up video sinks while autoplugging, and probing the desktop's ones can
    // crash without a display (DirectFB), so it is handed one that takes anything.
    gst_util_set_object_arg(G_OBJECT(playbin), "flags", "audio");
    GstElement *noVideo = gst_element_factory_make("fakesink", nullptr);
    g_object_set(playbin, "uri", uri, "audio-sink", sink, "video-sink", noVideo, nullptr);
    g_free(uri);
    g_signal_connect(playbin, "element-setup", G_CALLBACK(setUpElement), nullptr);

    // Preroll now, so that play() only has to start the clock. The bus is read directly
    // here; the sync handler that feeds the event loop is only installed afterwards.
    const GstStateChangeReturn change = gst_element_set_state(playbin, GST_STATE_PAUSED);
    bool ready = change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL;
    const gint64 deadline = g_get_monotonic_time()
                            + std::chrono::microseconds(m_openTimeout).count();
    QString reason;
    while (!ready && reason.isEmpty()) {
        // A failed state change has posted its error already.
        const gint64 left = change == GST_STATE_CHANGE_FAILURE
                                ? 0
                                : std::max<gint64>(0, deadline - g_get_monotonic_time());
        GstMessage *message = gst_bus_timed_pop_filtered(
            m_pipeline->bus, GstClockTime(left) * GST_USECOND,
            GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE));
        if (!message)
            break;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
            reason = errorText(message);
        else
            ready = true;
        gst_message_unref(message);
    }
    if (!ready) {
        if (reason.isEmpty()) {
            reason = change == GST_STATE_CHANGE_FAILURE
                         ? QStringLiteral("The sound file cannot be opened.")
                         : QStringLiteral("The sound file took too long to open.");
        }
        return fail(reason);
    }

    // From now on messages come as queued events. Whatever was posted before the handler
    // was in place is still queued on the bus, so pass that on the same way.
    constexpr auto relay = [](GstBus *, GstMessage *message, gpointer data) -> GstBusSyncReply {
        const auto *target = static_cast<const BusRelay *>(data);
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR)
            return GST_BUS_DROP;
        const bool endOfStream = type == GST_MESSAGE_EOS;
        QString error = endOfStream ? QString() : errorText(message);
        QMetaObject::invokeMethod(
            target->player,
            [player = target->player, generation = target->generation, endOfStream,
             error = std::move(error)] { player->handleBusEvent(generation, endOfStream, error); },
            Qt::QueuedConnection);
        return GST_BUS_DROP;
    };
    gst_bus_set_sync_handler(m_pipeline->bus, relay, new BusRelay{this, m_generation},
                             [](gpointer data) { delete static_cast<BusRelay *>(data); });
    BusRelay early{this, m_generation};
    while (GstMessage *message = gst_bus_pop(m_pipeline->bus)) {
        relay(m_pipeline->bus, message, &early);
        gst_message_unref(message);
    }

    m_mode = Mode::Stopped;
    return true;
}

void GstMediaPlayer::close()
{
    ++m_generation;
    m_pipeline.reset();
    m_mode = Mode::NotReady;
    m_atEnd = false;
    m_broken = false;
}

bool GstMediaPlayer::play()
{
    if (!m_pipeline)
        return false;
    if (m_mode == Mode::Playing)
        return true;
    GstElement *playbin = m_pipeline->playbin;
    m_errorReported = false;
    if (m_broken) {
        // Back in READY after an error: PLAYING opens the file again from its start.
        m_broken = false;
    } else if (m_atEnd) {
        const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT);
        if (!gst_element_seek_simple(playbin, GST_FORMAT_TIME, flags, 0))
            gst_element_set_state(playbin, GST_STATE_READY); // can't seek: start over
    }
    m_atEnd = false;
    if (gst_element_set_state(playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The bus error that follows as an event replaces this more general reason.
        m_error = QStringLiteral("The sound cannot be played.");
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
    if (!m_pipeline)
        return false;
    if (m_mode == Mode::Playing || m_mode == Mode::Paused)
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PAUSED);
    m_mode = Mode::Stopped;
    return true;
}

bool GstMediaPlayer::pause()
{
    if (!m_pipeline)
        return false;
    if (m_mode == Mode::Playing) {
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PAUSED);
        m_mode = Mode::Paused;
    } else if (m_mode == Mode::Paused) {
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PLAYING);
        m_mode = Mode::Playing;
    }
    return true;
}

std::optional<std::chrono::milliseconds> GstMediaPlayer::position() const
{
    gint64 nanoseconds = -1;
    if (!m_pipeline
        || !gst_element_query_position(m_pipeline->playbin, GST_FORMAT_TIME, &nanoseconds)
        || nanoseconds < 0)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::nanoseconds(nanoseconds));
}

void GstMediaPlayer::handleBusEvent(quint64 generation, bool endOfStream, const QString &error)
{
    if (generation != m_generation || !m_pipeline)
        return;
    if (endOfStream) {
        m_atEnd = true;
        // Stopped by hand just before the end: the sound did not end by itself.
        if (m_mode == Mode::Stopped)
            return;
        gst_element_set_state(m_pipeline->playbin, GST_STATE_PAUSED);
        m_mode = Mode::Stopped;
        Q_EMIT finished();
        return;
    }
    if (m_errorReported)
        return;
    m_errorReported = true;
    m_error = error;
    // READY drops the broken stream but keeps the file, so the next play() starts over.
    gst_element_set_state(m_pipeline->playbin, GST_STATE_READY);
    m_broken = true;
    m_atEnd = false;
    m_mode = Mode::Stopped;
}

} // namespace platform
