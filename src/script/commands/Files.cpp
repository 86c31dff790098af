#include "script/commands/LocalMachineCommands.h"

#include "platform/CodePage1252.h"
#include "platform/FileDialog.h"
#include "platform/SystemErrors.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptCommandServices.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/HostResources.h"

#include <QByteArrayList>

namespace script::commands {
namespace {

using platform::HostFile;

constexpr double kMaxUnsigned = 4294967295.0;
// FILEREAD allocates what it reads: a larger count is refused first.
constexpr double kMaxReadCount = 134217728.0;
constexpr int32_t kRequestMainWindowHandle = 0x5008;
// FILESELECT's initial file name, in UTF-16 code units.
constexpr qsizetype kMaxInitialNameLength = 16380;

int32_t SystemFailure(clsScriptCommandServices& Services, const ScriptElement& element, int32_t winError)
{
    Services.SetWindowsError(winError);
    return ErrorAt(Services, element, ErrWindows);
}

uint32_t HandleParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t n, int32_t& Status)
{
    return uint32_t(NumberParm(Services, record, n, 0, kMaxUnsigned, Status));
}

// The open script file that parameter 1 names; null, with the status set,
// when the table has none.
HostFile* FileParm(clsScriptCommandServices& Services, const ParsedCommand& record, int32_t& Status)
{
    const uint32_t handle = HandleParm(Services, record, 1, Status);
    if (Status != 0)
        return nullptr;
    HostFile* file = Services.LocalMachine().File(handle);
    if (!file)
        Status = ErrorAt(Services, record.Elements[1], ErrInvalidHandle);
    return file;
}

// FILEOPEN and OPENLOG: the name and the optional disposition, which is
// given back.
HostFile OpenNamed(clsScriptCommandServices& Services, const ParsedCommand& record, HostFile::Disposition& disposition,
                   int32_t& Status)
{
    const QString name = TextParm(Services, record, 1, Status);
    disposition = record.ElementCount == 3 && Status == 0
                      ? HostFile::Disposition(NumberParm(Services, record, 2, 1, 5, Status))
                      : HostFile::OpenAlways;
    if (Status != 0)
        return HostFile();
    int32_t winError = 0;
    HostFile file = HostFile::Open(name, disposition, winError);
    if (!file.IsOpen())
        Status = SystemFailure(Services, record.Elements[0], winError);
    return file;
}

// FILECLOSE and FILEDELETE deliver one byte 255 when nested.
int32_t Done(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Nested(record) ? EmitTruth(Services, true, record, Status) : Status;
}

// The filter text of the standard dialogs, pairs of a description and its
// patterns, each ended by a NUL.
QList<platform::FileDialogFilter> DialogFilters(const QString& text)
{
    const QStringList parts = text.split(QChar(0));
    QList<platform::FileDialogFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        platform::FileDialogFilter filter{parts[i], parts[i + 1]};
        // Descriptions name their patterns already; the dialog adds them again.
        const QString shown = QStringLiteral(" (") + filter.patterns + QLatin1Char(')');
        if (filter.description.endsWith(shown))
            filter.description.chop(shown.size());
        filters.append(filter);
    }
    return filters;
}

} // namespace

int32_t ExecFileOpen(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    if (!Services.LocalMachine().CanAddFile())
        return SystemFailure(Services, record.Elements[0], platform::ERROR_TOO_MANY_OPEN_FILES);
    HostFile::Disposition disposition = HostFile::OpenAlways;
    HostFile file = OpenNamed(Services, record, disposition, Status);
    if (Status != 0)
        return Status;
    return Services.EmitNumber(Services.LocalMachine().AddFile(std::move(file)), record, Status);
}

int32_t ExecFileSeek(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    HostFile* file = FileParm(Services, record, Status);
    const uint32_t position = file && record.ElementCount == 3 ? HandleParm(Services, record, 2, Status) : 0;
    if (Status != 0)
        return Status;
    int32_t winError = 0;
    const std::optional<uint32_t> reached =
        record.ElementCount == 3 ? file->Seek(position, winError) : file->Position(winError);
    return Services.EmitNumber(reached.value_or(uint32_t(kMaxUnsigned)), record, Status);
}

int32_t ExecFileRead(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    HostFile* file = FileParm(Services, record, Status);
    if (Status != 0)
        return Status;
    int32_t winError = 0;
    double count = 0;
    if (record.ElementCount == 3) {
        count = NumberParm(Services, record, 2, 0, kMaxUnsigned, Status);
        if (Status != 0)
            return Status;
    } else {
        const std::optional<qint64> size = file->Size(winError);
        if (!size)
            return SystemFailure(Services, record.Elements[0], winError);
        count = double(uint32_t(*size));
    }
    if (count > kMaxReadCount)
        return ErrorAt(Services, record.Elements[0], ErrMemoryAllocation);
    const std::optional<QByteArray> bytes = file->Read(qsizetype(count), winError);
    if (!bytes)
        return SystemFailure(Services, record.Elements[0], winError);
    return Services.EmitBytes(*bytes, record, Status);
}

int32_t ExecFileWrite(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(3, 32, record, Status))
        return Status;
    const uint32_t handle = HandleParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    HostResources& machine = Services.LocalMachine();
    HostFile* file = machine.IsLogHandle(handle) ? &machine.Log() : machine.File(handle);
    if (!file)
        return ErrorAt(Services, record.Elements[1], ErrInvalidHandle);
    double written = 0;
    for (int32_t n = 2; n < record.ElementCount; ++n) {
        const QByteArray bytes = BytesParm(Services, record, n, Status);
        if (Status != 0)
            return Status;
        int32_t winError = 0;
        if (!file->Write(bytes, winError))
            return SystemFailure(Services, record.Elements[n], winError);
        written += double(bytes.size());
    }
    return Nested(record) ? Services.EmitNumber(written, record, Status) : Status;
}

int32_t ExecFileSize(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    HostFile* file = FileParm(Services, record, Status);
    if (Status != 0)
        return Status;
    int32_t winError = 0;
    const std::optional<qint64> size = file->Size(winError);
    if (!size)
        return SystemFailure(Services, record.Elements[0], winError);
    return Services.EmitNumber(uint32_t(*size), record, Status);
}

int32_t ExecFileClose(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const uint32_t handle = HandleParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    HostFile file = Services.LocalMachine().TakeFile(handle);
    if (!file.IsOpen())
        return ErrorAt(Services, record.Elements[1], ErrInvalidHandle);
    int32_t winError = 0;
    if (!file.Close(winError))
        return SystemFailure(Services, record.Elements[0], winError);
    return Done(Services, record, Status);
}

int32_t ExecFileDelete(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QString name = TextParm(Services, record, 1, Status);
    if (Status != 0 || name.isEmpty())
        return Status;
    int32_t winError = 0;
    if (!platform::DeleteHostFile(name, winError))
        return SystemFailure(Services, record.Elements[0], winError);
    return Done(Services, record, Status);
}

int32_t ExecFileExists(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QString name = TextParm(Services, record, 1, Status);
    return Status == 0 ? EmitTruth(Services, platform::HostFileExists(name), record, Status) : Status;
}

int32_t ExecFileSelect(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(1, 8, record, Status))
        return Status;
    QByteArray input;
    QByteArray output;
    if (const int32_t result = Services.HostRequest(kRequestMainWindowHandle, input, output); result != 0)
        return result;
    const auto given = [&record](int32_t n) { return record.ElementCount > n; };
    const bool save = given(1) && NumberParm(Services, record, 1, 0, 1, Status) == 1;
    platform::FileDialogRequest request;
    request.kind = save ? platform::FileDialogRequest::Save : platform::FileDialogRequest::Open;
    const QString filter = given(2) && Status == 0 ? TextParm(Services, record, 2, Status) : QString();
    request.filters = DialogFilters(filter.isEmpty() ? QStringLiteral("All files (*.*)%1*.*%1").arg(QChar(0)) : filter);
    if (given(3) && Status == 0)
        request.filterIndex = int32_t(NumberParm(Services, record, 3, 1, kMaxSigned, Status));
    if (given(4) && Status == 0)
        request.initialFolder = TextParm(Services, record, 4, Status);
    if (given(5) && Status == 0)
        request.title = TextParm(Services, record, 5, Status);
    if (request.title.isEmpty())
        request.title = save ? QStringLiteral("Quorvel Save File Dialog") : QStringLiteral("Quorvel Open File Dialog");
    // The dialog's own behaviour stands for the flags: they are checked only.
    if (given(6) && Status == 0)
        NumberParm(Services, record, 6, 1, kMaxUnsigned, Status);
    if (given(7) && Status == 0) {
        request.proposedName = TextParm(Services, record, 7, Status);
        if (Status == 0 && request.proposedName.size() >= kMaxInitialNameLength)
            return ErrorAt(Services, record.Elements[7], ErrMalformedParameter);
    }
    if (Status != 0)
        return Status;
    const platform::FileDialogAnswer answer =
        save ? platform::GetSaveFileName(request) : platform::GetOpenFileName(request);
    // A chosen name ends with two NULs, as a list of several names would.
    const QByteArray value = answer.accepted ? platform::ToCp1252(answer.fileName) + QByteArray(2, '\0') : QByteArray();
    return Services.EmitBytes(value, record, Status);
}

int32_t ExecOpenLog(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    HostFile& log = Services.LocalMachine().Log();
    int32_t winError = 0;
    log.Close(winError);
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    HostFile::Disposition disposition = HostFile::OpenAlways;
    log = OpenNamed(Services, record, disposition, Status);
    if (Status != 0)
        return Status;
    if (disposition == HostFile::OpenAlways && !log.SeekToEnd(winError))
        return SystemFailure(Services, record.Elements[0], winError);
    return Nested(record) ? Services.EmitNumber(log.Descriptor(), record, Status) : Status;
}

int32_t ExecLog(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    HostFile& log = Services.LocalMachine().Log();
    if (!log.IsOpen())
        return ErrorAt(Services, record.Elements[0], ErrInvalidHandle);
    QByteArray bytes = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    if (record.ElementCount == 2)
        bytes += "\r\n";
    int32_t winError = 0;
    if (!bytes.isEmpty() && !log.Write(bytes, winError))
        return SystemFailure(Services, record.Elements[1], winError);
    return Nested(record) ? Services.EmitNumber(double(bytes.size()), record, Status) : Status;
}

} // namespace script::commands
