#include "xdgactivation.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <cstring>
#include <optional>

namespace platform::wayland {
namespace {

/// The compositor's activation global, bound on a queue of its own so that nothing here
/// dispatches Qt's events, and Qt never dispatches ours.
class Activation
{
public:
    explicit Activation(wl_display *display) : m_display(display)
    {
        m_queue = wl_display_create_queue(display);
        auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), m_queue);
        wl_registry *registry = wl_display_get_registry(wrapped);
        wl_proxy_wrapper_destroy(wrapped);
        static const wl_registry_listener listener = {&Activation::global, &Activation::globalRemove};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display, m_queue);
        wl_registry_destroy(registry);
    }
    Activation(const Activation &) = delete;
    Activation &operator=(const Activation &) = delete;

    [[nodiscard]] bool available() const { return m_activation != nullptr; }
    [[nodiscard]] wl_display *display() const { return m_display; }

    /// Gets a token for `surface` and activates it with the token; blocks for one round
    /// trip to the compositor.
    bool activate(wl_surface *surface, wl_seat *seat, quint32 serial)
    {
        xdg_activation_token_v1 *token = xdg_activation_v1_get_activation_token(m_activation);
        std::optional<QByteArray> name;
        static const xdg_activation_token_v1_listener listener = {&Activation::tokenDone};
        xdg_activation_token_v1_add_listener(token, &listener, &name);
        if (seat && serial != 0)
            xdg_activation_token_v1_set_serial(token, serial, seat);
        xdg_activation_token_v1_set_surface(token, surface);
        const QByteArray appId = QGuiApplication::desktopFileName().toUtf8();
        if (!appId.isEmpty())
            xdg_activation_token_v1_set_app_id(token, appId.constData());
        xdg_activation_token_v1_commit(token);
        // The answer comes within a round trip or two; a compositor that never answers
        // must not hold the alarm up.
        for (int trip = 0; !name && trip < 3; ++trip) {
            if (wl_display_roundtrip_queue(m_display, m_queue) < 0)
                break;
        }
        xdg_activation_token_v1_destroy(token);
        if (!name)
            return false;
        xdg_activation_v1_activate(m_activation, name->constData(), surface);
        wl_display_flush(m_display);
        return true;
    }

private:
    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t /*version*/)
    {
        auto *self = static_cast<Activation *>(data);
        if (!self->m_activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
            self->m_activation = static_cast<xdg_activation_v1 *>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        }
    }
    static void globalRemove(void *, wl_registry *, uint32_t) {}
    static void tokenDone(void *data, xdg_activation_token_v1 *, const char *token)
    {
        *static_cast<std::optional<QByteArray> *>(data) = QByteArray(token ? token : "");
    }

    wl_display *m_display = nullptr;
    wl_event_queue *m_queue = nullptr;
    xdg_activation_v1 *m_activation = nullptr;
};

} // namespace

bool requestActivation(QWindow *window)
{
    if (!window || !QGuiApplication::platformName().startsWith(u"wayland"))
        return false;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return false;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window));
    if (!display || !surface)
        return false;
    // One binding for the program's lifetime, never torn down: Qt closes the display
    // connection before static objects go, and proxies of a closed connection must not
    // be touched.
    static Activation *const activation = new Activation(display);
    if (!activation->available() || activation->display() != display)
        return false;
    auto *seat = static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"));
    const auto serial = quint32(reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")));
    return activation->activate(surface, seat, serial);
}

} // namespace platform::wayland
