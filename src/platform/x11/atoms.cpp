/*
 * Turns atom names into the numbers the X server knows them by, a whole table at once or a single
 * name. Both ways block until the server has answered, free the reply themselves, and leave
 * XCB_ATOM_NONE where no reply came, so a caller can tell a missing atom from a real one.
 */
#include "atoms.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::x11 {

Atoms Atoms::intern(xcb_connection_t *c)
{
    Atoms atoms;
    // The rows point into the local `atoms`, so storing through them fills the value that is
    // returned.
    const std::pair<xcb_atom_t *, const char *> table[] = {
        {&atoms.wmState, "WM_STATE"},
        {&atoms.state, "_NET_WM_STATE"},
        {&atoms.skipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
        {&atoms.skipPager, "_NET_WM_STATE_SKIP_PAGER"},
        {&atoms.above, "_NET_WM_STATE_ABOVE"},
        {&atoms.hidden, "_NET_WM_STATE_HIDDEN"},
        {&atoms.supported, "_NET_SUPPORTED"},
        {&atoms.supportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
        {&atoms.wmName, "_NET_WM_NAME"},
        {&atoms.activeWindow, "_NET_ACTIVE_WINDOW"},
        {&atoms.currentDesktop, "_NET_CURRENT_DESKTOP"},
        {&atoms.windowDesktop, "_NET_WM_DESKTOP"},
        {&atoms.showingDesktop, "_NET_SHOWING_DESKTOP"},
        {&atoms.moveResize, "_NET_WM_MOVERESIZE"},
        {&atoms.utf8String, "UTF8_STRING"},
        {&atoms.kdeDesktopFile, "_KDE_NET_WM_DESKTOP_FILE"},
        {&atoms.gtkApplicationId, "_GTK_APPLICATION_ID"},
    };
    // Every request first, then every reply: one round trip for the lot.
    constexpr std::size_t count = sizeof(table) / sizeof(table[0]);
    xcb_intern_atom_cookie_t cookies[count];
    for (std::size_t i = 0; i < count; ++i) {
        const char *name = table[i].second;
        // The 0 lets the server create a name it has not met: getting an atom does not mean that
        // the window manager supports it.
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    }
    // Cookie i belongs to row i, so both loops have to walk the table in the same order.
    for (std::size_t i = 0; i < count; ++i) {
        if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr)) {
            *table[i].first = reply->atom;
            std::free(reply);
        }
    }
    return atoms;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace platform::x11
