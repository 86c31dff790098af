#include "DisplayProbes.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

// Whether the descriptor has input (or its end) before the deadline.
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

// Whether the X server of the display completes its connection setup and then
// a request with a reply.
bool XServerAnswers(const QByteArray& displayName)
{
    xcb_connection_t* connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0)
        return false;
    xcb_generic_error_t* error = nullptr;
    return xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), &error) != nullptr;
}

// The compositor's wire protocol: messages in the host's byte order, each a
// header of the object id and of the size (header included, a multiple of 4,
// at most 4096 bytes) in the upper and the opcode in the lower half of a word.
namespace wire {
constexpr uint32_t kDisplay = 1;
constexpr uint32_t kCallback = 2; // the first id a client creates
constexpr uint32_t kDisplaySync = 0;
constexpr uint32_t kDisplayError = 0;
constexpr uint32_t kCallbackDone = 0;
constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kDoneSize = 12;
constexpr qsizetype kMaxMessageSize = 4096;
} // namespace wire

uint32_t WordAt(const QByteArray& bytes, qsizetype offset)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.constData() + offset, sizeof word);
    return word;
}

// Sends wl_display.sync and reads the events up to the new callback's done,
// skipping the others; an error event or bytes that are no message end the
// wait at once.
DisplayReply SyncReply(int socket, const QDeadlineTimer& deadline)
{
    const uint32_t sync[] = {wire::kDisplay, uint32_t(wire::kDoneSize) << 16 | wire::kDisplaySync, wire::kCallback};
    if (::send(socket, sync, sizeof sync, MSG_NOSIGNAL) != ssize_t(sizeof sync))
        return DisplayReply::Refused;
    QByteArray pending;
    for (;;) {
        while (pending.size() >= wire::kHeaderSize) {
            const uint32_t object = WordAt(pending, 0);
            const uint32_t sizeAndOpcode = WordAt(pending, 4);
            const qsizetype size = sizeAndOpcode >> 16;
            const uint32_t opcode = sizeAndOpcode & 0xFFFF;
            if (size < wire::kHeaderSize || size % 4 != 0 || size > wire::kMaxMessageSize)
                return DisplayReply::Refused;
            if (pending.size() < size)
                break;
            if (object == wire::kCallback && opcode == wire::kCallbackDone)
                return size == wire::kDoneSize ? DisplayReply::Answered : DisplayReply::Refused;
            if (object == wire::kDisplay && opcode == wire::kDisplayError)
                return DisplayReply::Refused;
            pending.remove(0, size);
        }
        if (!InputBefore(socket, deadline))
            return DisplayReply::Silent;
        char chunk[wire::kMaxMessageSize];
        const ssize_t count = ::recv(socket, chunk, sizeof chunk, 0);
        if (count > 0)
            pending.append(chunk, count);
        else if (count == 0 || (errno != EAGAIN && errno != EINTR))
            return DisplayReply::Refused;
    }
}

} // namespace

XServerProbe::XServerProbe(const QByteArray& displayName)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        ::close(ends[0]);
        const char answered = XServerAnswers(displayName) ? 1 : 0;
        const bool told = ::write(ends[1], &answered, 1) == 1;
        ::_exit(told ? 0 : 1);
    }
    ::close(ends[1]);
    if (m_child < 0)
        ::close(ends[0]);
    else
        m_answer = ends[0];
}

XServerProbe::~XServerProbe()
{
    if (m_child <= 0)
        return;
    ::close(m_answer);
    ::kill(m_child, SIGKILL);
    while (::waitpid(m_child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

DisplayReply XServerProbe::Reply(const QDeadlineTimer& deadline) const
{
    if (m_child <= 0)
        return DisplayReply::Refused;
    if (!InputBefore(m_answer, deadline))
        return DisplayReply::Silent;
    char answered = 0;
    return ::read(m_answer, &answered, 1) == 1 && answered == 1 ? DisplayReply::Answered : DisplayReply::Refused;
}

DisplayReply CompositorReply(const QByteArray& socketName, const QDeadlineTimer& deadline)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool absolute = socketName.startsWith('/');
    if (!absolute && runtime.isEmpty())
        return DisplayReply::Refused;
    const QByteArray path = absolute ? socketName : runtime + '/' + socketName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return DisplayReply::Refused;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return DisplayReply::Refused;
    const DisplayReply reply = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                                   ? SyncReply(socket, deadline)
                                   : DisplayReply::Refused;
    ::close(socket);
    return reply;
}

} // namespace platform
