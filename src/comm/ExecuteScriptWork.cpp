#include "comm/ExecuteScriptWork.h"

#include "comm/clsCommuncation.h"
#include "comm/clsCommuncationSettings.h"

QString ConnectionScriptWork::TransmitPort() const { return m_connection.CommSettings->TransmitPort(); }

HandshakeBox::Port ConnectionScriptWork::HandshakePort() const
{
    const clsCommuncationSettings& settings = *m_connection.CommSettings;
    if (QString(settings.TransmitPort).startsWith(QStringLiteral("COM")) &&
        QString(settings.Handshaking) == QStringLiteral("Hardware (Quorvel)"))
        return HandshakeBox::Port::HardwareSerial;
    if (m_connection.CurrentInterface() == clsCommuncation::InterfaceTCPIP)
        return HandshakeBox::Port::Network;
    return HandshakeBox::Port::Other;
}

void ConnectionScriptWork::RequestCancel() { m_connection.RequestCancelPrint(); }
