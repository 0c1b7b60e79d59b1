#pragma once

#include "qtwindowsystem.h"

namespace platform::wayland {

/// The window system of a native Wayland session. A client there never learns where its
/// windows are, may not put a window in front of the others, and is always drawn by a
/// compositor. Everything else is Qt's own.
class WaylandWindowSystem final : public QtWindowSystem
{
public:
    [[nodiscard]] bool reportsWindowPosition() const override { return false; }
    [[nodiscard]] bool canRaiseWindows() const override { return false; }
    [[nodiscard]] bool hasCompositor() const override { return true; }

protected:
    void activate(QWidget *window) override;
};

} // namespace platform::wayland
