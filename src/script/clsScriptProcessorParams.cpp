#include "script/clsScriptProcessor.h"

#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"

#include <algorithm>

using namespace script;

QByteArrayView clsScriptProcessor::ElementBytes(const ScriptElement& element) const
{
    const qsizetype start = std::clamp<qsizetype>(element.Start, 0, m_script.size());
    const qsizetype length = std::clamp<qsizetype>(element.Length, 0, m_script.size() - start);
    return QByteArrayView(m_script).sliced(start, length);
}

void clsScriptProcessor::SetError(int32_t location, int32_t length)
{
    m_lastErrorLocation = location;
    m_lastErrorLength = length;
}

void clsScriptProcessor::SetErrorLocation(const ScriptElement& element)
{
    SetError(element.Start, element.Length);
}

// Marks from the start of an element (numbered from 1) to the command's end.
void clsScriptProcessor::MarkFrom(const ParsedCommand& record, int32_t elementNumber)
{
    const int32_t start = record.Elements[elementNumber - 1].Start;
    SetError(start, record.CommandEnd - start);
}

bool clsScriptProcessor::CheckParmCount(int32_t Min, int32_t Max, const ParsedCommand& record, int32_t& Status)
{
    if (Status != 0)
        return false;
    if (record.ElementCount < Min) {
        SetErrorLocation(record.Elements[0]);
        Status = ErrNotEnoughParameters;
    } else if (record.ElementCount > Max) {
        MarkFrom(record, Max + 1);
        Status = ErrTooManyParameters;
    }
    return Status == 0;
}

double clsScriptProcessor::XCMD_GetDoubleFromMany(const ScriptElement& element, int32_t& Status, double Min,
                                                  double Max)
{
    double value = 0;
    switch (element.Kind) {
    case ElementKind::DecimalConstant:
    case ElementKind::HexConstant:
        value = element.Kind == ElementKind::DecimalConstant ? DecimalValue(ElementBytes(element))
                                                              : HexConstantValue(ElementBytes(element));
        Status = value > Max ? ErrAboveMaximum : value < Min ? ErrBelowMinimum : 0;
        break;
    case ElementKind::NestedCommand: {
        const HeapBlock block = XCMD_DoExpression(element, Status);
        if (Status != 0)
            return 0;
        if (block.Data.size() > 4) {
            Status = ErrOverflow;
            break;
        }
        for (const char byte : block.Data)
            value = value * 256 + uint8_t(byte);
        Status = value > Max ? ErrOverflow : value < Min ? ErrBelowMinimum : 0;
        break;
    }
    case ElementKind::Variable:
    case ElementKind::BracketItem:
        Status = ErrCommandNotAvailable;
        break;
    case ElementKind::Word:
    case ElementKind::QuotedText:
        Status = ErrWrongParameterType;
        break;
    }
    if (Status == 0)
        return value;
    SetErrorLocation(element);
    return 0;
}

int32_t clsScriptProcessor::XCMD_CompleteCommandFromByteArray(QByteArrayView bytes, ParsedCommand& record,
                                                              int32_t& Status)
{
    if (record.Value.Mode == 1) {
        record.Value.Data = bytes.toByteArray();
        record.Status = StatusValueProduced;
    } else {
        Commit(bytes, Status);
    }
    return Status;
}

int32_t clsScriptProcessor::CommitWhole(ParsedCommand& record, QByteArrayView bytes)
{
    int32_t status = 0;
    if (record.Value.Mode == 1)
        return XCMD_CompleteCommandFromByteArray(bytes, record, status);
    if (!BuffCheck(int32_t(bytes.size()), status)) {
        if (status != 0)
            return status;
        SetError(record.CommandStart, record.CommandLength);
        return ErrOutputBufferTooSmall;
    }
    std::copy(bytes.begin(), bytes.end(), m_buffer.begin() + m_pending);
    m_pending += int32_t(bytes.size());
    return 0;
}
