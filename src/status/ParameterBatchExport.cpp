#include "ParameterBatchExport.h"

#include "ParameterWire.h"
#include "core/FileFunctions.h"
#include "platform/MessageBox.h"
#include "printer/FixedParameterFiles.h"

#include <QFileInfo>

#include <cmath>

namespace ParameterBatchExport {

bool ConnectionAllowed(int32_t currentInterface) { return currentInterface == 1 || currentInterface == 2; }

std::optional<QByteArray> CommandLine(const QString& transmitPort)
{
    if (!FixedParameterFiles::IsBatchPort(transmitPort))
        return std::nullopt;
    return QByteArrayLiteral("copy /B data.dat ") + transmitPort.toLatin1();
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

std::optional<QString> Export(const QString& commandFile, const QByteArray& commandLine, const QByteArray& data)
{
    if (mdlFileFunctions::WriteWholeFile(DataFileOf(commandFile), data) != 0 ||
        mdlFileFunctions::WriteWholeFile(commandFile, commandLine) != 0)
        return QStringLiteral("Could not write to '") + commandFile + QStringLiteral("'.");
    return std::nullopt;
}

} // namespace ParameterBatchExport
