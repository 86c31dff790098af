#include "script/clsScriptProcessor.h"

#include "core/GeneralUtilities.h"
#include "script/ScriptArithmetic.h"
#include "script/ScriptBits.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParams.h"
#include "script/ScriptValues.h"

using namespace script;

namespace {

constexpr double kMaxSigned = 2147483647.0;
constexpr double kMaxBit = 31;

} // namespace

int32_t clsScriptProcessor::CompletePattern(int32_t pattern, ParsedCommand& record)
{
    int32_t status = 0;
    return XCMD_CompleteCommandFromDouble(LongToUnsigned(pattern), record, status);
}

// A value and a bit number or count; shifts count 1 when the count is missing.
int32_t clsScriptProcessor::BitOperation(ParsedCommand& record, int32_t (*operation)(int32_t, int32_t),
                                        bool countOptional)
{
    int32_t status = 0;
    if (!CheckParmCount(countOptional ? 2 : 3, 3, record, status))
        return status;
    const int32_t value = PatternParm(record, 1, kMaxSigned, status);
    if (status != 0)
        return status;
    const double bit = record.ElementCount == 3 ? NumberParm(record, 2, 0, kMaxBit, status) : 1;
    return status == 0 ? CompletePattern(operation(value, int32_t(bit)), record) : status;
}

int32_t clsScriptProcessor::ExecShiftLeft(ParsedCommand& record)
{
    return BitOperation(record, mdlGeneral::ShiftLeftLong, true);
}

int32_t clsScriptProcessor::ExecShiftRight(ParsedCommand& record)
{
    return BitOperation(record, ShiftRightZ, true);
}

int32_t clsScriptProcessor::ExecBitSet(ParsedCommand& record)
{
    return BitOperation(record, mdlGeneral::SetBit, false);
}

int32_t clsScriptProcessor::ExecBitClear(ParsedCommand& record)
{
    return BitOperation(record, mdlGeneral::ClearBit, false);
}

int32_t clsScriptProcessor::ExecBitTest(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 3, record, status))
        return status;
    const int32_t value = PatternParm(record, 1, MaxUnsignedValue, status);
    if (status != 0)
        return status;
    const double bit = NumberParm(record, 2, 0, kMaxBit, status);
    return status == 0 ? CompleteCommandFromTruth(mdlGeneral::IsBitSet(value, int32_t(bit)), record, status) : status;
}

int32_t clsScriptProcessor::Logical(ParsedCommand& record, int32_t (*operation)(int32_t, int32_t))
{
    int32_t status = 0;
    if (!CheckParmCount(3, 3, record, status))
        return status;
    const int32_t a = PatternParm(record, 1, kMaxSigned, status);
    if (status != 0)
        return status;
    const int32_t b = PatternParm(record, 2, kMaxSigned, status);
    return status == 0 ? CompletePattern(operation(a, b), record) : status;
}

int32_t clsScriptProcessor::ExecAnd(ParsedCommand& record)
{
    return Logical(record, [](int32_t a, int32_t b) { return a & b; });
}

int32_t clsScriptProcessor::ExecOr(ParsedCommand& record)
{
    return Logical(record, [](int32_t a, int32_t b) { return a | b; });
}

int32_t clsScriptProcessor::ExecXor(ParsedCommand& record)
{
    return Logical(record, [](int32_t a, int32_t b) { return a ^ b; });
}

// The operand is read once, for its width and its number: a nested command
// runs once.
int32_t clsScriptProcessor::ExecNot(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 2, record, status))
        return status;
    const ScriptElement& operand = record.Elements[1];
    if (operand.Kind == ElementKind::QuotedText)
        return ErrorAt(operand, ErrWrongParameterType);
    const QByteArray bytes = BytesParm(record, 1, status);
    if (status != 0)
        return status;
    const double value = GetDoubleFromByteArray(bytes, MaxUnsignedValue, status);
    int32_t pattern = 0;
    if (status != 0 || !UnsignedToLong(value, pattern))
        return ErrorAt(operand, status != 0 ? status : ErrMalformedParameter);
    return XCMD_CompleteCommandFromByteArray(ComplementInWidth(uint32_t(pattern), bytes.size()), record, status);
}

int32_t clsScriptProcessor::ExecBitMirror(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 3, record, status))
        return status;
    const QByteArray data = BytesParm(record, 1, status);
    if (status != 0)
        return ErrorAt(record.Elements[0], status);
    const double mode = record.ElementCount == 3 ? NumberParm(record, 2, 0, 2, status) : 0;
    if (status != 0 || data.isEmpty())
        return status;
    return XCMD_CompleteCommandFromByteArray(BitMirror(data, MirrorMode(int32_t(mode))), record, status);
}
