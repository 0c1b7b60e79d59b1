#include "gstplaybin.h"

#include "filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace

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

} // namespace platform
