#pragma once

#include "mediaplayer.h"

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <optional>

namespace platform {

class SoundChild;
struct SoundReport;

/// The alarm sound played by a child process (see soundprocess.h), so that the timer holds
/// nothing of GStreamer while it counts. A check (open()) runs in a child that ends with
/// its answer. A child that sounds is started by prepare() or play() and ends by itself
/// once it holds nothing: at the end of the sound, on an error, or when a stopped or
/// paused sound has been idle for a while, whose place the next child takes up. A child
/// that cannot start, crashes or stops answering is an error of the sound like any other.
class ProcessMediaPlayer final : public MediaPlayer
{
    Q_OBJECT
public:
    /// `program` is the sound program (soundProgramFor()); `childOptions` go to it after
    /// soundProcessOption. The program file is held open from here on: a package upgrade
    /// that replaces it leaves this timer its own.
    explicit ProcessMediaPlayer(QObject *parent, const QString &program, QStringList childOptions = {});
    ~ProcessMediaPlayer() override;

    /// The sound program of a timer in `timerDir`: beside it (a build, or a folder it was
    /// copied to with it), else where the package installs it.
    [[nodiscard]] static QString soundProgramFor(const QString &timerDir);

    using MediaPlayer::setFileName;
    void setFileName(const QByteArray &path) override { m_fileName = path; }
    [[nodiscard]] QByteArray fileName() const override { return m_fileName; }
    bool open() override;
    /// The check runs once the windows on the screen have been drawn for the first time.
    void openInBackground() override;
    /// Starts the child that sounds, without waiting for it.
    void prepare() override;
    void close() override;
    bool play() override;
    bool stop() override;
    bool pause() override;
    [[nodiscard]] Mode mode() const override { return m_mode; }
    [[nodiscard]] QString errorMessage() const override { return m_error; }

    /// Where playback is, asked of the child that sounds; nullopt when not known.
    [[nodiscard]] std::optional<std::chrono::milliseconds> position();
    /// The process id of the child that sounds, or 0 while there is none.
    [[nodiscard]] qint64 soundProcessId() const;
    /// The longest a child is waited for: its start, a check or a request to sound.
    void setAnswerTimeout(std::chrono::milliseconds timeout) { m_answerTimeout = timeout; }

private:
    SoundChild *startChild();
    /// The child that sounds, started with the file at the place held if there is none.
    SoundChild *soundChild();
    void send(SoundChild *child, const QByteArray &request);
    /// Waits until the child has answered every request sent to it. False when it did not
    /// (ended, or too slow: then it is ended and the reason set).
    bool waitForAnswers(SoundChild *child);
    void readReports(SoundChild *child);
    void apply(SoundChild *child, const SoundReport &report);
    void childEnded(SoundChild *child, const QString &reason);
    /// Lets the child go: it ends once its input is closed.
    void retire(SoundChild *child);
    void finishBackgroundOpen(bool playable, const QString &reason);

    QString m_program;
    /// The program file held open, or -1 when it cannot be opened (it then fails to start).
    int m_programFile = -1;
    QStringList m_childOptions;
    QByteArray m_fileName;
    QString m_error;
    Mode m_mode = Mode::NotReady;
    /// Where the next child that sounds starts: the place of one that ended idle.
    std::chrono::milliseconds m_place{0};
    SoundChild *m_sound = nullptr;
    /// The check of openInBackground(), while it runs.
    SoundChild *m_check = nullptr;
    /// Numbers the opened files, so that a background check of an earlier one is ignored.
    quint64 m_openNumber = 0;
    std::chrono::milliseconds m_answerTimeout{10000};
};

} // namespace platform
