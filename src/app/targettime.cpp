// Counting down to a clock time chosen from the coming quarter hours or typed.
#include "timerwindow.h"
#include "clock.h"
#include "dialogs.h"
#include "endtime.h"
#include "skinedit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace {
const QString refusedMessage =
    QStringLiteral("This time can not be set! Please choode a point of time that\r\n"
                   "lays at least one minute, but not over 16 hours in the future!");
} // namespace

void TimerWindow::startTargetSelection()
{
    if (m_timeSelectionActive)
        return;
    m_timeSelectionActive = true;
    setCountdownEnabled(false);
    setLamp(Button::SetTime, true);
    m_hintLine->setText(selectTimeText);
    m_hintLine->show();
    // Hiding a time field that has the focus applies what was typed into it.
    m_minutesField->hide();
    m_colonField->hide();
    m_secondsField->hide();
    m_remindLaterButton->hide();
    m_reminderLine->hide();
    moveFocusToSink();
    m_soundLine->hide();
    m_targetTimeBox->show();
    moveFocusTo(m_targetTimeBox);
    m_targetTimeOkButton->show();
    m_targetTimeOkButton->raise();
    stopSound();

    m_targetTimeBox->clear();
    const QTime now = m_services.clock->localTime();
    m_targetTimeBox->addItems(core::quarterHourChoices(now.hour(), now.minute()));
    // Adding the first entry selects it; the box starts with the current time instead.
    m_targetTimeBox->setCurrentIndex(-1);
    m_comboStartText = core::clockText(now.hour(), now.minute());
    m_targetTimeBox->setEditText(m_comboStartText);
    // Typing replaces the start text, as in a box that the keyboard focus has just entered.
    m_targetTimeBox->lineEdit()->selectAll();
}

void TimerWindow::parseTargetTime()
{
    const core::EndTime end = core::parseTargetTime(m_targetTimeBox->currentText());
    m_targetTimeBox->setEditText(end.text);
    m_targetHour = end.hour;
    m_targetMinute = end.minute;
}

void TimerWindow::confirmTargetTime()
{
    // Hiding the focused box below makes it lose the focus, which would confirm a
    // second time (and show a refusal twice): one confirmation per action.
    QScopedValueRollback<bool> confirming(m_confirming, true);

    parseTargetTime();
    const core::TargetDecision decision = core::decideTarget(
        m_targetTimeBox->currentText(), m_comboStartText, m_services.clock->localTime());
    m_targetHour = decision.minutesAhead / 60;
    m_targetMinute = decision.minutesAhead % 60;

    switch (decision.kind) {
    case core::TargetDecision::Kind::Unchanged:
        break;
    case core::TargetDecision::Kind::Refused:
        m_services.dialogs->information(this, refusedMessage);
        break;
    case core::TargetDecision::Kind::Accepted:
        m_minutesField->setText(decision.minutesText);
        m_secondsField->setText(decision.secondsText);
        m_remainingSeconds = decision.remainingSeconds;
        break;
    }

    m_minutesField->show();
    m_colonField->show();
    m_secondsField->show();
    if (m_reminderLine->text() != u"Brisko!")
        m_reminderLine->show();
    else
        m_soundLine->show();
    m_targetTimeBox->hide();
    m_targetTimeOkButton->hide();
    m_hintLine->hide();
    setLamp(Button::SetTime, false);
    setCountdownEnabled(true);
    resetElapsedClock();
    m_timeSelectionActive = false;
}

void TimerWindow::targetTimeButtonClicked()
{
    if (!m_targetTimeOkButton->isHidden())
        confirmTargetTime();
    else
        startTargetSelection();
}

void TimerWindow::targetTimeCommand()
{
    startTargetSelection();
}

void TimerWindow::leaveTargetTimeBox()
{
    if (m_confirming)
        return;
    parseTargetTime();
    confirmTargetTime();
}

void TimerWindow::targetTimeKeyPress(QKeyEvent *event, bool &discard)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirmTargetTime();
        return;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return;
    const QChar c = text.at(0);
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        discard = true;
}
