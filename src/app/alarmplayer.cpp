// The alarm sound: choosing, dropping, playing, pausing and stopping it.
#include "timerwindow.h"
#include "dialogs.h"
#include "filenames.h"
#include "mediaplayer.h"
#include "mince.h"
#include "picturebutton.h"
#include "skinedit.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

QString shortName(const QByteArray &path)
{
    return core::mince(u' ' + platform::displayFileName(path), 35);
}

bool fileExists(const QByteArray &path)
{
    return platform::fileKind(path) == platform::FileKind::File;
}

} // namespace

void TimerWindow::playSound()
{
    if (!m_mediaLoaded || !m_playSoundAction->isChecked() || m_isPlaying)
        return;
    m_isPlaying = true;
    if (!m_services.player->play())
        return;
    setLamp(Button::Play, true);
    setLamp(Button::Pause, false);
    setLamp(Button::Stop, false);
}

void TimerWindow::stopSound()
{
    if (!m_mediaLoaded)
        return;
    m_isPlaying = false;
    if (!m_services.player->stop())
        return;
    setLamp(Button::Pause, false);
    setLamp(Button::Play, false);
}

void TimerWindow::playClicked()
{
    playSound();
}

void TimerWindow::stopClicked()
{
    stopSound();
}

void TimerWindow::pauseClicked()
{
    if (m_services.player->mode() == platform::MediaPlayer::Mode::Paused) {
        playSound();
        setLamp(Button::Pause, false);
        return;
    }
    // With no sound open there is nothing to pause: flags and lamps stay as they are.
    if (!m_services.player->pause())
        return;
    m_isPlaying = false;
    setLamp(Button::Pause, true);
    setLamp(Button::Stop, false);
    setLamp(Button::Play, false);
}

void TimerWindow::loadSoundFile(const QString &path, LoadEntry entry)
{
    if (m_mediaLoaded)
        m_services.player->close();
    m_services.player->setFileName(path);
    m_mediaLoaded = true;
    if (!m_services.player->open()) {
        reportOpenError();
        return;
    }
    m_soundLine->setText(shortName(QFile::encodeName(path)));
    if (entry == LoadEntry::OpenButton) {
        m_openDialogInitialDir = QFileInfo(path).absolutePath();
        m_openDialogFileName = QStringLiteral("*.mp3");
    }
    m_playSoundAction->setChecked(true);
}

void TimerWindow::reportOpenError()
{
    m_errorText = QStringLiteral("ErrorCode: ") + QString::number(0) + QStringLiteral("\r\n");
    m_services.dialogs->error(this, m_errorText + m_services.player->errorMessage());
    m_mediaLoaded = false;
    m_playSoundAction->setChecked(false);
    setSecondLineRed();
}

void TimerWindow::reopenRememberedSound()
{
    if (!fileExists(m_mediaFileName)) {
        m_playSoundAction->setChecked(false);
        return;
    }
    m_services.player->setFileName(m_mediaFileName);
    m_soundLine->setText(shortName(m_mediaFileName));
    m_mediaLoaded = true;
    // Opening takes longer than drawing the window: the window comes first, and the file
    // counts as playable until the player says otherwise, so that an alarm at the first
    // tick (reminder mode) still sounds.
    m_playSoundAction->setChecked(true);
    connect(m_services.player, &platform::MediaPlayer::opened, this,
            &TimerWindow::onRememberedSoundOpened, Qt::SingleShotConnection);
    m_services.player->openInBackground();
}

void TimerWindow::onRememberedSoundOpened(bool playable)
{
    if (playable)
        return;
    // No box at start: the line says it all until the user picks another file.
    setSecondLineRed();
    m_soundLine->setText(selectMp3Text);
    m_playSoundAction->setChecked(false);
}

void TimerWindow::prepareAlarmSound()
{
    if (m_mediaLoaded && m_playSoundAction->isChecked() && !m_isPlaying)
        m_services.player->prepare();
}

void TimerWindow::chooseSoundFile()
{
    setLamp(Button::OpenMP3, true);
    m_buttons[static_cast<int>(Button::OpenMP3)]->repaint();
    setCountdownEnabled(false);
    const auto file = m_services.dialogs->openFile(
        this, {m_openDialogInitialDir, m_openDialogFileName, openDialogFilter});
    if (file)
        loadSoundFile(*file, LoadEntry::OpenButton);
    setCountdownEnabled(true);
    setLamp(Button::OpenMP3, false);
    moveFocusToSink();
}

void TimerWindow::onPlaySoundTriggered()
{
    // The menu flips a checkable entry by itself; here only the command decides.
    m_playSoundAction->setChecked(!m_playSoundAction->isChecked());
    togglePlaySound();
}

void TimerWindow::togglePlaySound()
{
    setCountdownEnabled(false);
    if (m_playSoundAction->isChecked()) {
        stopSound();
        m_playSoundAction->setChecked(false);
    } else if (fileExists(m_services.player->fileName())) {
        m_playSoundAction->setChecked(true);
    } else {
        const auto file = m_services.dialogs->openFile(
            this, {m_openDialogInitialDir, m_openDialogFileName, openDialogFilter});
        if (file)
            loadSoundFile(*file, LoadEntry::PlayCommand);
    }
    setCountdownEnabled(true);
}

void TimerWindow::dropFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    loadSoundFile(paths.constFirst(), LoadEntry::Drop);
    m_isPlaying = false;
}

void TimerWindow::onPlayerFinished()
{
    // The sound ended by itself: play may start it again (the alarm itself still plays
    // once per arrival at zero).
    m_isPlaying = false;
    setLamp(Button::Play, false);
}

void TimerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

void TimerWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        // Only files are sounds; a web address is never handed to the player.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    dropFiles(paths);
}
