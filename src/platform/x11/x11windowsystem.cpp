#include "x11windowsystem.h"
#include "atoms.h"
#include "ewmh.h"
#include "movehandover.h"

#include <QWidget>
#include <QWindow>

namespace platform::x11 {

std::unique_ptr<X11WindowSystem> X11WindowSystem::create()
{
    xcb_connection_t *c = qtConnection();
    return c ? std::make_unique<X11WindowSystem>(c) : nullptr;
}

X11WindowSystem::X11WindowSystem(xcb_connection_t *connection)
    : m_connection(connection)
    , m_atoms(std::make_unique<const Atoms>(Atoms::intern(connection)))
    , m_onXWayland(serverIsXWayland(connection))
{
}

X11WindowSystem::~X11WindowSystem() = default;

X11WindowSystem::Announced &X11WindowSystem::announced(QWidget *window)
{
    if (!m_announced.contains(window)) {
        QObject::connect(window, &QObject::destroyed, &m_watches,
                         [this, window] { m_announced.remove(window); });
    }
    return m_announced[window];
}

void X11WindowSystem::setTopmost(QWidget *window, bool topmost)
{
    // The state is asked of the window manager directly: a stay-on-top flag changed on
    // the QWindow would make Qt replace the X window by a new one at its next showing,
    // so that restoring a minimised timer maps a window nobody knows yet.
    xcb_connection_t *c = m_connection;
    // Asked for at every alarm tick: only a change goes to the window manager.
    Announced &known = announced(window);
    if (known.topmost == topmost)
        return;
    known.topmost = topmost;
    const xcb_window_t id = windowOf(window);
    if (id != XCB_WINDOW_NONE && m_atoms->above != XCB_ATOM_NONE && window->isVisible()) {
        // Both ways while the window manager may only be starting to manage the
        // window; once it does, by request alone.
        if (!isWayBackOnTaskbar(window) && !managedByWindowManager(c, *m_atoms, id))
            writeStateProperty(c, *m_atoms, id, topmost);
        sendStateRequest(c, *m_atoms, id, topmost, m_atoms->above);
        xcb_flush(c);
    }
    // A hidden window announces the state when it is shown again.
}

void X11WindowSystem::flash(QWidget *window)
{
    QtWindowSystem::flash(window);
    // The hint only reaches the window manager once the request buffer is flushed.
    xcb_flush(m_connection);
}

void X11WindowSystem::forgetAnnouncedState(QWidget *window)
{
    if (m_announced.contains(window))
        m_announced[window].offTaskbarOn = XCB_WINDOW_NONE;
}

void X11WindowSystem::announceState(QWidget *window, bool beforeMapping)
{
    // Never create the native window here: placed after its creation, the window's own
    // configure notice can arrive once the window manager has framed it and still read
    // as a move to the frame's first spot (0, 0), which a close right then would save.
    // The Show event before each mapping does this instead.
    if (isWayBackOnTaskbar(window))
        return; // its taskbar entry is the way back
    xcb_connection_t *c = m_connection;
    const xcb_window_t id = windowOf(window);
    if (id == XCB_WINDOW_NONE || !window->isVisible())
        return; // a hidden window announces its state when it is shown again
    const Atoms &atoms = *m_atoms;
    if (atoms.state == XCB_ATOM_NONE || atoms.skipTaskbar == XCB_ATOM_NONE)
        return;
    Announced &known = announced(window);
    const bool topmost = known.topmost.value_or(false);
    // Asked for at every resize, minimise, restore and alarm tick: act once per mapping,
    // unless the state is gone. A window manager that cleans up a window hidden a moment
    // ago can do so after the state for its next mapping was written (KWin, now and
    // then), and manage the window as an ordinary one.
    if (known.offTaskbarOn == id && (beforeMapping || stateHolds(c, atoms, id, atoms.skipTaskbar)))
        return;
    // The property is the window manager's once it manages the window: written back, it
    // could carry a state the window manager has just ended (KWin then keeps a restored
    // window "hidden" and tells taskbars so).
    if (beforeMapping || !managedByWindowManager(c, atoms, id))
        writeStateProperty(c, atoms, id, topmost);
    if (beforeMapping && !window->isMinimized())
        mapNormally(c, id);
    if (beforeMapping && window == mainWindow())
        nameDesktopFile(c, atoms, id);
    if (!beforeMapping) {
        // A managed window has to ask the window manager; the property above is for one
        // that is only just being mapped.
        sendStateRequest(c, atoms, id, true, atoms.skipTaskbar, atoms.skipPager);
        if (topmost)
            sendStateRequest(c, atoms, id, true, atoms.above);
    }
    known.offTaskbarOn = id;
    xcb_flush(c);
}

void X11WindowSystem::setOnTaskbar(bool onTaskbar)
{
    QWidget *main = mainWindow();
    if (!main)
        return;
    forgetAnnouncedState(main);
    if (!onTaskbar) {
        keepOffTaskbar(main);
        return;
    }
    const xcb_window_t id = windowOf(main);
    if (id == XCB_WINDOW_NONE)
        return;
    sendStateRequest(m_connection, *m_atoms, id, false, m_atoms->skipTaskbar, m_atoms->skipPager);
    xcb_flush(m_connection);
}

bool X11WindowSystem::startSystemMove(QWidget *window, QPoint pointerPos, Qt::MouseButton button)
{
    // On an X server of its own a drag by hand is exact, and window managers move with
    // the left button; on XWayland only the compositor knows where the pointer is.
    uint8_t index = 0;
    switch (button) {
    case Qt::LeftButton: index = XCB_BUTTON_INDEX_1; break;
    case Qt::MiddleButton: index = XCB_BUTTON_INDEX_2; break;
    case Qt::RightButton: index = XCB_BUTTON_INDEX_3; break;
    default: return false;
    }
    if (!window->windowHandle())
        return false;
    // Mutter ends a move when the left button comes up, and another only on a click;
    // while it moves, XWayland hears nothing of the pointer, so the program cannot end it.
    if (index != XCB_BUTTON_INDEX_1) {
        if (!m_onXWayland)
            return false;
        const QByteArray manager = windowManagerName(m_connection, *m_atoms);
        if (manager == "Mutter" || manager == "GNOME Shell")
            return false;
    }
    return handOverMove(m_connection, *m_atoms, window, pointerPos, index, m_moveHandover);
}

void X11WindowSystem::askToUnminimize()
{
    // Mapping the window again brings back one that the window manager unmapped when it
    // minimised it. Window managers that keep a minimised window mapped (mutter, KWin)
    // give it back only when asked to activate it, as a taskbar does: an application's
    // request, with a timestamp no older than the user's last input, or it is refused.
    const xcb_window_t id = windowOf(mainWindow());
    if (id != XCB_WINDOW_NONE && isMapped(m_connection, id))
        requestActivation(m_connection, *m_atoms, id);
}

bool X11WindowSystem::reportedMinimized() const
{
    QWidget *main = mainWindow();
    if (!main)
        return false;
    const xcb_window_t id = windowOf(main);
    if (id == XCB_WINDOW_NONE)
        return main->isMinimized();
    return stateHolds(m_connection, *m_atoms, id, m_atoms->hidden);
}

void X11WindowSystem::bringBackFromDesktop()
{
    // Asking to be activated would be refused (focus stealing prevention) or would
    // take the keyboard from whatever the user is typing into.
    // The desktop it is on is mended by moveToShownDesktop(), which follows every restore.
    leaveShowingDesktop(m_connection, *m_atoms);
    // A window manager that unmapped the window only after Qt mapped it to restore it
    // keeps it minimised where Qt takes it for normal. A client maps its window to ask
    // for it back; for a window merely out of sight this does nothing.
    const xcb_window_t id = windowOf(mainWindow());
    if (id != XCB_WINDOW_NONE && !isMapped(m_connection, id)) {
        xcb_map_window(m_connection, id);
        xcb_flush(m_connection);
    }
}

void X11WindowSystem::moveToShownDesktop()
{
    QWidget *main = mainWindow();
    if (!main || !main->isVisible())
        return;
    if (const xcb_window_t id = windowOf(main); id != XCB_WINDOW_NONE)
        moveToCurrentDesktop(m_connection, *m_atoms, id);
}

void X11WindowSystem::activate(QWidget *window)
{
    const xcb_window_t id = windowOf(window);
    if (id == XCB_WINDOW_NONE || !requestActivation(m_connection, *m_atoms, id))
        window->activateWindow();
}

bool X11WindowSystem::hasCompositor() const
{
    return compositorRuns(m_connection);
}

} // namespace platform::x11
