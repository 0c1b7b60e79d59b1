#pragma once

#include "mediaplayer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace platform {

/// The alarm sound runs in a child process of the timer's own (the same program, started
/// with this option), so that GStreamer's libraries, plugins and registry, which no process
/// can unload, live only as long as a sound is checked or played.
inline constexpr char soundProcessOption[] = "--alarm-sound-process";
/// Set by the timer for its child, to its own process id. Without it the option is an
/// ordinary parameter, as any other the timer does not know.
inline constexpr char soundProcessVariable[] = "BRISKO_TIMER_SOUND_PROCESS";

/// Whether the program was started as the timer's sound process.
[[nodiscard]] bool isSoundProcess(int argc, char **argv);

/// The sound process's work, under a QCoreApplication: reads requests from its standard
/// input and answers on its standard output, one line each, until the player holds nothing
/// any more or the input ends. `options` follow soundProcessOption:
///   --audio-sink=DESCRIPTION   what the sound goes to (gst-launch syntax)
///   --check-sink=DESCRIPTION   what a file is checked into
///   --idle-release=MS          how long a sound that does not play is held
[[nodiscard]] int runSoundProcess(const QStringList &options);

/// One line from the sound process: what it says, and the player's state after it.
struct SoundReport
{
    enum class Kind { Reply, Finished, Changed, Released };
    Kind kind = Kind::Reply;
    bool ok = false;
    MediaPlayer::Mode mode = MediaPlayer::Mode::NotReady;
    /// Where playback is, when known.
    std::optional<std::chrono::milliseconds> position;
    QString error;

    [[nodiscard]] QByteArray toLine() const;
    [[nodiscard]] static std::optional<SoundReport> fromLine(const QByteArray &line);
};

} // namespace platform
