#pragma once

#include <xcb/xcb.h>

namespace platform::x11 {

/// The atoms the timer names in its requests to the window manager. Atoms never change
/// for a connection: the table is asked for once, in one round trip, and kept with it.
struct Atoms
{
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
    xcb_atom_t above = XCB_ATOM_NONE;
    xcb_atom_t hidden = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
    xcb_atom_t wmName = XCB_ATOM_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t currentDesktop = XCB_ATOM_NONE;
    xcb_atom_t windowDesktop = XCB_ATOM_NONE;
    xcb_atom_t showingDesktop = XCB_ATOM_NONE;
    xcb_atom_t moveResize = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t kdeDesktopFile = XCB_ATOM_NONE;
    xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;

    [[nodiscard]] static Atoms intern(xcb_connection_t *c);
};

/// One atom by name, for a name that depends on the screen.
[[nodiscard]] xcb_atom_t internAtom(xcb_connection_t *c, const char *name);

} // namespace platform::x11
