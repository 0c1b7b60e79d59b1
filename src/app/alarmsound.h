#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;
class SkinEdit;

namespace platform {
class Dialogs;
class MediaPlayer;
} // namespace platform

/// The sound that plays at the alarm: the player, the line that names the file, the open
/// dialog and dropped files, and whether the alarm plays it at all (the Play MP3 entry).
/// Play, pause, stop and the open button light their lamps through lampChanged().
class AlarmSound : public QObject
{
    Q_OBJECT
public:
    enum class Lamp { Play, Pause, Stop, Open };

    static QString selectMp3Text() { return tr("Select MP3"); }
    /// The open dialog's filter: its description, "|" and the patterns.
    static QString openDialogFilter()
    {
        return tr("Multimedia-Dateien (*.mp3, *.wav, *.midi, *.avi)|*.mp3, *.wav, *.midi, *.avi)");
    }

    AlarmSound(platform::MediaPlayer *player, platform::Dialogs *dialogs, QWidget *window);

    /// The sound file's name as the file system has it (see filenames.h), as the settings
    /// keep it; rememberPlayerFile() takes the player's.
    [[nodiscard]] const QByteArray &fileName() const { return m_fileName; }
    void setFileName(const QByteArray &fileName) { m_fileName = fileName; }
    void rememberPlayerFile();
    /// The file the player holds, which the close stores: it may have failed to open.
    [[nodiscard]] QByteArray playerFileName() const;
    /// Opens the file named in the settings, in the background: the window comes first.
    void reopen();
    void closePlayer();
    void setOpenDialogFolder(const QString &folder) { m_openDialogInitialDir = folder; }

    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    [[nodiscard]] bool isAlarmOn() const { return m_alarmOn; }
    [[nodiscard]] const QString &errorText() const { return m_errorText; }
    [[nodiscard]] const QString &openDialogInitialDir() const { return m_openDialogInitialDir; }
    [[nodiscard]] const QString &openDialogFileName() const { return m_openDialogFileName; }

    void setLineShown(bool shown);
    void moveLineTo(int top);
    void setLineColours(const QColor &base, const QColor &text);
    /// Whether the line is red for a file that failed to open.
    [[nodiscard]] bool isLineRed() const { return m_lineRed; }

public Q_SLOTS:
    void play();
    void stop();
    /// Pauses, or plays on when paused.
    void pauseOrResume();
    /// Makes the sound ready to play at once, for an alarm that is near.
    void prepare();
    void chooseFile();
    /// The Play MP3 command: the alarm stays silent, or plays the file (asked for when
    /// there is none).
    void toggleAlarm();
    /// A drop of files on the window; only the first is used.
    void dropFiles(const QStringList &paths);

Q_SIGNALS:
    void lampChanged(AlarmSound::Lamp lamp, bool lit);
    void alarmOnChanged(bool on);
    /// A dialog is about to open or has closed: the countdown waits meanwhile.
    void countdownHeld(bool held);
    /// The open dialog closed: the keyboard focus goes back to rest.
    void doneWithFocus();
    /// A file was chosen or dropped, whether or not it opened: the player holds its name.
    void fileChanged();

private:
    enum class Entry { OpenButton, PlayCommand, Drop };
    void load(const QString &path, Entry entry);
    [[nodiscard]] std::optional<QString> askForFile();
    void reportOpenError();
    void onReopened(bool playable);
    void onFinished();
    void setAlarmOn(bool on);
    void markLineRed();

    platform::MediaPlayer *m_player;
    platform::Dialogs *m_dialogs;
    QWidget *m_window;
    SkinEdit *m_line;
    QByteArray m_fileName;
    QString m_openDialogInitialDir;
    QString m_openDialogFileName = QStringLiteral("*.mp3");
    QString m_errorText;
    bool m_loaded = false;
    bool m_playing = false;
    bool m_alarmOn = true;
    bool m_lineRed = false;
};
