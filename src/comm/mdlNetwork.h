#pragma once
// Network services used without opening a connection: pinging an IPv4 address,
// the texts of ping results and turning a host name into a dotted address.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace mdlNetwork {

// Ping results: 0, the program's own negatives, and the ICMP statuses from 11000 up.
enum PingStatus : int32_t {
    PingNotPermitted = -2,
    PingBadAddress = -1,
    PingSuccess = 0,
    IpDestNetUnreachable = 11002,
    IpDestHostUnreachable = 11003,
    IpReqTimedOut = 11010,
    IpGeneralFailure = 11050,
};

// What came back from one echo request.
struct EchoReply {
    int32_t Status = IpGeneralFailure;
    int32_t RoundTripTime = 0;
    // The echoed data, as long as the reply carried.
    QByteArray Data;
};

// Pings a dotted IPv4 address once; host names are not resolved here. A status
// of 0 always means a reply arrived.
int32_t PingAddress(const QString& address, const QByteArray& data, EchoReply& reply, int32_t timeoutMs);

QString GetPingStatusText(int32_t status);

// Whether a network printer can take data, from the status of an echo request
// to it: a reply says yes. Where the system refuses this user echo requests, or
// the address is no dotted one, the state of the TCP connection tells.
bool PrinterAnswers(int32_t pingStatus, bool connectionUp);

// The first IPv4 address of the name as dotted text (a dotted address gives
// itself); empty when it cannot be resolved, after telling the user unless quiet.
QString GetIPFromHostName(const QString& hostName, bool quiet);

} // namespace mdlNetwork
