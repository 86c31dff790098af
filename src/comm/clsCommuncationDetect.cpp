#include "comm/clsCommuncation.h"

#include "core/mdlError.h"
#include "platform/PortDevices.h"
#include "platform/SerialLineControl.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<int, 2> kDataBits{8, 7};
constexpr std::array<std::pair<char, const char*>, 3> kParities{{{'N', "None"}, {'O', "Odd"}, {'E', "Even"}}};
constexpr std::array<int32_t, 7> kBaudRates{9600, 115200, 57600, 19200, 38400, 2400, 4800};
// How long a printer has to begin its answer, and the most it may pause in it.
constexpr int32_t kAnswerWaitMs = 50;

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
                if (CancelPrint) {
                    cancelled = true;
                    return found;
                }
                QByteArray answer = m_io->ReceiveString(2);
                if (answer.isEmpty())
                    continue;
                answer += m_io->ReceiveString(detection::kSerialReplyLimit - int32_t(answer.size()));
                for (const DetectableDescription& description : descriptions) {
                    if (!detection::AnswerMatches(description, answer))
                        continue;
                    found.append({port,
                                  port,
                                  description.PrinterGUID,
                                  QString::number(baud),
                                  QString::number(bits),
                                  QString::fromLatin1(parityName),
                                  InterfaceSerial,
                                  {}});
                }
                if (!found.isEmpty())
                    return found;
            }
        }
    }
    return found;
}

bool clsCommuncation::AutoDetectPrinter(int32_t enuDesiredInterface, const QString& strDesiredPrinterGUID,
                                        bool bolConnect, QList<clsDetectedPrinter>& colPrinterCollection)
{
    colPrinterCollection.clear();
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
        bool cancelled = false;
        if (enuDesiredInterface & InterfaceSerial) {
            QStringList ports = m_detectSerialPorts;
            if (ports.isEmpty())
                for (const platform::PortDevice& device : platform::SerialPortDevices())
                    ports << device.portName;
            for (const QString& port : ports) {
                Trace(QStringLiteral("ADCHECK:") + port);
                found += ProbeSerialPort(port, descriptions, cancelled);
                m_io->ReleasePort();
                if (cancelled)
                    break;
            }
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
        CancelPrint = false;
        return chosen;
    });
}

void clsCommuncation::ConnectDetectedPrinter(const clsDetectedPrinter& printer)
{
    if (SelectPrinterProfile)
        SelectPrinterProfile(printer.strGUID);
    CommSettings->TransmitPort = printer.strPrinterName;
    if (printer.enuInterface == InterfaceSerial) {
        CommSettings->BaudRate = printer.strBaud.toInt();
        CommSettings->DataBits = printer.strDataBits.toInt();
        CommSettings->Parity = printer.strParity;
    }
    ChangePortName(printer.strPrinterName);
}
