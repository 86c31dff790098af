#include "DisplayEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

// Whether the descriptor has input before the deadline.
bool InputBefore(int descriptor, const QDeadlineTimer& deadline)
{
    pollfd entry{descriptor, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return false;
    }
}

// Whether Qt finds a platform plugin whose file name begins so ("libqxcb").
bool PluginInstalled(const QString& fileStart)
{
    QStringList folders;
    if (const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !chosen.isEmpty())
        folders.append(chosen);
    for (const QString& path : QCoreApplication::libraryPaths())
        folders.append(path + QStringLiteral("/platforms"));
    for (const QString& folder : std::as_const(folders))
        if (!QDir(folder).entryList({fileStart + QStringLiteral("*.so")}, QDir::Files).isEmpty())
            return true;
    return false;
}

// An X server asked in a child process: xcb_connect waits for the server's
// answer without a limit, and a server that accepts and never answers (hung,
// or stopped) would hold the program for ever. The child, with its
// connection, is ended when the answer does not come in time.
class XServerProbe {
public:
    XServerProbe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ends[0]);
            xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
            const char answered = xcb_connection_has_error(connection) == 0 ? 1 : 0;
            const bool told = ::write(ends[1], &answered, 1) == 1;
            ::_exit(told ? 0 : 1);
        }
        ::close(ends[1]);
        if (m_child < 0)
            ::close(ends[0]);
        else
            m_answer = ends[0];
    }
    ~XServerProbe()
    {
        if (m_child <= 0)
            return;
        ::close(m_answer);
        ::kill(m_child, SIGKILL);
        while (::waitpid(m_child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    XServerProbe(const XServerProbe&) = delete;
    XServerProbe& operator=(const XServerProbe&) = delete;

    bool Answered(const QDeadlineTimer& deadline) const
    {
        char answered = 0;
        return m_child > 0 && InputBefore(m_answer, deadline) && ::read(m_answer, &answered, 1) == 1 && answered == 1;
    }

private:
    pid_t m_child = -1;
    int m_answer = -1;
};

// The compositor's socket, found as its clients find it, is asked for a
// round trip (wl_display.sync); any answer before the deadline counts.
bool CompositorAnswers(const QByteArray& name, const QDeadlineTimer& deadline)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!name.startsWith('/') && runtime.isEmpty())
        return false;
    const QByteArray path = name.startsWith('/') ? name : runtime + '/' + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return false;
    // Object 1 (the display), request 0 (sync) of 12 bytes, for a new callback object 2.
    const uint32_t sync[] = {1, 12U << 16, 2};
    char answer = 0;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                         ::send(socket, sync, sizeof sync, MSG_NOSIGNAL) == ssize_t(sizeof sync) &&
                         InputBefore(socket, deadline) && ::recv(socket, &answer, 1, 0) == 1;
    ::close(socket);
    return answers;
}

// Why a named display cannot be used, for the message.
class Refusals {
public:
    void Unanswered(const char* variable, const QByteArray& value) { m_unanswered.append(Named(variable, value)); }
    void WithoutPlugin(const char* variable, const QByteArray& value) { m_unplugged.append(Named(variable, value)); }

    QString Text() const
    {
        QStringList clauses;
        if (!m_unanswered.isEmpty())
            clauses.append(QStringLiteral("the display named by %1 cannot be reached")
                               .arg(m_unanswered.join(QStringLiteral(" and "))));
        if (!m_unplugged.isEmpty())
            clauses.append(QStringLiteral("no platform plugin is installed for the display named by %1")
                               .arg(m_unplugged.join(QStringLiteral(" and "))));
        return clauses.join(QStringLiteral(" and "));
    }

private:
    static QString Named(const char* variable, const QByteArray& value)
    {
        return QStringLiteral("%1 (%2)").arg(QLatin1String(variable), QString::fromLocal8Bit(value));
    }

    QStringList m_unanswered;
    QStringList m_unplugged;
};

} // namespace

DisplayOffer OfferedDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {DisplayOffer::Reachable, {}, {}};
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray x11 = qgetenv("DISPLAY");
    if (wayland.isEmpty() && x11.isEmpty())
        return {DisplayOffer::NoneNamed, {}, {}};

    // Both are asked at once, within one bound.
    const QDeadlineTimer deadline(kDisplayAnswerMs);
    std::optional<XServerProbe> xProbe;
    if (!x11.isEmpty())
        xProbe.emplace();
    const bool waylandAnswers = !wayland.isEmpty() && CompositorAnswers(wayland, deadline);
    const bool xAnswers = xProbe && xProbe->Answered(deadline);
    xProbe.reset();

    // A server that answers is of no use to a program without its plugin.
    Refusals refusals;
    const auto usable = [&refusals](const char* variable, const QByteArray& value, bool answers,
                                    const char* pluginFileStart) {
        if (value.isEmpty())
            return false;
        if (!answers)
            refusals.Unanswered(variable, value);
        else if (!PluginInstalled(QLatin1String(pluginFileStart)))
            refusals.WithoutPlugin(variable, value);
        else
            return true;
        return false;
    };
    const bool xUsable = usable("DISPLAY", x11, xAnswers, "libqxcb");
    const bool waylandUsable = usable("WAYLAND_DISPLAY", wayland, waylandAnswers, "libqwayland");

    // Qt's own choice starts when both can; otherwise it is told the one that can.
    if (waylandUsable && xUsable)
        return {DisplayOffer::Reachable, {}, {}};
    if (waylandUsable)
        return {DisplayOffer::Reachable, "wayland", {}};
    if (xUsable)
        return {DisplayOffer::Reachable, "xcb", {}};
    return {DisplayOffer::Unreachable, {}, refusals.Text()};
}

PlatformArguments::PlatformArguments(int argc, char** argv, const QByteArray& platform)
    : m_platform(platform),
      m_values(argv, argv + argc)
{
    static char platformSwitch[] = "-platform";
    if (!m_platform.isEmpty())
        m_values.insert(m_values.begin() + (argc > 0 ? 1 : 0), {platformSwitch, m_platform.data()});
    m_count = int(m_values.size());
    m_values.push_back(nullptr);
}

} // namespace platform
