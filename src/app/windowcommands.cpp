// What the window does when its parts, its buttons or the tray ask for something.
#include "timerwindow.h"
#include "alarmnotice.h"
#include "alarmsound.h"
#include "buttonpanel.h"
#include "countdownvisibility.h"
#include "infodialog.h"
#include "notifications.h"
#include "picturewidget.h"
#include "shell.h"
#include "skinedit.h"
#include "targettimepicker.h"
#include "timeentry.h"
#include "trayicon.h"
#include "traymenu.h"
#include "wallclockwatch.h"
#include "windowsystem.h"

#include <QPushButton>

#include <utility>

namespace {
// The alarm look of the display lines: a slate blue with white text.
constexpr QRgb alarmBackground = qRgb(96, 115, 137);
} // namespace

// Run this once, after the parts it dereferences exist. These are plain connections, so a second
// call would run each handler twice per signal.
void TimerWindow::connectCommands()
{
    // A typed value goes through restart(), which also resets the clock, so seconds that passed
    // since the last tick are not taken off the new count.
    connect(m_timeEntry, &TimeEntry::valueSet, this, [this](std::int32_t seconds) {
        m_countdown->restart(seconds);
        m_sound->stop();
    });

    connect(m_targetPicker, &TargetTimePicker::accepted, this,
            [this](std::int32_t remainingSeconds, const QString &minutes, const QString &seconds) {
                m_timeEntry->setTexts(minutes, seconds);
                m_countdown->setRemainingSeconds(remainingSeconds);
            });
    connect(m_targetPicker, &TargetTimePicker::closing, this, &TimerWindow::showWhatTheBoxCovered);
    // Undoes what startTargetSelection() set up. The stopped countdown took no readings meanwhile,
    // so without resetClock() its first tick would take the whole time of the selection off at
    // once: after 40 seconds of choosing, a count of 300 would drop to about 260.
    connect(m_targetPicker, &TargetTimePicker::closed, this, [this] {
        m_timeEntry->releaseHint();
        m_buttons->setLamp(Button::SetTime, false);
        m_countdown->setEnabled(true);
        m_countdown->resetClock();
    });

    connect(m_trayMenu, &TrayMenu::infoRequested, this, &TimerWindow::showInfo);
    connect(m_trayMenu, &TrayMenu::visitRequested, this,
            [this] { m_services.shell->openUrl(m_services.web.siblingEnglish); });
    // Unlike restart(), setRemainingSeconds() leaves the clock's reference alone, so the next tick
    // may already take off a second that began before the choice. A preset of 5 writes 300.
    connect(m_trayMenu, &TrayMenu::presetChosen, this, [this](int minutes) {
        m_countdown->setRemainingSeconds(minutes * 60);
        m_sound->stop();
    });
    connect(m_trayMenu, &TrayMenu::targetTimeRequested, this, &TimerWindow::startTargetSelection);
    connect(m_trayMenu, &TrayMenu::playSoundToggled, m_sound, &AlarmSound::toggleAlarm);
    connect(m_trayMenu, &TrayMenu::minimizeRequested, this, &TimerWindow::minimize);
    connect(m_trayMenu, &TrayMenu::restoreRequested, this, [this] {
        m_services.windows->restoreApplication();
        // Restored on request, the window takes the keyboard, as a restored window does.
        m_services.windows->bringToFront(this);
    });
    connect(m_trayMenu, &TrayMenu::exitRequested, this, &TimerWindow::exitProgram);
    connect(m_trayMenu, &TrayMenu::iconLeftPressed, this, [this] {
        m_services.windows->restoreApplication();
        m_services.windows->bringToFront(nullptr);
    });
    // openAtCursor() returns only when the menu closes, so the window has to be raised before that
    // call, not after it.
    connect(m_trayMenu, &TrayMenu::iconRightPressed, this, [this] {
        m_services.windows->bringToFront(this);
        m_trayMenu->openAtCursor();
    });
}

void TimerWindow::addToCount(std::int32_t step)
{
    if (m_targetPicker->isActive())
        return;
    m_countdown->setRemainingSeconds(core::addSeconds(m_countdown->remainingSeconds(), step));
    m_sound->stop();
    // onAlarmTick() puts the window on top and onCountingTick() does not take that back, so it is
    // done here when time is added.
    m_services.windows->setTopmost(this, false);
}

void TimerWindow::takeFromCount(std::int32_t step)
{
    if (m_targetPicker->isActive())
        return;
    const std::int32_t remaining = m_countdown->remainingSeconds();
    // Comparing before subtracting keeps the count from going below zero: with a step of 60, 90
    // becomes 30 and 45 becomes 0. A running countdown then treats the zero as an arrival and
    // starts the alarm at its next tick, unless the count was resting at zero already.
    m_countdown->setRemainingSeconds(remaining <= step ? 0 : remaining - step);
}

void TimerWindow::startTargetSelection()
{
    if (m_targetPicker->isActive())
        return;
    m_targetPicker->begin();
    // Stopped before the fields are hidden: a value that hiding applies goes through restart(),
    // which writes the count but does not start a stopped timer.
    m_countdown->setEnabled(false);
    m_buttons->setLamp(Button::SetTime, true);
    m_timeEntry->holdHint(TimeEntry::selectTimeText());
    // Hiding a time field that has the focus applies what was typed into it.
    m_timeEntry->setFieldsShown(false);
    m_remindLaterButton->hide();
    m_reminderLine->hide();
    // eventFilter() moves the focus only away from a control that is being hidden. This call also
    // covers a focus that rests on a control still visible.
    moveFocusToSink();
    m_sound->setLineShown(false);
    m_targetPicker->open();
    m_sound->stop();
}

void TimerWindow::showWhatTheBoxCovered()
{
    m_timeEntry->setFieldsShown(true);
    // Both lines were hidden for the box, and only one returns. The reminder line's own text
    // decides which, so changing this literal means changing it wherever that text is set.
    if (m_reminderLine->text() != u"Brisko!")
        m_reminderLine->show();
    else
        m_sound->setLineShown(true);
}

void TimerWindow::onFirstTick()
{
    // Countdown::tick() resets the clock after this signal's handlers return, so time spent
    // showing the information is not taken off the count.
    if (m_showInfoOnFirstTick) {
        showInfo();
        m_showInfoOnFirstTick = false;
    }
    moveFocusToSink();
    m_services.windows->setTopmost(this, false);
}

// Runs at every tick while the count is at or below zero, about every 300 ms, so a window
// minimized during the alarm is restored at the next tick. The sound and the notice start only on
// arrival at zero. The blink gives two ticks in the normal look and two in the alarm look, so the
// look changes about every 600 ms.
void TimerWindow::onAlarmTick(bool startSound, core::BlinkCycle::Step step)
{
    m_services.windows->setTopmost(this, true);
    m_services.windows->restoreApplication();
    if (startSound) {
        m_sound->play();
        m_alarmNotice->announce(m_reminderLine->text());
    }
    setAlarmColours(step.alarmLook);
    m_blinkPicture->setVisible(step.alarmLook);
    if (step.flash)
        m_services.windows->flash(this);
}

void TimerWindow::onCountingTick(bool soundDue)
{
    // No signal marks the end of an alarm, so each counting tick clears its traces again.
    m_alarmNotice->withdraw();
    setAlarmColours(false);
    m_blinkPicture->hide();
    // With a lead of 2 seconds this holds for ticks that leave 2, 1 or 0 seconds, so prepare() can
    // be called several times in one countdown.
    if (soundDue)
        m_sound->prepare();
}

void TimerWindow::onTicked(std::int32_t remainingSeconds)
{
    // The entry must be updated first, because refreshTrayIcon() takes the tooltip from the time
    // it shows.
    m_timeEntry->showSeconds(remainingSeconds);
    refreshTrayIcon();
}

void TimerWindow::setAlarmColours(bool alarm)
{
    // Nothing to repaint when the look stays; a red sound line is always repainted.
    if (m_alarmLook == alarm && !m_sound->isLineRed())
        return;
    m_alarmLook = alarm;
    const QColor background = alarm ? QColor(alarmBackground) : QColor(Qt::white);
    const QColor text = alarm ? QColor(Qt::white) : QColor(Qt::black);
    QPalette p = m_reminderLine->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    m_reminderLine->setPalette(p);
    m_sound->setLineColours(background, text);
    m_timeEntry->setColours(background, text);
}

void TimerWindow::refreshTrayIcon()
{
    if (m_stage == Stage::Running)
        m_trayMenu->setToolTip(m_timeEntry->shownTime());
}

void TimerWindow::showInfo()
{
    info::showInfo(info::userLanguage(), m_services);
}

void TimerWindow::minimize()
{
    m_services.windows->minimizeApplication();
    // The button comes back in its resting look.
    m_buttons->putOut(Button::Minimize);
}

void TimerWindow::runButtonCommand(Button button)
{
    switch (button) {
    case Button::MinusOne: takeFromCount(60); break;
    case Button::MinusFive: takeFromCount(300); break;
    case Button::PlusOne: addToCount(60); break;
    case Button::PlusFive: addToCount(300); break;
    case Button::Play: m_sound->play(); break;
    case Button::Pause: m_sound->pauseOrResume(); break;
    case Button::Stop: m_sound->stop(); break;
    case Button::OpenMP3: m_sound->chooseFile(); break;
    case Button::Minimize: minimize(); break;
    case Button::Exit: exitProgram(); break;
    case Button::SetTime:
        // The same button opens the box and confirms it. If a selection is active but its box is
        // not open, startTargetSelection() returns at once and the press does nothing.
        if (m_targetPicker->isOpen())
            m_targetPicker->confirm();
        else
            startTargetSelection();
        break;
    case Button::Help: showInfo(); break;
    }
}
