// Waits, without polling, for a window of the given name and size to become viewable on
// the X display, and prints the CLOCK_MONOTONIC time at which the server said so, in
// nanoseconds. measure.py starts it before the program it times: a watcher that polls
// would take CPU from the program it measures.
//
//     bench_mapwatch NAME WIDTH HEIGHT [TIMEOUT_SECONDS]
//
// The size tells the window from others of the same name, such as a tray icon's.
// It prints "ready" once it listens, then the time. Exit status 1: no such window in time.
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t *connection = nullptr;
xcb_atom_t netWmName = XCB_ATOM_NONE;
std::string wanted;
uint16_t wantedWidth = 0;
uint16_t wantedHeight = 0;

xcb_atom_t atom(const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool named(xcb_window_t window, xcb_atom_t property)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY,
                                                0, 256),
                               nullptr),
        &std::free);
    if (!reply)
        return false;
    const auto length = std::size_t(xcb_get_property_value_length(reply.get()));
    return length == wanted.size()
           && std::memcmp(xcb_get_property_value(reply.get()), wanted.data(), length) == 0;
}

bool viewableInSize(xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry
           && geometry->width == wantedWidth && geometry->height == wantedHeight;
}

/// The window, or one in the frame a window manager put it in, is the one wanted and can
/// be seen.
bool shown(xcb_window_t window, int depth = 0)
{
    if ((named(window, XCB_ATOM_WM_NAME) || named(window, netWmName)) && viewableInSize(window))
        return true;
    if (depth == 3)
        return false;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
                                       &std::free);
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (shown(children[i], depth + 1))
            return true;
    }
    return false;
}

void watchInside(xcb_window_t window)
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fputs("usage: bench_mapwatch NAME WIDTH HEIGHT [TIMEOUT_SECONDS]\n", stderr);
        return 2;
    }
    wanted = argv[1];
    wantedWidth = uint16_t(std::atoi(argv[2]));
    wantedHeight = uint16_t(std::atoi(argv[3]));
    const int timeoutMs = (argc > 4 ? std::atoi(argv[4]) : 20) * 1000;
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("bench_mapwatch: no X display\n", stderr);
        return 2;
    }
    netWmName = atom("_NET_WM_NAME");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Frames and top-level windows appear on the root; a client window is mapped inside
    // its frame, which is watched as soon as it is made.
    watchInside(root);
    xcb_flush(connection);
    if (shown(root)) {
        std::fputs("bench_mapwatch: the window is already shown\n", stderr);
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        xcb_generic_event_t *event;
        while ((event = xcb_poll_for_event(connection))) {
            const auto at = std::chrono::steady_clock::now();
            const uint8_t type = event->response_type & 0x7f;
            bool found = false;
            if (type == XCB_CREATE_NOTIFY) {
                watchInside(reinterpret_cast<xcb_create_notify_event_t *>(event)->window);
            } else if (type == XCB_MAP_NOTIFY) {
                found = shown(reinterpret_cast<xcb_map_notify_event_t *>(event)->window);
            }
            std::free(event);
            if (found) {
                std::printf("%lld\n", static_cast<long long>(
                                          std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              at.time_since_epoch()).count()));
                return 0;
            }
        }
        xcb_flush(connection);
        if (xcb_connection_has_error(connection))
            return 1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return 1;
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, int(left));
    }
}
