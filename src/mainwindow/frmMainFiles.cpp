// The main window's file commands: open, save, import and export of
// documents through the file-operations manager, and the recent files.
#include "frmMain.h"

#include "core/FileLoadProgress.h"
#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "core/clsSettingsSaverLoader.h"
#include "documents/SaveLoadForm.h"
#include "documents/clsISaveLoad.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/frmEdit.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/RecentFiles.h"
#include "platform/MessageBox.h"
#include "script/clsScriptProcessor.h"

#include <QAction>
#include <QMenu>

namespace {
clsSaveLoadManager& Manager() { return *Globals()->objSaveLoadManager; }

// A long load's display pumps events: the load counts as work while it is shown.
class FileLoadWork final : public FileLoadProgress {
public:
    FileLoadWork(std::unique_ptr<FileLoadProgress> display, BusyState& busy)
        : m_display(std::move(display)),
          m_loading(busy, BusyState::Work::FileLoad, QString(), [this] { m_stopped = true; })
    {
    }
    void Show(const QString& text, int32_t blocks) override { m_display->Show(text, blocks); }
    bool CancelRequested() override { return m_display->CancelRequested() || m_stopped; }
    void SetProgress(int32_t remainingBlocks, const QString& speed) override
    {
        m_display->SetProgress(remainingBlocks, speed);
    }

private:
    std::unique_ptr<FileLoadProgress> m_display;
    bool m_stopped = false;
    BusyState::Scope m_loading;
};
} // namespace

void frmMain::WatchFileLoads(bool watched)
{
    if (!watched) {
        if (m_fileLoadDisplay)
            mdlFileFunctions::SetFileLoadProgressFactory(std::exchange(m_fileLoadDisplay, {}));
        return;
    }
    // Without a display a load pumps nothing, and is no work to wait for.
    m_fileLoadDisplay = mdlFileFunctions::SetFileLoadProgressFactory({});
    if (m_fileLoadDisplay)
        mdlFileFunctions::SetFileLoadProgressFactory(
            [this] { return std::make_unique<FileLoadWork>(m_fileLoadDisplay(), m_busy); });
}

void frmMain::AddFileCommands(QMenu* file)
{
    m_documents =
        std::make_unique<DocumentWindows>(*mdiArea, objTabs, *Globals()->objEditWindows, [this](frmEdit* editor) {
            connect(editor, &frmEdit::PropertyChanged, this, &frmMain::UpdateDocumentCommands);
        });
    Manager().SetWindows(m_documents.get());
    auto store = std::make_shared<clsSettingsSaverLoader>();
    store->SettingsObject(Globals()->objXMLSettings);
    store->setSettingsXPath(QStringLiteral("/Quorvel/recentfiles"));
    store->setSettingsFileName(Globals()->objSettings->SettingsFileName());
    m_recentFiles = std::make_unique<RecentFiles>(std::move(store));

    file->addAction(QStringLiteral("&Open..."), this,
                    [this] {
                        SaveLoadForm* form = nullptr;
                        AfterFileOpen(Manager().HandleOpen(form), form);
                    })
        ->setShortcut(QKeySequence::Open);
    file->addAction(QStringLiteral("&Save"), this, [this] { tbrToolbar_ButtonClick(QStringLiteral("Save")); })
        ->setShortcut(QKeySequence::Save);
    file->addAction(QStringLiteral("Save &As..."), this, [this] {
        if (frmEdit* editor = ActiveEditor())
            SaveDocument(*editor, true);
    });
    file->addAction(QStringLiteral("&Import..."), this, &frmMain::ImportDocument);
    file->addAction(QStringLiteral("&Export..."), this, &frmMain::ExportDocument);
    AddWorkspaceCommands(file);
    m_recentMenu = file->addMenu(QStringLiteral("Recent &Files"));
    LoadRecentFiles();
}

void frmMain::tbrToolbar_ButtonClick(const QString& button)
{
    if (button == QLatin1String("Save")) {
        if (frmEdit* editor = ActiveEditor())
            SaveDocument(*editor, false);
    }
}

int32_t frmMain::SaveDocument(frmEdit& editor, bool saveAs, SaveTrigger trigger)
{
    bool explicitSaveAs = saveAs;
    const int32_t result = Manager().HandleSave(explicitSaveAs, editor.DocumentForm(), trigger);
    if (result == SaveLoadDone) {
        ShowResultMessage(editor.objSaveFormat);
        m_recentFiles->Add(editor.Filename());
        LoadRecentFiles();
    }
    return result;
}

bool frmMain::SaveRunningDocument()
{
    const EditScriptForm* running = objScriptProcessor ? objScriptProcessor->CurrentForm() : nullptr;
    for (frmEdit* editor : m_documents->Editors())
        if (&editor->ScriptForm() == running)
            return SaveDocument(*editor, false, SaveTrigger::Automatic) == SaveLoadDone;
    // A command-line run reads its file without a window: there is nothing the Save command could write.
    platform::MsgBox(QStringLiteral("The script asked for its document to be saved (<SAVEFILE>), but the document "
                                    "is in no window, as in a command-line run: it was not saved."),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return false;
}

bool frmMain::OpenDocument(const QString& fileName)
{
    SaveLoadForm* form = nullptr;
    const int32_t result = Manager().OpenByFilename(fileName, form);
    AfterFileOpen(result, form);
    return form != nullptr;
}

void frmMain::AfterFileOpen(int32_t result, SaveLoadForm* form)
{
    frmEdit* editor = m_documents->Editor(form);
    if (!editor)
        return;
    editor->Activate();
    // An open reports nothing of its own; an import tells what it made of the file.
    if (result == SaveLoadOpenedByImport)
        ShowResultMessage(editor->objImportFormat);
    if (!editor->Filename().isEmpty()) {
        m_recentFiles->Add(editor->Filename());
        LoadRecentFiles();
    }
    UpdateDocumentCommands();
}

void frmMain::ImportDocument()
{
    SaveLoadForm* form = nullptr;
    if (Manager().HandleImport(form) != SaveLoadDone)
        return;
    if (frmEdit* editor = m_documents->Editor(form)) {
        editor->Activate();
        ShowResultMessage(editor->objImportFormat);
    }
}

void frmMain::ExportDocument()
{
    frmEdit* editor = ActiveEditor();
    if (!editor)
        return;
    bool explicitExportAs = true;
    const int32_t result = Manager().HandleExport(explicitExportAs, editor->DocumentForm());
    // A script error still reports how far the export came.
    if (result == SaveLoadDone || result == SaveLoadNotThisFormat)
        ShowResultMessage(editor->objExportFormat);
}

void frmMain::ShowResultMessage(const SaveLoadRegistration& registration)
{
    if (registration && registration->objProcessor)
        AddText(registration->objProcessor->ResultMessage(), QString(), 0, false, false, false, 0, 0, false);
}

void frmMain::LoadRecentFiles()
{
    m_recentMenu->clear();
    const QStringList files = Globals()->objSettings->UseRecentFilesList() ? m_recentFiles->Files() : QStringList();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(file), this,
                                [this, file] { OpenDocument(file); });
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}
