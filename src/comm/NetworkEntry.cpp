#include "NetworkEntry.h"

#include "clsCommuncation.h"
#include "clsCommuncationSettings.h"
#include "core/clsSettings.h"
#include "core/mdlError.h"
#include "mdlNetwork.h"
#include "platform/MessageBox.h"

namespace {
const QString kListElement = QStringLiteral("mrunetlist");
const QString kEntryElement = QStringLiteral("AddressEntry");
// What the echo request carries.
constexpr int kPingDataSize = 32;
} // namespace

NetworkEntry::NetworkEntry(clsCommuncation& connection, clsSettings& settings)
    : m_connection(connection),
      m_settings(settings)
{
    m_settings.LoadMRU(kRecentListXPath, m_recent);
    // A hand-edited file may hold more than the list ever keeps.
    m_recent = m_recent.mid(0, NetworkAddress::kRecentAddressCount);
}

NetworkAddress::Entry NetworkEntry::CurrentEntry() const
{
    return NetworkAddress::FromTransmitPort(m_connection.CommSettings->TransmitPort())
        .value_or(NetworkAddress::Entry{m_settings.LastIP(), m_settings.LastPort()});
}

bool NetworkEntry::Validate(QString& address, const QString& portText)
{
    QString port;
    const NetworkAddress::PortCheck check = NetworkAddress::CheckPort(portText, port);
    if (address.trimmed().isEmpty() || check == NetworkAddress::PortCheck::NotANumber) {
        platform::MsgBox(QStringLiteral("Please check the port number and address fields. The port number field "
                                        "must be a number."));
        return false;
    }
    if (check == NetworkAddress::PortCheck::OutOfRange) {
        platform::MsgBox(QStringLiteral("The range for the Port setting is 1 to 65535. Please check the value."));
        return false;
    }
    if (!Resolve(address))
        return false;

    m_connection.ClosePorts(false);
    const QString transmitPort = NetworkAddress::TransmitPortFor(address, port);
    m_connection.CommSettings->TransmitPort = transmitPort;
    m_connection.ChangePortName(transmitPort);
    m_settings.LastIP = address;
    m_settings.LastPort = port;
    UpdateAndReorderRecentList(address);
    return true;
}

void NetworkEntry::Ping(QString& address, const std::function<void(const QString&)>& showStatus)
{
    if (!Resolve(address))
        return;
    showStatus(QStringLiteral("Ping in progress (up to %1ms)...").arg(kPingTimeoutMs));
    mdlNetwork::EchoReply reply;
    const int32_t status = mdlNetwork::PingAddress(address, QByteArray(kPingDataSize, '\0'), reply, kPingTimeoutMs);
    if (status != mdlNetwork::PingSuccess) {
        showStatus(mdlNetwork::GetPingStatusText(status));
        return;
    }
    showStatus(QStringLiteral("Ping operation successful. %1 ms.").arg(reply.RoundTripTime));
    UpdateAndReorderRecentList(address);
}

bool NetworkEntry::Resolve(QString& address)
{
    const QString resolved = mdlNetwork::GetIPFromHostName(address.trimmed(), false);
    if (resolved.isEmpty())
        return false;
    address = resolved;
    return true;
}

void NetworkEntry::UpdateAndReorderRecentList(const QString& address)
{
    mdlError::Trapped(QStringLiteral("frmNetwork:UpdateAndReorderRecentList"), [&] {
        m_recent = NetworkAddress::PromoteRecent(m_recent, address);
        bool created = false;
        m_settings.SaveMRU(kRecentListXPath, kListElement, kEntryElement, m_recent, created);
    });
}
