#pragma once

#include <functional>
#include <memory>

class QAbstractNativeEventFilter;

namespace platform::x11 {

/// Sees a notification area come or go on X11: a new one announces itself to all
/// clients with a MANAGER message, and one that ends destroys its window, which Qt
/// watches. Either only prompts a fresh look, so a stray message costs little. None
/// where Qt does not run on X11; installing it is the caller's.
[[nodiscard]] std::unique_ptr<QAbstractNativeEventFilter> trayWatcher(std::function<void()> onChange);
/// Whether an X11 notification area runs; false where Qt does not run on X11.
[[nodiscard]] bool notificationAreaRuns();

} // namespace platform::x11
