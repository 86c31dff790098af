#include "platform/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform {

namespace {

constexpr uint8_t kEchoReply = 0;
constexpr uint8_t kEchoRequest = 8;
constexpr int kHeaderSize = 8;

// Closes the socket on every way out.
class SocketHandle {
public:
    explicit SocketHandle(int fd) : m_fd(fd) {}
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    ~SocketHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

IcmpEchoResult Failure(IcmpEchoResult::Outcome outcome, int err = 0)
{
    IcmpEchoResult result;
    result.outcome = outcome;
    result.systemError = err;
    return result;
}

IcmpEchoResult FromSendOrReceiveError(int err)
{
    switch (err) {
    case ENETUNREACH:
        return Failure(IcmpEchoResult::Outcome::NetworkUnreachable, err);
    case EHOSTUNREACH:
        return Failure(IcmpEchoResult::Outcome::HostUnreachable, err);
    default:
        return Failure(IcmpEchoResult::Outcome::Failed, err);
    }
}

uint16_t NextSequence()
{
    static uint16_t sequence = 0;
    return ++sequence;
}

} // namespace

QByteArray BuildEchoRequest(uint16_t sequence, const QByteArray& data)
{
    QByteArray message(kHeaderSize, '\0');
    message[0] = char(kEchoRequest);
    message[6] = char(sequence >> 8);
    message[7] = char(sequence & 0xFF);
    message.append(data.left(kMaxEchoData));
    return message;
}

std::optional<QByteArray> ReadEchoReply(const QByteArray& message, uint16_t sequence)
{
    if (message.size() < kHeaderSize || uint8_t(message[0]) != kEchoReply || message[1] != 0)
        return std::nullopt;
    const uint16_t replySequence = uint16_t((uint8_t(message[6]) << 8) | uint8_t(message[7]));
    if (replySequence != sequence)
        return std::nullopt;
    return message.mid(kHeaderSize);
}

IcmpEchoResult SendIcmpEcho(uint32_t address, const QByteArray& data, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const SocketHandle socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (socket.fd() < 0) {
        const int err = errno;
        // The kernel offers this socket only to the groups in net.ipv4.ping_group_range.
        const bool refused = err == EACCES || err == EPERM || err == EPROTONOSUPPORT || err == EAFNOSUPPORT;
        return Failure(refused ? IcmpEchoResult::Outcome::NotPermitted : IcmpEchoResult::Outcome::Failed, err);
    }
    // Unreachable answers then end the wait instead of letting it run out.
    const int on = 1;
    ::setsockopt(socket.fd(), IPPROTO_IP, IP_RECVERR, &on, sizeof on);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    const uint16_t sequence = NextSequence();
    const QByteArray request = BuildEchoRequest(sequence, data);
    const auto started = Clock::now();
    if (::sendto(socket.fd(), request.constData(), size_t(request.size()), 0, reinterpret_cast<sockaddr*>(&target),
                 sizeof target) < 0)
        return FromSendOrReceiveError(errno);

    const auto deadline = started + std::chrono::milliseconds(timeoutMs);
    QByteArray reply(kHeaderSize + kMaxEchoData, '\0');
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return Failure(IcmpEchoResult::Outcome::TimedOut);
        pollfd waiting{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(left));
        if (ready < 0 && errno != EINTR)
            return Failure(IcmpEchoResult::Outcome::Failed, errno);
        if (ready <= 0)
            continue;
        const ssize_t received = ::recv(socket.fd(), reply.data(), size_t(reply.size()), MSG_DONTWAIT);
        if (received < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return FromSendOrReceiveError(errno);
        }
        if (const auto echoed = ReadEchoReply(reply.left(qsizetype(received)), sequence)) {
            IcmpEchoResult result;
            result.outcome = IcmpEchoResult::Outcome::Reply;
            result.roundTripMs =
                int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
            result.data = *echoed;
            return result;
        }
    }
}

} // namespace platform
