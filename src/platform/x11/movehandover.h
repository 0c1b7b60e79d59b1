#pragma once

#include "atoms.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace platform::x11 {

/// Hands a move of `window` to the window manager (_NET_WM_MOVERESIZE) while `button`
/// (numbered as X numbers them) is down. True where the window manager takes the move,
/// or nothing is left to move; false where it takes no such requests. `pointerPos` is
/// the pointer's place on the screen that the window's present place belongs to.
bool handOverMove(xcb_connection_t *c, const Atoms &atoms, QWidget *window, QPoint pointerPos,
                  uint8_t button, QPointer<QObject> &watch);

/// Follows a move handed to the window manager until its button comes up. The button
/// can come up before a busy window manager has taken the pointer over: mutter then
/// drops the move, and KWin moves the window with the pointer, button up, until the next
/// click. The window is then still where the move began; the program ends the move as
/// the protocol offers (_NET_WM_MOVERESIZE_CANCEL) and puts the window where the pointer
/// let go of it. A window the window manager has moved stays where it was put: it may
/// have been snapped to an edge.
class MoveHandover final : public QObject
{
public:
    /// Positions in the X server's pixels: the pointer, and the place the window was
    /// asked to be at when the move was handed over.
    MoveHandover(xcb_connection_t *c, QWidget *window, xcb_window_t id, xcb_atom_t moveResize,
                 uint8_t button, QPoint pointer, QPoint asked);

private:
    void poll();
    void finish();

    xcb_connection_t *m_connection;
    QPointer<QWidget> m_window;
    xcb_window_t m_id;
    xcb_atom_t m_moveResize;
    uint8_t m_button;
    QPoint m_offset;
    QPoint m_asked;
    QPoint m_before;
    QTimer m_poll;
};

} // namespace platform::x11
