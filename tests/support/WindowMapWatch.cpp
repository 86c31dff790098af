#include "WindowMapWatch.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace qvtest {
namespace {
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using Owned = std::unique_ptr<Reply, FreeReply>;
} // namespace

WindowMapWatch::WindowMapWatch(const std::string& display)
{
    m_connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        m_failure = "no connection to the display " + display;
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    const char kName[] = "_NET_WM_NAME";
    const Owned<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof kName - 1, kName), nullptr));
    m_netWmName = atom ? atom->atom : uint32_t(XCB_ATOM_NONE);
    m_stopWindow = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, 0, m_stopWindow, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // Only one client may take the mapping of the display's windows: a window
    // manager already running refuses the watch.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const Owned<xcb_generic_error_t> refused(xcb_request_check(
        m_connection, xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &events)));
    if (refused) {
        m_failure = "another client manages the windows of the display " + display;
        return;
    }
    m_watcher = std::thread([this] { Watch(); });
}

WindowMapWatch::~WindowMapWatch()
{
    if (m_watcher.joinable()) {
        xcb_client_message_event_t stop{};
        stop.response_type = XCB_CLIENT_MESSAGE;
        stop.format = 32;
        stop.window = m_stopWindow;
        xcb_send_event(m_connection, 0, m_stopWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&stop));
        xcb_flush(m_connection);
        m_watcher.join();
    }
    xcb_disconnect(m_connection);
}

QStringList WindowMapWatch::Mapped() const
{
    const std::lock_guard lock(m_mutex);
    return m_mapped;
}

void WindowMapWatch::Clear()
{
    const std::lock_guard lock(m_mutex);
    m_mapped.clear();
}

void WindowMapWatch::Watch()
{
    for (;;) {
        const Owned<xcb_generic_event_t> event(xcb_wait_for_event(m_connection));
        if (!event)
            return;
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<const xcb_client_message_event_t*>(event.get())->window == m_stopWindow)
            return;
        HandleEvent(event.get());
    }
}

void WindowMapWatch::HandleEvent(const void* generic)
{
    switch (static_cast<const xcb_generic_event_t*>(generic)->response_type & 0x7F) {
    case XCB_MAP_REQUEST: {
        const auto* request = static_cast<const xcb_map_request_event_t*>(generic);
        Record(request->window);
        xcb_map_window(m_connection, request->window);
        break;
    }
    case XCB_CONFIGURE_REQUEST: {
        // Granted as asked, as a window manager that leaves windows alone would.
        const auto* request = static_cast<const xcb_configure_request_event_t*>(generic);
        uint32_t values[7];
        int count = 0;
        const uint16_t mask = request->value_mask;
        if (mask & XCB_CONFIG_WINDOW_X)
            values[count++] = uint32_t(int32_t(request->x));
        if (mask & XCB_CONFIG_WINDOW_Y)
            values[count++] = uint32_t(int32_t(request->y));
        if (mask & XCB_CONFIG_WINDOW_WIDTH)
            values[count++] = request->width;
        if (mask & XCB_CONFIG_WINDOW_HEIGHT)
            values[count++] = request->height;
        if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
            values[count++] = request->border_width;
        if (mask & XCB_CONFIG_WINDOW_SIBLING)
            values[count++] = request->sibling;
        if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
            values[count++] = request->stack_mode;
        xcb_configure_window(m_connection, request->window, mask, values);
        break;
    }
    case XCB_MAP_NOTIFY: {
        // Menus and pop-ups map without asking.
        const auto* mapped = static_cast<const xcb_map_notify_event_t*>(generic);
        if (mapped->override_redirect && mapped->event == m_root)
            Record(mapped->window);
        break;
    }
    default:
        break;
    }
    xcb_flush(m_connection);
}

void WindowMapWatch::Record(uint32_t window)
{
    const std::optional<QString> title = Title(window);
    const std::lock_guard lock(m_mutex);
    m_mapped.append(title.value_or(QStringLiteral("(closed at once)")));
}

std::optional<QString> WindowMapWatch::Title(uint32_t window) const
{
    for (const uint32_t property : {m_netWmName, uint32_t(XCB_ATOM_WM_NAME)}) {
        if (property == XCB_ATOM_NONE)
            continue;
        xcb_generic_error_t* error = nullptr;
        const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            &error));
        if (error) {
            std::free(error);
            return std::nullopt;
        }
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
    }
    return QString();
}

} // namespace qvtest
