#pragma once

#include "trayicon.h"

#include <QStringList>

namespace platform {

class FakeTrayIcon final : public TrayIcon
{
    Q_OBJECT
public:
    using TrayIcon::TrayIcon;

    void add(const QIcon &, const QString &tip) override
    {
        shown = true;
        toolTip = tip;
        ++adds;
    }
    void modify(const QString &tip) override { toolTip = tip; }
    void remove() override
    {
        shown = false;
        ++removes;
    }
    void setMenu(QMenu *m) override { menu = m; }
    [[nodiscard]] bool isShown() const override { return shown; }

    /// Test side: the user clicks the icon.
    void clickLeft() { Q_EMIT leftButtonDown(); }
    void clickRight() { Q_EMIT rightButtonDown(); }

    bool shown = false;
    QString toolTip;
    int adds = 0;
    int removes = 0;
    QMenu *menu = nullptr;
};

} // namespace platform
