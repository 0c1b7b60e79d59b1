#include "windowsystem.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#if BRISKO_HAVE_XCB
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <vector>
#endif

namespace platform {

namespace {

#if BRISKO_HAVE_XCB
xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

/// Atoms never change for a connection: asked for once, not on every alarm tick.
struct StateAtoms
{
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
    xcb_atom_t above = XCB_ATOM_NONE;
};

const StateAtoms &stateAtoms(xcb_connection_t *c)
{
    static const StateAtoms atoms{internAtom(c, "_NET_WM_STATE"),
                                  internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                  internAtom(c, "_NET_WM_STATE_SKIP_PAGER"),
                                  internAtom(c, "_NET_WM_STATE_ABOVE")};
    return atoms;
}

/// Sends a window manager request (an EWMH client message) about `window` to the root
/// window, where the window manager listens for them.
void sendToWindowManager(xcb_connection_t *c, xcb_window_t window, xcb_atom_t type,
                         std::array<uint32_t, 5> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

/// Asks the window manager to add or remove up to two states of a mapped window.
void sendStateRequest(xcb_connection_t *c, xcb_window_t id, bool add, xcb_atom_t first,
                      xcb_atom_t second = XCB_ATOM_NONE)
{
    const StateAtoms &known = stateAtoms(c);
    // _NET_WM_STATE_ADD or _REMOVE, the states, and the source: a normal application.
    sendToWindowManager(c, id, known.state, {add ? 1u : 0u, first, second, 1, 0});
}

/// Writes the state a window manager reads when it starts to manage the window: off
/// the taskbar and pager, above others while topmost. The states it holds besides stay;
/// "above" from an earlier mapping may be out of date.
void writeStateProperty(xcb_connection_t *c, xcb_window_t id, bool topmost)
{
    const StateAtoms &known = stateAtoms(c);
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, known.state, XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    atoms.erase(std::remove(atoms.begin(), atoms.end(), known.above), atoms.end());
    const xcb_atom_t wanted[] = {known.skipTaskbar, known.skipPager,
                                 topmost ? known.above : xcb_atom_t(XCB_ATOM_NONE)};
    for (const xcb_atom_t atom : wanted) {
        if (atom != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), atom) == atoms.end())
            atoms.push_back(atom);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, known.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

/// Whether a window manager manages the window: it gives a window it frames the ICCCM
/// state Normal or Iconic, and takes it away when the window is withdrawn.
bool managedByWindowManager(xcb_connection_t *c, xcb_window_t id)
{
    static const xcb_atom_t wmState = internAtom(c, "WM_STATE");
    if (wmState == XCB_ATOM_NONE)
        return false;
    auto *reply = xcb_get_property_reply(c, xcb_get_property(c, 0, id, wmState, wmState, 0, 1), nullptr);
    bool managed = false;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        constexpr uint32_t normal = 1;
        constexpr uint32_t iconic = 3;
        const uint32_t state = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
        managed = state == normal || state == iconic;
    }
    free(reply);
    return managed;
}

/// Whether the running window manager lists `feature` among those it supports.
bool windowManagerSupports(xcb_connection_t *c, xcb_atom_t feature)
{
    static const xcb_atom_t supported = internAtom(c, "_NET_SUPPORTED");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const auto *end = data + xcb_get_property_value_length(reply) / 4;
        found = std::find(data, end, feature) != end;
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
    if (xcb_connection_has_error(c) == 0) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, 0, nullptr);
        xcb_flush(c);
        while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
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

/// Asks the window manager to activate a mapped window: raise it, give it the keyboard,
/// and take it off a minimised state. Window managers that prevent focus stealing (mutter,
/// KWin) grant it only to a request whose timestamp is no older than the user's last
/// input; Qt's own request carries the time of the last event Qt read, which can be
/// older. False where the window manager takes no such requests.
bool requestActivation(xcb_connection_t *c, xcb_window_t id)
{
    static const xcb_atom_t activeWindow = internAtom(c, "_NET_ACTIVE_WINDOW");
    if (activeWindow == XCB_ATOM_NONE || !windowManagerSupports(c, activeWindow))
        return false;
    // Source: a normal application, and when.
    sendToWindowManager(c, id, activeWindow, {1, serverTime().value_or(XCB_CURRENT_TIME), 0, 0, 0});
    xcb_flush(c);
    return true;
}

/// Whether the window's _NET_WM_STATE holds `wanted`.
bool stateHolds(xcb_connection_t *c, xcb_window_t id, xcb_atom_t wanted)
{
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, stateAtoms(c).state, XCB_ATOM_ATOM, 0, 64), nullptr);
    bool found = false;
    if (reply && reply->format == 32 && wanted != XCB_ATOM_NONE) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const auto *end = data + xcb_get_property_value_length(reply) / 4;
        found = std::find(data, end, wanted) != end;
    }
    free(reply);
    return found;
}

/// A CARDINAL property of `id`, where it is set.
std::optional<uint32_t> cardinalProperty(xcb_connection_t *c, xcb_window_t id, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<uint32_t> value;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

/// Asks the window manager to move a window kept on another virtual desktop to the one
/// shown: an alarm nobody can see is no alarm. A window on every desktop stays so.
void moveToCurrentDesktop(xcb_connection_t *c, xcb_window_t id)
{
    static const xcb_atom_t currentDesktop = internAtom(c, "_NET_CURRENT_DESKTOP");
    static const xcb_atom_t windowDesktop = internAtom(c, "_NET_WM_DESKTOP");
    constexpr uint32_t everyDesktop = 0xFFFFFFFF;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::optional<uint32_t> shown = cardinalProperty(c, screen->root, currentDesktop);
    const std::optional<uint32_t> on = cardinalProperty(c, id, windowDesktop);
    if (!shown || !on || *on == *shown || *on == everyDesktop)
        return;
    sendToWindowManager(c, id, windowDesktop, {*shown, 1 /* an application's own request */, 0, 0, 0});
    xcb_flush(c);
}

/// Ends the window manager's "show desktop" mode, which unmaps every window without
/// minimising it. The window manager brings back the windows it hid; the timer is above
/// them. Nothing happens where the desktop is not being shown.
void leaveShowingDesktop(xcb_connection_t *c)
{
    static const xcb_atom_t showingDesktop = internAtom(c, "_NET_SHOWING_DESKTOP");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (cardinalProperty(c, screen->root, showingDesktop).value_or(0) == 0)
        return;
    sendToWindowManager(c, screen->root, showingDesktop, {0, 0, 0, 0, 0});
    xcb_flush(c);
}

/// Lets a window that is about to be mapped appear in its normal state. Qt asks for the
/// iconic state in the window's hints when it minimises the window, and leaves it there
/// when the window manager gives the window back: the next mapping would start iconic.
void mapNormally(xcb_connection_t *c, xcb_window_t id)
{
    constexpr uint32_t stateHint = 1u << 1;
    constexpr uint32_t normalState = 1;
    auto *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        std::vector<uint32_t> hints(data, data + xcb_get_property_value_length(reply) / 4);
        if (!(hints[0] & stateHint) || hints[2] != normalState) {
            hints[0] |= stateHint;
            hints[2] = normalState;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                                32, static_cast<uint32_t>(hints.size()), hints.data());
        }
    }
    free(reply);
}

/// Names the application's desktop file on a window about to be mapped, where KWin and
/// GNOME Shell look for it first (the window class, which the file's StartupWMClass
/// names, is where they look next): task switchers and docks then show its icon.
void nameDesktopFile(xcb_connection_t *c, xcb_window_t id)
{
    const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
    if (name.isEmpty())
        return;
    static const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    for (const char *property : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"}) {
        const xcb_atom_t atom = internAtom(c, property);
        if (atom != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom, utf8, 8,
                                static_cast<uint32_t>(name.size()), name.constData());
    }
}

/// The X window of a widget whose native window exists; never creates one.
xcb_window_t x11Window(const QWidget *window)
{
    if (!window->testAttribute(Qt::WA_WState_Created))
        return XCB_WINDOW_NONE;
    const QWindow *handle = window->windowHandle();
    return handle ? static_cast<xcb_window_t>(handle->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}
#endif

/// The X window a window was last kept off the taskbar on. Hiding (minimising) clears
/// it, since the window manager drops the state of a window that is unmapped.
constexpr char offTaskbarProperty[] = "_brisko_off_taskbar";
/// Whether the window is to stay above others, for the state it announces when mapped.
constexpr char topmostProperty[] = "_brisko_topmost";

/// Keeps the main window off the taskbar from its first mapping on, and notices when
/// the window manager gives back a window that was minimised onto the taskbar. A
/// widget's own Show event comes after its native window exists and before that window
/// is mapped.
class MappingWatcher final : public QObject
{
public:
    MappingWatcher(QObject *parent, QWidget *window, std::function<void(QEvent::Type)> onEvent)
        : QObject(parent)
        , m_window(window)
        , m_onEvent(std::move(onEvent))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A Show event that Qt sends on its own comes when the window manager gives back
        // a minimised window, which stays mapped and managed: no mapping follows it.
        const bool mapping = event->type() == QEvent::Show && !event->spontaneous();
        if (watched == m_window && (mapping || event->type() == QEvent::WindowStateChange))
            m_onEvent(event->type());
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void(QEvent::Type)> m_onEvent;
};

#if BRISKO_HAVE_XCB
/// The pointer as the X server has it now, not as the event queue last told.
struct PointerNow
{
    QPoint place;
    bool leftDown = false;
};

std::optional<PointerNow> pointerNow(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    if (!reply)
        return std::nullopt;
    const PointerNow pointer{QPoint(reply->root_x, reply->root_y), (reply->mask & XCB_BUTTON_MASK_1) != 0};
    free(reply);
    return pointer;
}

/// Where the window's top-left corner is on the screen now, as the X server has it.
std::optional<QPoint> placeOnScreen(xcb_connection_t *c, xcb_window_t id)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto *reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, screen->root, 0, 0), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint place(reply->dst_x, reply->dst_y);
    free(reply);
    return place;
}

/// Follows a move handed to the window manager until the left button comes up. The
/// button can come up before a busy window manager has taken the pointer over: mutter
/// then drops the move, and KWin moves the window with the pointer, button up, until
/// the next click. The window is then still where the move began; the program ends the
/// move as the protocol offers (_NET_WM_MOVERESIZE_CANCEL) and puts the window where
/// the pointer let go of it. A window the window manager has moved stays where it was
/// put: it may have been snapped to an edge.
class MoveHandover final : public QObject
{
public:
    /// Positions in the X server's pixels: the pointer, and the place the window was
    /// asked to be at when the move was handed over.
    MoveHandover(QWidget *window, xcb_window_t id, xcb_atom_t moveResize, QPoint pointer, QPoint asked)
        : QObject(window)
        , m_window(window)
        , m_id(id)
        , m_moveResize(moveResize)
        , m_offset(pointer - asked)
        , m_asked(asked)
        , m_before(placeOnScreen(x11Connection(), id).value_or(asked))
    {
        // The X server sends no event for a button that comes up under another client's
        // window: asked often, for as long as a drag lasts, bounded.
        m_poll.setInterval(15);
        connect(&m_poll, &QTimer::timeout, this, &MoveHandover::poll);
        m_poll.start();
        QTimer::singleShot(60000, this, &QObject::deleteLater);
    }

private:
    void poll()
    {
        xcb_connection_t *c = x11Connection();
        if (!c || !m_window) {
            finish();
            return;
        }
        const std::optional<PointerNow> pointer = pointerNow(c);
        if (!pointer) {
            finish();
            return;
        }
        if (pointer->leftDown)
            return;
        const QPoint released = pointer->place;
        const QPoint target = released - m_offset;
        const std::optional<QPoint> now = placeOnScreen(c, m_id);
        if (now && *now != target && (*now == m_asked || *now == m_before)) {
            // Where, _NET_WM_MOVERESIZE_CANCEL, the button, and the source: an application.
            sendToWindowManager(c, m_id, m_moveResize,
                                {static_cast<uint32_t>(released.x()),
                                 static_cast<uint32_t>(released.y()), 11, XCB_BUTTON_INDEX_1, 1});
            const qreal ratio = m_window->windowHandle() ? m_window->windowHandle()->devicePixelRatio() : 1.0;
            m_window->move((QPointF(target) / ratio).toPoint());
            xcb_flush(c);
        }
        finish();
    }

    void finish()
    {
        m_poll.stop();
        deleteLater();
    }

    QPointer<QWidget> m_window;
    xcb_window_t m_id;
    xcb_atom_t m_moveResize;
    QPoint m_offset;
    QPoint m_asked;
    QPoint m_before;
    QTimer m_poll;
};
#endif

} // namespace

/// Follows which of the application's windows the user worked in last, and hands the
/// activation back to the main window when another active window of the application
/// closes: window managers that leave windows off the taskbar out of their focus order
/// (openbox) would otherwise leave the timer without the keyboard.
class QtWindowSystem::ActivationWatcher final : public QObject
{
public:
    explicit ActivationWatcher(QtWindowSystem *windows)
        : m_windows(windows)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationWatcher::onFocusWindowChanged);
    }

    /// The application's last active window, while it is still shown.
    [[nodiscard]] QWidget *lastActive() const
    {
        return m_lastActive && m_lastActive->isVisible() ? m_lastActive.data() : nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt has let go of the active window by the time its Hide event comes.
        const QWidget *active = QApplication::activeWindow();
        if (event->type() == QEvent::Hide && watched == m_lastActive
            && (!active || active == m_lastActive)) {
            // An info window closes while it has the keyboard: the timer takes it back.
            QWidget *main = m_windows->m_main;
            if (main && main->isVisible() && !m_windows->isApplicationMinimized())
                m_windows->bringToFront(main);
        }
        return false;
    }

private:
    void onFocusWindowChanged(QWindow *focus)
    {
        QWidget *active = focus ? QApplication::activeWindow() : nullptr;
        if (!active || active == m_lastActive)
            return; // the user went to another program, or stayed
        if (m_lastActive)
            m_lastActive->removeEventFilter(this);
        m_lastActive = active;
        if (active != m_windows->m_main)
            active->installEventFilter(this);
    }

    QtWindowSystem *m_windows;
    QPointer<QWidget> m_lastActive;
};

/// Brings a window forward once the window manager shows it, and every other window of
/// the application that it is about to show. Asked before then, the request is lost (a
/// window manager ignores it for a window it does not manage yet) or overtaken: a window
/// that comes on the screen later can take the keyboard as it comes (mutter gives it to
/// a new window that names no time of use). Only the latest request counts: an earlier
/// one still waiting would take the keyboard from the window asked for later.
class QtWindowSystem::PendingActivation final : public QObject
{
public:
    PendingActivation()
    {
        // Bounded: a window the window manager never shows is brought forward anyway.
        m_giveUp.setSingleShot(true);
        m_giveUp.setInterval(2000);
        connect(&m_giveUp, &QTimer::timeout, this, &PendingActivation::activateNow);
    }

    void request(QWidget *window)
    {
        m_target = window;
#if BRISKO_HAVE_XCB
        if (x11Connection()) {
            if (!activateWhenShown()) {
                if (!m_watching)
                    qApp->installEventFilter(this);
                m_watching = true;
                m_giveUp.start();
            }
            return;
        }
#endif
        // Elsewhere Qt waits for the window itself, and asks as the platform allows.
        activateNow();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A window is exposed once the window manager has mapped it.
        if (event->type() == QEvent::Expose)
            activateWhenShown();
        return false;
    }

private:
    /// Whether the window manager may still show `w` on its own terms.
    [[nodiscard]] static bool yetToBeShown(const QWidget *w)
    {
        constexpr Qt::WindowFlags unmanaged = Qt::BypassWindowManagerHint | Qt::X11BypassWindowManagerHint;
        const QWindow *handle = w->windowHandle();
        return w->isVisible() && !w->isMinimized() && handle && !handle->isExposed()
            && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
            && !(w->windowFlags() & unmanaged);
    }

    /// Activates the window asked for unless it or another window is yet to be shown.
    bool activateWhenShown()
    {
        if (m_target) {
            if (yetToBeShown(m_target))
                return false;
            const QList<QWidget *> windows = QApplication::topLevelWidgets();
            if (std::any_of(windows.begin(), windows.end(), &yetToBeShown))
                return false;
        }
        activateNow();
        return true;
    }

    void activateNow()
    {
        m_giveUp.stop();
        if (std::exchange(m_watching, false))
            qApp->removeEventFilter(this);
        QWidget *target = std::exchange(m_target, nullptr);
        if (!target || !target->isVisible() || target->isMinimized())
            return;
        target->raise();
#if BRISKO_HAVE_XCB
        if (xcb_connection_t *c = x11Connection()) {
            const xcb_window_t id = x11Window(target);
            if (id != XCB_WINDOW_NONE && requestActivation(c, id))
                return;
        }
#endif
        target->activateWindow();
    }

    QPointer<QWidget> m_target;
    QTimer m_giveUp;
    bool m_watching = false;
};

QtWindowSystem::QtWindowSystem()
    : m_pendingActivation(std::make_unique<PendingActivation>())
{
}

QtWindowSystem::~QtWindowSystem() = default;

void QtWindowSystem::setMainWindow(QWidget *window)
{
    m_main = window;
    if (!window)
        return;
    if (!m_activation)
        m_activation = std::make_unique<ActivationWatcher>(this);
    new MappingWatcher(window, window, [this](QEvent::Type type) {
        if (type == QEvent::Show) {
            m_main->setProperty(offTaskbarProperty, QVariant());
            announceState(m_main, true);
        } else if (type == QEvent::WindowStateChange && m_hidden == Hidden::OnTaskbar
                   && !m_main->isMinimized()) {
            // Given back through the taskbar: off it again, as while it is shown.
            offTaskbarOnceShown(20);
        }
    });
}

void QtWindowSystem::offTaskbarOnceShown(int triesLeft)
{
    if (!m_main || m_hidden != Hidden::OnTaskbar || m_main->isMinimized())
        return;
    if (!reportedMinimized()) {
        m_hidden = Hidden::No;
        setOnTaskbar(false);
    } else if (triesLeft > 0) {
        // Qt can report the window back from WM_STATE before the window manager has
        // updated _NET_WM_STATE; no further change would come to look again.
        QTimer::singleShot(100, m_main, [this, triesLeft] { offTaskbarOnceShown(triesLeft - 1); });
    }
}

void QtWindowSystem::setTopmost(QWidget *window, bool topmost)
{
#if BRISKO_HAVE_XCB
    // The state is asked of the window manager directly: a stay-on-top flag changed on
    // the QWindow would make Qt replace the X window by a new one at its next showing,
    // so that restoring a minimised timer maps a window nobody knows yet.
    if (xcb_connection_t *c = x11Connection()) {
        // Asked for at every alarm tick: only a change goes to the window manager.
        const QVariant known = window->property(topmostProperty);
        if (known.isValid() && known.toBool() == topmost)
            return;
        window->setProperty(topmostProperty, topmost);
        const xcb_window_t id = x11Window(window);
        const xcb_atom_t above = stateAtoms(c).above;
        if (id != XCB_WINDOW_NONE && above != XCB_ATOM_NONE && window->isVisible()) {
            // Both ways while the window manager may only be starting to manage the
            // window; once it does, by request alone.
            if (!(window == m_main && m_hidden == Hidden::OnTaskbar) && !managedByWindowManager(c, id))
                writeStateProperty(c, id, topmost);
            sendStateRequest(c, id, topmost, above);
            xcb_flush(c);
        }
        // A hidden window announces the state when it is shown again.
        return;
    }
#endif
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    else
        window->setAttribute(Qt::WA_AlwaysStackOnTop, topmost);
}

void QtWindowSystem::flash(QWidget *window)
{
    QApplication::alert(window);
#if BRISKO_HAVE_XCB
    // The hint only reaches the window manager once the request buffer is flushed.
    if (xcb_connection_t *c = x11Connection())
        xcb_flush(c);
#endif
}

void QtWindowSystem::keepOffTaskbar(QWidget *window)
{
    announceState(window, false);
}

void QtWindowSystem::announceState(QWidget *window, bool beforeMapping)
{
#if BRISKO_HAVE_XCB
    // Never create the native window here: placed after its creation, the window's own
    // configure notice can arrive once the window manager has framed it and still read
    // as a move to the frame's first spot (0, 0), which a close right then would save.
    // The Show event before each mapping does this instead.
    if (window == m_main && m_hidden == Hidden::OnTaskbar)
        return; // its taskbar entry is the way back
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const xcb_window_t id = x11Window(window);
    if (id == XCB_WINDOW_NONE || !window->isVisible())
        return; // a hidden window announces its state when it is shown again
    const StateAtoms &known = stateAtoms(c);
    if (known.state == XCB_ATOM_NONE || known.skipTaskbar == XCB_ATOM_NONE)
        return;
    // Asked for at every resize, minimise, restore and alarm tick: act once per mapping,
    // unless the state is gone. A window manager that cleans up a window hidden a moment
    // ago can do so after the state for its next mapping was written (KWin, now and
    // then), and manage the window as an ordinary one.
    if (window->property(offTaskbarProperty).toULongLong() == id
        && (beforeMapping || stateHolds(c, id, known.skipTaskbar)))
        return;
    // The property is the window manager's once it manages the window: written back, it
    // could carry a state the window manager has just ended (KWin then kept a restored
    // window "hidden" and told taskbars so).
    if (beforeMapping || !managedByWindowManager(c, id))
        writeStateProperty(c, id, window->property(topmostProperty).toBool());
    if (beforeMapping && !window->isMinimized())
        mapNormally(c, id);
    if (beforeMapping && window == m_main)
        nameDesktopFile(c, id);
    if (!beforeMapping) {
        // A managed window has to ask the window manager; the property above is for one
        // that is only just being mapped.
        sendStateRequest(c, id, true, known.skipTaskbar, known.skipPager);
        if (window->property(topmostProperty).toBool())
            sendStateRequest(c, id, true, known.above);
    }
    window->setProperty(offTaskbarProperty, qulonglong(id));
    xcb_flush(c);
#else
    Q_UNUSED(window);
    Q_UNUSED(beforeMapping);
#endif
}

void QtWindowSystem::setOnTaskbar(bool onTaskbar)
{
#if BRISKO_HAVE_XCB
    if (!m_main)
        return;
    m_main->setProperty(offTaskbarProperty, QVariant());
    if (!onTaskbar) {
        keepOffTaskbar(m_main);
        return;
    }
    xcb_connection_t *c = x11Connection();
    const xcb_window_t id = x11Window(m_main);
    if (!c || id == XCB_WINDOW_NONE)
        return;
    const StateAtoms &known = stateAtoms(c);
    sendStateRequest(c, id, false, known.skipTaskbar, known.skipPager);
    xcb_flush(c);
#else
    Q_UNUSED(onTaskbar);
#endif
}

bool QtWindowSystem::startSystemMove(QWidget *window, QPoint pointerPos)
{
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
#if BRISKO_HAVE_XCB
    if (xcb_connection_t *c = x11Connection()) {
        static const xcb_atom_t moveResize = internAtom(c, "_NET_WM_MOVERESIZE");
        const xcb_window_t id = x11Window(window);
        if (moveResize == XCB_ATOM_NONE || id == XCB_WINDOW_NONE
            || !windowManagerSupports(c, moveResize))
            return false;
        // The window manager moves the window until the left button comes up. Asked when
        // it is up already (the pointer events lag behind a quick flick), it would wait
        // for the next click with the window glued to the pointer: ask the server, not
        // the queue.
        const std::optional<PointerNow> pointer = pointerNow(c);
        if (!pointer || !pointer->leftDown)
            return true; // nothing to move: the drag is over
        // Qt's own request would name the last pointer event's place mapped through the
        // window's new place, which is off by however far the window has just moved.
        const qreal ratio = handle->devicePixelRatio();
        // The window manager takes the pointer over from the press's implicit grab.
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        // Where, _NET_WM_MOVERESIZE_MOVE, with which button, and the source: a normal application.
        const QPoint pointerAt(qRound(pointerPos.x() * ratio), qRound(pointerPos.y() * ratio));
        sendToWindowManager(c, id, moveResize,
                            {static_cast<uint32_t>(pointerAt.x()), static_cast<uint32_t>(pointerAt.y()),
                             8, XCB_BUTTON_INDEX_1, 1});
        xcb_flush(c);
        // One drag at a time: a new one replaces the watch on the last.
        delete m_moveHandover;
        m_moveHandover = new MoveHandover(window, id, moveResize, pointerAt,
                                          (QPointF(window->pos()) * ratio).toPoint());
        return true;
    }
#endif
    Q_UNUSED(pointerPos);
    return handle->startSystemMove();
}

void QtWindowSystem::setTrayAvailable(bool available)
{
    if (m_trayAvailable == available)
        return;
    m_trayAvailable = available;
    if (!m_main)
        return;
    if (m_hidden == Hidden::InTray && !available) {
        // The icon went away with the tray: the taskbar is the only way back now.
        m_hidden = Hidden::OnTaskbar;
        m_main->showMinimized();
    } else if (m_hidden == Hidden::OnTaskbar && available) {
        hideInTray();
    }
}

void QtWindowSystem::minimizeApplication()
{
    if (!m_main || isApplicationMinimized())
        return;
    if (m_trayAvailable)
        hideInTray();
    else
        minimizeOnTaskbar();
}

void QtWindowSystem::hideInTray()
{
    m_hidden = Hidden::InTray;
    m_main->hide();
    m_main->setProperty(offTaskbarProperty, QVariant());
}

void QtWindowSystem::minimizeOnTaskbar()
{
    // With no notification area the icon cannot show, so the taskbar holds the way back.
    m_hidden = Hidden::OnTaskbar;
    setOnTaskbar(true);
    m_main->showMinimized();
}

void QtWindowSystem::restoreApplication()
{
    if (!m_main || !isApplicationMinimized())
        return;
    const Hidden was = std::exchange(m_hidden, Hidden::No);
    // Hidden in the tray, minimised on the taskbar or by the window manager: normal again.
    if (m_main->isMinimized() || was == Hidden::OnTaskbar) {
        m_main->setWindowState(m_main->windowState() & ~Qt::WindowMinimized);
        askToUnminimize();
    } else if (was == Hidden::No) {
        bringBackFromDesktop();
    }
    if (was == Hidden::InTray) {
        m_main->show();
    } else if (was == Hidden::OnTaskbar && reportedMinimized()) {
        // Off the taskbar only once the window manager shows the window again: a window
        // it still keeps minimised would have no way back at all. Its state change, or
        // the next call, takes it off.
        m_hidden = Hidden::OnTaskbar;
        offTaskbarOnceShown(20);
    } else {
        setOnTaskbar(false);
    }
}

void QtWindowSystem::askToUnminimize()
{
#if BRISKO_HAVE_XCB
    // Mapping the window again brings back one that the window manager unmapped when it
    // minimised it. Window managers that keep a minimised window mapped (mutter, KWin)
    // give it back only when asked to activate it, as a taskbar does: an application's
    // request, with a timestamp no older than the user's last input, or it is refused.
    xcb_connection_t *c = x11Connection();
    const xcb_window_t id = x11Window(m_main);
    if (!c || id == XCB_WINDOW_NONE)
        return;
    auto *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    free(attributes);
    if (mapped)
        requestActivation(c, id);
#endif
}

bool QtWindowSystem::reportedMinimized() const
{
#if BRISKO_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    const xcb_window_t id = x11Window(m_main);
    if (c && id != XCB_WINDOW_NONE) {
        static const xcb_atom_t hidden = internAtom(c, "_NET_WM_STATE_HIDDEN");
        return stateHolds(c, id, hidden);
    }
#endif
    return m_main && m_main->isMinimized();
}

void QtWindowSystem::bringBackFromDesktop()
{
#if BRISKO_HAVE_XCB
    // Asking to be activated would be refused (focus stealing prevention) or would
    // take the keyboard from whatever the user is typing into.
    if (xcb_connection_t *c = x11Connection()) {
        leaveShowingDesktop(c);
        if (const xcb_window_t id = x11Window(m_main); id != XCB_WINDOW_NONE)
            moveToCurrentDesktop(c, id);
    }
#endif
}

bool QtWindowSystem::isApplicationMinimized() const
{
    if (m_hidden != Hidden::No)
        return true;
    if (!m_main || !m_main->isVisible())
        return false;
    // Minimised by the window manager, or unmapped by it some other way ("show desktop"
    // on openbox leaves the window in its normal state but takes it off the screen).
    const QWindow *handle = m_main->windowHandle();
    return m_main->isMinimized() || (handle && !handle->isExposed());
}

void QtWindowSystem::bringToFront(QWidget *window)
{
    QWidget *target = window;
    if (!target && m_activation)
        target = m_activation->lastActive();
    if (!target)
        target = m_main;
    if (target && target->isVisible() && !target->isMinimized())
        m_pendingActivation->request(target);
}

QRect QtWindowSystem::primaryScreen() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QPoint QtWindowSystem::cursorPos() const
{
    return QCursor::pos();
}

namespace {
bool onNativeWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}
} // namespace

bool QtWindowSystem::reportsWindowPosition() const
{
    return !onNativeWayland();
}

bool QtWindowSystem::canRaiseWindows() const
{
    return !onNativeWayland();
}

bool QtWindowSystem::hasCompositor() const
{
    if (onNativeWayland())
        return true;
#if BRISKO_HAVE_XCB
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    if (xcb_connection_t *c = x11Connection()) {
        char *host = nullptr;
        int display = 0;
        int screen = 0;
        if (!xcb_parse_display(nullptr, &host, &display, &screen))
            screen = 0;
        free(host);
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        const xcb_atom_t selection = internAtom(c, name.constData());
        if (selection == XCB_ATOM_NONE)
            return false;
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
        const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        free(reply);
        return owned;
    }
#endif
    return false;
}

} // namespace platform
