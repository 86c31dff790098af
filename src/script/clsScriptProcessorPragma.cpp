#include "script/clsScriptProcessor.h"

#include "accessory/clsPragmaData.h"
#include "editor/EditScriptForm.h"
#include "script/CommandTable.h"
#include "script/ScriptErrors.h"
#include "script/ScriptTokenizer.h"
#include "script/clsVaraibles.h"

using namespace script;

// Reads the script's PRAGMA blocks into its pragma data. Keys a script may not
// change (locked by their owner) keep their values through the run.
int32_t clsScriptProcessor::RunPragmaRefreshPass()
{
    clsPragmaData scratch;
    clsPragmaData* const pragma = m_runPragma ? m_runPragma : &scratch;
    m_runPragma = pragma;
    const int32_t savedOutput = std::exchange(m_outputOption, int32_t(OutputPort));
    m_readPosition = 0;
    m_pending = 0;
    m_pragmaKey = clsPragmaData::None;
    m_controlStack.Purge();
    m_variables = std::make_unique<clsVaraibles>();
    if (m_currentForm)
        m_variables->objFiles = m_currentForm->StoredFiles();
    pragma->ClearAllPragmaData(false);
    const int32_t status = FinishPass(RunPragmaRefreshText(), false);
    m_outputOption = savedOutput;
    if (pragma == &scratch)
        m_runPragma = nullptr;
    m_needsPragmaRefresh = false;
    return status;
}

int32_t clsScriptProcessor::RunPragmaRefreshText()
{
    const auto last = int32_t(m_script.size()) - 1;
    int32_t status = 0;
    const int32_t pragmaId = CommandIdOf(QStringLiteral("PRAGMA"));
    ParsedCommand record;
    while (status == 0 && m_readPosition <= last) {
        const int32_t opener = FindNextOB(m_script, m_readPosition);
        const int32_t textEnd = opener < 0 ? last : opener - 1;
        // Only the text inside a block is output; the rest of the script is left alone.
        if (textEnd >= m_readPosition && m_outputOption != OutputPort &&
            (!DirectCommit(m_readPosition, textEnd, status, false) || m_cancel))
            break;
        if (opener < 0) {
            m_readPosition = last + 1;
            break;
        }
        m_readPosition = opener;
        // Inside a block, a TARGET opened in one included, every command runs.
        if (m_outputOption != OutputPort) {
            status = RunCommandAt(record, opener);
        } else {
            // Outside a block only PRAGMA runs; every other command is passed over.
            bool parsed = IsCompleteCommand(m_script, opener, record, false);
            if (!parsed) {
                status = record.Status;
                SetError(record.ErrorPosition, ParseErrorLength(record));
                parsed = IsNaughtyCommand(m_script, opener, record);
            }
            if (parsed) {
                record.Status = LookupOnly;
                status = ProcessCommand(record, m_readPosition);
                if (status == 0 && record.CommandId == pragmaId) {
                    record.Status = 0;
                    status = ProcessCommand(record, m_readPosition);
                }
            }
        }
        IdleAfterCommand();
        if (m_cancel)
            break;
    }
    return status;
}
