// The main window's workspace commands: open and save the set of open
// documents as a workspace file through the file-operations manager.
#include "frmMain.h"

#include "core/clsGlobalObjects.h"
#include "core/clsSettings.h"
#include "documents/clsSaveLoadManager.h"
#include "editor/cMDITabs.h"
#include "editor/colEdit.h"
#include "mainwindow/DocumentWindows.h"
#include "mainwindow/WorkspaceWindows.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {
clsSaveLoadManager& Manager() { return *Globals()->objSaveLoadManager; }
} // namespace

void frmMain::AddWorkspaceCommands(QMenu* file)
{
    m_workspace = std::make_unique<WorkspaceWindows>(*m_documents, *Globals()->objEditWindows, objTabs,
                                                     [this] { return ActiveEditor(); });
    file->addSeparator();
    file->addAction(QStringLiteral("Open &Workspace..."), this, [this] { OpenWorkspace(QString()); });
    file->addAction(QStringLiteral("Save Wor&kspace"), this, [this] { SaveWorkspace(false); });
    file->addAction(QStringLiteral("Save Workspace As..."), this, [this] { SaveWorkspace(true); });
    file->addSeparator();

    tbrToolbar->addSeparator()->setObjectName(QStringLiteral("SepWorkspace"));
    QAction* open = tbrToolbar->addAction(QStringLiteral("Open Workspace"), this, [this] { OpenWorkspace(QString()); });
    open->setObjectName(QStringLiteral("OpenWorkspace"));
    QAction* save = tbrToolbar->addAction(QStringLiteral("Save Workspace"), this, [this] { SaveWorkspace(false); });
    save->setObjectName(QStringLiteral("SaveWorkspace"));
    ShowWorkspaceButtons(Globals()->objSettings->ShowWorkspaceButtons());
}

void frmMain::ShowWorkspaceButtons(bool shown)
{
    for (const char* key : {"SepWorkspace", "OpenWorkspace", "SaveWorkspace"})
        tbrToolbar->findChild<QAction*>(QLatin1String(key))->setVisible(shown);
}

void frmMain::OpenWorkspace(const QString& fileName)
{
    AfterWorkspaceOpen(Manager().HandleWorkspaceOpen(*m_workspace, fileName));
}

void frmMain::AfterWorkspaceOpen(int32_t result)
{
    if (result != SaveLoadDone)
        return;
    objTabs->ForceRefresh();
    UpdateDocumentCommands();
}

void frmMain::SaveWorkspace(bool saveAs)
{
    bool explicitSaveAs = saveAs;
    if (Manager().HandleWorkspaceSave(explicitSaveAs, *m_workspace) == SaveLoadDone)
        ShowResultMessage(m_workspace->objWorkspaceSaveFormat());
}

int32_t frmMain::PromptWorkspaceSave()
{
    if (!m_workspace)
        return SaveLoadNothingToDo;
    return Manager().PromptWorkspaceSave(*m_workspace, true);
}
