#include "comm/clsCommuncation.h"
#include "comm/clsSNMP.h"
#include "comm/mdlNetwork.h"

void clsCommuncation::LoadSnmpSettings()
{
    m_snmpGetCommunity = CommSettings->GetCommunity();
    m_snmpSetCommunity = CommSettings->SetCommunity();
    m_snmpTimeout = CommSettings->SNMPTimeout();
    m_snmpRetries = CommSettings->SNMPRetries();
}

void clsCommuncation::SNMPDisconnect()
{
    if (m_snmp) {
        int32_t systemError = 0;
        // A handle of 0 was never opened; the object answers it with a failure and no harm.
        for (const int32_t handle : {m_snmpGetHandle, m_snmpSetHandle})
            if (handle != 0)
                m_snmp->SNMPDisconnect(handle, systemError);
    }
    m_snmpGetHandle = 0;
    m_snmpSetHandle = 0;
}

void clsCommuncation::SNMPConnect(const QString& address)
{
    SNMPDisconnect();
    m_snmp = std::make_unique<clsSNMP>();
    QString target = address;
    if (address.isEmpty()) {
        m_snmpAddress.clear();
        if (m_interface == InterfaceTCPIP)
            target = TCP_IP_Addr();
    } else {
        m_snmpAddress = address;
    }
    if (target.isEmpty() || CommSettings->SNMPDisable())
        return;
    int32_t errorCode = 0;
    int32_t systemError = 0;
    m_snmpGetHandle =
        m_snmp->SNMPConnect(target, m_snmpGetCommunity, m_snmpTimeout, m_snmpRetries, errorCode, systemError);
    m_snmpSetHandle =
        m_snmp->SNMPConnect(target, m_snmpSetCommunity, m_snmpTimeout, m_snmpRetries, errorCode, systemError);
}

QString clsCommuncation::SNMPCurrentIP() const
{
    if (!m_snmpAddress.isEmpty())
        return m_snmpAddress;
    return m_interface == InterfaceTCPIP ? TCP_IP_Addr() : QString();
}

// Each change opens the sessions again, which closes the old ones first.
void clsCommuncation::setSNMPGetCommunity(const QString& community)
{
    m_snmpGetCommunity = community;
    SNMPConnect(m_snmpAddress);
}

void clsCommuncation::setSNMPSetCommunity(const QString& community)
{
    m_snmpSetCommunity = community;
    SNMPConnect(m_snmpAddress);
}

void clsCommuncation::setSNMPTimeout(int32_t milliseconds)
{
    m_snmpTimeout = milliseconds;
    SNMPConnect(m_snmpAddress);
}

void clsCommuncation::setSNMPRetires(int32_t count)
{
    m_snmpRetries = count;
    SNMPConnect(m_snmpAddress);
}

int32_t clsCommuncation::TCP_IP_Ping(int32_t& timeLimitMs, QByteArray& data)
{
    if (m_interface != InterfaceTCPIP)
        return 0;
    mdlNetwork::EchoReply reply;
    const int32_t status = mdlNetwork::PingAddress(TCP_IP_Addr(), data, reply, timeLimitMs);
    if (status == mdlNetwork::PingSuccess) {
        timeLimitMs = reply.RoundTripTime;
        data = reply.Data;
    }
    return status;
}
