#include "frmMain.h"

#include "comm/PortStatusText.h"
#include "comm/clsCommuncation.h"
#include "core/QVMessages.h"
#include "core/clsGlobalObjects.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/frmEdit.h"
#include "editor/mdlKeyboardHook.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/InstanceMessages.h"
#include "mainwindow/ScriptIdleCheck.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxDialog.h"
#include "printer/clsPrinter.h"
#include "script/JobDocument.h"
#include "script/ScriptErrors.h"
#include "script/clsScriptProcessor.h"

#include <QTimer>

#include <memory>

namespace {
// How often the window looks for files that other copies handed over, and at the Ctrl keys.
constexpr int kEnableTimerIntervalMs = 250;
} // namespace

void frmMain::SetupHandOffTimer()
{
    tmrEnableTimer = new QTimer(this);
    tmrEnableTimer->setInterval(kEnableTimerIntervalMs);
    connect(tmrEnableTimer, &QTimer::timeout, this, &frmMain::tmrEnableTimer_Timer);
}

int32_t frmMain::RunScriptOf(frmEdit& editor, bool useSelection, BusyState::Work work)
{
    return RunFramed(work, [&](clsPrinter* printer) {
        return objScriptProcessor->FormIn(editor.ScriptForm(), printer, clsScriptProcessor::RunOrdinary, useSelection);
    });
}

int32_t frmMain::RunFramed(BusyState::Work work, const std::function<int32_t(clsPrinter*)>& run)
{
    // The run keeps the profile it started with, whatever the user selects meanwhile.
    const std::shared_ptr<clsPrinter> printer = Globals()->objCurrentPrinter;
    clsIO->ResetCancelPrint();
    // The progress window counts the bytes of this run only.
    clsIO->BytesWritten = 0;
    // A command-line run on no display has nobody to show a progress window to.
    objScriptProcessor->setSilent(!isVisible() && !platform::HasDisplay() && !m_progressShownElsewhere);
    // The last job's outcome is no word about this one.
    SetStatusText(QString());
    int32_t status = 0;
    {
        const PortWork running = Working(work, [this] { clsIO->RequestCancelPrint(); });
        const clsCommuncation::RunsCancel runsCancel(*clsIO);
        UpdateDocumentCommands();
        status = run(printer.get());
    }
    if (status == 0)
        SetStatusText(PortStatusText::JobSent(clsIO->AcknowledgedBytes(), clsIO->GetFormedPortName()));
    objScriptProcessor->setSilent(true);
    UpdateDocumentCommands();
    CloseIfAsked();
    return status;
}

// The document is read without a window: its script goes to the run as the
// file's bytes, and the run's output leaves in blocks while it runs.
bool frmMain::ExecuteFile(const QString& strFileName)
{
    clsSaveLoadManager& manager = *Globals()->objSaveLoadManager;
    JobDocument job;
    if (manager.OpenForRun(strFileName, job) != SaveLoadDone) {
        platform::MsgBox(QStringLiteral("Quorvel could not load the file ") + strFileName +
                         QStringLiteral(" because the following error occurred: ") + manager.LastErrorDesc().trimmed() +
                         QStringLiteral(". The execution has been aborted."));
        return false;
    }
    const int32_t status = RunFramed(BusyState::Work::Run, [&](clsPrinter* printer) {
        return objScriptProcessor->FormIn(job.ScriptForm(), printer, clsScriptProcessor::RunOrdinary, false);
    });
    // A cancelled run was ended by an answer already given; the error box adds nothing.
    if (status != 0 && status != script::ErrCanceled) {
        bool reveal = false;
        (void)objScriptProcessor->ShowErrorMessage(reveal);
    }
    if (status != 0) {
        clsIO->ClosePorts(false);
        return false;
    }
    // Only the printer's own close after ours says that it read every byte.
    return clsIO->ClosePortsInOrder();
}

void frmMain::ShowRunProgressOn(ExecuteScriptDisplay& display)
{
    m_progressShownElsewhere = true;
    objScriptProcessor->setProgressWindow(&display);
    clsIO->objWaitDisplay = &display;
    m_idleCheck = std::make_unique<ScriptIdleCheck>(*objScriptProcessor, *clsIO, display);
}

// The files wait while the window is busy: a modal question or a run in progress.
void frmMain::tmrEnableTimer_Timer()
{
    mdlKeyboardHook::PollControlKeys();
    // A tool window closed for a close of the program ends with its own loop.
    CloseIfAsked();
    if (m_openingHandedOver || !isEnabled() || Busy())
        return;
    m_openingHandedOver = true;
    for (const clsCopyOpObject& operation : m_instanceMessages->TakePendingOperations())
        if (operation.ID == qvcdOpenFile)
            (void)OpenDocument(operation.AsString());
    m_openingHandedOver = false;
}
