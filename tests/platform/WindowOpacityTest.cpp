#include "platform/WindowOpacity.h"

#include "support/NeedsXServer.h"
#include "support/PrivateXServer.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A connection to a display, closed with the object.
struct Connection {
    explicit Connection(const std::string& display) : handle(xcb_connect(display.c_str(), &screen)) {}
    ~Connection() { xcb_disconnect(handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int screen = 0;
    xcb_connection_t* handle;
};

// Takes the selection a compositing manager of the screen holds, as one would.
void ActAsCompositor(xcb_connection_t* connection, int screen)
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
                              nullptr),
        &std::free);
    ASSERT_TRUE(atom);
    xcb_set_selection_owner(connection, window, atom->atom, XCB_CURRENT_TIME);
    // The round trip makes sure the server has taken the ownership.
    std::free(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
}

} // namespace

TEST(WindowOpacityTest, ACompositingManagerIsSeenByItsSelection)
{
    if (const std::string missing = qvtest::MissingXPrograms(); !missing.empty())
        return qvtest::WithoutXServer(missing);
    // A private X server runs no compositing manager.
    const qvtest::PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "the private X server did not start";
    const Connection program(server.Display());
    ASSERT_FALSE(xcb_connection_has_error(program.handle));
    EXPECT_FALSE(platform::CompositorRuns(program.handle, program.screen));

    const Connection compositor(server.Display());
    ASSERT_FALSE(xcb_connection_has_error(compositor.handle));
    ActAsCompositor(compositor.handle, compositor.screen);
    EXPECT_TRUE(platform::CompositorRuns(program.handle, program.screen));
    // Another screen's manager is not this screen's.
    EXPECT_FALSE(platform::CompositorRuns(program.handle, program.screen + 1));
}
