#include "DisplayEnvironment.h"

#include <QFile>
#include <QtGlobal>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

bool XServerAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The compositor's socket, found as its clients find it.
bool CompositorAnswers(const QByteArray& name)
{
    const QByteArray path = name.startsWith('/') ? name : qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

QString Named(const char* variable, const QByteArray& value)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(variable), QString::fromLocal8Bit(value));
}

} // namespace

DisplayOffer OfferedDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {DisplayOffer::Reachable, {}};
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray x11 = qgetenv("DISPLAY");
    if (wayland.isEmpty() && x11.isEmpty())
        return {DisplayOffer::NoneNamed, {}};
    if ((!wayland.isEmpty() && CompositorAnswers(wayland)) || (!x11.isEmpty() && XServerAnswers()))
        return {DisplayOffer::Reachable, {}};
    QStringList named;
    if (!x11.isEmpty())
        named.append(Named("DISPLAY", x11));
    if (!wayland.isEmpty())
        named.append(Named("WAYLAND_DISPLAY", wayland));
    return {DisplayOffer::Unreachable, named.join(QStringLiteral(" and "))};
}

OffscreenArguments::OffscreenArguments(int argc, char** argv) : m_values(argv, argv + argc)
{
    // Qt takes the switch out of the arguments again, so that the program never sees it.
    static char platformSwitch[] = "-platform";
    static char offscreen[] = "offscreen";
    m_values.insert(m_values.begin() + (argc > 0 ? 1 : 0), {platformSwitch, offscreen});
    m_count = int(m_values.size());
    m_values.push_back(nullptr);
}

} // namespace platform
