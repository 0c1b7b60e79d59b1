#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace core {

/// What the command line asks of the main window at start.
///   parameter 1: "-t<minutes>" sets the countdown (0 to 999 minutes)
///   parameter 2: "-s<text>" shows a reminder text; with exactly "-t0" this is reminder mode
struct CommandLine
{
    static constexpr std::int32_t defaultSeconds = 720;
    static constexpr qsizetype maxParameterLength = 255;

    std::int32_t remainingSeconds = defaultSeconds;
    /// New text for the minutes field, or nothing to keep what the field shows.
    std::optional<QString> minutesText;
    /// Set when parameter 2 gave a reminder text (underscores already turned into blanks).
    std::optional<QString> reminderText;
    bool reminderMode = false;

    friend bool operator==(const CommandLine &, const CommandLine &) = default;
};

/// Reads the parameters that follow the program's own path.
[[nodiscard]] CommandLine parseCommandLine(const QStringList &parameters);

/// What the program does instead of starting the timer.
enum class InfoRequest { None, Help, Version };

/// "--help" or "--version" as the only parameter. Anywhere else they are ordinary
/// parameters, so that a reminder text or a count given with them still starts the timer.
[[nodiscard]] InfoRequest infoRequest(const QStringList &parameters);

} // namespace core
