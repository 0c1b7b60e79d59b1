// The countdown: wall-clock seconds off the remaining time every tick, the alarm at zero.
#include "timerwindow.h"
#include "clock.h"
#include "picturewidget.h"
#include "skinedit.h"
#include "windowsystem.h"

#include <QTimer>

namespace {
constexpr int tickInterval = 300;
// The alarm look of the display lines: a slate blue with white text.
constexpr QRgb alarmBackground = qRgb(96, 115, 137);
} // namespace

void TimerWindow::tick()
{
    if (m_countdownTimer->interval() != tickInterval)
        m_countdownTimer->setInterval(tickInterval);

    if (m_firstTick) {
        if (m_showInfoOnFirstTick) {
            showInfo();
            m_showInfoOnFirstTick = false;
        }
        moveFocusToSink();
        m_services.windows->setTopmost(this, false);
        m_firstTick = false;
        resetElapsedClock();
    }

    m_clock.measure(m_services.clock->utcMs());

    if (m_remainingSeconds <= 0) {
        m_services.windows->setTopmost(this, true);
        m_services.windows->restoreApplication();
        keepOffTaskbar();
        if (!m_alarmLatch)
            playSound();
        m_alarmLatch = m_remainingSeconds == 0;
        const core::BlinkCycle::Step step = m_blink.advance();
        setAlarmColours(step.alarmLook);
        m_blinkPicture->setVisible(step.alarmLook);
        if (step.flash)
            m_services.windows->flash(this);
    } else {
        setAlarmColours(false);
        m_remainingSeconds = core::subtractElapsed(m_remainingSeconds, m_clock.deltaSeconds());
        m_blinkPicture->hide();
        m_alarmLatch = false;
    }

    renderRemainingSeconds();
    // No tray host reports the pointer over the icon, so the tooltip follows every tick.
    refreshTrayIcon();
}

void TimerWindow::resetElapsedClock()
{
    m_clock.reset(m_services.clock->utcMs());
}

bool TimerWindow::isCountdownEnabled() const
{
    return m_countdownTimer->isActive();
}

void TimerWindow::setCountdownEnabled(bool enabled)
{
    // Enabling a running timer must not restart its interval.
    if (enabled == m_countdownTimer->isActive())
        return;
    if (enabled)
        m_countdownTimer->start();
    else
        m_countdownTimer->stop();
}

void TimerWindow::setAlarmColours(bool alarm)
{
    // Nothing to repaint when the look stays; a red sound line is always repainted.
    if (alarm == m_alarmLook && !m_secondLineRed && m_alarmLookApplied)
        return;
    m_alarmLook = alarm;
    m_secondLineRed = false;
    m_alarmLookApplied = true;
    const QColor background = alarm ? QColor(alarmBackground) : QColor(Qt::white);
    const QColor text = alarm ? QColor(Qt::white) : QColor(Qt::black);
    for (SkinEdit *line : {m_reminderLine, m_soundLine, m_minutesField, m_colonField, m_secondsField}) {
        QPalette p = line->palette();
        p.setColor(QPalette::Base, background);
        p.setColor(QPalette::Text, text);
        line->setPalette(p);
    }
}

void TimerWindow::setSecondLineRed()
{
    QPalette p = m_soundLine->palette();
    p.setColor(QPalette::Base, Qt::red);
    m_soundLine->setPalette(p);
    m_secondLineRed = true;
}

void TimerWindow::renderRemainingSeconds()
{
    const core::RenderedTime t = core::renderTime(m_remainingSeconds);
    // Setting an unchanged text would still repaint the field.
    if (m_minutesField->text() != t.minutes)
        m_minutesField->setText(t.minutes);
    if (m_secondsField->text() != t.seconds)
        m_secondsField->setText(t.seconds);
}
