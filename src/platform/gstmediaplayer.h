#pragma once

#include "mediaplayer.h"

#include <QByteArray>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QThread;

namespace platform {

/// The alarm sound on GStreamer, light while it waits for the alarm. open() plays the file
/// into a fakesink up to its first sound to see that it plays, and keeps nothing of it. The
/// playbin that sounds (restricted to audio, connected to the sound output) is made by
/// prepare() or play(), and let go when the sound ended or failed, or when it has been
/// stopped or paused for a while; a stopped or paused sound keeps its place all the same.
/// Bus messages reach the player as queued events, so finished() and playback errors
/// arrive through any Qt event loop.
class GstMediaPlayer final : public MediaPlayer
{
    Q_OBJECT
public:
    /// `audioSink` describes, in gst-launch syntax, what the sound goes to, and `checkSink`
    /// what open() plays the file into. Tests and benchmarks pass "fakesink sync=true" to
    /// play in real time without a sound card.
    explicit GstMediaPlayer(QObject *parent = nullptr,
                            QByteArray audioSink = QByteArrayLiteral("autoaudiosink"),
                            QByteArray checkSink = QByteArrayLiteral("fakesink"));
    ~GstMediaPlayer() override;

    using MediaPlayer::setFileName;
    void setFileName(const QByteArray &path) override { m_fileName = path; }
    [[nodiscard]] QByteArray fileName() const override { return m_fileName; }
    bool open() override;
    /// Takes the file as open without checking it, for a file checked before: play() starts
    /// at `place` and reports what goes wrong.
    void openAt(std::chrono::milliseconds place);
    /// GStreamer starts, and the file is checked, on a thread of its own once the windows
    /// on the screen have been drawn for the first time.
    void openInBackground() override;
    void prepare() override;
    void close() override;
    bool play() override;
    bool stop() override;
    bool pause() override;
    [[nodiscard]] Mode mode() const override { return m_mode; }
    [[nodiscard]] QString errorMessage() const override { return m_error; }

    /// Where playback is in the open file, or nullopt when that is not known (yet).
    [[nodiscard]] std::optional<std::chrono::milliseconds> position() const;
    /// True while the playbin that sounds exists, ready or getting ready to play.
    [[nodiscard]] bool isPrepared() const { return m_pipeline != nullptr; }

    /// The longest open() waits for the file to be ready; past it the file counts as
    /// unplayable, so that a strange file can't freeze the window.
    void setOpenTimeout(std::chrono::milliseconds timeout) { m_openTimeout = timeout; }
    /// How long a playbin that does not play is kept before it is let go.
    void setIdleRelease(std::chrono::milliseconds idle) { m_idleRelease.setInterval(idle); }

Q_SIGNALS:
    /// The mode, the reason or the playbin changed by itself: at the end of the sound, on
    /// an error while playing, or when an idle playbin was let go.
    void changed();

private:
    struct Pipeline;

    bool fail(const QString &reason);
    void finishBackgroundOpen(quint64 opening, const std::optional<QString> &failure);
    /// Makes the playbin that sounds, at the place where the sound was left.
    bool makePipeline();
    /// Lets the playbin go, keeping its place for the next one or going back to the start.
    void release(bool keepPlace);
    void releaseWhenIdle();
    void handleBusEvent(quint64 pipeline, bool endOfStream, const QString &error);

    QByteArray m_audioSink;
    QByteArray m_checkSink;
    QByteArray m_fileName;
    QString m_error;
    std::unique_ptr<Pipeline> m_pipeline;
    /// Numbers the playbins, so that messages still queued from one let go are ignored.
    quint64 m_pipelineNumber = 0;
    /// Numbers the opened files, so that a background check of an earlier one is ignored.
    quint64 m_openNumber = 0;
    Mode m_mode = Mode::NotReady;
    /// Where the next playbin starts, in nanoseconds: the place of one let go.
    qint64 m_resumeAt = 0;
    /// The playbin failed to play: the next play() starts over with a new one.
    bool m_broken = false;
    /// Only the first error after open() or play() is the reason worth reporting.
    bool m_errorReported = false;
    std::chrono::milliseconds m_openTimeout{4000};
    QTimer m_idleRelease;
    /// Background checks; a check still running when the player goes is waited for.
    std::vector<std::unique_ptr<QThread>> m_checks;
};

} // namespace platform
