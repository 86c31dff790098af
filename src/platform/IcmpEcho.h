#pragma once
// One ICMP echo over the unprivileged datagram ping socket, bounded by a time limit.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace platform {

struct IcmpEchoResult {
    enum class Outcome { Reply, TimedOut, NetworkUnreachable, HostUnreachable, NotPermitted, Failed };
    Outcome outcome = Outcome::Failed;
    int32_t roundTripMs = 0;
    // The echoed data of a reply.
    QByteArray data;
    // The errno behind NotPermitted and Failed.
    int systemError = 0;
};

// The largest data block an echo carries.
inline constexpr int kMaxEchoData = 1024;

// Sends one echo request to the IPv4 address (host byte order) and waits at most
// timeoutMs for its reply. Data beyond kMaxEchoData is not sent.
IcmpEchoResult SendIcmpEcho(uint32_t address, const QByteArray& data, int timeoutMs);

// An echo request message: type 8, code 0, the sequence number, then the data.
// The kernel fills in the identifier and the checksum of a ping socket.
QByteArray BuildEchoRequest(uint16_t sequence, const QByteArray& data);
// The data of an echo reply message with that sequence number; none for any
// other message, a short one included.
std::optional<QByteArray> ReadEchoReply(const QByteArray& message, uint16_t sequence);

} // namespace platform
