#include "script/clsScriptProcessor.h"

#include "script/ScriptArithmetic.h"
#include "script/ScriptErrors.h"
#include "script/ScriptHandler.h"
#include "script/ScriptValues.h"

#include <QByteArrayList>

using namespace script;

namespace {

constexpr double kMaxSigned = 2147483647.0;

} // namespace

int32_t clsScriptProcessor::ExecLen(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 2, record, status))
        return status;
    const QByteArray value = BytesParm(record, 1, status);
    return status == 0 ? XCMD_CompleteCommandFromDouble(double(value.size()), record, status) : status;
}

int32_t clsScriptProcessor::ExecMid(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 4, record, status))
        return status;
    const double start = NumberParm(record, 2, 0, kMaxSigned, status);
    if (status != 0)
        return status;
    const double length = record.ElementCount == 4 ? NumberParm(record, 3, 0, kMaxSigned, status) : 0;
    if (status != 0)
        return status;
    int32_t count = int32_t(length);
    const QByteArray piece = XCMD_GetByteArrayFromMany(record.Elements[1], status, int32_t(start), count);
    return status == 0 ? XCMD_CompleteCommandFromByteArray(piece, record, status) : status;
}

int32_t clsScriptProcessor::ExecToString(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 3, record, status))
        return status;
    const bool signedForm = record.ElementCount == 3 && NumberParm(record, 2, 0, 1, status) == 1;
    if (status != 0)
        return status;
    const double number = NumberParm(record, 1, 0, MaxUnsignedValue, status);
    return status == 0 ? XCMD_CompleteCommandFromByteArray(DecimalText(number, signedForm), record, status) : status;
}

int32_t clsScriptProcessor::ExecSAdd(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(3, 256, record, status))
        return status;
    QByteArrayList values;
    qsizetype total = 0;
    for (int32_t n = 1; n < record.ElementCount; ++n) {
        values.append(BytesParm(record, n, status));
        if (status != 0)
            return status;
        total += values.last().size();
        if (total > MaxBlockLength)
            return ErrorAt(record.Elements[n], ErrMemoryAllocation);
    }
    return XCMD_CompleteCommandFromByteArray(values.join(), record, status);
}
