#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// File names as the file system keeps them: bytes. On Linux they need not be valid text in
// any encoding, and a QString cannot carry such a name unchanged, so the sound file's name
// stays a QByteArray from the settings file to the player and back.

enum class FileKind { Missing, File, Directory, Other };

/// What `path` names, links followed.
[[nodiscard]] FileKind fileKind(const QByteArray &path);

/// The last part of `path`, as text to show; bytes that are no valid text show as
/// replacement characters.
[[nodiscard]] QString displayFileName(const QByteArray &path);

} // namespace platform
