#include "script/builtins/BuiltinCommands.h"

#include "script/CommandTable.h"
#include "script/HandlerSupport.h"
#include "script/ScriptArithmetic.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParams.h"
#include "script/ScriptValues.h"
#include "script/clsScriptCommandServices.h"

#include <algorithm>
#include <cmath>

namespace script::builtins {
namespace {

constexpr char kSubstituteByte = 0x1A;

int32_t CompleteArithmetic(clsScriptCommandServices& Services, double result, ParsedCommand& record, int32_t& Status)
{
    if (!CheckResultRange(result, 0, MaxUnsignedValue, Status))
        return ErrorAt(Services, record.Elements[0], Status);
    return Services.EmitNumber(result, record, Status);
}

int32_t BinaryArithmetic(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status,
                         double (*operation)(double, double), bool divides)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const double a = NumberParm(Services, record, 1, 0, MaxUnsignedValue, Status);
    if (Status != 0)
        return Status;
    const double b = NumberParm(Services, record, 2, 0, MaxUnsignedValue, Status);
    if (Status != 0)
        return Status;
    if (divides && b == 0)
        return ErrorAt(Services, record.Elements[0], ErrDivisionByZero);
    return CompleteArithmetic(Services, operation(a, b), record, Status);
}

int32_t ScaledTrigonometry(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status,
                           double (*function)(double))
{
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const double angle = NumberParm(Services, record, 1, 0, MaxUnsignedValue, Status);
    return Status == 0 ? CompleteArithmetic(Services, function(angle), record, Status) : Status;
}

int32_t Extreme(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status, bool greatest)
{
    if (!Services.CheckParmCount(3, 32, record, Status))
        return Status;
    double current = greatest ? 0 : kMaxSigned;
    for (int32_t n = 1; n < record.ElementCount; ++n) {
        const double value = NumberParm(Services, record, n, 0, kMaxSigned, Status);
        if (Status != 0)
            return Status;
        current = greatest ? std::max(current, value) : std::min(current, value);
    }
    return Services.EmitNumber(current, record, Status);
}

} // namespace

int32_t ExecToValue(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QByteArray text = BytesParm(Services, record, 1, Status);
    if (Status != 0 || text.isEmpty())
        return Status;
    double value = 0;
    if (!TextToValue(text, value))
        return ErrorAt(Services, record.Elements[1], ErrOverflow);
    return Services.EmitNumber(value, record, Status);
}

int32_t ExecAdd(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BinaryArithmetic(
        Services, record, Status, [](double a, double b) { return a + b; }, false);
}

// Alone, SUB is the control byte of that name.
int32_t ExecSub(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (record.ElementCount == 1) {
        record.CommandId = CidByteKeyword;
        return Services.EmitWhole(QByteArrayView(&kSubstituteByte, 1), record);
    }
    return BinaryArithmetic(
        Services, record, Status, [](double a, double b) { return a - b; }, false);
}

int32_t ExecMul(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BinaryArithmetic(
        Services, record, Status, [](double a, double b) { return a * b; }, false);
}

int32_t ExecDiv(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BinaryArithmetic(
        Services, record, Status, [](double a, double b) { return std::floor(a / b); }, true);
}

int32_t ExecDivR(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BinaryArithmetic(Services, record, Status, DivideRounded, true);
}

int32_t ExecMod(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return BinaryArithmetic(
        Services, record, Status, [](double a, double b) { return a - b * std::trunc(a / b); }, true);
}

int32_t ExecSin(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return ScaledTrigonometry(Services, record, Status, ScaledSine);
}

int32_t ExecCos(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return ScaledTrigonometry(Services, record, Status, ScaledCosine);
}

int32_t ExecMin(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Extreme(Services, record, Status, false);
}

int32_t ExecMax(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    return Extreme(Services, record, Status, true);
}

int32_t ExecInRange(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const QString range = TextParm(Services, record, 1, Status);
    if (Status != 0)
        return Status;
    const double value = NumberParm(Services, record, 2, 0, MaxUnsignedValue, Status);
    if (Status != 0)
        return Status;
    const RangeMatch match = RangeDecoder(range, value);
    if (match == RangeMatch::Malformed)
        return ErrorAt(Services, record.Elements[1], ErrMalformedParameter);
    return EmitTruth(Services, match == RangeMatch::Yes, record, Status);
}

// Parameters are ignored.
int32_t ExecParmCount(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    QByteArray count;
    if (!Services.ReadVariable(QStringLiteral(".ParmCount"), count))
        return 0;
    return Services.EmitBytes(count, record, Status);
}

} // namespace script::builtins
