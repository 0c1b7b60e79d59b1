#pragma once

#include "mediaplayer.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace platform {

/// The alarm sound runs in a program of its own (brisko-timer-sound), started by the timer
/// with this option, so that GStreamer's libraries, plugins and registry, which no process
/// can unload, live only as long as a sound is checked or played. The timer itself never
/// loads them.
inline constexpr char soundProcessOption[] = "--alarm-sound-process";
/// Set by the timer for its child, to its own process id. Without it the sound program
/// does not run.
inline constexpr char soundProcessVariable[] = "BRISKO_TIMER_SOUND_PROCESS";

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
