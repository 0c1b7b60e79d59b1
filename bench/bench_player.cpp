// How quickly the alarm sound is checked and how quickly it sounds: for each format, the
// median over several runs of (a) open(), which plays the file into a fakesink up to its
// first sound and lets it go, and (b) the time from play() until the output reports the
// first millisecond played, both from a player that holds no playbin (what Play meets
// while counting) and from one that prepare() made ready (what the alarm meets).
//
// The output is a fakesink that keeps real time, and, when a PulseAudio server answers,
// pulsesink, whose position counts what the server has played.
//
// Usage: bench_player [runs]   (default 15)
#include "gstmediaplayer.h"
#include "soundfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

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

/// Whether a PulseAudio server takes a connection.
bool pulseAnswers()
{
    GstElement *sink = gst_element_factory_make("pulsesink", nullptr);
    if (!sink)
        return false;
    const bool ok = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return ok;
}

/// play() until the output has played a millisecond, for one run; nothing when it never did.
std::optional<double> timePlay(platform::GstMediaPlayer &player, bool prepared)
{
    if (!player.open())
        return std::nullopt;
    if (prepared) {
        player.prepare();
        QThread::msleep(300); // ready long before the alarm step
    }
    const auto beforePlay = Clock::now();
    player.play();
    std::optional<double> sounded;
    while (!sounded && Clock::now() - beforePlay < 5s) {
        if (const auto at = player.position(); at && at->count() > 0)
            sounded = milliseconds(Clock::now() - beforePlay);
        else
            QThread::usleep(200);
    }
    player.close();
    return sounded;
}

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

    // The very first open() of the process also starts GStreamer and reads its registry.
    {
        platform::GstMediaPlayer player;
        player.setFileName(wav);
        QElapsedTimer first;
        first.start();
        if (!player.open()) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(wav), qPrintable(player.errorMessage()));
            return 1;
        }
        std::printf("%s\nfirst open() of the process (GStreamer start-up + WAV): %.1f ms\n",
                    gst_version_string(), double(first.nsecsElapsed()) / 1e6);
    }
    std::vector<QByteArray> outputs{QByteArrayLiteral("fakesink sync=true")};
    if (pulseAnswers())
        outputs.push_back(QByteArrayLiteral("pulsesink"));
    else
        std::printf("no PulseAudio server answers: fakesink only\n");

    int failures = 0;
    for (const QByteArray &output : outputs) {
        std::printf("\noutput \"%s\", %d runs per format (milliseconds)\n", output.constData(), runs);
        std::printf("%-6s %10s %12s %18s %18s\n", "format", "cold open", "open median",
                    "play, released", "play, prepared");
        std::printf("%-6s %10s %12s %18s %18s\n", "", "", "", "median / max", "median / max");
        platform::GstMediaPlayer player(nullptr, output);
        for (const Format &format : formats) {
            player.setFileName(format.path);
            std::vector<double> opens;
            std::vector<double> released;
            std::vector<double> prepared;
            double coldOpen = 0;
            for (int run = 0; run <= runs; ++run) { // run 0: first time this format's plugins load
                QElapsedTimer open;
                open.start();
                if (!player.open()) {
                    std::fprintf(stderr, "%s: %s\n", format.name, qPrintable(player.errorMessage()));
                    ++failures;
                    break;
                }
                const double openMs = double(open.nsecsElapsed()) / 1e6;
                const auto fromReleased = timePlay(player, false);
                const auto fromPrepared = timePlay(player, true);
                if (!fromReleased || !fromPrepared) {
                    std::fprintf(stderr, "%s: nothing was played\n", format.name);
                    ++failures;
                    break;
                }
                if (run == 0) {
                    coldOpen = openMs;
                    continue;
                }
                opens.push_back(openMs);
                released.push_back(*fromReleased);
                prepared.push_back(*fromPrepared);
            }
            if (released.empty())
                continue;
            std::printf("%-6s %10.1f %12.1f %10.1f / %5.1f %10.1f / %5.1f\n", format.name, coldOpen,
                        median(opens), median(released),
                        *std::max_element(released.begin(), released.end()), median(prepared),
                        *std::max_element(prepared.begin(), prepared.end()));
        }
    }
    return failures == 0 ? 0 : 1;
}
