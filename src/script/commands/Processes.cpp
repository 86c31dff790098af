#include "script/commands/LocalMachineCommands.h"

#include "script/HandlerSupport.h"
#include "script/clsScriptCommandServices.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/HostResources.h"

namespace script::commands {
namespace {

constexpr int32_t kDefaultCloseTimeoutMs = 7500;

} // namespace

// A program that cannot be started is no error: its process id is 0.
int32_t ExecProcessExecute(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QString commandLine = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const uint32_t processId = Services.LocalMachine().Programs().Start(commandLine);
    return Nested(record) ? Services.EmitNumber(processId, record, Status) : Status;
}

// Whether the program ended is the command's only answer; it raises no error.
int32_t ExecProcessClose(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckSideEffectsAllowed(record, Status))
        return Status;
    if (!Services.CheckParmCount(2, 4, record, Status))
        return Status;
    const auto processId = uint32_t(NumberParm(Services, record, 1, 0, kMaxSigned, Status));
    const auto timeoutMs = record.ElementCount > 2 && Status == 0
                               ? int32_t(NumberParm(Services, record, 2, 0, 65535, Status))
                               : kDefaultCloseTimeoutMs;
    const bool force =
        record.ElementCount > 3 && Status == 0 && NumberParm(Services, record, 3, 0, kMaxSigned, Status) != 0;
    if (Status != 0)
        return Status;
    const bool ended = Services.LocalMachine().Programs().Close(processId, timeoutMs, force);
    return Nested(record) ? EmitTruth(Services, ended, record, Status) : Status;
}

} // namespace script::commands
