#pragma once

#include <QObject>
#include <QString>

namespace platform {

/// Desktop notifications: where the timer's window cannot come in front of the others,
/// the alarm still reaches the user through one.
class Notifications : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Shows `title` with the plain text `body` and one action labelled `actionText`,
    /// in place of the notification shown before.
    virtual void show(const QString &title, const QString &body, const QString &actionText) = 0;
    /// Takes the notification shown last away, if it is still there.
    virtual void withdraw() = 0;

Q_SIGNALS:
    /// The user chose the action of the notification shown last.
    void actionInvoked();
};

/// The notification service of the desktop session (org.freedesktop.Notifications on
/// the session bus). Without a session bus or a notification server nothing shows.
class DesktopNotifications final : public Notifications
{
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject *parent = nullptr);
    ~DesktopNotifications() override;

    void show(const QString &title, const QString &body, const QString &actionText) override;
    void withdraw() override;

private Q_SLOTS:
    // Named slots: the bus connects to them by signature.
    void onActionInvoked(uint id, const QString &actionKey);
    void onClosed(uint id, uint reason);

private:
    void send(quint64 request, const QString &title, const QString &body, const QString &actionText,
              bool markup);

    uint m_shownId = 0;
    /// The server's answers are subscribed to.
    bool m_listening = false;
    /// Counts the notifications asked for, so that a late answer for a withdrawn one
    /// takes it away at once.
    quint64 m_request = 0;
    quint64 m_withdrawnRequest = 0;
};

} // namespace platform
