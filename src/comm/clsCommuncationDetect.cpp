#include "comm/clsCommuncation.h"

#include "core/mdlError.h"
#include "platform/PortDevices.h"
#include "platform/PrintSpooler.h"
#include "platform/SerialLineControl.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<int, 2> kDataBits{8, 7};
constexpr std::array<std::pair<char, const char*>, 3> kParities{{{'N', "None"}, {'O', "Odd"}, {'E', "Even"}}};
constexpr std::array<int32_t, 7> kBaudRates{9600, 115200, 57600, 19200, 38400, 2400, 4800};
// How long a printer has to begin its answer, and the most it may pause in it.
constexpr int32_t kAnswerWaitMs = 50;
// A parallel printer takes longer to turn the line round before it answers.
constexpr int32_t kParallelTurnaroundMs = 150;

// The ports of one kind that detection probes: those given, else this machine's.
QStringList PortNames(const QStringList& given, QList<platform::PortDevice> (*machinePorts)())
{
    if (!given.isEmpty())
        return given;
    QStringList names;
    for (const platform::PortDevice& device : machinePorts())
        names << device.portName;
    return names;
}

// The printer the emulator answers for, asked as a parallel printer is; it
// answers inside the write, and its reply waits to be read.
QList<clsDetectedPrinter> ProbeEmulator(clsCommuncation& connection, const QList<DetectableDescription>& descriptions)
{
    emit connection.EmulationDataOutByt(detection::kParallelProbe, int32_t(detection::kParallelProbe.size()));
    int32_t waiting = 0;
    emit connection.RequestEmulationBufferUsage(waiting);
    QByteArray answer;
    if (waiting > 0)
        emit connection.RequestEmulationDataIn(answer, waiting);
    QList<clsDetectedPrinter> found;
    for (const QString& guid : detection::MatchingGuids(descriptions, answer))
        found.append({clsCommuncation::kEmulationMode,
                      clsCommuncation::kEmulationMode,
                      guid,
                      {},
                      {},
                      {},
                      clsCommuncation::InterfaceEmulation,
                      {}});
    return found;
}

} // namespace

QList<clsDetectedPrinter>
clsCommuncation::ProbeSerialPort(const QString& port, const QList<DetectableDescription>& descriptions, bool& cancelled)
{
    QList<clsDetectedPrinter> found;
    if (m_io->OpenPortWithSettings(port, QStringLiteral("baud=9600 parity=N data=8 stop=1")) == 0)
        return found;
    const int fd = m_io->PortHandle();
    // A port whose clear-to-send line is down has nothing listening; a device
    // without modem lines cannot tell, and is asked.
    if (platform::ReportsModemLines(fd) &&
        (m_io->SerialLineState() & platform::PortIOInterface::SerialClearToSend) == 0)
        return found;
    m_io->SetReceiveTimeouts(kAnswerWaitMs, kAnswerWaitMs);
    for (const int bits : kDataBits) {
        for (const auto& [parity, parityName] : kParities) {
            for (const int32_t baud : kBaudRates) {
                TraceMade([&] { return QStringLiteral("ADTRY:%1,%2,%3").arg(baud).arg(bits).arg(QChar(parity)); });
                if (!platform::SetLineSettings(fd, baud, bits, parity) ||
                    m_io->SendBytes(detection::kSerialProbe) != detection::kSerialProbe.size())
                    continue;
                m_io->DelayMs(kAnswerWaitMs);
                if (CancelPrint()) {
                    cancelled = true;
                    return found;
                }
                QByteArray answer = m_io->ReceiveString(2);
                if (answer.isEmpty())
                    continue;
                answer += m_io->ReceiveString(detection::kSerialReplyLimit - int32_t(answer.size()));
                for (const QString& guid : detection::MatchingGuids(descriptions, answer))
                    found.append({port,
                                  port,
                                  guid,
                                  QString::number(baud),
                                  QString::number(bits),
                                  QString::fromLatin1(parityName),
                                  InterfaceSerial,
                                  {}});
                if (!found.isEmpty())
                    return found;
            }
        }
    }
    return found;
}

QStringList clsCommuncation::DetectParallelPorts()
{
    QStringList candidates;
    for (const QString& port : PortNames(m_detectParallelPorts, platform::ParallelPortDevices)) {
        // The printer on a driver's port is found through its driver; the
        // port itself is left to the driver.
        if (const QString driver = FindPrinterNameByPort(port); !driver.isEmpty()) {
            Trace(QStringLiteral("ADLPTPORTDROP:") + port + QLatin1Char('@') + driver);
            continue;
        }
        Trace(QStringLiteral("ADLPTPORTBUILD:") + port + QLatin1Char(':') + platform::ParallelDevicePath(port));
        candidates << port;
    }
    return candidates;
}

QList<clsDetectedPrinter> clsCommuncation::ProbeParallelPort(const QString& port,
                                                             const QList<DetectableDescription>& descriptions,
                                                             bool& cancelled)
{
    // An absent port, or one whose printer is busy, has no answer to give.
    if (m_io->OpenPort(port, QString()) == 0 ||
        (m_io->ParallelLineState() & platform::PortIOInterface::ParallelBusy) != 0)
        return {};
    if (CancelPrint()) {
        cancelled = true;
        return {};
    }
    m_io->SetReceiveTimeouts(kAnswerWaitMs, kAnswerWaitMs);
    SetParallelBiDiMode(false);
    const bool written = m_io->SendBytes(detection::kParallelProbe) == detection::kParallelProbe.size();
    m_io->DelayMs(kParallelTurnaroundMs);
    if (!written)
        return {};
    if (m_interface == InterfaceParallel)
        SetParallelBiDiMode(true);
    // The answer's first two bytes give its length, themselves included.
    QByteArray answer = m_io->ReceiveString(2);
    if (answer.size() < 2)
        return {};
    const int32_t length = uint8_t(answer.at(0)) * 256 + uint8_t(answer.at(1));
    if (length == 0)
        return {};
    if (length > answer.size()) {
        m_io->DelayMs(kParallelTurnaroundMs);
        answer += m_io->ReceiveString(length - int32_t(answer.size()));
    }
    QList<clsDetectedPrinter> found;
    for (const QString& guid : detection::MatchingGuids(descriptions, answer))
        found.append({port, port, guid, {}, {}, {}, InterfaceParallel, {}});
    return found;
}

QList<clsDetectedPrinter> clsCommuncation::ProbeDrivers(const QList<DetectableDescription>& descriptions)
{
    QList<clsDetectedPrinter> found;
    for (const platform::SpoolerPrinter& printer : platform::SpoolerPrinters()) {
        // A stopped queue cannot show that its printer is there.
        if (printer.offline)
            continue;
        int32_t status = 0;
        const QString deviceId = EasyGetPrinterData(printer.name, QStringLiteral("DeviceID"), status);
        if (status != 0 || deviceId.isEmpty())
            continue;
        for (const QString& guid : detection::MatchingGuids(descriptions, detection::DeviceIdAnswer(deviceId))) {
            const QString port = kDriverPortPrefix + printer.name;
            found.append({port, port, guid, {}, {}, {}, InterfaceDriver, {}});
        }
    }
    return found;
}

bool clsCommuncation::AutoDetectPrinter(int32_t enuDesiredInterface, const QString& strDesiredPrinterGUID,
                                        bool bolConnect, QList<clsDetectedPrinter>& colPrinterCollection)
{
    colPrinterCollection.clear();
    if (NotOwnersCall())
        return false;
    return mdlError::Trapped(QStringLiteral("clsCommuncation:AutoDetectPrinter"), false, [&] {
        const QList<DetectableDescription> descriptions =
            DetectableDescriptions ? DetectableDescriptions() : QList<DetectableDescription>();
        ClosePorts(true);
        // What the probed ports send belongs to the search, never to the return-data panel.
        const bool heldBefore = std::exchange(m_dataHold, true);
        QList<clsDetectedPrinter> found;
        if (enuDesiredInterface & InterfaceUSB) {
            CreateUSBHoldingTable(false);
            for (const UsbHoldingTable::Row& row : m_usbTable.Rows())
                if (!row.printerGuid.isEmpty())
                    found.append({row.portString, row.devicePath, row.printerGuid, {}, {}, {}, InterfaceUSB, {}});
        }
        if (enuDesiredInterface & InterfaceDriver)
            found += ProbeDrivers(descriptions);
        using PortProbe =
            QList<clsDetectedPrinter> (clsCommuncation::*)(const QString&, const QList<DetectableDescription>&, bool&);
        QList<std::pair<QString, PortProbe>> candidates;
        if (enuDesiredInterface & InterfaceSerial)
            for (const QString& port : PortNames(m_detectSerialPorts, platform::SerialPortDevices))
                candidates.append({port, &clsCommuncation::ProbeSerialPort});
        if (enuDesiredInterface & InterfaceParallel)
            for (const QString& port : DetectParallelPorts())
                candidates.append({port, &clsCommuncation::ProbeParallelPort});
        // The emulator stands in for a printer while it is the transmit port.
        if ((enuDesiredInterface & InterfaceEmulation) && CommSettings->TransmitPort() == kEmulationMode)
            found += ProbeEmulator(*this, descriptions);
        bool cancelled = false;
        const auto total = int32_t(candidates.size());
        for (int32_t done = 0; done < total && !cancelled; ++done) {
            const auto& [port, probe] = candidates[done];
            // The status text names the port; a handler may request the Cancel that ends the search.
            emit StatusMessage(
                QStringLiteral("Asking %1 for a printer (%2 of %3)...").arg(port).arg(done + 1).arg(total));
            if (CancelPrint()) {
                cancelled = true;
                break;
            }
            Trace(QStringLiteral("ADCHECK:") + port);
            found += (this->*probe)(port, descriptions, cancelled);
            m_io->ReleasePort();
        }
        for (const clsDetectedPrinter& printer : std::as_const(found))
            if (detection::FilterPasses(strDesiredPrinterGUID, printer.strGUID))
                colPrinterCollection.append(printer);
        const bool chosen = !cancelled && !colPrinterCollection.isEmpty();
        if (chosen && bolConnect)
            ConnectDetectedPrinter(colPrinterCollection.first());
        m_dataHold = heldBefore;
        m_io->ReleasePort();
        ClosePorts(true);
        (void)QueryOpenPorts(true);
        ResetCancelPrint();
        return chosen;
    });
}

void clsCommuncation::ConnectDetectedPrinter(const clsDetectedPrinter& printer)
{
    if (NotOwnersCall())
        return;
    if (SelectPrinterProfile)
        SelectPrinterProfile(printer.strGUID);
    StoreConnectionSettings(printer);
    ChangePortName(printer.strPrinterName);
}

void clsCommuncation::StoreConnectionSettings(const clsDetectedPrinter& printer)
{
    if (NotOwnersCall())
        return;
    CommSettings->TransmitPort = printer.strPrinterName;
    if (printer.strBaud.isEmpty())
        return;
    CommSettings->BaudRate = printer.strBaud.toInt();
    CommSettings->DataBits = printer.strDataBits.toInt();
    CommSettings->Parity = printer.strParity;
}
