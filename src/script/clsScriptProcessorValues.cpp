#include "script/clsScriptProcessor.h"

#include "script/CommandTable.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"

#include <QVarLengthArray>

using namespace script;

namespace {

// Every value handler records its id first and does nothing more in lookup mode.
bool Begin(ParsedCommand& record, int32_t commandId)
{
    record.CommandId = commandId;
    return record.Status != LookupOnly;
}

} // namespace

int32_t clsScriptProcessor::ExecDecimalConstant(ParsedCommand& record)
{
    return Begin(record, CidNumber) ? CommitConstant(record, GetDoubleFromElement(record.Elements[0])) : 0;
}

int32_t clsScriptProcessor::ExecHexConstant(ParsedCommand& record)
{
    return Begin(record, CidNumber) ? CommitConstant(record, GetDoubleFromHexElement(record.Elements[0])) : 0;
}

// A number, in the fewest bytes or in the explicit width of its second element.
int32_t clsScriptProcessor::CommitConstant(ParsedCommand& record, double value)
{
    int32_t status = 0;
    if (!CheckParmCount(1, 2, record, status))
        return status;
    int32_t width = 0;
    if (record.ElementCount == 2) {
        if (!CheckParmKind(2, ElementKind::DecimalConstant, record, status))
            return status;
        width = int32_t(DecimalParmInRange(record.Elements[1], status, 1, 4));
        if (status != 0)
            return status;
    }
    if (value > MaxUnsignedValue) {
        SetErrorLocation(record.Elements[0]);
        return ErrOverflow;
    }
    if (record.Value.Mode == 1)
        return XCMD_CompleteCommandFromByteArray(GetByteArrayFromDouble(value, width), record, status);
    CommitDouble(value, width, status);
    return status;
}

int32_t clsScriptProcessor::XCMD_StringSend(ParsedCommand& record)
{
    int32_t status = 0;
    if (!Begin(record, CidQuotedText) || !CheckParmCount(1, 1, record, status))
        return status;
    const QByteArrayView text = ElementBytes(record.Elements[0]);
    return text.isEmpty() ? 0 : XCMD_CompleteCommandFromByteArray(text, record, status);
}

// A nested command or a bracket item as the first element: its value, padded
// to the width of the optional second element.
int32_t clsScriptProcessor::ExecNestedValue(ParsedCommand& record)
{
    const bool nested = record.Elements[0].Kind == ElementKind::NestedCommand;
    if (!Begin(record, nested ? CidNestedCommand : CidBracketItem))
        return 0;
    // The width is the only parameter; the surplus is marked from it on.
    if (record.ElementCount > 2) {
        MarkFrom(record, 2);
        return ErrTooManyParameters;
    }
    int32_t status = 0;
    int32_t count = 0;
    QByteArray value = XCMD_GetByteArrayFromMany(record.Elements[0], status, 0, count);
    if (status != 0 || !PadValueToWidth(record, value, status))
        return status;
    return XCMD_CompleteCommandFromByteArray(value, record, status);
}

bool clsScriptProcessor::PadValueToWidth(const ParsedCommand& record, QByteArray& value, int32_t& Status)
{
    if (record.ElementCount != 2)
        return true;
    const auto width = qsizetype(XCMD_GetDoubleFromMany(record.Elements[1], Status, 1, MaxBlockLength));
    if (Status != 0)
        return false;
    if (value.size() < width)
        value.prepend(width - value.size(), '\0');
    return true;
}

// A short list, the common one, is made on the stack.
using ListBytes = QVarLengthArray<char, 256>;

int32_t clsScriptProcessor::ExecHexBytes(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 2, record, status))
        return status;
    const QByteArrayView digits = ElementBytes(record.Elements[1]);
    ListBytes bytes(HexBytesCount(digits));
    HexDigitsInto(digits, bytes.data());
    return CommitWhole(record, QByteArrayView(bytes.data(), bytes.size()));
}

int32_t clsScriptProcessor::ExecBinaryBytes(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 2, record, status))
        return status;
    const QByteArrayView digits = ElementBytes(record.Elements[1]);
    ListBytes bytes(BinaryBytesCount(digits));
    BinaryDigitsInto(digits, bytes.data());
    return XCMD_CompleteCommandFromByteArray(QByteArrayView(bytes.data(), bytes.size()), record, status);
}

int32_t clsScriptProcessor::ExecOctalBytes(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 2, record, status))
        return status;
    return XCMD_CompleteCommandFromByteArray(OctalDigitsToBytes(ElementBytes(record.Elements[1])), record, status);
}

int32_t clsScriptProcessor::XCMD_CommitOne(uint8_t byte, ParsedCommand& record)
{
    const char value = char(byte);
    return CommitWhole(record, QByteArrayView(&value, 1));
}
