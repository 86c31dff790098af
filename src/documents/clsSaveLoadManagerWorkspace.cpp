// The workspace flows of clsSaveLoadManager.
#include "clsSaveLoadManager.h"

#include "documents/SaveLoadForm.h"
#include "documents/SaveLoadSteps.h"
#include "documents/WorkspaceArea.h"
#include "platform/MessageBox.h"

#include <algorithm>

using SaveLoadSteps::NamePart;

int32_t clsSaveLoadManager::HandleWorkspaceSave(bool& bolExplicitSaveAs, WorkspaceArea& frmMainForm)
{
    if (!frmMainForm.objWorkspaceSaveFormat())
        bolExplicitSaveAs = true;
    if (bolExplicitSaveAs) {
        const int32_t chosen = ShowWorkspaceSaveDialog(frmMainForm, frmMainForm.objWorkspaceSaveFormat());
        if (chosen != SaveLoadDone)
            return chosen;
    }
    const SaveLoadRegistration format = frmMainForm.objWorkspaceSaveFormat();
    clsISaveLoad& processor = *format->objProcessor;
    processor.SetFormat(format);
    const int32_t result = processor.SaveWorkspace(frmMainForm, *m_windows);
    if (result == SaveLoadFailed)
        ReportWorkspaceSaveFailure(processor);
    return result;
}

int32_t clsSaveLoadManager::PromptWorkspaceSave(WorkspaceArea& frmMainForm, bool bolCancelEnabled)
{
    const SaveLoadRegistration format = frmMainForm.objWorkspaceSaveFormat();
    if (!format)
        return SaveLoadNothingToDo;
    const QList<SaveLoadForm*> forms = m_windows->Forms();
    if (std::ranges::none_of(forms,
                             [&](const SaveLoadForm* form) { return frmMainForm.WorkspacePropertiesChanged(*form); }))
        return SaveLoadNothingToDo;
    const int answer =
        platform::MsgBox(QStringLiteral("The current workspace has changed. Would you like to save the current "
                                        "workspace to the file %1?")
                             .arg(NamePart(frmMainForm.Filename())),
                         bolCancelEnabled ? platform::MsgButtons::YesNoCancel : platform::MsgButtons::YesNo,
                         platform::MsgIcon::None, QStringLiteral("Save Current Workspace?"));
    if (answer == platform::vbNo)
        return SaveLoadNothingToDo;
    if (answer != platform::vbYes)
        return SaveLoadCancelled;
    const int32_t result = format->objProcessor->SaveWorkspace(frmMainForm, *m_windows);
    // A workspace that could not be kept is no reason to go on closing it.
    if (result == SaveLoadFailed) {
        ReportWorkspaceSaveFailure(*format->objProcessor);
        return SaveLoadCancelled;
    }
    return result;
}

int32_t clsSaveLoadManager::HandleWorkspaceOpen(WorkspaceArea& frmMainForm, const QString& strFileName)
{
    if (PromptWorkspaceSave(frmMainForm, true) == SaveLoadCancelled)
        return SaveLoadCancelled;
    clsSaveLoadCollection& open = Collection(CapabilityOpenWorkspace);
    QString fileName = strFileName;
    QList<SaveLoadRegistration> registrations = open.Items();
    if (fileName.isEmpty()) {
        if (const int32_t chosen = ShowOpenDialog(fileName, registrations, open, CapabilityOpenWorkspace);
            chosen != SaveLoadDone)
            return chosen;
        if (!CloseAllForWorkspace(frmMainForm))
            return SaveLoadCancelled;
    }
    const QString previous = frmMainForm.Filename();
    frmMainForm.SetFilename(fileName);
    SaveLoadRegistration tried;
    const int32_t result = SaveLoadSteps::FirstReader(registrations, tried, true, [&](clsISaveLoad& processor) {
        return processor.OpenWorkspace(frmMainForm, *m_windows);
    });
    if (result == SaveLoadDone) {
        frmMainForm.SetObjWorkspaceSaveFormat(
            FindMateRegistration(Collection(CapabilitySaveWorkspace), tried, CapabilitySaveWorkspace));
        return result;
    }
    // A later workspace save must not write over a file that did not open.
    frmMainForm.SetFilename(previous);
    if (result == SaveLoadFailedWithError && tried) {
        platform::MsgBox(QStringLiteral("The workspace file %1 could not be opened because an error occurred. The "
                                        "error was: %2. The open operation has been aborted.")
                             .arg(NamePart(fileName), tried->objProcessor->LastErrorDesc()));
        CopyProcessorError(*tried->objProcessor);
    }
    return result;
}

bool clsSaveLoadManager::CloseAllForWorkspace(WorkspaceArea& area)
{
    const QList<SaveLoadForm*> forms = m_windows->Forms();
    const auto changed = std::ranges::count_if(forms, [](const SaveLoadForm* form) { return form->Changed(); });
    bool answeredForAll = false;
    int answer = platform::vbNo;
    while (!m_windows->Forms().isEmpty()) {
        SaveLoadForm& form = *m_windows->Forms().last();
        if (form.Changed()) {
            if (!answeredForAll) {
                area.RevealInMain(form);
                const QString question = QStringLiteral("In order to open a workspace, you must close all currently "
                                                        "open documents. Do you want to save changes to %1?")
                                             .arg(form.DisplayName());
                const QString title = QStringLiteral("Save Changes");
                answer = changed > 1 ? platform::MsgBoxToAll(question, title, answeredForAll)
                                     : platform::MsgBox(question, platform::MsgButtons::YesNoCancel,
                                                        platform::MsgIcon::None, title);
            }
            // Closing the question box keeps the documents, as Cancel does.
            if (answer != platform::vbYes && answer != platform::vbNo)
                return false;
            if (answer == platform::vbYes) {
                bool saveAs = false;
                if (HandleSave(saveAs, form) != SaveLoadDone || form.Changed())
                    return false;
                continue;
            }
        }
        area.UnloadAndRemove(form);
    }
    return true;
}

void clsSaveLoadManager::ReportWorkspaceSaveFailure(const clsISaveLoad& processor)
{
    platform::MsgBox(QStringLiteral("The workspace could not be saved to disk because an error occurred. The error "
                                    "was: %1. The save operation has been aborted.")
                         .arg(processor.LastErrorDesc()));
    CopyProcessorError(processor);
}
