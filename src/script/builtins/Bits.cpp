#include "script/builtins/BuiltinCommands.h"

#include "core/GeneralUtilities.h"
#include "script/HandlerSupport.h"
#include "script/ScriptArithmetic.h"
#include "script/ScriptBits.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParams.h"
#include "script/ScriptValues.h"
#include "script/clsScriptCommandServices.h"

namespace script::builtins {
namespace {

constexpr double kMaxBit = 31;

int32_t EmitPattern(clsScriptCommandServices& Services, int32_t pattern, ParsedCommand& record, int32_t& Status)
{
    return Services.EmitNumber(LongToUnsigned(pattern), record, Status);
}

// A value and a bit number or count; shifts count 1 when the count is missing.
int32_t BitOperation(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status,
                     int32_t (*operation)(int32_t, int32_t), bool countOptional)
{
    if (!Services.CheckParmCount(countOptional ? 2 : 3, 3, record, Status))
        return Status;
    const int32_t value = PatternParm(Services, record, 1, kMaxSigned, Status);
    if (Status != 0)
        return Status;
    const double bit = record.ElementCount == 3 ? NumberParm(Services, record, 2, 0, kMaxBit, Status) : 1;
    return Status == 0 ? EmitPattern(Services, operation(value, int32_t(bit)), record, Status) : Status;
}

int32_t Logical(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status,
                int32_t (*operation)(int32_t, int32_t))
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const int32_t a = PatternParm(Services, record, 1, kMaxSigned, Status);
    if (Status != 0)
        return Status;
    const int32_t b = PatternParm(Services, record, 2, kMaxSigned, Status);
    return Status == 0 ? EmitPattern(Services, operation(a, b), record, Status) : Status;
}

} // namespace

int32_t ExecShiftLeft(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BitOperation(Services, record, Status, mdlGeneral::ShiftLeftLong, true);
}

int32_t ExecShiftRight(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BitOperation(Services, record, Status, ShiftRightZ, true);
}

int32_t ExecBitSet(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BitOperation(Services, record, Status, mdlGeneral::SetBit, false);
}

int32_t ExecBitClear(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BitOperation(Services, record, Status, mdlGeneral::ClearBit, false);
}

int32_t ExecBitTest(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const int32_t value = PatternParm(Services, record, 1, MaxUnsignedValue, Status);
    if (Status != 0)
        return Status;
    const double bit = NumberParm(Services, record, 2, 0, kMaxBit, Status);
    return Status == 0 ? EmitTruth(Services, mdlGeneral::IsBitSet(value, int32_t(bit)), record, Status) : Status;
}

int32_t ExecAnd(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Logical(Services, record, Status, [](int32_t a, int32_t b) { return a & b; });
}

int32_t ExecOr(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Logical(Services, record, Status, [](int32_t a, int32_t b) { return a | b; });
}

int32_t ExecXor(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Logical(Services, record, Status, [](int32_t a, int32_t b) { return a ^ b; });
}

// The operand is read once, for its width and its number: a nested command
// runs once.
int32_t ExecNot(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const ScriptElement& operand = record.Elements[1];
    if (operand.Kind == ElementKind::QuotedText)
        return ErrorAt(Services, operand, ErrWrongParameterType);
    const QByteArray bytes = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const double value = GetDoubleFromByteArray(bytes, MaxUnsignedValue, Status);
    int32_t pattern = 0;
    if (Status != 0 || !UnsignedToLong(value, pattern))
        return ErrorAt(Services, operand, Status != 0 ? Status : ErrMalformedParameter);
    return Services.EmitBytes(ComplementInWidth(uint32_t(pattern), bytes.size()), record, Status);
}

int32_t ExecBitMirror(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    const QByteArray data = BytesParm(Services, record, 1, Status);
    if (Status != 0)
        return ErrorAt(Services, record.Elements[0], Status);
    const double mode = record.ElementCount == 3 ? NumberParm(Services, record, 2, 0, 2, Status) : 0;
    if (Status != 0 || data.isEmpty())
        return Status;
    return Services.EmitBytes(BitMirror(data, MirrorMode(int32_t(mode))), record, Status);
}

} // namespace script::builtins
