#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace core {

/// The five-line settings file: sound file path, window left, window top, two reserved
/// lines. Written with CR LF after every line; read with CR LF, CR or LF, up to a NUL.
struct SettingsContents
{
    /// Line 1, when the file had at least one line: the sound file's name as the file
    /// system has it, bytes that need not be valid text.
    std::optional<QByteArray> mediaFileName;
    /// Lines 2 and 3, only when the file had three lines and both are integers.
    std::optional<int> left;
    std::optional<int> top;

    [[nodiscard]] bool hasPosition() const { return left.has_value() && top.has_value(); }
    friend bool operator==(const SettingsContents &, const SettingsContents &) = default;
};

[[nodiscard]] SettingsContents parseSettings(const QByteArray &bytes);

/// The path is written byte for byte. One that holds a line break or NUL cannot be one
/// line of the file: it is stored as an empty line instead, so the position lines stay
/// where they belong.
[[nodiscard]] QByteArray serializeSettings(const QByteArray &mediaFileName, int left, int top);
/// The same for a path held as text, in the file system's encoding.
[[nodiscard]] QByteArray serializeSettings(const QString &mediaFileName, int left, int top);

/// True for the folders where installed programs live (/usr/bin, /opt/..., ...).
[[nodiscard]] bool isSystemProgramDir(const QString &dir);

/// Where the settings file lives. It sits beside the executable; where that directory is
/// not writable or is a system program folder (an installed program) the same file lives
/// in the per-user configuration directory, and a file beside the executable is still
/// read while there is no user one.
class SettingsLocation
{
public:
    static constexpr char fileName[] = "Brisko-Timer.ini";

    SettingsLocation(QString appDir, QString userConfigDir);

    /// The file to read at start, or nothing on a first start.
    [[nodiscard]] std::optional<QString> fileToRead() const;
    /// The file that saving replaces.
    [[nodiscard]] QString fileToWrite() const;

private:
    [[nodiscard]] bool appDirWritable() const;

    QString m_appFile;
    QString m_userFile;
};

/// Reads a whole settings file; nothing when it cannot be opened.
[[nodiscard]] std::optional<QByteArray> readSettingsFile(const QString &path);

/// Replaces the file with new contents. The new text is written beside the old file and
/// renamed over it, so a failed or interrupted write keeps the previous settings. A
/// read-only old file is still replaced, and the new one is writable.
bool writeSettingsFile(const QString &path, const QByteArray &contents);

} // namespace core
