#pragma once
// The main window's document area as workspaces keep and restore it: the
// editor windows' frames, states, places and tabs, and the workspace file.

#include "documents/WorkspaceArea.h"

#include <functional>

class QMdiSubWindow;
class DocumentWindows;
class cMDITabs;
class colEdit;
class frmEdit;

class WorkspaceWindows final : public WorkspaceArea {
public:
    // active answers the editor window the user works in, if any.
    WorkspaceWindows(DocumentWindows& documents, colEdit& windows, cMDITabs* tabs, std::function<frmEdit*()> active);

    QString Filename() const override { return m_filename; }
    void SetFilename(const QString& name) override { m_filename = name; }
    SaveLoadRegistration objWorkspaceSaveFormat() const override { return m_format; }
    void SetObjWorkspaceSaveFormat(SaveLoadRegistration registration) override { m_format = std::move(registration); }

    const SaveLoadForm* ActiveForm() const override;
    int32_t FormWindowState(const SaveLoadForm& form) const override;
    void SetFormWindowState(SaveLoadForm& form, int32_t state) override;
    Placement FormPlacement(const SaveLoadForm& form) const override;
    void SetFormPlacement(SaveLoadForm& form, const Placement& placement) override;
    int32_t TabIndex(const SaveLoadForm& form) const override;
    void RevealInMain(SaveLoadForm& form) override;
    bool WorkspacePropertiesChanged(const SaveLoadForm& form) const override;
    void SetWorkspacePropertiesChanged(SaveLoadForm& form, bool value) override;
    void UnloadAndRemove(SaveLoadForm& form) override;

private:
    // The frame of the form's editor in the document area; null for none.
    QMdiSubWindow* Frame(const SaveLoadForm& form) const;

    DocumentWindows& m_documents;
    colEdit& m_windows;
    cMDITabs* m_tabs;
    std::function<frmEdit*()> m_active;
    QString m_filename;
    SaveLoadRegistration m_format;
};
