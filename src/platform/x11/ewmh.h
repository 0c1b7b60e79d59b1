#pragma once

// What the timer says to and reads from an X window manager (EWMH and ICCCM), as free
// functions on a connection and its atom table.

#include "atoms.h"

#include <QByteArray>
#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>

class QWidget;

namespace platform::x11 {

/// The connection Qt draws on, where the application runs on X11.
[[nodiscard]] xcb_connection_t *qtConnection();
/// The X window of a widget whose native window exists; never creates one.
[[nodiscard]] xcb_window_t windowOf(const QWidget *window);
[[nodiscard]] xcb_window_t rootWindow(xcb_connection_t *c);

/// Sends a window manager request (an EWMH client message) about `window` to the root
/// window, where the window manager listens for them.
void sendToWindowManager(xcb_connection_t *c, xcb_window_t window, xcb_atom_t type,
                         std::array<uint32_t, 5> data);
/// Asks the window manager to add or remove up to two states of a mapped window.
void sendStateRequest(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id, bool add,
                      xcb_atom_t first, xcb_atom_t second = XCB_ATOM_NONE);
/// Writes the state a window manager reads when it starts to manage the window: off
/// the taskbar and pager, above others while topmost. The states it holds besides stay;
/// "above" from an earlier mapping may be out of date.
void writeStateProperty(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id, bool topmost);
/// Whether the window's _NET_WM_STATE holds `wanted`.
[[nodiscard]] bool stateHolds(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id, xcb_atom_t wanted);
/// Whether a window manager manages the window: it gives a window it frames the ICCCM
/// state Normal or Iconic, and takes it away when the window is withdrawn.
[[nodiscard]] bool managedByWindowManager(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id);
/// Whether the running window manager lists `feature` among those it supports.
[[nodiscard]] bool windowManagerSupports(xcb_connection_t *c, const Atoms &atoms, xcb_atom_t feature);
/// The name the running window manager gives itself ("KWin", "Mutter"); empty where
/// none says.
[[nodiscard]] QByteArray windowManagerName(xcb_connection_t *c, const Atoms &atoms);
[[nodiscard]] bool isMapped(xcb_connection_t *c, xcb_window_t id);

/// Asks the window manager to activate a mapped window: raise it, give it the keyboard,
/// and take it off a minimised state. Window managers that prevent focus stealing (mutter,
/// KWin) grant it only to a request whose timestamp is no older than the user's last
/// input; Qt's own request carries the time of the last event Qt read, which can be
/// older. False where the window manager takes no such requests.
bool requestActivation(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id);
/// Asks the window manager to move a window kept on another virtual desktop to the one
/// shown: an alarm nobody can see is no alarm. A window on every desktop stays so.
void moveToCurrentDesktop(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id);
/// Ends the window manager's "show desktop" mode, which unmaps every window without
/// minimising it. The window manager brings back the windows it hid; the timer is above
/// them. Nothing happens where the desktop is not being shown.
void leaveShowingDesktop(xcb_connection_t *c, const Atoms &atoms);
/// Lets a window that is about to be mapped appear in its normal state. Qt asks for the
/// iconic state in the window's hints when it minimises the window, and leaves it there
/// when the window manager gives the window back: the next mapping would start iconic.
void mapNormally(xcb_connection_t *c, xcb_window_t id);
/// Names the application's desktop file on a window about to be mapped, where KWin and
/// GNOME Shell look for it first (the window class, which the file's StartupWMClass
/// names, is where they look next): task switchers and docks then show its icon.
void nameDesktopFile(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id);
/// Whether a compositing manager draws the screen the program runs on: it owns the
/// selection _NET_WM_CM_S<screen>.
[[nodiscard]] bool compositorRuns(xcb_connection_t *c);
/// Whether an X11 notification area (a system tray of the XEmbed kind) runs on the
/// display's screen.
[[nodiscard]] bool notificationAreaRuns(xcb_connection_t *c);
/// Whether the X server is XWayland, a Wayland compositor's X server: it announces
/// itself with an extension of that name, or names its outputs so.
[[nodiscard]] bool serverIsXWayland(xcb_connection_t *c);

/// The pointer as the X server has it now, not as the event queue last told.
struct PointerNow
{
    QPoint place;
    /// The buttons held down, as X's key-and-button mask has them.
    uint16_t buttons = 0;
    /// Whether the button numbered as X numbers them (1 left, 2 middle, 3 right) is down.
    [[nodiscard]] bool isDown(uint8_t button) const
    {
        return button >= 1 && button <= 5 && (buttons & (XCB_BUTTON_MASK_1 << (button - 1))) != 0;
    }
};
[[nodiscard]] std::optional<PointerNow> pointerNow(xcb_connection_t *c);
/// Where the window's top-left corner is on the screen now, as the X server has it.
[[nodiscard]] std::optional<QPoint> placeOnScreen(xcb_connection_t *c, xcb_window_t id);

} // namespace platform::x11
