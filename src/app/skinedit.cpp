#include "skinedit.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

bool isRealFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

SkinEdit::SkinEdit(const QString &name, const QString &text, Clipboard clipboard, QWidget *parent)
    : QLineEdit(text, parent)
    , m_clipboard(clipboard)
{
    setObjectName(name);
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    // Dropped text would be a paste; dropped files belong to the window.
    setAcceptDrops(false);
}

void SkinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (isRealFocusChange(event->reason()))
        Q_EMIT entered();
}

void SkinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (isRealFocusChange(event->reason()))
        Q_EMIT left();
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
