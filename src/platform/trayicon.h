#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace platform {

/// The icon in the notification area. It tells the window about clicks; the window keeps
/// its tooltip current.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Replaces any icon shown so far.
    virtual void add(const QIcon &icon, const QString &toolTip) = 0;
    virtual void modify(const QString &toolTip) = 0;
    virtual void remove() = 0;
    /// The menu that a right click opens.
    virtual void setMenu(QMenu *menu) = 0;
    [[nodiscard]] virtual bool isShown() const = 0;

Q_SIGNALS:
    void leftButtonDown();
    /// Emitted where the tray host leaves the menu to the program.
    void rightButtonDown();
};

class QtTrayIcon final : public TrayIcon
{
    Q_OBJECT
public:
    explicit QtTrayIcon(QObject *parent = nullptr);

    void add(const QIcon &icon, const QString &toolTip) override;
    void modify(const QString &toolTip) override;
    void remove() override;
    void setMenu(QMenu *menu) override;
    [[nodiscard]] bool isShown() const override;

private:
    void onActivated(int reason);

    QSystemTrayIcon *m_icon = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace platform
