#include "windowsystem.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QVariant>
#include <QWindow>

#if BRISKO_HAVE_XCB
#include <xcb/xcb.h>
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
};

const StateAtoms &stateAtoms(xcb_connection_t *c)
{
    static const StateAtoms atoms{internAtom(c, "_NET_WM_STATE"),
                                  internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                  internAtom(c, "_NET_WM_STATE_SKIP_PAGER")};
    return atoms;
}
#endif

/// The X window a window was last kept off the taskbar on. Hiding (minimising) clears
/// it, since the window manager drops the state of a window that is unmapped.
constexpr char offTaskbarProperty[] = "_brisko_off_taskbar";

/// Keeps the main window off the taskbar from its first mapping on. A widget's Show
/// event comes after its native window exists and before that window is mapped.
class MappingWatcher final : public QObject
{
public:
    MappingWatcher(WindowSystem *windows, QWidget *window)
        : QObject(window)
        , m_windows(windows)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            m_windows->keepOffTaskbar(m_window);
        return false;
    }

private:
    WindowSystem *m_windows;
    QWidget *m_window;
};

} // namespace

void QtWindowSystem::setMainWindow(QWidget *window)
{
    m_main = window;
    if (window)
        new MappingWatcher(this, window);
}

void QtWindowSystem::setTopmost(QWidget *window, bool topmost)
{
    // Toggling the flag on the QWindow changes _NET_WM_STATE_ABOVE in place; the widget
    // flag would hide and re-create the window.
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
#if BRISKO_HAVE_XCB
    // Never create the native window here: placed after its creation, the window's own
    // configure notice can arrive once the window manager has framed it and still read
    // as a move to the frame's first spot (0, 0), which a close right then would save.
    // The Show event before each mapping does this instead.
    if (!window->testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    // Qt makes a new X window when the stay-on-top flag changed while the window was
    // hidden (the alarm does that to a minimised timer), and the widget's own id then
    // names the old one: the state belongs to the X window it was set on.
    const auto id = static_cast<xcb_window_t>(handle->winId());
    // Asked for at every resize, minimise, restore and alarm tick: act once per mapping.
    if (window->isVisible() && window->property(offTaskbarProperty).toULongLong() == id)
        return;
    const StateAtoms &known = stateAtoms(c);
    const xcb_atom_t state = known.state;
    const xcb_atom_t skipTaskbar = known.skipTaskbar;
    const xcb_atom_t skipPager = known.skipPager;
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // An unmapped window announces its state in the property; a mapped one has to ask
    // the window manager. Doing both covers a window that is just being mapped.
    const xcb_atom_t atoms[] = {skipTaskbar, skipPager};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2, atoms);
    if (window->isVisible()) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = 1; // _NET_WM_STATE_ADD
        event.data.data32[1] = skipTaskbar;
        event.data.data32[2] = skipPager;
        event.data.data32[3] = 1; // source: a normal application
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        window->setProperty(offTaskbarProperty, qulonglong(id));
    }
    xcb_flush(c);
#else
    Q_UNUSED(window);
#endif
}

bool QtWindowSystem::startSystemMove(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    return handle && handle->startSystemMove();
}

void QtWindowSystem::minimizeApplication()
{
    if (m_minimized)
        return;
    m_minimized = true;
    if (m_main) {
        m_main->hide();
        m_main->setProperty(offTaskbarProperty, QVariant());
    }
}

void QtWindowSystem::restoreApplication()
{
    if (!m_minimized)
        return;
    m_minimized = false;
    if (m_main) {
        m_main->show();
        // Again after showing: Qt may have mapped a new X window in place of the old one.
        keepOffTaskbar(m_main);
    }
}

void QtWindowSystem::bringToFront()
{
    if (m_main && m_main->isVisible()) {
        m_main->raise();
        m_main->activateWindow();
    }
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

} // namespace platform
