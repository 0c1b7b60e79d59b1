#pragma once

#include <QObject>

#include <functional>

namespace platform {

/// Runs `then` (on the thread of `context`) at a turn of the event loop when no shown
/// window waits to be drawn for the first time, so that work started there stays off the
/// way to the first frame. A window that is not drawn within two seconds is not waited for.
void afterFirstFrames(QObject *context, std::function<void()> then);

} // namespace platform
