/*
 * Keeps a media player, a text line and three flags in step: whether a file is loaded, whether it
 * plays and whether the alarm may sound. A file comes from the settings through reopen(), which
 * has the player open it in the background, or from the dialog or a drop through load(), which
 * opens it on the spot. play() and prepare() act only with a file loaded, the alarm on and nothing
 * playing. Lamps, countdown and focus are not touched here but told by signals.
 */
#include "alarmsound.h"
#include "dialogs.h"
#include "elidemiddle.h"
#include "filenames.h"
#include "mediaplayer.h"
#include "skinedit.h"
#include "skinstyle.h"

#include <QFileInfo>

namespace {

QString shortName(const QByteArray &path)
{
    return core::elideMiddle(u' ' + platform::displayFileName(path), 35);
}

bool fileExists(const QByteArray &path)
{
    return platform::fileKind(path) == platform::FileKind::File;
}

} // namespace

AlarmSound::AlarmSound(platform::MediaPlayer *player, platform::Dialogs *dialogs, QWidget *window)
    : QObject(window)
    , m_player(player)
    , m_dialogs(dialogs)
    , m_window(window)
    , m_line(new SkinEdit(QStringLiteral("soundLine"), 10, selectMp3Text(), SkinEdit::Clipboard::CopyOnly,
                          window))
{
    setObjectName(QStringLiteral("alarmSound"));
    m_line->setGeometry(44, 79, 100, 11);
    makeTextLine(m_line);
    m_line->setAccessibleName(tr("Sound file"));
    connect(m_line, &SkinEdit::clicked, this, &AlarmSound::chooseFile);
    connect(m_player, &platform::MediaPlayer::finished, this, &AlarmSound::onFinished);
}

void AlarmSound::play()
{
    // m_playing blocks a second start; stop(), a successful pause, onFinished() and a drop clear
    // it again.
    if (!m_loaded || !m_alarmOn || m_playing)
        return;
    m_playing = true;
    if (!m_player->play())
        return;
    Q_EMIT lampChanged(Lamp::Play, true);
    Q_EMIT lampChanged(Lamp::Pause, false);
    Q_EMIT lampChanged(Lamp::Stop, false);
}

void AlarmSound::stop()
{
    if (!m_loaded)
        return;
    m_playing = false;
    if (!m_player->stop())
        return;
    Q_EMIT lampChanged(Lamp::Pause, false);
    Q_EMIT lampChanged(Lamp::Play, false);
}

void AlarmSound::pauseOrResume()
{
    // Resuming goes through play(), whose guard lets it pass because the pause cleared m_playing.
    if (m_player->mode() == platform::MediaPlayer::Mode::Paused) {
        play();
        Q_EMIT lampChanged(Lamp::Pause, false);
        return;
    }
    // With no sound open there is nothing to pause: flags and lamps stay as they are.
    if (!m_player->pause())
        return;
    m_playing = false;
    Q_EMIT lampChanged(Lamp::Pause, true);
    Q_EMIT lampChanged(Lamp::Stop, false);
    Q_EMIT lampChanged(Lamp::Play, false);
}

void AlarmSound::prepare()
{
    if (m_loaded && m_alarmOn && !m_playing)
        m_player->prepare();
}

void AlarmSound::load(const QString &path, Entry entry)
{
    // The old file is closed before the player takes the new name. m_loaded is set ahead of open()
    // and taken back by reportOpenError() on failure, which also turns the alarm off; success
    // turns it on, even if it was silenced before.
    if (m_loaded)
        m_player->close();
    m_player->setFileName(path);
    m_loaded = true;
    if (m_player->open()) {
        m_line->setText(shortName(QFile::encodeName(path)));
        // Only a file picked through chooseFile() moves the dialog's starting folder: after
        // /music/a.mp3 the next dialog starts in /music, while a drop or the Play MP3 command
        // leaves the folder as it was.
        if (entry == Entry::OpenButton) {
            m_openDialogInitialDir = QFileInfo(path).absolutePath();
            m_openDialogFileName = QStringLiteral("*.mp3");
        }
        setAlarmOn(true);
    } else {
        reportOpenError();
    }
    Q_EMIT fileChanged();
}

std::optional<QString> AlarmSound::askForFile()
{
    return m_dialogs->openFile(m_window, {m_openDialogInitialDir, m_openDialogFileName, openDialogFilter()});
}

void AlarmSound::reportOpenError()
{
    m_errorText = tr("ErrorCode: ") + QString::number(0) + QStringLiteral("\r\n");
    m_dialogs->error(m_window, m_errorText + m_player->errorMessage());
    m_loaded = false;
    setAlarmOn(false);
    markLineRed();
}

void AlarmSound::reopen()
{
    if (!fileExists(m_fileName)) {
        setAlarmOn(false);
        return;
    }
    m_player->setFileName(m_fileName);
    m_line->setText(shortName(m_fileName));
    m_loaded = true;
    // Opening takes longer than drawing the window: the window comes first, and the file
    // counts as playable until the player says otherwise, so that an alarm at the first
    // tick (reminder mode) still sounds.
    setAlarmOn(true);
    // Connected before the opening starts, so that the answer can't be missed, and for one shot,
    // so that a later opened() doesn't end up in onReopened().
    connect(m_player, &platform::MediaPlayer::opened, this, &AlarmSound::onReopened,
            Qt::SingleShotConnection);
    m_player->openInBackground();
}

void AlarmSound::onReopened(bool playable)
{
    if (playable)
        return;
    // No box at start: the line says it all until the user picks another file.
    markLineRed();
    m_line->setText(selectMp3Text());
    setAlarmOn(false);
}

void AlarmSound::rememberPlayerFile()
{
    m_fileName = m_player->fileName();
}

QByteArray AlarmSound::playerFileName() const
{
    return m_player->fileName();
}

void AlarmSound::closePlayer()
{
    m_player->close();
}

void AlarmSound::chooseFile()
{
    // Lamp and countdown hold are set before the dialog and undone after it on both paths; a
    // cancelled dialog loads nothing and leaves the sound as it was.
    Q_EMIT lampChanged(Lamp::Open, true);
    Q_EMIT countdownHeld(true);
    if (const auto file = askForFile())
        load(*file, Entry::OpenButton);
    Q_EMIT countdownHeld(false);
    Q_EMIT lampChanged(Lamp::Open, false);
    Q_EMIT doneWithFocus();
}

void AlarmSound::toggleAlarm()
{
    Q_EMIT countdownHeld(true);
    // An alarm that is on is stopped and silenced. One that is off is just switched on while the
    // player's file still exists, without opening it again. Otherwise the user is asked, and
    // load() switches the alarm on if the file opens; cancelling leaves it off.
    if (m_alarmOn) {
        stop();
        setAlarmOn(false);
    } else if (fileExists(m_player->fileName())) {
        setAlarmOn(true);
    } else if (const auto file = askForFile()) {
        load(*file, Entry::PlayCommand);
    }
    Q_EMIT countdownHeld(false);
}

void AlarmSound::dropFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    load(paths.constFirst(), Entry::Drop);
    m_playing = false;
}

void AlarmSound::onFinished()
{
    // The sound ended by itself: play may start it again (the alarm itself still plays
    // once per arrival at zero).
    m_playing = false;
    Q_EMIT lampChanged(Lamp::Play, false);
}

void AlarmSound::setAlarmOn(bool on)
{
    m_alarmOn = on;
    Q_EMIT alarmOnChanged(on);
}

void AlarmSound::setLineShown(bool shown)
{
    m_line->setVisible(shown);
}

void AlarmSound::moveLineTo(int top)
{
    m_line->move(m_line->x(), top);
}

void AlarmSound::setLineColours(const QColor &base, const QColor &text)
{
    QPalette p = m_line->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    m_line->setPalette(p);
    // The new base colour has just painted over the red, so the flag goes with it.
    m_lineRed = false;
}

void AlarmSound::markLineRed()
{
    QPalette p = m_line->palette();
    p.setColor(QPalette::Base, Qt::red);
    m_line->setPalette(p);
    m_lineRed = true;
}
