#include "script/clsScriptProcessor.h"

#include "comm/ExecuteScriptDisplay.h"
#include "comm/clsCommuncation.h"
#include "core/mdlError.h"
#include "editor/EditScriptForm.h"
#include "graphics/clsToolSlip.h"
#include "platform/CodePage1252.h"
#include "script/ScriptErrors.h"
#include "script/commands/HostResources.h"
#include "script/commands/ScriptMenu.h"
#include "script/commands/SettingsCapture.h"

#include <algorithm>
#include <limits>
#include <utility>

using namespace script;

namespace {

constexpr int32_t kMagenta = 0xFF00FF;
// The script bytes of a run up to this size are kept for the next run to re-use.
constexpr qsizetype kKeptScriptBytes = 1 << 20;

} // namespace

// The run state from the start of a run to its end, whichever way it ends.
class clsScriptProcessor::RunScope {
public:
    RunScope(clsScriptProcessor& processor, clsPrinter* printer, int32_t runKind, int32_t loops)
        : m_processor(processor)
    {
        processor.m_printer = printer;
        processor.m_running = true;
        processor.m_runKind = runKind;
        processor.m_loopMax = loops;
        processor.m_dispatchDepth = 0;
        processor.m_callDepth = 0;
        processor.m_functionError = {};
        processor.m_lastWindowsError = 0;
        processor.m_callStackText = QStringLiteral("Call Stack:\r\n");
        processor.m_functionTable.clear();
        if (processor.m_connection)
            processor.m_connection->Busy();
    }
    ~RunScope()
    {
        m_processor.m_loopMax = 0;
        m_processor.m_loopCurrent = 0;
        m_processor.m_running = false;
        m_processor.m_runKind = 0;
        m_processor.m_printer = nullptr;
        m_processor.m_slipRenderer.reset();
        m_processor.m_cancel = false;
        m_processor.m_controlStack.Purge();
        m_processor.m_variables.reset();
        // A fault may leave a block open; the next run starts with the option set.
        if (m_processor.m_outputOption == OutputTarget)
            m_processor.LeaveTargetMode();
        m_processor.m_outerOutputs.clear();
        if (m_processor.m_connection)
            m_processor.m_connection->Idle();
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    clsScriptProcessor& m_processor;
};

bool clsScriptProcessor::MayRun(qsizetype size, int32_t& status)
{
    status = 0;
    // A host answering an event of this run may not start another on it.
    if (m_running) {
        status = ErrNotReady;
        return false;
    }
    if (size == 0)
        return false;
    // Every script position is a 32-bit offset.
    if (size >= std::numeric_limits<int32_t>::max()) {
        SetError(0, 0);
        m_lastError = ErrMemoryAllocation;
        m_lastErrorTold = false;
        status = ErrMemoryAllocation;
        return false;
    }
    return true;
}

int32_t clsScriptProcessor::ElementsIn(const QString& Script, clsPrinter* Printer, int32_t RunKind, int32_t Loops,
                                       int32_t BufferSize)
{
    int32_t status = 0;
    if (!MayRun(Script.size(), status))
        return status;
    platform::ToCp1252(Script, m_script);
    return RunLoadedScript(Printer, RunKind, Loops, BufferSize);
}

int32_t clsScriptProcessor::ElementsInBytes(QByteArray Script, clsPrinter* Printer, int32_t RunKind, int32_t Loops,
                                            int32_t BufferSize)
{
    int32_t status = 0;
    if (!MayRun(Script.size(), status))
        return status;
    m_script = std::move(Script);
    return RunLoadedScript(Printer, RunKind, Loops, BufferSize);
}

int32_t clsScriptProcessor::RunLoadedScript(clsPrinter* Printer, int32_t RunKind, int32_t Loops, int32_t BufferSize)
{
    m_blockEnds.Clear();
    m_failedCommand = {};
    setBufferSize(BufferSize != -1 ? BufferSize : m_connection ? m_connection->RequestedBlockSize() : 1024);
    int32_t status = 0;
    if (m_capturedSettings)
        m_capturedSettings->BeginRun();
    {
        RunScope scope(*this, Printer, RunKind, Loops);
        // A fault ends the run like an error, and the run end still follows.
        status = mdlError::Trapped(Label("ElementsIn"), int32_t(ErrInternal), [this] { return RunPasses(); });
        mdlError::Trapped(Label("ElementsIn"), [this] { (void)PopBlocks(m_controlStack.StackCount(), false); });
        if (!m_silent && m_progressWindow && RunKind != RunPragmaRefresh)
            m_progressWindow->Unload();
        m_lastError = status;
        // The port's own message named it and the system's reason.
        m_lastErrorTold = status == ErrDeviceIO && m_connection && m_connection->FailedToOpen();
    }
    // A job that failed or was cancelled half-way leaves the settings as it found them.
    if (status != 0 && m_capturedSettings && m_connection)
        mdlError::Trapped(Label("ElementsIn"),
                          [this] { m_capturedSettings->RestoreLeftByRun(GeneralSettings(), *m_connection); });
    // Nothing reads a script after its run: a large one does not stay beside the run's output.
    if (m_script.capacity() > kKeptScriptBytes)
        m_script = QByteArray();
    m_blockEnds.Clear();
    const int32_t saveRequest = std::exchange(m_saveRequest, int32_t(SaveNone));
    if (saveRequest == SaveAtRunEnd || (saveRequest == SaveOnSuccess && status == 0)) {
        QByteArray input;
        QByteArray output;
        // A save the script asked for and the host could not make fails the run;
        // the host has told why.
        if (const int32_t saved = HostRequest(RequestSaveDocument, input, output); saved != 0 && status == 0) {
            status = m_lastError = saved;
            m_lastErrorTold = true;
        }
    }
    return status;
}

int32_t clsScriptProcessor::RunPasses()
{
    // Raised while Running is already set: a run the host starts from its
    // answer is refused instead of overwriting this one.
    RequestFromHost(RequestMainWindowHandle);
    int32_t status = 0;
    if (m_runKind == RunPragmaRefresh) {
        status = RunPragmaRefreshPass();
    } else {
        ShowProgressWindow();
        for (m_loopCurrent = 1; m_loopCurrent <= m_loopMax && status == 0; ++m_loopCurrent)
            status = RunPass();
        // The wait at the end belongs to the last pass.
        m_loopCurrent = std::min(m_loopCurrent, m_loopMax);
    }
    return status == 0 ? AwaitDelivery() : status;
}

// Passes follow each other at the printer's pace, the port bounding what is
// on its way: the job succeeds once the printer has what the port took, and
// the host then shows what it took.
int32_t clsScriptProcessor::AwaitDelivery()
{
    const bool delivered = !m_connection || m_connection->WaitForDelivery() == 0;
    DoIdle();
    if (delivered)
        return 0;
    if (m_cancel) {
        m_cancel = false;
        return CancelStatus();
    }
    SetError(m_readPosition, 1);
    return ErrDeviceIO;
}

// The port's failure to open and the error it ends a run with share a help topic.
static_assert(clsCommuncation::kOpenFailedHelp == ErrDeviceIO);

int32_t clsScriptProcessor::CancelStatus() const
{
    // The connection stops a run whose port failed to open as a cancel
    // would; that is the port's failure, not the user's choice.
    return m_connection && m_connection->FailedToOpen() ? int32_t(ErrDeviceIO) : int32_t(ErrCanceled);
}

void clsScriptProcessor::ShowProgressWindow()
{
    if (m_silent || !m_progressWindow)
        return;
    if (!m_currentForm || !m_currentForm->RunSilent())
        m_progressWindow->Show();
    m_progressWindow->DoHSUpdate();
}

// The window handle the host answers to RequestMainWindowHandle is left unread:
// nothing in the run needs a native handle.
void clsScriptProcessor::RequestFromHost(int32_t code)
{
    QByteArray input;
    QByteArray output;
    HostRequest(code, input, output);
}

int32_t clsScriptProcessor::RunPass()
{
    m_readPosition = 0;
    m_pending = 0;
    m_hasReturnData = false;
    m_returnData.clear();
    m_controlStack.Purge();
    // The first command of every pass raises IdleCheck: the clock's epoch is
    // long past.
    m_commandsToIdleLook = 1;
    m_lastIdleCheck = {};
    // Every pass starts with no variables but the document's STATIC ones.
    m_variables = std::make_unique<clsVaraibles>();
    m_menu = std::make_unique<ScriptMenu>();
    if (m_currentForm)
        m_variables->objFiles = m_currentForm->StoredFiles();
    AddParameterVariables();
    return FinishPass(RunScriptText(), m_runKind != RunSimple);
}

int32_t clsScriptProcessor::FinishPass(int32_t status, bool releaseLibraries)
{
    if (m_cancel) {
        status = CancelStatus();
        MarkReadPosition();
        m_cancel = false;
    }
    if (status == StatusReturn) {
        status = 0;
        m_returnData = std::exchange(m_returnValue, QByteArray());
        m_hasReturnData = true;
    }
    if (status == 0) {
        SetError(0, 0);
        (void)Purge(status);
    }
    if (m_outputOption == OutputTarget) {
        LeaveTargetMode();
        emit WindowData(QStringLiteral("Warning: Script ended in target mode.\r\n"), kMagenta);
    }
    // Files never outlive their pass; libraries outlive the passes of a simple run.
    if (m_localMachine)
        for (const QString& warning : m_localMachine->EndPass(releaseLibraries))
            emit WindowData(warning, kMagenta);
    // A printer loop left by an error, a cancel or a STOP still returns to
    // the user's printer; its own failure cannot outweigh the pass's status.
    (void)PopBlocks(m_controlStack.StackCount(), false);
    return status;
}

int32_t clsScriptProcessor::RunScriptText()
{
    const auto last = int32_t(m_script.size()) - 1;
    int32_t status = 0;
    ParsedCommand record;
    while (status == 0 && m_readPosition <= last) {
        const int32_t opener = FindNextOB(m_script, m_readPosition);
        const int32_t textEnd = opener < 0 ? last : opener - 1;
        if (textEnd >= m_readPosition && (!DirectCommit(m_readPosition, textEnd, status, false) || m_cancel))
            break;
        if (opener < 0) {
            m_readPosition = last + 1;
            break;
        }
        m_readPosition = opener;
        status = RunCommandAt(record, opener);
        IdleAfterCommand();
        if (m_cancel)
            break;
    }
    return status;
}

void clsScriptProcessor::EnterBlockOutput(int32_t option)
{
    m_outerOutputs.push_back({m_outputOption, m_pragmaKey});
    m_outputOption = option;
}

void clsScriptProcessor::LeaveBlockOutput()
{
    if (m_outerOutputs.empty()) {
        m_outputOption = OutputPort;
        return;
    }
    m_outputOption = m_outerOutputs.back().option;
    m_pragmaKey = m_outerOutputs.back().pragmaKey;
    m_outerOutputs.pop_back();
}

void clsScriptProcessor::LeaveTargetMode()
{
    LeaveBlockOutput();
    m_outputTargetName.clear();
}

int32_t clsScriptProcessor::RunCommandAt(ParsedCommand& record, int32_t opener)
{
    int32_t status = 0;
    if (IsCompleteCommand(m_script, opener, record, false)) {
        status = ProcessCommand(record, m_readPosition);
    } else {
        status = record.Status;
        SetError(record.ErrorPosition, ParseErrorLength(record));
    }
    // Comments and the free-text commands do not follow the strict syntax.
    if (status != 0 && !IsSpecialStatus(status) && IsNaughtyCommand(m_script, opener, record))
        status = ProcessCommand(record, m_readPosition);
    return status;
}

HeapBlock clsScriptProcessor::XCMD_DoExpression(const ScriptElement& element, int32_t& Status)
{
    ParsedCommand nested;
    if (!IsCompleteCommand(m_script, element.Start, nested, true)) {
        Status = nested.Status;
        SetError(nested.ErrorPosition, ParseErrorLength(nested));
        return {};
    }
    nested.Value.Mode = 1;
    Status = ProcessCommand(nested, m_readPosition);
    if (Status == 0 && nested.Status != StatusValueProduced)
        Status = nested.Status;
    // The nested command must end at the closing parenthesis.
    if (Status != ErrCallStackTooDeep && m_readPosition != element.End + 1 && m_readPosition != element.End + 2) {
        Status = ErrInvalidCharacter;
        SetError(m_readPosition, element.End - m_readPosition + 1);
    }
    return std::move(nested.Value);
}
