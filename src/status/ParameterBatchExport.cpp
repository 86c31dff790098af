#include "ParameterBatchExport.h"

#include "ParameterWire.h"
#include "core/FileFunctions.h"
#include "platform/MessageBox.h"
#include "platform/PortDevices.h"
#include "printer/FixedParameterFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace ParameterBatchExport {

bool ConnectionAllowed(int32_t currentInterface) { return currentInterface == 1 || currentInterface == 2; }

std::optional<QByteArray> CommandLine(const QString& transmitPort)
{
    const std::optional<QString> port = FixedParameterFiles::BatchPortName(transmitPort);
    if (!port)
        return std::nullopt;
    return QByteArrayLiteral("copy /B data.dat ") + port->toLatin1();
}

const QString kFormsNotice =
    QStringLiteral("A batch file (*.bat) copies data.dat to the port with the Windows command interpreter, so it "
                   "runs on a Windows computer only. A shell script (*.sh) sends data.dat to the port's device on "
                   "this computer, so it runs here and on other Linux computers where the port has the same device.");

Form FormOf(const platform::FileDialogAnswer& answer)
{
    return answer.filterIndex == 2 || answer.fileName.endsWith(QStringLiteral(".sh"), Qt::CaseInsensitive)
               ? Form::PosixShell
               : Form::WindowsBatch;
}

QString PortDevicePath(const QString& transmitPort)
{
    if (transmitPort.startsWith(u'/'))
        return transmitPort;
    const std::optional<QString> port = FixedParameterFiles::BatchPortName(transmitPort);
    return port ? platform::DevicePathForPort(*port) : QString();
}

QByteArray ShellScript(const QString& devicePath)
{
    // Inside single quotes the shell takes every character as it is, save the quote itself.
    QByteArray quoted = devicePath.toLocal8Bit();
    quoted.replace('\'', QByteArrayLiteral("'\\''"));
    return QByteArrayLiteral("#!/bin/sh\n"
                             "# Sends data.dat, which lies beside this script, to the printer's port byte for byte.\n"
                             "cd \"$(dirname \"$0\")\" || exit 1\n"
                             "exec cat data.dat > '") +
           quoted + QByteArrayLiteral("'\n");
}

std::optional<QByteArray> ShellCommand(const QString& transmitPort)
{
    const QString device = PortDevicePath(transmitPort);
    if (device.isEmpty())
        return std::nullopt;
    return ShellScript(device);
}

QString PortRefusal(Form form, const QString& transmitPort)
{
    return QStringLiteral("The transmit port '") + transmitPort +
           (form == Form::PosixShell ? QStringLiteral("' has no device on this computer; nothing was exported.")
                                     : QStringLiteral("' is no serial or parallel port; nothing was exported."));
}

Data DataBytes(const ParameterProfile& profile, const ParameterValueTable& values)
{
    const auto [first, last] = profile.ListSpan();
    Data data;
    data.Bytes = QByteArrayLiteral("\x1b&P");
    data.Bytes.append(char(0)).append(char(first)).append(char(last));
    for (int32_t number = first; number <= last; ++number) {
        const double value = std::nearbyint(values.at(size_t(number)));
        if (!(value >= 0 && value <= 255))
            return {{},
                    QStringLiteral("Parameter %1 holds %2, which does not fit in the one byte of the batch file. "
                                   "Nothing was exported.")
                        .arg(number)
                        .arg(ParameterWire::Decimal(value))};
        data.Bytes.append(char(uint8_t(value)));
    }
    return data;
}

QString DataFileOf(const QString& commandFile)
{
    return QFileInfo(commandFile).absolutePath() + QStringLiteral("/data.dat");
}

platform::FileDialogRequest CommandFileRequest()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Save;
    request.title = QStringLiteral("Export Parameter settings as Batch File");
    request.filters = {{QStringLiteral("DOS Batch Files"), QStringLiteral("*.bat")},
                       {QStringLiteral("Shell Scripts"), QStringLiteral("*.sh")},
                       {QStringLiteral("All Files"), QStringLiteral("*.*")}};
    return request;
}

bool MayWriteDataFile(const QString& dataFile)
{
    return !QFileInfo::exists(dataFile) ||
           platform::MsgBox(QStringLiteral("'") + dataFile +
                                QStringLiteral("' already exists. Do you want to replace it?"),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::vbYes;
}

bool WriteFiles(const QString& commandFile, const QByteArray& command, const QByteArray& data)
{
    if (mdlFileFunctions::WriteWholeFile(DataFileOf(commandFile), data) != 0 ||
        mdlFileFunctions::WriteWholeFile(commandFile, command) != 0)
        return false;
    if (!command.startsWith("#!"))
        return true;
    QFile script(commandFile);
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

std::optional<QString> Export(const QString& commandFile, const QByteArray& commandLine, const QByteArray& data)
{
    if (!WriteFiles(commandFile, commandLine, data))
        return QStringLiteral("Could not write to '") + commandFile + QStringLiteral("'.");
    return std::nullopt;
}

} // namespace ParameterBatchExport
