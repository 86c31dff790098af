#include "script/clsScriptProcessor.h"

#include "script/CommandTable.h"
#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"

using namespace script;

namespace {

// Every way out of a dispatch gives its level back.
class DepthScope {
public:
    explicit DepthScope(int32_t& depth) : m_depth(++depth) {}
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
    bool TooDeep() const { return m_depth > clsScriptProcessor::MaxDispatchDepth; }

private:
    int32_t& m_depth;
};

} // namespace

int32_t clsScriptProcessor::ProcessCommand(ParsedCommand& record, int32_t& NextReadPosition)
{
    const DepthScope depth(m_dispatchDepth);
    if (depth.TooDeep()) {
        SetErrorLocation(record.Elements[0]);
        NoteFailedCommand(record, ErrCallStackTooDeep);
        return ErrCallStackTooDeep;
    }
    const int32_t status = RunHandler(record);
    if (status == StatusPositionSet)
        return 0;
    NoteFailedCommand(record, status);
    NextReadPosition = record.CommandEnd + 1;
    return status;
}

void clsScriptProcessor::NoteFailedCommand(const ParsedCommand& record, int32_t status)
{
    if (status == 0 || status == StatusValueProduced || IsSpecialStatus(status) || record.Status == LookupOnly)
        return;
    if (status == m_failedCommand.status && m_failedCommand.depth > m_dispatchDepth)
        return;
    m_failedCommand = {status, m_dispatchDepth, FailingCommandText(m_script, record.CommandStart, record.CommandEnd)};
}

// The first element's kind chooses the handler.
int32_t clsScriptProcessor::RunHandler(ParsedCommand& record)
{
    switch (record.Elements[0].Kind) {
    case ElementKind::DecimalConstant:
        return ExecDecimalConstant(record);
    case ElementKind::HexConstant:
        return ExecHexConstant(record);
    case ElementKind::QuotedText:
        return XCMD_StringSend(record);
    case ElementKind::NestedCommand:
    case ElementKind::BracketItem:
        return ExecNestedValue(record);
    case ElementKind::Variable:
        return XCMD_SendVar(record, 1);
    case ElementKind::Word:
        break;
    }
    return RunKeyword(record);
}

int32_t clsScriptProcessor::RunKeyword(ParsedCommand& record)
{
    const ScriptElement& name = record.Elements[0];
    const Keyword* keyword = FindKeyword(ElementBytes(name));
    if (keyword == nullptr) {
        SetError(name.Start, record.CommandEnd - name.Start);
        return ErrUnrecognizedCommand;
    }
    record.CommandId = keyword->commandId;
    if (record.Status == LookupOnly)
        return 0;
    int32_t status = 0;
    if (keyword->run != nullptr)
        return keyword->run(*this, record, status);
    if (keyword->family == HandlerFamily::HostCommand)
        return NotAvailable(*this, record);
    switch (keyword->handler) {
    case Handler::NoOperation:
        return 0;
    case Handler::XCMD_CommitOne:
        return CheckNoParms(record, status) ? XCMD_CommitOne(keyword->byte, record) : status;
    case Handler::XCMD_CompleteCommandFromByteArray:
        return CheckNoParms(record, status)
                   ? XCMD_CompleteCommandFromByteArray(KeywordBytes(ElementBytes(name)), record, status)
                   : status;
    case Handler::ExecHexBytes:
        return ExecHexBytes(record);
    case Handler::ExecBinaryBytes:
        return ExecBinaryBytes(record);
    case Handler::ExecOctalBytes:
        return ExecOctalBytes(record);
    case Handler::XCMD_SendVar:
        return XCMD_SendVar(record, 2);
    case Handler::ExecDeclare:
        return ExecDeclare(record);
    case Handler::ExecSet:
        return ExecSet(record);
    case Handler::ExecAlias:
        return ExecAlias(record);
    case Handler::ExecStatic:
        return ExecStatic(record);
    case Handler::ExecDestroy:
        return ExecDestroy(record);
    case Handler::ExecAppend:
        return ExecAppend(record);
    case Handler::ExecIsDeclared:
        return ExecIsDeclared(record);
    case Handler::ExecIsAlias:
        return ExecIsAlias(record);
    case Handler::ExecVarAddr:
        return ExecVarAddr(record);
    case Handler::ExecDequote:
        return ExecDequote(record);
    case Handler::ExecLoop:
        return ExecLoop(record);
    case Handler::ExecEndLoop:
        return ExecEndLoop(record);
    case Handler::ExecNextLoop:
        return ExecNextLoop(record, false);
    case Handler::ExecExitLoop:
        return ExecNextLoop(record, true);
    case Handler::ExecLoopMax:
        return ExecLoopMax(record);
    case Handler::ExecLoopValue:
        return ExecLoopValue(record);
    case Handler::ExecLoopValueBinary:
        return ExecLoopValueBinary(record);
    case Handler::ExecLoopOffset:
        return ExecLoopOffset(record);
    case Handler::ExecLoopPrinters:
        return ExecLoopPrinters(record);
    case Handler::ExecEndLoopPrinters:
        return ExecEndLoopPrinters(record);
    case Handler::ExecAssert:
        return 0;
    case Handler::ExecGoto:
        return ExecGoto(record);
    case Handler::ExecLabel:
        return ExecLabel(record);
    case Handler::ExecStop:
        return ExecStop(record);
    case Handler::ExecRequires:
        return ExecRequires(record);
    case Handler::ExecTimer:
        return ExecTimer(record);
    case Handler::ExecScan:
        return ExecScan(record);
    case Handler::ExecFunction:
        return ExecFunction(record);
    case Handler::ExecCall:
        return ExecCall(record);
    case Handler::ExecReturn:
        return ExecReturn(record);
    case Handler::ExecRaw:
        return ExecRaw(record);
    case Handler::ExecEndRaw:
    case Handler::ExecEndFunction:
        return EndWithoutStart(record);
    case Handler::ExecTarget:
        return ExecTarget(record);
    case Handler::ExecEndTarget:
        return ExecEndTarget(record);
    case Handler::ExecPragma:
        return ExecPragma(record);
    case Handler::ExecEndPragma:
        return ExecEndPragma(record);
    case Handler::ExecRefreshPragma:
        return ExecRefreshPragma(record);
    case Handler::ExecIf:
        return ExecIf(record);
    case Handler::ExecElseIf:
        return ExecElseIf(record);
    case Handler::ExecElse:
        return ExecElse(record);
    case Handler::ExecEndIf:
        return ExecEndIf(record);
    default:
        return NotAvailable(*this, record);
    }
}
