/*
 * Speaks to the X server and the window manager in plain xcb requests. State is read from
 * properties of a window or of the root; changes are asked for with client messages sent to the
 * root, or written straight into a window's properties. The readers block for a reply and take a
 * missing or unexpected one as "not set". Functions that only queue a message or a property change
 * leave the flush to the caller, while those that ask for activation, another desktop or the end
 * of "show desktop" flush by themselves.
 */
#include "ewmh.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::x11 {

namespace {

/// A CARDINAL property of `id`, where it is set.
std::optional<uint32_t> cardinalProperty(xcb_connection_t *c, xcb_window_t id, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<uint32_t> value;
    // An absent property replies with format 0, one of another type with an empty value: both fail
    // here and give no value. The length is in bytes, so one CARDINAL makes 4.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

/// Whether the ATOM list `property` of `id` holds `wanted`.
bool atomListHolds(xcb_connection_t *c, xcb_window_t id, xcb_atom_t property, xcb_atom_t wanted,
                   uint32_t maxLength)
{
    if (property == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE)
        return false;
    // The length asked for counts 32-bit units, one for each atom; atoms past `maxLength` are not
    // seen.
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, property, XCB_ATOM_ATOM, 0, maxLength), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The reply's length is in bytes: three atoms give 12, and 12 / 4 puts the end at data +
        // 3.
        const auto *end = data + xcb_get_property_value_length(reply) / 4;
        found = std::find(data, end, wanted) != end;
    }
    free(reply);
    return found;
}

/// The X server's time now. Qt keeps only the time of the last event it read, which can
/// be older than the user's last input elsewhere. Asked on a connection of its own, whose
/// events Qt does not read: a property change on a window of its own reports the time.
std::optional<xcb_timestamp_t> serverTime()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    std::optional<xcb_timestamp_t> time;
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // disconnect below runs either way.
    if (xcb_connection_has_error(c) == 0) {
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // The window is never mapped. Its event mask is set at creation, before the property
        // change that has to be reported.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, rootWindow(c), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        // Appending nothing leaves the property's content as it is, yet the server still sends a
        // PropertyNotify with its time.
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, 0, nullptr);
        xcb_flush(c);
        // Null means that the connection broke: the loop ends and the time stays unknown.
        while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
            // The top bit only marks events sent by another client, so it is masked off before the
            // type is compared.
            const bool notify = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (notify)
                time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            free(event);
            if (notify)
                break;
        }
    }
    xcb_disconnect(c);
    return time;
}

} // namespace

xcb_connection_t *qtConnection()
{
    // Qt gives this interface only on its X11 platform; elsewhere the result is null.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t windowOf(const QWidget *window)
{
    // QWindow::winId() would create a native window where there is none, so a widget without one
    // is answered before that call.
    if (!window->testAttribute(Qt::WA_WState_Created))
        return XCB_WINDOW_NONE;
    const QWindow *handle = window->windowHandle();
    return handle ? static_cast<xcb_window_t>(handle->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    // Read from the setup data that came with the connection, without a round trip. The connection
    // must be a working one.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

void sendToWindowManager(xcb_connection_t *c, xcb_window_t window, xcb_atom_t type,
                         std::array<uint32_t, 5> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    // The message goes to the root, where the window manager listens with the redirect mask;
    // `event.window` tells it which window is meant. It is only queued here.
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

// For a window that the window manager already manages, which changes the state itself. One
// message carries two states; XCB_ATOM_NONE as `second` leaves that place empty.
void sendStateRequest(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id, bool add,
                      xcb_atom_t first, xcb_atom_t second)
{
    // _NET_WM_STATE_ADD or _REMOVE, the states, and the source: a normal application.
    sendToWindowManager(c, id, atoms.state, {add ? 1u : 0u, first, second, 1, 0});
}

// Writes the state list itself instead of asking, for a window that is not managed yet. States set
// by others are kept: {hidden, above} with `topmost` false becomes {hidden, skipTaskbar,
// skipPager}.
void writeStateProperty(xcb_connection_t *c, const Atoms &known, xcb_window_t id, bool topmost)
{
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, known.state, XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    // Taken out first in any case, so that it comes back below only when the window is to be
    // topmost.
    atoms.erase(std::remove(atoms.begin(), atoms.end(), known.above), atoms.end());
    const xcb_atom_t wanted[] = {known.skipTaskbar, known.skipPager,
                                 topmost ? known.above : xcb_atom_t(XCB_ATOM_NONE)};
    for (const xcb_atom_t atom : wanted) {
        // Skips atoms that could not be had and those already listed, so repeated calls do not
        // make the list grow.
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
            atoms.push_back(atom);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, known.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

bool stateHolds(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id, xcb_atom_t wanted)
{
    return atomListHolds(c, id, atoms.state, wanted, 64);
}

bool managedByWindowManager(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id)
{
    if (atoms.wmState == XCB_ATOM_NONE)
        return false;
    // The property's type is the same atom as its name. One unit is enough: the state comes first,
    // the icon window after it.
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atoms.wmState, atoms.wmState, 0, 1), nullptr);
    bool managed = false;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        constexpr uint32_t normal = 1;
        constexpr uint32_t iconic = 3;
        const uint32_t state = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
        // A withdrawn window (0), or one without the property, does not count as managed; a
        // minimised one does.
        managed = state == normal || state == iconic;
    }
    free(reply);
    return managed;
}

bool windowManagerSupports(xcb_connection_t *c, const Atoms &atoms, xcb_atom_t feature)
{
    return atomListHolds(c, rootWindow(c), atoms.supported, feature, 4096);
}

QByteArray windowManagerName(xcb_connection_t *c, const Atoms &atoms)
{
    // The window manager names itself on a window of its own, which the root names.
    auto *check = xcb_get_property_reply(
        c, xcb_get_property(c, 0, rootWindow(c), atoms.supportingWmCheck, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t id = XCB_WINDOW_NONE;
    if (check && check->format == 32 && xcb_get_property_value_length(check) == 4)
        id = *static_cast<const xcb_window_t *>(xcb_get_property_value(check));
    free(check);
    // Without a window to ask there is no name, and the result is empty.
    if (id == XCB_WINDOW_NONE || atoms.wmName == XCB_ATOM_NONE)
        return {};
    // 64 units are 256 bytes: a longer name is cut there.
    auto *name = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atoms.wmName, atoms.utf8String, 0, 64), nullptr);
    QByteArray text;
    if (name && name->format == 8)
        text = QByteArray(static_cast<const char *>(xcb_get_property_value(name)),
                          xcb_get_property_value_length(name));
    free(name);
    return text;
}

bool isMapped(xcb_connection_t *c, xcb_window_t id)
{
    auto *attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    // A mapped window inside an unmapped parent is "unviewable" and still counts as mapped.
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    free(attributes);
    return mapped;
}

// True means only that the request was sent: the window manager may still refuse it. False means
// nothing was sent, and the caller needs another way. Finding the time opens a second connection,
// so this call blocks.
bool requestActivation(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id)
{
    if (atoms.activeWindow == XCB_ATOM_NONE || !windowManagerSupports(c, atoms, atoms.activeWindow))
        return false;
    // Source: a normal application, and when.
    sendToWindowManager(c, id, atoms.activeWindow, {1, serverTime().value_or(XCB_CURRENT_TIME), 0, 0, 0});
    xcb_flush(c);
    return true;
}

void moveToCurrentDesktop(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id)
{
    constexpr uint32_t everyDesktop = 0xFFFFFFFF;
    const std::optional<uint32_t> shown = cardinalProperty(c, rootWindow(c), atoms.currentDesktop);
    const std::optional<uint32_t> on = cardinalProperty(c, id, atoms.windowDesktop);
    // With desktop 2 shown and the window on 0, it is asked over to 2. A window on every desktop
    // is visible already, and moving it would pin it to one.
    if (!shown || !on || *on == *shown || *on == everyDesktop)
        return;
    sendToWindowManager(c, id, atoms.windowDesktop, {*shown, 1 /* an application's own request */, 0, 0, 0});
    xcb_flush(c);
}

void leaveShowingDesktop(xcb_connection_t *c, const Atoms &atoms)
{
    const xcb_window_t root = rootWindow(c);
    // A property that is not set counts as 0, so nothing is sent unless the desktop is being
    // shown.
    if (cardinalProperty(c, root, atoms.showingDesktop).value_or(0) == 0)
        return;
    sendToWindowManager(c, root, atoms.showingDesktop, {0, 0, 0, 0, 0});
    xcb_flush(c);
}

// Makes the window come up normal rather than minimised. The window manager reads this hint when a
// withdrawn window is mapped, so the call has to come before the mapping.
void mapNormally(xcb_connection_t *c, xcb_window_t id)
{
    constexpr uint32_t stateHint = 1u << 1;
    constexpr uint32_t normalState = 1;
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    // 12 bytes reach the third field, the initial state; shorter or absent hints are left alone.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        std::vector<uint32_t> hints(data, data + xcb_get_property_value_length(reply) / 4);
        // The state field counts only with its flag set. Flags of 1 become 3 and the state 1; the
        // other fields are written back as they were read.
        if (!(hints[0] & stateHint) || hints[2] != normalState) {
            hints[0] |= stateHint;
            hints[2] = normalState;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                                32, static_cast<uint32_t>(hints.size()), hints.data());
        }
    }
    free(reply);
}

void nameDesktopFile(xcb_connection_t *c, const Atoms &atoms, xcb_window_t id)
{
    const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
    if (name.isEmpty() || atoms.utf8String == XCB_ATOM_NONE)
        return;
    // The two properties are written independently: one missing atom does not keep the name from
    // the other.
    for (const xcb_atom_t property : {atoms.kdeDesktopFile, atoms.gtkApplicationId}) {
        if (property != XCB_ATOM_NONE)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, atoms.utf8String, 8,
                                static_cast<uint32_t>(name.size()), name.constData());
    }
}

namespace {

/// Whether a client owns the manager selection `prefix` of the display's screen, as a
/// compositing manager or a notification area announces itself.
bool screenSelectionOwned(xcb_connection_t *c, const char *prefix)
{
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name means the DISPLAY variable. Where it cannot be parsed, screen 0 is assumed.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    free(host);
    // DISPLAY ":0.1" gives screen 1, so the compositor's selection is "_NET_WM_CM_S1".
    const QByteArray name = prefix + QByteArray::number(screen);
    const xcb_atom_t selection = internAtom(c, name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    // The server clears a selection when its owner's window goes, so a manager that crashed no
    // longer counts.
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

} // namespace

bool compositorRuns(xcb_connection_t *c)
{
    return screenSelectionOwned(c, "_NET_WM_CM_S");
}

bool notificationAreaRuns(xcb_connection_t *c)
{
    return screenSelectionOwned(c, "_NET_SYSTEM_TRAY_S");
}

bool serverIsXWayland(xcb_connection_t *c)
{
    static constexpr char name[] = "XWAYLAND";
    // The length leaves out the terminating zero: 9 bytes in the array, 8 in the request.
    xcb_query_extension_reply_t *reply = xcb_query_extension_reply(
        c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
    const bool present = reply && reply->present;
    free(reply);
    if (present)
        return true;
    // Older XWayland servers have no such extension; their outputs bear the name.
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen *screen) {
        return screen->name().startsWith(QLatin1StringView(name));
    });
}

std::optional<PointerNow> pointerNow(xcb_connection_t *c)
{
    // Place and button mask come from one reply, so they belong to the same moment. The place is
    // in the X server's own pixels.
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow(c)), nullptr);
    if (!reply)
        return std::nullopt;
    const PointerNow pointer{QPoint(reply->root_x, reply->root_y), reply->mask};
    free(reply);
    return pointer;
}

std::optional<QPoint> placeOnScreen(xcb_connection_t *c, xcb_window_t id)
{
    // Translates the window's own origin (0, 0) to the root: the place of its content, without the
    // frame a window manager puts around it.
    auto *reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, rootWindow(c), 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint place(reply->dst_x, reply->dst_y);
    free(reply);
    return place;
}

} // namespace platform::x11
