// What the window does when its parts, its buttons or the tray ask for something.
#include "timerwindow.h"
#include "buttonpanel.h"
#include "alarmsound.h"
#include "infodialog.h"
#include "notifications.h"
#include "picturewidget.h"
#include "shell.h"
#include "skinedit.h"
#include "targettimepicker.h"
#include "timeentry.h"
#include "traymenu.h"
#include "windowsystem.h"

#include <QPushButton>

#include <utility>

namespace {
constexpr qsizetype maxToolTipLength = 63;
// The alarm look of the display lines: a slate blue with white text.
constexpr QRgb alarmBackground = qRgb(96, 115, 137);
} // namespace

void TimerWindow::addToCount(std::int32_t step)
{
    if (m_targetPicker->isActive())
        return;
    m_countdown->setRemainingSeconds(core::addSeconds(m_countdown->remainingSeconds(), step));
    m_sound->stop();
    m_services.windows->setTopmost(this, false);
}

void TimerWindow::takeFromCount(std::int32_t step)
{
    if (m_targetPicker->isActive())
        return;
    const std::int32_t remaining = m_countdown->remainingSeconds();
    m_countdown->setRemainingSeconds(remaining <= step ? 0 : remaining - step);
}

void TimerWindow::setPreset(int minutes)
{
    m_countdown->setRemainingSeconds(minutes * 60);
    m_sound->stop();
}

void TimerWindow::applyTypedCount(std::int32_t seconds)
{
    m_countdown->restart(seconds);
    m_sound->stop();
}

void TimerWindow::startTargetSelection()
{
    if (m_targetPicker->isActive())
        return;
    m_targetPicker->begin();
    m_countdown->setEnabled(false);
    m_buttons->setLamp(Button::SetTime, true);
    m_timeEntry->holdHint(TimeEntry::selectTimeText);
    // Hiding a time field that has the focus applies what was typed into it.
    m_timeEntry->setFieldsShown(false);
    m_remindLaterButton->hide();
    m_reminderLine->hide();
    moveFocusToSink();
    m_sound->setLineShown(false);
    m_targetPicker->open();
    m_sound->stop();
}

void TimerWindow::acceptTargetTime(std::int32_t remainingSeconds, const QString &minutes, const QString &seconds)
{
    m_timeEntry->setTexts(minutes, seconds);
    m_countdown->setRemainingSeconds(remainingSeconds);
}

void TimerWindow::showWhatTheBoxCovered()
{
    m_timeEntry->setFieldsShown(true);
    if (m_reminderLine->text() != u"Brisko!")
        m_reminderLine->show();
    else
        m_sound->setLineShown(true);
}

void TimerWindow::endTargetSelection()
{
    m_timeEntry->releaseHint();
    m_buttons->setLamp(Button::SetTime, false);
    m_countdown->setEnabled(true);
    m_countdown->resetClock();
}

void TimerWindow::onFirstTick()
{
    if (m_showInfoOnFirstTick) {
        showInfo();
        m_showInfoOnFirstTick = false;
    }
    moveFocusToSink();
    m_services.windows->setTopmost(this, false);
}

void TimerWindow::onAlarmTick(bool startSound, core::BlinkCycle::Step step)
{
    m_services.windows->setTopmost(this, true);
    m_services.windows->restoreApplication();
    if (startSound) {
        m_sound->play();
        announceAlarm();
    }
    setAlarmColours(step.alarmLook);
    m_blinkPicture->setVisible(step.alarmLook);
    if (step.flash)
        m_services.windows->flash(this);
}

void TimerWindow::announceAlarm()
{
    // Where the window can come in front, it does that at every alarm tick.
    if (m_services.windows->canRaiseWindows())
        return;
    // Otherwise the compositor is asked to activate it (it may only mark it as asking
    // for attention), and a notification tells of the alarm wherever the user looks.
    m_services.windows->bringToFront(this);
    if (!m_services.notifications)
        return;
    m_services.notifications->show(QStringLiteral("MP3 Brisko Timer"), m_reminderLine->text(),
                                   QStringLiteral("Stop"));
    m_alarmNoticeShown = true;
}

void TimerWindow::onCountingTick(bool soundDue)
{
    if (std::exchange(m_alarmNoticeShown, false) && m_services.notifications)
        m_services.notifications->withdraw();
    setAlarmColours(false);
    m_blinkPicture->hide();
    if (soundDue)
        m_sound->prepare();
}

void TimerWindow::onTicked(std::int32_t remainingSeconds)
{
    m_timeEntry->showSeconds(remainingSeconds);
    // No tray host reports the pointer over the icon, so the tooltip follows every tick.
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

QString TimerWindow::trayToolTip() const
{
    return m_timeEntry->shownTime().left(maxToolTipLength);
}

void TimerWindow::refreshTrayIcon()
{
    if (m_started && !m_closed)
        m_trayMenu->setToolTip(trayToolTip());
}

void TimerWindow::showInfo()
{
    info::showInfo(QStringLiteral("English"), m_services);
}

void TimerWindow::minimize()
{
    m_services.windows->minimizeApplication();
    // The button comes back in its resting look.
    m_buttons->putOut(Button::Minimize);
}

void TimerWindow::restore()
{
    m_services.windows->restoreApplication();
    // Restored on request, the window takes the keyboard, as a restored window does.
    m_services.windows->bringToFront(this);
}

void TimerWindow::visitVantiro()
{
    m_services.shell->openUrl(m_services.web.siblingEnglish);
}

void TimerWindow::trayLeftPressed()
{
    m_services.windows->restoreApplication();
    m_services.windows->bringToFront(nullptr);
}

void TimerWindow::trayRightPressed()
{
    m_services.windows->bringToFront(this);
    m_trayMenu->openAtCursor();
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
        if (m_targetPicker->isOpen())
            m_targetPicker->confirm();
        else
            startTargetSelection();
        break;
    case Button::Help: showInfo(); break;
    }
}
