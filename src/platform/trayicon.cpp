#include "trayicon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace platform {

QtTrayIcon::QtTrayIcon(QObject *parent)
    : TrayIcon(parent)
{
}

void QtTrayIcon::add(const QIcon &icon, const QString &toolTip)
{
    remove();
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(toolTip);
    if (m_menu)
        m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onActivated(reason); });
    m_icon->show();
}

void QtTrayIcon::modify(const QString &toolTip)
{
    if (m_icon && m_icon->toolTip() != toolTip)
        m_icon->setToolTip(toolTip);
}

void QtTrayIcon::remove()
{
    if (!m_icon)
        return;
    m_icon->hide();
    delete m_icon;
    m_icon = nullptr;
}

void QtTrayIcon::setMenu(QMenu *menu)
{
    m_menu = menu;
    if (m_icon)
        m_icon->setContextMenu(menu);
}

bool QtTrayIcon::isShown() const
{
    return m_icon && m_icon->isVisible();
}

void QtTrayIcon::onActivated(int reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        Q_EMIT leftButtonDown();
    else if (reason == QSystemTrayIcon::Context && !m_menu)
        Q_EMIT rightButtonDown();
}

} // namespace platform
