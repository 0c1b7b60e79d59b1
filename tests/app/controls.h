#pragma once

// The main window's controls and parts, found by their object names as a user's tools (or a
// screen reader) would name them, so tests depend on what the window shows and not on
// how it keeps its parts.

#include "alarmsound.h"
#include "buttonpanel.h"
#include "countdown.h"
#include "hoverstate.h"
#include "picturebutton.h"
#include "picturewidget.h"
#include "skinedit.h"
#include "targettimepicker.h"
#include "timeentry.h"
#include "traymenu.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace ui {

template <class T>
T *child(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1StringView(name));
    Q_ASSERT_X(found, "ui::child", name);
    return found;
}

#define BRISKO_UI_CONTROL(Type, name)                                                          \
    inline Type *name(const QObject &window) { return child<Type>(window, #name); }

BRISKO_UI_CONTROL(PictureWidget, backgroundPicture)
BRISKO_UI_CONTROL(PictureWidget, blinkPicture)
BRISKO_UI_CONTROL(SkinEdit, minutesField)
BRISKO_UI_CONTROL(SkinEdit, colonField)
BRISKO_UI_CONTROL(SkinEdit, secondsField)
BRISKO_UI_CONTROL(SkinEdit, reminderLine)
BRISKO_UI_CONTROL(SkinEdit, soundLine)
BRISKO_UI_CONTROL(SkinEdit, hintLine)
BRISKO_UI_CONTROL(QComboBox, targetTimeBox)
BRISKO_UI_CONTROL(QPushButton, targetTimeOkButton)
BRISKO_UI_CONTROL(QPushButton, remindLaterButton)
BRISKO_UI_CONTROL(QWidget, focusSink)
BRISKO_UI_CONTROL(QTimer, countdownTimer)
BRISKO_UI_CONTROL(QTimer, startUpTimer)
BRISKO_UI_CONTROL(QTimer, settingsSaveTimer)
BRISKO_UI_CONTROL(QMenu, popupMenu)
BRISKO_UI_CONTROL(QMenu, setTimeMenu)
BRISKO_UI_CONTROL(QAction, infoAction)
BRISKO_UI_CONTROL(QAction, visitVantiroAction)
BRISKO_UI_CONTROL(QAction, targetTimeAction)
BRISKO_UI_CONTROL(QAction, playSoundAction)
BRISKO_UI_CONTROL(QAction, minimizeAction)
BRISKO_UI_CONTROL(QAction, restoreAction)
BRISKO_UI_CONTROL(QAction, exitAction)

// The window's parts.
BRISKO_UI_CONTROL(core::Countdown, countdown)
BRISKO_UI_CONTROL(TimeEntry, timeEntry)
BRISKO_UI_CONTROL(TargetTimePicker, targetTimePicker)
BRISKO_UI_CONTROL(AlarmSound, alarmSound)
BRISKO_UI_CONTROL(TrayMenu, trayMenu)
BRISKO_UI_CONTROL(ButtonPanel, buttonPanel)

#undef BRISKO_UI_CONTROL

/// A picture button, named after the button.
inline PictureButton *pictureButton(const QObject &window, core::HoverState::Button button)
{
    static const char *const names[] = {
        "minusOneButton", "minusFiveButton", "plusOneButton", "plusFiveButton", "playButton", "stopButton",
        "pauseButton", "openMP3Button", "minimizeButton", "exitButton", "setTimeButton", "helpButton",
    };
    return child<PictureButton>(window, names[static_cast<int>(button)]);
}

/// The six presets of the Set Time menu, in menu order.
inline QList<QAction *> presetActions(const QObject &window)
{
    QList<QAction *> presets;
    for (const char *name : {"preset5Action", "preset8Action", "preset12Action", "preset15Action",
                             "preset20Action", "preset30Action"})
        presets.append(child<QAction>(window, name));
    return presets;
}

} // namespace ui
