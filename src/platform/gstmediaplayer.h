#pragma once

#include "mediaplayer.h"

namespace platform {

/// The alarm sound on GStreamer.
class GstMediaPlayer final : public MediaPlayer
{
    Q_OBJECT
public:
    explicit GstMediaPlayer(QObject *parent = nullptr);
    ~GstMediaPlayer() override;

    void setFileName(const QString &path) override { m_fileName = path; }
    [[nodiscard]] QString fileName() const override { return m_fileName; }
    bool open() override;
    void close() override;
    bool play() override;
    bool stop() override;
    bool pause() override;
    [[nodiscard]] Mode mode() const override;
    [[nodiscard]] QString errorMessage() const override { return m_error; }

private:
    QString m_fileName;
    QString m_error;
};

} // namespace platform
