#include "movehandover.h"
#include "ewmh.h"

#include <QWidget>
#include <QWindow>

namespace platform::x11 {

bool handOverMove(xcb_connection_t *c, const Atoms &atoms, QWidget *window, QPoint pointerPos,
                  uint8_t button, QPointer<QObject> &watch)
{
    const xcb_window_t id = windowOf(window);
    if (atoms.moveResize == XCB_ATOM_NONE || id == XCB_WINDOW_NONE
        || !windowManagerSupports(c, atoms, atoms.moveResize))
        return false;
    // The window manager moves the window until the button comes up. Asked when it is
    // up already (the pointer events lag behind a quick flick), it would wait
    // for the next click with the window glued to the pointer: ask the server, not
    // the queue.
    const std::optional<PointerNow> pointer = pointerNow(c);
    if (!pointer || !pointer->isDown(button))
        return true; // nothing to move: the drag is over
    // Qt's own request would name the last pointer event's place mapped through the
    // window's new place, which is off by however far the window has just moved.
    const qreal ratio = window->windowHandle()->devicePixelRatio();
    // The window manager takes the pointer over from the press's implicit grab.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    // Where, _NET_WM_MOVERESIZE_MOVE, with which button, and the source: a normal application.
    const QPoint pointerAt(qRound(pointerPos.x() * ratio), qRound(pointerPos.y() * ratio));
    sendToWindowManager(c, id, atoms.moveResize,
                        {static_cast<uint32_t>(pointerAt.x()), static_cast<uint32_t>(pointerAt.y()),
                         8, button, 1});
    xcb_flush(c);
    // One drag at a time: a new one replaces the watch on the last.
    delete watch;
    watch = new MoveHandover(c, window, id, atoms.moveResize, button, pointerAt,
                             (QPointF(window->pos()) * ratio).toPoint());
    return true;
}

MoveHandover::MoveHandover(xcb_connection_t *c, QWidget *window, xcb_window_t id,
                           xcb_atom_t moveResize, uint8_t button, QPoint pointer, QPoint asked)
    : QObject(window)
    , m_connection(c)
    , m_window(window)
    , m_id(id)
    , m_moveResize(moveResize)
    , m_button(button)
    , m_offset(pointer - asked)
    , m_asked(asked)
    , m_before(placeOnScreen(c, id).value_or(asked))
{
    // The X server sends no event for a button that comes up under another client's
    // window: asked often, for as long as a drag lasts, bounded.
    m_poll.setInterval(15);
    connect(&m_poll, &QTimer::timeout, this, &MoveHandover::poll);
    m_poll.start();
    QTimer::singleShot(60000, this, &QObject::deleteLater);
}

void MoveHandover::poll()
{
    xcb_connection_t *c = m_connection;
    if (!m_window) {
        finish();
        return;
    }
    const std::optional<PointerNow> pointer = pointerNow(c);
    if (!pointer) {
        finish();
        return;
    }
    if (pointer->isDown(m_button))
        return;
    const QPoint released = pointer->place;
    const QPoint target = released - m_offset;
    const std::optional<QPoint> now = placeOnScreen(c, m_id);
    if (now && *now != target && (*now == m_asked || *now == m_before)) {
        // Where, _NET_WM_MOVERESIZE_CANCEL, the button, and the source: an application.
        sendToWindowManager(c, m_id, m_moveResize,
                            {static_cast<uint32_t>(released.x()),
                             static_cast<uint32_t>(released.y()), 11, m_button, 1});
        const qreal ratio = m_window->windowHandle() ? m_window->windowHandle()->devicePixelRatio() : 1.0;
        m_window->move((QPointF(target) / ratio).toPoint());
        xcb_flush(c);
    }
    finish();
}

void MoveHandover::finish()
{
    m_poll.stop();
    deleteLater();
}

} // namespace platform::x11
