#pragma once

#include "soundprotocol.h"

#include <QStringList>

namespace platform {

/// Whether the program was started by the timer as its sound process.
[[nodiscard]] bool isSoundProcess(int argc, char **argv);

/// The sound process's work, under a QCoreApplication: reads requests from its standard
/// input and answers on its standard output, one line each, until the player holds nothing
/// any more or the input ends. `options` follow soundProcessOption:
///   --audio-sink=DESCRIPTION   what the sound goes to (gst-launch syntax)
///   --check-sink=DESCRIPTION   what a file is checked into
///   --idle-release=MS          how long a sound that does not play is held
[[nodiscard]] int runSoundProcess(const QStringList &options);

} // namespace platform
