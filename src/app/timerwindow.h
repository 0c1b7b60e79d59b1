#pragma once

#include "countdown.h"
#include "hoverstate.h"
#include "services.h"
#include "windowdrag.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <cstdint>

class PictureButton;
class PictureWidget;
class SkinEdit;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QTimer;

/// The timer's main window: a frameless, egg-shaped device that counts down in
/// wall-clock time and plays the user's sound at zero.
///
/// Handlers are named for what they do, and they are public
/// so that tests can drive them exactly as the events do. The implementation is split by
/// concern: lifecycle.cpp (start and close), settings.cpp, tray.cpp (tray, menu, keys,
/// dragging), countdown.cpp, manualtime.cpp, targettime.cpp, alarmplayer.cpp,
/// layout.cpp, picturebuttons.cpp.
class TimerWindow : public QWidget
{
    Q_OBJECT
public:
    using Button = core::HoverState::Button;
    using Look = core::HoverState::Look;

    /// Builds the window as the program starts it. `parameters` are the command-line
    /// parameters after the program path; `appDir` is the executable's directory;
    /// `userConfigDir` is where settings go when `appDir` is not writable.
    TimerWindow(const platform::Services &services, const QStringList &parameters,
                     const QString &appDir, const QString &userConfigDir,
                     QWidget *parent = nullptr);
    ~TimerWindow() override;

    // ---- state other parts of the program read --------------------------------------
    [[nodiscard]] std::int32_t remainingSeconds() const { return m_remainingSeconds; }
    /// Sets the count from outside the countdown; the next tick shows it soon.
    void setRemainingSeconds(std::int32_t seconds);
    [[nodiscard]] bool timeSelectionActive() const { return m_timeSelectionActive; }
    [[nodiscard]] bool mediaLoaded() const { return m_mediaLoaded; }
    [[nodiscard]] bool isPlaying() const { return m_isPlaying; }
    [[nodiscard]] bool alarmLatch() const { return m_alarmLatch; }
    [[nodiscard]] bool showInfoOnFirstTick() const { return m_showInfoOnFirstTick; }
    [[nodiscard]] const QString &errorText() const { return m_errorText; }
    [[nodiscard]] const QString &appDir() const { return m_appDir; }
    /// The sound file's name as the file system has it (see filenames.h).
    [[nodiscard]] const QByteArray &mediaFileName() const { return m_mediaFileName; }
    [[nodiscard]] const QString &openDialogInitialDir() const { return m_openDialogInitialDir; }
    [[nodiscard]] const QString &openDialogFileName() const { return m_openDialogFileName; }
    [[nodiscard]] bool isCountdownEnabled() const;
    [[nodiscard]] const core::ElapsedClock &elapsedClock() const { return m_clock; }
    [[nodiscard]] const core::HoverState &hoverState() const { return m_hover; }
    [[nodiscard]] const QString &comboStartText() const { return m_comboStartText; }
    [[nodiscard]] int targetHour() const { return m_targetHour; }
    [[nodiscard]] int targetMinute() const { return m_targetMinute; }
    /// The settings file this window reads at start and writes at close.
    [[nodiscard]] QString settingsFilePath() const;

    static inline const QString selectMp3Text = QStringLiteral("Select MP3");
    static inline const QString selectTimeText = QStringLiteral("Select Time:");
    static inline const QString enterMinutesText = QStringLiteral("Enter Minutes:");
    static inline const QString enterSecondsText = QStringLiteral("Enter Seconds:");
    static inline const QString openDialogFilter =
        QStringLiteral("Multimedia-Dateien (*.mp3, *.wav, *.midi, *.avi)|*.mp3, *.wav, *.midi, *.avi)");

public Q_SLOTS:
    // lifecycle.cpp
    void finishStartUp();
    void keepOffTaskbar();
    void exitProgram();

    // settings.cpp
    void loadSettings();
    void saveSettings();

    // countdown.cpp
    void tick();

    // manualtime.cpp
    void addOneMinute();
    void addFiveMinutes();
    void takeOneMinute();
    void takeFiveMinutes();
    void setPreset(QAction *sender);
    void enterMinutes();
    void enterSeconds();
    void leaveMinutes();
    void leaveSeconds();
    void selectMinutesText();
    void selectSecondsText();

    // targettime.cpp
    void startTargetSelection();
    void confirmTargetTime();
    void parseTargetTime();
    void targetTimeButtonClicked();
    void targetTimeCommand();
    void leaveTargetTimeBox();

    // alarmplayer.cpp
    void playSound();
    void stopSound();
    void playClicked();
    void pauseClicked();
    void stopClicked();
    void chooseSoundFile();
    void togglePlaySound();
    /// A drop of files on the window; only the first is used.
    void dropFiles(const QStringList &paths);

    // tray.cpp
    void prepareMenu();
    void showInfo();
    void minimize();
    void restore();
    void visitVantiro();
    void trayLeftButtonDown();
    void trayRightButtonDown();
    void handleKey(int key);
    /// A mouse button went down on the background (`source`, at `localPos` in it).
    void backgroundPressed(Qt::MouseButtons buttons, QWidget *source = nullptr, QPoint localPos = {});
    /// The tooltip the tray icon shows: minutes, ":", seconds, at most 63 characters.
    [[nodiscard]] QString trayToolTip() const;

    // picturebuttons.cpp
    void resetButtonLooks();
    void backgroundMoved();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // lifecycle.cpp
    void build(const QStringList &parameters);
    void saveAndQuit();
    void applyCommandLine(const QStringList &parameters);

    // layout.cpp
    void createControls();
    void layoutControls();
    void loadSkin();

    // countdown.cpp
    void resetElapsedClock();
    void scheduleNextTick();
    /// The count or the time fields were written: the next tick comes at the steady
    /// cadence at the latest.
    void tickSoon();
    void setCountdownEnabled(bool enabled);
    void setAlarmColours(bool alarm);
    void renderRemainingSeconds();

    // manualtime.cpp
    void timeFieldKeyPress(SkinEdit *field, QKeyEvent *event, bool &discard);
    void enterTimeField(const SkinEdit *field, std::int32_t &valueOnEnter, const QString &hint);
    /// Applies minutes * 60 + seconds when both are given, then ends the editing.
    void leaveTimeField(std::optional<std::int32_t> minutes, std::optional<std::int32_t> seconds);
    void plusClick(std::int32_t step);
    void minusClick(std::int32_t step);

    // targettime.cpp
    void targetTimeKeyPress(QKeyEvent *event, bool &discard);

    // alarmplayer.cpp
    enum class LoadEntry { OpenButton, PlayCommand, Drop };
    void loadSoundFile(const QString &path, LoadEntry entry);
    void reportOpenError();
    void reopenRememberedSound();
    void onRememberedSoundOpened(bool playable);
    void prepareAlarmSound();
    void onPlayerFinished();
    void onPlaySoundTriggered();
    void setSecondLineRed();

    // tray.cpp
    void createMenu();
    void connectTray();
    void addTrayIcon();
    void refreshTrayIcon();
    void removeTrayIcon();
    void openMenuAtCursor();

    // picturebuttons.cpp
    void connectPictureButtons();
    void applyLook(Button button, Look look, bool visible);
    void normalMouseMove(Button button);
    void setLamp(Button button, bool visible);
    void runButtonCommand(Button button);
    void restackButtons();

    void moveFocusToSink();
    /// Gives `control` the keyboard focus and runs the leave and enter handlers on the
    /// way, also while the window is inactive.
    void moveFocusTo(QWidget *control);

    PictureWidget *m_backgroundPicture = nullptr;
    PictureWidget *m_blinkPicture = nullptr;
    SkinEdit *m_minutesField = nullptr;
    SkinEdit *m_colonField = nullptr;
    SkinEdit *m_secondsField = nullptr;
    SkinEdit *m_reminderLine = nullptr;
    SkinEdit *m_soundLine = nullptr;
    SkinEdit *m_hintLine = nullptr;
    QComboBox *m_targetTimeBox = nullptr;
    QPushButton *m_targetTimeOkButton = nullptr;
    QPushButton *m_remindLaterButton = nullptr;
    /// Draws nothing and lies outside the window: the place the keyboard focus goes when
    /// it is taken from the time fields.
    QWidget *m_focusSink = nullptr;
    QTimer *m_countdownTimer = nullptr;
    QTimer *m_startUpTimer = nullptr;

    QMenu *m_popupMenu = nullptr;
    QMenu *m_setTimeMenu = nullptr;
    QAction *m_infoAction = nullptr;
    QAction *m_visitVantiroAction = nullptr;
    QList<QAction *> m_presetActions; ///< 5, 8, 12, 15, 20, 30 minutes in their data
    QAction *m_targetTimeAction = nullptr;
    QAction *m_playSoundAction = nullptr;
    QAction *m_minimizeAction = nullptr;
    QAction *m_restoreAction = nullptr;
    QAction *m_exitAction = nullptr;

    platform::Services m_services;
    QString m_appDir;
    QString m_userConfigDir;
    QByteArray m_mediaFileName;
    QString m_openDialogInitialDir;
    QString m_openDialogFileName = QStringLiteral("*.mp3");

    std::array<PictureButton *, core::HoverState::buttonCount> m_buttons{};
    core::HoverState m_hover;

    std::int32_t m_remainingSeconds = 720;
    core::ElapsedClock m_clock;
    core::BlinkCycle m_blink;
    bool m_firstTick = true;
    bool m_inTick = false;
    bool m_steadyTickNext = false;
    bool m_showInfoOnFirstTick = false;
    bool m_alarmLatch = false;
    bool m_alarmLook = false;
    bool m_secondLineRed = false;
    bool m_alarmLookApplied = false;

    std::int32_t m_minutesOnEnter = 0;
    std::int32_t m_secondsOnEnter = 0;

    bool m_timeSelectionActive = false;
    bool m_confirming = false;
    int m_targetHour = 0;
    int m_targetMinute = 0;
    QString m_comboStartText;

    bool m_mediaLoaded = false;
    bool m_isPlaying = false;
    QString m_errorText;

    bool m_started = false;
    bool m_closed = false;
    QEvent *m_previewedKey = nullptr;
    WindowDrag m_drag{this};
};
