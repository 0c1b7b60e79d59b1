#pragma once

#include "countdown.h"
#include "hoverstate.h"
#include "services.h"
#include "windowdrag.h"
#include "windowplace.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class AlarmNotice;
class AlarmSound;
class CountdownVisibility;
class ButtonPanel;
class PictureWidget;
class QPushButton;
class QTimer;
class SettingsSaver;
class SkinEdit;
class TargetTimePicker;
class TimeEntry;
class TrayMenu;

/// The timer's main window: a frameless, egg-shaped device that counts down in wall-clock
/// time and plays the user's sound at zero. It builds its parts, each keeping its own state,
/// places the skin around them and wires them: timerwindow.cpp (building, start, close),
/// windowcommands.cpp (what parts, buttons and tray ask for), windowevents.cpp (keys, pointer).
class TimerWindow : public QWidget
{
    Q_OBJECT
public:
    using Button = core::HoverState::Button;

    /// `parameters` are the command-line parameters after the program path; `appDir` is
    /// the executable's directory; `userConfigDir` takes the settings when it is read-only.
    TimerWindow(const platform::Services &services, const QStringList &parameters,
                const QString &appDir, const QString &userConfigDir, QWidget *parent = nullptr);
    ~TimerWindow() override;

    [[nodiscard]] const QString &appDir() const { return m_appDir; }
    /// The settings file this window reads at start and writes at close.
    [[nodiscard]] QString settingsFilePath() const;
    [[nodiscard]] bool showInfoOnFirstTick() const { return m_showInfoOnFirstTick; }

public Q_SLOTS:
    /// Right after the window first shows: the tray icon, drops, the countdown.
    void finishStartUp();
    void exitProgram();
    /// Writes the settings file now, as the close does, and runs on. For a session
    /// manager's request to save before a logout, which may still be cancelled.
    void saveSettings();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // timerwindow.cpp
    void createControls();
    void connectParts();
    void applyCommandLine(const QStringList &parameters);
    void loadSettings();
    /// The settings file's text as the close would write it now.
    [[nodiscard]] QByteArray settingsContents() const;
    void saveAndQuit();

    // windowcommands.cpp: what the time entry, the target-time box and the tray ask for
    void connectCommands();
    void addToCount(std::int32_t step);
    void takeFromCount(std::int32_t step);
    void startTargetSelection();
    void showWhatTheBoxCovered();
    void onFirstTick();
    void onAlarmTick(bool startSound, core::BlinkCycle::Step step);
    void onCountingTick(bool soundDue);
    void onTicked(std::int32_t remainingSeconds);
    void setAlarmColours(bool alarm);
    void refreshTrayIcon();
    void showInfo();
    void minimize();
    void runButtonCommand(Button button);

    // windowevents.cpp
    void handleKey(int key);
    void backgroundPressed(Qt::MouseButtons buttons, QWidget *source, QPoint localPos);
    void moveFocusToSink();

    platform::Services m_services;
    QString m_appDir;
    QString m_userConfigDir;

    core::Countdown *m_countdown = nullptr;
    TimeEntry *m_timeEntry = nullptr;
    TargetTimePicker *m_targetPicker = nullptr;
    AlarmSound *m_sound = nullptr;
    TrayMenu *m_trayMenu = nullptr;
    ButtonPanel *m_buttons = nullptr;
    SettingsSaver *m_settingsSaver = nullptr;
    AlarmNotice *m_alarmNotice = nullptr;
    CountdownVisibility *m_visibility = nullptr;

    PictureWidget *m_backgroundPicture = nullptr;
    PictureWidget *m_blinkPicture = nullptr;
    SkinEdit *m_reminderLine = nullptr;
    QPushButton *m_remindLaterButton = nullptr;
    /// Draws nothing and lies outside the window: where the keyboard focus rests.
    QWidget *m_focusSink = nullptr;
    QTimer *m_startUpTimer = nullptr;

    WindowPlace m_place;
    bool m_showInfoOnFirstTick = false;
    std::optional<bool> m_alarmLook; ///< as last applied to the lines
    enum class Stage { Building, Running, Closed } m_stage = Stage::Building;
    WindowDrag m_drag{this};
};
