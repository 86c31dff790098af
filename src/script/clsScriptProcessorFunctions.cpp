#include "script/clsScriptProcessor.h"

#include "platform/CodePage1252.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"
#include "script/ScriptValues.h"

#include <utility>

using namespace script;

namespace {

constexpr QByteArrayView kEndFunction = "<ENDFUNCTION>";

} // namespace

// The caller's text, position, local scope and control stack, put back however
// the function ends.
class clsScriptProcessor::FunctionFrame {
public:
    FunctionFrame(clsScriptProcessor& processor, const QByteArray& body, std::shared_ptr<VariableScope> locals)
        : m_processor(processor),
          m_script(std::exchange(processor.m_script, body)),
          m_blockEnds(std::exchange(processor.m_blockEnds, BlockEnds())),
          m_readPosition(std::exchange(processor.m_readPosition, 0)),
          m_creationTarget(processor.m_variables->CreationTarget()),
          m_controlStack(std::exchange(processor.m_controlStack, clsControlStack()))
    {
        ++processor.m_callDepth;
        processor.m_variables->PushDirect(std::move(locals));
        processor.m_variables->SetCreationTarget(clsVaraibles::TargetLocal);
    }
    ~FunctionFrame()
    {
        (void)m_processor.PopBlocks(m_processor.m_controlStack.StackCount(), false);
        m_processor.m_controlStack = std::move(m_controlStack);
        m_processor.m_variables->PopLocal();
        m_processor.m_variables->SetCreationTarget(m_creationTarget);
        m_processor.m_script = std::move(m_script);
        m_processor.m_blockEnds = std::move(m_blockEnds);
        m_processor.m_readPosition = m_readPosition;
        --m_processor.m_callDepth;
    }
    FunctionFrame(const FunctionFrame&) = delete;
    FunctionFrame& operator=(const FunctionFrame&) = delete;

private:
    clsScriptProcessor& m_processor;
    QByteArray m_script;
    BlockEnds m_blockEnds;
    int32_t m_readPosition;
    int32_t m_creationTarget;
    clsControlStack m_controlStack;
};

int32_t clsScriptProcessor::LastErrorFunctionLocation() const
{
    const int32_t base = m_functionError.functionPosition;
    return base < 0 ? m_functionError.offset : base + m_functionError.offset;
}

int32_t clsScriptProcessor::GetReturnData(QByteArray& Data) const
{
    if (!m_hasReturnData)
        return 0;
    Data = m_returnData;
    return int32_t(Data.size());
}

int32_t clsScriptProcessor::ExecFunction(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(2, 2, record, status))
        return status;
    const QString name = platform::FromCp1252(ElementBytes(record.Elements[1]).toByteArray());
    if (!ProvideVariable(record, name, status))
        return status;
    const int32_t bodyStart = record.CommandEnd + 1;
    m_functionTable.insert(name + u'@', bodyStart);
    const int32_t endLast = FindTextFolded(kEndFunction, bodyStart, int32_t(m_script.size()) - 1);
    if (endLast < 0)
        return ErrorAt(*this, record.Elements[0], ErrEndNotFound);
    const int32_t end = endLast - int32_t(kEndFunction.size()) + 1;
    m_variables->SetValue(name, m_script.mid(bodyStart, end - bodyStart));
    m_readPosition = endLast + 1;
    return StatusPositionSet;
}

int32_t clsScriptProcessor::ExecCall(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckParmCount(2, 256, record, status))
        return status;
    const ScriptElement& function = record.Elements[1];
    int32_t count = 0;
    const QByteArray body = XCMD_GetByteArrayFromMany(function, status, 0, count);
    if (status != 0)
        return status;
    const QString key = function.Kind == ElementKind::Variable
                            ? platform::FromCp1252(ElementBytes(function).toByteArray()) + u'@'
                            : GetElementText(function);
    // The arguments are read in the caller's scope, before the function's exists.
    auto locals = std::make_shared<VariableScope>();
    QList<std::pair<QString, VariablePtr>> aliases;
    QList<std::pair<QString, QByteArray>> values;
    for (int32_t k = 1; k + 1 < record.ElementCount; ++k) {
        const ScriptElement& argument = record.Elements[k + 1];
        const QString name = u'.' + QString::number(k);
        if (argument.Kind == ElementKind::Variable) {
            auto target = m_variables->VarObject(platform::FromCp1252(ElementBytes(argument).toByteArray()));
            if (!target)
                return ErrorAt(*this, argument, ErrVariableNotDeclared);
            aliases.append({name, std::move(target)});
        } else {
            QByteArray value = XCMD_GetByteArrayFromMany(argument, status, 0, count);
            if (status != 0)
                return status;
            values.append({name, std::move(value)});
        }
    }
    values.append({QStringLiteral(".ParmCount"), GetByteArrayFromDouble(record.ElementCount - 2, 0)});
    FillLocals(locals, aliases, values, false);
    status = Run(body, record, key, std::move(locals));
    QByteArray value;
    if (status == StatusReturn) {
        value = std::exchange(m_returnValue, QByteArray());
        status = 0;
    }
    return status == 0 ? XCMD_CompleteCommandFromByteArray(value, record, status) : status;
}

void clsScriptProcessor::FillLocals(const std::shared_ptr<VariableScope>& Locals,
                                    const QList<std::pair<QString, VariablePtr>>& aliases,
                                    const QList<std::pair<QString, QByteArray>>& values, bool isSystem)
{
    const int32_t creationTarget = m_variables->CreationTarget();
    m_variables->PushDirect(Locals);
    m_variables->SetCreationTarget(clsVaraibles::TargetLocal);
    for (auto [name, target] : aliases)
        m_variables->CreateAliasVarDirect(name, target, isSystem);
    for (const auto& [name, value] : values)
        m_variables->CreateAndSet(name, value, isSystem);
    m_variables->PopLocal();
    m_variables->SetCreationTarget(creationTarget);
}

int32_t clsScriptProcessor::CallScriptText(const QByteArray& Body, const ParsedCommand& record,
                                           const QList<std::pair<QString, QByteArray>>& Locals, QByteArray& Returned)
{
    auto locals = std::make_shared<VariableScope>();
    FillLocals(locals, {}, Locals, true);
    const int32_t status = Run(Body, record, QString(), std::move(locals));
    if (status == StatusReturn)
        Returned = std::exchange(m_returnValue, QByteArray());
    return status;
}

int32_t clsScriptProcessor::Run(const QByteArray& Body, const ParsedCommand& Call, const QString& Key,
                                std::shared_ptr<VariableScope> Locals)
{
    if (Body.isEmpty())
        return 0;
    int32_t status = 0;
    {
        const FunctionFrame frame(*this, Body, std::move(Locals));
        status = RunScriptText();
        // A body left without an error closes its open blocks the way EXITLOOP
        // does: what a printer loop's pass wrote still goes to that pass's printer.
        if (status == 0 || status == StatusReturn) {
            if (const int32_t closed = PopBlocks(m_controlStack.StackCount(), true); closed != 0) {
                status = closed;
                MarkReadPosition();
            }
        }
    }
    if (status != 0 && status != StatusReturn)
        RecordFunctionError(Body, Call, Key);
    return status;
}

// The error is shown at the CALL in the script being edited; the call-stack
// text tells the way from there to the function where it happened.
void clsScriptProcessor::RecordFunctionError(const QByteArray& body, const ParsedCommand& call, const QString& key)
{
    const bool innermost = !m_functionError.wasInFunction;
    if (innermost) {
        m_functionError.wasInFunction = true;
        m_functionError.sourceText = platform::FromCp1252(body);
        m_functionError.offset = m_lastErrorLocation;
        m_functionError.length = m_lastErrorLength;
        m_functionError.functionPosition = m_functionTable.value(key, -1);
    }
    SetError(call.CommandStart, call.CommandEnd - call.CommandStart);
    const QString at = QString::number(m_lastErrorLocation);
    if (innermost)
        m_callStackText += QStringLiteral("Call to %1 at %2:\r\n").arg(key, at);
    else
        m_callStackText +=
            QStringLiteral("%1\r\nFrom %2 at %3%4\r\n")
                .arg(platform::FromCp1252(body), key, at,
                     m_callDepth > 0 ? QStringLiteral(":") : QStringLiteral(" (highlighted in edit window)"));
}

int32_t clsScriptProcessor::ExecReturn(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(1, 2, record, status))
        return status;
    QByteArray value;
    if (record.ElementCount == 2) {
        int32_t count = 0;
        value = XCMD_GetByteArrayFromMany(record.Elements[1], status, 0, count);
        if (status != 0)
            return status;
    }
    m_returnValue = std::move(value);
    return StatusReturn;
}
