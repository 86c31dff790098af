// Opening the port that the transmit port string names, closing it, and the
// open-on-demand rule around them.

#include "clsCommuncation.h"

#include "IncomingJoiner.h"
#include "core/mdlError.h"
#include "platform/DevicePortIO.h"

#include <QIODevice>
#include <QTimer>

namespace {
const QString kUsbPrefix = QStringLiteral("USB Printer: ");

int32_t HandshakingCode(const QString& name)
{
    if (name == QLatin1String("None") || name == QLatin1String("Hardware (Quorvel)"))
        return platform::PortIOInterface::HandshakeNone; // the program's own handshake watches CTS itself
    if (name == QLatin1String("XON/XOFF"))
        return platform::PortIOInterface::HandshakeXonXoff;
    if (name == QLatin1String("Hardware (Windows)"))
        return platform::PortIOInterface::HandshakeHardware;
    return -1;
}
} // namespace

clsCommuncation::PortKind clsCommuncation::KindOf(const QString& portText) const
{
    if (portText.isEmpty())
        return PortKind::None;
    // File mode takes every port string, so that output meant for a file never reaches a device.
    if (m_fileMode)
        return PortKind::File;
    if (portText.startsWith(kUsbPrefix))
        return PortKind::USB;
    if (portText == kEmulationMode)
        return PortKind::Emulation;
    if (portText.startsWith(QLatin1String("DRIVER:")))
        return PortKind::Driver;
    if (portText.startsWith(QLatin1String("TCP/IP:")))
        return PortKind::TCPIP;
    if (portText.startsWith(QLatin1String("LPT")))
        return PortKind::Parallel;
    return PortKind::Serial;
}

bool clsCommuncation::OpenWritePort(bool quiet)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:OpenWritePort"), false, [&] {
        Trace(QStringLiteral("OPENWRITEPORTSTART"));
        if (bolPortIsOpen)
            return true;
        ClosePorts(true);
        const QString port = CommSettings->TransmitPort();
        bool opened = false;
        switch (KindOf(port)) {
        case PortKind::None:
            if (!quiet)
                ShowMessage(QStringLiteral("Quorvel is not currently setup to connect to a port. You will want to make "
                                           "sure you select a port before you try to use Quorvel.\r\n\r\nTo select a "
                                           "port to connect to, click on the 'Ports' button on the Toolbar and select "
                                           "one."),
                            platform::MsgButtons::OK, platform::MsgIcon::Information,
                            QStringLiteral("Please Select a Communications Port"));
            return GiveUp(quiet);
        case PortKind::File:
            m_interface = InterfaceFile;
            opened = true;
            break;
        case PortKind::Emulation:
            if (CommSettings->PollEnabled())
                m_parReadTimer->start();
            m_interface = InterfaceEmulation;
            opened = true;
            break;
        case PortKind::USB:
            opened = OpenUSB(port, quiet);
            break;
        case PortKind::Driver:
            if (!CheckDriverReady(DriverPrinterName()))
                return GiveUp(quiet);
            m_interface = InterfaceDriver;
            opened = true;
            break;
        case PortKind::TCPIP:
            opened = OpenTCPIP(port, quiet);
            break;
        case PortKind::Parallel:
        case PortKind::Serial:
            switch (LendPortFromDriver(port, quiet)) {
            case PortLending::Refused:
                return GiveUp(quiet);
            case PortLending::OpenedOtherwise:
                return true;
            case PortLending::Free:
                break;
            }
            opened = KindOf(port) == PortKind::Parallel ? OpenParallel(port, quiet) : OpenSerial(port, quiet);
            break;
        }
        if (!opened)
            return GiveUp(quiet);
        bolPortIsOpen = true;
        // An earlier failure to open no longer speaks for how a run on this port ends.
        m_openFailed = false;
        emit PortStatusChange();
        if (m_interface == InterfaceParallel)
            SetParallelBiDiMode(false);
        return true;
    });
}

clsCommuncation::PortLending clsCommuncation::LendPortFromDriver(const QString& port, bool quiet)
{
    if (CommSettings->DisablePrinterChecking())
        return PortLending::Free;
    Trace(QStringLiteral("FINDPRINTERBYNAMESTART"));
    const QString printerName = FindPrinterNameByPort(GetPortName(port));
    if (printerName.isEmpty())
        return PortLending::Free;
    if (quiet)
        return PortLending::Refused;
    if (bolIsPortJuped(GetPortName(port))) {
        ShowMessage(QStringLiteral("The port %1 is not available to the Quorvel. Please select a different port to "
                                   "work with.")
                        .arg(port),
                    platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return PortLending::Refused;
    }
    emit PortOccupied(port, printerName);
    if (CancelPrint()) {
        m_io->ReleasePort();
        return PortLending::Refused;
    }
    return bolPortIsOpen ? PortLending::OpenedOtherwise : PortLending::Free;
}

bool clsCommuncation::OpenTCPIP(const QString& port, bool quiet)
{
    m_io->SetConnectTimeout(CommSettings->TCPWriteTimeout());
    if (m_io->OpenPortWithSettings(port.mid(7), QString()) == 0) {
        if (!quiet)
            DoError(ErrorOpenFailed);
        return false;
    }
    m_interface = InterfaceTCPIP;
    LoadSnmpSettings();
    SNMPConnect(QString());
    return true;
}

bool clsCommuncation::OpenParallel(const QString& port, bool quiet)
{
    m_io->ReleasePort();
    if (m_io->OpenPort(GetPortName(port), QString()) != 1) {
        if (!quiet)
            DoError(ErrorOpenFailed);
        return false;
    }
    m_interface = InterfaceParallel;
    auto readMask = uint16_t(CommSettings->ParReadNeg());
    auto writeMask = uint16_t(CommSettings->ParWriteNeg());
    bool bidirectional = false;
    ParallelNegiotateMode(readMask, writeMask, bidirectional);
    if (!bidirectional && CommSettings->ForceParNeg() && !m_negotiationRuleWaived) {
        if (!quiet)
            DoError(ErrorNegotiationFailed);
        ClosePorts(true);
        return false;
    }
    m_io->SetParallelWriteTimeout(CommSettings->ParalleWriteTimeoutBase());
    if (CommSettings->PollEnabled())
        m_parReadTimer->start();
    m_io->SetRetries(CommSettings->Retries());
    return true;
}

bool clsCommuncation::OpenSerial(const QString& port, bool quiet)
{
    m_io->ReleasePort();
    const QString settings = QStringLiteral("baud=%1 parity=%2 data=%3 stop=%4")
                                 .arg(CommSettings->BaudRate())
                                 .arg(CommSettings->Parity().left(1))
                                 .arg(CommSettings->DataBits())
                                 .arg(QString::number(double(CommSettings->StopBits()), 'g', 7));
    if (m_io->OpenPortWithSettings(GetPortName(port), settings) == 0) {
        if (!quiet)
            DoError(ErrorOpenFailed);
        return false;
    }
    const int32_t handshaking = HandshakingCode(CommSettings->Handshaking());
    if (handshaking >= 0)
        m_io->SetHandshaking(handshaking);
    platform::PortIOInterface::SerialTimeouts timeouts;
    timeouts.readInterval = CommSettings->SerialReadTimeoutBase();
    timeouts.readPerByte = CommSettings->SerialReadTimeoutMultiplier();
    timeouts.readConstant = CommSettings->SerialReadTimeoutBase();
    timeouts.writePerByte = CommSettings->SerialWriteTimeoutMultiplier();
    timeouts.writeConstant = CommSettings->SerialWriteTimeoutBase();
    m_io->SetSerialTimeouts(timeouts);
    m_io->SetQueueSizes(CommSettings->SerialBuffer(), CommSettings->SerialBuffer());
    m_interface = InterfaceSerial;
    m_io->SetRetries(CommSettings->Retries());
    return true;
}

bool clsCommuncation::GiveUp(bool quiet)
{
    bolPortIsOpen = false;
    emit PortStatusChange();
    if (!quiet) {
        RequestCancelPrint();
        m_openFailed = true;
    }
    return false;
}

int32_t clsCommuncation::QueryOpenPorts(bool quiet)
{
    if (NotOwnersCall())
        return OpenFailed;
    return mdlError::Trapped(QStringLiteral("clsCommuncation:QueryOpenPorts"), int32_t(OpenNotTried), [&] {
        if (bolPortIsOpen)
            return int32_t(OpenDone);
        if (!CommSettings->LeavePortsOpen())
            return int32_t(OpenNotTried);
        return int32_t(OpenWritePort(quiet) ? OpenDone : OpenFailed);
    });
}

int32_t clsCommuncation::QueryOpenPortsWithoutNegotiationRule(bool quiet)
{
    if (NotOwnersCall())
        return OpenFailed;
    m_negotiationRuleWaived = true;
    const int32_t result = QueryOpenPorts(quiet);
    m_negotiationRuleWaived = false;
    return result;
}

int32_t clsCommuncation::ExplicitOpenPorts()
{
    if (NotOwnersCall())
        return OpenFailed;
    return mdlError::Trapped(QStringLiteral("clsCommuncation:ExplicitOpenPorts"), int32_t(OpenNotTried), [&] {
        if (bolPortIsOpen)
            return int32_t(OpenDone);
        return int32_t(OpenWritePort(false) ? OpenDone : OpenFailed);
    });
}

void clsCommuncation::ClosePorts(bool explicitClose)
{
    if (NotOwnersCall())
        return;
    mdlError::Trapped(QStringLiteral("clsCommuncation:ClosePorts"), [&] {
        if (!explicitClose && !bolPortIsOpen)
            return;
        Trace(QStringLiteral("ClosePorts"));
        if (m_joiner->Active()) {
            // Pieces being joined go out now, with whatever still waits at the port.
            if (m_joiner->UsedLength() > 0)
                PortCleanup(false);
            m_joiner->Discard();
        }
        bolPortIsOpen = false;
        SNMPDisconnect();
        m_snmpAddress.clear();
        m_parReadTimer->stop();
        m_usbWatchTimer->stop();
        // The port I/O control ends a connection at once after a cancel; the
        // user hears what the printer took of output that was cut short.
        const bool stopped = m_interface == InterfaceTCPIP && CancelPrint() && (m_transfer || m_io->UnsentCount() > 0);
        m_io->ClosePort();
        if (m_interface == InterfaceUSB) {
            FreeUSBPort();
            emit USBStatusChange(0);
        }
        const int32_t unsent = m_io->LastCloseUnsent();
        if (unsent >= 0)
            CountDelivered(unsent);
        m_tcpLedger.Clear();
        ReportUnsentAtClose(unsent, stopped);
        m_interface = InterfaceNone;
        emit PortStatusChange();
    });
}

void clsCommuncation::EnterFileMode(QIODevice* file)
{
    if (NotOwnersCall())
        return;
    m_file = file;
    m_fileMode = true;
    ClosePorts(false);
}

void clsCommuncation::ExitFileMode()
{
    if (NotOwnersCall())
        return;
    m_fileMode = false;
    m_file = nullptr;
    ClosePorts(false);
    QueryOpenPorts(false);
}

void clsCommuncation::SetParallelBiDiMode(bool flag)
{
    if (flag == m_parallelReadMode)
        return;
    m_parallelReadMode = flag;
    emit ParallelStatusChange(m_io->ParallelLineState());
}
