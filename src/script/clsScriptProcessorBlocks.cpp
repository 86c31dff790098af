#include "script/clsScriptProcessor.h"

#include "accessory/clsPragmaData.h"

#include "script/HandlerSupport.h"
#include "script/ScriptErrors.h"

using namespace script;

namespace {

constexpr QByteArrayView kEndRaw = "<ENDRAW>";

} // namespace

// Nothing in the block is read as a command, and its line breaks and tabs stay.
int32_t clsScriptProcessor::ExecRaw(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    const int32_t from = record.CommandEnd + 1;
    const int32_t endLast = FindTextFolded(kEndRaw, from, int32_t(m_script.size()) - 1);
    if (endLast < 0)
        return ErrorAt(*this, record.Elements[0], ErrEndNotFound);
    const int32_t end = endLast - int32_t(kEndRaw.size()) + 1;
    if (record.Status != SkipRawOutput && end > from && !DirectCommit(from, end - 1, status, true))
        return ErrorAt(*this, record.Elements[0], status);
    m_readPosition = endLast + 1;
    return StatusPositionSet;
}

int32_t clsScriptProcessor::EndWithoutStart(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    MarkCommand(record);
    return ErrEndWithoutStarter;
}

int32_t clsScriptProcessor::ExecTarget(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckParmCount(2, 2, record, status))
        return status;
    if (m_outputOption == OutputTarget)
        return ErrorAt(*this, record.Elements[0], ErrAlreadyInTargetOrPragma);
    const QString name = GetDeclaredVarNameParm(record, 1, status);
    if (status != 0 || !Purge(status))
        return status;
    m_outputTargetName = name;
    EnterBlockOutput(OutputTarget);
    return 0;
}

int32_t clsScriptProcessor::ExecEndTarget(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    if (m_outputOption != OutputTarget)
        return EndWithoutStart(record);
    if (Purge(status))
        LeaveTargetMode();
    return status;
}

int32_t clsScriptProcessor::AppendToTarget(QByteArrayView block)
{
    // The variable may have gone since TARGET; that is as wrong as any undeclared name.
    if (!m_variables->Exists(m_outputTargetName))
        return ErrVariableNotDeclared;
    QByteArray value = m_variables->GetValue(m_outputTargetName);
    if (value.size() + block.size() >= MaxBlockLength)
        return ErrMemoryAllocation;
    value.append(block);
    m_variables->SetValue(m_outputTargetName, value);
    return 0;
}

// In a pragma refresh the block's output becomes the data of its key; in any
// other run the settings block is skipped whole.
int32_t clsScriptProcessor::ExecPragma(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotSimpleMode(record, status, false))
        return status;
    if (m_runKind == RunPragmaRefresh) {
        if (!CheckNotExpression(record, status) || !CheckParmCount(1, 3, record, status))
            return status;
        if (record.ElementCount > 1 && !CheckParmKind(2, ElementKind::Word, record, status))
            return status;
        // What was output so far goes where it was going, into the key of an
        // enclosing block too.
        if (!Purge(status))
            return status;
        // A block opened inside another only changes the key: the first
        // ENDPRAGMA ends pragma output, as it ends the skipped block of an
        // ordinary run.
        if (m_outputOption != OutputPragma)
            EnterBlockOutput(OutputPragma);
        const QString keyName = record.ElementCount > 1 ? GetElementText(record.Elements[1]).toUpper() : QString();
        m_pragmaKey = clsPragmaData::KeyOfWord(keyName.toLatin1());
        m_runPragma->ClearPragmaData(m_pragmaKey);
        return 0;
    }
    // Settings blocks do not nest: the first ENDPRAGMA closes the block.
    int32_t behindEnd = 0;
    const bool found =
        ScanCommands(record.CommandEnd + 1, status, [&](const ParsedCommand& command, QByteArrayView name) {
            behindEnd = command.CommandEnd + 1;
            return EqualsFolded(name, "ENDPRAGMA");
        });
    if (status != 0)
        return status;
    if (!found)
        return ErrorAt(*this, record.Elements[0], ErrEndNotFound);
    m_readPosition = behindEnd;
    return StatusPositionSet;
}

// Only a pragma refresh opens a PRAGMA block; in any other run it closes nothing.
int32_t clsScriptProcessor::ExecEndPragma(ParsedCommand& record)
{
    int32_t status = 0;
    if (!CheckNotSimpleMode(record, status, false) || !CheckNotExpression(record, status) ||
        !CheckNoParms(record, status))
        return status;
    if (m_outputOption != OutputPragma)
        return EndWithoutStart(record);
    // A TARGET block around this one goes on into its variable.
    if (Purge(status))
        LeaveBlockOutput();
    return status;
}

int32_t clsScriptProcessor::ExecRefreshPragma(ParsedCommand& record)
{
    int32_t status = 0;
    if (m_runKind == RunPragmaRefresh)
        return 0;
    if (!CheckNotExpression(record, status) || !CheckNoParms(record, status))
        return status;
    m_needsPragmaRefresh = true;
    return 0;
}
