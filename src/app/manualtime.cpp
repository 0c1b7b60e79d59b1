// Setting the remaining time by hand: the plus and minus keys, the presets, and typing
// into the minutes and seconds fields (applied when the field loses the focus).
#include "timerwindow.h"
#include "delphiint.h"
#include "skinedit.h"
#include "windowsystem.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <limits>
#include <optional>

namespace {

/// minutes * 60 + seconds, or nothing when it does not fit a 32-bit count.
std::optional<std::int32_t> totalSeconds(std::int32_t minutes, std::int32_t seconds)
{
    const std::int64_t total = std::int64_t(minutes) * 60 + seconds;
    if (total > std::numeric_limits<std::int32_t>::max() || total < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(total);
}

} // namespace

void TimerWindow::plusClick(std::int32_t step)
{
    if (m_timeSelectionActive)
        return;
    setRemainingSeconds(core::addSeconds(m_remainingSeconds, step));
    stopSound();
    m_services.windows->setTopmost(this, false);
}

void TimerWindow::minusClick(std::int32_t step)
{
    if (m_timeSelectionActive)
        return;
    setRemainingSeconds(m_remainingSeconds <= step ? 0 : m_remainingSeconds - step);
}

void TimerWindow::addOneMinute()
{
    plusClick(60);
}

void TimerWindow::addFiveMinutes()
{
    plusClick(300);
}

void TimerWindow::takeOneMinute()
{
    minusClick(60);
}

void TimerWindow::takeFiveMinutes()
{
    minusClick(300);
}

void TimerWindow::setPreset(QAction *sender)
{
    setRemainingSeconds(sender->data().toInt() * 60);
    stopSound();
}

void TimerWindow::enterTimeField(const SkinEdit *field, std::int32_t &valueOnEnter, const QString &hint)
{
    setCountdownEnabled(false);
    // A field emptied by the user keeps the value it had last time.
    if (const auto value = core::toInt32(field->text()))
        valueOnEnter = *value;
    m_hintLine->setText(hint);
    m_hintLine->show();
}

void TimerWindow::enterMinutes()
{
    enterTimeField(m_minutesField, m_minutesOnEnter, enterMinutesText);
}

void TimerWindow::enterSeconds()
{
    enterTimeField(m_secondsField, m_secondsOnEnter, enterSecondsText);
}

void TimerWindow::leaveTimeField(std::optional<std::int32_t> minutes, std::optional<std::int32_t> seconds)
{
    // Nothing applies when either field does not read as a number, or the sum overflows.
    const auto total = minutes && seconds ? totalSeconds(*minutes, *seconds) : std::nullopt;
    if (total) {
        m_remainingSeconds = *total;
        stopSound();
        resetElapsedClock();
    }
    if (!m_timeSelectionActive)
        m_hintLine->hide();
    setCountdownEnabled(true);
}

void TimerWindow::leaveMinutes()
{
    const auto minutes = core::toInt32(m_minutesField->text());
    if (minutes && *minutes != m_minutesOnEnter && *minutes >= 0 && *minutes <= 999)
        leaveTimeField(minutes, core::toInt32(m_secondsField->text()));
    else
        leaveTimeField(std::nullopt, std::nullopt);
}

void TimerWindow::leaveSeconds()
{
    const auto seconds = core::toInt32(m_secondsField->text());
    // The typed number is compared before it is capped at 59.
    if (seconds && *seconds != m_secondsOnEnter && *seconds >= 0)
        leaveTimeField(core::toInt32(m_minutesField->text()), std::min<std::int32_t>(*seconds, 59));
    else
        leaveTimeField(std::nullopt, std::nullopt);
}

void TimerWindow::moveFocusTo(QWidget *control)
{
    QWidget *previous = focusWidget();
    control->setFocus(Qt::OtherFocusReason);
    // Qt tells controls of the active window only that the focus moved. Right after a
    // dialog or message box has closed the timer is not active again yet, and leaving a
    // field must still apply what was typed into it.
    if (previous == control || focusWidget() != control || QApplication::focusWidget() == control)
        return;
    if (previous) {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(previous, &out);
    }
    // The leave handler may have moved the focus on.
    if (focusWidget() == control) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(control, &in);
    }
}

void TimerWindow::selectMinutesText()
{
    m_minutesField->selectAll();
}

void TimerWindow::selectSecondsText()
{
    m_secondsField->selectAll();
}

void TimerWindow::timeFieldKeyPress(SkinEdit *, QKeyEvent *event, bool &discard)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Leaving the field applies what was typed, before this handler goes on.
        moveFocusToSink();
        discard = true;
        return;
    }
    // Navigation, editing and the clipboard's copy and cut keep working: they are not
    // typed characters, even where the window system gives them one (Delete).
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || isEditingKey(event)
        || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))
        return;
    const QString text = event->text();
    if (text.isEmpty())
        return;
    const QChar c = text.at(0);
    if ((c >= u'0' && c <= u'9') || c == u'\b')
        return;
    discard = true;
}
