/*
 * Turns two kinds of raw X event into a bare callback that does not say what changed;
 * notificationAreaRuns() gives the present state. Both entry points start from Qt's own connection
 * and answer null or false without one.
 */
#include "traywatcher.h"
#include "atoms.h"
#include "ewmh.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <utility>

namespace platform::x11 {

namespace {

class TrayWatcher final : public QAbstractNativeEventFilter
{
public:
    TrayWatcher(xcb_connection_t *connection, std::function<void()> onChange)
        : m_onChange(std::move(onChange))
        , m_manager(internAtom(connection, "MANAGER"))
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks an event sent with SendEvent, as client messages are: type 33 arrives
        // as 161 and would not match unmasked.
        const uint8_t type = event->response_type & 0x7f;
        // The destroyed window is not compared with anything, so the end of an unrelated one also
        // calls back.
        if (type == XCB_DESTROY_NOTIFY
            || (type == XCB_CLIENT_MESSAGE && m_manager != XCB_ATOM_NONE
                && reinterpret_cast<const xcb_client_message_event_t *>(event)->type == m_manager))
            m_onChange();
        // Never consumes the event, since Qt has to handle it too.
        return false;
    }

private:
    std::function<void()> m_onChange;
    xcb_atom_t m_manager;
};

} // namespace

std::unique_ptr<QAbstractNativeEventFilter> trayWatcher(std::function<void()> onChange)
{
    xcb_connection_t *connection = qtConnection();
    if (!connection)
        return nullptr;
    return std::make_unique<TrayWatcher>(connection, std::move(onChange));
}

bool notificationAreaRuns()
{
    xcb_connection_t *connection = qtConnection();
    return connection && notificationAreaRuns(connection);
}

} // namespace platform::x11
