#include "skinedit.h"
#include "skinstyle.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

bool isRealFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isEditingKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return event->matches(QKeySequence::SelectAll);
    }
}

SkinEdit::SkinEdit(const QString &name, int fontPixels, const QString &text, Clipboard clipboard,
                   QWidget *parent)
    : QLineEdit(parent)
    , m_clipboard(clipboard)
{
    setFont(skinBoldFont(fontPixels));
    setText(text);
    setObjectName(name);
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    // Dropped text would be a paste; dropped files belong to the window.
    setAcceptDrops(false);
    // A line paints its whole rectangle (paintEvent()): what lies behind it is not painted
    // first, so a changed second repaints the line alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Setting a text puts the cursor at its end, and a line scrolls to show the cursor.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (isReadOnly())
            setCursorPosition(0);
    });
}

void SkinEdit::paintEvent(QPaintEvent *event)
{
    // Styles round the panel's corners or leave its edge rows out; the skin's lines fill
    // their rectangle, as the skin was drawn for.
    QPainter(this).fillRect(rect(), palette().brush(QPalette::Base));
    QLineEdit::paintEvent(event);
}

void SkinEdit::setDigitsOnly()
{
    m_digitsOnly = true;
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhDigitsOnly);
}

void SkinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The focus given to a line of an inactive window arrives only with the window's
    // activation: the line is entered then.
    if (!m_entered) {
        m_entered = true;
        Q_EMIT entered();
    }
}

void SkinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_entered && isRealFocusChange(event->reason())) {
        m_entered = false;
        Q_EMIT left();
    }
}

void SkinEdit::keyPressEvent(QKeyEvent *event)
{
    const bool allowed = event->matches(QKeySequence::Copy)
                         || (event->matches(QKeySequence::Cut) && m_clipboard == Clipboard::CopyAndCut);
    if (!allowed
        && (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Undo)
            || event->matches(QKeySequence::Redo) || event->matches(QKeySequence::Cut))) {
        event->accept(); // swallowed, not passed on to the window
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SkinEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_digitsOnly) {
        const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        const QString commit = event->commitString();
        if (!event->preeditString().isEmpty()
            || !std::all_of(commit.cbegin(), commit.cend(), isDigit)) {
            event->accept();
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
}

void SkinEdit::mousePressEvent(QMouseEvent *event)
{
    // A middle click pastes the X11 selection.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    m_click.press(event);
    QLineEdit::mousePressEvent(event);
}

void SkinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (m_click.release(event, this))
        Q_EMIT clicked();
}

void SkinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    if (m_clipboard == Clipboard::CopyAndCut && !isReadOnly()) {
        QAction *cut = menu.addAction(tr("Cu&t"));
        cut->setEnabled(hasSelectedText());
        connect(cut, &QAction::triggered, this, &QLineEdit::cut);
    }
    QAction *copy = menu.addAction(tr("&Copy"));
    copy->setEnabled(hasSelectedText());
    connect(copy, &QAction::triggered, this, &QLineEdit::copy);
    menu.exec(event->globalPos());
}
