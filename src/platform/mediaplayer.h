#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

namespace platform {

/// Plays one sound file at a time, the way the alarm needs it: open a file (which checks
/// that it plays), play from the current position (rewinding when at the end), pause,
/// stop, close.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    enum class Mode { NotReady, Stopped, Playing, Paused };
    Q_ENUM(Mode)

    using QObject::QObject;

    /// The file's name as the file system has it (see filenames.h).
    virtual void setFileName(const QByteArray &path) = 0;
    /// A name held as text, from a dialog or a drop.
    void setFileName(const QString &path) { setFileName(QFile::encodeName(path)); }
    [[nodiscard]] virtual QByteArray fileName() const = 0;

    /// Opens the file named by fileName(), closing a file still open first. Returns false
    /// when the file cannot be played; errorMessage() then says why.
    virtual bool open() = 0;
    /// Opens the file as open() does, without keeping the caller waiting: opened() tells
    /// the outcome later. Meanwhile the file counts as open, so play() may come first.
    virtual void openInBackground() { Q_EMIT opened(open()); }
    /// Gets the open file ready to sound at once, for a play() that is due soon. play()
    /// does it by itself otherwise.
    virtual void prepare() {}
    /// Closes the open file, if any.
    virtual void close() = 0;
    /// These return false when no file is open ("No MCI device open").
    virtual bool play() = 0;
    virtual bool stop() = 0;
    /// Pauses while playing, resumes while paused, does nothing otherwise.
    virtual bool pause() = 0;

    /// NotReady while no file is open.
    [[nodiscard]] virtual Mode mode() const = 0;
    [[nodiscard]] virtual QString errorMessage() const = 0;

Q_SIGNALS:
    /// The sound reached its end by itself.
    void finished();
    /// The outcome of openInBackground(): false when the file cannot be played, and then
    /// it is closed.
    void opened(bool playable);
};

} // namespace platform
