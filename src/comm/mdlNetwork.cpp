#include "mdlNetwork.h"

#include "platform/IcmpEcho.h"
#include "platform/MessageBox.h"

#include <QHash>
#include <QHostAddress>
#include <QHostInfo>

namespace mdlNetwork {

namespace {

int32_t StatusOf(const platform::IcmpEchoResult& result)
{
    using Outcome = platform::IcmpEchoResult::Outcome;
    switch (result.outcome) {
    case Outcome::Reply:
        return PingSuccess;
    case Outcome::TimedOut:
        return IpReqTimedOut;
    case Outcome::NetworkUnreachable:
        return IpDestNetUnreachable;
    case Outcome::HostUnreachable:
        return IpDestHostUnreachable;
    case Outcome::NotPermitted:
        return PingNotPermitted;
    case Outcome::Failed:
        break;
    }
    return IpGeneralFailure;
}

const QHash<int32_t, QString>& StatusTexts()
{
    static const QHash<int32_t, QString> texts{
        {PingNotPermitted, QStringLiteral("The system does not allow this user to send a ping "
                                          "(see net.ipv4.ping_group_range).")},
        {PingBadAddress, QStringLiteral("Bad IP format.")},
        {PingSuccess, QStringLiteral("Operation Successful.")},
        {500, QStringLiteral("The ping operation timed out.")},
        {11001, QStringLiteral("The reply buffer was too small.")},
        {11002, QStringLiteral("The destination network was unreachable.")},
        {11003, QStringLiteral("The destination host was unreachable.")},
        {11004, QStringLiteral("The destination protocol was unreachable.")},
        {11005, QStringLiteral("The destination port was unreachable.")},
        {11006, QStringLiteral("Insufficient IP resources were available.")},
        {11007, QStringLiteral("A bad IP option was specified.")},
        {11008, QStringLiteral("A hardware error occurred.")},
        {11009, QStringLiteral("The packet was too big.")},
        {11010, QStringLiteral("The request timed out.")},
        {11011, QStringLiteral("Bad request.")},
        {11012, QStringLiteral("Bad route.")},
        {11013, QStringLiteral("The hop limit for IPv6 expired in transit.")},
        {11014, QStringLiteral("The hop limit for IPv6 expired during fragment reassembly.")},
        {11015, QStringLiteral("A parameter problem occurred.")},
        {11016, QStringLiteral("Datagrams are arriving too fast to be processed and datagrams may have been "
                               "discarded. ")},
        {11017, QStringLiteral("An IP option was too big.")},
        {11018, QStringLiteral("A bad destination.")},
        {11019, QStringLiteral("The IP address was deleted.")},
        {11020, QStringLiteral("IP_SPEC_MTU_CHANGE")},
        {11021, QStringLiteral("IP_MTU_CHANGE")},
        {11022, QStringLiteral("IP_UNLOAD")},
        {11023, QStringLiteral("IP_ADDR_ADDED")},
        {11050, QStringLiteral("ip general failure")},
        {11255, QStringLiteral("IP_PENDING")},
    };
    return texts;
}

} // namespace

int32_t PingAddress(const QString& address, const QByteArray& data, EchoReply& reply, int32_t timeoutMs)
{
    QHostAddress target;
    if (!target.setAddress(address) || target.protocol() != QAbstractSocket::IPv4Protocol ||
        target == QHostAddress(QHostAddress::Broadcast)) {
        reply = EchoReply{PingBadAddress, 0, {}};
        return PingBadAddress;
    }
    const platform::IcmpEchoResult result = platform::SendIcmpEcho(target.toIPv4Address(), data, timeoutMs);
    reply = EchoReply{StatusOf(result), result.roundTripMs, result.data};
    return reply.Status;
}

bool PrinterAnswers(int32_t pingStatus, bool connectionUp)
{
    if (pingStatus == PingNotPermitted || pingStatus == PingBadAddress)
        return connectionUp;
    return pingStatus == PingSuccess;
}

QString GetPingStatusText(int32_t status)
{
    return StatusTexts().value(status, QStringLiteral("An unknown error occurred. (%1)").arg(status));
}

QString GetIPFromHostName(const QString& hostName, bool quiet)
{
    const QHostInfo info = QHostInfo::fromName(hostName);
    for (const QHostAddress& address : info.addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    if (!quiet) {
        const QString reason =
            info.error() == QHostInfo::NoError ? QStringLiteral("The name has no IPv4 address.") : info.errorString();
        platform::MsgBox(QStringLiteral("There was an error resolving the name you entered. ") + reason);
    }
    return QString();
}

} // namespace mdlNetwork
