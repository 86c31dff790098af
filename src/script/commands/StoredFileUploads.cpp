#include "script/commands/PrinterCommands.h"

#include "core/FileFunctions.h"
#include "core/clsSettings.h"
#include "documents/clsSingleStoredFileByt.h"
#include "platform/HostFile.h"
#include "platform/RegularFile.h"
#include "platform/SystemErrors.h"
#include "printer/XmlStatusReader.h"
#include "printer/clsPrinter.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"
#include "script/commands/CommandSupport.h"

#include <QFile>

#include <cerrno>
#include <optional>

namespace script::commands {
namespace {

// A file is sent from memory: a larger one is refused before it is read.
constexpr qint64 kLargestFile = 0x8000000;
constexpr int32_t kPvsFamily = 11;
constexpr int32_t kRed = 255;
const QString kConfigPageName = QStringLiteral("PVS12/PVS13 Configuration Page");

int32_t MarkCommand(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t Code)
{
    Services.MarkFrom(record, 1);
    return Code;
}

// The last step of every standalone form. The host sends the file with its
// own transfer handling; a run that only makes bytes takes them instead.
int32_t SendStoredFile(clsScriptCommandServices& Services, clsSingleStoredFileByt& storedFile, const QString& caption,
                       ParsedCommand& record, int32_t& Status)
{
    if (Status != 0)
        return Status;
    if (!Services.CheckNotSimpleMode(record, Status, true))
        return Services.EmitBytes(storedFile.UncompressedData(), record, Status);
    Status = Services.UploadToHost(storedFile, caption);
    return Status == 0 ? Status : MarkCommand(Services, record, Status);
}

// The Windows number of the failure the last file call left in errno.
int32_t LastFileError() { return errno != 0 ? platform::WinErrorFromErrno(errno) : platform::ERROR_GEN_FAILURE; }

// The whole file the path names, read for FILE; empty with Status set on failure.
QByteArray ReadScriptFile(clsScriptCommandServices& Services, ParsedCommand& record, const QString& path,
                          int32_t& Status)
{
    const ScriptElement& parameter = record.Elements[1];
    if (!platform::HostFileExists(path)) {
        Status = ErrorAt(Services, parameter, ErrFileNotFound);
        return {};
    }
    QFile file(path);
    errno = 0;
    const platform::RegularFileOpen opened = platform::OpenRegularFile(file);
    if (opened == platform::RegularFileOpen::NotRegular) {
        // The error's text cannot name the file: the run's panel does.
        Services.WindowText(QStringLiteral("FILE: ") + path + QStringLiteral(" is not a regular file.\r\n"), kRed);
        Status = ErrorAt(Services, parameter, ErrNotRegularFile);
        return {};
    }
    if (opened != platform::RegularFileOpen::Opened) {
        const int32_t winError = LastFileError();
        if (winError == platform::ERROR_FILE_NOT_FOUND) {
            Status = ErrorAt(Services, parameter, ErrFileNotFound);
        } else {
            Services.SetWindowsError(winError);
            Status = ErrorAt(Services, parameter, ErrWindows);
        }
        return {};
    }
    if (file.size() > kLargestFile) {
        Status = MarkCommand(Services, record, ErrMemoryAllocation);
        return {};
    }
    errno = 0;
    QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError)
        return bytes;
    if (Nested(record)) {
        Status = MarkCommand(Services, record, ErrDeviceIO);
    } else {
        Services.SetWindowsError(LastFileError());
        Status = ErrorAt(Services, parameter, ErrWindows);
    }
    return {};
}

// SELFTESTSLIP, GFXTESTSLIP and GREYTESTSLIP: one of the run's printer's test slips.
int32_t SendTestSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status,
                     bool (clsPrinter::*allowed)() const, int32_t kind)
{
    if (!Services.CheckNoParms(record, Status))
        return Status;
    clsPrinter* printer = Services.RunPrinter();
    if (!printer || !(printer->*allowed)())
        return ErrorAt(Services, record.Elements[0], ErrNotSupportedByProfile);
    const clsSettings* settings = Services.GeneralSettings();
    const std::shared_ptr<clsSingleStoredFileByt> slip =
        printer->TestByIntendedWidth(settings ? settings->PrinterWidth() : QString(), kind);
    if (!slip)
        return ErrorAt(Services, record.Elements[0], ErrInternal);
    if (Nested(record))
        return Services.EmitBytes(slip->UncompressedData(), record, Status);
    if (!Services.FlushOutput(Status))
        return Status;
    // The host borrows fields of the file for the transfer: the profile's own stays untouched.
    clsSingleStoredFileByt sent = *slip;
    return SendStoredFile(Services, sent, TestSlipCaption(kind, slip->Name()), record, Status);
}

} // namespace

QString TestSlipCaption(int32_t kind, const QString& slipName)
{
    switch (kind) {
    case clsPrinter::GraphicTestSlip:
        return QStringLiteral("Upload Graphics Test Page - ") + slipName;
    case clsPrinter::GreyTestSlip:
        return QStringLiteral("Upload Grey Test Page - ") + slipName;
    default:
        return QStringLiteral("Upload Self Test Page - ") + slipName;
    }
}

int32_t ExecFile(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QString path = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const QByteArray bytes = ReadScriptFile(Services, record, path, Status);
    if (Status != 0)
        return Status;
    if (Nested(record))
        return Services.EmitBytes(bytes, record, Status);
    clsSingleStoredFileByt storedFile;
    storedFile.SetData(bytes);
    storedFile.SetOriginalFileName(path);
    if (!Services.FlushOutput(Status))
        return Status;
    return SendStoredFile(Services, storedFile,
                          QStringLiteral("Upload File from Script - ") + mdlFileFunctions::RemovePath(path), record,
                          Status);
}

int32_t ExecResource(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QString name = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const clsSingleStoredFileByt* resource = Services.Resource(name);
    if (!resource)
        return ErrorAt(Services, record.Elements[1], ErrResourceNotFound);
    // Data that cannot be unpacked would go on as nothing, and the run with them.
    const std::optional<QByteArray> data = resource->QuietUncompressedData();
    if (!data)
        return ErrorAt(Services, record.Elements[1], ErrResourceDamaged);
    if (Nested(record) || Services.OutputOption() != 0)
        return Services.EmitBytes(*data, record, Status);
    if (!Services.FlushOutput(Status))
        return Status;
    clsSingleStoredFileByt sent = *resource;
    return SendStoredFile(Services, sent, QStringLiteral("Upload Resource - ") + name, record, Status);
}

int32_t ExecSelfTestSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return SendTestSlip(Services, record, Status, &clsPrinter::CanSelfTest, clsPrinter::SelfTestSlip);
}

int32_t ExecGfxTestSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return SendTestSlip(Services, record, Status, &clsPrinter::CanGraphicTest, clsPrinter::GraphicTestSlip);
}

int32_t ExecGreyTestSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return SendTestSlip(Services, record, Status, &clsPrinter::CanGreyTest, clsPrinter::GreyTestSlip);
}

int32_t ExecConfigSlip(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    const clsPrinter* printer = Services.RunPrinter();
    if (!printer || printer->LegacyInterfaceEnum() != kPvsFamily)
        return ErrorAt(Services, record.Elements[0], ErrNotSupportedByProfile);
    if (!Services.CheckNoParms(record, Status))
        return Status;
    const QByteArray page = Services.PrinterXML().DoXMLConfigPage(false, true, false, QString(), QString(), 0);
    if (page.size() < 3)
        return ErrorAt(Services, record.Elements[0], ErrCanceled);
    if (Nested(record))
        return Services.EmitBytes(page, record, Status);
    clsSingleStoredFileByt storedFile;
    storedFile.SetData(page);
    storedFile.SetName(kConfigPageName);
    if (!Services.FlushOutput(Status))
        return Status;
    return SendStoredFile(Services, storedFile, QStringLiteral("Upload Self Test Page - ") + kConfigPageName, record,
                          Status);
}

} // namespace script::commands
