#include "windowsystem.h"
#include "qtwindowsystem.h"
#include "wayland/waylandwindowsystem.h"

#include <QGuiApplication>

// The one place the window system hears whether the program was built with X11 support.
#if BRISKO_HAVE_XCB
#include "x11/x11windowsystem.h"
static std::unique_ptr<platform::QtWindowSystem> x11WindowSystem()
{
    return platform::x11::X11WindowSystem::create();
}
#else
static std::unique_ptr<platform::QtWindowSystem> x11WindowSystem()
{
    return nullptr;
}
#endif

namespace platform {

std::unique_ptr<WindowSystem> createWindowSystem()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(u"wayland"))
        return std::make_unique<wayland::WaylandWindowSystem>();
    if (platform == u"xcb") {
        if (std::unique_ptr<QtWindowSystem> x11 = x11WindowSystem())
            return x11;
    }
    return std::make_unique<QtWindowSystem>();
}

} // namespace platform
