// Printer drivers: the spooler's queues as "DRIVER: " ports, the check that a
// queue is there and taking jobs, and each block sent as one raw job.

#include "clsCommuncation.h"

#include "core/mdlError.h"
#include "documents/clsBytCompressor.h"
#include "platform/PortDevices.h"
#include "platform/PrintSpooler.h"
#include "platform/SystemErrors.h"

#include <QHash>

#include <algorithm>

namespace {
// Retries that look again without asking before the question comes back.
constexpr int kSilentDriverRetries = 11;
} // namespace

QStringList clsCommuncation::FindDriverPorts()
{
    return mdlError::Trapped(QStringLiteral("Com:FindDriverPorts"), QStringList(), [] {
        QStringList ports;
        for (const platform::SpoolerPrinter& printer : platform::SpoolerPrinters())
            ports.append(kDriverPortPrefix + printer.name);
        return ports;
    });
}

QString clsCommuncation::EasyGetPrinterData(const QString& printerName, const QString& valueName, int32_t& status)
{
    return mdlError::Trapped(QStringLiteral("clsCommunication:EasyGetPrinterData"), QString(), [&] {
        const platform::SpoolerValue value = platform::SpoolerPrinterValue(printerName, valueName);
        if (!value.queueFound) {
            ShowMessage(QStringLiteral("Error Opening Printer ") + printerName, platform::MsgButtons::OK,
                        platform::MsgIcon::None, QString());
            return QString();
        }
        status = value.valueFound ? 0 : int32_t(platform::ERROR_FILE_NOT_FOUND);
        return value.text;
    });
}

QString clsCommuncation::DriverPrinterName() const
{
    return CommSettings->TransmitPort().mid(kDriverPortPrefix.size());
}

bool clsCommuncation::CheckDriverReady(const QString& printerName)
{
    return mdlError::Trapped(QStringLiteral("clsCommunication:CheckDriverReady"), false, [&] {
        Trace(QStringLiteral("CHECKDRIVERREADY:") + printerName);
        for (int retries = 0;;) {
            const QList<platform::SpoolerPrinter> printers = platform::SpoolerPrinters();
            const auto found = std::find_if(printers.begin(), printers.end(),
                                            [&](const platform::SpoolerPrinter& p) { return p.name == printerName; });
            if (found == printers.end()) {
                ShowMessage(QStringLiteral("The Quorvel Application cannot locate the printer you have selected. It "
                                           "may have been renamed or deleted from the system. Please select another "
                                           "port from the available ports."),
                            platform::MsgButtons::OK, platform::MsgIcon::Critical,
                            QStringLiteral("Quorvel - Cannot Locate Specified Driver"));
                return false;
            }
            if (!found->offline)
                return true;
            if (retries == kSilentDriverRetries) {
                retries = 0;
                Trace(QStringLiteral("RETRYFAIL"));
            }
            if (retries > 0) {
                ++retries;
                continue;
            }
            switch (ShowMessage(QStringLiteral("The Quorvel Application has detected the driver you are trying to "
                                               "print to is not currently online. This means that the data you "
                                               "transmit will be spooled and will be sent to the printer the next "
                                               "time the printer is online. "),
                                platform::MsgButtons::AbortRetryIgnore, platform::MsgIcon::Exclamation,
                                QStringLiteral("Quorvel - Printer Driver Offline"))) {
            case platform::vbAbort:
                RequestCancelPrint();
                return false;
            case platform::vbRetry:
                ++retries;
                break;
            default:
                return true;
            }
        }
    });
}

bool clsCommuncation::SendDataToDriver(const QString& printerName, const QByteArray& data)
{
    return mdlError::Trapped(QStringLiteral("clsCommunication:SendDataToDriver"), false, [&] {
        const platform::SpoolerResult sent =
            platform::SpoolRawJob(printerName, QStringLiteral("Quorvel Driver Printout"), data);
        if (sent.ok) {
            LogOutput(data);
            return true;
        }
        // The spooler's answer is checked, so that a refused job is never counted as sent.
        ShowMessage(QStringLiteral("Error Opening Printer %1. The error was: %2").arg(printerName, sent.error),
                    platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return false;
    });
}

namespace {
// Where a queue goes while its port is lent to the program: nowhere.
const QString kFileDevice = QStringLiteral("file:/dev/null");
} // namespace

QString clsCommuncation::DriverPortText(const QString& deviceUri)
{
    const qsizetype colon = deviceUri.indexOf(QLatin1Char(':'));
    const QString scheme = deviceUri.left(colon);
    if (colon < 0 || (scheme != QLatin1String("serial") && scheme != QLatin1String("parallel")))
        return deviceUri;
    const QString node = deviceUri.mid(colon + 1).section(QLatin1Char('?'), 0, 0);
    const QList<platform::PortDevice> devices =
        scheme == QLatin1String("serial") ? platform::SerialPortDevices() : platform::ParallelPortDevices();
    for (const platform::PortDevice& device : devices) {
        if (device.devicePath == node)
            return device.portName;
    }
    return node;
}

QString clsCommuncation::FindPrinterNameByPort(const QString& portText)
{
    return mdlError::Trapped(QStringLiteral("clsCommunication:FindPrinterNameByPort"), QString(), [&] {
        Trace(QStringLiteral("FINDPRINTERNAMEBYPORT"));
        QString found;
        for (const platform::SpoolerPrinter& printer : platform::SpoolerPrinters()) {
            if (DriverPortText(printer.deviceUri) == portText)
                found = printer.name;
        }
        return found;
    });
}

bool clsCommuncation::bolIsPortJuped(const QString& portText)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:bolIsPortJuped"), false, [&] {
        const QList<platform::SpoolerPrinter> printers = platform::SpoolerPrinters();
        return std::count_if(printers.begin(), printers.end(), [&](const platform::SpoolerPrinter& printer) {
                   return DriverPortText(printer.deviceUri) == portText;
               }) > 1;
    });
}

bool clsCommuncation::PrinterExists(const QString& printerName)
{
    return mdlError::Trapped(QStringLiteral("clsCommunication:PrinterExists"), false, [&] {
        const QList<platform::SpoolerPrinter> printers = platform::SpoolerPrinters();
        return std::any_of(printers.begin(), printers.end(),
                           [&](const platform::SpoolerPrinter& printer) { return printer.name == printerName; });
    });
}

bool clsCommuncation::bolChangePrinterPort(const QString& printerName, const QString& newPort)
{
    return mdlError::Trapped(QStringLiteral("clsCommunication:bolChangePrinterPort"), false, [&] {
        const platform::SpoolerResult changed = platform::SetSpoolerDeviceUri(printerName, newPort);
        if (!changed.ok)
            ShowMessage(QStringLiteral("An error occurred while trying to move the printer %1 to port %2. The error "
                                       "was %3.")
                            .arg(printerName, newPort, changed.error),
                        platform::MsgButtons::OK, platform::MsgIcon::None);
        return changed.ok;
    });
}

bool clsCommuncation::MoveDriverFromPort(const QString& printerName, const QString& portText)
{
    (void)bolRestorePorts();
    Trace(QStringLiteral("MOVEPRINTERTOFILE:") + printerName);
    // The queue's own device is what puts it back; the port text only found the queue.
    QString device = portText;
    for (const platform::SpoolerPrinter& printer : platform::SpoolerPrinters()) {
        if (printer.name == printerName)
            device = printer.deviceUri;
    }
    if (!bolChangePrinterPort(printerName, kFileDevice))
        return false;
    CommSettings->SaveDriverName = printerName;
    CommSettings->SavePortName = device;
    CommSettings->PortShifted = true;
    ResetCancelPrint();
    return true;
}

bool clsCommuncation::bolRestorePorts()
{
    return mdlError::Trapped(QStringLiteral("clsCommunication:bolRestorePorts"), false, [&] {
        if (!CommSettings->PortShifted())
            return true;
        Trace(QStringLiteral("RESTOREPORTS"));
        const QString printerName = CommSettings->SaveDriverName();
        const QString savedPort = CommSettings->SavePortName();
        if (!PrinterExists(printerName)) {
            ShowMessage(QStringLiteral("The printer driver named %1 that used to be on %2 no longer exists. Quorvel "
                                       "cannot reset its port from FILE:. The operation of restoring the port will "
                                       "be aborted. Please contact Norvale if you need technical assistance.")
                            .arg(printerName, savedPort),
                        platform::MsgButtons::OK, platform::MsgIcon::Critical,
                        QStringLiteral("Quorvel - Can't find printer"));
            CommSettings->PortShifted = false;
            return false;
        }
        // Remembered until the queue is back, so that a failed restore is tried again next time.
        if (!bolChangePrinterPort(printerName, savedPort))
            return false;
        CommSettings->PortShifted = false;
        return true;
    });
}

bool clsCommuncation::bolExamineStartupConditions(const QList<platform::SpoolerPrinter>& spoolerQueues)
{
    return mdlError::Trapped(QStringLiteral("clsCommuncation:ExamineStartupConditions"), false, [&] {
        Trace(QStringLiteral("EXAMINESTARTUP"));
        QStringList ports;
        QHash<QString, int> users;
        for (const platform::SpoolerPrinter& printer : spoolerQueues) {
            const QString port = DriverPortText(printer.deviceUri);
            if (users[port]++ == 0)
                ports.append(port);
        }
        for (const QString& port : ports) {
            if (users[port] > 1 && (port.startsWith(QLatin1String("LPT")) || port.startsWith(QLatin1String("COM"))))
                ShowMessage(QStringLiteral("The system port %1 has more than one printer driver installed on it. The "
                                           "Quorvel will not be able to use this port.")
                                .arg(port),
                            platform::MsgButtons::OK, platform::MsgIcon::Information);
        }
        int32_t status = 0;
        if (clsBytCompressor().bolCompressionReady(status))
            return true;
        if (status < 0)
            ShowMessage(QStringLiteral("A required library 'zlibwapi.dll' could not be loaded. Please make sure this "
                                       "file is in the Quorvel directory and restart the application. (%1)")
                            .arg(status),
                        platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Library Load Error"));
        else
            ShowMessage(QStringLiteral("The compression library 'zlibwapi.dll' loaded, but returned an error when "
                                       "checked to see if it was ready. Please make sure this file is the original "
                                       "one provided with Quorvel. (-%1)")
                            .arg(status),
                        platform::MsgButtons::OK, platform::MsgIcon::Critical, QStringLiteral("Compression Not Ready"));
        return false;
    });
}

void clsCommuncation::ApplyPortOccupiedChoice(PortOccupiedChoice choice, const QString& portText,
                                              const QString& printerName)
{
    const QString driverPort = kDriverPortPrefix + printerName;
    switch (choice) {
    case PortOccupiedChoice::UseDriver:
        CommSettings->TransmitPort = driverPort;
        ClosePorts(false);
        QueryOpenPorts(false);
        ChangePortName(driverPort);
        break;
    case PortOccupiedChoice::Route:
        (void)MoveDriverFromPort(printerName, portText);
        break;
    case PortOccupiedChoice::CancelPort:
        RequestCancelPrint();
        break;
    }
}
