#include "waylandwindowsystem.h"
#include "xdgactivation.h"

#include <QWidget>

namespace platform::wayland {

void WaylandWindowSystem::activate(QWidget *window)
{
    // The compositor decides: it may activate the window, or only mark it as asking for
    // attention. Qt asks it only for a window that has the keyboard already.
    if (!requestActivation(window->windowHandle()))
        window->activateWindow();
}

} // namespace platform::wayland
