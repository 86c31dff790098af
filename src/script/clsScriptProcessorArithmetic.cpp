#include "script/clsScriptProcessor.h"

#include "script/CommandTable.h"
#include "script/ScriptArithmetic.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParams.h"
#include "script/ScriptValues.h"

#include <cmath>

using namespace script;

namespace {

constexpr double kMaxSigned = 2147483647.0;
constexpr uint8_t kSubstituteByte = 0x1A;

} // namespace

// Parameter n, counted from 1 after the keyword. The built-ins hold an
// expression's result to Max as well: their bounds guard widths, forms and
// bit numbers.
double clsScriptProcessor::NumberParm(const ParsedCommand& record, int32_t n, double Min, double Max,
                                      int32_t& Status)
{
    const double value = XCMD_GetDoubleFromMany(record.Elements[n], Status, Min, Max);
    if (Status == 0 && value > Max)
        Status = ErrorAt(record.Elements[n], ErrAboveMaximum);
    return Status == 0 ? value : 0;
}

// The whole value of parameter n.
QByteArray clsScriptProcessor::BytesParm(const ParsedCommand& record, int32_t n, int32_t& Status)
{
    int32_t count = 0;
    return XCMD_GetByteArrayFromMany(record.Elements[n], Status, 0, count);
}

QString clsScriptProcessor::TextParm(const ParsedCommand& record, int32_t n, int32_t& Status)
{
    int32_t count = 0;
    return XCMD_GetStringFromMany(record.Elements[n], Status, 0, count);
}

// A number without a 32-bit pattern is the script's fault, never the program's.
int32_t clsScriptProcessor::PatternParm(const ParsedCommand& record, int32_t n, double Max, int32_t& Status)
{
    const double value = NumberParm(record, n, 0, Max, Status);
    int32_t pattern = 0;
    if (Status == 0 && !UnsignedToLong(value, pattern))
        Status = ErrorAt(record.Elements[n], ErrMalformedParameter);
    return pattern;
}

int32_t clsScriptProcessor::CompleteArithmetic(double result, ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckResultRange(result, 0, MaxUnsignedValue, status))
        return ErrorAt(record.Elements[0], status);
    return XCMD_CompleteCommandFromDouble(result, record, status);
}

int32_t clsScriptProcessor::BinaryArithmetic(ParsedCommand& record, double (*operation)(double, double),
                                             bool divides)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 3, record, status))
        return status;
    const double a = NumberParm(record, 1, 0, MaxUnsignedValue, status);
    if (status != 0)
        return status;
    const double b = NumberParm(record, 2, 0, MaxUnsignedValue, status);
    if (status != 0)
        return status;
    if (divides && b == 0)
        return ErrorAt(record.Elements[0], ErrDivisionByZero);
    return CompleteArithmetic(operation(a, b), record);
}

int32_t clsScriptProcessor::ExecToValue(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 2, record, status))
        return status;
    const QByteArray text = BytesParm(record, 1, status);
    if (status != 0 || text.isEmpty())
        return status;
    double value = 0;
    if (!TextToValue(text, value))
        return ErrorAt(record.Elements[1], ErrOverflow);
    return XCMD_CompleteCommandFromDouble(value, record, status);
}

int32_t clsScriptProcessor::ExecAdd(ParsedCommand& record)
{
    return BinaryArithmetic(record, [](double a, double b) { return a + b; }, false);
}

// Alone, SUB is the control byte of that name.
int32_t clsScriptProcessor::ExecSub(ParsedCommand& record)
{
    if (record.ElementCount == 1) {
        record.CommandId = CidByteKeyword;
        return XCMD_CommitOne(kSubstituteByte, record);
    }
    return BinaryArithmetic(record, [](double a, double b) { return a - b; }, false);
}

int32_t clsScriptProcessor::ExecMul(ParsedCommand& record)
{
    return BinaryArithmetic(record, [](double a, double b) { return a * b; }, false);
}

int32_t clsScriptProcessor::ExecDiv(ParsedCommand& record)
{
    return BinaryArithmetic(record, [](double a, double b) { return std::floor(a / b); }, true);
}

int32_t clsScriptProcessor::ExecDivR(ParsedCommand& record)
{
    return BinaryArithmetic(record, DivideRounded, true);
}

int32_t clsScriptProcessor::ExecMod(ParsedCommand& record)
{
    return BinaryArithmetic(record, [](double a, double b) { return a - b * std::trunc(a / b); }, true);
}

int32_t clsScriptProcessor::ScaledTrigonometry(ParsedCommand& record, double (*function)(double))
{
    int32_t status = 0;
    if (!CheckParmCount(2, 2, record, status))
        return status;
    const double angle = NumberParm(record, 1, 0, MaxUnsignedValue, status);
    return status == 0 ? CompleteArithmetic(function(angle), record) : status;
}

int32_t clsScriptProcessor::ExecSin(ParsedCommand& record)
{
    return ScaledTrigonometry(record, ScaledSine);
}

int32_t clsScriptProcessor::ExecCos(ParsedCommand& record)
{
    return ScaledTrigonometry(record, ScaledCosine);
}

int32_t clsScriptProcessor::Extreme(ParsedCommand& record, bool greatest)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 32, record, status))
        return status;
    double current = greatest ? 0 : kMaxSigned;
    for (int32_t n = 1; n < record.ElementCount; ++n) {
        const double value = NumberParm(record, n, 0, kMaxSigned, status);
        if (status != 0)
            return status;
        current = greatest ? std::max(current, value) : std::min(current, value);
    }
    return XCMD_CompleteCommandFromDouble(current, record, status);
}

int32_t clsScriptProcessor::ExecMin(ParsedCommand& record)
{
    return Extreme(record, false);
}

int32_t clsScriptProcessor::ExecMax(ParsedCommand& record)
{
    return Extreme(record, true);
}

int32_t clsScriptProcessor::ExecInRange(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 3, record, status))
        return status;
    const QString range = TextParm(record, 1, status);
    if (status != 0)
        return status;
    const double value = NumberParm(record, 2, 0, MaxUnsignedValue, status);
    if (status != 0)
        return status;
    const RangeMatch match = RangeDecoder(range, value);
    if (match == RangeMatch::Malformed)
        return ErrorAt(record.Elements[1], ErrMalformedParameter);
    return CompleteCommandFromTruth(match == RangeMatch::Yes, record, status);
}

// Parameters are ignored.
int32_t clsScriptProcessor::ExecParmCount(ParsedCommand& record)
{
    static const QString name = QStringLiteral(".ParmCount");
    int32_t status = 0;
    if (!m_variables->Exists(name))
        return 0;
    return XCMD_CompleteCommandFromByteArray(m_variables->GetValue(name), record, status);
}
