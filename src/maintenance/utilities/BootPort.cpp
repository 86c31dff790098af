#include "BootPort.h"

#include "comm/clsCommuncation.h"

namespace BootPort {

const QString kSerialPortNeeded =
    QStringLiteral("You must use a COM port with the correct bootloading cable to bootload a printer. Please select a "
                   "COM port and the retry the operation.");

bool IsSerialPort(const QString& portText)
{
    return portText.contains(QLatin1String("COM")) || portText.startsWith(QLatin1String("/dev/"));
}

} // namespace BootPort

BootLineSettings::BootLineSettings(clsCommuncation& connection)
    : m_connection(connection),
      m_saving(connection.CommSettings->EnableSavingOfSettings()),
      m_pollEnabled(connection.PollEnabled()),
      m_baudRate(connection.CommSettings->BaudRate()),
      m_parity(connection.CommSettings->Parity()),
      m_dataBits(connection.CommSettings->DataBits()),
      m_handshaking(connection.CommSettings->Handshaking()),
      m_leavePortsOpen(connection.CommSettings->LeavePortsOpen())
{
    m_connection.CommSettings->setEnableSavingOfSettings(false);
    m_connection.setPollEnabled(false);
    m_connection.CommSettings->LeavePortsOpen = true;
}

BootLineSettings::~BootLineSettings()
{
    clsCommuncationSettings& settings = *m_connection.CommSettings;
    settings.BaudRate = m_baudRate;
    settings.Parity = m_parity;
    settings.DataBits = m_dataBits;
    settings.Handshaking = m_handshaking;
    settings.LeavePortsOpen = m_leavePortsOpen;
    m_connection.setPollEnabled(m_pollEnabled);
    settings.setEnableSavingOfSettings(m_saving);
    m_connection.ResetCancelPrint();
    m_connection.ClosePorts(true);
    m_connection.QueryOpenPorts(false);
}

void BootLineSettings::SetLine(int32_t baudRate)
{
    clsCommuncationSettings& settings = *m_connection.CommSettings;
    settings.BaudRate = baudRate;
    settings.Parity = QStringLiteral("None");
    settings.DataBits = 8;
    settings.Handshaking = QStringLiteral("None");
}

void BootLineSettings::Reopen()
{
    m_connection.ClosePorts(false);
    m_connection.AllHandShakingOff();
    m_connection.QueryOpenPorts(false);
}
