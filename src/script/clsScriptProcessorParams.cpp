#include "script/clsScriptProcessor.h"

#include "platform/CodePage1252.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParams.h"
#include "script/ScriptValues.h"
#include "script/VariableResolver.h"
#include "script/mdlExp.h"

#include <algorithm>
#include <limits>

using namespace script;

void clsScriptProcessor::SetError(int32_t location, int32_t length)
{
    m_lastErrorLocation = location;
    m_lastErrorLength = length;
}

void clsScriptProcessor::MarkReadPosition()
{
    SetError(std::min(m_readPosition, std::max(int32_t(m_script.size()) - 1, 0)), 0);
}

void clsScriptProcessor::SetErrorLocation(const ScriptElement& element) { SetError(element.Start, element.Length); }

// Marks from the start of an element (numbered from 1) to the command's end.
void clsScriptProcessor::MarkFrom(const ParsedCommand& record, int32_t elementNumber)
{
    const int32_t start = record.Elements[elementNumber - 1].Start;
    SetError(start, record.CommandEnd - start);
}

// Through the closing bracket: the record's length of a nested command
// counts from the byte after its "(" and would leave the ")" out.
void clsScriptProcessor::MarkCommand(const ParsedCommand& record)
{
    SetError(record.CommandStart, record.CommandEnd - record.CommandStart + 1);
}

bool clsScriptProcessor::ParmCountFault(int32_t Min, int32_t Max, const ParsedCommand& record, int32_t& Status)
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

bool clsScriptProcessor::CheckParmKind(int32_t n, ElementKind kind, const ParsedCommand& record, int32_t& Status)
{
    Status = 0;
    // An element the command does not have is of no kind.
    if (n < 1 || n > std::min(record.ElementCount, MaxElements)) {
        MarkCommand(record);
        Status = ErrWrongParameterType;
        return false;
    }
    const ElementKind found = record.Elements[n - 1].Kind;
    if (found == kind || (kind == ElementKind::Word && found == ElementKind::DecimalConstant))
        return true;
    SetErrorLocation(record.Elements[n - 1]);
    Status = ErrWrongParameterType;
    return false;
}

bool clsScriptProcessor::CheckNotExpression(const ParsedCommand& record, int32_t& Status)
{
    if (record.Value.Mode != 1)
        return true;
    MarkCommand(record);
    Status = ErrNotExpressionComponent;
    return false;
}

bool clsScriptProcessor::CheckNotSimpleMode(const ParsedCommand& record, int32_t& Status, bool Quiet)
{
    if (m_runKind != RunSimple)
        return true;
    if (!Quiet) {
        MarkCommand(record);
        Status = ErrInvalidInSimpleMode;
    }
    return false;
}

bool clsScriptProcessor::CheckSideEffectsAllowed(const ParsedCommand& record, int32_t& Status)
{
    if (!m_previewOnly)
        return true;
    MarkCommand(record);
    Status = ErrInvalidInSimpleMode;
    return false;
}

QByteArray clsScriptProcessor::XCMD_GetByteArrayFromMany(const ScriptElement& element, int32_t& Status, int32_t Start,
                                                         int32_t& Count)
{
    const QByteArray bytes = ElementValue(element, Status);
    if (Status != 0)
        return {};
    return SelectRange(bytes, Start, Count);
}

QString clsScriptProcessor::XCMD_GetStringFromMany(const ScriptElement& element, int32_t& Status, int32_t Start,
                                                   int32_t& Count)
{
    const QByteArray bytes = XCMD_GetByteArrayFromMany(element, Status, Start, Count);
    return Status == 0 ? platform::FromCp1252(bytes) : QString();
}

// The whole value of a parameter element as bytes.
QByteArray clsScriptProcessor::ElementValue(const ScriptElement& element, int32_t& Status)
{
    Status = 0;
    double number = 0;
    switch (element.Kind) {
    case ElementKind::QuotedText:
        return ElementBytes(element).toByteArray();
    case ElementKind::NestedCommand:
        // The nested command has marked its own fault.
        return XCMD_DoExpression(element, Status).Data;
    case ElementKind::DecimalConstant:
    case ElementKind::HexConstant:
        number = element.Kind == ElementKind::DecimalConstant ? GetDoubleFromElement(element)
                                                              : GetDoubleFromHexElement(element);
        if (number > MaxUnsignedValue)
            Status = ErrOverflow;
        break;
    case ElementKind::Word:
        Status = ErrWrongParameterType;
        break;
    case ElementKind::Variable:
        return VariableValue(element, Status);
    case ElementKind::BracketItem:
        return BracketItemBytes(element, Status);
    }
    if (Status == 0)
        return GetByteArrayFromDouble(number, 0);
    SetErrorLocation(element);
    return {};
}

double clsScriptProcessor::XCMD_GetDoubleFromMany(const ScriptElement& element, int32_t& Status, double Min, double Max)
{
    switch (element.Kind) {
    case ElementKind::DecimalConstant:
        return DecimalParmInRange(element, Status, Min, Max);
    case ElementKind::HexConstant:
        return HexParmInRange(element, Status, Min, Max);
    case ElementKind::Word:
    case ElementKind::QuotedText:
        Status = ErrWrongParameterType;
        SetErrorLocation(element);
        return 0;
    case ElementKind::BracketItem: {
        // An expression's result is bound by the minimum only.
        const double value = BracketItemNumber(element, Status);
        return Status == 0 ? ParmInRange(element, value, Status, Min, std::numeric_limits<double>::infinity()) : 0;
    }
    case ElementKind::NestedCommand:
    case ElementKind::Variable:
        break;
    }
    const QByteArray bytes = ElementValue(element, Status);
    if (Status != 0)
        return 0;
    const double value = GetDoubleFromByteArray(bytes, Max, Status);
    if (Status == 0 && value < Min)
        Status = ErrBelowMinimum;
    if (Status == 0)
        return value;
    SetErrorLocation(element);
    return 0;
}

QByteArray clsScriptProcessor::VariableValue(const ScriptElement& element, int32_t& Status)
{
    const QString name = platform::FromCp1252(ElementBytes(element).toByteArray());
    if (m_variables->Exists(name))
        return m_variables->GetValue(name);
    Status = ErrVariableNotDeclared;
    SetErrorLocation(element);
    return {};
}

mdlExp::Value clsScriptProcessor::EvaluateBracketItem(const ScriptElement& element, int32_t& Status)
{
    int32_t position = 0;
    mdlExp::Value value = mdlExp::Evaluate(ElementBytes(element), VariableResolver(*m_variables), Status, position);
    if (Status != 0) {
        // The evaluator counts from 1 in the text, which starts after the "[".
        const int32_t from = element.Start + std::clamp(position, 1, std::max(element.Length, 1)) - 1;
        SetError(from, element.End + 1 - from);
    }
    return value;
}

QByteArray clsScriptProcessor::BracketItemBytes(const ScriptElement& element, int32_t& Status)
{
    const mdlExp::Value value = EvaluateBracketItem(element, Status);
    if (Status != 0)
        return {};
    QByteArray bytes;
    switch (value.kind) {
    case mdlExp::Value::Kind::Text:
        return value.text;
    case mdlExp::Value::Kind::Truth:
        return QByteArray(1, value.number != 0 ? '\xFF' : '\0');
    case mdlExp::Value::Kind::Number:
    case mdlExp::Value::Kind::Integer:
        // A negative result is taken as its unsigned 32-bit form.
        bytes = GetByteArrayFromDouble(value.number, 0);
        break;
    case mdlExp::Value::Kind::Empty:
    case mdlExp::Value::Kind::Overflow:
        break;
    }
    if (bytes.isNull()) {
        Status = ErrOverflow;
        SetErrorLocation(element);
    }
    return bytes;
}

double clsScriptProcessor::BracketItemNumber(const ScriptElement& element, int32_t& Status)
{
    const mdlExp::Value value = EvaluateBracketItem(element, Status);
    if (Status != 0)
        return 0;
    double number = 0;
    switch (value.kind) {
    case mdlExp::Value::Kind::Integer:
        return value.number < 0 ? value.number + 4294967296.0 : value.number;
    case mdlExp::Value::Kind::Truth:
        return value.number != 0 ? 255 : 0;
    case mdlExp::Value::Kind::Number:
        number = value.number;
        if (number > MaxUnsignedValue)
            Status = ErrOverflow;
        break;
    case mdlExp::Value::Kind::Text:
        number = GetDoubleFromByteArray(value.text, MaxUnsignedValue, Status);
        break;
    case mdlExp::Value::Kind::Empty:
    case mdlExp::Value::Kind::Overflow:
        // Nothing in the text to blame.
        Status = ErrInternal;
        return 0;
    }
    if (Status == 0)
        return number;
    SetErrorLocation(element);
    return 0;
}

double clsScriptProcessor::GetDoubleFromElement(const ScriptElement& element) const
{
    return DecimalValue(ElementBytes(element));
}

double clsScriptProcessor::GetDoubleFromHexElement(const ScriptElement& element) const
{
    return HexConstantValue(ElementBytes(element));
}

double clsScriptProcessor::DecimalParmInRange(const ScriptElement& element, int32_t& Status, double Min, double Max)
{
    return ParmInRange(element, GetDoubleFromElement(element), Status, Min, Max);
}

double clsScriptProcessor::HexParmInRange(const ScriptElement& element, int32_t& Status, double Min, double Max)
{
    return ParmInRange(element, GetDoubleFromHexElement(element), Status, Min, Max);
}

double clsScriptProcessor::ParmInRange(const ScriptElement& element, double value, int32_t& Status, double Min,
                                       double Max)
{
    Status = 0;
    if (CheckValueRange(value, Min, Max, Status))
        return value;
    SetErrorLocation(element);
    return 0;
}

int32_t clsScriptProcessor::XCMD_CompleteCommandFromByteArray(QByteArrayView bytes, ParsedCommand& record,
                                                              int32_t& Status)
{
    if (record.Value.Mode != 1) {
        Commit(bytes, Status);
        return Status;
    }
    if (bytes.size() > MaxBlockLength) {
        MarkCommand(record);
        return Status = ErrMemoryAllocation;
    }
    record.Value.Data = bytes.toByteArray();
    record.Status = StatusValueProduced;
    return Status;
}

int32_t clsScriptProcessor::XCMD_CompleteCommandFromString(const QString& text, ParsedCommand& record, int32_t& Status)
{
    return XCMD_CompleteCommandFromByteArray(platform::ToCp1252(text), record, Status);
}

// A number that no 4 bytes hold delivers nothing, and is no error.
int32_t clsScriptProcessor::XCMD_CompleteCommandFromDouble(double value, ParsedCommand& record, int32_t& Status)
{
    return XCMD_CompleteCommandFromByteArray(GetByteArrayFromDouble(value, 0), record, Status);
}

int32_t clsScriptProcessor::CommitWhole(ParsedCommand& record, QByteArrayView bytes)
{
    int32_t status = 0;
    if (record.Value.Mode == 1)
        return XCMD_CompleteCommandFromByteArray(bytes, record, status);
    if (!WriteWhole(bytes, status) && status == ErrOutputBufferTooSmall)
        MarkCommand(record);
    return status;
}

bool clsScriptProcessor::WriteWholeAfterCheck(QByteArrayView bytes, int32_t& Status)
{
    if (!BuffCheck(int32_t(bytes.size()), Status)) {
        if (Status == 0)
            Status = ErrOutputBufferTooSmall;
        return false;
    }
    PutPending(bytes);
    return true;
}

bool clsScriptProcessor::CommitDouble(double Value, int32_t MinimumWidth, int32_t& Status)
{
    std::array<char, 4> bytes;
    const int32_t count = NumberBytes(Value, MinimumWidth, bytes);
    if (count == 0) {
        Status = ErrOverflow;
        return false;
    }
    return WriteWhole(QByteArrayView(bytes.data(), count), Status);
}
