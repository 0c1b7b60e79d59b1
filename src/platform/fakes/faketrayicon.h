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
    [[nodiscard]] bool isShown() const override { return shown; }
    [[nodiscard]] bool isAvailable() const override { return available; }
    [[nodiscard]] bool asksForToolTip() const override { return asks; }

    /// Test side: the user clicks the icon.
    void clickLeft() { Q_EMIT leftButtonDown(); }
    void clickRight() { Q_EMIT rightButtonDown(); }
    /// Test side: the pointer comes over the icon; returns the tooltip then shown.
    QString hover()
    {
        Q_EMIT toolTipWanted();
        return toolTip;
    }
    /// Test side: a notification area appears or goes away.
    void setAvailable(bool on)
    {
        available = on;
        Q_EMIT availabilityChanged(on);
    }

    bool shown = false;
    QString toolTip;
    int adds = 0;
    int removes = 0;
    bool available = true;
    bool asks = true;
};

} // namespace platform
