#include "script/builtins/BuiltinCommands.h"

#include "script/HandlerSupport.h"
#include "script/ScriptArithmetic.h"
#include "script/clsScriptCommandServices.h"

namespace script::builtins {
namespace {

int32_t Equality(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, bool equal)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const QByteArray a = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const QByteArray b = BytesParm(Services, record, 2, Status);
    return Status == 0 ? EmitTruth(Services, (a == b) == equal, record, Status) : Status;
}

// ISLESSER is ISGREATER with the operands exchanged; the second is then read first.
int32_t Order(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, bool lesser)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const QByteArray a = BytesParm(Services, record, lesser ? 2 : 1, Status);
    if (Status != 0)
        return Status;
    const QByteArray b = BytesParm(Services, record, lesser ? 1 : 2, Status);
    return Status == 0 ? EmitTruth(Services, BytesGreater(a, b), record, Status) : Status;
}

} // namespace

int32_t ExecIsEqual(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Equality(Services, record, Status, true);
}

int32_t ExecIsNotEqual(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Equality(Services, record, Status, false);
}

int32_t ExecIsGreater(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Order(Services, record, Status, false);
}

int32_t ExecIsLesser(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Order(Services, record, Status, true);
}

} // namespace script::builtins
