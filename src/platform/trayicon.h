#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QAbstractNativeEventFilter;
class QSystemTrayIcon;

namespace platform {

/// The icon in the notification area. It tells the window about clicks; the window keeps
/// its tooltip current and opens its menu itself.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Replaces any icon shown so far.
    virtual void add(const QIcon &icon, const QString &toolTip) = 0;
    virtual void modify(const QString &toolTip) = 0;
    virtual void remove() = 0;
    [[nodiscard]] virtual bool isShown() const = 0;
    /// Whether the desktop has a notification area for the icon to show in. An icon
    /// that was added shows as soon as one appears.
    [[nodiscard]] virtual bool isAvailable() const = 0;

Q_SIGNALS:
    void leftButtonDown();
    void rightButtonDown();
    /// A notification area appeared or went away.
    void availabilityChanged(bool available);
};

class QtTrayIcon final : public TrayIcon
{
    Q_OBJECT
public:
    explicit QtTrayIcon(QObject *parent = nullptr);
    ~QtTrayIcon() override;

    void add(const QIcon &icon, const QString &toolTip) override;
    void modify(const QString &toolTip) override;
    void remove() override;
    [[nodiscard]] bool isShown() const override;
    [[nodiscard]] bool isAvailable() const override { return m_available; }

private:
    void show();
    void onActivated(int reason);
    /// Looks again whether there is a notification area, once the event loop is free.
    void scheduleAvailabilityCheck();
    void checkAvailability();

    QSystemTrayIcon *m_icon = nullptr;
    /// The icon and tooltip asked for, shown once there is a notification area.
    std::optional<std::pair<QIcon, QString>> m_wanted;
    bool m_available = false;
    bool m_checkScheduled = false;
    std::unique_ptr<QAbstractNativeEventFilter> m_trayWatcher;
};

} // namespace platform
