#include "shell.h"

#include <QDesktopServices>

namespace platform {

void DesktopShell::openUrl(const QUrl &url)
{
    // Only web addresses: a setting must not be able to launch a local program.
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return;
    QDesktopServices::openUrl(url);
}

} // namespace platform
