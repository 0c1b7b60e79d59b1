#include "gstmediaplayer.h"

namespace platform {

GstMediaPlayer::GstMediaPlayer(QObject *parent)
    : MediaPlayer(parent)
{
}

GstMediaPlayer::~GstMediaPlayer() = default;

bool GstMediaPlayer::open()
{
    m_error = QStringLiteral("Sound playback is not available.");
    return false;
}

void GstMediaPlayer::close() {}
bool GstMediaPlayer::play() { return false; }
bool GstMediaPlayer::stop() { return false; }
bool GstMediaPlayer::pause() { return false; }

MediaPlayer::Mode GstMediaPlayer::mode() const
{
    return Mode::NotReady;
}

} // namespace platform
