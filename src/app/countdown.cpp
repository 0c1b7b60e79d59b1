// The countdown: wall-clock seconds off the remaining time at every tick, the alarm at zero.
#include "timerwindow.h"
#include "clock.h"
#include "picturewidget.h"
#include "skinedit.h"
#include "windowsystem.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace {
/// The steady cadence: the alarm's blink and raise, and the tick after the count was set.
constexpr int tickInterval = 300;
/// A counting tick comes this long after the shown count changes, so that the timer's
/// clock and the wall clock drifting apart never wake it a moment too early.
constexpr int changeMargin = 2;
/// The longest wait between ticks: a wall clock that is set is noticed within it.
constexpr int longestWait = 1000;
/// Seconds before zero at which the alarm sound is made ready to play at once.
constexpr std::int32_t soundLeadSeconds = 2;
// The alarm look of the display lines: a slate blue with white text.
constexpr QRgb alarmBackground = qRgb(96, 115, 137);
} // namespace

void TimerWindow::tick()
{
    const QScopedValueRollback inTick(m_inTick, true);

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
        if (m_remainingSeconds <= soundLeadSeconds)
            prepareAlarmSound();
    }

    renderRemainingSeconds();
    // No tray host reports the pointer over the icon, so the tooltip follows every tick.
    refreshTrayIcon();
    scheduleNextTick();
}

void TimerWindow::scheduleNextTick()
{
    // While counting nothing shows a change before the count does, so the next tick comes
    // when it changes.
    int wait = tickInterval;
    if (m_remainingSeconds > 0 && !m_steadyTickNext) {
        const std::int64_t untilChange = m_clock.msUntilNextSecond(m_services.clock->utcMs());
        wait = int(std::min<std::int64_t>(untilChange + changeMargin, longestWait));
    }
    m_steadyTickNext = false;
    // Also restarts the timer from now when the wait stays the same.
    m_countdownTimer->setInterval(wait);
}

void TimerWindow::tickSoon()
{
    if (m_inTick) {
        m_steadyTickNext = true;
        return;
    }
    if (m_countdownTimer->isActive() && m_countdownTimer->remainingTime() > tickInterval)
        m_countdownTimer->setInterval(tickInterval);
}

void TimerWindow::setRemainingSeconds(std::int32_t seconds)
{
    m_remainingSeconds = seconds;
    tickSoon();
}

void TimerWindow::resetElapsedClock()
{
    m_clock.reset(m_services.clock->utcMs());
    tickSoon();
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
    if (enabled) {
        // What was typed or chosen meanwhile shows at the steady cadence (the start-up
        // step's first tick comes sooner still).
        m_countdownTimer->setInterval(std::min(m_countdownTimer->interval(), tickInterval));
        m_countdownTimer->start();
    }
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
