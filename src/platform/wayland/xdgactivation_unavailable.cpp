#include "xdgactivation.h"

// Built without wayland-client: the compositor is never asked.
namespace platform::wayland {

bool requestActivation(QWindow *)
{
    return false;
}

} // namespace platform::wayland
