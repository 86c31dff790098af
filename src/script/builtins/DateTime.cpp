#include "script/builtins/BuiltinCommands.h"

#include "script/HandlerSupport.h"
#include "script/ScriptClock.h"
#include "script/clsScriptCommandServices.h"

namespace script::builtins {
namespace {

// The clock is read once, so that the parts of one text belong to one moment.
int32_t DateOrTime(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status,
                   QString (*text)(const QDateTime& moment, int32_t form))
{
    if (!Services.CheckParmCount(1, 2, record, Status))
        return Status;
    const double form = record.ElementCount == 2 ? NumberParm(Services, record, 1, 0, MaxDateTimeForm, Status) : 0;
    if (Status != 0)
        return Status;
    return Services.EmitString(text(Services.CurrentTime(), int32_t(form)), record, Status);
}

} // namespace

int32_t ExecDate(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return DateOrTime(Services, record, Status,
                      [](const QDateTime& moment, int32_t form) { return DateText(moment.date(), form); });
}

int32_t ExecTime(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return DateOrTime(Services, record, Status,
                      [](const QDateTime& moment, int32_t form) { return TimeText(moment.time(), form); });
}

int32_t ExecTickCount(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckNoParms(record, Status))
        return Status;
    return Services.EmitNumber(double(TickCount()), record, Status);
}

} // namespace script::builtins
