// Printer drivers: the spooler's queues as "DRIVER: " ports, the check that a
// queue is there and taking jobs, and each block sent as one raw job.

#include "clsCommuncation.h"

#include "core/mdlError.h"
#include "platform/PrintSpooler.h"

#include <algorithm>

namespace {
const QString kDriverPrefix = QStringLiteral("DRIVER: ");
// Retries that look again without asking before the question comes back.
constexpr int kSilentDriverRetries = 11;
} // namespace

QStringList clsCommuncation::FindDriverPorts()
{
    return mdlError::Trapped(QStringLiteral("Com:FindDriverPorts"), QStringList(), [] {
        QStringList ports;
        for (const platform::SpoolerPrinter& printer : platform::SpoolerPrinters())
            ports.append(kDriverPrefix + printer.name);
        return ports;
    });
}

QString clsCommuncation::DriverPrinterName() const { return CommSettings->TransmitPort().mid(kDriverPrefix.size()); }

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
                CancelPrint = true;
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
