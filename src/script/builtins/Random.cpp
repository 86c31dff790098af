#include "script/builtins/BuiltinCommands.h"

#include "script/HandlerSupport.h"
#include "script/ScriptClock.h"
#include "script/ScriptValues.h"
#include "script/clsScriptCommandServices.h"

#include <algorithm>

namespace script::builtins {
namespace {

constexpr double kMaxWidth = 4;

} // namespace

// A limit; or low and high, in the width of the greater; or low, high and a width.
int32_t ExecRandom(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 4, record, Status))
        return Status;
    const double givenWidth = record.ElementCount == 4 ? NumberParm(Services, record, 3, 1, kMaxWidth, Status) : 0;
    if (Status != 0)
        return Status;
    const double first = NumberParm(Services, record, 1, 0, MaxUnsignedValue, Status);
    if (Status != 0)
        return Status;
    if (record.ElementCount == 2)
        return Services.EmitNumber(RandomBelow(RandomFraction(), first), record, Status);
    const double second = NumberParm(Services, record, 2, 0, MaxUnsignedValue, Status);
    if (Status != 0)
        return Status;
    const int32_t width = givenWidth != 0 ? int32_t(givenWidth) : ByteWidth(std::max(first, second));
    const double value = RandomBetween(RandomFraction(), first, second);
    return Services.EmitBytes(GetByteArrayFromDouble(value, width), record, Status);
}

} // namespace script::builtins
