#include "script/commands/PrinterCommands.h"

#include "platform/CodePage1252.h"
#include "printer/clsPrinter.h"
#include "script/HandlerSupport.h"
#include "script/PrinterRequests.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"
#include "script/commands/CommandSupport.h"

#include <cstdint>
#include <utility>

namespace script::commands {
namespace {

constexpr int32_t kDefaultPingTimeoutMs = 500;
constexpr int kMaxPingData = 1024;

} // namespace

int32_t ExecDetect(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 5, record, Status))
        return Status;
    const auto mask = int32_t(NumberParm(Services, record, 1, 1, kMaxSigned, Status));
    const QByteArray filter = Status == 0 ? BytesParm(Services, record, 2, Status) : QByteArray();
    QByteArray width = Status == 0 && record.ElementCount >= 4 ? BytesParm(Services, record, 3, Status) : QByteArray();
    const bool connect =
        Status == 0 && record.ElementCount == 5 && NumberParm(Services, record, 4, 0, kMaxUnsigned, Status) != 0;
    clsCommuncation* connection = Status == 0 ? RunConnection(Services, record, Status) : nullptr;
    if (connection == nullptr)
        return Status;
    // A filter of fewer than two bytes takes every printer.
    const QString wanted = filter.size() >= 2 ? platform::FromCp1252(filter) : QStringLiteral("*");
    QList<clsDetectedPrinter> printers;
    const bool found = connection->AutoDetectPrinter(mask, wanted, connect, printers);
    // A search the user stopped found nothing: the run ends, it does not go on with "not found".
    if (const int32_t cancelled = CancelledOr(*connection, 0); cancelled != 0)
        return cancelled;
    if (found && connect) {
        QByteArray none;
        if (const int32_t result = Services.HostRequest(RequestSelectWidth, width, none); result != 0)
            return ErrorAt(Services, record.Elements[record.ElementCount > 3 ? 3 : 0], result);
    }
    return Nested(record) ? EmitTruth(Services, found, record, Status) : Status;
}

int32_t ExecPrinter(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (Nested(record)) {
        if (!Services.CheckParmCount(1, 2, record, Status))
            return Status;
        if (record.ElementCount == 1) {
            // The profile the run began with, whatever PRINTER made current since.
            const clsPrinter* printer = Services.RunPrinter();
            return Services.EmitString(printer ? printer->PrinterGUID() : QString(), record, Status);
        }
        QByteArray name = BytesParm(Services, record, 1, Status);
        QByteArray guid;
        if (Status == 0)
            Status = Services.HostRequest(RequestProfileByName, name, guid);
        return Status == 0 ? Services.EmitBytes(guid, record, Status) : ErrorAt(Services, record.Elements[1], Status);
    }
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    QByteArray profile = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    QByteArray none;
    int32_t result = Services.HostRequest(RequestSelectProfile, profile, none);
    // Not an identifier: perhaps a profile's name.
    if (result == ErrProfileNotFound)
        result = Services.HostRequest(RequestSelectProfileByName, profile, none);
    if (result != 0)
        return ErrorAt(Services, record.Elements[1], result);
    QByteArray width = record.ElementCount == 3 ? BytesParm(Services, record, 2, Status) : QByteArray();
    if (Status != 0)
        return Status;
    if (result = Services.HostRequest(RequestSelectWidth, width, none); result != 0)
        return ErrorAt(Services, record.Elements[record.ElementCount - 1], result);
    return 0;
}

int32_t ExecPing(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(1, 3, record, Status))
        return Status;
    clsCommuncation* connection = RunConnection(Services, record, Status);
    if (connection == nullptr)
        return Status;
    if (connection->CurrentInterface() != clsCommuncation::InterfaceTCPIP)
        return ErrorAt(Services, record.Elements[0], ErrInvalidForPortType);
    int32_t timeMs = record.ElementCount >= 2 ? int32_t(NumberParm(Services, record, 1, 0, kMaxSigned, Status))
                                              : kDefaultPingTimeoutMs;
    QString text = record.ElementCount >= 3 && Status == 0 ? TextParm(Services, record, 2, Status) : QString(32, u' ');
    if (Status != 0)
        return Status;
    if (text.size() > kMaxPingData)
        return ErrorAt(Services, record.Elements[2], ErrInvalidConfigurationOption);
    QByteArray data = platform::ToCp1252(text);
    const int32_t status = connection->TCP_IP_Ping(timeMs, data);
    if (status == 0) {
        for (const auto& [n, value] : {std::pair{1, GetByteArrayFromDouble(timeMs, 2)}, std::pair{2, data}}) {
            if (record.ElementCount <= n)
                continue;
            const QString name = Services.GetVarNameParm(record, n, Status);
            if (Status != 0)
                return Status;
            if (const int32_t stored = Services.StoreVariable(name, value); stored != 0)
                return ErrorAt(Services, record.Elements[n], stored);
        }
    }
    return Services.EmitNumber(status < 0 ? double(status) + 4294967296.0 : double(status), record, Status);
}

} // namespace script::commands
