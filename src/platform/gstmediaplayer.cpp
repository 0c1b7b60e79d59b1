#include "gstmediaplayer.h"

#include "filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <gst/gst.h>

#include <algorithm>
#include <functional>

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
        text = QCoreApplication::translate("platform::GstMediaPlayer", "The sound cannot be played.");
    return text;
}

bool isLibav(GstElementFactory *factory)
{
    return qstrcmp(gst_plugin_feature_get_plugin_name(GST_PLUGIN_FEATURE(factory)), "libav") == 0;
}

/// What the factory's elements take in, all sink templates together.
GstCaps *sinkCaps(GstElementFactory *factory)
{
    GstCaps *caps = gst_caps_new_empty();
    for (const GList *t = gst_element_factory_get_static_pad_templates(factory); t; t = t->next) {
        auto *pad = static_cast<GstStaticPadTemplate *>(t->data);
        if (pad->direction == GST_PAD_SINK)
            caps = gst_caps_merge(caps, gst_static_caps_get(&pad->static_caps));
    }
    return caps;
}

/// libav's audio decoders bring FFmpeg and the hundred libraries behind it into the process
/// (about 40 MB resident), and autoplugging picks avdec_mp3 over mpg123 at the same rank
/// by its name. Where one of GStreamer's own decoders takes what a libav decoder takes, the
/// libav one goes just below it; it is still there for what only it decodes.
void preferOwnDecoders()
{
    GList *decoders = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL);
    for (GList *l = decoders; l; l = l->next) {
        auto *libav = GST_ELEMENT_FACTORY(l->data);
        if (!isLibav(libav))
            continue;
        GstCaps *takes = sinkCaps(libav);
        guint best = 0;
        for (GList *o = decoders; o; o = o->next) {
            auto *own = GST_ELEMENT_FACTORY(o->data);
            if (isLibav(own))
                continue;
            GstCaps *ownTakes = sinkCaps(own);
            if (gst_caps_can_intersect(takes, ownTakes))
                best = std::max(best, gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(own)));
            gst_caps_unref(ownTakes);
        }
        gst_caps_unref(takes);
        if (best > 0 && gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(libav)) >= best)
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(libav), best - 1);
    }
    gst_plugin_feature_list_free(decoders);
}

/// Starts GStreamer once per process, on whichever thread asks first; a second thread
/// asking meanwhile waits for it. Returns the reason when it cannot start.
const std::optional<QString> &startGStreamer()
{
    static const std::optional<QString> failure = []() -> std::optional<QString> {
        GError *error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error))
            return QCoreApplication::translate("platform::GstMediaPlayer", "GStreamer cannot be started: %1")
                .arg(takeText(error));
        preferOwnDecoders();
        return std::nullopt;
    }();
    return failure;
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

/// A playbin for the file, sounding through `sinkDescription`, or nullptr and the reason.
GstElement *makePlaybin(const QByteArray &fileName, const QByteArray &sinkDescription, QString &reason)
{
    if (fileName.isEmpty()) {
        reason = QCoreApplication::translate("platform::GstMediaPlayer", "No sound file is chosen.");
        return nullptr;
    }
    // filesrc would block on a FIFO without a writer, and a device never ends; neither is a
    // sound file. Missing files and folders get GStreamer's own reasons.
    if (fileKind(fileName) == FileKind::Other) {
        reason = QCoreApplication::translate("platform::GstMediaPlayer", "\"%1\" is not a regular file.")
                     .arg(QFile::decodeName(fileName));
        return nullptr;
    }
    if (const std::optional<QString> &failure = startGStreamer()) {
        reason = *failure;
        return nullptr;
    }
    GError *error = nullptr;
    // GStreamer takes file names as bytes, as Linux keeps them; GLib's own names on Windows
    // are UTF-8.
#ifdef Q_OS_WIN
    const QByteArray name = QFile::decodeName(fileName).toUtf8();
#else
    const QByteArray &name = fileName;
#endif
    gchar *uri = gst_filename_to_uri(name.constData(), &error);
    if (!uri) {
        reason = takeText(error);
        return nullptr;
    }
    GstElement *sink = gst_parse_bin_from_description(sinkDescription.constData(), TRUE, &error);
    if (!sink) {
        g_free(uri);
        reason = QCoreApplication::translate("platform::GstMediaPlayer",
                                             "The audio output \"%1\" cannot be made: %2")
                     .arg(QString::fromUtf8(sinkDescription), takeText(error));
        return nullptr;
    }
    g_clear_error(&error); // a recoverable complaint; the sink is usable
    GstElement *playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        g_free(uri);
        gst_object_unref(gst_object_ref_sink(sink));
        reason = QCoreApplication::translate("platform::GstMediaPlayer",
                                             "GStreamer's playbin element is missing.");
        return nullptr;
    }
    gst_object_ref_sink(playbin);
    // Audio only: the sound of a video file plays and its pictures are not decoded. playbin
    // still sizes up video sinks while autoplugging, and probing the desktop's ones can
    // crash without a display (DirectFB), so it is handed one that takes anything.
    gst_util_set_object_arg(G_OBJECT(playbin), "flags", "audio");
    GstElement *noVideo = gst_element_factory_make("fakesink", nullptr);
    g_object_set(playbin, "uri", uri, "audio-sink", sink, "video-sink", noVideo, nullptr);
    g_free(uri);
    g_signal_connect(playbin, "element-setup", G_CALLBACK(setUpElement), nullptr);
    return playbin;
}

/// Plays the file into `sinkDescription` up to its first sound and lets it go again.
/// Nothing when the file plays, else the reason. Runs on any thread.
std::optional<QString> checkFile(const QByteArray &fileName, const QByteArray &sinkDescription,
                                 std::chrono::milliseconds timeout)
{
    QString reason;
    GstElement *playbin = makePlaybin(fileName, sinkDescription, reason);
    if (!playbin)
        return reason;
    GstBus *bus = gst_element_get_bus(playbin);
    const GstStateChangeReturn change = gst_element_set_state(playbin, GST_STATE_PAUSED);
    bool ready = change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL;
    const gint64 deadline = g_get_monotonic_time() + std::chrono::microseconds(timeout).count();
    while (!ready && reason.isEmpty()) {
        // A failed state change has posted its error already.
        const gint64 left = change == GST_STATE_CHANGE_FAILURE
                                ? 0
                                : std::max<gint64>(0, deadline - g_get_monotonic_time());
        GstMessage *message = gst_bus_timed_pop_filtered(
            bus, GstClockTime(left) * GST_USECOND,
            GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE));
        if (!message)
            break;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
            reason = errorText(message);
        else
            ready = true;
        gst_message_unref(message);
    }
    // NULL joins every streaming thread.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(playbin);
    if (ready)
        return std::nullopt;
    if (reason.isEmpty()) {
        reason = change == GST_STATE_CHANGE_FAILURE
                     ? QCoreApplication::translate("platform::GstMediaPlayer",
                                                   "The sound file cannot be opened.")
                     : QCoreApplication::translate("platform::GstMediaPlayer",
                                                   "The sound file took too long to open.");
    }
    return reason;
}

/// Runs `then` (on the thread of `context`) at a turn of the event loop when no shown
/// window waits to be drawn for the first time, so that work started there stays off the
/// way to the first frame. A window that is not drawn within two seconds is not waited for.
void afterFirstFrames(QObject *context, std::function<void()> then)
{
    QTimer::singleShot(0, context, [context, then = std::move(then)]() mutable {
        QWindow *waiting = nullptr;
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            const auto undrawn = [](const QWindow *w) { return w->isVisible() && !w->isExposed(); };
            if (const auto it = std::find_if(windows.cbegin(), windows.cend(), undrawn); it != windows.cend())
                waiting = *it;
        }
        if (!waiting) {
            then();
            return;
        }
        // The window is drawn as its expose event is handled; look again after that.
        class ExposeWatch : public QObject
        {
        public:
            ExposeWatch(QWindow *window, QObject *context, std::function<void()> then)
                : QObject(window), m_context(context), m_then(std::move(then))
            {
                window->installEventFilter(this);
                QTimer::singleShot(2000, this, [this] { lookAgain(); });
            }
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Expose)
                    lookAgain();
                return false;
            }

        private:
            void lookAgain()
            {
                if (m_then && m_context)
                    afterFirstFrames(m_context, std::move(m_then));
                m_then = nullptr;
                deleteLater();
            }
            QPointer<QObject> m_context;
            std::function<void()> m_then;
        };
        new ExposeWatch(waiting, context, std::move(then));
    });
}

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
        if (m_mode != Mode::Playing)
            release(true);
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
    // READY opens the output (connects to the sound server), and no more: a pulsesink that
    // waits prerolled before it first plays puts all the time it waited in front of the
    // sound. The file is read when play() comes, which takes some milliseconds.
    if (gst_element_set_state(playbin, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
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
        return;
    }
    if (m_errorReported)
        return;
    m_errorReported = true;
    m_error = error;
    // The broken stream goes; the next play() starts over.
    release(false);
    m_mode = Mode::Stopped;
}

} // namespace platform
