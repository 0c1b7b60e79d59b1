#pragma once

#include "mediaplayer.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {

/// The alarm sound on GStreamer: a playbin restricted to audio, prerolled by open() so that
/// play() starts at once. Bus messages reach the player as queued events, so finished()
/// and playback errors arrive through any Qt event loop.
class GstMediaPlayer final : public MediaPlayer
{
    Q_OBJECT
public:
    /// `audioSink` describes, in gst-launch syntax, what the sound goes to. Tests and
    /// benchmarks pass "fakesink sync=true" to play in real time without a sound card.
    explicit GstMediaPlayer(QObject *parent = nullptr,
                            QByteArray audioSink = QByteArrayLiteral("autoaudiosink"));
    ~GstMediaPlayer() override;

    using MediaPlayer::setFileName;
    void setFileName(const QByteArray &path) override { m_fileName = path; }
    [[nodiscard]] QByteArray fileName() const override { return m_fileName; }
    bool open() override;
    void close() override;
    bool play() override;
    bool stop() override;
    bool pause() override;
    [[nodiscard]] Mode mode() const override { return m_mode; }
    [[nodiscard]] QString errorMessage() const override { return m_error; }

    /// Where playback is in the open file, or nullopt when that is not known (yet).
    [[nodiscard]] std::optional<std::chrono::milliseconds> position() const;

    /// The longest open() waits for the file to be ready; past it the file counts as
    /// unplayable, so that a strange file can't freeze the window.
    void setOpenTimeout(std::chrono::milliseconds timeout) { m_openTimeout = timeout; }

private:
    struct Pipeline;

    bool fail(const QString &reason);
    void handleBusEvent(quint64 generation, bool endOfStream, const QString &error);

    QByteArray m_audioSink;
    QByteArray m_fileName;
    QString m_error;
    std::unique_ptr<Pipeline> m_pipeline;
    /// Tells the messages of the open pipeline from those still queued from a closed one.
    quint64 m_generation = 0;
    Mode m_mode = Mode::NotReady;
    /// The sound played to its end: the next play() rewinds.
    bool m_atEnd = false;
    /// An error stopped the pipeline (it is back in READY): the next play() starts over.
    bool m_broken = false;
    /// Only the first error after open() or play() is the reason worth reporting.
    bool m_errorReported = false;
    std::chrono::milliseconds m_openTimeout{4000};
};

} // namespace platform
