#include "script/builtins/BuiltinCommands.h"

#include "script/ByteSearch.h"
#include "script/HandlerSupport.h"
#include "script/clsScriptCommandServices.h"

namespace script::builtins {

int32_t ExecSearch(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 6, record, Status))
        return Status;
    int32_t count = 0;
    const QByteArray haystack = Services.GetParmBytes(record.Elements[1], Status, 0, count);
    const QByteArray needle = Status == 0 ? Services.GetParmBytes(record.Elements[2], Status, 0, count) : QByteArray();
    int32_t start = 0;
    int32_t end = int32_t(haystack.size()) - 1;
    bool backward = false;
    if (Status == 0 && record.ElementCount > 3)
        start = int32_t(Services.GetParmNumber(record.Elements[3], Status, 1, kMaxSigned)) - 1;
    if (Status == 0 && record.ElementCount > 4) {
        const auto given = int32_t(Services.GetParmNumber(record.Elements[4], Status, 0, kMaxSigned));
        if (given != 0)
            end = given - 1;
    }
    if (Status == 0 && record.ElementCount > 5)
        backward = Services.GetParmNumber(record.Elements[5], Status, 0, kMaxSigned) != 0;
    if (Status != 0)
        return Status;
    const SearchResult found =
        backward ? SearchBackward(haystack, needle, start, end) : SearchForward(haystack, needle, start, end);
    if (found.status != 0)
        return ErrorAt(Services, record.Elements[4], found.status); // only a given end can lie past the haystack
    return Services.EmitNumber(found.position, record, Status);
}

} // namespace script::builtins
