#include "waylandwindowsystem.h"

#include <QWidget>

namespace platform::wayland {

void WaylandWindowSystem::activate(QWidget *window)
{
    // The compositor decides: it may activate the window, or only mark it as asking for
    // attention. An activation request with a token from the user's last input goes here.
    window->activateWindow();
}

} // namespace platform::wayland
