#pragma once

#include <QUrl>

namespace platform {

/// Opens web pages in the user's browser.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual void openUrl(const QUrl &url) = 0;
};

class DesktopShell final : public Shell
{
public:
    void openUrl(const QUrl &url) override;
};

} // namespace platform
