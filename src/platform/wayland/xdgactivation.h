#pragma once

class QWindow;

namespace platform::wayland {

/// Asks a Wayland compositor to activate a window through the xdg-activation protocol:
/// a token for the window's surface, with the serial of the last input event where there
/// was one, then the activation with that token. Qt asks for a token only for a window
/// that has the keyboard, which a window that wants the user's attention has not.
///
/// What the compositor does with the request is its own focus-stealing policy: it may
/// raise the window, or mark it as wanting attention.
///
/// Returns false where the request cannot be made: not on native Wayland, a compositor
/// without the protocol, or a window without a surface yet.
bool requestActivation(QWindow *window);

} // namespace platform::wayland
