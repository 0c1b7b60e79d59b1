// The alarm sound: choosing, dropping, playing, pausing and stopping it.
#include "mainwindow.h"
#include "dialogs.h"
#include "filenames.h"
#include "mediaplayer.h"
#include "mince.h"
#include "picturewidget.h"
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

void TFormBriskoTimer::playMediaPlayer()
{
    if (!m_mediaLoaded || !mnuPlayMP3OrNot->isChecked() || m_isPlaying)
        return;
    m_isPlaying = true;
    if (!m_services.player->play())
        return;
    setLamp(Button::Play, true);
    setLamp(Button::Pause, false);
    setLamp(Button::Stop, false);
}

void TFormBriskoTimer::stopMediaPlayer()
{
    if (!m_mediaLoaded)
        return;
    m_isPlaying = false;
    if (!m_services.player->stop())
        return;
    setLamp(Button::Pause, false);
    setLamp(Button::Play, false);
}

void TFormBriskoTimer::btnPlayNormalClick()
{
    playMediaPlayer();
}

void TFormBriskoTimer::btnStopNormalClick()
{
    stopMediaPlayer();
}

void TFormBriskoTimer::btnPauseNormalClick()
{
    if (m_services.player->mode() == platform::MediaPlayer::Mode::Paused) {
        playMediaPlayer();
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

void TFormBriskoTimer::loadSoundFile(const QString &path, LoadEntry entry)
{
    if (m_mediaLoaded)
        m_services.player->close();
    m_services.player->setFileName(path);
    m_mediaLoaded = true;
    if (!m_services.player->open()) {
        reportOpenError();
        return;
    }
    edtSecondTextLine->setText(shortName(QFile::encodeName(path)));
    if (entry == LoadEntry::OpenButton) {
        m_openDialogInitialDir = QFileInfo(path).absolutePath();
        m_openDialogFileName = QStringLiteral("*.mp3");
    }
    mnuPlayMP3OrNot->setChecked(true);
}

void TFormBriskoTimer::reportOpenError()
{
    m_errorText = QStringLiteral("ErrorCode: ") + QString::number(0) + QStringLiteral("\r\n");
    m_services.dialogs->error(this, m_errorText + m_services.player->errorMessage());
    m_mediaLoaded = false;
    mnuPlayMP3OrNot->setChecked(false);
    setSecondLineRed();
}

void TFormBriskoTimer::reopenRememberedSound()
{
    if (!fileExists(m_mediaFileName)) {
        mnuPlayMP3OrNot->setChecked(false);
        return;
    }
    m_services.player->setFileName(m_mediaFileName);
    edtSecondTextLine->setText(shortName(m_mediaFileName));
    m_mediaLoaded = true;
    // Opening takes longer than drawing the window: the window comes first, and the file
    // counts as playable until the player says otherwise, so that an alarm at the first
    // tick (reminder mode) still sounds.
    mnuPlayMP3OrNot->setChecked(true);
    connect(m_services.player, &platform::MediaPlayer::opened, this,
            &TFormBriskoTimer::onRememberedSoundOpened, Qt::SingleShotConnection);
    m_services.player->openInBackground();
}

void TFormBriskoTimer::onRememberedSoundOpened(bool playable)
{
    if (playable)
        return;
    // No box at start: the line says it all until the user picks another file.
    setSecondLineRed();
    edtSecondTextLine->setText(txtSelectMP3);
    mnuPlayMP3OrNot->setChecked(false);
}

void TFormBriskoTimer::prepareAlarmSound()
{
    if (m_mediaLoaded && mnuPlayMP3OrNot->isChecked() && !m_isPlaying)
        m_services.player->prepare();
}

void TFormBriskoTimer::btnOpenMP3NormalClick()
{
    setLamp(Button::OpenMP3, true);
    pictureButton(Button::OpenMP3).active->repaint();
    setCountdownEnabled(false);
    const auto file = m_services.dialogs->openFile(
        this, {m_openDialogInitialDir, m_openDialogFileName, openDialogFilter});
    if (file)
        loadSoundFile(*file, LoadEntry::OpenButton);
    setCountdownEnabled(true);
    setLamp(Button::OpenMP3, false);
    moveFocusToSink();
}

void TFormBriskoTimer::onPlayMP3Triggered()
{
    // The menu flips a checkable entry by itself; here only the command decides.
    mnuPlayMP3OrNot->setChecked(!mnuPlayMP3OrNot->isChecked());
    mnuPlayMP3OrNotClick();
}

void TFormBriskoTimer::mnuPlayMP3OrNotClick()
{
    setCountdownEnabled(false);
    if (mnuPlayMP3OrNot->isChecked()) {
        stopMediaPlayer();
        mnuPlayMP3OrNot->setChecked(false);
    } else if (fileExists(m_services.player->fileName())) {
        mnuPlayMP3OrNot->setChecked(true);
    } else {
        const auto file = m_services.dialogs->openFile(
            this, {m_openDialogInitialDir, m_openDialogFileName, openDialogFilter});
        if (file)
            loadSoundFile(*file, LoadEntry::PlayCommand);
    }
    setCountdownEnabled(true);
}

void TFormBriskoTimer::dropFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    loadSoundFile(paths.constFirst(), LoadEntry::Drop);
    m_isPlaying = false;
}

void TFormBriskoTimer::onPlayerFinished()
{
    // The sound ended by itself: play may start it again (the alarm itself still plays
    // once per arrival at zero).
    m_isPlaying = false;
    setLamp(Button::Play, false);
}

void TFormBriskoTimer::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile())
        event->acceptProposedAction();
}

void TFormBriskoTimer::dropEvent(QDropEvent *event)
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
