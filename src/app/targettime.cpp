// Counting down to a clock time chosen from the coming quarter hours or typed.
#include "mainwindow.h"
#include "clock.h"
#include "dialogs.h"
#include "endtime.h"
#include "skinedit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace {
const QString refusedMessage =
    QStringLiteral("This time can not be set! Please choode a point of time that\r\n"
                   "lays at least one minute, but not over 16 hours in the future!");
} // namespace

void TFormBriskoTimer::cbtSelectTimeclick()
{
    if (m_timeSelectionActive)
        return;
    m_timeSelectionActive = true;
    setCountdownEnabled(false);
    setLamp(Button::SetTime, true);
    edtHinweiseLabel->setText(txtSelectTime);
    edtHinweiseLabel->show();
    // Hiding a time field that has the focus applies what was typed into it.
    edtTimeMinutes->hide();
    edtTimeColon->hide();
    edtTimeSeconds->hide();
    cbtTerminVerschieben->hide();
    edtFirstTextLine->hide();
    moveFocusToSink();
    edtSecondTextLine->hide();
    cmbEndTimeComboBox->show();
    cmbEndTimeComboBox->setFocus(Qt::OtherFocusReason);
    cbtTimeSelectionOkay->show();
    cbtTimeSelectionOkay->raise();
    stopMediaPlayer();

    cmbEndTimeComboBox->clear();
    const QTime now = m_services.clock->localTime();
    cmbEndTimeComboBox->addItems(core::quarterHourChoices(now.hour(), now.minute()));
    // Adding the first entry selects it; the box starts with the current time instead.
    cmbEndTimeComboBox->setCurrentIndex(-1);
    m_comboStartText = core::clockText(now.hour(), now.minute());
    cmbEndTimeComboBox->setEditText(m_comboStartText);
}

void TFormBriskoTimer::parseEndTime()
{
    const core::EndTime end = core::parseEndTime(cmbEndTimeComboBox->currentText());
    cmbEndTimeComboBox->setEditText(end.text);
    m_targetHour = end.hour;
    m_targetMinute = end.minute;
}

void TFormBriskoTimer::cbtTimeSelectionOkayClick()
{
    // Hiding the focused box below makes it lose the focus, which would confirm a
    // second time (and show a refusal twice): one confirmation per action.
    QScopedValueRollback<bool> confirming(m_confirming, true);

    parseEndTime();
    const core::TargetDecision decision = core::decideTarget(
        cmbEndTimeComboBox->currentText(), m_comboStartText, m_services.clock->localTime());
    m_targetHour = decision.minutesAhead / 60;
    m_targetMinute = decision.minutesAhead % 60;

    switch (decision.kind) {
    case core::TargetDecision::Kind::Unchanged:
        break;
    case core::TargetDecision::Kind::Refused:
        m_services.dialogs->information(this, refusedMessage);
        break;
    case core::TargetDecision::Kind::Accepted:
        edtTimeMinutes->setText(decision.minutesText);
        edtTimeSeconds->setText(decision.secondsText);
        m_remainingSeconds = decision.remainingSeconds;
        break;
    }

    edtTimeMinutes->show();
    edtTimeColon->show();
    edtTimeSeconds->show();
    if (edtFirstTextLine->text() != u"Brisko!")
        edtFirstTextLine->show();
    else
        edtSecondTextLine->show();
    cmbEndTimeComboBox->hide();
    cbtTimeSelectionOkay->hide();
    edtHinweiseLabel->hide();
    setLamp(Button::SetTime, false);
    setCountdownEnabled(true);
    resetElapsedClock();
    m_timeSelectionActive = false;
}

void TFormBriskoTimer::btnSetTimeClick()
{
    if (!cbtTimeSelectionOkay->isHidden())
        cbtTimeSelectionOkayClick();
    else
        cbtSelectTimeclick();
}

void TFormBriskoTimer::mnuSelectTimeClick()
{
    cbtSelectTimeclick();
}

void TFormBriskoTimer::cmbEndTimeComboBoxExit()
{
    if (m_confirming)
        return;
    parseEndTime();
    cbtTimeSelectionOkayClick();
}

void TFormBriskoTimer::cmbEndTimeComboBoxKeyPress(QKeyEvent *event, bool &discard)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cbtTimeSelectionOkayClick();
        return;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return;
    const QChar c = text.at(0);
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        discard = true;
}
