#pragma once
// The main window's document area as workspaces keep and restore it: the
// workspace file and format, and each open editor window's place, state, tab
// and workspace change mark.

#include "documents/SaveLoadTypes.h"

#include <optional>

class SaveLoadForm;

class WorkspaceArea {
public:
    enum WindowState : int32_t { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };
    // The outer frame within the document area, in twips; a missing value is left as it is.
    struct Placement {
        std::optional<double> top, left, width, height;
    };

    virtual ~WorkspaceArea() = default;

    // The workspace file; empty when there is none.
    virtual QString Filename() const = 0;
    virtual void SetFilename(const QString& name) = 0;
    // The registration the workspace was last saved or opened with.
    virtual SaveLoadRegistration objWorkspaceSaveFormat() const = 0;
    virtual void SetObjWorkspaceSaveFormat(SaveLoadRegistration registration) = 0;

    // The active child window; null when it is none of the open editor windows.
    virtual const SaveLoadForm* ActiveForm() const = 0;
    virtual int32_t FormWindowState(const SaveLoadForm& form) const = 0;
    virtual void SetFormWindowState(SaveLoadForm& form, int32_t state) = 0;
    virtual Placement FormPlacement(const SaveLoadForm& form) const = 0;
    virtual void SetFormPlacement(SaveLoadForm& form, const Placement& placement) = 0;
    // The 1-based position of the window's tab; -1 when the strip does not show it.
    virtual int32_t TabIndex(const SaveLoadForm& form) const = 0;
    // Brings the window's tab, and the window, to the front.
    virtual void RevealInMain(SaveLoadForm& form) = 0;
    // Whether something the workspace keeps of the window changed since it was saved or opened.
    virtual bool WorkspacePropertiesChanged(const SaveLoadForm& form) const = 0;
    virtual void SetWorkspacePropertiesChanged(SaveLoadForm& form, bool value) = 0;
    // Closes the window without asking and drops it from the open windows.
    virtual void UnloadAndRemove(SaveLoadForm& form) = 0;
};
