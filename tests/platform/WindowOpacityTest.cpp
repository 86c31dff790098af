#include "platform/WindowOpacity.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

// Whether an X server already answers on a display.
bool DisplayTaken(const QByteArray& display)
{
    xcb_connection_t* probe = xcb_connect(display.constData(), nullptr);
    const bool taken = !xcb_connection_has_error(probe);
    xcb_disconnect(probe);
    return taken;
}

// A private X server, which runs no compositing manager; ended with the object.
class PrivateXServer {
public:
    PrivateXServer()
    {
        for (int number = 700 + ::getpid() % 200; m_display.isEmpty() || DisplayTaken(m_display); ++number)
            m_display = ":" + QByteArray::number(number);
        m_server.start(QStringLiteral("Xvfb"),
                       {QString::fromLatin1(m_display), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("64x64x24")});
        for (int tries = 0; tries < 100 && !m_connection && m_server.state() != QProcess::NotRunning; ++tries) {
            xcb_connection_t* connection = xcb_connect(m_display.constData(), &m_screen);
            if (xcb_connection_has_error(connection)) {
                xcb_disconnect(connection);
                QThread::msleep(50);
                continue;
            }
            m_connection = connection;
        }
    }
    ~PrivateXServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_server.kill();
        m_server.waitForFinished();
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    [[nodiscard]] xcb_connection_t* Connection() const { return m_connection; }
    [[nodiscard]] const QByteArray& Display() const { return m_display; }
    [[nodiscard]] int Screen() const { return m_screen; }

private:
    QByteArray m_display;
    QProcess m_server;
    xcb_connection_t* m_connection = nullptr;
    int m_screen = 0;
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
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    const PrivateXServer server;
    ASSERT_NE(server.Connection(), nullptr) << "the private X server did not start";
    EXPECT_FALSE(platform::CompositorRuns(server.Connection(), server.Screen()));

    xcb_connection_t* compositor = xcb_connect(server.Display().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(compositor));
    ActAsCompositor(compositor, server.Screen());
    EXPECT_TRUE(platform::CompositorRuns(server.Connection(), server.Screen()));
    // Another screen's manager is not this screen's.
    EXPECT_FALSE(platform::CompositorRuns(server.Connection(), server.Screen() + 1));
    xcb_disconnect(compositor);
}
