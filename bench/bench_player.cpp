// How quickly the alarm sound is ready and how quickly it sounds: for each format, the
// median over several runs of (a) open(), which prerolls the file, and (b) the time from
// play() to the first audio buffer reaching the sink. The sink is a fakesink that keeps
// real time, so no sound card is needed; its "handoff" signal marks the first buffer.
//
// Usage: bench_player [runs]   (default 15)
#include "gstmediaplayer.h"
#include "soundfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

/// When the first rendered buffer since reset() reached a fakesink.
class FirstBuffer
{
public:
    void reset()
    {
        const std::lock_guard lock(m_mutex);
        m_at.reset();
    }
    void mark()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_at)
                return;
            m_at = Clock::now();
        }
        m_arrived.notify_all();
    }
    std::optional<Clock::time_point> wait(Clock::duration timeout)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.wait_for(lock, timeout, [this] { return m_at.has_value(); });
        return m_at;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::optional<Clock::time_point> m_at;
};

FirstBuffer firstBuffer;

/// A hook on every fakesink's "handoff" signal: the player keeps its pipeline to itself.
void watchFakesinkHandoffs()
{
    GstElement *probe = gst_element_factory_make("fakesink", nullptr);
    const guint handoff = g_signal_lookup("handoff", G_OBJECT_TYPE(probe));
    g_signal_add_emission_hook(
        handoff, 0,
        [](GSignalInvocationHint *, guint, const GValue *, gpointer) -> gboolean {
            firstBuffer.mark();
            return TRUE; // stay installed
        },
        nullptr, nullptr);
    gst_object_unref(probe);
}

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Format
{
    const char *name;
    QString path;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    const QString midi = dir.filePath(QStringLiteral("tone.mid"));
    if (!dir.isValid() || !soundfiles::writeWav(wav) || !soundfiles::writeMidi(midi)) {
        std::fprintf(stderr, "cannot write the sound files to %s\n", qPrintable(dir.path()));
        return 1;
    }
    const QString data = QStringLiteral(BRISKO_SOUND_DATA_DIR "/");
    const std::vector<Format> formats{
        {"WAV", wav},
        {"MP3", data + u"tone.mp3"},
        {"MIDI", midi},
        {"OGG", data + u"tone.ogg"},
        {"AVI", data + u"tone.avi"},
        {"FLAC", data + u"tone.flac"},
        {"Opus", data + u"tone.opus"},
        {"M4A", data + u"tone.m4a"},
    };

    platform::GstMediaPlayer player(nullptr, QByteArrayLiteral("fakesink sync=true signal-handoffs=true"));

    // The very first open() of the process also starts GStreamer and reads its registry.
    player.setFileName(wav);
    QElapsedTimer first;
    first.start();
    if (!player.open()) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(wav), qPrintable(player.errorMessage()));
        return 1;
    }
    const double firstOpen = double(first.nsecsElapsed()) / 1e6;
    player.close();
    watchFakesinkHandoffs();

    std::printf("%s, %d runs per format, fakesink sync=true\n", gst_version_string(), runs);
    std::printf("first open() of the process (GStreamer start-up + WAV): %.1f ms\n\n", firstOpen);
    std::printf("%-6s %12s %14s %16s %18s\n", "format", "cold open ms", "open median ms",
                "play->buffer ms", "play->buffer max ms");
    int failures = 0;
    for (const Format &format : formats) {
        player.setFileName(format.path);
        std::vector<double> opens;
        std::vector<double> starts;
        double coldOpen = 0;
        for (int run = 0; run <= runs; ++run) { // run 0: first time this format's plugins load
            const auto beforeOpen = Clock::now();
            if (!player.open()) {
                std::fprintf(stderr, "%s: %s\n", format.name, qPrintable(player.errorMessage()));
                ++failures;
                break;
            }
            const double open = milliseconds(Clock::now() - beforeOpen);
            firstBuffer.reset();
            const auto beforePlay = Clock::now();
            player.play();
            const auto buffer = firstBuffer.wait(5s);
            player.close();
            if (!buffer) {
                std::fprintf(stderr, "%s: no buffer reached the sink\n", format.name);
                ++failures;
                break;
            }
            if (run == 0) {
                coldOpen = open;
                continue;
            }
            opens.push_back(open);
            starts.push_back(milliseconds(*buffer - beforePlay));
        }
        if (starts.empty())
            continue;
        std::printf("%-6s %12.2f %14.2f %16.3f %18.3f\n", format.name, coldOpen, median(opens),
                    median(starts), *std::max_element(starts.begin(), starts.end()));
    }
    return failures == 0 ? 0 : 1;
}
