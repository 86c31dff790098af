// The transmit port string: its forms, how they are taken apart and shown, and
// how a new port is taken into use.

#include "clsCommuncation.h"

#include "core/mdlError.h"

namespace {
const QString kTcpPrefix = QStringLiteral("TCP/IP:");

// The address and port after "TCP/IP:"; without a second ":" both are the whole remainder.
QStringView TcpRemainder(const QString& port) { return QStringView(port).mid(kTcpPrefix.size()); }

QString Shortest(double value) { return QString::number(value, 'g', 7); }
} // namespace

QString clsCommuncation::GetPortName(const QString& portText)
{
    if (portText.size() >= 4 && portText.contains(QLatin1Char(':')) &&
        (portText.startsWith(QLatin1String("LPT")) || portText.startsWith(QLatin1String("COM"))))
        return portText.left(portText.indexOf(QLatin1Char(':')) + 1);
    return portText;
}

int32_t clsCommuncation::GetInterfaceFromPortName(const QString& portText)
{
    const QString prefix = portText.left(3).toUpper();
    if (prefix == QLatin1String("COM"))
        return InterfaceSerial;
    if (prefix == QLatin1String("LPT"))
        return InterfaceParallel;
    if (prefix == QLatin1String("DRI"))
        return InterfaceDriver;
    if (prefix == QLatin1String("USB"))
        return InterfaceUSB;
    if (prefix == QLatin1String("EMU"))
        return InterfaceEmulation;
    if (prefix == QLatin1String("NET"))
        return InterfaceTCPIP;
    return -1;
}

QString clsCommuncation::TCP_IP_Addr() const
{
    const QString port = CommSettings->TransmitPort();
    if (!port.startsWith(kTcpPrefix))
        return QString();
    const QStringView rest = TcpRemainder(port);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    return (colon < 0 ? rest : rest.left(colon)).toString();
}

QString clsCommuncation::TCP_IP_Port() const
{
    const QString port = CommSettings->TransmitPort();
    if (!port.startsWith(kTcpPrefix))
        return QString();
    const QStringView rest = TcpRemainder(port);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    return (colon < 0 ? rest : rest.mid(colon + 1)).toString();
}

QString clsCommuncation::GetFormedPortName() const
{
    const QString port = CommSettings->TransmitPort();
    if (port.isEmpty())
        return QStringLiteral("None");
    QString formed = GetPortName(port);
    if (formed.startsWith(QLatin1String("COM")))
        formed +=
            QStringLiteral("%1,%2,%3,%4,%5")
                .arg(CommSettings->BaudRate())
                .arg(CommSettings->DataBits())
                .arg(CommSettings->Parity().left(1), Shortest(CommSettings->StopBits()), CommSettings->Handshaking());
    return formed;
}

clsDetectedPrinter clsCommuncation::GetCurrentConnectionDesc() const
{
    clsDetectedPrinter description;
    description.enuInterface = m_interface;
    description.strBaud = QString::number(CommSettings->BaudRate());
    description.strDataBits = QString::number(CommSettings->DataBits());
    description.strParity = CommSettings->Parity();
    description.strPrinterName = CommSettings->TransmitPort();
    return description;
}

void clsCommuncation::ChangePortName(const QString& NewPortName)
{
    if (NotOwnersCall())
        return;
    mdlError::Trapped(QStringLiteral("clsCommuncation:ChangePortName"), [&] {
        if (NewPortName.startsWith(QLatin1String("DRIVER:"))) {
            const QString printerName = DriverPrinterName();
            // The queue goes back to its own port before the program prints through it.
            if (CommSettings->PortShifted() && CommSettings->SaveDriverName() == printerName)
                (void)bolRestorePorts();
            (void)CheckDriverReady(printerName);
            bolPortIsOpen = true;
            emit PortStatusChange();
        }
        // A port chosen outside any work begins afresh: a Cancel left by an
        // earlier failure would end its open at once.
        if (!m_ownership.Owned())
            ResetCancelPrint();
        ClosePorts(false);
        QueryOpenPorts(false);
    });
}

bool clsCommuncation::bolTryPortName(const QString& portText)
{
    if (NotOwnersCall())
        return false;
    return mdlError::Trapped(QStringLiteral("clsCommunication:bolTryPortName"), false, [&] {
        const QString remembered = CommSettings->TransmitPort();
        CommSettings->TransmitPort = portText;
        ClosePorts(false);
        const bool opened = OpenWritePort(true);
        CommSettings->TransmitPort = remembered;
        ClosePorts(false);
        QueryOpenPorts(false);
        return opened;
    });
}
