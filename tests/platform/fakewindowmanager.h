#pragma once

// A window manager of the test's own on a real X server: it takes the root window's
// redirection, so that every request the program makes of a window manager comes here,
// and it answers them the way real ones do. It minimises either way window managers
// report it: by unmapping the window (openbox, xfwm4) or by keeping it mapped (mutter,
// KWin), which gives a window back only when asked to activate it. Like KWin, it keeps
// the windows of every virtual desktop mapped.

#include <QList>
#include <QSet>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

class FakeWindowManager
{
public:
    enum class Minimising { Unmapping, KeepingMapped };

    explicit FakeWindowManager(Minimising minimising = Minimising::Unmapping)
        : m_minimising(minimising)
        , c(xcb_connect(nullptr, nullptr))
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t *error =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &events));
        redirected = error == nullptr;
        free(error);
        wmState = atom("WM_STATE");
        changeState = atom("WM_CHANGE_STATE");
        netState = atom("_NET_WM_STATE");
        skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
        skipPager = atom("_NET_WM_STATE_SKIP_PAGER");
        above = atom("_NET_WM_STATE_ABOVE");
        hidden = atom("_NET_WM_STATE_HIDDEN");
        activeWindow = atom("_NET_ACTIVE_WINDOW");
        supported = atom("_NET_SUPPORTED");
        currentDesktop = atom("_NET_CURRENT_DESKTOP");
        windowDesktop = atom("_NET_WM_DESKTOP");
        setCardinal(root, currentDesktop, 0);
        const xcb_atom_t features[] = {netState, skipTaskbar, skipPager, above, hidden, activeWindow};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, supported, XCB_ATOM_ATOM, 32,
                            std::size(features), features);
        xcb_flush(c);
        // Serves requests while the test waits in Qt's event loop.
        m_pump.setInterval(1);
        QObject::connect(&m_pump, &QTimer::timeout, [this] { pump(); });
        m_pump.start();
    }

    ~FakeWindowManager()
    {
        xcb_delete_property(c, root, supported);
        xcb_delete_property(c, root, currentDesktop);
        xcb_flush(c);
        xcb_disconnect(c);
    }

    FakeWindowManager(const FakeWindowManager &) = delete;
    FakeWindowManager &operator=(const FakeWindowManager &) = delete;

    /// Waits until every request sent so far, by `other` and by the window manager, is
    /// served, then handles what came in.
    void sync(xcb_connection_t *other)
    {
        free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
        served();
        pump();
    }

    void pump()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            handle(event);
            free(event);
        }
        xcb_flush(c);
    }

    [[nodiscard]] QList<xcb_atom_t> states(xcb_window_t w) const { return atoms(w, netState); }
    void setStates(xcb_window_t w, const QList<xcb_atom_t> &states)
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netState, XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.constData());
        xcb_flush(c);
    }
    [[nodiscard]] bool isMapped(xcb_window_t w) const
    {
        auto *reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool mapped = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return mapped;
    }
    [[nodiscard]] bool isIconic(xcb_window_t w) const { return iconic.contains(w); }

    enum class Unmap { AtOnce, Later };
    /// The user minimises the window (its button, a taskbar). The X server has done all of
    /// it before the program can hear of it, so that the program's answer comes after.
    /// Unmap::Later leaves the window mapped until finishMinimizing(), as a window manager
    /// that animates the window away does.
    void minimize(xcb_window_t w, Unmap unmap = Unmap::AtOnce)
    {
        iconic.insert(w);
        setIcccmState(w, 3);
        QList<xcb_atom_t> now = states(w);
        now.append(hidden);
        setStates(w, now);
        if (m_minimising == Minimising::Unmapping && unmap == Unmap::AtOnce)
            unmapOwn(w);
        served();
    }
    void finishMinimizing(xcb_window_t w)
    {
        unmapOwn(w);
        served();
    }

    /// The user goes to another virtual desktop; the windows of the others stay mapped.
    void showDesktop(uint32_t desktop)
    {
        setCardinal(root, currentDesktop, desktop);
        xcb_flush(c);
    }
    [[nodiscard]] uint32_t desktopOf(xcb_window_t w) const
    {
        auto *reply = xcb_get_property_reply(c, xcb_get_property(c, 0, w, windowDesktop, XCB_ATOM_CARDINAL, 0, 1),
                                             nullptr);
        uint32_t desktop = 0;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            desktop = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
        free(reply);
        return desktop;
    }
    void putOnDesktop(xcb_window_t w, uint32_t desktop)
    {
        setCardinal(w, windowDesktop, desktop);
        xcb_flush(c);
    }

    /// Leaves windows unmapped until released: a busy window manager.
    bool holdMapping = false;
    void releaseMapping()
    {
        holdMapping = false;
        for (const xcb_window_t w : std::exchange(held, {}))
            map(w);
        xcb_flush(c);
    }

    bool redirected = false;
    /// The windows asked to be activated, in turn.
    QList<xcb_window_t> activations;
    /// How often a window was asked to go to another virtual desktop.
    int desktopRequests = 0;
    /// The _NET_WM_STATE each window held when it asked to be mapped, last time.
    QHash<xcb_window_t, QList<xcb_atom_t>> statesAtMapping;
    xcb_atom_t skipTaskbar, skipPager, above, hidden;

private:
    xcb_atom_t atom(const char *name) const
    {
        auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    QList<xcb_atom_t> atoms(xcb_window_t w, xcb_atom_t property) const
    {
        auto *reply = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, 64), nullptr);
        QList<xcb_atom_t> list;
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            list = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return list;
    }

    /// Returns once the X server has served every request sent so far.
    void served() { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

    void unmapOwn(xcb_window_t w)
    {
        ownUnmaps.insert(w);
        xcb_unmap_window(c, w);
    }

    void setCardinal(xcb_window_t w, xcb_atom_t property, uint32_t value)
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_CARDINAL, 32, 1, &value);
    }

    void setIcccmState(xcb_window_t w, uint32_t state)
    {
        const uint32_t data[] = {state, XCB_WINDOW_NONE};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, wmState, wmState, 32, 2, data);
    }

    void map(xcb_window_t w)
    {
        iconic.remove(w);
        QList<xcb_atom_t> now = states(w);
        now.removeAll(hidden);
        setStates(w, now);
        setIcccmState(w, 1);
        // A window comes up on the desktop shown.
        auto *shown = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, currentDesktop, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (shown && xcb_get_property_value_length(shown) == 4)
            setCardinal(w, windowDesktop, *static_cast<const uint32_t *>(xcb_get_property_value(shown)));
        free(shown);
        xcb_map_window(c, w);
    }

    void unminimize(xcb_window_t w)
    {
        if (!iconic.contains(w))
            return;
        map(w);
    }

    void handle(xcb_generic_event_t *event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t w = reinterpret_cast<xcb_map_request_event_t *>(event)->window;
            statesAtMapping.insert(w, states(w));
            if (holdMapping)
                held.append(w);
            else
                map(w);
            break;
        }
        case XCB_CONFIGURE_REQUEST: {
            const auto *e = reinterpret_cast<xcb_configure_request_event_t *>(event);
            const uint32_t values[] = {uint32_t(e->x), uint32_t(e->y), e->width, e->height};
            xcb_configure_window(c, e->window,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                     | XCB_CONFIG_WINDOW_HEIGHT,
                                 values);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const xcb_window_t w = reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window;
            if (ownUnmaps.remove(w))
                break;
            // Withdrawn by the program: its states go with it.
            if (!iconic.contains(w)) {
                xcb_delete_property(c, w, wmState);
                xcb_delete_property(c, w, netState);
            }
            break;
        }
        case XCB_CLIENT_MESSAGE:
            handleMessage(*reinterpret_cast<xcb_client_message_event_t *>(event));
            break;
        default:
            break;
        }
    }

    void handleMessage(const xcb_client_message_event_t &m)
    {
        const uint32_t *data = m.data.data32;
        if (m.type == activeWindow) {
            activations.append(m.window);
            unminimize(m.window);
        } else if (m.type == windowDesktop) {
            ++desktopRequests;
            setCardinal(m.window, windowDesktop, data[0]);
        } else if (m.type == changeState && data[0] == 3) {
            minimize(m.window);
        } else if (m.type == netState) {
            QList<xcb_atom_t> now = states(m.window);
            for (const xcb_atom_t a : {data[1], data[2]}) {
                if (a == XCB_ATOM_NONE)
                    continue;
                now.removeAll(a);
                if (data[0] == 1)
                    now.append(a);
            }
            setStates(m.window, now);
        }
    }

    Minimising m_minimising;
    xcb_connection_t *c;
    xcb_window_t root;
    xcb_atom_t wmState, changeState, netState, activeWindow, supported, currentDesktop, windowDesktop;
    QSet<xcb_window_t> iconic;
    QSet<xcb_window_t> ownUnmaps;
    QList<xcb_window_t> held;
    QTimer m_pump;
};
