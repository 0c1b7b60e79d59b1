#include "targettimepicker.h"
#include "clock.h"
#include "dialogs.h"
#include "endtime.h"
#include "focusmove.h"
#include "skinedit.h"
#include "skinstyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>


TargetTimePicker::TargetTimePicker(platform::Clock *clock, platform::Dialogs *dialogs, QWidget *window)
    : QObject(window)
    , m_clock(clock)
    , m_dialogs(dialogs)
    , m_window(window)
    , m_box(new QComboBox(window))
    , m_okButton(new QPushButton(tr("OK"), window))
{
    setObjectName(QStringLiteral("targetTimePicker"));
    m_box->setObjectName(QStringLiteral("targetTimeBox"));
    m_okButton->setObjectName(QStringLiteral("targetTimeOkButton"));
    m_box->setGeometry(57, 50, 75, 20);
    m_okButton->setGeometry(79, 76, 32, 16);
    const QFont small = skinBoldFont(10);
    m_box->setAccessibleName(tr("Target time"));
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the time: completing "12:3" from the list to 12:30 would
    // parse a time nobody typed. Picking from the list still works.
    m_box->setCompleter(nullptr);
    m_box->setMaxVisibleItems(14);
    m_box->setFont(small);
    m_box->setAcceptDrops(false);
    m_box->lineEdit()->setAcceptDrops(false);
    m_box->view()->setFont(small);
    m_box->hide();
    m_okButton->setFont(small);
    m_okButton->hide();
    m_box->installEventFilter(this);
    connect(m_okButton, &QPushButton::clicked, this, &TargetTimePicker::confirm);
}

bool TargetTimePicker::isOpen() const
{
    return !m_okButton->isHidden();
}

void TargetTimePicker::open()
{
    m_box->show();
    moveFocusTo(m_box);
    m_okButton->show();
    m_okButton->raise();

    m_box->clear();
    const QTime now = m_clock->localTime();
    m_box->addItems(core::quarterHourChoices(now.hour(), now.minute()));
    // Adding the first entry selects it; the box starts with the current time instead.
    m_box->setCurrentIndex(-1);
    m_startText = core::clockText(now.hour(), now.minute());
    m_box->setEditText(m_startText);
    // Typing replaces the start text, as in a box that the keyboard focus has just entered.
    m_box->lineEdit()->selectAll();
}

void TargetTimePicker::normalizeText()
{
    m_box->setEditText(core::parseTargetTime(m_box->currentText()).text);
}

void TargetTimePicker::confirm()
{
    // Hiding the focused box below makes it lose the focus, which would confirm a
    // second time (and show a refusal twice): one confirmation per action.
    QScopedValueRollback<bool> confirming(m_confirming, true);

    normalizeText();
    const core::TargetDecision decision =
        core::decideTarget(m_box->currentText(), m_startText, m_clock->localTime());
    switch (decision.kind) {
    case core::TargetDecision::Kind::Unchanged:
        break;
    case core::TargetDecision::Kind::Refused:
        m_dialogs->information(m_window,
                               tr("This time can not be set! Please choode a point of time that\r\n"
                                  "lays at least one minute, but not over 16 hours in the future!"));
        break;
    case core::TargetDecision::Kind::Accepted:
        Q_EMIT accepted(decision.remainingSeconds, decision.minutesText, decision.secondsText);
        break;
    }

    Q_EMIT closing();
    m_box->hide();
    m_okButton->hide();
    Q_EMIT closed();
    m_active = false;
}

bool TargetTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            confirm();
            return false;
        }
        const QString text = key->text();
        const QChar c = text.isEmpty() ? QChar() : text.at(0);
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    }
    if (event->type() == QEvent::FocusOut && !m_confirming
        && isRealFocusChange(static_cast<QFocusEvent *>(event)->reason())) {
        normalizeText();
        confirm();
    }
    return QObject::eventFilter(watched, event);
}
