#include "script/builtins/BuiltinCommands.h"

#include "script/HandlerSupport.h"
#include "script/ScriptArithmetic.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"
#include "script/clsScriptCommandServices.h"

#include <QByteArrayList>

namespace script::builtins {

int32_t ExecLen(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 2, record, Status))
        return Status;
    const QByteArray value = BytesParm(Services, record, 1, Status);
    return Status == 0 ? Services.EmitNumber(double(value.size()), record, Status) : Status;
}

int32_t ExecMid(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 4, record, Status))
        return Status;
    const double start = NumberParm(Services, record, 2, 0, kMaxSigned, Status);
    if (Status != 0)
        return Status;
    const double length = record.ElementCount == 4 ? NumberParm(Services, record, 3, 0, kMaxSigned, Status) : 0;
    if (Status != 0)
        return Status;
    int32_t count = int32_t(length);
    const QByteArray piece = Services.GetParmBytes(record.Elements[1], Status, int32_t(start), count);
    return Status == 0 ? Services.EmitBytes(piece, record, Status) : Status;
}

int32_t ExecToString(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(2, 3, record, Status))
        return Status;
    const bool signedForm = record.ElementCount == 3 && NumberParm(Services, record, 2, 0, 1, Status) == 1;
    if (Status != 0)
        return Status;
    const double number = NumberParm(Services, record, 1, 0, MaxUnsignedValue, Status);
    return Status == 0 ? Services.EmitBytes(DecimalText(number, signedForm), record, Status) : Status;
}

int32_t ExecSAdd(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 256, record, Status))
        return Status;
    QByteArrayList values;
    qsizetype total = 0;
    for (int32_t n = 1; n < record.ElementCount; ++n) {
        values.append(BytesParm(Services, record, n, Status));
        if (Status != 0)
            return Status;
        total += values.last().size();
        if (total > MaxBlockLength)
            return ErrorAt(Services, record.Elements[n], ErrMemoryAllocation);
    }
    return Services.EmitBytes(values.join(), record, Status);
}

// Count copies of one byte: a constant's number, or the first byte of any other value.
int32_t ExecString(clsScriptCommandServices& Services, ParsedCommand& record, int32_t& Status)
{
    if (!Services.CheckParmCount(3, 3, record, Status))
        return Status;
    const auto count = int32_t(Services.GetParmNumber(record.Elements[1], Status, 0, kMaxSigned));
    if (Status != 0)
        return Status;
    const ScriptElement& source = record.Elements[2];
    uint8_t byte = 0;
    if (source.Kind == ElementKind::DecimalConstant || source.Kind == ElementKind::HexConstant) {
        byte = uint8_t(Services.GetParmNumber(source, Status, 0, 255));
    } else {
        int32_t length = 0;
        const QByteArray value = Services.GetParmBytes(source, Status, 0, length);
        byte = value.isEmpty() ? 0 : uint8_t(value[0]);
    }
    return Status == 0 ? Services.EmitRepeated(byte, count, record, Status) : Status;
}

} // namespace script::builtins
