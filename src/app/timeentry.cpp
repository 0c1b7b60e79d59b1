#include "timeentry.h"
#include "countdown.h"
#include "lenientint.h"
#include "skinedit.h"
#include "skinstyle.h"

#include <QKeyEvent>

#include <limits>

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

TimeEntry::TimeEntry(QWidget *window)
    : QObject(window)
{
    setObjectName(QStringLiteral("timeEntry"));
    using C = SkinEdit::Clipboard;
    m_minutesField = new SkinEdit(QStringLiteral("minutesField"), 18, QStringLiteral("000"), C::CopyAndCut, window);
    m_colonField = new SkinEdit(QStringLiteral("colonField"), 18, QStringLiteral(":"), C::CopyOnly, window);
    m_secondsField = new SkinEdit(QStringLiteral("secondsField"), 18, QStringLiteral("00"), C::CopyAndCut, window);
    m_hintLine = new SkinEdit(QStringLiteral("hintLine"), 10, selectTimeText(), C::CopyOnly, window);
    m_minutesField->setGeometry(56, 49, 34, 21);
    m_colonField->setGeometry(91, 49, 7, 21);
    m_secondsField->setGeometry(100, 49, 24, 21);
    m_hintLine->setGeometry(57, 36, 75, 13);

    makeTextLine(m_hintLine);
    m_minutesField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_colonField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_secondsField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_colonField->setReadOnly(true);
    m_colonField->setFocusPolicy(Qt::ClickFocus);
    for (SkinEdit *e : {m_minutesField, m_secondsField}) {
        e->setFocusPolicy(Qt::StrongFocus);
        e->setDigitsOnly();
        e->setToolTipDuration(skinHintDuration);
    }
    m_minutesField->setToolTip(tr("Minutes"));
    m_secondsField->setToolTip(tr("Seconds"));
    // What a screen reader calls each line: the hint where there is one.
    m_minutesField->setAccessibleName(tr("Minutes"));
    m_secondsField->setAccessibleName(tr("Seconds"));
    m_colonField->setAccessibleName(tr("Time separator"));
    m_hintLine->setAccessibleName(tr("Hint"));
    m_hintLine->hide();

    connect(m_minutesField, &SkinEdit::entered, this,
            [this] { enter(m_minutesField, m_minutesOnEnter, enterMinutesText()); });
    connect(m_minutesField, &SkinEdit::left, this, &TimeEntry::leaveMinutes);
    connect(m_minutesField, &SkinEdit::clicked, m_minutesField, &SkinEdit::selectAll);
    connect(m_secondsField, &SkinEdit::entered, this,
            [this] { enter(m_secondsField, m_secondsOnEnter, enterSecondsText()); });
    connect(m_secondsField, &SkinEdit::left, this, &TimeEntry::leaveSeconds);
    connect(m_secondsField, &SkinEdit::clicked, m_secondsField, &SkinEdit::selectAll);
    connect(m_colonField, &SkinEdit::clicked, this, &TimeEntry::colonClicked);
    // No tray host tells when the pointer is over the icon, so the tooltip follows the
    // fields as they change, typed digits included.
    for (SkinEdit *field : {m_minutesField, m_secondsField}) {
        connect(field, &QLineEdit::textChanged, this, &TimeEntry::textChanged);
        field->installEventFilter(this);
    }
}

void TimeEntry::showSeconds(std::int32_t seconds)
{
    const core::RenderedTime t = core::renderTime(seconds);
    // Setting an unchanged text would still repaint the field.
    if (m_minutesField->text() != t.minutes)
        m_minutesField->setText(t.minutes);
    if (m_secondsField->text() != t.seconds)
        m_secondsField->setText(t.seconds);
}

void TimeEntry::setTexts(const QString &minutes, const QString &seconds)
{
    m_minutesField->setText(minutes);
    m_secondsField->setText(seconds);
}

void TimeEntry::setMinutesText(const QString &minutes)
{
    m_minutesField->setText(minutes);
}

QString TimeEntry::shownTime() const
{
    return m_minutesField->text() + u':' + m_secondsField->text();
}

void TimeEntry::setFieldsShown(bool shown)
{
    // Hiding a field that has the focus applies what was typed into it.
    for (SkinEdit *e : {m_minutesField, m_colonField, m_secondsField})
        e->setVisible(shown);
}

void TimeEntry::setColours(const QColor &base, const QColor &text)
{
    for (SkinEdit *line : {m_minutesField, m_colonField, m_secondsField}) {
        QPalette p = line->palette();
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::Text, text);
        line->setPalette(p);
    }
}

void TimeEntry::holdHint(const QString &text)
{
    m_hintHeld = true;
    m_hintLine->setText(text);
    m_hintLine->show();
}

void TimeEntry::releaseHint()
{
    m_hintLine->hide();
    m_hintHeld = false;
}

void TimeEntry::enter(const SkinEdit *field, std::int32_t &valueOnEnter, const QString &hint)
{
    Q_EMIT editingStarted();
    // A field emptied by the user keeps the value it had last time.
    if (const auto value = core::parseLenientInt32(field->text()))
        valueOnEnter = *value;
    m_hintLine->setText(hint);
    m_hintLine->show();
}

void TimeEntry::leaveMinutes()
{
    const auto minutes = core::parseLenientInt32(m_minutesField->text());
    if (minutes && *minutes != m_minutesOnEnter && *minutes >= 0 && *minutes <= 999)
        leave(minutes, core::parseLenientInt32(m_secondsField->text()));
    else
        leave(std::nullopt, std::nullopt);
}

void TimeEntry::leaveSeconds()
{
    const auto seconds = core::parseLenientInt32(m_secondsField->text());
    // The typed number is compared before it is capped at 59.
    if (seconds && *seconds != m_secondsOnEnter && *seconds >= 0)
        leave(core::parseLenientInt32(m_minutesField->text()), std::min<std::int32_t>(*seconds, 59));
    else
        leave(std::nullopt, std::nullopt);
}

void TimeEntry::leave(std::optional<std::int32_t> minutes, std::optional<std::int32_t> seconds)
{
    // Nothing applies when either field does not read as a number, or the sum overflows.
    const auto total = minutes && seconds ? totalSeconds(*minutes, *seconds) : std::nullopt;
    if (total)
        Q_EMIT valueSet(*total);
    if (!m_hintHeld)
        m_hintLine->hide();
    Q_EMIT editingFinished();
}

bool TimeEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Leaving the field applies what was typed, before this handler goes on.
        Q_EMIT doneWithFocus();
        return true;
    }
    // Navigation, editing and the clipboard's copy and cut keep working: they are not
    // typed characters, even where the window system gives them one (Delete).
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || isEditingKey(key)
        || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut))
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return !((c >= u'0' && c <= u'9') || c == u'\b');
}
