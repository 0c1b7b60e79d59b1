/*
 * Displays nothing: show() appends its texts to a list and marks a notification as showing, and
 * withdraw() clears that mark, so a test can read what was asked for and what is still up.
 */
#pragma once

#include "notifications.h"

#include <QList>
#include <QStringList>

namespace platform {

class FakeNotifications final : public Notifications
{
    Q_OBJECT
public:
    using Notifications::Notifications;

    struct Shown
    {
        QString title;
        QString body;
        QString actionText;
    };

    void show(const QString &title, const QString &body, const QString &actionText) override
    {
        shown.append({title, body, actionText});
        showing = true;
    }
    void withdraw() override
    {
        // Withdrawing with nothing showing is not counted.
        if (showing)
            ++withdrawals;
        showing = false;
    }

    /// Test side: the user chooses the notification's action.
    void invokeAction() { Q_EMIT actionInvoked(); }

    QList<Shown> shown;
    bool showing = false;
    int withdrawals = 0;
};

} // namespace platform
