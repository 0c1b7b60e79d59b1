#include "focusmove.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

void moveFocusTo(QWidget *control)
{
    QWidget *window = control->window();
    QWidget *previous = window->focusWidget();
    control->setFocus(Qt::OtherFocusReason);
    // Qt tells controls of the active window only that the focus moved. Right after a
    // dialog or message box has closed the window is not active again yet, and leaving a
    // field must still apply what was typed into it.
    if (previous == control || window->focusWidget() != control || QApplication::focusWidget() == control)
        return;
    if (previous) {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(previous, &out);
    }
    // The leave handler may have moved the focus on.
    if (window->focusWidget() == control) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(control, &in);
    }
}
