#pragma once

#include "mediaplayer.h"

#include <QSet>
#include <QStringList>

namespace platform {

/// A player that plays nothing. Files listed in `unplayable` (or any path when
/// `failEveryOpen` is set) fail to open; every request is recorded. It opens at once, also
/// when asked to open in the background.
class FakeMediaPlayer final : public MediaPlayer
{
    Q_OBJECT
public:
    using MediaPlayer::MediaPlayer;

    using MediaPlayer::setFileName;
    void setFileName(const QByteArray &path) override { m_fileName = path; }
    [[nodiscard]] QByteArray fileName() const override { return m_fileName; }

    bool open() override
    {
        calls.append(QStringLiteral("open"));
        m_mode = Mode::NotReady;
        if (failEveryOpen || unplayable.contains(QFile::decodeName(m_fileName))) {
            m_error = QStringLiteral("The file cannot be played.");
            return false;
        }
        m_mode = Mode::Stopped;
        return true;
    }
    /// Counted, not listed in calls: the countdown asks for it near zero.
    void prepare() override { ++prepares; }
    void close() override
    {
        calls.append(QStringLiteral("close"));
        m_mode = Mode::NotReady;
    }
    bool play() override
    {
        calls.append(QStringLiteral("play"));
        if (m_mode == Mode::NotReady)
            return false;
        ++plays;
        m_mode = Mode::Playing;
        return true;
    }
    bool stop() override
    {
        calls.append(QStringLiteral("stop"));
        if (m_mode == Mode::NotReady)
            return false;
        m_mode = Mode::Stopped;
        return true;
    }
    bool pause() override
    {
        calls.append(QStringLiteral("pause"));
        if (m_mode == Mode::NotReady)
            return false;
        if (m_mode == Mode::Playing)
            m_mode = Mode::Paused;
        else if (m_mode == Mode::Paused)
            m_mode = Mode::Playing;
        return true;
    }
    [[nodiscard]] Mode mode() const override { return m_mode; }
    [[nodiscard]] QString errorMessage() const override { return m_error; }

    /// Test side: the sound reaches its end.
    void finishPlaying()
    {
        m_mode = Mode::Stopped;
        Q_EMIT finished();
    }

    QSet<QString> unplayable;
    bool failEveryOpen = false;
    QStringList calls;
    int plays = 0;
    int prepares = 0;

private:
    QByteArray m_fileName;
    QString m_error;
    Mode m_mode = Mode::NotReady;
};

} // namespace platform
