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

/// The icon in the notification area. It tells the window about clicks, and about the
/// pointer coming over it where the notification area tells that; the window keeps its
/// tooltip current and opens its menu itself.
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
    /// Whether toolTipWanted() comes before each showing of the tooltip. A notification
    /// area that keeps its own copy of the tooltip and tells nothing of the pointer
    /// (StatusNotifier hosts) needs the text kept current all the time.
    [[nodiscard]] virtual bool asksForToolTip() const = 0;

Q_SIGNALS:
    void leftButtonDown();
    void rightButtonDown();
    /// A notification area appeared or went away.
    void availabilityChanged(bool available);
    /// The tooltip is about to show: a modify() now shows in it.
    void toolTipWanted();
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
    [[nodiscard]] bool asksForToolTip() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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
