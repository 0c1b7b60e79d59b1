/*
 * Records each URL in order instead of opening it, for tests to inspect.
 */
#pragma once

#include "shell.h"

#include <QList>

namespace platform {

class FakeShell final : public Shell
{
public:
    void openUrl(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

} // namespace platform
